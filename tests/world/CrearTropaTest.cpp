// The world's civilization and troop factories and the destruction of a troop: soldier counts by
// formation and special kind, a machine with its crew, the brain and behaviour of the type, and
// what is left when a type or formation is unknown.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoTropaCatapulta.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/FabricaComportamientos.h"
#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "map/Obstaculo.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/MovimientoUnidad.h"
#include "tests/defs/AyudaDefiniciones.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "tests/world/TablaLlenaPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Each test starts from a freshly reset world with one human side, roma, and a small set of unit
// types. The tests keep the definition pointers and change flags, radii or points through them
// before calling CrearTropa, so a new troop is made from the changed values.
class CrearTropaTest : public ::testing::Test {
protected:
    // The ASSERTs here are fatal: when one fails, gtest skips the test body but still runs
    // TearDown, so a test can rely on the world, the map and roma being ready.
    void SetUp() override {
        // Installed before the world is touched, so that whatever it reports ends up in mensajes.
        // Tests that expect silence check that this vector is empty.
        InstalarEscritorio(&escritorio);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 30, 30), 0);
        soldado = Definicion("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        sirviente = Definicion("SIRVIENTE", "INFANTERIA_LIGERA", -1, "CUADRO");
        // The builder flag matches this type's role in raza below, where it is the race's builder.
        // A manned catapult draws its crew from it.
        sirviente->flags = FLAG_PUEDE_CONSTRUIR;
        catapulta = Definicion("CATAPULTA", "CATAPULTA", ESPECIAL_MAQUINA, "DOTACION");
        ariete = Definicion("ARIETE", "ARIETE", ESPECIAL_MAQUINA, "SUELTA");
        Definicion("LOBO", "LOBO_SCOUT", -1, "CUADRO");
        raza = CDefinicionesTropaPrueba::Raza("Romanos", sirviente);
        // As the first civilization after the reset, roma gets index 0 and so mask 0x1. Its colour
        // is 2, which the colour test compares against.
        roma = mundo.CrearCivilizacion("Roma", "Romanos", 2, "HUMANA");
        ASSERT_NE(roma, nullptr);
    }
    // The world is unloaded while the message desk is still installed, and only then is the desk
    // taken away.
    void TearDown() override {
        mundo.Descargar();
        InstalarEscritorio(nullptr);
    }

    static TDefUnidad* Definicion(const char* tipo, const char* base, int32_t especial,
                                  const char* formacion) {
        return CDefinicionesTropaPrueba::Unidad(tipo, base, especial, formacion);
    }
    // The soldiers of the troop by unit type name, in list order.
    static std::vector<std::string> Tipos(CTropa* tropa) {
        std::vector<std::string> tipos;
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
            tipos.push_back(it.DarElemento()->DarDefUnidad()->tipo);
        }
        return tipos;
    }

    // Declaration order matters: members are destroyed in reverse, so mundo goes before the
    // definitions its units point to, and escritorio goes before the vector it writes to.
    std::vector<std::string> mensajes;
    CEscritorioMensajes escritorio{&mensajes};
    CDefinicionesTropaPrueba definiciones;
    CMundo mundo;
    TDefUnidad* soldado = nullptr;
    TDefUnidad* sirviente = nullptr;
    TDefUnidad* catapulta = nullptr;
    TDefUnidad* ariete = nullptr;
    TDefRaza* raza = nullptr;
    CCivilizacion* roma = nullptr;
};

