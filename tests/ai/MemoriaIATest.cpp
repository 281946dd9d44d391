// What a computer player remembers of the map: when the memory works, the zones it opens, keeps
// and prunes around sighted enemies, the villages' and barracks' owners and training settings,
// how long an enemy troop is remembered, the omniscient skirmish memory, the brain's first
// sighting, and the memory's saved form.
#include "ai/strategies/MemoriaIA.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "movement/MovimientoTropa.h"
#include "structures/Barracon.h"
#include "structures/Pueblo.h"
#include "tests/ai/ConfiguracionJugadoresPrueba.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/IConfiguracionJuego.h"
#include "world/MapaVisibilidad.h"

namespace {

// Side of the square map in cells. The troops and structures below stand at points under 64 on
// both axes, so a new case has to keep its points in that range too.
constexpr int kLado = 64;
// Calls of Actualizar from one working update to the next.
constexpr int kPeriodo = kEsperaMemoria + 1;

// Two separate switches of sight drive these tests. A troop's visibility mask decides whether Roma
// sights the troop itself, and the state of the map cell at a zone's centre decides whether that
// zone may drop troops that left. A case that wants a zone emptied must therefore set both, with
// Ver and with VerCelda.
class MemoriaIATest : public EstrategiaPrueba {
protected:
    void SetUp() override {
        EstrategiaPrueba::SetUp();
        // The base fixture has to run first, because this replaces the map of the world it
        // prepared. A failure here is fatal, and googletest then skips the test body.
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        // Roma, Galia and Etruria own visibility maps 0, 1 and 2; nothing is in sight yet.
        mundo.CrearMapasVisibilidad(true, 3);
    }
    void TearDown() override {
        // The configuration is a member of this fixture and is destroyed before the members of the
        // base, so the world must let go of its pointer to it while both still exist.
        mundo.PonerConfiguracion(nullptr);
        // The result is ignored on purpose: many cases save nothing, and removing a file that does
        // not exist merely returns an error.
        std::remove(fichero.c_str());
        EstrategiaPrueba::TearDown();
    }

    // A Galia troop at the point, in Roma's sight or not.
    CTropa* Enemiga(float x, float z, bool vista = true) {
        // The sight is set explicitly in both directions, so a case never depends on the mask a
        // new troop starts with.
        CTropa* tropa = NuevaTropa(galia, x, z);
        if (tropa) {
            Ver(tropa, vista);
        }
        return tropa;
    }
    void Ver(CTropa* tropa, bool vista) {
        // The mask has one bit for each player number. Writing the whole mask leaves Roma as the
        // sole player that sees the troop, or nobody, whatever it held before.
        tropa->PonerMascaraVisibilidad(vista ? static_cast<uint16_t>(1u << roma->DarJugador())
                                             : 0);
    }
    // The cell under the point is in Roma's sight now.
    void VerCelda(const TVector2D& punto) {
        // The casts drop the fraction, so a zone centred at (5.0, 20.0) is seen through cell (5,
        // 20).
        roma->DarMapaVisibilidad()->PonerCelda(static_cast<int>(punto.x),
                                               static_cast<int>(punto.z), kCeldaVistaAhora | 1);
    }
    // n working updates, the first at the next call.
    static void Completas(CMemoriaIA* memoria, int n) {
        // Any kPeriodo consecutive calls hold exactly one working update, wherever the wait
        // stands. Straight after Init it is the first call of the run; after a lone Actualizar,
        // which worked on call 1, the run covers calls 2 to 18 and the last one works. Cases can
        // therefore mix both ways of stepping.
        for (int i = 0; i < n * kPeriodo; i++) {
            memoria->Actualizar();
        }
    }
    // A village at the point, held by a new troop of the side (none: not held).
    CPueblo* Pueblo(float x, float z, CCivilizacion* duenyo) {
        CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(x, z));
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and the null check below keeps the helper from using the pointer.
        EXPECT_NE(pueblo, nullptr);
        if (pueblo && duenyo) {
            // A village belongs to the side of the troop inside it, so ownership comes from a real
            // troop entering. That troop also exists in the world, and destroying it leaves the
            // village without a holder.
            pueblo->EntrarTropa(NuevaTropa(duenyo, x, z)->DarHandle());
        }
        return pueblo;
    }
    // Unlike a village, a barracks gets its side directly and no troop enters it. The memory can
    // thus see an owner for it while no holder stands behind that ownership, which the
    // classification test relies on.
    CBarracon* Barracon(float x, float z, CCivilizacion* duenyo) {
        auto* barracon = new CBarracon;
        EXPECT_EQ(barracon->Init(&mundo), 0);
        barracon->PonerPosicion3D(CrearVector3(x, 0.0f, z));
        barracon->PonerCentro(CrearVector2D(x, z));
        barracon->PonerVida(100);
        barracon->PonerCivilizacion(duenyo);
        EXPECT_GT(mundo.DarMapa().AnyadirBarracon(barracon), 0);
        return barracon;
    }
    // A village and 19 troops far from it, the fixed zone and each other: 21 elements at the
    // first update.
    std::vector<CTropa*> VeintiunaZonas() {
        // The village comes on top of the fixed zone and the 19 troop zones: 1 + 1 + 19 = 21, one
        // above the number at which pruning stops.
        Pueblo(5.0f, 5.0f, nullptr);
        std::vector<CTropa*> tropas;
        // The grid has 4 x 5 = 20 points and the size check leaves out the last, (35, 60).
        // Neighbours are 10 cells apart, which is just enough for each troop to open its own zone.
        // The order matters to callers: troop i opens element 2 + i, after the village and the
        // fixed zone, and the last troop stands at (35, 50).
        for (float x : {5.0f, 15.0f, 25.0f, 35.0f}) {
            for (float z : {20.0f, 30.0f, 40.0f, 50.0f, 60.0f}) {
                if (tropas.size() < 19) {
                    tropas.push_back(Enemiga(x, z));
                }
            }
        }
        return tropas;
    }
    // Turns elements into the handles of their structures, so that lists can be compared by
    // content and order; a zone without a structure would show up as -1.
    static std::vector<int32_t> Estructuras(const std::vector<CElementoMemoria*>& lista) {
        std::vector<int32_t> ids;
        for (const CElementoMemoria* elemento : lista) {
            ids.push_back(elemento->DarIdEstructura());
        }
        return ids;
    }
    int Pasar(CMemoriaIA* memoria, bool escribir) {
        // Claims are saved as references to objectives and are resolved through the brain in the
        // context. Without this brain, a memory with claims could not find its objectives again on
        // loading.
        contexto.PonerCerebroIA(&cerebro);
        return prueba::Pasar(fichero, escribir, [&](CArchivo* archivo) {
            return memoria->Serializar(archivo, &contexto);
        });
    }

