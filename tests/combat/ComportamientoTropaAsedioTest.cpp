// Siege troops: the ladder troop's defence, the assault tower's release of its passengers, the
// ram run's speed, and the saved records of the machine and siege classes.
#include <gtest/gtest.h>

#include <memory>

#include "combat/ComportamientoTropaBallesta.h"
#include "combat/ComportamientoTropaCatapulta.h"
#include "combat/ComportamientoTropaEmbestida.h"
#include "combat/ComportamientoTropaEscala.h"
#include "combat/ComportamientoTropaTorreAsalto.h"
#include "movement/MovimientoTropa.h"
#include "structures/Ocupacion.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/combat/MundoComportamientos.h"

namespace {

// Runs siege-troop behaviours against the test world of the base fixture and checks what they
// leave behind: orders, flags, current target, formation speed and saved fields. The helpers give
// a test its two sides, a troop of Roma with a behaviour attached to it and an enemy of Galia at a
// chosen offset. Most tests then hand the enemy to the behaviour as an attacker and call
// Actualizar, because the reaction appears in that update and not when the attacker is added. The
// fixture owns the behaviours while the world owns the troops, so the behaviours have to go first
// at teardown.
class ComportamientoTropaAsedioTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        for (const char* base : {"ESCALA", "TORRE_ASALTO", "ARIETE"}) {
            TDefUnidad* tipo = CDefinicionesTropaPrueba::Unidad(base, base, -1, "CUADRO");
            // These two radii give the defence distances of the ladder and the tower tests: 2² +
            // (2 x 1.5)² = 13 for the ladders and 2² + 1.5² + 4 = 10.25 for the tower, both
            // compared with a squared distance.
            tipo->radioRodeoX = 2.0f;
            tipo->radioRodeoY = 1.5f;
        }
    }
    void TearDown() override {
        // Each behaviour was initialised with a troop of the world, so it is destroyed before the
        // base fixture takes down its own part.
        comportamientos.clear();
        MundoComportamientos::TearDown();
    }
    // A troop of the type at (10, 10) whose behaviour is a live one of the class.
    template <class T, class... A>
    T* Asedio(const char* tipo, CTropa** tropa, A... argumentos) {
        *tropa = Tropa(roma, 10.0f, tipo);
        // ASSERT macros return void and cannot stand in a function that returns a value, hence
        // EXPECT in this helper.
        EXPECT_NE(*tropa, nullptr);
        comportamientos.push_back(std::make_unique<T>(argumentos...));
        // The cast is sound because the element just added was made as a T.
        T* comportamiento = static_cast<T*>(comportamientos.back().get());
        EXPECT_EQ(comportamiento->InitTropa(*tropa), 0);
        return comportamiento;
    }
    // An enemy troop whose position is the offset from (10, 10).
    CTropa* Atacante(float dx, float dz) {
        // The troop is created from an x alone; the exact point, with its z offset, is set
        // afterwards.
        CTropa* otra = Tropa(galia, 10.0f + dx);
        otra->PonerPosicion3D(CrearVector3(10.0f + dx, 0.0f, 10.0f + dz));
        return otra;
    }

    // Owns what Asedio returns. A raw pointer held by a test stays valid when another behaviour is
    // added, since growth moves the owners and not the objects.
    std::vector<std::unique_ptr<CComportamientoTropa>> comportamientos;
};

// The comparison is strict: at (3, 2) the squared distance is 9 + 4 = 13, which is not below 13,
// so nothing happens; at (3, 1.9) it is 9 + 3.61 = 12.61 and the ladders go down.
TEST_F(ComportamientoTropaAsedioTest, AnIdleLadderTroopPutsItsLaddersDownOnlyForACloseAttacker) {
    struct Caso {
        float dz;
        bool abajo;
    };
    // X² + (2Y)² = 4 + 9: an attacker at (3, 2) stands exactly on it.
    for (const Caso& caso : {Caso{2.0f, false}, Caso{1.9f, true}}) {
        CTropa* escalas = nullptr;
        auto* comportamiento = Asedio<CComportamientoTropaEscala>("ESCALA", &escalas);
        CTropa* atacante = Atacante(3.0f, caso.dz);
        comportamiento->AnyadirAtacante(atacante);
        // Taken before the update, so that an order the troop already had cannot pass for the new
        // one.
        const int32_t antes = escalas->DarControl().DarNumOrdenes();
        comportamiento->Actualizar();
        const TOrdenTropa& orden = escalas->DarControl().DarUltimaOrden();
        const bool bajadas = escalas->DarControl().DarNumOrdenes() > antes && orden.codigo == OT_POSTURA &&
                             orden.tipoAccion == 13 && orden.bandera == 0;
        EXPECT_EQ(bajadas, caso.abajo) << caso.dz;
        // The attacker becomes the current target in the same update that gives the order; outside
        // the ellipse it must not be taken either.
        EXPECT_EQ(comportamiento->DarIdObjetivoActual() == atacante->DarHandle(), caso.abajo);
    }
}

