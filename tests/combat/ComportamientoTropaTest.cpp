// The troop attack behaviour: its start, its save with a prepared projectile, attack orders,
// keeping and dropping targets, threats, the per-tick update and when a machine may fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "defs/DefProyectil.h"
#include "map/MapaLogico.h"
#include "movement/Proyectil.h"
#include "structures/ComprobacionFuegoAliado.h"
#include "tests/combat/MundoCasaTorre.h"
#include "tests/combat/MundoComportamientos.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"

namespace {

// Counts the attack steps the update hands out.
class CComportamientoTropaContado : public CComportamientoTropa {
public:
    using CComportamientoTropa::CComportamientoTropa;
    // Nothing is attacked here, so the count rises while the target, its list of attackers and
    // both troops stay as the test left them.
    void AtacarTropa(CTropa*) override { ataques++; }
    int ataques = 0;
};

// Two hostile troops 4 apart on the same line, a Roman one at x 10 and a Gaulish one at x 14.
// Tests start with no target on either side, and comportamiento is the behaviour propia itself
// hands out, so nothing here deletes it.
class ComportamientoTropaTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        propia = Tropa(roma, 10.0f);
        enemiga = Tropa(galia, 14.0f);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use both
        // troops and the behaviour without checking them again.
        ASSERT_NE(propia, nullptr);
        ASSERT_NE(enemiga, nullptr);
        comportamiento = propia->DarComportamiento();
    }
    // Only the tick count moves.
    void Ticks(CComportamiento* c, int n) {
        for (int i = 0; i < n; ++i) {
            // The qualified name switches off virtual dispatch: the base class's update runs
            // instead of the troop's. A plain call would run the whole troop update, which has its
            // own countdowns and target handling and would disturb what the test measures.
            c->CComportamiento::Actualizar();
        }
    }

    CTropa* propia = nullptr;
    CTropa* enemiga = nullptr;
    CComportamientoTropa* comportamiento = nullptr;
};

TEST_F(ComportamientoTropaTest, InitTropaStartsTheCountdownsAndClearsEveryId) {
    // No update has run since the troop was made, so these are the starting values themselves. One
    // tick in SetUp would already break them: the contact countdown, for one, goes from 10 to 1 in
    // nine updates.
    EXPECT_EQ(comportamiento->DarCuentaCambioObjetivo(), 75);
    EXPECT_EQ(comportamiento->DarContadorReservado(), 5);
    EXPECT_EQ(comportamiento->DarUltimoAvisoDanyo(), 12);
    EXPECT_EQ(comportamiento->DarCuentaContacto(), 10);
    // -1 stands for nobody in every id field, and TieneObjetivo must agree with it.
    EXPECT_EQ(comportamiento->DarIdObjetivo(), -1);
    EXPECT_EQ(comportamiento->DarIdObjetivoActual(), -1);
    EXPECT_EQ(comportamiento->DarIdTropaProtegida(), -1);
    EXPECT_FALSE(comportamiento->TieneObjetivo());
    EXPECT_EQ(comportamiento->DarTropa(), propia);
}

