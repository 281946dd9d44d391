// What the troop kinds do instead of, or after, the attack step: Parthian shooting on the move,
// the German charge, pikemen looking along their wall, and troops without attack holding a lock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/ComportamientoTropaGermana.h"
#include "combat/ComportamientoTropaPartha.h"
#include "combat/ComportamientoTropaPiquero.h"
#include "combat/ComportamientoTropaSinAtaque.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "tests/combat/MundoTiposTropa.h"
#include "troops/CerebroTropa.h"

namespace {

// The Parthian ability's state is the test's; its ends are counted.
class CParthaPrueba : public CComportamientoTropaPartha {
public:
    bool activa = true;
    int finales = 0;

protected:
    bool DisparoParthoActivo() const override { return activa; }
    // Only counts the call and leaves activa as it is, so the ability still reads as active after
    // it has been ended.
    void TerminarDisparoPartho() override { finales++; }
};

class ParthaTest : public MundoTiposTropa {
protected:
    // Ownership of the new behaviour goes to Iniciar; the test keeps a plain pointer to it.
    CParthaPrueba* Parthos(CTropa* tropa) {
        return Iniciar(std::make_unique<CParthaPrueba>(), tropa);
    }
};

TEST_F(ParthaTest, ATargetTroopCloserThanThreeEndsTheAbility) {
    struct TCaso {
        float distancia;
        int finales;
        bool enCombate;
    };
    // The limit is strict: at exactly 3.0 the ability goes on, at 2.99 it ends, and the engagement
    // ends with it.
    for (const TCaso& caso : {TCaso{3.0f, 0, true}, TCaso{2.99f, 1, false}}) {
        CTropa* propia = Cuadro(roma, 10.0f, 5.0f + caso.distancia);
        CTropa* enemiga = Cuadro(galia, 10.0f + caso.distancia, 5.0f + caso.distancia);
        CParthaPrueba* parthos = Parthos(propia);
        parthos->Atacar(enemiga->DarHandle(), false);
        // Makes sure the troop is engaged before the step, so that a false afterwards is the work
        // of Actualizar.
        ASSERT_TRUE(parthos->EstaEnCombate());
        parthos->Actualizar();
        EXPECT_EQ(parthos->finales, caso.finales) << caso.distancia;
        EXPECT_EQ(parthos->EstaEnCombate(), caso.enCombate) << caso.distancia;
    }
}

TEST_F(ParthaTest, StandingWithoutAnOrderedAttackTheAbilityDoesNothingNotEvenTheBaseStep) {
    CParthaPrueba* parthos = Parthos(Cuadro(roma, 10.0f));
    const uint32_t flags = parthos->DarFlags();
    parthos->Actualizar();
    // A tick count still at 0 shows that the base step was skipped altogether. Once the ability is
    // off, the same call counts its first tick.
    EXPECT_EQ(parthos->DarTicks(), 0);
    EXPECT_EQ(parthos->DarFlags(), flags);
    parthos->activa = false;
    parthos->Actualizar();
    EXPECT_EQ(parthos->DarTicks(), 1);
}

TEST_F(ParthaTest, RidingAloneItShootsAtTheNearestOtherTroopCloserThanTwelve) {
    struct TCaso {
        float distancia;
        bool elegida;
    };
    for (const TCaso& caso : {TCaso{12.0f, false}, TCaso{11.9f, true}}) {
        // The cases use rows 15 apart, more than the reach of 12, so the troops left over from the
        // first case cannot be chosen in the second.
        const float z = caso.elegida ? 5.0f : 20.0f;
        CTropa* propia = Cuadro(roma, 5.0f, z);
        CTropa* enemiga = Cuadro(galia, 5.0f + caso.distancia, z);
        // A troop of its own side nearer still is never a target.
        Cuadro(roma, 8.0f, z);
        CParthaPrueba* parthos = Parthos(propia);
        // The troop has to be on the move: as the test before shows, a standing one without an
        // ordered attack does nothing while the ability is active.
        propia->DarMovimiento()->PonerEstado(1);
        parthos->Actualizar();
        // The flag for shooting on the move is expected in both cases, even at 12.0, where no
        // target is found and the id stays -1.
        EXPECT_NE(parthos->DarFlags() & FLAG_COMPORTAMIENTO_TIRO_MOVIL, 0u) << caso.distancia;
        EXPECT_EQ(parthos->DarIdObjetivo(), caso.elegida ? enemiga->DarHandle() : -1)
            << caso.distancia;
    }
}

TEST_F(ParthaTest, AnOrderedAttackOutOfReachRidesAtItsTargetAgainEvery21Ticks) {
    CTropa* propia = Cuadro(roma, 5.0f);
    CTropa* enemiga = Cuadro(galia, 25.0f);
    CParthaPrueba* parthos = Parthos(propia);
    parthos->Atacar(enemiga->DarHandle(), false);
    // The attack is ordered at a distance of 20, and this flag is added by hand to the ones the
    // attack has set, which must be kept.
    parthos->PonerFlags(parthos->DarFlags() | FLAG_COMPORTAMIENTO_RETOMAR);
    std::vector<int> reordenes;
    for (int tick = 1; tick <= 43; ++tick) {
        // A new order is recognised by the change in the order count across one step, so a
        // repeated order to the same place is noticed too.
        const int32_t antes = propia->DarControl().DarNumOrdenes();
        parthos->Actualizar();
        if (propia->DarControl().DarNumOrdenes() != antes) {
            reordenes.push_back(tick);
            // The waiting time is loaded again in the very step that gives the order.
            EXPECT_EQ(parthos->DarPalabraReservada(), CComportamientoTropaPartha::kEsperaReorden);
        }
    }
    // The first order comes at once, then 1 + 21 = 22 and 22 + 21 = 43. The loop ends at 43 so
    // that the third order falls on its last step.
    EXPECT_EQ(reordenes, (std::vector<int>{1, 22, 43}));
    EXPECT_EQ(propia->DarControl().DarUltimaOrden().valor, -1);
}

// --- the German charge ---

class GermanaTest : public MundoTiposTropa {
protected:
    void SetUp() override {
        MundoTiposTropa::SetUp();
        // The unit has to be defined before Cuadro can build a troop of it by name. The pointer is
        // kept so that a test can change the charge category between cases.
        muro = CDefinicionesTropaPrueba::Unidad("MURO", "PIQUERO", -1, "CUADRO");
        propia = Cuadro(roma, 10.0f);
        // The cast is unchecked, so kind 6 must produce a CComportamientoTropaGermana; with
        // another kind the later calls would be undefined behaviour.
        germanos = static_cast<CComportamientoTropaGermana*>(Comportamiento(6, propia));
    }
    // Changes the charging bit alone and keeps the troop's other flags.
    void Cargar(bool cargando) {
        propia->PonerFlags(cargando ? propia->DarFlags() | kTropaCargando
                                    : propia->DarFlags() & ~kTropaCargando);
    }
    bool Carga() const { return (propia->DarFlags() & kTropaCargando) != 0; }