TEST_F(ComportamientoTropaAsedioTest, ATowerDefendsOnceAndForgetsItWhenNobodyAttacks) {
    CTropa* torre = nullptr;
    auto* comportamiento = Asedio<CComportamientoTropaTorreAsalto>("TORRE_ASALTO", &torre);
    // At 6 the squared distance is 36, beyond 10.25; the second attacker, at 3, gives 9 and sets
    // the defence off.
    CTropa* lejano = Atacante(6.0f, 0.0f);
    comportamiento->AnyadirAtacante(lejano);
    comportamiento->Actualizar();
    EXPECT_FALSE(comportamiento->DarDefensaIniciada()) << "X² + Y² + 4 = 10.25 lies within 6";
    CTropa* cercano = Atacante(3.0f, 0.0f);
    comportamiento->AnyadirAtacante(cercano);
    comportamiento->Actualizar();
    EXPECT_TRUE(comportamiento->DarDefensaIniciada());
    // The far attacker was added first, yet the target is the one within reach: order of arrival
    // does not decide.
    EXPECT_EQ(comportamiento->DarIdObjetivoActual(), cercano->DarHandle());
    // A further update with the same attackers must leave the started defence as it is.
    comportamiento->Actualizar();
    EXPECT_TRUE(comportamiento->DarDefensaIniciada());
    comportamiento->DejarDeAtacar(true);
    // The fight is ended and a null attacker handed in before the update; the defence is dropped
    // by that update.
    comportamiento->AnyadirAtacante(nullptr);
    comportamiento->Actualizar();
    EXPECT_FALSE(comportamiento->DarDefensaIniciada());
}

// The defence lets every passenger out; the end of the fight leaves their exit under way.
TEST_F(ComportamientoTropaAsedioTest, ATowerLetsItsPassengersOutAndItsFightsEndDoesNotHoldThem) {
    TDefUnidad* tipo = BuscarDefUnidad("TORRE_ASALTO");
    ASSERT_NE(tipo, nullptr);
    // The type is made a container with room for two before the troop is created, and the troop
    // then has the occupation the test asks for.
    tipo->flags |= FLAG_CONTENEDOR;
    tipo->maxTropas = 2;
    CTropa* torre = nullptr;
    auto* comportamiento = Asedio<CComportamientoTropaTorreAsalto>("TORRE_ASALTO", &torre);
    COcupacion* ocupacion = torre->DarOcupacion();
    ASSERT_NE(ocupacion, nullptr);
    ocupacion->MeterTropa(Tropa(roma, 20.0f), false);
    comportamiento->AnyadirAtacante(Atacante(3.0f, 0.0f));
    comportamiento->Actualizar();
    ASSERT_TRUE(comportamiento->DarDefensaIniciada());
    // Starting the defence only marks the exit as pending; the test does not wait for the
    // passenger to appear outside.
    EXPECT_NE(ocupacion->DarFlags() & kOcupacionSalidaPendiente, 0u);
    comportamiento->DejarDeAtacar(true);
    EXPECT_NE(ocupacion->DarFlags() & kOcupacionSalidaPendiente, 0u);
}

