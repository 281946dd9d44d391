// The tutorial built-ins drive the interface's tutorial panel through the registration table: the
// panel is made only with two bool handles, steps are clamped, and its buttons set the handles
// by number, skipping one the script disposed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/PanelTutorial.h"
#include "script/Handle.h"
#include "tests/script/FuncionesMundoPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"

namespace {

class CInterfazConTutorial : public CInterfazPrueba {
public:
    IPanelTutorial* DarPanelTutorial() override { return &panel; }
    CPanelTutorial panel;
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
        mundo.PonerModoJuego(&conTutorial);
    }
    void TearDown() override {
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
    void Pasos(int numero) {
        for (int i = 0; i < numero; ++i) {
            Llamar("IntroducirPasoTutorial", {Texto("CLAVE_SIN_TEXTO"), Texto("Titulo")});
        }
    }
    CPanelTutorial& Panel() { return conTutorial.interfaz.panel; }

    CModoConTutorial conTutorial;
};

TEST_F(PanelTutorialTest, ThePanelIsMadeOnlyWithTwoBoolHandlesAndStartsHidden) {
    CHandleBool* saltar = NuevoBool(true);
    CHandleBool* siguiente = NuevoBool(true);
    auto* timer = NuevoHandle<CHandleTrgTimer>(1000);
    CValorScript nulo;
    nulo.PonerHandle(nullptr);
    Llamar("CrearPanelTutorial", {nulo, Handle(siguiente)});
    Llamar("CrearPanelTutorial", {Handle(saltar), Handle(timer)});
    EXPECT_FALSE(Panel().HayPanel());
    EXPECT_TRUE(saltar->DarValor());

    Llamar("CrearPanelTutorial", {Handle(saltar), Handle(siguiente)});
    EXPECT_TRUE(Panel().HayPanel());
    EXPECT_TRUE(Panel().EstaOculto());
    EXPECT_FALSE(saltar->DarValor());
    EXPECT_FALSE(siguiente->DarValor());
    Llamar("OcultarPanelTutorial", {Logico(false)});
    EXPECT_FALSE(Panel().EstaOculto());
    Llamar("DestruirPanelTutorial");
    EXPECT_FALSE(Panel().HayPanel());
}

TEST_F(PanelTutorialTest, AdvancingClampsTheStepAndRaisesTheFurthest) {
    Llamar("CrearPanelTutorial", {Handle(NuevoBool(false)), Handle(NuevoBool(false))});
    Llamar("AvanzarPasoTutorial", {Real(2.0f)});
    EXPECT_EQ(Panel().DarPasoActual(), 0);  // no step yet
    EXPECT_TRUE(Panel().EstaOculto());

    Pasos(5);
    struct TCaso {
        float paso;
        int32_t actual;
        int32_t maximo;
    };
    const TCaso casos[] = {{7.9f, 4, 4}, {-3.0f, 0, 4}, {2.9f, 2, 4}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.paso);
        Llamar("AvanzarPasoTutorial", {Real(caso.paso)});
        EXPECT_EQ(Panel().DarPasoActual(), caso.actual);
        EXPECT_EQ(Panel().DarPasoMaximo(), caso.maximo);
        EXPECT_FALSE(Panel().EstaOculto());
    }
    // A key without a text stands for itself.
    EXPECT_EQ(Panel().DarPasos()[0].texto, u"CLAVE_SIN_TEXTO");
    EXPECT_EQ(Panel().DarIndice(), u"3/5 Titulo");
}

TEST_F(PanelTutorialTest, ButtonsSetTheirHandlesAndSkipADisposedOne) {
    CHandleBool* saltar = NuevoBool(false);
    CHandleBool* siguiente = NuevoBool(false);
    Llamar("CrearPanelTutorial", {Handle(saltar), Handle(siguiente)});
    Pasos(2);
    Llamar("AvanzarPasoTutorial", {Real(0.0f)});
    Panel().PulsarSiguientePaso(&entorno);
    EXPECT_TRUE(siguiente->DarValor());
    Llamar("DesactivarHandleBool", {Handle(siguiente)});
    Llamar("AvanzarPasoTutorial", {Real(1.0f)});
    Panel().PulsarSiguientePaso(&entorno);  // the furthest step is the last
    EXPECT_FALSE(siguiente->DarValor());

    entorno.DesecharHandle(saltar);
    Panel().PulsarSaltar(&entorno);  // must not touch the disposed handle
    EXPECT_FALSE(siguiente->DarValor());
}

TEST_F(PanelTutorialTest, TipsAreSelectedWithinTheList) {
    Llamar("SeleccionarTip", {Real(1.0f)});
    EXPECT_EQ(Panel().DarTipElegido(), -1);
    Llamar("IntroducirTip", {Texto("A"), Texto("B")});
    Llamar("IntroducirTip", {Texto("C"), Texto("D")});
    Llamar("SeleccionarTip", {Real(9.0f)});
    EXPECT_EQ(Panel().DarTipElegido(), 1);
    EXPECT_EQ(Panel().DarTips()[1].titulo, u"D");
}

}  // namespace