    // This memory is not the one inside any strategy's brain: the cases start it with Init and
    // step it by hand, so nothing else moves its tick count.
    CMemoriaIA memoria;
    CConfiguracionJugadores configuracion;
    std::string fichero = prueba::RutaTemporal("memoria", "memoria.sav");
};

TEST_F(MemoriaIATest, TheFirstUpdateWorksTheNext16OnlyCountAndThe18thWorksAgain) {
    // The troop is placed before Init, yet it is the first Actualizar that records it. Ticks start
    // at 1, so the number of a call and the tick at which it works are the same.
    Enemiga(30.0f, 30.0f);
    memoria.Init(&mundo, roma);
    EXPECT_EQ(memoria.DarTicks(), 1);
    memoria.Actualizar();
    EXPECT_EQ(memoria.DarTropasVistas().size(), 1u) << "the first call works";
    EXPECT_EQ(memoria.DarUltimaRevision(), 1);

    // This troop is in sight from now on, and the 16 calls numbered 2 to 17 must still miss it,
    // which shows that they skip the scan altogether.
    Enemiga(50.0f, 10.0f);
    for (int llamada = 2; llamada <= 17; llamada++) {
        memoria.Actualizar();
        ASSERT_EQ(memoria.DarTropasVistas().size(), 1u) << "call " << llamada;
    }
    EXPECT_EQ(memoria.DarTicks(), 18);
    memoria.Actualizar();
    EXPECT_EQ(memoria.DarTropasVistas().size(), 2u) << "the 18th call works";
    EXPECT_EQ(memoria.DarUltimaRevision(), 18);
    EXPECT_EQ(memoria.DarEspera(), 0);
}

TEST_F(MemoriaIATest, TroopsAreListedInEveryZoneThatHoldsThemAndOpenZonesAwayFromAll) {
    // With no structure on the map, the fixed zone is element 0 and the zones opened by troops
    // follow from index 1 in the order of opening.
    memoria.Init(&mundo, roma);
    ASSERT_EQ(memoria.DarElementos().size(), 1u) << "the fixed zone alone";
    // A opens a zone, B (11 away) another, C halfway lies in both.
    const CTropa* a = Enemiga(5.0f, 40.0f);
    // B is 11 cells from A, beyond the radius of 10, so it needs its own zone. C is 5.5 from both,
    // squared 30.25 against 100, so it is listed twice and opens nothing.
    const CTropa* b = Enemiga(16.0f, 40.0f);
    const CTropa* c = Enemiga(10.5f, 40.0f);
    memoria.Actualizar();
    ASSERT_EQ(memoria.DarElementos().size(), 3u);
    const CElementoMemoria& primera = *memoria.DarElementos()[1];
    const CElementoMemoria& segunda = *memoria.DarElementos()[2];
    EXPECT_FLOAT_EQ(primera.DarCentro().x, 5.0f);
    EXPECT_FLOAT_EQ(primera.DarRadio2(), 100.0f);
    EXPECT_EQ(primera.DarTropas(), (std::vector<int32_t>{a->DarHandle(), c->DarHandle()}));
    EXPECT_EQ(segunda.DarTropas(), (std::vector<int32_t>{b->DarHandle(), c->DarHandle()}));
    // Each zone adds up the troops it lists: A and C at 400 each. C counts in full in both zones.
    EXPECT_EQ(primera.DarPotencia(), 800);
    EXPECT_EQ(primera.DarFlags(), uint32_t{FLAG_ELEMENTO_AVISTADO}) << "a plain zone";
    EXPECT_EQ(primera.DarIdEstructura(), -1);

    // The queries over the zones.
    std::vector<TTropaRecordadaZona> recordadas;
    // The walk goes zone by zone and skips troops already given, so the result is A, C, B and C
    // takes its place from A's zone.
    memoria.DarTropasRecordadas(&recordadas);
    ASSERT_EQ(recordadas.size(), 3u) << "C once";
    EXPECT_EQ(recordadas[1].id, c->DarHandle());
    EXPECT_FLOAT_EQ(recordadas[1].posicion.x, 5.0f) << "at its first zone's centre";
    // The null entry would survive if the query appended to the list, so a size of 2 also proves
    // that the list is cleared first.
    std::vector<CElementoMemoria*> zonas{nullptr};
    memoria.BuscarZonasConEnemigos(&zonas, CrearVector2D(12.0f, 40.0f), 799);
    EXPECT_EQ(zonas.size(), 2u);
    memoria.BuscarZonasConEnemigos(&zonas, CrearVector2D(12.0f, 40.0f), 800);
    EXPECT_TRUE(zonas.empty()) << "power must exceed the minimum";
    const TVector2D inicio{15.0f, 60.0f};
    const TVector2D fin{15.0f, 45.0f};
    // The segment's nearest point to both centres is its end (15, 45). To B's zone at (16, 40) the
    // squared distance is 1 + 25 = 26, within 100; to A's at (5, 40) it is 100 + 25 = 125, so that
    // zone is left out.
    memoria.BuscarZonasJuntoASegmento(&zonas, &inicio, &fin, 0);
    EXPECT_EQ(zonas, std::vector<CElementoMemoria*>{memoria.DarElementos()[2]});
    EXPECT_TRUE(memoria.HayEnemigosRecordados());
    EXPECT_EQ(memoria.DarZonaMasFuerte(), memoria.DarElementos()[1]) << "the first of equals";
    // The total counts each troop once: 3 x 400 = 1200, not the 1600 that adding up the two zones
    // would give.
    EXPECT_EQ(memoria.DarPotenciaRecordada(), 1200);
}

