// The tutorial built-ins reach the interface's tutorial service through the registration table:
// the panel is made only with two bool handles (both set false), steps and tips pass their keys
// (not their texts, so they can be looked up again), and indices are truncated floats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/Handle.h"
#include "tests/script/FuncionesMundoPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"
#include "world/IPanelTutorial.h"

namespace {

// Writes down every call of the tutorial service.
class CTutorialAnotado : public IPanelTutorial {
public:
    void CrearPanelTutorial(int32_t saltar, int32_t siguiente) override {
        Anotar("crear " + std::to_string(saltar) + " " + std::to_string(siguiente));
        // Set on creation and not cleared by DestruirPanelTutorial, which only records its call.
        hayPanel = true;
    }
    void DestruirPanelTutorial() override { Anotar("destruir"); }
    bool HayPanelTutorial() const override { return hayPanel; }
    void OcultarPanelTutorial(bool ocultar) override {
        // The flag picks the word: false is written as "mostrar", so a single built-in covers both
        // directions.
        Anotar(ocultar ? "ocultar" : "mostrar");
    }
    void AnyadirPasoTutorial(const char* texto, const char* titulo) override {
        Anotar(std::string("paso ") + texto + " " + titulo);
    }
    void AnyadirTip(const char* texto, const char* titulo) override {
        Anotar(std::string("tip ") + texto + " " + titulo);
    }
    void MostrarTip(int32_t indice) override { Anotar("ver tip " + std::to_string(indice)); }
    void IrAPasoTutorial(int32_t paso) override { Anotar("ir " + std::to_string(paso)); }

    void Anotar(const std::string& linea) { llamadas.push_back(linea); }
    std::vector<std::string> llamadas;
    bool hayPanel = false;
};

class CInterfazConTutorial : public CInterfazPrueba {
public:
    // Last link of the chain a built-in follows: game mode, then its interface, then this
    // recorder.
    IPanelTutorial* DarPanelTutorial() override { return &tutorial; }
    CTutorialAnotado tutorial;
};

class CModoConTutorial : public CModoJuegoPrueba {
public:
    IInterfazJuego* DarInterfaz() override { return &interfaz; }
    CInterfazConTutorial interfaz;
};

class PanelTutorialTest : public FuncionesMundoPrueba {
protected:
    void SetUp() override {
        FuncionesMundoPrueba::SetUp();
        // Goes after the base SetUp, so that this mode is the one in place when the test body
        // runs.
        mundo.PonerModoJuego(&conTutorial);
    }
    void TearDown() override {
        // conTutorial is a member of this derived fixture and is destroyed before the base part,
        // so the world is given the base's modo again first.
        mundo.PonerModoJuego(&modo);
        FuncionesMundoPrueba::TearDown();
    }
    void Llamar(const char* nombre, std::vector<CValorScript> argumentos = {}) {
        prueba::LlamarPorTabla(entorno, nombre, std::move(argumentos));
    }
    CHandleBool* NuevoBool(bool valor) {
        auto* handle = NuevoHandle<CHandleBool>();
        handle->PonerValor(valor);
        return handle;
    }
    const std::vector<std::string>& Llamadas() const {
        return conTutorial.interfaz.tutorial.llamadas;
    }

    CModoConTutorial conTutorial;
};

TEST_F(PanelTutorialTest, ThePanelIsMadeOnlyWithTwoBoolHandlesSetFalse) {
    CHandleBool* saltar = NuevoBool(true);
    CHandleBool* siguiente = NuevoBool(true);
    // A live handle of another type, so the second call tests the type check and not just the null
    // check.
    auto* timer = NuevoHandle<CHandleTrgTimer>(1000);
    CValorScript nulo;
    nulo.PonerHandle(nullptr);
    Llamar("CrearPanelTutorial", {nulo, Handle(siguiente)});
    Llamar("CrearPanelTutorial", {Handle(saltar), Handle(timer)});
    EXPECT_TRUE(Llamadas().empty());
    // Still true: a refused call must leave even its one valid handle untouched.
    EXPECT_TRUE(saltar->DarValor());

    Llamar("CrearPanelTutorial", {Handle(saltar), Handle(siguiente)});
    ASSERT_EQ(Llamadas().size(), 1u);
    // The service gets the handles' numbers, not their bool values.
    EXPECT_EQ(Llamadas()[0], "crear " + std::to_string(saltar->DarNumero()) + " " +
                                 std::to_string(siguiente->DarNumero()));
    // Both began as true, so false here can only come from the accepted call.
    EXPECT_FALSE(saltar->DarValor());
    EXPECT_FALSE(siguiente->DarValor());
}

TEST_F(PanelTutorialTest, EachBuiltInPassesItsKeysAndIndices) {
    Llamar("IntroducirPasoTutorial", {Texto("LTEXT_PASO"), Texto("LTEXT_TITULO")});
    Llamar("IntroducirPasoTutorial", {Texto("SOLO_UNO")});  // both keys are needed
    Llamar("IntroducirTip", {Texto("LTEXT_TIP"), Texto("LTEXT_TITULO_TIP")});
    // 2.9 gives "ir 2", where rounding would give 3; the negative step below arrives as -3, not
    // clamped to zero.
    Llamar("AvanzarPasoTutorial", {Real(2.9f)});
    Llamar("AvanzarPasoTutorial", {Real(-3.0f)});
    Llamar("SeleccionarTip", {Real(1.0f)});
    Llamar("OcultarPanelTutorial", {Logico(false)});
    Llamar("DestruirPanelTutorial");
    // Eight calls leave seven lines, since the one with a single key adds none.
    const std::vector<std::string> esperadas = {
        "paso LTEXT_PASO LTEXT_TITULO", "tip LTEXT_TIP LTEXT_TITULO_TIP", "ir 2", "ir -3",
        "ver tip 1", "mostrar", "destruir"};
    EXPECT_EQ(Llamadas(), esperadas);
}

}  // namespace
