// Troops and the carriers that hold their targets: an attack on a defence tower turns to the first
// troop inside it, an attack on a troop sitting behind another in a hostile tower turns to the
// tower, and a ranged troop inside a carrier shoots from it without approaching.
#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoTropaDistancia.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "movement/MovimientoTropa.h"
#include "structures/OcupacionTorreDefensa.h"
#include "structures/TorreDefensa.h"
#include "tests/structures/TorreDefensaPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

using prueba::kTorre;

// The attackers stand a few units west of the tower.
class AtaqueContenedorTest : public prueba::TorreDefensaPrueba {
protected:
    void SetUp() override {
        TorreDefensaPrueba::SetUp();
        TDefEstructura* definicion = Definicion("TORRE", 1000, 0, "", "TORRE_DEFENSA");
        definicion->capacidadCarga = 4;
        definicion->maxTropas = 3;
        CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA", -1, "CUADRO");
        CDefinicionesTropaPrueba::Unidad("ARQUERO", "ARQUERO", -1, "CUADRO");
        espada.tipo = TIPO_CC;
        espada.rangoMax = 1.0f;
        espada.flags = FLAG_ARMA_CUERPO_A_CUERPO;
        conEspada.armaCuerpoCuerpo = &espada;
        conEspada.flags = FLAG_MOVIBLE;
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = 4.0f;
        conArco.armaDistancia = &arco;
        conArco.flags = FLAG_MOVIBLE;
        ASSERT_NO_FATAL_FAILURE(LevantarTorre());
    }

    // A troop of four at the point, seen by everybody.
    CTropa* Tropa(CCivilizacion* civilizacion, const char* tipo, TVector2D punto,
                  CDefFormacion* formacion) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(punto.x, 0, punto.z), 4,
                                         tipo, "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        if (tropa) {
            tropa->PonerDefFormacion(formacion);
            tropa->PonerMascaraVisibilidad(0xFFFF);
        }
        return tropa;
    }
    // Roma's players see the tower as it stands.
    void VerTorre() {
        Ver(0, static_cast<int>(kTorre.x) - 1, static_cast<int>(kTorre.z) - 1, true);
        torre->ActualizarVistaJugador(0);
    }

    TDefArma arco;
    CDefFormacion conEspada;
    CDefFormacion conArco;
};

TEST_F(AtaqueContenedorTest, ATroopCarriedByAStructureHasThatStructuresOccupancyAsItsCarrier) {
    CTropa* dentro = Tropa(galia, "SOLDADO", kTorre, &conEspada);
    CTropa* fuera = Tropa(galia, "SOLDADO", {6, 6}, &conEspada);
    ASSERT_TRUE(dentro && fuera);
    Meter(dentro);
    EXPECT_EQ(dentro->DarContenedorObjetivo(), ocupacion);
    EXPECT_EQ(fuera->DarContenedorObjetivo(), nullptr);
    EXPECT_TRUE(ocupacion->EsEnemigaDe(roma));
    EXPECT_FALSE(ocupacion->EsEnemigaDe(galia));
}

TEST_F(AtaqueContenedorTest, AnAttackOnATowerTurnsToTheFirstTroopInsideWhenItMayBeAttacked) {
    struct TCaso {
        const char* caso;
        bool trabada;  // the attacker's controller takes no orders while locked
        bool vuelve;
    };
    const TCaso casos[] = {{"free", false, true}, {"locked", true, false}};
    CTropa* primera = Tropa(galia, "SOLDADO", kTorre, &conEspada);
    Meter(primera);
    Meter(Tropa(galia, "SOLDADO", kTorre, &conEspada));
    VerTorre();
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* romanos = Tropa(roma, "SOLDADO", {12, 16}, &conEspada);
        CComportamientoTropa* ataque = romanos->DarComportamiento();
        ataque->Atacar(torre->DarHandle(), false);
        ASSERT_EQ(ataque->DarIdObjetivoActual(), torre->DarHandle());
        if (caso.trabada) {
            ataque->PonerFlags(ataque->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
        }
        ataque->AtacarEstructura(torre);
        EXPECT_EQ(ataque->DarIdObjetivo() == primera->DarHandle(), caso.vuelve);
        EXPECT_EQ(romanos->PuedeAtacar(primera), !caso.trabada);
    }
}

TEST_F(AtaqueContenedorTest, ATroopBehindTheFirstInAHostileTowerTurnsTheAttackOnTheTower) {
    CTropa* primera = Tropa(galia, "SOLDADO", kTorre, &conEspada);
    CTropa* segunda = Tropa(galia, "SOLDADO", kTorre, &conEspada);
    Meter(primera);
    Meter(segunda);
    struct TCaso {
        CTropa* objetivo;
        bool torreAtacada;
    };
    for (const TCaso& caso : {TCaso{segunda, true}, TCaso{primera, false}}) {
        CTropa* romanos = Tropa(roma, "SOLDADO", {12, 16}, &conEspada);
        CComportamientoTropa* ataque = romanos->DarComportamiento();
        ataque->PonerObjetivoActual(caso.objetivo->DarHandle(), false);
        ataque->AproximarATropa(caso.objetivo);
        EXPECT_EQ(ataque->DarIdObjetivoActual() == torre->DarHandle(), caso.torreAtacada);
        EXPECT_EQ((ataque->DarFlags() & FLAG_COMPORTAMIENTO_CONTENEDOR) != 0, caso.torreAtacada);
    }
}