TEST_F(MemoriaIATest, AZoneListsAt100TroopsAndTheRestAddNoPower) {
    for (int i = 0; i < kMaxTropasElemento + 1; i++) {
        // The 101 troops stand from x = 30 to x = 35, all well inside the zone opened by the
        // first. The one that finds the list full still lies in a zone, so it opens no second one.
        Enemiga(30.0f + 0.05f * static_cast<float>(i), 30.0f);
    }
    memoria.Init(&mundo, roma);
    memoria.Actualizar();
    ASSERT_EQ(memoria.DarElementos().size(), 2u);
    const CElementoMemoria& zona = *memoria.DarElementos()[1];
    EXPECT_EQ(zona.DarTropas().size(), size_t{kMaxTropasElemento});
    EXPECT_EQ(zona.DarPotencia(), kMaxTropasElemento * 400);
    EXPECT_EQ(memoria.DarTropasVistas().size(), size_t{kMaxTropasElemento + 1}) << "all remembered";
}

TEST_F(MemoriaIATest, AZoneOpenedNearAVillageTakesItsFlagsBelowASquaredDistanceOf109) {
    const struct {
        const char* caso;
        // The offsets straddle the limit: 10² + 2.98329² is about 108.9, and 10² + 3² is exactly
        // 109. Both lie beyond the zone radius of 10, so the troop needs a new zone in either case
        // and the one difference is whether that zone takes the village.
        float dz;  // with dx 10
        bool pueblo;
    } casos[] = {{"108.9", 2.98329f, true}, {"109.0", 3.0f, false}};
    CPueblo* pueblo = Pueblo(20.0f, 20.0f, nullptr);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* tropa = Enemiga(30.0f, 20.0f + caso.dz);
        // Init starts the same memory afresh for each case; otherwise the zone of the first case
        // would still be there and the count of 3 would fail.
        memoria.Init(&mundo, roma);
        memoria.Actualizar();
        ASSERT_EQ(memoria.DarElementos().size(), 3u) << "village, fixed zone, new zone";
        const CElementoMemoria& zona = *memoria.DarElementos()[2];
        EXPECT_EQ(zona.DarTropas(), std::vector<int32_t>{tropa->DarHandle()});
        EXPECT_EQ(zona.DarIdEstructura(), caso.pueblo ? pueblo->DarHandle() : -1);
        EXPECT_EQ(zona.TieneFlag(FLAG_ELEMENTO_PUEBLO | FLAG_ELEMENTO_ESTRUCTURA |
                                 FLAG_ELEMENTO_PERMANENTE),
                  caso.pueblo);
        // The troop has to go before the next case, or it would be sighted again and its zone
        // would take index 2.
        mundo.DestruirTropa(tropa);
    }
}

TEST_F(MemoriaIATest, AZoneOutOfSightKeepsWhatItSawAndOneInSightDropsTroopsThatLeft) {
    CTropa* tropa = Enemiga(30.0f, 30.0f);
    memoria.Init(&mundo, roma);
    memoria.Actualizar();
    // Holding a reference across updates works because the memory has two elements here, far below
    // the 20 at which pruning begins, so this zone is not removed when it empties.
    const CElementoMemoria& zona = *memoria.DarElementos().back();
    ASSERT_EQ(zona.DarTropas().size(), 1u);

    tropa->PonerPosicion3D(CrearVector3(55.0f, 0.0f, 55.0f));
    // The troop must be hidden as well as moved. In sight at (55, 55), it would open a zone there
    // and remain a remembered enemy.
    Ver(tropa, false);
    Completas(&memoria, 1);
    EXPECT_EQ(zona.DarTropas().size(), 1u) << "out of sight";
    EXPECT_EQ(zona.DarPotencia(), 400);

    VerCelda(zona.DarCentro());
    Completas(&memoria, 1);
    EXPECT_TRUE(zona.DarTropas().empty()) << "in sight";
    EXPECT_EQ(zona.DarPotencia(), 0);
    EXPECT_EQ(zona.DarTickAvistamiento(), memoria.DarUltimaRevision());
    EXPECT_FALSE(memoria.HayEnemigosRecordados());
}