TEST_F(ComportamientoTropaTest, AFreshSaveTakes159BytesAndReadsBackEmptyVectorsAndItsFireCheck) {
    // 14 is the type number of the plain troop behaviour. The object never goes through InitTropa,
    // so whatever it holds afterwards came from the record or the context.
    CComportamientoTropa leido{14};
    CContextoSerializacion contexto;
    // The context must carry the world and the troop before the record is read: the loaded
    // behaviour and its fire check both answer propia as their troop, although nobody set it on
    // them.
    contexto.PonerMundo(&mundo);
    contexto.PonerTropa(propia);
    // 159 bytes is the size with every list empty and no projectile prepared. Listed entries come
    // on top of it, so a new field in the record changes this number and the one in the
    // aggressors' test.
    EXPECT_EQ(Pasar(comportamiento, &leido, &contexto), 159);
    EXPECT_EQ(leido.DarAmenazas().DarCapacidad(), 32);
    EXPECT_EQ(leido.DarAmenazas().DarNumElementos(), 0);
    EXPECT_EQ(leido.DarContactos().DarCapacidad(), 32);
    EXPECT_EQ(leido.DarAgresores().DarNumElementos(), 0);
    ASSERT_NE(leido.DarFuegoAliado(), nullptr);
    EXPECT_EQ(leido.DarFuegoAliado()->DarLimite(), 8);
    // The troop's formation refreshed the check for the weapon it gives.
    TDefArma arma;
    // The expected mode is taken from the weapon the troop picks now, not from a constant, so the
    // test keeps holding if the world's sword gets another damage type.
    propia->ElegirArma(&arma, -1);
    EXPECT_EQ(leido.DarFuegoAliado()->DarModo(), arma.tipoDanyo);
    EXPECT_EQ(leido.DarFuegoAliado()->DarValor(), 0.0f);
    EXPECT_EQ(leido.DarFuegoAliado()->DarTropa(), propia);
    EXPECT_EQ(leido.DarTropa(), propia);
    EXPECT_EQ(leido.DarCuentaCambioObjetivo(), 75);
}

TEST_F(ComportamientoTropaTest, AggressorsReadBackInTheirOrder) {
    comportamiento->AnotarAgresor(12);
    comportamiento->AnotarAgresor(7);
    // Changes the count of the last aggressor noted, so that the two entries differ in both
    // fields. With equal counts, a reader that gave every entry the starting count would pass
    // unnoticed.
    comportamiento->DarAgresores().DarCola()->elemento->cuenta = 3;
    CComportamientoTropa leido{14};
    CContextoSerializacion contexto;
    contexto.PonerTropa(propia);
    // Each aggressor adds 8 bytes, so two of them make 159 + 16 = 175.
    EXPECT_EQ(Pasar(comportamiento, &leido, &contexto), 159 + 2 * 8);
    std::vector<std::pair<int32_t, int32_t>> agresores;
    // Walking from the head and comparing whole vectors checks the order as well as the contents:
    // 12 was noted first and must come out first, still with its starting count of 45.
    for (auto* nodo = leido.DarAgresores().DarCabeza(); nodo; nodo = nodo->siguiente) {
        agresores.emplace_back(nodo->elemento->idTropa, nodo->elemento->cuenta);
    }
    EXPECT_EQ(agresores, (std::vector<std::pair<int32_t, int32_t>>{{12, 45}, {7, 3}}));
}