// A troop ordered at the second troop of a hostile tower fights the tower. The close-in step on
// the tower gives the attack again on the tower, which makes the tower the ordered target, unless
// the troop is going into the tower; once the tower is empty, the tower's attack turns back to the
// ordered target: the troop for a troop going in, the tower itself for one that took the tower as
// its order.
TEST_F(AtaqueContenedorTest, TheCloseInOnATowerHoldingTheOrderedTroopMakesTheTowerTheOrder) {
    struct TCaso {
        const char* caso;
        bool entrando;
        bool ordenTorre;  // after the close-in, and after the tower empties
    };
    const TCaso casos[] = {{"from outside", false, true}, {"going in", true, false}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* primera = Tropa(galia, "SOLDADO", kTorre, &conEspada);
        CTropa* segunda = Tropa(galia, "SOLDADO", kTorre, &conEspada);
        Meter(primera);
        Meter(segunda);
        VerTorre();
        CTropa* romanos = Tropa(roma, "SOLDADO", {12, 16}, &conEspada);
        CComportamientoTropa* ataque = romanos->DarComportamiento();
        ataque->Atacar(segunda->DarHandle(), false);
        ataque->AproximarATropa(segunda);
        ASSERT_EQ(ataque->DarIdObjetivoActual(), torre->DarHandle());
        ASSERT_NE(ataque->DarFlags() & FLAG_COMPORTAMIENTO_CONTENEDOR, 0u);
        if (caso.entrando) {
            romanos->PonerFlags(romanos->DarFlags() | FLAG_TROPA_ENTRANDO);
        }
        ataque->AcercarseAEstructura(torre);
        const int32_t ordenado = caso.ordenTorre ? torre->DarHandle() : segunda->DarHandle();
        EXPECT_EQ(ataque->DarIdObjetivo(), ordenado);
        EXPECT_EQ(ataque->DarIdObjetivoActual(), torre->DarHandle());
        EXPECT_NE(ataque->DarFlags() & FLAG_COMPORTAMIENTO_CONTENEDOR, 0u);

        bool tortuga = false;
        ocupacion->SacarTropa(primera->DarHandle(), &tortuga);
        ocupacion->SacarTropa(segunda->DarHandle(), &tortuga);
        ataque->AtacarEstructura(torre);
        EXPECT_EQ(ataque->DarIdObjetivo(), ordenado);
        EXPECT_EQ(ataque->DarIdObjetivoActual(), ordenado);
        EXPECT_EQ(ataque->DarFlags() & FLAG_COMPORTAMIENTO_CONTENEDOR, 0u);
    }
}

// A ranged troop outside cannot reach a troop inside a hostile tower: it takes the tower instead,
// unless the tower lets its troops out; a melee troop keeps the troop.
TEST_F(AtaqueContenedorTest, ARangedTroopTakesTheTowerInsteadOfATroopItHolds) {
    struct TCaso {
        const char* caso;
        bool aDistancia;
        bool abierta;
        bool torreAtacada;
    };
    const TCaso casos[] = {
        {"ranged", true, false, true},
        {"ranged, the tower open", true, true, false},
        {"melee", false, false, false},
    };
    CTropa* dentro = Tropa(galia, "SOLDADO", kTorre, &conEspada);
    Meter(dentro);
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        ocupacion->PonerFlags(caso.abierta ? ocupacion->DarFlags() | kOcupacionDebeSalir
                                           : ocupacion->DarFlags() & ~kOcupacionDebeSalir);
        CTropa* romanos = caso.aDistancia ? Tropa(roma, "ARQUERO", {12, 16}, &conArco)
                                          : Tropa(roma, "SOLDADO", {12, 16}, &conEspada);
        CComportamientoTropa* ataque = romanos->DarComportamiento();
        (void)ataque->PonerObjetivoActual(dentro->DarHandle(), false);
        const int32_t esperado = caso.torreAtacada ? torre->DarHandle() : dentro->DarHandle();
        EXPECT_EQ(ataque->DarIdObjetivoActual(), esperado);
        EXPECT_EQ((ataque->DarFlags() & FLAG_COMPORTAMIENTO_CONTENEDOR) != 0, caso.torreAtacada);
    }
}