TEST_F(MemoriaIATest, EmptiedPlainZonesArePrunedOnlyWhileMoreThan20Remain) {
    const std::vector<CTropa*> tropas = VeintiunaZonas();
    memoria.Init(&mundo, roma);
    memoria.Actualizar();
    ASSERT_EQ(memoria.DarElementos().size(), 21u);
    // Ids are kept instead of pointers, because one of these two zones is about to be destroyed
    // and could not be asked anything afterwards.
    const int32_t idPrimera = memoria.DarElementos()[2]->DarId();
    const int32_t idSegunda = memoria.DarElementos()[3]->DarId();

    // The first two plain zones are emptied in sight: only the first goes.
    for (int i = 0; i < 2; i++) {
        // The two troops leave for the far corner, and the loop below hides them with the rest, so
        // they open no new zones that would upset the count.
        tropas[i]->PonerPosicion3D(CrearVector3(60.0f, 0.0f, 5.0f + 3.0f * i));
        VerCelda(memoria.DarElementos()[2 + i]->DarCentro());
    }
    for (CTropa* tropa : tropas) {
        Ver(tropa, false);
    }
    // Pruning stops as soon as 20 elements are left: the first empty zone takes the count from 21
    // to 20, and the second, just as empty, stays.
    Completas(&memoria, 1);
    EXPECT_EQ(memoria.DarElementos().size(), 20u);
    EXPECT_EQ(memoria.DarElementoPorId(idPrimera), nullptr);
    ASSERT_NE(memoria.DarElementoPorId(idSegunda), nullptr);
    EXPECT_TRUE(memoria.DarElementoPorId(idSegunda)->DarTropas().empty());
    EXPECT_EQ(memoria.DarElementosEstructura().size(), 1u) << "the village stays, empty";
    EXPECT_EQ(memoria.DarElementosEspeciales().size(), 1u) << "so does the fixed zone";
}

TEST_F(MemoriaIATest, ARecordIsForgottenAtAge1802AndAtOnceWhenItsTroopIsNoLongerAnEnemy) {
    CTropa* oculta = Enemiga(30.0f, 30.0f);
    memoria.Init(&mundo, roma);
    memoria.Actualizar();
    ASSERT_EQ(memoria.DarTropasVistas().size(), 1u);
    Ver(oculta, false);
    // The record was made on call 1. After 105 more periods of 17 calls its age is 1785 and it is
    // kept; one more period brings it to 1802. Ages are checked on working updates, so a record
    // can go only at multiples of 17.
    Completas(&memoria, 105);
    ASSERT_EQ(memoria.DarTropasVistas().size(), 1u);
    EXPECT_EQ(memoria.DarTropasVistas()[0].edad, 105 * kPeriodo);
    Completas(&memoria, 1);
    EXPECT_TRUE(memoria.DarTropasVistas().empty()) << "age 1802";

    Ver(oculta, true);
    Completas(&memoria, 1);
    ASSERT_EQ(memoria.DarTropasVistas().size(), 1u);
    Ver(oculta, false);
    // Galia now has Roma's player number and its troop stops being an enemy. The record is just
    // renewed, so its removal on the next working update cannot come from age.
    galia->PonerJugador(roma->DarJugador());
    Completas(&memoria, 1);
    EXPECT_TRUE(memoria.DarTropasVistas().empty()) << "an ally's troop";
}

TEST_F(MemoriaIATest, SettingsReachOneStructureOrEveryVillageAndBarracks) {
    CPueblo* aldea = Pueblo(10.0f, 10.0f, nullptr);
    CPueblo* otra = Pueblo(40.0f, 10.0f, nullptr);
    CBarracon* cuartel = Barracon(10.0f, 40.0f, galia);
    memoria.Init(&mundo, roma);
    // Init lists the structures by itself, without any update: villages first, then the barracks,
    // in the order they were added.
    ASSERT_EQ(Estructuras(memoria.DarElementosEstructura()),
              (std::vector<int32_t>{aldea->DarHandle(), otra->DarHandle(), cuartel->DarHandle()}));
    EXPECT_EQ(memoria.DarElemento(cuartel->DarHandle())->DarFlags(),
              uint32_t{FLAG_ELEMENTO_BARRACON | FLAG_ELEMENTO_ESTRUCTURA |
                       FLAG_ELEMENTO_PERMANENTE});
    EXPECT_EQ(memoria.DarAjustesEntrenamiento(HandleMuerto()), nullptr);

    // The setting for all structures comes first, and the later calls each touch one. The table
    // then shows that a single setting adds to the flags already there and leaves the other
    // structures alone.
    memoria.PonerEntrenamiento(kTodosLosPueblos, false);
    memoria.PonerRetrasoEntrenamiento(otra->DarHandle(), 30);
    memoria.PonerObjetivoTropasGeneradas(cuartel->DarHandle(), 7);
    memoria.PonerGeneracionAutomatica(aldea->DarHandle(), false);
    const struct {
        const CEstructura* estructura;
        uint32_t flags;
        int32_t retraso;
        int32_t objetivo;
    } casos[] = {
        {aldea, FLAG_PUEBLO_SIN_ENTRENAMIENTO | FLAG_PUEBLO_SIN_GENERACION, 0, -1},
        {otra, FLAG_PUEBLO_SIN_ENTRENAMIENTO | FLAG_PUEBLO_RETRASO, 30, -1},
        {cuartel, FLAG_PUEBLO_SIN_ENTRENAMIENTO, 0, 7},
    };
    for (const auto& caso : casos) {
        const TAjustesEntrenamiento* ajustes =
            memoria.DarAjustesEntrenamiento(caso.estructura->DarHandle());
        ASSERT_NE(ajustes, nullptr);
        EXPECT_EQ(ajustes->flags, caso.flags);
        EXPECT_EQ(ajustes->retraso, caso.retraso);
        EXPECT_EQ(ajustes->idObjetivo, caso.objetivo);
    }
    memoria.PonerEntrenamiento(kTodosLosPueblos, true);
    // A delay of 0 clears the delay flag as well as the number. The second village is checked
    // because it carried both flags that these two calls must remove.
    memoria.PonerRetrasoEntrenamiento(kTodosLosPueblos, 0);
    EXPECT_EQ(memoria.DarAjustesEntrenamiento(otra->DarHandle())->flags, 0u);
}