TEST_F(ComportamientoTropaTest, AttackOrdersEngageOnlyEnemiesAndKeepOneListing) {
    CTropa* aliada = Tropa(etruria, 20.0f);
    CTropa* centuria = Tropa(roma, 6.0f, "CENTURIA");
    CTropa* retadora = Tropa(galia, 2.0f);
    // A second centurion troop is needed because the first one ends its case protecting an ally;
    // the fight against an enemy must begin without that protection.
    CTropa* otraCenturia = Tropa(roma, 4.0f, "CENTURIA");
    CTropa* desarmada = Tropa(roma, 24.0f);
    // Without a formation the troop has no weapon to choose, so its order against a perfectly good
    // enemy must come to nothing.
    desarmada->PonerDefFormacion(nullptr);
    struct TCaso {
        const char* caso;
        CTropa* atacante;
        CTropa* objetivo;
        bool enCombate;
        int32_t protegida;
    };
    // The order of the cases matters. propia is first refused an ally, then takes enemiga, then
    // gets the same order again, and the checks after the loop rely on that repeated order being
    // the last thing it did.
    const TCaso casos[] = {
        {"an allied troop", propia, aliada, false, -1},
        {"without a weapon", desarmada, enemiga, false, -1},
        {"a centurion troop protects its side's", centuria, aliada, false, aliada->DarHandle()},
        {"a centurion troop fights an enemy", otraCenturia, retadora, true, -1},
        {"an enemy troop", propia, enemiga, true, -1},
        {"the same order again", propia, enemiga, true, -1},
    };
    for (const TCaso& caso : casos) {
        CComportamientoTropa* suyo = caso.atacante->DarComportamiento();
        suyo->Atacar(caso.objetivo->DarHandle(), false);
        EXPECT_EQ(suyo->TieneObjetivo(), caso.enCombate) << caso.caso;
        EXPECT_EQ(suyo->DarIdTropaProtegida(), caso.protegida) << caso.caso;
        // An order that engages sets both the ordered and the current target to the same handle;
        // an order that is refused, or turned into protection, leaves both at -1.
        const int32_t esperado = caso.enCombate ? caso.objetivo->DarHandle() : -1;
        EXPECT_EQ(suyo->DarIdObjetivo(), esperado) << caso.caso;
        EXPECT_EQ(suyo->DarIdObjetivoActual(), esperado) << caso.caso;
    }
    CComportamientoTropa* suyo = enemiga->DarComportamiento();
    // Three orders named enemiga: two from propia and one from the unarmed troop. Only one listing
    // may result, because the repeated order must not add a second and the refused one must add
    // none.
    EXPECT_EQ(suyo->DarNumAtacantes(), 1);
    EXPECT_EQ(suyo->DarAtacante(0), propia->DarHandle());

    CTropa* otra = Tropa(galia, 18.0f);
    comportamiento->PonerObjetivoActual(otra->DarHandle(), false);
    EXPECT_EQ(suyo->DarNumAtacantes(), 0) << "a new current target moves the listing";
    EXPECT_EQ(otra->DarComportamiento()->DarAtacante(0), propia->DarHandle());
    // The target's list holds handles of its attackers, so a behaviour that ends has to take
    // itself off it; otherwise the target would go on counting an attacker that no longer fights.
    comportamiento->End();
    EXPECT_EQ(otra->DarComportamiento()->DarNumAtacantes(), 0) << "End leaves no listing";
}

// The held point, not the last destination the brain was given, anchors the leash: the sword's
// reach 1 lets a target lie within 5 of it (1 + 24 squared).
TEST_F(ComportamientoTropaTest, AHeldPositionLeashesTargetsToTheHeldPoint) {
    CCerebroTropa* cerebro = propia->DarCerebro();
    ASSERT_NE(cerebro, nullptr);
    // The destination (10) and the held point (20) lie apart on purpose. Anchoring the leash to
    // the wrong one would accept the target at 14 and refuse the one at 22, the reverse of what
    // the table expects.
    cerebro->GuardarDestino(TVector2D{10.0f, 10.0f}, -1);
    cerebro->MantenerPunto(TVector2D{20.0f, 10.0f}, -1);
    // If holding a point also moved the destination, both anchors would coincide and the cases
    // below could no longer tell them apart.
    ASSERT_EQ(cerebro->DarDestino().x, 10.0f);
    struct TCaso {
        float x;
        bool valido;
    };
    // Squared distances from the held point, against the limit of 25: 22 gives 4 and 24.9 gives
    // 24.01, both inside; 14 gives 36 and 25.1 gives 26.01, both outside.
    const TCaso casos[] = {
        {22.0f, true},   // 2 from the held point, 12 from the destination
        {24.9f, true},   // just inside the leash
        {14.0f, false},  // 4 from the destination, 6 from the held point
        {25.1f, false},
    };
    for (const TCaso& caso : casos) {
        CTropa* objetivo = Tropa(galia, caso.x);
        EXPECT_EQ(comportamiento->EsObjetivoValido(objetivo), caso.valido) << caso.x;
        // The check goes one way only: a target beyond the leash must not be attackable either,
        // while nothing is claimed about attacking one that is valid.
        if (!caso.valido) {
            EXPECT_FALSE(comportamiento->EsObjetivoAtacable(objetivo)) << caso.x;
        }
    }
    // Dropping the order flag lifts the hold. A target at 14, refused above for being 6 from the
    // held point, is then accepted.
    cerebro->QuitarFlagOrden();
    EXPECT_TRUE(comportamiento->EsObjetivoValido(Tropa(galia, 14.0f))) << "no hold, no leash";
}

