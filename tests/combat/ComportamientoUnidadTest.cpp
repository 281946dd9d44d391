// The soldier behaviour: damage, fire, upkeep and its saved block.
#include <gtest/gtest.h>

#include <cstring>

#include "combat/ControlUnidad.h"
#include "combat/actions/AccionesUnidad.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/Proyectil.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/combat/MundoComportamientos.h"
#include "world/NombresInternos.h"

namespace {

// Exercises one soldier's behaviour object directly, against a small world with a Roman and a
// Gallic troop built before the body of a test runs. A test pushes the behaviour into a state
// through damage, fire, targets or a troop attack order, ticks it by hand, and reads the outcome
// from the soldier, its troop, the civilisation's counters or the random seed. Ticks go through
// either the full virtual update or the upkeep alone. The last tests pass the behaviour through a
// save and a load, and compare the copy with what was written.
class ComportamientoUnidadTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        propia = Tropa(roma, 10.0f);
        enemiga = Tropa(galia, 14.0f);
        // Soldado is called on the troop next, so a null has to stop here; a fatal failure in
        // SetUp also makes gtest skip the test body.
        ASSERT_NE(propia, nullptr);
        ASSERT_NE(enemiga, nullptr);
        unidad = Soldado(propia);
        comportamiento = unidad->DarComportamiento();
    }

    // The upkeep alone, without the combat step the soldier's type puts in front of it.
    void Mantenimiento() { comportamiento->CComportamientoUnidad::Actualizar(); }

    CTropa* propia = nullptr;
    CTropa* enemiga = nullptr;
    // Belongs to propia, and comportamiento is this same soldier's behaviour, so a change made
    // through one shows through the others.
    CUnidad* unidad = nullptr;
    CComportamientoUnidad* comportamiento = nullptr;
};

TEST_F(ComportamientoUnidadTest, DamageKillsCountsAndSparesAsItsCaseSays) {
    struct TCaso {
        const char* caso;
        int32_t vida;
        int32_t danyo;
        int32_t tipologia;
        int32_t estructura;
        uint32_t depuracion;
        uint32_t flagsTropa;
        int32_t vidaFinal;
        int32_t muertes;
    };
    // The rows share one soldier and run in order. The mirage row must stay last, because it takes
    // the whole troop down to 0 and not just the soldier that was hit.
    const TCaso casos[] = {
        {"bound to a structure", 10, 4, 1, 7, 0, 0, 10, 0},
        {"exactly the hit points", 10, 10, 0, -1, 0, 0, 0, 1},
        {"at 0 already", 0, 5, 0, -1, 0, 0, 0, 0},
        {"a graze", 10, 3, 0, -1, 0, 0, 7, 0},
        {"debug without harm", 10, 10, 0, -1, 0x8 | 0x40, 0, 10, 0},
        {"a mirage hit in melee", 10, 3, 0, -1, 0, FLAG_TROPA_ESPEJISMO, 0, 0},
    };
    for (const TCaso& caso : casos) {
        // Restores the hit points the previous row took; without it the graze would start from 0
        // instead of 10.
        unidad->PonerVidaInicial(caso.vida);
        unidad->PonerEstructura(caso.estructura);
        modo.depuracion = caso.depuracion;
        propia->PonerFlags(propia->DarFlags() | caso.flagsTropa);
        // The kill counters run on from row to row, so only the difference over this one hit is
        // compared. A kill has to show in both the attacker's troop and its civilisation.
        const int32_t antesTropa = enemiga->DarMuertesCausadas();
        const int32_t antesCivilizacion = galia->DarUnidadesMatadas();
        comportamiento->RecibirDanyo(caso.danyo, caso.tipologia, enemiga->DarHandle());
        EXPECT_EQ(unidad->DarVida(), caso.vidaFinal) << caso.caso;
        EXPECT_EQ(enemiga->DarMuertesCausadas() - antesTropa, caso.muertes) << caso.caso;
        EXPECT_EQ(galia->DarUnidadesMatadas() - antesCivilizacion, caso.muertes) << caso.caso;
        // Takes the row's flag off again so that it cannot leak into a later row.
        propia->PonerFlags(propia->DarFlags() & ~caso.flagsTropa);
    }
    EXPECT_EQ(Soldado(propia, 3)->DarVida(), 0) << "the mirage dissolved whole";
}