TEST_F(ComportamientoTropaAsedioTest, ARamTroopOfOneSoldierDoesNothing) {
    // Asedio is not used here, because the troop has to shrink to one soldier before the behaviour
    // is initialised with it.
    CTropa* ariete = Tropa(roma, 10.0f, "ARIETE");
    ASSERT_NE(ariete, nullptr);
    // Element 1 is taken out until only element 0 is left. QuitarUnidad merely detaches the
    // soldier, so the test deletes it.
    while (ariete->DarUnidades().DarNumElementos() > 1) {
        CUnidad* sobrante = ariete->DarUnidad(1);
        ariete->QuitarUnidad(sobrante);
        delete sobrante;
    }
    CComportamientoTropaEmbestida comportamiento;
    ASSERT_EQ(comportamiento.InitTropa(ariete), 0);
    comportamiento.Actualizar();
    EXPECT_EQ(comportamiento.DarTicks(), 0) << "not even the base update runs";
}

TEST_F(ComportamientoTropaAsedioTest, ARamRunNeverAppliesItsRunningSpeedAndSlowsWithEachImpact) {
    CTropa* ariete = nullptr;
    auto* comportamiento = Asedio<CComportamientoTropaEmbestida>("ARIETE", &ariete);
    // Marching and running speeds of the formation; the running speed, 0.3, is the bound the cases
    // probe.
    armada.velocidad = 0.1f;
    armada.velocidadCorrer = 0.3f;
    // Everyone is marked as standing in place, because one soldier off its place is enough for
    // AplicarVelocidadCarga to return false, as the last check shows.
    for (auto* nodo = ariete->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerFlags(nodo->elemento->DarFlags() | FLAG_UNIDAD_EN_PUESTO);
    }
    struct Caso {
        float velocidad;
        float aplicada;
    };
    // At or above the running speed, or below 0, nothing is applied.
    const Caso casos[] = {{0.15f, 0.15f}, {0.25f, 0.25f}, {0.3f, 0.25f}, {-0.1f, 0.25f}};
    // The cases share one troop and depend on their order: 0.25 is applied by the second, and the
    // refused 0.3 and -0.1 leave it standing.
    for (const Caso& caso : casos) {
        // The result is true for a refused speed too: it tells whether the soldiers are in place,
        // not whether the speed was changed.
        EXPECT_TRUE(comportamiento->AplicarVelocidadCarga(caso.velocidad));
        EXPECT_FLOAT_EQ(ariete->DarMovimiento()->DarVelocidad(), caso.aplicada) << caso.velocidad;
    }
    ariete->DarUnidad(1)->PonerFlags(ariete->DarUnidad(1)->DarFlags() & ~FLAG_UNIDAD_EN_PUESTO);
    EXPECT_FALSE(comportamiento->AplicarVelocidadCarga(0.12f)) << "a soldier off its place";
}