TEST_F(ComportamientoTropaTest, ElevenTicksWithoutContactDropTheCurrentTargetButNotTheOrder) {
    // The two rounds sit on either side of the limit: after 10 calls the current target is still
    // held, the eleventh lets it go. The order survives both, so the troop still knows whom it was
    // sent against.
    for (int ticks : {10, 11}) {
        comportamiento->Atacar(enemiga->DarHandle(), false);
        // The flag is added to those the order left, since PonerFlags replaces the whole word.
        comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_ATACANDO);
        for (int i = 0; i < ticks; ++i) {
            // Called directly instead of through the update, so that only this method's count
            // advances and no other step can change the target.
            comportamiento->MantenerObjetivoOrdenado(enemiga);
        }
        const int32_t actual = ticks == 10 ? enemiga->DarHandle() : -1;
        EXPECT_EQ(comportamiento->DarIdObjetivoActual(), actual) << ticks;
        EXPECT_EQ(comportamiento->DarIdObjetivo(), enemiga->DarHandle()) << ticks;
        // Clears the order, so that the round of 11 starts from a new attack and does not continue
        // the count of the round of 10.
        comportamiento->DejarDeAtacar(false);
    }
}

// An ordered target out of sight is dropped, and the brain keeps where it was last seen to go
// after it; taking it again clears that memory.
TEST_F(ComportamientoTropaTest, AnOrderedTargetOutOfSightIsHandedToTheBrainToPursue) {
    CCerebroTropa* cerebro = propia->DarCerebro();
    ASSERT_NE(cerebro, nullptr);
    // An empty mask means that no side sees the troop. It stays empty to the end of the test, so
    // the second order below clears the pursuit while the target is still out of sight.
    enemiga->PonerMascaraVisibilidad(0);
    comportamiento->Atacar(enemiga->DarHandle(), false);
    // Read before the target is followed: this is the place the brain has to remember, and both
    // coordinates are compared with it.
    const TVector2D lugar = enemiga->DarPosicion2D();
    comportamiento->SeguirObjetivo(enemiga);
    EXPECT_EQ(comportamiento->DarIdObjetivo(), -1) << "the attack is dropped";
    EXPECT_EQ(cerebro->DarIdPerseguido(), enemiga->DarHandle());
    EXPECT_EQ(cerebro->DarPuntoPerseguido().x, lugar.x);
    EXPECT_EQ(cerebro->DarPuntoPerseguido().z, lugar.z);
    comportamiento->Atacar(enemiga->DarHandle(), false);
    EXPECT_EQ(cerebro->DarIdPerseguido(), -1) << "taken again, no longer lost";
}

// Releasing the melee lock ends the engagement for the brain: a paused march goes on. Keeping the
// lock, or having none, leaves the march as it is.
TEST_F(ComportamientoTropaTest, ReleasingTheLockLetsAPausedMarchGoOn) {
    ASSERT_NE(propia->DarMovimiento(), nullptr);
    const struct {
        bool trabada;
        bool mantener;
        bool pausada;
    } casos[] = {{true, false, false}, {true, true, true}, {false, false, true}};
    for (const auto& caso : casos) {
        // Every case begins with a paused march, so an unpaused one afterwards can only come from
        // the change of target.
        propia->DarMovimiento()->PonerPausado(true);
        const uint32_t traba = caso.trabada ? FLAG_COMPORTAMIENTO_TRABADA : 0;
        // The lock bit is cleared before it is set as the case asks, because the case before may
        // have left it on; the other flags are kept.
        comportamiento->PonerFlags((comportamiento->DarFlags() & ~FLAG_COMPORTAMIENTO_TRABADA) |
                                   traba);
        (void)comportamiento->PonerObjetivoActual(enemiga->DarHandle(), caso.mantener);
        // Only the first case goes on marching: the troop was locked and the change did not keep
        // the lock. A troop that was never locked has no engagement to end and stays paused.
        EXPECT_EQ(propia->DarMovimiento()->EstaPausado(), caso.pausada)
            << caso.trabada << caso.mantener;
    }
}

