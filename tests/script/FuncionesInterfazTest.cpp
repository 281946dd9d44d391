// The interface and game-flow built-ins: each passes its bool to the interface's cut-scene side
// or to the game mode's logic stop; the mission title takes two texts and a bool handle, and a
// handle of another kind stops it. Without a game mode nothing happens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/HandleMundo.h"
#include "tests/script/EscenaScriptPrueba.h"
#include "tests/script/FuncionesMundoPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"

namespace {

// Puts a recording game mode into the two-civilization world, so a built-in called by name leaves
// a line in the diary when it gets through to the interface or the mode. Each test makes its calls
// through the registration table and then reads the diary with Diario(), which also empties it for
// the next call.
class FuncionesInterfazTest : public FuncionesMundoPrueba {
protected:
    void SetUp() override {
        FuncionesMundoPrueba::SetUp();
        // The mode and its scene write to one diary, so a single list shows a call whichever of
        // the two it reached.
        modoEscena.diario = modoEscena.escena.diario = &diario;
        mundo.PonerModoJuego(&modoEscena);
        // Drops anything the set-up itself wrote, so the first comparison sees only the test's own
        // call.
        diario.clear();
    }
    TDiario Diario() {
        TDiario lineas;
        lineas.swap(diario);
        return lineas;
    }

    prueba::CModoEscenaPrueba modoEscena;
};

TEST_F(FuncionesInterfazTest, EachSwitchReachesTheInterfaceOrTheGameMode) {
    auto* bandera = NuevoHandle<CHandleBool>();
    auto* civilizacion = NuevoHandle<CHandleTrgCiv>(romanos);
    // The presentation's line ends in the handle's number, read here so the expected text follows
    // the number it got; a null or absent handle shows as -1.
    const std::string numero = std::to_string(bandera->DarNumero());
    const struct {
        const char* funcion;
        std::vector<CValorScript> argumentos;
        TDiario diario;
    } casos[] = {
        {"BloquearInterfaz", {Logico(true)}, {"bloquear 1"}},
        {"OcultarInterfaz", {Logico(false)}, {"ocultar 0"}},
        {"ActivarCinemascope", {Logico(true)}, {"cinemascope 1"}},
        {"ActivarCinemascope", {Real(1)}, {}},
        {"ActivarPresentacion", {Logico(true), Texto("IMG1"), Texto("IMG2"), Handle(bandera)},
         {"presentacion 1 IMG1 IMG2 " + numero}},
        {"ActivarPresentacion", {Logico(true), Texto("IMG1"), Texto("IMG2"), Handle(nullptr)},
         {"presentacion 1 IMG1 IMG2 -1"}},
        {"ActivarPresentacion", {Logico(false)}, {"presentacion 0   -1"}},
        {"ActivarPresentacion",
         {Logico(true), Texto("IMG1"), Texto("IMG2"),
          Handle(civilizacion)},
         {}},
        {"BloquearComportamientos", {Logico(true)}, {"comportamientos 1"}},
        {"PararLogica", {Logico(false)}, {"parar logica 0"}},
        {"PararLogica", {}, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.funcion);
        const CValorScript resultado = prueba::LlamarPorTabla(entorno, caso.funcion, caso.argumentos);
        EXPECT_EQ(resultado.DarTipo(), SCRIPT_VOID) << "no result is written";
        EXPECT_EQ(Diario(), caso.diario);
    }
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(FuncionesInterfazTest, WithoutAGameModeNothingHappens) {
    mundo.PonerModoJuego(nullptr);
    for (const char* funcion : {"BloquearInterfaz", "OcultarInterfaz", "ActivarCinemascope",
                                "ActivarPresentacion", "BloquearComportamientos", "PararLogica"}) {
        prueba::LlamarPorTabla(entorno, funcion, {Logico(true), Texto("a"), Texto("b")});
    }
    // modoEscena still exists and would still record, so an empty diary shows that no call reached
    // it.
    EXPECT_TRUE(Diario().empty());
}

}  // namespace