// Indices follow creation order across kinds: roma 0, the neutral side 1, Galia 2. A missing or
// unknown race does not stop a civilization from being made, and "humana" in lower case does not
// count as "HUMANA".
TEST_F(CrearTropaTest, CivilizationsTakeTheirNameRaceKindAndNextIndex) {
    CCivilizacion* neutral = mundo.CrearCivilizacion("Nadie", "Marcianos", 5, "NEUTRAL");
    CCivilizacion* otra = mundo.CrearCivilizacion("Galia", nullptr, 1, "humana");
    ASSERT_NE(neutral, nullptr);
    ASSERT_NE(otra, nullptr);
    EXPECT_STREQ(roma->DarNombre(), "Roma");
    EXPECT_EQ(roma->DarRaza(), raza);
    EXPECT_TRUE(roma->EsHumana());
    EXPECT_FALSE(roma->EsNeutral());
    EXPECT_EQ(roma->DarIndiceColor(), 2);
    EXPECT_EQ(roma->DarIndice(), 0);
    EXPECT_EQ(roma->DarMascara(), 0x1u);
    EXPECT_TRUE(neutral->EsNeutral());
    EXPECT_EQ(neutral->DarRaza(), nullptr) << "an unknown race leaves none";
    EXPECT_EQ(neutral->DarIndice(), 1);
    EXPECT_FALSE(otra->EsHumana()) << "the kind word is compared exactly";
    EXPECT_EQ(otra->DarIndice(), 2);
    // A civilization can also be found by name through the general object search, which must
    // return the very same object.
    EXPECT_EQ(mundo.BuscarObjetoPorNombre("Galia"), otra);
    EXPECT_EQ(mundo.DarCivilizacionNeutral(), neutral);
}

TEST_F(CrearTropaTest, NoMoreThanThirtyTwoCivilizations) {
    // Starts at 1 because roma already fills one place, so the loop adds kMaxCivilizaciones - 1
    // more and the next request is the first one over the limit.
    for (int i = 1; i < kMaxCivilizaciones; i++) {
        ASSERT_NE(mundo.CrearCivilizacion(("C" + std::to_string(i)).c_str(), "Romanos", 0, ""),
                  nullptr);
    }
    EXPECT_EQ(mundo.CrearCivilizacion("Sobra", "Romanos", 0, ""), nullptr);
    // The refused request must leave the list exactly full, with no half-made entry added.
    EXPECT_EQ(mundo.DarCivilizaciones().DarNumElementos(), kMaxCivilizaciones);
}

// The requested count is only a wish for ordinary soldiers in CUADRO: 2 is raised to 4, 6 stays,
// 40 is cut to 12, while 0 still gives an empty troop. A special kind is not held to those limits
// in the same formation, so 1 and 20 rams stay 1 and 20.
TEST_F(CrearTropaTest, SoldiersByCountFormationSpecialKindAndCrew) {
    struct TCaso {
        const char* tipo;
        const char* formacion;
        int32_t numUnidades;
        bool tripulacion;
        std::vector<std::string> tipos;
    };
    // With the crew flag the count stops mattering for a special kind: 3 rams asked for in SUELTA
    // give one, and a catapult asked for with 0 gives the machine plus four servants. For plain
    // soldiers the flag changes nothing, and 2 still becomes 4.
    const TCaso casos[] = {
        {"SOLDADO", "CUADRO", 0, false, {}},
        {"SOLDADO", "CUADRO", 2, false, std::vector<std::string>(4, "SOLDADO")},
        {"SOLDADO", "CUADRO", 6, false, std::vector<std::string>(6, "SOLDADO")},
        {"SOLDADO", "CUADRO", 40, false, std::vector<std::string>(12, "SOLDADO")},
        {"SOLDADO", "CUADRO", 2, true, std::vector<std::string>(4, "SOLDADO")},
        {"ARIETE", "CUADRO", 1, false, {"ARIETE"}},
        {"ARIETE", "CUADRO", 20, false, std::vector<std::string>(20, "ARIETE")},
        {"ARIETE", "SUELTA", 3, true, {"ARIETE"}},
        {"CATAPULTA", "DOTACION", 0, true,
         {"CATAPULTA", "SIRVIENTE", "SIRVIENTE", "SIRVIENTE", "SIRVIENTE"}},
    };
    for (const TCaso& caso : casos) {
        CTropa* tropa = mundo.CrearTropa(roma, 0.5f, CrearVector3(10.0f, 0.0f, 10.0f),
                                         caso.numUnidades, caso.tipo, caso.formacion,
                                         caso.tripulacion);
        ASSERT_NE(tropa, nullptr) << caso.tipo << " " << caso.numUnidades;
        // Compares order as well as number, so the machine has to come first in the list, ahead of
        // its crew.
        EXPECT_EQ(Tipos(tropa), caso.tipos) << caso.tipo << " " << caso.numUnidades;
        EXPECT_EQ(tropa->DarCivilizacion(), roma);
        EXPECT_STREQ(tropa->DarFormacion()->identificador, caso.formacion);
        EXPECT_FLOAT_EQ(tropa->DarAngulo(), 0.5f);
        // Destroyed inside the loop so that each case starts with an empty side and the totals
        // after the loop can be expected to be zero.
        mundo.DestruirTropa(tropa);
    }
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), 0);
    EXPECT_EQ(roma->DarPCTUsados(), 0);
    EXPECT_TRUE(mensajes.empty());
}