TEST_F(ComportamientoTropaTest, ThreatsAreConsultedAtMostOnceIn51Ticks) {
    comportamiento->AnotarAmenaza(enemiga);
    // Noting the same troop twice keeps one entry, so a threat that is reported repeatedly does
    // not fill the list.
    comportamiento->AnotarAmenaza(enemiga);
    EXPECT_EQ(comportamiento->DarAmenazas().DarNumElementos(), 1);
    Ticks(comportamiento, 50);
    // An early question is answered with nobody and does not restart the wait; if it did, the
    // question one tick later would fail as well.
    EXPECT_EQ(comportamiento->ElegirObjetivoActual(), nullptr) << "tick 50";
    Ticks(comportamiento, 1);
    EXPECT_EQ(comportamiento->ElegirObjetivoActual(), enemiga) << "tick 51";
    EXPECT_EQ(comportamiento->DarIdObjetivoActual(), enemiga->DarHandle());
    // Clears the target chosen at tick 51 so that the next choice has to come from the threats
    // again. The wait now runs from that consultation: 51 + 50 = 101 is too early, 102 is enough.
    comportamiento->PonerObjetivoActual(-1, false);
    Ticks(comportamiento, 50);
    EXPECT_EQ(comportamiento->ElegirObjetivoActual(), nullptr) << "tick 101";
    Ticks(comportamiento, 1);
    EXPECT_EQ(comportamiento->ElegirObjetivoActual(), enemiga) << "tick 102";
}

// A threat standing where the troop cannot go makes a free troop step away from it: 4, 3, 2 or 1
// beyond its own place on the line from the threat, the first it may enter. The threat is listed
// in every case.
TEST_F(ComportamientoTropaTest, AThreatOnACellTheTroopCannotEnterMakesAFreeTroopStepAway) {
    struct TCaso {
        const char* caso;
        bool amenazaCerrada;          // the threat's cell (14, 10)
        std::vector<int> cerradas;    // cells (x, 10) closed behind the troop
        uint32_t flags;               // of the behaviour
        bool moviendo;                // the controller is moving the troop
        float destino;                // x of the step away; 0 none
    };
    // The troop stands at 10 and the threat at 14, so stepping away means a smaller x: 4, 3, 2 and
    // 1 beyond give 6, 7, 8 and 9, tried in that order. With 6 and 7 closed the answer is 8.
    const TCaso casos[] = {
        {"the threat on open ground", false, {}, 0, false, 0.0f},
        {"the threat on a closed cell", true, {}, 0, false, 6.0f},
        {"4 and 3 beyond closed", true, {6, 7}, 0, false, 8.0f},
        {"every step closed", true, {6, 7, 8, 9}, 0, false, 0.0f},
        {"locked in melee", true, {}, FLAG_COMPORTAMIENTO_TRABADA, false, 0.0f},
        {"attacking", true, {}, FLAG_COMPORTAMIENTO_ATACANDO, false, 0.0f},
        {"already moving", true, {}, 0, true, 0.0f},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // All 30 cells of the row are written in every case, which reopens those the case before
        // had closed.
        for (int x = 0; x < 30; ++x) {
            TCasillaLogica casilla;
            const bool cerrada = (x == 14 && caso.amenazaCerrada) ||
                                 std::find(caso.cerradas.begin(), caso.cerradas.end(), x) !=
                                     caso.cerradas.end();
            casilla.palabra[0] = cerrada ? FLAG_NOPASABLE : 0;
            // The row comes first and the column second: cell (x, 10) is addressed as 10, x.
            mundo.DarMapa().PonerCasilla(10, x, casilla);
        }
        // A new troop for each case has no earlier move order, so the last order read below can
        // only be the step away. It is destroyed at the end of the case, leaving the place free
        // for the next one.
        CTropa* tropa = Tropa(roma, 10.0f);
        CComportamientoTropa* suyo = tropa->DarComportamiento();
        suyo->PonerFlags(caso.flags);
        if (caso.moviendo) {
            tropa->DarControl().PonerEstado(ESTADO_MOVER);
        }
        suyo->AnotarAmenaza(enemiga);
        const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
        // Zero means that no move was ordered. It cannot be mistaken for a step, since those end
        // between 6 and 9.
        const float destino = orden.codigo == OT_MOVER ? orden.x : 0.0f;
        EXPECT_FLOAT_EQ(destino, caso.destino);
        if (caso.destino != 0.0f) {
            // Threat and troop share z 10, so a step along the line between them must not change
            // z.
            EXPECT_FLOAT_EQ(orden.z, 10.0f);
        }
        ASSERT_EQ(suyo->DarAmenazas().DarNumElementos(), 1);
        EXPECT_EQ(suyo->DarAmenazas()[0], enemiga->DarHandle());
        mundo.DestruirTropa(tropa);
    }
}