TEST_F(MemoriaIATest, AStructureStandsWhileItsHitPointsAsTheSideKnowsThemAreAboveZero) {
    CPueblo* aldea = Pueblo(10.0f, 10.0f, nullptr);
    memoria.Init(&mundo, roma);
    const CElementoMemoria& elemento = *memoria.DarElemento(aldea->DarHandle());
    aldea->PonerVista(roma->DarJugador(), kEstructuraVista, 40);
    EXPECT_TRUE(elemento.EstructuraEnPie());
    aldea->PonerVista(roma->DarJugador(), kEstructuraVista, 0);
    EXPECT_FALSE(elemento.EstructuraEnPie()) << "seen fallen";
    // The known hit points go back above zero before the village is taken out, so the false that
    // follows can only come from the handle no longer being found.
    aldea->PonerVista(roma->DarJugador(), kEstructuraVista, 40);
    mundo.DarTablaEntes().Quitar(aldea->DarHandle());
    EXPECT_FALSE(elemento.EstructuraEnPie()) << "gone";
    EXPECT_EQ(elemento.DarEstructura(), nullptr);
}

TEST_F(MemoriaIATest, StructuresFallOnTheSideWhoseTroopHoldsThemAndABarracksOnNone) {
    CPueblo* propio = Pueblo(5.0f, 5.0f, roma);
    CPueblo* aliado = Pueblo(25.0f, 5.0f, etruria);
    CPueblo* enemigo = Pueblo(45.0f, 5.0f, galia);
    CPueblo* libre = Pueblo(5.0f, 25.0f, nullptr);
    CPueblo* perdido = Pueblo(25.0f, 25.0f, galia);
    CBarracon* cuartel = Barracon(45.0f, 45.0f, roma);
    memoria.Init(&mundo, roma);
    // This marks the structures' owners as seen at once. No update has run, so the sighting
    // carries tick 1, the value Init gives.
    memoria.VerTodosLosEnemigos();
    const CElementoMemoria* visto = memoria.DarElemento(enemigo->DarHandle());
    EXPECT_EQ(visto->DarTickAvistamiento(), 1);
    EXPECT_EQ(visto->DarIndiceDuenyo(), galia->DarIndice());
    EXPECT_EQ(visto->DarSostenedor(), enemigo->DarTropaRetenida());
    const CElementoMemoria* barracon = memoria.DarElemento(cuartel->DarHandle());
    EXPECT_EQ(barracon->DarIndiceDuenyo(), roma->DarIndice()) << "seen owned by Roma";
    EXPECT_EQ(barracon->DarIndiceDuenyoActivo(), -1) << "but no holder stands for it";
    // The holder of one falls: what was seen stays, but no side holds it any more.
    mundo.DestruirTropa(BuscarTropaViva(&mundo, perdido->DarTropaRetenida()));

    TPueblosPorDuenyo pueblos;
    pueblos.propios.push_back(nullptr);  // emptied first
    memoria.ClasificarPueblos(&pueblos);
    EXPECT_EQ(Estructuras(pueblos.propios), std::vector<int32_t>{propio->DarHandle()});
    EXPECT_EQ(Estructuras(pueblos.aliados), std::vector<int32_t>{aliado->DarHandle()});
    EXPECT_EQ(Estructuras(pueblos.enemigos), std::vector<int32_t>{enemigo->DarHandle()});
    // Three different ways lead here: a village never held, one whose holder fell, and a barracks
    // whose owner has no holding troop.
    EXPECT_EQ(Estructuras(pueblos.sinDuenyo),
              (std::vector<int32_t>{libre->DarHandle(), perdido->DarHandle(),
                                    cuartel->DarHandle()}));
    EXPECT_EQ(memoria.DarElemento(propio->DarHandle())->DarDuenyoActivo(), roma);
}