// Nobody names a crew type here, so the servants come from the builder of roma's race. The
// formation counts 5 units: one machine and four servants.
TEST_F(CrearTropaTest, AMannedCatapultKnowsItsMachineAndCrew) {
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 0,
                                     "CATAPULTA", "DOTACION", true);
    ASSERT_NE(tropa, nullptr);
    CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    ASSERT_NE(maquina, nullptr);
    EXPECT_EQ(maquina->DarDefUnidad(), catapulta);
    EXPECT_EQ(tropa->DarTipoTripulacion(), sirviente) << "named, else the race's builder";
    EXPECT_EQ(tropa->DarNumUnidadesFormacion(), 5);
    EXPECT_EQ(tropa->DarComportamiento()->DarTipo(), CComportamientoTropaCatapulta::kTipo);
    EXPECT_TRUE(tropa->PuedeMoverse());
}

// Brain and behaviour are chosen separately: SOLDADO and ARIETE share a brain kind but differ in
// behaviour, while LOBO and ARIETE share a behaviour but differ in brain.
TEST_F(CrearTropaTest, TheBrainAndBehaviourFollowTheType) {
    struct TCaso {
        const char* tipo;
        int32_t cerebro;
        int32_t comportamiento;
    };
    const TCaso casos[] = {{"LOBO", kTipoCerebroFamiliar, kComportamientoTropa},
                           {"SOLDADO", kTipoCerebroTropa, 10},
                           {"ARIETE", kTipoCerebroTropa, kComportamientoTropa}};
    for (const TCaso& caso : casos) {
        CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(4.0f, 0.0f, 4.0f), 4, caso.tipo,
                                         "CUADRO", false);
        ASSERT_NE(tropa, nullptr) << caso.tipo;
        EXPECT_EQ(tropa->DarCerebro()->DarTipo(), caso.cerebro) << caso.tipo;
        EXPECT_EQ(tropa->DarComportamiento()->DarTipo(), caso.comportamiento) << caso.tipo;
    }
}

TEST_F(CrearTropaTest, AnExplorerOfASideHasItsWolfAtItsHeelInAFamiliarTroopOfThatSide) {
    TDefUnidad* oteador = Definicion("OTEADOR", "EXPLORADOR", -1, "SUELTA");
    // Set before CrearTropa, because the companion is made along with the explorer's troop and its
    // type is read from this name.
    oteador->tipoFamiliar = NombreInterno("LOBO");
    Definicion("LOBO_SCOUT", "LOBO_SCOUT", -1, "SUELTA");
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(6.0f, 0.0f, 6.0f), 1, "OTEADOR",
                                     "SUELTA", false);
    ASSERT_NE(tropa, nullptr);
    CUnidad* lobo = tropa->DarFamiliar();
    ASSERT_NE(lobo, nullptr) << "no wolf came with the explorer";
    CTropa* suya = lobo->DarTropa();
    ASSERT_NE(suya, nullptr);
    EXPECT_EQ(suya->DarCivilizacion(), roma);
    EXPECT_NE(suya->DarFlags() & 0x200000u, 0u) << "a familiar troop";
    // The link runs both ways and is kept as handles: the wolf holds its master's, and the
    // explorer's familiar record holds the wolf's. Both must agree.
    EXPECT_EQ(lobo->DarIdAmo(), tropa->DarUnidad(0)->DarHandle());
    EXPECT_EQ(tropa->DarUnidad(0)->DarRegistroFamiliar()->id, lobo->DarHandle());
    EXPECT_LT(suya->DarPosicion2D().Diferencia(tropa->DarPosicion2D()).Modulo(), 1.0f);
    // The wolf has a troop of its own, so one request leaves two troops in the side's list.
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), 2);

    // Without a side it has no side to bring the wolf to: the first release makes it.
    CTropa* suelta = mundo.CrearTropa(nullptr, 0.0f, CrearVector3(9.0f, 0.0f, 9.0f), 1,
                                      "OTEADOR", "SUELTA", false);
    ASSERT_NE(suelta, nullptr);
    EXPECT_EQ(suelta->DarFamiliar(), nullptr);
    // The record exists even without a wolf; an id of -1 marks that none has been made yet.
    ASSERT_NE(suelta->DarUnidad(0)->DarRegistroFamiliar(), nullptr);
    EXPECT_EQ(suelta->DarUnidad(0)->DarRegistroFamiliar()->id, -1);
    mundo.DestruirTropa(suelta);
}