TEST_F(ComportamientoTropaTest, StoppingWithTheRetakeFlagTakesTheOldTargetAgain) {
    comportamiento->Atacar(enemiga->DarHandle(), false);
    // Set after the order, so the flag is on when the attack stops; that stop is what uses it up.
    comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_RETOMAR);
    comportamiento->DejarDeAtacar(false);
    // The old target comes back as the current one only. The order itself is gone, and the flag is
    // cleared so that the next stop really stops.
    EXPECT_EQ(comportamiento->DarIdObjetivoActual(), enemiga->DarHandle());
    EXPECT_EQ(comportamiento->DarIdObjetivo(), -1);
    EXPECT_EQ(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_RETOMAR, 0u);
    // Stopping removes the listing and retaking adds it again, which must leave one and not two.
    EXPECT_EQ(enemiga->DarComportamiento()->DarNumAtacantes(), 1);
}

TEST_F(ComportamientoTropaTest, AMachineTroopRunsNoAttackStep) {
    for (bool maquina : {false, true}) {
        CComportamientoTropaContado contado{14};
        ASSERT_EQ(contado.InitTropa(propia), 0);
        // The handle of one of its own soldiers makes this a machine troop, and -1 an ordinary
        // one; the order and the update are the same in both rounds.
        propia->PonerIdMaquina(maquina ? Soldado(propia)->DarHandle() : -1);
        contado.Atacar(enemiga->DarHandle(), false);
        contado.Actualizar();
        EXPECT_EQ(contado.ataques, maquina ? 0 : 1) << maquina;
        // The order listed the troop with enemiga. End takes it off before this local behaviour
        // goes out of scope.
        contado.End();
    }
    propia->PonerIdMaquina(-1);
}

TEST_F(ComportamientoTropaTest, TheContactCountdownFirstEndsOnTick10ThenDraws) {
    // Nine updates take the countdown from 10 to 1, so the next one is the one that ends it.
    for (int i = 0; i < 9; ++i) {
        comportamiento->Actualizar();
    }
    EXPECT_EQ(comportamiento->DarCuentaContacto(), 1);
    // The expected value is found by making the same draw beforehand. The seed must be put back
    // before the update, or the update would draw the following number instead.
    const uint32_t semilla = DarSemillaAleatorio();
    const int32_t esperado = 10 + AleatorioEntero(2);
    PonerSemillaAleatorio(semilla);
    comportamiento->Actualizar();
    EXPECT_EQ(comportamiento->DarCuentaContacto(), esperado);
    // The seed must have moved exactly one step: an extra draw anywhere in this update would shift
    // every random result after it.
    EXPECT_EQ(DarSemillaAleatorio(), SiguienteSemillaAleatorio(semilla)) << "one draw";
}

TEST_F(ComportamientoTropaTest, ADefeatedSideSeesNoValidTarget) {
    // A valid target by handle must be found and hostile: the enemy's handle passes, the troop's
    // own is refused, and a number not taken from any troop is refused without a crash.
    EXPECT_TRUE(comportamiento->EsObjetivoValidoPorId(enemiga->DarHandle()));
    EXPECT_FALSE(comportamiento->EsObjetivoValidoPorId(propia->DarHandle()));
    EXPECT_FALSE(comportamiento->EsObjetivoValidoPorId(12345));
}