TEST_F(ComportamientoUnidadTest, TheFireMeterCapsGrowsHurtsAndGoesOut) {
    // The meter stops at 1500, so the extra 100 is lost.
    comportamiento->AnyadirFuego(1600);
    EXPECT_EQ(comportamiento->DarFuego(), 1500);
    EXPECT_TRUE(comportamiento->EstaArdiendo());

    // Empties the meter, so the next amount is the exact starting level and not an addition to the
    // old fire.
    comportamiento->ApagarFuego(1500);
    comportamiento->AnyadirFuego(1001);
    unidad->PonerVida(10);
    // The fire grows before it hurts: 1001 + 10 = 1011, then 1011 - 750 = 261, and 261 x 0.01 =
    // 2.61 is cut to 2, taking the soldier from 10 to 8.
    comportamiento->Actualizar();
    EXPECT_EQ(comportamiento->DarFuego(), 1011);
    EXPECT_EQ(unidad->DarVida(), 8) << "trunc(261 x 0.01) = 2";

    comportamiento->ApagarFuego(1011);
    // Just over the 750 where harm begins: 760 - 750 = 10, and 10 x 0.01 = 0.1 is cut to 0.
    comportamiento->AnyadirFuego(760);
    comportamiento->Actualizar();
    EXPECT_EQ(unidad->DarVida(), 8) << "trunc(0.1) hurts nobody";

    comportamiento->AnyadirFuego(1500);
    // From the cap, dousing by 200 leaves 800 and not 1300, which fits a meter brought down to
    // 1000 before the subtraction: 1000 - 200 = 800.
    comportamiento->ApagarFuego(200);
    EXPECT_EQ(comportamiento->DarFuego(), 800);
    comportamiento->ApagarFuego(800);
    EXPECT_FALSE(comportamiento->EstaArdiendo());
}

// A burning tower lets its passengers out once it is below half its hit points, not before.
TEST_F(ComportamientoUnidadTest, ABurningMachineBelowHalfItsHitPointsLetsItsPassengersOut) {
    TDefUnidad* tipoTorre =
        CDefinicionesTropaPrueba::Unidad("TORRE", "TORRE_ASALTO", ESPECIAL_MAQUINA, "CUADRO");
    tipoTorre->flags |= FLAG_CONTENEDOR;
    tipoTorre->vida = 100;
    tipoTorre->maxTropas = 2;
    struct TCaso {
        int32_t vida;
        bool salen;
    };
    // Half of 100 is 50, and the comparison is strict: 50 keeps the passengers in, 49 lets them
    // out.
    const TCaso casos[] = {{50, false}, {49, true}};
    float z = 4.0f;
    for (const TCaso& caso : casos) {
        CTropa* torre = mundo.CrearTropa(roma, 0.0f, CrearVector3(20.0f, 0.0f, z), 1, "TORRE",
                                         "CUADRO", false);
        ASSERT_NE(torre, nullptr);
        ASSERT_NE(torre->DarOcupacion(), nullptr);
        // Moves the next tower 6 further along z so that the two do not stand on the same spot.
        z += 6.0f;
        torre->DarOcupacion()->MeterTropa(Tropa(roma, 20.0f), false);
        CUnidad* maquina = Soldado(torre);
        ASSERT_TRUE(maquina->EsMaquina());
        // The hit points must be set before the fire is added. No update runs in this test, so the
        // pending exit is already decided when AnyadirFuego returns.
        maquina->PonerVida(caso.vida);
        maquina->DarComportamiento()->AnyadirFuego(900);
        EXPECT_EQ((torre->DarOcupacion()->DarFlags() & kOcupacionSalidaPendiente) != 0,
                  caso.salen)
            << caso.vida << " of 100 hit points";
    }
}