// The two formation cases run first because they must leave mensajes empty; the unknown type then
// adds exactly one message. Swapping the order would break the silence check.
TEST_F(CrearTropaTest, AnUnknownTypeOrFormationGivesNoTroopAndLeavesNothing) {
    EXPECT_EQ(mundo.CrearTropa(roma, 0.0f, CrearVector3(4.0f, 0.0f, 4.0f), 4, "SOLDADO", "NINGUNA",
                               false),
              nullptr);
    EXPECT_EQ(mundo.CrearTropa(roma, 0.0f, CrearVector3(4.0f, 0.0f, 4.0f), 4, "SOLDADO", nullptr,
                               false),
              nullptr);
    EXPECT_TRUE(mensajes.empty()) << "an unknown formation is silent";
    EXPECT_EQ(mundo.CrearTropa(roma, 0.0f, CrearVector3(4.0f, 0.0f, 4.0f), 4, "FANTASMA",
                               "CUADRO", false),
              nullptr);
    // Fatal on purpose: the next line reads element 0, which would be out of range if no message
    // had arrived.
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], "Tipo de tropa FANTASMA no encontrada");
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), 0);
    // Expecting 0 while roma exists shows that civilizations are not counted in this table, so a
    // leftover troop or soldier would show up at once.
    EXPECT_EQ(mundo.DarTablaEntes().DarNumVivos(), 0);
}

TEST_F(CrearTropaTest, ASoldierThatFailsAfterTheTroopJoinedTakesItOutOfItsCivilization) {
    // A race whose builder is no unit type the soldiers can be made of: the crew of the unnamed
    // positions cannot start.
    TDefUnidad* fantasma = CrearDefinicion<TDefUnidad>();
    std::snprintf(fantasma->tipo, sizeof(fantasma->tipo), "FANTASMA");
    fantasma->flags = FLAG_PUEDE_CONSTRUIR;
    CDefinicionesTropaPrueba::Raza("Sombras", fantasma);
    CCivilizacion* sombra = mundo.CrearCivilizacion("Sombra", "Sombras", 3, "");
    ASSERT_NE(sombra, nullptr);
    // A baseline rather than a fixed 0: the check after the failed creation only asks that the
    // count return to what it was.
    const int32_t vivos = mundo.DarTablaEntes().DarNumVivos();
    // The failure comes late: the troop has already joined its civilization when a crew member
    // fails to start. Everything done up to then has to be undone: list entry, both kinds of
    // points, ids and place on the map.
    EXPECT_EQ(mundo.CrearTropa(sombra, 0.0f, CrearVector3(6.0f, 0.0f, 6.0f), 0, "CATAPULTA",
                               "DOTACION", true),
              nullptr);
    EXPECT_EQ(sombra->DarTropas().DarNumElementos(), 0);
    EXPECT_EQ(sombra->DarPCTUsados(), 0) << "its troop points went with it";
    EXPECT_EQ(sombra->DarPCUUsados(), 0);
    EXPECT_EQ(mundo.DarTablaEntes().DarNumVivos(), vivos) << "troop and soldiers are gone";
    CListaEntes cerca;
    mundo.DarMapa().BuscarTropasEnRadio(CrearVector2D(6.0f, 6.0f), &cerca, 2.0f);
    EXPECT_EQ(cerca.DarNumElementos(), 0);
    // The test made this definition itself and frees it itself, after the last troop creation that
    // needed it.
    LiberarDefUnidad(fantasma);
}