TEST_F(MemoriaIATest, TwoVillagesCloseTogetherKeepAnElementEach) {
    // The villages are 6 cells apart, squared 36, so each lies inside the other's zone. A troop
    // there would simply be listed in the existing zone, but a structure needs its own element
    // because claims and training settings hang on it.
    CPueblo* una = Pueblo(20.0f, 20.0f, nullptr);
    CPueblo* otra = Pueblo(26.0f, 20.0f, nullptr);
    memoria.Init(&mundo, roma);
    ASSERT_NE(memoria.DarElemento(otra->DarHandle()), nullptr);
    EXPECT_NE(memoria.DarElemento(otra->DarHandle()), memoria.DarElemento(una->DarHandle()));
}

TEST_F(MemoriaIATest, ASkirmishMemoryOfMode2SeesEnemiesOutOfSight) {
    Enemiga(30.0f, 30.0f, false);
    for (int32_t modo : {1, 2}) {
        SCOPED_TRACE(modo);
        auto* estrategia = new CEstrategiaEscaramuza;
        ASSERT_EQ(estrategia->Init(&mundo, nullptr, modo), 0);
        roma->PonerEstrategia(estrategia, 1);
        // The strategy is given to Roma before its brain starts, so the brain has a side to work
        // for. The memory is read right afterwards with no update in between, so in mode 2 the
        // hidden troop is already known once the brain has started.
        estrategia->IniciarCerebro();
        const CMemoriaIA* suya = estrategia->DarMemoria();
        ASSERT_NE(suya, nullptr);
        EXPECT_EQ(suya->EsOmnisciente(), modo == 2);
        EXPECT_EQ(suya->DarTropasVistas().size(), modo == 2 ? 1u : 0u);
    }
}

TEST_F(MemoriaIATest, TheBrainsFirstStepSeesEveryEnemyInAGameSetUpFromPlayers) {
    Enemiga(30.0f, 30.0f, false);
    for (bool conJugadores : {false, true}) {
        SCOPED_TRACE(conJugadores);
        if (conJugadores) {
            configuracion.Anyadir(10.5f, 20.9f);
            configuracion.Anyadir(50.0f, 40.0f);
            // The configuration must be in the world before the strategy is made, since the start
            // positions are already in the memory before the brain's first step.
            mundo.PonerConfiguracion(&configuracion);
        }
        CCerebroIA* suyo = Estrategia(roma)->DarCerebro();
        const CMemoriaIA& suya = *suyo->DarMemoria();
        ASSERT_EQ(suya.DarPosicionesInicio().size(), conJugadores ? 2u : 0u);
        EXPECT_TRUE(suya.DarTropasVistas().empty()) << "the troop is out of sight";
        suyo->Update();
        EXPECT_EQ(suya.DarTropasVistas().size(), conJugadores ? 1u : 0u);
    }
    const CMemoriaIA& suya = *roma->DarEstrategia()->DarMemoria();
    // Start cells are the start positions without their fraction, not rounded: 20.9 gives cell 20.
    EXPECT_EQ(suya.DarCasillasInicio()[0].x, 10);
    EXPECT_EQ(suya.DarCasillasInicio()[0].z, 20);
}

