// Troops of the sample mission fight: over its generated scenario and the data tree's
// definitions, a Roman troop and a Gallic one ordered against each other close in across the ford
// and both are hurt until one is gone. Each side sees the troops and soldiers through its own
// visibility map, as a game does. Blows land at the weapons' rates and archers' arrows fly.
#include <string>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Ticks a march across the map and a melee take, several times over: the bound only stops a
// battle that never starts.
constexpr int kTicksMaximos = 3000;
// Ticks in a second of game time.
constexpr int kTicksSegundo = 15;

class BatallaMuestraTest : public PruebaMisionMuestra {
protected:
    BatallaMuestraTest() : PruebaMisionMuestra("batalla_muestra", true) {}

    // A new troop of the civilization on the open ground west of the river.
    CTropa* Nueva(const char* civilizacion, const char* tipo, const char* formacion, float z,
                  int32_t soldados = 10) {
        return mundo.CrearTropa(mundo.BuscarObjetoPorNombre(civilizacion), 0.0f,
                                CrearVector3(12.0f, 0.0f, z), soldados, tipo, formacion, false);
    }
    static void Enfrentar(CTropa* una, CTropa* otra) {
        una->DarComportamiento()->Atacar(otra->DarHandle(), false);
        otra->DarComportamiento()->Atacar(una->DarHandle(), false);
    }
    // Takes the troop off the field, when it is still there, for the next case.
    void Quitar(int32_t id) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        if (ente && ente->ComoTropa()) {
            mundo.DestruirTropa(ente->ComoTropa());
        }
    }
    // The troop's living soldiers; 0 once the troop is gone.
    int32_t Vivos(int32_t id) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        int32_t vivos = 0;
        for (auto* n = tropa ? tropa->DarUnidades().DarCabeza() : nullptr; n; n = n->siguiente) {
            vivos += n->elemento->DarVida() > 0 ? 1 : 0;
        }
        return vivos;
    }
    // The hit points of the troop's soldiers; 0 once the troop is gone.
    int32_t Vida(int32_t id) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        int32_t vida = 0;
        for (auto* n = tropa ? tropa->DarUnidades().DarCabeza() : nullptr; n; n = n->siguiente) {
            vida += n->elemento->DarVida();
        }
        return vida;
    }
};

TEST_F(BatallaMuestraTest, ARomanAndAGallicTroopOrderedAgainstEachOtherFightUntilOneIsGone) {
    struct TCaso {
        const char* romana;
        const char* gala;
    } casos[] = {
        {"PrimeraCohorte", "Vigias"},  // legionaries against Gallic warriors
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.romana);
        CTropa* romana = BuscarTropa("Romanos", caso.romana);
        CTropa* gala = BuscarTropa("Barbaros", caso.gala);
        ASSERT_NE(romana, nullptr);
        ASSERT_NE(gala, nullptr);
        const int32_t ids[] = {romana->DarHandle(), gala->DarHandle()};
        const int32_t antes[] = {Vida(ids[0]), Vida(ids[1])};
        ASSERT_GT(antes[0], 0);
        ASSERT_GT(antes[1], 0);
        romana->DarComportamiento()->Atacar(ids[1], false);
        gala->DarComportamiento()->Atacar(ids[0], false);
        int tick = 1;
        for (; tick <= kTicksMaximos; tick++) {
            mundo.Actualizar();
            if (Vida(ids[0]) < antes[0] && Vida(ids[1]) < antes[1] &&
                (Vida(ids[0]) == 0 || Vida(ids[1]) == 0)) {
                break;
            }
        }
        EXPECT_LE(tick, kTicksMaximos) << "still " << Vida(ids[0]) << " Roman and "
                                       << Vida(ids[1]) << " Gallic hit points";
    }
    EXPECT_TRUE(escritorio.cajas.empty());
}

// An attack order on the enemy hero, as the player gives it, is carried out: the hero's rival
// hero and a foot troop alike keep it as their target from the next step on, close in and hurt
// it.
TEST_F(BatallaMuestraTest, AnAttackOrderOnTheEnemyHeroIsKeptAndItsBlowsLand) {
    struct TCaso {
        const char* tipo;
        const char* formacion;
        int32_t soldados;
    } casos[] = {
        {"CENTURION_ROMANO", "CENTURION_ROMANO_DEFAULT", 1},  // hero against hero
        {"LEGIONARIO", "LEGIONARIO_LINEA", 10},               // foot troop against a hero
    };
    // Only the ordered troop may hurt the chief: the mission's Roman archers and catapult leave.
    for (const char* aDistancia : {"Sagitarios", "Catapulta"}) {
        CTropa* tropa = BuscarTropa("Romanos", aDistancia);
        ASSERT_NE(tropa, nullptr) << aDistancia;
        Quitar(tropa->DarHandle());
    }
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        CTropa* romana = Nueva("Romanos", caso.tipo, caso.formacion, 24.0f, caso.soldados);
        CTropa* jefe = Nueva("Barbaros", "JEFE_GALO", "JEFE_GALO_DEFAULT", 28.0f, 1);
        ASSERT_NE(romana, nullptr);
        ASSERT_NE(jefe, nullptr);
        const int32_t idJefe = jefe->DarHandle();
        const int32_t antes = Vida(idJefe);
        ASSERT_GT(antes, 0);
        (void)romana->OrdenAtacarPorId(idJefe, 0, 0);
        bool mantenido = true;
        for (int tick = 1; tick <= kTicksMaximos && mantenido && Vida(idJefe) == antes; tick++) {
            mundo.Actualizar();
            mantenido = romana->DarComportamiento()->DarIdObjetivo() == idJefe;
        }
        EXPECT_TRUE(mantenido) << "the order's target was dropped";
        EXPECT_LT(Vida(idJefe), antes) << "no blow landed on the chief";
        Quitar(romana->DarHandle());
        Quitar(idJefe);
    }
}