TEST_F(CrearTropaTest, DestroyingATroopTakesItOutOfItsCivilizationAndTheMap) {
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(4.0f, 0.0f, 4.0f), 4, "SOLDADO",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    // Troop points are charged once per troop: four soldiers cost one soldado->pct, not four.
    EXPECT_EQ(roma->DarPCTUsados(), soldado->pct);
    // The handle is copied now because the troop pointer can no longer be used after
    // DestruirTropa; the lookup by handle then shows that the entry is gone.
    const int32_t id = tropa->DarHandle();
    CListaEntes cerca;
    mundo.DarMapa().BuscarTropasEnRadio(CrearVector2D(4.0f, 4.0f), &cerca, 2.0f);
    EXPECT_EQ(cerca.DarNumElementos(), 1);
    mundo.DestruirTropa(tropa);
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), 0);
    EXPECT_EQ(roma->DarPCTUsados(), 0);
    EXPECT_EQ(mundo.DarTablaEntes().BuscarHandle(id), nullptr);
    // The same list is passed again after it held one troop, so expecting 0 also requires that the
    // earlier result does not linger in it.
    mundo.DarMapa().BuscarTropasEnRadio(CrearVector2D(4.0f, 4.0f), &cerca, 2.0f);
    EXPECT_EQ(cerca.DarNumElementos(), 0);
    // Destroying a null troop has to be a harmless no-op; the check is simply that the call
    // returns.
    mundo.DestruirTropa(nullptr);
}

// A troop needs one id for itself and one per soldier. Twelve soldiers need 13, so 13 free ids
// succeed and 12 fail at the last soldier, after the troop and eleven others have theirs. An empty
// troop manages with a single id.
TEST_F(CrearTropaTest, ATroopThatCannotGetAllItsIdsIsNotMadeAndLeavesNothing) {
    struct TCaso {
        int32_t libres;
        int32_t soldados;
        bool creada;
    } casos[] = {
        {0, 0, false},    // not even the troop's own id
        {12, 12, false},  // one id short
        {13, 12, true},
        {1, 0, true},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.libres << " free, " << caso.soldados);
        CTablaLlenaPrueba llena(&mundo.DarTablaEntes(), caso.libres);
        // Counted after llena has filled the table, so its own entries are part of the baseline
        // and only what CrearTropa leaves behind can make a difference.
        const int32_t vivos = mundo.DarTablaEntes().DarNumVivos();
        CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(4.0f, 0.0f, 4.0f),
                                         caso.soldados, "SOLDADO", "CUADRO", false);
        EXPECT_EQ(tropa != nullptr, caso.creada);
        // Only a created troop is inspected and destroyed. The checks below run for both outcomes,
        // since a refused troop and a destroyed one must leave the same nothing.
        if (tropa) {
            EXPECT_NE(tropa->DarHandle(), -1);
            EXPECT_EQ(static_cast<int32_t>(Tipos(tropa).size()), caso.soldados);
            mundo.DestruirTropa(tropa);
        }
        EXPECT_EQ(mundo.DarTablaEntes().DarNumVivos(), vivos) << "every id given back";
        EXPECT_EQ(roma->DarTropas().DarNumElementos(), 0);
        EXPECT_EQ(roma->DarPCTUsados(), 0);
        CListaEntes cerca;
        mundo.DarMapa().BuscarTropasEnRadio(CrearVector2D(4.0f, 4.0f), &cerca, 2.0f);
        EXPECT_EQ(cerca.DarNumElementos(), 0) << "nothing left on the map";
    }
}

