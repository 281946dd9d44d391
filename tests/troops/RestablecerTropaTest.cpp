// What a troop read back from a saved game takes again: its type's abilities, its place in the
// selection, its sight as its civilization computes it, the count of its shared sight in the
// local player's map and its named AI groups.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// A civilization whose field of view is the cells a test gives; it keeps what it was asked.
class CCivilizacionVista : public CCivilizacion {
public:
    // Stands in for the real field of view, so a test decides the cells and can check which point,
    // radius and flags the troop passed.
    int RevelarCampoVision(const TVector3& punto, int32_t radio, CVectorDinamico<int32_t>* nuevas,
                           CVectorDinamico<int32_t>* ocultas, uint32_t flags) override {
        pedido = punto;
        radioPedido = radio;
        flagsPedidos = flags;
        // The new cells replace what the list held, while the hidden cell below is added to
        // whatever the caller left in its list.
        nuevas->End();
        for (int32_t celda : vistas) {
            EXPECT_EQ(nuevas->Insertar(celda, -1), 0);
        }
        // Column 7, row 7: a fixed cell that the tests do not put in vistas, so the two lists
        // cannot be confused.
        EXPECT_EQ(ocultas->Insertar(0x00070007, -1), 0);
        return 0;
    }

    // Empty until a test fills it, so the reveal made when the troop joins in SetUp gives no new
    // cells.
    std::vector<int32_t> vistas;
    TVector3 pedido;
    // -1 until RevelarCampoVision has been called.
    int32_t radioPedido = -1;
    uint32_t flagsPedidos = 0;
};

// A packed vision cell.
int32_t Celda(int columna, int fila) { return (columna << 16) | fila; }

// Copies into a std::vector, which gtest can compare and print whole.
std::vector<int32_t> Valores(CVectorDinamico<int32_t>& vector) {
    std::vector<int32_t> valores;
    for (int i = 0; i < vector.DarNumElementos(); i++) {
        valores.push_back(vector[i]);
    }
    return valores;
}

class RestablecerTropaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 12, 8), 0);
        soldado = CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        // Two sides are needed: the troop belongs to this one, while its shared sight is counted
        // in the map of the local one.
        propia = Bando(new CCivilizacionVista);
        local = Bando(new CCivilizacionVista);
        local->PonerLocal(true);
        mundo.CrearMapasVisibilidad(true, 2);
        tropa = new CTropa;
        ASSERT_EQ(tropa->Init(0.0f, "SOLDADO", CrearVector3(3.0f, 0.0f, 3.0f), &mundo.DarMapa(),
                              &mundo),
                  0);
        ASSERT_TRUE(propia->AnyadirTropa(tropa));
        // Joining revealed its sight; a troop read back from a save holds no cells yet.
        tropa->OlvidarCeldasVision();
    }
    // The sides and the troop were made with new and handed to the world; nothing in the fixture
    // deletes them.
    void TearDown() override { mundo.Descargar(); }

    CCivilizacionVista* Bando(CCivilizacionVista* civ) {
        EXPECT_EQ(civ->Init(&mundo), 0);
        // The count before adding is the position the side is about to take, so index and position
        // agree. The player number is the same.
        civ->PonerIndice(mundo.DarCivilizaciones().DarNumElementos());
        civ->PonerJugador(civ->DarIndice());
        EXPECT_TRUE(mundo.AnyadirCivilizacion(civ));
        return civ;
    }
    TDefHabilidad* Habilidad(const char* nombre) {
        auto* habilidad = CrearDefinicion<TDefHabilidad>();
        habilidad->nombre = InternarNombre(nombre);
        EXPECT_EQ(RegistrarDefHabilidad(habilidad), 0);
        return habilidad;
    }
    // Without an argument it stands for a load that has no AI data.
    int Restablecer(CDatosIAMision* datos = nullptr) {
        return tropa->RestablecerTrasCarga(propia, datos);
    }

    CDefinicionesTropaPrueba definiciones;
    CMundo mundo;
    TDefUnidad* soldado = nullptr;
    CCivilizacionVista* propia = nullptr;
    CCivilizacionVista* local = nullptr;
    CTropa* tropa = nullptr;
};

TEST_F(RestablecerTropaTest, AbilitiesComeBackInTheTypesOrderWithoutTheUndefinedOnes) {
    TDefHabilidad* frenesi = Habilidad("FRENESI");
    TDefHabilidad* pilum = Habilidad("PILUM");
    // "RED" is put in the type's list but was not registered as an ability, so three names must
    // give two abilities, with the order of the others kept.
    for (const char* nombre : {"FRENESI", "RED", "PILUM"}) {
        ASSERT_EQ(soldado->habilidades.Insertar(InternarNombre(nombre), -1), 0);
    }
    EXPECT_EQ(Restablecer(), 0);
    const CVectorDinamico<TDefHabilidad*>& habilidades = tropa->DarHabilidades();
    ASSERT_EQ(habilidades.DarNumElementos(), 2);
    EXPECT_EQ(habilidades[0], frenesi);
    EXPECT_EQ(habilidades[1], pilum);
    // If the list were added to and not rebuilt, this second pass would leave four.
    EXPECT_EQ(Restablecer(), 0);
    EXPECT_EQ(tropa->DarHabilidades().DarNumElementos(), 2) << "a second pass builds the same list";
}