// Blows land at the weapons' rates: in a melee of two troops face to face no soldier falls within
// a second of game time of the first blow, and one side loses.
TEST_F(BatallaMuestraTest, InAMeleeNoSoldierFallsWithinASecondOfTheFirstBlow) {
    CTropa* romana = Nueva("Romanos", "LEGIONARIO", "LEGIONARIO_LINEA", 24.0f);
    CTropa* gala = Nueva("Barbaros", "GUERRERO_GALO", "GUERRERO_GALO_DISPERSA", 28.0f);
    ASSERT_NE(romana, nullptr);
    ASSERT_NE(gala, nullptr);
    const int32_t ids[] = {romana->DarHandle(), gala->DarHandle()};
    const int32_t vidaAntes = Vida(ids[0]) + Vida(ids[1]);
    const int32_t vivosAntes = Vivos(ids[0]) + Vivos(ids[1]);
    Enfrentar(romana, gala);
    int primerGolpe = -1;
    int primeraMuerte = -1;
    for (int tick = 1; tick <= kTicksMaximos && (Vivos(ids[0]) == 0) == (Vivos(ids[1]) == 0);
         tick++) {
        mundo.Actualizar();
        if (primerGolpe == -1 && Vida(ids[0]) + Vida(ids[1]) < vidaAntes) {
            primerGolpe = tick;
        }
        if (primeraMuerte == -1 && Vivos(ids[0]) + Vivos(ids[1]) < vivosAntes) {
            primeraMuerte = tick;
        }
    }
    ASSERT_NE(primerGolpe, -1) << "no blow landed";
    ASSERT_NE(primeraMuerte, -1) << "nobody fell";
    EXPECT_GE(primeraMuerte - primerGolpe, kTicksSegundo);
    EXPECT_TRUE(Vivos(ids[0]) == 0 || Vivos(ids[1]) == 0) << "no side lost";
}

// Two hostile archer troops in reach shoot at each other: arrows are in the world's flight list
// at the end of world steps, and they hurt.
TEST_F(BatallaMuestraTest, HostileArchersInReachHaveArrowsInFlightThatHit) {
    CTropa* romana = Nueva("Romanos", "SAGITARIO", "SAGITARIO_DISPERSA", 24.0f);
    CTropa* gala = Nueva("Barbaros", "ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT", 36.0f);
    ASSERT_NE(romana, nullptr);
    ASSERT_NE(gala, nullptr);
    const int32_t ids[] = {romana->DarHandle(), gala->DarHandle()};
    const int32_t antes[] = {Vida(ids[0]), Vida(ids[1])};
    Enfrentar(romana, gala);
    int pasosConFlechas = 0;
    for (int tick = 0; tick < 20 * kTicksSegundo; tick++) {
        mundo.Actualizar();
        pasosConFlechas += mundo.DarProyectilesVolando().DarNumElementos() > 0 ? 1 : 0;
    }
    EXPECT_GT(pasosConFlechas, kTicksSegundo);
    EXPECT_LT(Vida(ids[0]), antes[0]);
    EXPECT_LT(Vida(ids[1]), antes[1]);
}

// Ending an attack ends the special shots started for it; a troop that takes its old target
// again at once keeps them.
TEST_F(BatallaMuestraTest, StoppingAnAttackEndsItsSpecialShotsUnlessTheOldTargetIsRetaken) {
    for (const bool retoma : {false, true}) {
        SCOPED_TRACE(retoma);
        CTropa* romana = Nueva("Romanos", "SAGITARIO", "SAGITARIO_DISPERSA", 24.0f);
        CTropa* gala = Nueva("Barbaros", "ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT", 36.0f);
        ASSERT_NE(romana, nullptr);
        ASSERT_NE(gala, nullptr);
        CComportamientoTropa* ataque = romana->DarComportamiento();
        ataque->Atacar(gala->DarHandle(), true);
        romana->ActivarHabilidadPorNombre("DISPARO_FUEGO", nullptr);
        ASSERT_TRUE(romana->TieneHabilidadActiva("DISPARO_FUEGO"));
        if (retoma) {
            ataque->PonerFlags(ataque->DarFlags() | FLAG_COMPORTAMIENTO_RETOMAR);
        }
        ataque->DejarDeAtacar(false);
        EXPECT_EQ(romana->TieneHabilidadActiva("DISPARO_FUEGO"), retoma);
    }
}

}  // namespace