// Villages, a barracks, the fixed zone and three zones of sighted troops; claims, settings,
// remembered troops and start points.
TEST_F(MemoriaIATest, AMemoryOfEightElementsSavesAndLoadsToTheSameBytes) {
    configuracion.Anyadir(10.5f, 20.9f);
    configuracion.Anyadir(50.0f, 40.0f);
    mundo.PonerConfiguracion(&configuracion);
    CPueblo* aldea = Pueblo(5.0f, 5.0f, nullptr);
    CPueblo* otra = Pueblo(25.0f, 5.0f, nullptr);
    CBarracon* cuartel = Barracon(5.0f, 25.0f, galia);
    for (const TVector2D& punto : {TVector2D{25.0f, 25.0f}, TVector2D{40.0f, 10.0f},
                                   TVector2D{15.0f, 45.0f}}) {
        Enemiga(punto.x, punto.z);
    }
    cerebro.PonerMundo(&mundo);
    cerebro.PonerCivilizacion(roma);
    CObjetivoPrueba reclamo(OBJETIVO_CONQUISTA_PUEBLO2);
    // The objective must belong to the brain, because loading finds a claim's objective there by
    // its id. It is a local that dies before the brain, so the test takes it out again at the end.
    ASSERT_EQ(reclamo.Init(&cerebro), 0);
    cerebro.AnyadirObjetivo(&reclamo);
    memoria.Init(&mundo, roma);
    Completas(&memoria, 2);
    // Two villages, a barracks, the fixed zone and three troop zones.
    ASSERT_EQ(memoria.DarElementos().size(), 7u);
    memoria.DarElemento(aldea->DarHandle())->Reclamar(&reclamo);
    memoria.PonerRetrasoEntrenamiento(otra->DarHandle(), 45);
    memoria.PonerObjetivoTropasGeneradas(cuartel->DarHandle(), reclamo.DarId());
    Enemiga(50.0f, 55.0f);
    // A single call is enough: two full periods are 34 calls, so the next is the 35th, which works
    // like the 1st and the 18th.
    memoria.Actualizar();
    ASSERT_EQ(memoria.DarElementos().size(), 8u);
    ASSERT_EQ(memoria.DarTropasVistas().size(), 4u);

    ASSERT_EQ(Pasar(&memoria, true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(fichero);
    CMemoriaIA leida;
    ASSERT_EQ(Pasar(&leida, false), 0);
    EXPECT_EQ(leida.DarTicks(), memoria.DarTicks());
    EXPECT_EQ(leida.DarEspera(), memoria.DarEspera());
    ASSERT_EQ(leida.DarElementos().size(), 8u);
    EXPECT_EQ(Estructuras(leida.DarElementosEstructura()),
              (std::vector<int32_t>{aldea->DarHandle(), otra->DarHandle(), cuartel->DarHandle()}));
    EXPECT_EQ(leida.DarElementosEspeciales().size(), 1u);
    EXPECT_EQ(leida.DarElemento(aldea->DarHandle())->DarReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2),
              &reclamo);
    EXPECT_EQ(leida.DarAjustesEntrenamiento(otra->DarHandle())->retraso, 45);
    // The last zone holds the troop sighted just before the save, so this checks that troop lists
    // travel with their zones.
    EXPECT_EQ(leida.DarElementos().back()->DarTropas(), memoria.DarElementos().back()->DarTropas());
    EXPECT_EQ(leida.DarElementos().back()->DarTropas().size(), 1u);
    EXPECT_EQ(leida.DarTropasVistas().size(), 4u);
    EXPECT_EQ(leida.DarCasillasInicio().size(), 2u);
    ASSERT_EQ(Pasar(&leida, true), 0);
    // Saving the loaded memory again and comparing the bytes also covers fields that no check
    // above reads.
    EXPECT_EQ(prueba::Leer(fichero), guardado);

    // A zone opened after the load takes an id past the loaded ones.
    Enemiga(60.0f, 60.0f);
    Completas(&leida, 1);
    // The eight saved elements have ids 0 to 7. The troop is 10 and 5 cells from the nearest
    // zone's centre, squared 125, so it opens a new zone.
    EXPECT_EQ(leida.DarElementos().back()->DarId(), 8);
    cerebro.QuitarObjetivo(&reclamo);
}

// The strategy's record carries its brain's memory after the objectives, so a claim names an
// objective of the loaded strategy.
TEST_F(MemoriaIATest, AStrategysRecordCarriesItsMemoryAndItsClaims) {
    CPueblo* aldea = Pueblo(5.0f, 5.0f, nullptr);
    CEstrategia* estrategia = Estrategia(roma);
    CObjetivo* conquista =
        CrearObjetivoIniciado(OBJETIVO_CONQUISTA_PUEBLO2, estrategia->DarCerebro());
    ASSERT_NE(conquista, nullptr);
    estrategia->AnyadirObjetivo(conquista, true);
    estrategia->DarMemoria()->DarElemento(aldea->DarHandle())->Reclamar(conquista);
    estrategia->DarMemoria()->PonerRetrasoEntrenamiento(aldea->DarHandle(), 12);
    const prueba::TBytesArchivo bytes = Guardar(estrategia);

    // The objectives' counter starts again before the second strategy is built, so objectives from
    // the first one do not shift its numbering and the byte comparison at the end can hold.
    ReiniciarContadorObjetivos();
    auto* leida = new CEstrategiaDefensiva;
    etruria->PonerEstrategia(leida, 1);
    ASSERT_EQ(Cargar(leida, etruria, bytes), 0);
    const CElementoMemoria* elemento = leida->DarMemoria()->DarElemento(aldea->DarHandle());
    ASSERT_NE(elemento, nullptr);
    ASSERT_EQ(leida->DarObjetivos().size(), 1u);
    // The claim must point to the objective loaded with this strategy, not to the first strategy's
    // objective, which is still alive and has the same type.
    EXPECT_EQ(elemento->DarReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2), leida->DarObjetivos()[0]);
    EXPECT_EQ(elemento->DarAjustes().retraso, 12);
    EXPECT_EQ(Guardar(leida), bytes);
}

// Zones out of sight keep their troops and a pruned zone's id stays used, so after a load the
// next full update prunes and numbers the zones as the memory that was saved does.
TEST_F(MemoriaIATest, ALoadedMemoryPrunesAndOpensZonesAsTheSavedOneDoes) {
    const std::vector<CTropa*> tropas = VeintiunaZonas();
    cerebro.PonerMundo(&mundo);
    cerebro.PonerCivilizacion(roma);
    memoria.Init(&mundo, roma);
    memoria.Actualizar();
    ASSERT_EQ(memoria.DarElementos().size(), 21u);
    // The last zone, the highest id, is emptied in sight and pruned; the others are out of
    // sight and keep their troops.
    tropas.back()->PonerPosicion3D(CrearVector3(60.0f, 0.0f, 5.0f));
    // The centre is read before the update, while the last zone still exists; it is the one seen
    // empty and therefore the one pruned.
    VerCelda(memoria.DarElementos().back()->DarCentro());
    for (CTropa* tropa : tropas) {
        Ver(tropa, false);
    }
    Completas(&memoria, 1);
    ASSERT_EQ(memoria.DarElementos().size(), 20u);

    ASSERT_EQ(Pasar(&memoria, true), 0);
    CMemoriaIA leida;
    ASSERT_EQ(Pasar(&leida, false), 0);
    // A new zone makes 21 again: pruning finds no empty zone, and the new one's id is the same.
    Enemiga(60.0f, 60.0f);
    for (CMemoriaIA* una : {&memoria, &leida}) {
        Completas(una, 1);
        ASSERT_EQ(una->DarElementos().size(), 21u);
        // The elements had ids 0 to 20, and number 20 was pruned before the save. A count taken
        // from the highest id left, 19, would hand out 20 again; 21 shows that the next id itself
        // is saved.
        EXPECT_EQ(una->DarElementos().back()->DarId(), 21);
    }
    ASSERT_EQ(Pasar(&memoria, true), 0);
    const prueba::TBytesArchivo seguida = prueba::Leer(fichero);
    ASSERT_EQ(Pasar(&leida, true), 0);
    EXPECT_EQ(prueba::Leer(fichero), seguida);
}