TEST_F(CrearTropaTest, AnAvoidableSpecialSoldierBecomesAnObstacle) {
    // Flag and radii are set before the troop is made, because the obstacle is built from the
    // definition when the ram is created.
    ariete->flags = FLAG_ESQUIVABLE;
    ariete->radioRodeoX = 1.5f;
    ariete->radioRodeoY = 0.5f;
    CTropa* tropa = mundo.CrearTropa(roma, 0.25f, CrearVector3(8.0f, 0.0f, 8.0f), 1, "ARIETE",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    ASSERT_NE(maquina, nullptr);
    CObstaculo* obstaculo = mundo.BuscarObstaculo(maquina->DarIdObstaculo());
    ASSERT_NE(obstaculo, nullptr);
    EXPECT_EQ(obstaculo->tipo, OBSTACULO_CAJA);
    EXPECT_EQ(obstaculo->duenyo, maquina->DarHandle());
    // The definition's X and Y radii become the box's half sizes along X and Z, the ground plane
    // of the world, and the box takes the 0.25 angle given to the troop.
    EXPECT_FLOAT_EQ(obstaculo->mitadX, 1.5f);
    EXPECT_FLOAT_EQ(obstaculo->mitadZ, 0.5f);
    EXPECT_FLOAT_EQ(obstaculo->angulo, 0.25f);
    EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), 1);
}

// Two zones cover the same square from 10 to 14 and differ only in the watched argument, so any
// difference in their marks comes from that alone.
TEST_F(CrearTropaTest, ATroopChangingCellEntersAndLeavesTheWatchedZones) {
    TEntradaZona* vigilada = nullptr;
    TEntradaZona* libre = nullptr;
    CListaZonas& zonas = mundo.DarListaZonas();
    ASSERT_EQ(zonas.AnyadirZonaRectangulo(CrearVector2D(10.0f, 10.0f), CrearVector2D(14.0f, 14.0f),
                                          true, &vigilada),
              0);
    ASSERT_EQ(zonas.AnyadirZonaRectangulo(CrearVector2D(10.0f, 10.0f), CrearVector2D(14.0f, 14.0f),
                                          false, &libre),
              0);
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(2.0f, 0.0f, 2.0f), 4, "SOLDADO",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    // Zones record sides as bits, one per civilization index; roma has index 0, so its bit is 1.
    const uint8_t mascara = static_cast<uint8_t>(1u << roma->DarIndice());

    tropa->PonerPosicion(CrearVector3(12.0f, 0.0f, 12.0f), false, -1, false);
    EXPECT_EQ(vigilada->entrados, mascara);
    EXPECT_EQ(libre->entrados, 0) << "an unwatched zone records nobody";
    // Only the watched zone joins the troop's own list, although the troop stands inside both.
    ASSERT_EQ(tropa->DarZonas().DarNumElementos(), 1);
    EXPECT_EQ(tropa->DarZonas().DarCabeza()->elemento, vigilada);

    // The entry mark stays until cleared. Without this call the check after the two moves would
    // still see the first entry and could not tell whether staying inside marks anything.
    zonas.LimpiarMarcas();
    tropa->PonerPosicion(CrearVector3(12.5f, 0.0f, 12.5f), false, -1, false);
    tropa->PonerPosicion(CrearVector3(13.0f, 0.0f, 12.0f), false, -1, false);
    EXPECT_EQ(vigilada->entrados, 0) << "staying inside marks nothing";

    // The troop's own zone list is what ties it to the zone, so leaving must both set the exit bit
    // and empty that list.
    tropa->PonerPosicion(CrearVector3(3.0f, 0.0f, 3.0f), false, -1, false);
    EXPECT_EQ(vigilada->salidos, mascara);
    EXPECT_EQ(tropa->DarZonas().DarNumElementos(), 0);
}

TEST_F(CrearTropaTest, ACivilizationsSoldiersTakeItsColourButAMachineDoesNot) {
    // This local troop hides the fixture's definition of the same name for the rest of the test.
    CTropa* catapulta = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 0,
                                         "CATAPULTA", "DOTACION", true);
    ASSERT_NE(catapulta, nullptr);
    for (CIteradorLista<CUnidad*> it(&catapulta->DarUnidades()); !it.Terminado();
         it.Siguiente()) {
        const CUnidad* unidad = it.DarElemento();
        // The side's colour is 2, so the four servants must show 2 while the machine keeps 0.
        EXPECT_EQ(unidad->DarCuerpo()->DarColor(), unidad->EsMaquina() ? 0 : 2)
            << unidad->DarDefUnidad()->tipo;
    }
}