TEST_F(ComportamientoUnidadTest, AnAttackerThatChoseAnotherTargetLeavesTheList) {
    CUnidad* rival = Soldado(enemiga);
    // Choosing a target also enters the chooser in the target's list of attackers, which is why
    // the rival appears at index 0 without any blow being struck.
    rival->DarComportamiento()->PonerObjetivo(unidad->DarHandle());
    EXPECT_EQ(comportamiento->DarAtacante(0), rival->DarHandle());
    comportamiento->Actualizar();
    EXPECT_EQ(comportamiento->DarNumAtacantes(), 1);
    // The new target is a comrade in the same troop, which shows that the list follows the
    // individual soldier. The entry has to survive an update while the target stands, and be gone
    // after the update that follows the change.
    rival->DarComportamiento()->PonerObjetivo(Soldado(propia, 1)->DarHandle());
    comportamiento->Actualizar();
    EXPECT_EQ(comportamiento->DarNumAtacantes(), 0);
}

TEST_F(ComportamientoUnidadTest, JostlingWaitsFifteenTicksAndStepsWithTwoDraws) {
    propia->DarComportamiento()->Atacar(enemiga->DarHandle(), false);
    propia->DarComportamiento()->PonerFlags(propia->DarComportamiento()->DarFlags() |
                                            FLAG_COMPORTAMIENTO_ATACANDO);
    // The first upkeep only enters state 1. The 14 in the loop leave it there, and the one after
    // them, the sixteenth in all, moves it to state 2.
    Mantenimiento();
    EXPECT_EQ(comportamiento->DarEstadoEscaramuza(), 1);
    for (int i = 0; i < 14; ++i) {
        Mantenimiento();
    }
    EXPECT_EQ(comportamiento->DarEstadoEscaramuza(), 1);
    // Read right before the deciding upkeep, so that only its draws are counted. Advancing this
    // seed twice must give the final seed; one draw more or fewer would shift every later random
    // result.
    const uint32_t semilla = DarSemillaAleatorio();
    Mantenimiento();
    EXPECT_EQ(comportamiento->DarEstadoEscaramuza(), 2);
    EXPECT_EQ(DarSemillaAleatorio(), SiguienteSemillaAleatorio(SiguienteSemillaAleatorio(semilla)));
}

// The jostle steps around the soldier's formation place, not around wherever it strayed to.
TEST_F(ComportamientoUnidadTest, JostlingStepsAroundTheSoldiersFormationPlace) {
    const TVector2D puesto = propia->DarPosicionFormacion(unidad->DarFila(), unidad->DarColumna(),
                                                          unidad->EsEspecial());
    // Puts the soldier 6 away from its place. A step of at most 1 around the strayed position
    // would end at least 5 from the place, so the final distance check tells the two centres
    // apart.
    unidad->PonerPosicion(CrearVector3(puesto.x, 0.0f, puesto.z + 6.0f));
    propia->DarComportamiento()->Atacar(enemiga->DarHandle(), false);
    propia->DarComportamiento()->PonerFlags(propia->DarComportamiento()->DarFlags() |
                                            FLAG_COMPORTAMIENTO_ATACANDO);
    // One upkeep to enter state 1 and fifteen to wait it out, which ends on the one that gives the
    // step.
    for (int i = 0; i < 16; ++i) {
        Mantenimiento();
    }
    ASSERT_EQ(comportamiento->DarEstadoEscaramuza(), 2);
    const auto* paso = dynamic_cast<const CAccionEncararYAndarUnidad*>(
        unidad->DarControl()->DarAccion());
    ASSERT_NE(paso, nullptr) << "the soldier took its jostle step";
    // The small margin absorbs float rounding when the step has its full length of 1.
    EXPECT_LE(paso->DarPunto().Diferencia(puesto).Modulo(), 1.0f + 1e-4f);
}