TEST_F(MemoriaIATest, ALoadWithADamagedCountOrAnUnknownClaimFails) {
    Pueblo(5.0f, 5.0f, nullptr);
    cerebro.PonerMundo(&mundo);
    cerebro.PonerCivilizacion(roma);
    CObjetivoPrueba reclamo(OBJETIVO_CONQUISTA_PUEBLO2);
    ASSERT_EQ(reclamo.Init(&cerebro), 0);
    cerebro.AnyadirObjetivo(&reclamo);
    memoria.Init(&mundo, roma);
    // The claim goes on element 0, the village's, which is the first element in the file. The
    // offsets in the table below count on exactly one claim there.
    memoria.DarElementos()[0]->Reclamar(&reclamo);
    ASSERT_EQ(Pasar(&memoria, true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(fichero);
    // Ticks, last full update, wait (12 bytes), omniscience (1), then the counts of troop
    // records, start points and start cells (0 each), the elements' count and the village's
    // element, whose claims' count is its 61st byte and, after one claim, its listed troops'
    // count its 81st.
    const struct {
        const char* caso;
        size_t posicion;
        uint32_t valor;
    } casos[] = {
        {"troop records beyond the bytes left", 13, 0x7FFFFFFF},
        {"negative troop records", 13, 0xFFFFFFFF},
        {"start points beyond the bytes left", 17, 0x10000000},
        {"start cells beyond the bytes left", 21, 0x10000000},
        {"elements beyond the bytes left", 25, 0x7FFFFFFF},
        {"negative elements", 25, 0xFFFFFFFB},
        {"claims beyond the bytes left", 29 + 60, 0x7FFFFFFF},
        {"a claim of no objective", 29 + 64, 12345},
        {"listed troops beyond the bytes left", 29 + 80, 0x7FFFFFFF},
        {"negative listed troops", 29 + 80, 0xFFFFFFFF},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Each case starts from the intact bytes, so exactly one field is wrong at a time.
        prueba::TBytesArchivo danyado = guardado;
        ASSERT_LT(caso.posicion + 4, danyado.size());
        for (int i = 0; i < 4; i++) {
            // The value is written lowest byte first: 0x7FFFFFFF becomes FF FF FF 7F.
            danyado[caso.posicion + i] = static_cast<uint8_t>(caso.valor >> (8 * i));
        }
        prueba::Escribir(fichero, danyado);
        CMemoriaIA leida;
        EXPECT_EQ(Pasar(&leida, false), 1);
    }
    prueba::Escribir(fichero, guardado);
    CMemoriaIA leida;
    // Without this check, a load that failed for some unrelated reason would make all the cases
    // above pass.
    EXPECT_EQ(Pasar(&leida, false), 0) << "the saved form itself loads";
    cerebro.QuitarObjetivo(&reclamo);
}

TEST_F(MemoriaIATest, ARememberedTroopSavesAndLoadsByItsUnitsName) {
    CTropa* tropa = NuevaTropa(galia, 12.5f, 7.25f);
    // A mask with a single terrain differs from an ordinary troop's, so the checks show that the
    // record takes it from the troop's movement.
    tropa->DarMovimiento()->PonerMascaraTerrenos(1u << ORILLA);
    TInfoTropaVista info;
    RellenarInfoTropaVista(&info, tropa);
    EXPECT_EQ(info.potencia, 400);
    EXPECT_EQ(info.mascaraTerrenos, 1u << ORILLA);
    EXPECT_EQ(info.mascaraCasillas, DarMascaraCasillaTropa(tropa));
    // The age is set by hand to a value that a fresh record would not have, so the check after
    // loading cannot pass by default.
    info.edad = 77;
    auto pasar = [&](TInfoTropaVista* registro, bool escribir) {
        return prueba::Pasar(fichero, escribir, [&](CArchivo* archivo) {
            return SerializarInfoTropaVista(registro, archivo, &contexto);
        });
    };
    ASSERT_EQ(pasar(&info, true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(fichero);

    TInfoTropaVista cargada;
    ASSERT_EQ(pasar(&cargada, false), 0);
    EXPECT_EQ(cargada.id, info.id);
    // The file holds the unit's name, and loading must turn it back into the very same definition,
    // which is why the pointers are compared.
    EXPECT_EQ(cargada.defUnidad, info.defUnidad);
    EXPECT_EQ(cargada.jugador, info.jugador);
    EXPECT_FLOAT_EQ(cargada.posicion.z, 7.25f);
    EXPECT_EQ(cargada.edad, 77);
    ASSERT_EQ(pasar(&cargada, true), 0);
    EXPECT_EQ(prueba::Leer(fichero), guardado);

    // Two bytes are missing at the end, so the last field is there only in part and the read must
    // report the failure.
    prueba::Escribir(fichero, prueba::TBytesArchivo(guardado.begin(), guardado.end() - 2));
    EXPECT_NE(pasar(&cargada, false), 0) << "a cut record";
}

}  // namespace