    TDefUnidad* muro = nullptr;
    CTropa* propia = nullptr;
    CComportamientoTropaGermana* germanos = nullptr;
};

TEST_F(GermanaTest, MeetingATroopOfChargeCategoryOneEndsTheChargeAndEveryMeetingBecomesTheAttack) {
    struct TCaso {
        int32_t categoria;
        bool cargando;
        bool sigueCarga;
        bool ataca;
    };
    // Category 1 stops the charge, category 0 lets it go on, and both turn the meeting into an
    // attack. The last case shows that this depends on charging: without it, the same category 1
    // starts no attack.
    const TCaso casos[] = {
        {1, true, false, true},
        {0, true, true, true},
        {1, false, false, false},
    };
    float x = 4.0f;
    for (const TCaso& caso : casos) {
        muro->categoriaCarga = caso.categoria;
        // x grows before use, so the met troops stand at 9, 14 and 19 and do not share a place.
        CTropa* otra = Cuadro(galia, x += 5.0f, 20.0f, "MURO");
        // This has to come before Cargar, because stopping the attack also clears the charging
        // flag.
        germanos->DejarDeAtacar(true);
        Cargar(caso.cargando);
        germanos->PonerFlags(germanos->DarFlags() | FLAG_COMPORTAMIENTO_ATACANDO);
        germanos->Enfrentar(otra);
        EXPECT_EQ(Carga(), caso.sigueCarga) << caso.categoria << caso.cargando;
        EXPECT_EQ(germanos->DarIdObjetivo() == otra->DarHandle(), caso.ataca)
            << caso.categoria << caso.cargando;
    }
}

TEST_F(GermanaTest, AChargeStopsWhenItsTargetIsGoneOrTheAttackEnds) {
    CTropa* enemiga = Cuadro(galia, 12.0f);
    // Neither engaged nor with a target: the charge goes on untouched.
    Cargar(true);
    germanos->Actualizar();
    EXPECT_TRUE(Carga());
    // The step returned before counting a tick, so the base step did not run either.
    EXPECT_EQ(germanos->DarTicks(), 0);
    // Stopping the attack stops the charging troop.
    germanos->Atacar(enemiga->DarHandle(), false);
    germanos->DejarDeAtacar(false);
    EXPECT_FALSE(Carga());
    // A target that is gone ends the attack, and the charge with it.
    germanos->Atacar(enemiga->DarHandle(), false);
    // The stop above has cleared the flag, so the charge must be set again for this part.
    Cargar(true);
    // From here enemiga points to a destroyed troop and must not be used. The behaviour is left
    // with a target that can no longer be found.
    mundo.DestruirTropa(enemiga);
    germanos->Actualizar();
    EXPECT_FALSE(Carga());
    EXPECT_FALSE(germanos->EstaEnCombate());
}

TEST_F(GermanaTest, AChargeRunsAndTheBrainLetsGoOfItsPoint) {
    // The formation must allow running, or the check on EstaCorriendo would say nothing about the
    // charge.
    armada.flags |= FLAG_CORRER;
    CTropa* enemiga = Cuadro(galia, 14.0f);
    germanos->Atacar(enemiga->DarHandle(), false);
    // Gives the brain a point to hold, so that the cleared flag at the end is a real change.
    propia->DarCerebro()->MantenerPunto(propia->DarPosicion2D(), -1);
    Cargar(true);
    germanos->Actualizar();
    EXPECT_TRUE(propia->EstaCorriendo());
    EXPECT_EQ(propia->DarCerebro()->DarFlags() & CEREBRO_MANTENER_PUNTO, 0u);
}

// --- pikemen on a wall ---

// A structure whose hostility the test decides.
class CEstructuraPrueba : public CEstructura {
public:
    bool hostil = true;
    bool EsHostilPara(const CCivilizacion* /*civilizacion*/) const override { return hostil; }
};

class PiqueroTest : public MundoTiposTropa {
protected:
    void SetUp() override {
        MundoTiposTropa::SetUp();
        auto* nueva = new CFortaleza;
        CMapaLogico& mapa = mundo.DarMapa();
        nueva->Init(&mapa, 0, CrearVector2D(0.0f, 0.0f), CrearVector2D(29.0f, 29.0f));
        ASSERT_EQ(mapa.DarFortalezas().Insertar(nueva, -1), 0);
        fortaleza = nueva;
        seccion = new CMuralla;
        seccion->id = 3;
        ASSERT_EQ(fortaleza->AnyadirMuralla(seccion), 0);
        propia = Cuadro(roma, 10.0f);
        piqueros = static_cast<CComportamientoTropaPiquero*>(Comportamiento(12, propia));
        // The troop starts on the wall section; a test that needs it on the ground takes it off
        // itself.
        propia->DarMovimiento()->PonerMuralla(seccion);
    }
    void TearDown() override {
        // The order matters: the troop leaves the wall while the section still exists, and the
        // structures, which were initialised with the world, are destroyed before the base takes
        // that world down.
        propia->DarMovimiento()->PonerMuralla(nullptr);
        estructuras.clear();
        MundoTiposTropa::TearDown();
    }
    // A member structure of the fortress at that offset along x from the troop.
    CEstructuraPrueba* Miembro(float dx, bool hostil) {
        estructuras.push_back(std::make_unique<CEstructuraPrueba>());
        CEstructuraPrueba* estructura = estructuras.back().get();
        // EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns a pointer.
        EXPECT_EQ(estructura->Init(&mundo), 0);
        estructura->hostil = hostil;
        estructura->PonerPosicion3D(CrearVector3(10.0f + dx, 0.0f, 10.0f));
        EXPECT_EQ(fortaleza->AnyadirTejado(estructura), 0);
        return estructura;
    }

