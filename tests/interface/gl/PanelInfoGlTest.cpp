// The interface panel on the OpenGL device with two troop types selected: the info panel's icons
// (two troops of one type, one of another, their columns of units left and stamina) between the
// map panel and the orders panel; the info zone of one troop and of one village, and of a troop
// with its formations and abilities as buttons; at
// 1024 x 768 and 640 x 480, compared with reference pictures made by this renderer and checked by
// eye.
#include <gtest/gtest.h>

#include <string>

#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "interface/IconoTropa.h"
#include "interface/InterfazJuego.h"
#include "interface/PantallaInfo.h"
#include "orders/Diplomacia.h"
#include "structures/EstructuraEntrenamiento.h"
#include "tests/interface/EstructurasInterfazPrueba.h"
#include "tests/interface/HabilidadesPrueba.h"
#include "tests/interface/MundoCamara.h"
#include "tests/interface/gl/InterfazGlPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

class PanelInfoGlTest : public prueba::InterfazGlPrueba<MundoCamaraTest>,
                        public testing::WithParamInterface<prueba::TCasoResolucion> {
protected:
    void SetUp() override {
        prueba::InterfazGlPrueba<MundoCamaraTest>::SetUp();
        // Two types of the sample sheet's cells: legionaries and archers.
        legionario = CDefinicionesTropaPrueba::Unidad("LEGIONARIO", "INFANTERIA_PESADA", -1, "CUADRO");
        legionario->coordPInfo[0] = 1;
        legionario->coordPInfo[1] = 2;
        sagitario = CDefinicionesTropaPrueba::Unidad("SAGITARIO", "INFANTERIA_LIGERA", -1, "CUADRO");
        sagitario->coordPInfo[0] = 2;
        sagitario->coordPInfo[1] = 2;
        CDefinicionesTropaPrueba::Raza("Romanos", nullptr);
        IniciarDiplomacia();
        roma = mundo.CrearCivilizacion("Roma", "Romanos", 0, "HUMANA");
        ASSERT_NE(roma, nullptr);
        roma->PonerLocal(true);
        modoInterfaz.mundo = &mundo;
        modoInterfaz.interfaz = &interfaz;
        modoInterfaz.contexto = &pantalla.contexto;
        mundo.PonerModoJuego(&modoInterfaz);
    }
    void TearDown() override {
        TerminarDiplomacia();
        mundo.PonerModoJuego(nullptr);
        prueba::InterfazGlPrueba<MundoCamaraTest>::TearDown();
    }

    void IniciarPanelInfo(const prueba::TCasoResolucion& caso);
    void DibujarYComparar(const std::string& nombre);
    CTropa* Tropa(const char* tipo, float x, int32_t unidades) {
        CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(x, 0.0f, 5.0f), unidades, tipo,
                                         "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }

    CDefinicionesTropaPrueba definiciones;
    TDefUnidad* legionario = nullptr;
    TDefUnidad* sagitario = nullptr;
    CCivilizacion* roma = nullptr;
};

TEST_P(PanelInfoGlTest, TwoTroopTypesSelectedShowTheirIconsInTheInfoPanel) {
    const prueba::TCasoResolucion& caso = GetParam();
    IniciarPanelInfo(caso);
    CTropa* herida = Tropa("LEGIONARIO", 4.0f, 4);
    herida->PonerMana(herida->DarManaMaximo() / 2);
    for (CTropa* tropa : {herida, Tropa("LEGIONARIO", 8.0f, 6), Tropa("SAGITARIO", 12.0f, 3)}) {
        interfaz.SeleccionarEnte(tropa, true);
    }
    DibujarYComparar(caso.nombre);
}

void PanelInfoGlTest::IniciarPanelInfo(const prueba::TCasoResolucion& caso) {
    ASSERT_EQ(IniciarPantalla(caso), 0);
    ASSERT_EQ(IniciarInterfaz(), 0);
    ASSERT_NE(interfaz.DarPanelInfo(), nullptr);
}

// The frame after the selection: the panels rebuilt, then drawn and compared.
void PanelInfoGlTest::DibujarYComparar(const std::string& nombre) {
    interfaz.Actualizar(nullptr, 1.0f);
    interfaz.Tick();  // what the rebuild took away goes
    // Each picture on a black frame: the panels are translucent.
    ASSERT_EQ(pantalla.contexto.Activar(true, 0xFF000000, true, 1.0f), 0);
    interfaz.Dibujar(&pantalla.contexto);
    EXPECT_TRUE(FotogramaIgualQue(nombre));
}

// One troop of four out of six, hurt and half out of stamina, with its large icon and texts; one
// village of its own with two entries in its queue, the second one a quarter trained.
TEST_P(PanelInfoGlTest, ASelectedTroopOrStructureShowsItsInfoZone) {
    const prueba::TCasoResolucion& caso = GetParam();
    IniciarPanelInfo(caso);
    legionario->maxUnidadesTropa = 6;
    CopiarTextoCortado(legionario->nombreTraducible, sizeof legionario->nombreTraducible,
                       "Vetus");
    legionario->coordPInfoGrande[0] = 1;
    CTropa* tropa = Tropa("LEGIONARIO", 4.0f, 4);
    tropa->PonerMana(tropa->DarManaMaximo() / 2);
    interfaz.SeleccionarEnte(tropa, true);
    DibujarYComparar(std::string(caso.nombre) + "-tropa");

    // A troop of Roma holds the village.
    CPueblo* pueblo = prueba::PuebloPrueba(mundo, 10.0f, 10.0f);
    pueblo->EntrarTropa(Tropa("LEGIONARIO", 10.0f, 1)->DarHandle());
    prueba::RegistrarEnInterfaz(interfaz, pueblo);
    for (int i = 0; i < 2; i++) ASSERT_NE(pueblo->EncolarEntrenamiento("LEGIONARIO", nullptr), -1);
    pueblo->DarEntrada(kBasePosicionCola + 1)->deseados = 4;
    pueblo->DarEntrada(kBasePosicionCola + 1)->entrenados = 1;
    interfaz.SeleccionarEnte(pueblo, true);
    DibujarYComparar(std::string(caso.nombre) + "-estructura");
}

// Beside one troop's info zone, its two formations (the one it keeps as the pending choice) and
// its abilities: one it can use, one it lacks the stamina for.
TEST_P(PanelInfoGlTest, ALoneTroopOffersItsFormationsAndAbilitiesBesideItsInfoZone) {
    const prueba::TCasoResolucion& caso = GetParam();
    IniciarPanelInfo(caso);
    for (const char* nombre : {"CUADRO", "SUELTA"}) {
        ASSERT_NE(legionario->formaciones.Anyadir(BuscarDefFormacion(nombre)), nullptr);
    }
    BuscarDefFormacion("SUELTA")->maximoUnidades = 16;
    prueba::HabilidadDeTipo(legionario, "PILUM", 0);
    TDefHabilidad* frenesi = prueba::HabilidadDeTipo(legionario, "FRENESI", 0);
    frenesi->iconoCoord[0] = 5;
    frenesi->minimoMana.absoluto = true;
    frenesi->minimoMana.valor = 10.0f;
    CTropa* tropa = Tropa("LEGIONARIO", 4.0f, 6);
    tropa->PonerMana(0);
    interfaz.SeleccionarEnte(tropa, true);
    DibujarYComparar(std::string(caso.nombre) + "-botones");
}

INSTANTIATE_TEST_SUITE_P(Resoluciones, PanelInfoGlTest,
                         testing::Values(prueba::TCasoResolucion{"panel-info-1024", 2, 1024, 768},
                                         prueba::TCasoResolucion{"panel-info-640", 0, 640, 480}),
                         prueba::NombreCasoResolucion);

}  // namespace