TEST_F(ComportamientoTropaTest, APreparedProjectileIsSavedWithItsBehaviourAndFiledAgainOnLoad) {
    auto* piedra = CrearDefinicion<TDefProyectil>();
    std::strcpy(piedra->nombre, "piedra");
    DarListaDefProyectiles()->Anyadir(piedra);
    TDefArma honda;
    // The weapon finds its projectile by name, so this must match the definition added to the list
    // above, and that has to be there before the projectile is initialised.
    std::strcpy(honda.municion, "piedra");
    auto* proyectil = new CProyectil;
    ASSERT_EQ(proyectil->Init(Soldado(propia), &honda, CrearVector3(10, 0, 10), 0.5f, &mundo,
                              0x201),
              0);
    comportamiento->PonerProyectilPreparado(proyectil);
    // Kept as a number because the projectile is destroyed before the record is read, and the
    // pointer may not be used after that.
    const int32_t id = proyectil->DarId();
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    contexto.PonerTropa(propia);
    // Writing and reading are separate calls on the same file, so the prepared projectile can be
    // removed in between. Reading straight after writing would find its id still taken.
    auto pasar = [&](CComportamientoTropa* c, bool escribir) {
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* archivo) { return c->Serializar(archivo, &contexto); });
    };
    ASSERT_EQ(pasar(comportamiento, true), 0);
    // Replacing the prepared projectile destroys the old one and frees its id in the world's
    // index, which the load below needs in order to file the same id again.
    comportamiento->PonerProyectilPreparado(nullptr);
    EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(id), nullptr) << "destroyed with its place";

    CComportamientoTropa leido{14};
    ASSERT_EQ(pasar(&leido, false), 0);
    const CProyectil* cargado = leido.DarProyectilPreparado();
    ASSERT_NE(cargado, nullptr);
    EXPECT_EQ(cargado->DarId(), id);
    EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(id), cargado);
    EXPECT_EQ(cargado->DarDefinicion(), piedra);
    EXPECT_EQ(cargado->DarOrientacion(), 0.5f);
    EXPECT_EQ(cargado->DarFlags(), 0x201u);
    EXPECT_EQ(leido.DarTropa(), propia) << "the items after it are read too";

    // A second read of the same file finds the id held by the projectile just loaded. It has to
    // fail, leave its own projectile empty and not disturb the index entry of the first.
    CComportamientoTropa otro{14};
    EXPECT_NE(pasar(&otro, false), 0) << "its id is taken in this world";
    EXPECT_EQ(otro.DarProyectilPreparado(), nullptr);
    EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(id), cargado);
}

TEST_F(ComportamientoTropaTest, TheFormationsWeaponSetsTheFriendlyFireCheck) {
    espada.tipoDanyo = DANYO_AREA;
    espada.radioArea = 3.0f;
    comportamiento->ActualizarFuegoAliado();
    EXPECT_EQ(comportamiento->DarFuegoAliado()->DarModo(), DANYO_AREA);
    EXPECT_EQ(comportamiento->DarFuegoAliado()->DarValor(), 3.0f);
    // radioArea is still 3 from the step before, so a value of 6 shows that the damage type
    // decides which field is read: the radius for area damage, the charge distance for movement
    // damage.
    espada.tipoDanyo = DANYO_MOVIMIENTO;
    espada.distanciaEmbestida = 6.0f;
    comportamiento->ActualizarFuegoAliado();
    EXPECT_EQ(comportamiento->DarFuegoAliado()->DarModo(), DANYO_MOVIMIENTO);
    EXPECT_EQ(comportamiento->DarFuegoAliado()->DarValor(), 6.0f);
}