TEST_F(RestablecerTropaTest, ASelectedTroopIsSelectedAgainAndAnotherLeavesTheSelection) {
    EXPECT_EQ(Restablecer(), 0) << "headless: no interface to tell";
    CModoJuegoPrueba modo;
    mundo.PonerModoJuego(&modo);
    EXPECT_EQ(Restablecer(), 0);
    // The interface is now there, but a troop not marked as selected must not be added to it.
    EXPECT_TRUE(modo.interfaz.seleccionados.empty());
    tropa->PonerSeleccionada(true);
    EXPECT_EQ(Restablecer(), 0);
    ASSERT_EQ(modo.interfaz.seleccionados.size(), 1u);
    EXPECT_EQ(modo.interfaz.seleccionados[0], tropa);
    // The mode is a local of this test and the world outlives it until TearDown, so the world must
    // let go of it first.
    mundo.PonerModoJuego(nullptr);
}

TEST_F(RestablecerTropaTest, AMachineIdOfNoSoldierIsLeftAlone) {
    auto* unidad = new CUnidad;
    ASSERT_EQ(unidad->Init(&mundo), 0);
    unidad->PonerDefUnidad(soldado);
    ASSERT_TRUE(tropa->AnyadirUnidad(unidad));
    // No machine, the troop itself, a number given to no object here, and a unit that is in the
    // troop but is a plain soldier type. Each must leave the restore succeeding. The casts give
    // the list a single element type, which the loop needs to deduce it.
    for (int32_t id : {int32_t(-1), tropa->DarHandle(), int32_t(4000), unidad->DarHandle()}) {
        tropa->PonerIdMaquina(id);
        EXPECT_EQ(Restablecer(), 0) << id;
    }
}

TEST_F(RestablecerTropaTest, TheSightIsWhatTheCivilizationComputesFromTheSavedRecord) {
    propia->vistas = {Celda(1, 2), Celda(3, 4)};
    // A stale cell that the restore has to drop; the list checked below no longer holds it.
    ASSERT_EQ(tropa->DarCeldasVision().Insertar(Celda(9, 9), -1), 0);
    // The saved record: point, radius and flags. They differ from where Init placed the troop, so
    // the checks show that the record is used and not the position.
    tropa->PonerVision(CrearVector3(3.5f, 1.0f, 2.5f), 6, 0x8);
    EXPECT_EQ(Restablecer(), 0);
    EXPECT_EQ(propia->pedido.x, 3.5f);
    EXPECT_EQ(propia->pedido.y, 1.0f);
    EXPECT_EQ(propia->pedido.z, 2.5f);
    EXPECT_EQ(propia->radioPedido, 6);
    EXPECT_EQ(propia->flagsPedidos, 0x8u);
    EXPECT_EQ(Valores(tropa->DarCeldasVision()), (std::vector<int32_t>{Celda(1, 2), Celda(3, 4)}));
    EXPECT_EQ(Valores(tropa->DarCeldasMarcadas()), std::vector<int32_t>{0x00070007});
}

TEST_F(RestablecerTropaTest, SharedSightCountsOnceMoreInTheLocalMapInsideIt) {
    // The map is 12 columns by 8 rows.
    propia->vistas = {Celda(0, 0), Celda(1, 0), Celda(2, 0), Celda(3, 0),
                      Celda(11, 7), Celda(12, 0), Celda(0, 8), Celda(0xFFFF, 0xFFFF)};
    CMapaVisibilidad* mapa = local->DarMapaVisibilidad();
    // The top bit of a cell says it is seen now and the low seven bits count the troops seeing it.
    // 0x83 is seen by three and becomes 0x84. Without the top bit the low bits are no such count,
    // so 0x05 starts again at 0x81. At 0xFF the count is full at 127, and one more would wrap the
    // byte to 0.
    const struct {
        int columna;
        uint8_t antes;
        uint8_t despues;
    } casos[] = {
        {0, 0x00, 0x81},  // unseen: seen by one troop
        {1, 0x05, 0x81},  // fading: seen by one troop again
        {2, 0x83, 0x84},  // seen by three: by four
        {3, 0xFF, 0xFF},  // the count stays at its seven bits
    };
    for (const auto& caso : casos) {
        mapa->PonerCelda(caso.columna, 0, caso.antes);
    }
    // The flag is not set yet, so the sight is computed for the troop but not counted for the
    // local player.
    EXPECT_EQ(Restablecer(), 0);
    EXPECT_EQ(mapa->DarCelda(0, 0), 0x00) << "without shared sight the local map is untouched";

    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_REVELADA);
    EXPECT_EQ(Restablecer(), 0);
    for (const auto& caso : casos) {
        EXPECT_EQ(mapa->DarCelda(caso.columna, 0), caso.despues) << caso.columna;
    }
    // The last column and row still inside the map. The sight also holds cells at column 12, row 8
    // and 0xFFFF, which lie outside and must be skipped.
    EXPECT_EQ(mapa->DarCelda(11, 7), 0x81);
    EXPECT_EQ(mapa->DarCelda(4, 0), 0x00);

    // The troop keeps its shared flag here, so only the lack of a local side can explain the cell
    // staying 0.
    local->PonerLocal(false);
    mapa->PonerCelda(0, 0, 0);
    EXPECT_EQ(Restablecer(), 0);
    EXPECT_EQ(mapa->DarCelda(0, 0), 0x00) << "no local player: no shared count";
}