// A running ram strikes the enemy soldier just ahead of its machine; the run ends when its speed
// has fallen below half the formation's speed, and goes on at half exactly.
TEST_F(ComportamientoTropaAsedioTest, ARamRunEndsWhenItsSpeedFallsBelowHalfTheFormationsSpeed) {
    CDefinicionesTropaPrueba::Unidad("ARIETE_MAQUINA", "ARIETE", ESPECIAL_MAQUINA, "DOTACION");
    CDefFormacion* dotacion = BuscarDefFormacion("DOTACION");
    ASSERT_NE(dotacion, nullptr);
    dotacion->armaCuerpoCuerpo = &espada;
    // Half of 0.2 is 0.1, the bound of the two cases; 0.099 falls below it and 0.1 does not.
    dotacion->velocidad = 0.2f;
    dotacion->velocidadCorrer = 0.4f;
    struct Caso {
        float velocidad;
        bool termina;
    };
    for (const Caso& caso : {Caso{0.099f, true}, Caso{0.1f, false}}) {
        SCOPED_TRACE(caso.velocidad);
        CTropa* ariete = mundo.CrearTropa(roma, 0.0f, CrearVector3(10.0f, 0.0f, 10.0f), 0,
                                          "ARIETE_MAQUINA", "DOTACION", true);
        ASSERT_NE(ariete, nullptr);
        const CUnidad* maquina = ariete->DarUnidadEspecial(UNIDAD_MAQUINA);
        ASSERT_NE(maquina, nullptr);
        comportamientos.push_back(std::make_unique<CComportamientoTropaEmbestida>());
        auto* embestida = static_cast<CComportamientoTropaEmbestida*>(comportamientos.back().get());
        ASSERT_EQ(embestida->InitTropa(ariete), 0);
        // One of the target's soldiers stands half a unit ahead of the machine, on the run's line.
        const TVector2D frente = maquina->DarPosicion2D().Sumar(CrearVector2D(0.5f, 0.0f));
        CTropa* objetivo = Tropa(galia, 20.0f);
        ASSERT_NE(objetivo, nullptr);
        // All sixteen bits of the visibility mask are set, so that the target's soldiers count as
        // seen whichever side looks.
        for (auto* nodo = objetivo->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerMascaraVisibilidad(0xFFFF);
        }
        Soldado(objetivo)->PonerPosicion3D(CrearVector3(frente.x, 0.0f, frente.z));
        // The destination lies 5 units past the soldier in the same direction, so the run's line
        // passes through him.
        ariete->DarMovimiento()->PonerPuntoObjetivo(frente.Sumar(CrearVector2D(5.0f, 0.0f)));
        embestida->PonerObjetivo(objetivo->DarHandle());
        embestida->PonerObjetivoActual(objetivo->DarHandle(), false);
        ariete->DarControl().PonerEstado(ESTADO_MOVER);
        // State and speed are set by hand, after the targets and the moving state, so that the
        // single call of Embestir begins in mid-run at exactly the case's speed.
        embestida->PonerEstadoMaquina(1);
        embestida->PonerVelocidadCarga(caso.velocidad);
        embestida->Embestir(objetivo);
        // State 2 follows an impact; 0 an ended run.
        EXPECT_EQ(embestida->DarEstadoMaquina(), caso.termina ? 0 : 2);
        // Ending the run also drops the current target, to -1; a run that goes on keeps it.
        EXPECT_EQ(embestida->DarIdObjetivoActual(),
                  caso.termina ? -1 : objetivo->DarHandle());
    }
}

TEST_F(ComportamientoTropaAsedioTest, EachClassSavesItsOwnFieldsAfterTheBase) {
    CTropa* tropa = nullptr;
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    auto* base = Asedio<CComportamientoTropa>("ESCALA", &tropa, 14);
    contexto.PonerTropa(tropa);
    CComportamientoTropa leidaBase(14);
    // The base record's size is the yardstick: a class that writes fields of its own after the
    // base must give a longer record.
    const long tamBase = Pasar(base, &leidaBase, &contexto);
    ASSERT_GT(tamBase, 0);

    auto* torre = Asedio<CComportamientoTropaTorreAsalto>("TORRE_ASALTO", &tropa);
    torre->AnyadirAtacante(Atacante(3.0f, 0.0f));
    // The defence is started before saving, so that the flag read back differs from that of a
    // tower which has met nobody.
    torre->Actualizar();
    ASSERT_TRUE(torre->DarDefensaIniciada());
    CComportamientoTropaTorreAsalto leidaTorre;
    EXPECT_GT(Pasar(torre, &leidaTorre, &contexto), tamBase);
    EXPECT_TRUE(leidaTorre.DarDefensaIniciada());
    EXPECT_EQ(leidaTorre.DarTipoComportamientoTropa(), 13);

    auto* ariete = Asedio<CComportamientoTropaEmbestida>("ARIETE", &tropa);
    CComportamientoTropaEmbestida leidoAriete;
    EXPECT_GT(Pasar(ariete, &leidoAriete, &contexto), tamBase);
    // This ram has not run: its charge speed is still the tiny starting value, and -1 stands for
    // no victim.
    EXPECT_FLOAT_EQ(leidoAriete.DarVelocidadCarga(), 0.00001f);
    EXPECT_EQ(leidoAriete.DarIdUltimaVictima(), -1);

    auto* ballesta = Asedio<CComportamientoTropaBallesta>("ESCALA", &tropa);
    // An arbitrary value other than zero, so that finding it in the second object shows it came
    // through the record.
    ballesta->PonerTicksEspera(37);
    CComportamientoTropaBallesta leidaBallesta;
    EXPECT_GT(Pasar(ballesta, &leidaBallesta, &contexto), tamBase);
    EXPECT_EQ(leidaBallesta.DarTicksEspera(), 37);
    EXPECT_EQ(leidaBallesta.DarIdObjetivoRecarga(), -1);
}

}  // namespace