TEST_F(ComportamientoUnidadTest, ASoldierOnAWallNeverJostles) {
    CMapaLogico& mapa = mundo.DarMapa();
    const int x = unidad->DarCasillaX();
    const int z = unidad->DarCasillaY();
    // PonerCasilla takes the row first, z then x, while DarTerreno takes x then z. The assertion
    // below catches a swap, which would put the wall under another tile.
    mapa.PonerCasilla(z, x, TCasillaLogica{{PonerTipoTerreno(0, MURALLA), 0}});
    ASSERT_EQ(mapa.DarTerreno(x, z), MURALLA);
    propia->DarComportamiento()->Atacar(enemiga->DarHandle(), false);
    propia->DarComportamiento()->PonerFlags(propia->DarComportamiento()->DarFlags() |
                                            FLAG_COMPORTAMIENTO_ATACANDO);
    const uint32_t semilla = DarSemillaAleatorio();
    // Twenty upkeeps are more than the sixteen a jostle needs. State 2 is still reached, but the
    // untouched seed shows that no step was drawn.
    for (int i = 0; i < 20; ++i) {
        Mantenimiento();
    }
    EXPECT_EQ(comportamiento->DarEstadoEscaramuza(), 2);
    EXPECT_EQ(DarSemillaAleatorio(), semilla);
}

TEST_F(ComportamientoUnidadTest, AFreshBehaviourSavesIn51BytesAndKeepsItsAbility) {
    CComportamientoUnidad leido{17};
    CContextoSerializacion contexto;
    contexto.PonerUnidad(unidad);
    // Pins the size of the block for a behaviour without an ability; a field added to or dropped
    // from the save changes this number.
    EXPECT_EQ(Pasar(comportamiento, &leido, &contexto), 51);
    EXPECT_EQ(leido.DarUnidad(), unidad);
    EXPECT_EQ(leido.DarHabilidad(), nullptr);

    auto* habilidad = CrearDefinicion<TDefHabilidad>();
    habilidad->nombre = InternarNombre("FRENESI");
    // The ability has to be registered before the load, which must come back with this very
    // definition and not a copy of it.
    ASSERT_EQ(RegistrarDefHabilidad(habilidad), 0);
    comportamiento->PonerHabilidad(habilidad);
    comportamiento->AnyadirFuego(300);
    CComportamientoUnidad conHabilidad{17};
    EXPECT_GT(Pasar(comportamiento, &conHabilidad, &contexto), 51);
    EXPECT_EQ(conHabilidad.DarHabilidad(), habilidad);
    EXPECT_EQ(conHabilidad.DarFuego(), 300);
}

// The shot in preparation is saved with the soldier's behaviour and filed in the world again on
// load.
TEST_F(ComportamientoUnidadTest, AShotInPreparationIsSavedWithTheBehaviourAndFiledAgainOnLoad) {
    auto* piedra = CrearDefinicion<TDefProyectil>();
    std::strcpy(piedra->nombre, "piedra");
    // The weapon names its ammunition by text, so a definition with the same name must be in the
    // list before the shot is prepared.
    DarListaDefProyectiles()->Anyadir(piedra);
    TDefArma honda;
    std::strcpy(honda.municion, "piedra");
    comportamiento->PrepararProyectil(enemiga, &honda);
    ASSERT_NE(comportamiento->DarProyectil(), nullptr);
    const int32_t id = comportamiento->DarProyectil()->DarId();
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    contexto.PonerUnidad(unidad);
    // Writing and reading go through the same Serializar and the same file; escribir only picks
    // the direction. A result of 0 means success.
    auto pasar = [&](CComportamientoUnidad* c, bool escribir) {
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* archivo) { return c->Serializar(archivo, &contexto); });
    };
    ASSERT_EQ(pasar(comportamiento, true), 0);
    // Ends the fight after the save and before the load. The id must be gone from the world's
    // index first, or finding it later would prove nothing about the loaded shot.
    comportamiento->DejarDeAtacar();
    ASSERT_EQ(mundo.DarIndiceProyectiles().Buscar(id), nullptr) << "released with the fight";

    CComportamientoUnidad leido{17};
    ASSERT_EQ(pasar(&leido, false), 0);
    const CProyectil* cargado = leido.DarProyectil();
    ASSERT_NE(cargado, nullptr);
    EXPECT_EQ(cargado->DarId(), id);
    // The index must hold the very object the loaded behaviour points to, not a second projectile
    // with the same id.
    EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(id), cargado);
    EXPECT_EQ(cargado->DarDefinicion(), piedra);
    EXPECT_EQ(leido.DarUnidad(), unidad) << "the items after it are read too";
}

}  // namespace