TEST_F(CrearTropaTest, WalkingSoldiersFaceTheirWayUnlessTheFormationSaysNot) {
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 4, "SOLDADO",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    // Reads the flag afresh from each soldier at every call, so the same check can be made before
    // and after the formation changes.
    auto orientan = [tropa]() {
        std::vector<bool> valores;
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado();
             it.Siguiente()) {
            valores.push_back(it.DarElemento()->DarMovimiento()->DebeOrientar());
        }
        return valores;
    };
    EXPECT_EQ(orientan(), std::vector<bool>(4, true));
    CDefFormacion* suelta = BuscarDefFormacion("SUELTA");
    suelta->flags |= FLAG_NOORIENTAR;
    // Handing over the formation must update the soldiers already in the troop: all four go from
    // true to false.
    tropa->PonerDefFormacion(suelta);
    EXPECT_EQ(orientan(), std::vector<bool>(4, false));

    // A soldier joining later takes the flag itself, not its inverse.
    auto* tardio = new CUnidad;
    ASSERT_EQ(tardio->Init("SOLDADO", CrearVector3(10.0f, 0.0f, 10.0f), 0.0f, &mundo), 0);
    ASSERT_TRUE(tropa->AnyadirUnidad(tardio));
    EXPECT_TRUE(tardio->DarMovimiento()->DebeOrientar());
}

TEST_F(CrearTropaTest, TheInterfaceHearsOfEachNewTroopAndSoldierAndForgetsThemWhenTheyGo) {
    // Lives on the stack, so the world has to let go of it with PonerModoJuego(nullptr) before the
    // test ends; TearDown unloads the world after this object is gone.
    CModoJuegoPrueba modo;
    mundo.PonerModoJuego(&modo);
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 4, "SOLDADO",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    const int32_t id = tropa->DarHandle();
    // Only the troop is registered as an entity; its soldiers go through a separate list, compared
    // further down in troop order.
    EXPECT_EQ(modo.interfaz.entesRegistrados, std::vector<int32_t>{id});
    EXPECT_EQ(modo.interfaz.tiposRegistrados, std::vector<int32_t>{TIPO_TROPA});
    EXPECT_EQ(modo.interfaz.flagsRegistrados, std::vector<int32_t>{1});
    // Handles and markers are collected while the soldiers still exist, since after DestruirTropa
    // they can no longer be asked.
    std::vector<int32_t> ids;
    std::vector<void*> marcadores;
    for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        ids.push_back(it.DarElemento()->DarHandle());
        marcadores.push_back(it.DarElemento()->DarMarcadorInterfaz());
    }
    EXPECT_EQ(std::vector<int32_t>(modo.interfaz.unidadesRegistradas.begin(),
                                   modo.interfaz.unidadesRegistradas.end()),
              ids);
    // The marker is the address of the soldier's entry in the interface's container, so that
    // container must not move its elements when later soldiers are added.
    EXPECT_EQ(marcadores[0], &modo.interfaz.unidadesRegistradas[0]) << "each keeps its marker";
    EXPECT_TRUE(modo.interfaz.entesOlvidados.empty());

    mundo.DestruirTropa(tropa);
    // Appending the troop's id last, with a null marker, builds the expected order of five
    // farewells: four soldiers with their markers, then the troop without one.
    ids.push_back(id);
    marcadores.push_back(nullptr);
    EXPECT_EQ(modo.interfaz.entesOlvidados, ids) << "its soldiers, then the troop";
    EXPECT_EQ(modo.interfaz.marcadores, marcadores);
    EXPECT_EQ(modo.interfaz.olvidadas.size(), 4u);
    EXPECT_EQ(modo.interfaz.refrescos, 1);
    mundo.PonerModoJuego(nullptr);
}