TEST_F(RestablecerTropaTest, GroupPropertiesFileTheTroopUnderTheirNamesOnlyWithTheAIData) {
    // Three of the four name a group and the movement one does not, so it must file nothing.
    for (const char* linea : {"GRUPO asalto", "AI_MAX_MOVIMIENTO 12", "GRUPO reserva",
                              "GRUPO asalto"}) {
        ASSERT_TRUE(tropa->AnyadirPropiedadIA(CrearPropiedadIA(linea))) << linea;
    }
    CDatosIAMision datos;
    // "reserva" exists beforehand with another troop, so the restore has one group to join and one
    // to create.
    ASSERT_TRUE(datos.DarRegistroGrupos().AnyadirTropa(77, "reserva"));
    EXPECT_EQ(Restablecer(), 0);
    EXPECT_EQ(datos.DarRegistroGrupos().DarGrupos().DarNumElementos(), 1)
        << "without the AI data no registry changes";

    EXPECT_EQ(Restablecer(&datos), 0);
    const CLista<TGrupoTropas*>& grupos = datos.DarRegistroGrupos().DarGrupos();
    ASSERT_EQ(grupos.DarNumElementos(), 2);
    // "reserva" was there first and stays at the head, although "asalto" comes earlier among the
    // troop's properties.
    const TGrupoTropas* reserva = grupos.DarCabeza()->elemento;
    const TGrupoTropas* asalto = grupos.DarCola()->elemento;
    EXPECT_STREQ(asalto->nombre, "asalto") << "a new group goes at the end";
    const int32_t id = tropa->DarHandle();
    EXPECT_EQ(asalto->tropas.DarNumElementos(), 2) << "two properties of one name: twice";
    EXPECT_EQ(asalto->tropas.DarCabeza()->elemento, id);
    EXPECT_EQ(asalto->tropas.DarCola()->elemento, id);
    EXPECT_EQ(reserva->tropas.DarNumElementos(), 2);
    // The troop goes in behind number 77, which was already in the group.
    EXPECT_EQ(reserva->tropas.DarCola()->elemento, id);
}

TEST(RegistroGruposTest, GroupsAreFoundByTheirExactNameCutTo255Characters) {
    CRegistroGrupos registro;
    // Both the 300 letters and their first 255 end as the same 255-letter name, so troops 1 and 2
    // share a group. With "Asalto" and "asalto" kept apart, that makes three groups.
    const std::string largo(300, 'g');
    ASSERT_TRUE(registro.AnyadirTropa(1, largo.c_str()));
    ASSERT_TRUE(registro.AnyadirTropa(2, largo.substr(0, 255).c_str()));
    ASSERT_TRUE(registro.AnyadirTropa(3, "Asalto"));
    ASSERT_TRUE(registro.AnyadirTropa(4, "asalto"));
    EXPECT_FALSE(registro.AnyadirTropa(5, nullptr));
    ASSERT_EQ(registro.DarGrupos().DarNumElementos(), 3);
    EXPECT_EQ(std::strlen(registro.DarGrupos().DarCabeza()->elemento->nombre), 255u);
    EXPECT_EQ(registro.DarGrupos().DarCabeza()->elemento->tropas.DarNumElementos(), 2);
    // Neither stored spelling matches all in capitals, so the search must not ignore case.
    EXPECT_EQ(registro.BuscarGrupo("ASALTO"), nullptr);
    ASSERT_NE(registro.BuscarGrupo("asalto"), nullptr);
    EXPECT_EQ(registro.BuscarGrupo("asalto")->tropas.DarCabeza()->elemento, 4);
}

}  // namespace