TEST_F(AtaqueContenedorTest, ARangedTroopInsideShootsWithoutApproachingOnlyAtTargetsInReach) {
    CTropa* arqueros = Tropa(roma, "ARQUERO", kTorre, &conArco);
    ASSERT_EQ(arqueros->DarComportamiento()->DarTipo(), CComportamientoTropaDistancia::kTipo);
    struct TCaso {
        float distancia;
        bool alAlcance;
    };
    for (const TCaso& caso : {TCaso{3.5f, true}, TCaso{6.0f, false}}) {
        SCOPED_TRACE(caso.distancia);
        // Roma's troop takes the tower back: its own side now holds it.
        Meter(arqueros);
        CTropa* galos = Tropa(galia, "SOLDADO", {kTorre.x + caso.distancia, kTorre.z}, &conEspada);
        arqueros->Colocar(kTorre, false);
        CComportamientoTropa* ataque = arqueros->DarComportamiento();
        ataque->Atacar(galos->DarHandle(), false);
        ataque->AtacarTropa(galos);
        EXPECT_EQ((ataque->DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE) != 0, caso.alAlcance);
        EXPECT_NE(arqueros->DarControl().DarEstado(), ESTADO_MOVER) << "it never approaches";
        EXPECT_EQ(ataque->EstaEnCombate(), caso.alAlcance) << "out of reach it lets go";
        bool tortuga = false;
        ocupacion->SacarTropa(arqueros->DarHandle(), &tortuga);
    }
}

// A melee troop outside any carrier ordered at a troop in a hostile tower orders the attack on the
// tower too, and marks that the tower holds its order's target, which stays the troop.
TEST_F(AtaqueContenedorTest, AMeleeOrderOnATroopInAHostileTowerMarksTheTowerAsItsHolder) {
    CTropa* dentro = Tropa(galia, "SOLDADO", kTorre, &conEspada);
    Meter(dentro);
    VerTorre();
    CTropa* romanos = Tropa(roma, "SOLDADO", {12, 16}, &conEspada);
    CComportamientoTropa* ataque = romanos->DarComportamiento();
    ataque->Atacar(dentro->DarHandle(), false);
    EXPECT_NE(ataque->DarFlags() & FLAG_COMPORTAMIENTO_CONTENEDOR, 0u);
    EXPECT_EQ(ataque->DarIdObjetivo(), dentro->DarHandle());
}

// A troop that walked up to a structure it chose by itself stops once it drops it; an ordered
// attack, a lock or another kind of target lets the walk go on.
TEST_F(AtaqueContenedorTest, DroppingAStructureItChoseStopsTheTroopsWalk) {
    VerTorre();
    CTropa* galos = Tropa(galia, "SOLDADO", {6, 6}, &conEspada);
    struct TCaso {
        const char* caso;
        bool ordenada;
        bool trabada;
        bool tropa;  // the target is a troop, not the tower
        bool para;
    };
    const TCaso casos[] = {
        {"a structure of its own choosing", false, false, false, true},
        {"an ordered structure", true, false, false, false},
        {"locked", false, true, false, false},
        {"a troop", false, false, true, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* romanos = Tropa(roma, "SOLDADO", {12, 16}, &conEspada);
        CComportamientoTropa* ataque = romanos->DarComportamiento();
        const int32_t objetivo = caso.tropa ? galos->DarHandle() : torre->DarHandle();
        if (caso.ordenada) {
            ataque->Atacar(objetivo, false);
        } else {
            (void)ataque->PonerObjetivoActual(objetivo, false);
        }
        if (caso.trabada) {
            ataque->PonerFlags(ataque->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
        }
        romanos->DarMovimiento()->PonerEstado(MOVIMIENTO_AVANZANDO);
        ataque->DejarDeAtacar(false);
        EXPECT_EQ(romanos->DarMovimiento()->DarEstado() == MOVIMIENTO_PARADO, caso.para);
    }
}

// A troop in a tower that stops fighting goes back to its places on the tower: without a place,
// to the tower's point.
TEST_F(AtaqueContenedorTest, ATroopInATowerThatStopsFightingGoesBackToItsPlaces) {
    CTropa* arqueros = Tropa(roma, "ARQUERO", kTorre, &conArco);
    Meter(arqueros);
    CTropa* galos = Tropa(galia, "SOLDADO", {kTorre.x + 3.0f, kTorre.z}, &conEspada);
    CComportamientoTropa* ataque = arqueros->DarComportamiento();
    ataque->Atacar(galos->DarHandle(), false);
    ASSERT_TRUE(ataque->TieneObjetivo());
    CUnidad* fuera = arqueros->DarUnidad(0);
    fuera->PonerPosicion(CrearVector3(3.0f, 0.0f, 3.0f));
    ataque->DejarDeAtacar(false);
    EXPECT_FLOAT_EQ(fuera->DarPosicion3D().x, kTorre.x);
    EXPECT_FLOAT_EQ(fuera->DarPosicion3D().z, kTorre.z);
}

}  // namespace
