// Built-ins for what the local player sees and hears over the sample mission in play: lit zones of
// the local side, troops on the minimap, sounds, and burning structures of a type, reached
// through the registration table by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "structures/Estructura.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/FuncionesMundoPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Civilizacion.h"

namespace {

// The argument makers of the world built-ins' tests.
CValorScript Texto(const char* texto) { return FuncionesMundoPrueba::Texto(texto); }
CValorScript Real(float real) { return FuncionesMundoPrueba::Real(real); }
CValorScript Logico(bool logico) { return FuncionesMundoPrueba::Logico(logico); }

class FuncionesVisibilidadTest : public PruebaMisionMuestra {
protected:
    FuncionesVisibilidadTest() : PruebaMisionMuestra("visibilidad") {}

    void SetUp() override {
        PruebaMisionMuestra::SetUp();
        ASSERT_EQ(entorno.Init(&mundo), 0);
        // Headless, nobody plays a side: the Romans become the local player's.
        local = mundo.BuscarObjetoPorNombre("Romanos");
        ASSERT_NE(local, nullptr);
        local->PonerLocal(true);
        PonerServicioSonidosJuego(&sonidos);
        sonidos.diario = &diario;
    }
    void TearDown() override {
        PonerServicioSonidosJuego(nullptr);
        PruebaMisionMuestra::TearDown();
    }
    CValorScript Llamar(const char* nombre, std::vector<CValorScript> argumentos = {}) {
        return prueba::LlamarPorTabla(entorno, nombre, std::move(argumentos));
    }
    // The local side's lit zones made since the test began.
    std::vector<TZonaVision*> Nuevas() {
        std::vector<TZonaVision*> zonas;
        auto& todas = local->DarZonasIluminadas();
        for (int i = antes; i < todas.DarNumElementos(); ++i) {
            zonas.push_back(todas[i]);
        }
        return zonas;
    }

    prueba::CSalidaGrabada salida;
    CEntornoScriptJuego entorno;
    CCivilizacion* local = nullptr;
    int antes = 0;
    TDiario diario;
    CSonidosPrueba sonidos;
};

TEST_F(FuncionesVisibilidadTest, LitZonesLastTheirTicksOrUntilSwitchedOffByName) {
    antes = local->DarZonasIluminadas().DarNumElementos();
    struct TCaso {
        float milisegundos;
        int32_t ticks;
    };
    for (const TCaso& caso : {TCaso{1000.0f, 15}, TCaso{50.0f, 0}}) {
        Llamar("IluminarZona",
               {Real(10.0f), Real(0.0f), Real(20.0f), Real(8.7f), Real(caso.milisegundos)});
        ASSERT_FALSE(Nuevas().empty());
        EXPECT_EQ(Nuevas().back()->tiempo, caso.ticks);
        EXPECT_EQ(Nuevas().back()->radio, 8);
    }
    const int hechas = int(Nuevas().size());
    Llamar("IluminarZonaOnOff",
           {Real(1.0f), Real(0.0f), Real(1.0f), Real(5.0f), Texto("Nadie"), Logico(false)});
    EXPECT_EQ(int(Nuevas().size()), hechas);
    for (float x : {30.0f, 40.0f}) {
        Llamar("IluminarZonaOnOff",
               {Real(x), Real(0.0f), Real(1.0f), Real(5.0f), Texto("Vado"), Logico(true)});
    }
    ASSERT_EQ(int(Nuevas().size()), hechas + 2);
    EXPECT_EQ(Nuevas().back()->tiempo, -1);
    Llamar("IluminarZonaOnOff",
           {Real(0.0f), Real(0.0f), Real(0.0f), Real(5.0f), Texto("vado"), Logico(false)});
    ASSERT_EQ(int(Nuevas().size()), hechas + 1);
    EXPECT_EQ(Nuevas().back()->posicion.x, 40.0f);
}

TEST_F(FuncionesVisibilidadTest, TroopsAreMarkedOnTheMinimapAndSoundsPlay) {
    CTropa* tropa = local->DarTropas().DarCabeza()->elemento;
    Llamar("VisualizarTropaMiniMapa", {Texto(tropa->DarNombre()), Logico(true)});
    EXPECT_NE(tropa->DarFlags() & 0x8000u, 0u);
    Llamar("VisualizarTropaMiniMapa", {Texto(tropa->DarNombre()), Logico(false)});
    EXPECT_EQ(tropa->DarFlags() & 0x8000u, 0u);
    Llamar("VisualizarTropaMiniMapa", {Texto("Nadie"), Logico(true)});
    EXPECT_TRUE(salida.lineas.empty());

    Llamar("LanzarSonido", {Texto("TROMPETA")});
    EXPECT_EQ(diario, std::vector<std::string>{"tocar TROMPETA"});
}

TEST_F(FuncionesVisibilidadTest, AStructureOfTheTypeBurnsFromLevel300) {
    CEstructura* empalizada = BuscarEstructuraScript(&mundo, "Empalizada");
    ASSERT_NE(empalizada, nullptr);
    // The walk goes over the world's structure ids, as the world's own updates do.
    ASSERT_EQ(mundo.DarIdsEstructuras().Insertar(empalizada->DarHandle(), -1), 0);
    const std::string tipo = empalizada->DarNombreTipo();
    auto arde = [&] {
        const CValorScript r = Llamar("HayAlgunaEstructuraIncendiandose", {Texto(tipo.c_str())});
        EXPECT_EQ(r.DarTipo(), SCRIPT_BOOL);
        return r.DarBool();
    };
    EXPECT_FALSE(arde());
    empalizada->SumarFuego(299);
    EXPECT_FALSE(arde());
    empalizada->SumarFuego(1);
    EXPECT_TRUE(arde());

    Llamar("HayAlgunaEstructuraIncendiandose", {Texto("NO_ES_TIPO")});
    EXPECT_EQ(salida.lineas,
              std::vector<std::string>{"No hay ningún de tipo de estructura de nombre NO_ES_TIPO"});
}

}  // namespace