TEST_F(CrearTropaTest, TheSidesLastExplorerLeavingRefreshesTheSelection) {
    CModoJuegoPrueba modo;
    mundo.PonerModoJuego(&modo);
    soldado->flags |= FLAG_EXPLORADOR;
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 4, "SOLDADO",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    std::vector<int> refrescos;
    // Takes the head again on every turn because QuitarUnidad unlinks that node; an iterator would
    // be left standing on a removed element. The loop ends when the list is empty.
    while (CLista<CUnidad*>::TNodo* nodo = tropa->DarUnidades().DarCabeza()) {
        CUnidad* unidad = nodo->elemento;
        tropa->QuitarUnidad(unidad);
        // Stores the running total after each departure, so 0, 0, 0, 1 means that only the fourth
        // and last explorer caused a refresh.
        refrescos.push_back(modo.interfaz.refrescos);
        delete unidad;
    }
    EXPECT_EQ(refrescos, (std::vector<int>{0, 0, 0, 1}));
    mundo.PonerModoJuego(nullptr);
}

TEST_F(CrearTropaTest, ATroopThatGoesWithItsSoldiersGivesBackTheirPlacesAndPoints) {
    // Unit points are charged per soldier, unlike troop points: 4 soldiers at 2 each make the 8
    // expected below. Both fields are set before creation so that the soldiers count with them.
    soldado->pcu = 2;
    soldado->flags |= FLAG_EXPLORADOR;
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 4, "SOLDADO",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    EXPECT_EQ(roma->DarPCUUsados(), 8);
    EXPECT_EQ(roma->DarExploradores().DarNumElementos(), 4);
    mundo.DestruirTropa(tropa);
    EXPECT_EQ(roma->DarPCUUsados(), 0);
    EXPECT_EQ(roma->DarExploradores().DarNumElementos(), 0);
}

TEST_F(CrearTropaTest, ALeavingSoldierTakesItsChargeAndOneSoldierOfEachMirage) {
    TDefUnidad* medico = Definicion("MEDICO", "MEDICO", ESPECIAL_MEDICO, "CUADRO");
    ASSERT_NE(medico, nullptr);
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 4, "SOLDADO",
                                     "CUADRO", false);
    CTropa* espejismo = mundo.CrearTropa(roma, 0.0f, CrearVector3(14.0f, 0.0f, 14.0f), 6,
                                         "SOLDADO", "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    ASSERT_NE(espejismo, nullptr);
    // Sets the behaviour flags before the soldier joins, because the troop counts those in combat
    // as they enter. It uses EXPECT since the ASSERT macros return without a value and cannot be
    // used in a lambda that returns one.
    auto unir = [&](const char* tipo, uint32_t flagsComportamiento) {
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init(tipo, CrearVector3(10.0f, 0.0f, 10.0f), 0.0f, &mundo), 0);
        unidad->DarComportamiento()->PonerFlags(flagsComportamiento);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        return unidad;
    };
    CUnidad* cargando = unir("SOLDADO", FLAG_COMPORTAMIENTO_EN_COMBATE);
    EXPECT_EQ(tropa->DarComportamiento()->DarUnidadesEnCombate(), 1);
    CUnidad* sanador = unir("MEDICO", 0);
    // The troop refers to its mirage by handle, and the mirage is itself an ordinary troop, here
    // of six soldiers.
    ASSERT_NE(tropa->DarEspejismos().Anyadir(espejismo->DarHandle()), nullptr);

    // One departure has two effects: the combat count falls from 1 to 0, and the mirage loses one
    // soldier, from 6 to 5, because the medic is still in the troop.
    tropa->QuitarUnidad(cargando);
    EXPECT_EQ(tropa->DarComportamiento()->DarUnidadesEnCombate(), 0);
    EXPECT_EQ(espejismo->DarNumUnidadesFormacion(), 5) << "the medic keeps the mirage thinning";
    // QuitarUnidad only takes the soldier out of the troop; the object then belongs to the caller,
    // who must delete it after it has left.
    delete cargando;

    tropa->QuitarUnidad(sanador);
    // The mirage is still read after being dispelled, so it has to remain a valid troop with no
    // units, while the link to it is dropped from the troop's list.
    EXPECT_EQ(espejismo->DarNumUnidadesFormacion(), 0) << "without him it is dispelled";
    EXPECT_EQ(tropa->DarEspejismos().DarNumElementos(), 0);
    delete sanador;
}

}  // namespace