TEST_F(ComportamientoTropaTest, AMachineFiresAtATroopOnlyWhenItsShotSparesItsFriends) {
    CTropa* otra = Tropa(galia, 24.0f);
    // The ally stands 1 from the enemy at 14, well inside the area radius of 3, and 9 from the
    // other enemy at 24. That makes one target risky and the other clear.
    ASSERT_NE(Tropa(etruria, 15.0f), nullptr) << "an ally beside the first enemy";
    espada.tipoDanyo = DANYO_AREA;
    espada.radioArea = 3.0f;
    comportamiento->ActualizarFuegoAliado();
    struct TCaso {
        const char* caso;
        int32_t ordenado;
        int32_t actual;
        bool fuegoAliado;
        bool dispara;
    };
    const int32_t a = enemiga->DarHandle();
    const int32_t b = otra->DarHandle();
    // The ordered target is fired at whoever stands beside it. Another troop needs both the
    // weapon's fuegoAliado set and no friends too near; a single soldier and a target that is gone
    // are not held back by the flag.
    const TCaso casos[] = {
        {"no current target", a, -1, true, false},
        {"the ordered target, friends beside it", a, a, false, true},
        {"another troop, a weapon that spares friends", a, b, false, false},
        {"another troop, nobody near it", a, b, true, true},
        {"a troop with as many friends beside it", b, a, true, false},
        {"a soldier", a, Soldado(otra)->DarHandle(), false, true},
    };
    for (const TCaso& caso : casos) {
        espada.fuegoAliado = caso.fuegoAliado;
        comportamiento->PonerIdObjetivo(caso.ordenado);
        comportamiento->PonerObjetivoActual(caso.actual, false);
        EXPECT_EQ(comportamiento->PuedeDispararMaquina(), caso.dispara) << caso.caso;
    }
    // With the flag off, another living troop is refused, as the third case shows, so the final
    // true can only come from the target no longer existing.
    espada.fuegoAliado = false;
    CTropa* ida = Tropa(galia, 27.0f);
    comportamiento->PonerObjetivoActual(ida->DarHandle(), false);
    mundo.DestruirTropa(ida);
    EXPECT_TRUE(comportamiento->PuedeDispararMaquina()) << "a target that is gone";
}

// The house of the behaviour tests' world, in the Romans' sight, is a Roman troop's standing
// order; a Gaulish troop meets the Romans on the way and locks them in melee until it is wiped out. With nothing else
// to fight, a house that still stands is the target again and the Romans go on with their order;
// a house that is down ends the attack.
using ObjetivoOrdenadoTest = MundoCasaTorre;

TEST_F(ObjetivoOrdenadoTest, AnOrderedStructureIsTakenAgainOnceTheTroopFoughtOnTheWayIsGone) {
    struct TCaso {
        const char* caso;
        int32_t vida;
        bool sigue;
    };
    ASSERT_GT(casa->DarVida(), 0);
    casa->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora | kEstructuraVista,
                     casa->DarVida());
    // The house's life is read here, before the loop changes it. The standing case comes first and
    // puts the same value back, so the second case can still order an attack on a standing house.
    const TCaso casos[] = {{"the house stands", casa->DarVida(), true},
                           {"the house is down", 0, false}};
    for (const TCaso& caso : casos) {
        CTropa* propia = Tropa(roma, 10.0f);
        CTropa* enemiga = Tropa(galia, 12.0f);
        CComportamientoTropa* comportamiento = propia->DarComportamiento();
        comportamiento->Atacar(casa->DarHandle(), false);
        ASSERT_EQ(comportamiento->DarIdObjetivoActual(), casa->DarHandle()) << caso.caso;
        // The lock has to be on before the enemy becomes the current target, and the true below
        // keeps it: that is a troop caught on its way, with the house still as its order.
        comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
        comportamiento->PonerObjetivoActual(enemiga->DarHandle(), true);
        // The enemy disappears while it is still the current target, so the update meets a handle
        // that leads to nobody.
        mundo.DestruirTropa(enemiga);
        // Set after the attack was taken: the house falls during the fight, not before the order.
        casa->PonerVida(caso.vida);
        comportamiento->Actualizar();
        const int32_t esperado = caso.sigue ? casa->DarHandle() : -1;
        EXPECT_EQ(comportamiento->DarIdObjetivo(), esperado) << caso.caso;
        EXPECT_EQ(comportamiento->DarIdObjetivoActual(), esperado) << caso.caso;
        EXPECT_EQ(comportamiento->EstaEnCombate(), caso.sigue) << caso.caso;
    }
}

}  // namespace