    CFortaleza* fortaleza = nullptr;
    CMuralla* seccion = nullptr;
    CTropa* propia = nullptr;
    CComportamientoTropaPiquero* piqueros = nullptr;
    // Owns the structures, while the fortress and the tests use plain pointers. Those stay valid
    // as the vector grows, since each structure has its own allocation.
    std::vector<std::unique_ptr<CEstructuraPrueba>> estructuras;
};

TEST_F(PiqueroTest, OnAWallTheNearestMemberWithinTenIsAttackedWhenHostile) {
    struct TCaso {
        const char* caso;
        std::vector<std::pair<float, bool>> miembros;
        bool enMuralla;
        int atacado;
    };
    // atacado is an index into miembros, or -1 for none. Distance is decided before hostility: the
    // friendly structure at 5 is the nearest and ends the search, although a hostile one stands at
    // 8. With 6 and -6 equally near, the one added first is kept.
    const TCaso casos[] = {
        {"a hostile one at exactly 10", {{10.0f, true}}, true, 0},
        {"a hostile one beyond 10", {{10.5f, true}}, true, -1},
        {"a friendly one nearer than a hostile one", {{8.0f, true}, {5.0f, false}}, true, -1},
        {"the first of two equally near", {{6.0f, true}, {-6.0f, true}}, true, 0},
        {"the nearer of two", {{7.0f, true}, {-6.0f, true}}, true, 1},
        {"a troop on the ground looks at nothing", {{1.0f, true}}, false, -1},
    };
    for (const TCaso& caso : casos) {
        // Empties the fortress's list of members, so that structures from earlier cases are not
        // found. The objects themselves live on in estructuras until TearDown.
        ASSERT_EQ(fortaleza->tejados.Init(kPasoVectorDinamico, kPasoVectorDinamico), 0);
        std::vector<CEstructura*> miembros;
        for (const auto& [dx, hostil] : caso.miembros) {
            miembros.push_back(Miembro(dx, hostil));
        }
        propia->DarMovimiento()->PonerMuralla(caso.enMuralla ? seccion : nullptr);
        CEstructura* atacada = piqueros->BuscarEstructuraEnMuralla();
        EXPECT_EQ(atacada, caso.atacado < 0 ? nullptr : miembros[caso.atacado]) << caso.caso;
    }
}

TEST_F(PiqueroTest, AnIdleTroopLooksOnceIn31TicksAndAnEngagedOneNever) {
    std::vector<int32_t> esperas;
    for (int tick = 1; tick <= 32; ++tick) {
        piqueros->Actualizar();
        esperas.push_back(piqueros->DarEsperaRevision());
    }
    // Index i holds the value after tick i + 1. The wait starts at 30, is 29 after the first tick
    // and 0 after tick 30; tick 31 finds it at 0, looks and loads 30 again.
    EXPECT_EQ(esperas[0], 29);
    EXPECT_EQ(esperas[29], 0);
    EXPECT_EQ(esperas[30], 30);
    EXPECT_EQ(esperas[31], 29);
    CTropa* enemiga = Cuadro(galia, 12.0f);
    piqueros->Atacar(enemiga->DarHandle(), false);
    piqueros->Actualizar();
    // The wait was already 29 after tick 32 and one more step leaves it there, so the countdown
    // stands still while the troop is engaged.
    EXPECT_EQ(piqueros->DarEsperaRevision(), 29);
}

// --- troops without attack ---

class SinAtaqueTest : public MundoTiposTropa {
protected:
    void SetUp() override {
        MundoTiposTropa::SetUp();
        propia = Cuadro(roma, 10.0f);
        enemiga = Cuadro(galia, 11.0f);
        sinAtaque = static_cast<CComportamientoTropaSinAtaque*>(Comportamiento(15, propia));
    }
    // Builds a lock by hand from its three parts: the target, which also enters the troop in the
    // target's list of attackers, the engagement and the flag. The countdown is not touched.
    void Trabar(int32_t id) {
        sinAtaque->PonerObjetivoActual(id, false);
        sinAtaque->PonerEnCombateRaiz(true);
        sinAtaque->PonerFlags(sinAtaque->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
    }
    bool Trabada() const { return (sinAtaque->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0; }
    bool Listada() const { return enemiga->DarComportamiento()->EsAtacante(propia->DarHandle()); }

    CTropa* propia = nullptr;
    CTropa* enemiga = nullptr;
    CComportamientoTropaSinAtaque* sinAtaque = nullptr;
};

TEST_F(SinAtaqueTest, ALockLastsTenTicksThenOnlyWhileItsTargetIsALivingTroop) {
    Trabar(enemiga->DarHandle());
    ASSERT_TRUE(Listada());
    // The countdown covers ten of these ticks. The other five show that a living target troop
    // keeps the lock after it has run out.
    for (int tick = 1; tick <= 15; ++tick) {
        sinAtaque->Actualizar();
        EXPECT_TRUE(Trabada()) << tick;
    }
    EXPECT_EQ(sinAtaque->DarEsperaBloqueo(), 0);
    // The soldiers die but the troop object remains, so the lock must end because nobody in it is
    // alive, not because its id is unknown.
    for (auto* nodo = enemiga->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerVida(0);
    }
    sinAtaque->Actualizar();
    EXPECT_FALSE(Trabada());
    EXPECT_FALSE(sinAtaque->EstaEnCombate());
    EXPECT_EQ(sinAtaque->DarIdObjetivoActual(), -1);
    EXPECT_FALSE(Listada());
}

TEST_F(SinAtaqueTest, AfterItsCountdownALockOnAnythingButATroopEndsAtOnce) {
    for (int tick = 1; tick <= 10; ++tick) {
        sinAtaque->Actualizar();
    }
    // Steps without a lock leave the countdown at its full 10, so the ten locked steps that follow
    // use it up exactly.
    ASSERT_EQ(sinAtaque->DarEsperaBloqueo(), 10);
    Trabar(enemiga->DarHandle());
    for (int tick = 1; tick <= 10; ++tick) {
        sinAtaque->Actualizar();
    }
    ASSERT_TRUE(Trabada());
    CEstructura estructura;
    ASSERT_EQ(estructura.Init(&mundo), 0);
    // Only the target is exchanged, and the lock flag stays set. With no countdown left, the next
    // step has to judge the new target.
    sinAtaque->PonerObjetivoActual(estructura.DarHandle(), true);
    // The structure lists the troop first, so the 0 at the end proves that it was removed.
    ASSERT_EQ(estructura.DarNumeroAtacantes(), 1);
    sinAtaque->Actualizar();
    EXPECT_FALSE(Trabada());
    EXPECT_EQ(sinAtaque->DarIdObjetivoActual(), -1);
    EXPECT_EQ(estructura.DarNumeroAtacantes(), 0);
}

// Unlocked, whatever the troop was engaged with is let go, and the target stops listing it.
TEST_F(SinAtaqueTest, AnUnlockedTargetIsLetGoAndNoLongerListsTheTroop) {
    // Trabar is not used here: the troop gets a target and is listed by it, but carries no lock
    // flag.
    sinAtaque->PonerObjetivoActual(enemiga->DarHandle(), false);
    ASSERT_TRUE(Listada());
    sinAtaque->Actualizar();
    EXPECT_EQ(sinAtaque->DarIdObjetivoActual(), -1);
    EXPECT_FALSE(sinAtaque->EstaEnCombate());
    EXPECT_FALSE(Listada());
    EXPECT_EQ(sinAtaque->DarTicks(), 0);
}

}  // namespace
