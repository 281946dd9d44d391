// The sample data tree's foot soldiers and archers of each people, as the skirmish start leaves a
// human player's troops (offensive, holding their place) or free: each takes a visible enemy
// troop inside its aggression radius, and inside its leash when held, as its target by itself.
// A held troop keeps to its leash except against an enemy striking it that it can answer where
// it stands: a melee troop does not chase archers that shoot it from beyond its leash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefUnidad.h"
#include "tests/combat/BatallaPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"

namespace {

// Five seconds of world steps.
constexpr int kTicksReaccion = 5 * 1000 / 66;
// The share of the radius or leash at which the enemy stands: well inside either.
constexpr float kDentro = 0.8f;
// The world step's troops stand on this row; the troop under test at this column.
constexpr float kX = 12.0f;
// The leash's slack over the weapon's squared reach.
constexpr float kHolguraCorrea = 24.0f;
// How far from its point a troop walking back to it is set down.
constexpr float kLejosDelPunto = 12.0f;
// The squared distance from its point within which a held troop's hold lets it fight on.
constexpr float kRadio2Mantener = 25.0f;

struct TTipos {
    const char* raza;
    const char* infanteria;
    const char* formacionInfanteria;
    const char* arqueros;
    const char* formacionArqueros;
};

// The start troops of each people's first pack, bar the leader.
constexpr TTipos kPueblos[] = {
    {"Romanos", "LEGIONARIO", "LEGIONARIO_DEFAULT", "SAGITARIO", "SAGITARIO_DEFAULT"},
    {"Barbaros", "GUERRERO_GALO", "GUERRERO_GALO_DEFAULT", "ARQUERO_BARBARO",
     "ARQUERO_BARBARO_DEFAULT"},
    {"Egipcios", "LANCERO_EGIPCIO", "LANCERO_EGIPCIO_DEFAULT", "ARQUERO_NUBIO",
     "ARQUERO_NUBIO_DEFAULT"},
};

class EnfrentamientoMuestraTest : public BatallaPrueba {
protected:
    EnfrentamientoMuestraTest() : BatallaPrueba(161) {}

    void SetUp() override {
        BatallaPrueba::SetUp();
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
    }

    // Sixteen soldiers of the type, seen by everybody.
    CTropa* Crear(CCivilizacion* civilizacion, const char* tipo, const char* formacion, float x) {
        CTropa* tropa = Tropa(civilizacion, tipo, formacion, x, 16, false);
        if (tropa) {
            EXPECT_EQ(tropa->DarUnidades().DarNumElementos(), 16) << tipo;
        }
        return tropa;
    }

    // As the skirmish start leaves a human troop: offensive, and holding its place when held.
    static void Disponer(CTropa* tropa, bool sujeta) {
        if (sujeta) {
            ASSERT_TRUE(tropa->MantenerPosicion());
        }
        (void)tropa->DarCerebro()->PonerActitudOfensiva(true);
    }

    // The squared distance from the held point within which the troop takes targets.
    static float Correa2(const CTropa* tropa) {
        const float rango = tropa->DarArma()->rangoMax;
        return rango * rango + kHolguraCorrea;
    }

    // The enemy stands still and never engages by itself, so only the troop under test acts.
    static void Aquietar(CTropa* enemiga) {
        enemiga->DarCerebro()->PonerSinEnfrentamiento(true);
    }

    // Steps the world until the troop's current target is the enemy; the ticks it took, or -1.
    int Reaccion(const CTropa* tropa, const CTropa* enemiga) {
        for (int tick = 0; tick < kTicksReaccion; tick++) {
            mundo.Actualizar();
            if (tropa->DarComportamiento()->DarIdObjetivoActual() == enemiga->DarHandle()) {
                return tick;
            }
        }
        return -1;
    }

    // The enemy strikes the troop: its current target, in reach.
    static void Golpear(CTropa* enemiga, const CTropa* tropa) {
        CComportamientoTropa* suyo = enemiga->DarComportamiento();
        (void)suyo->PonerObjetivoActual(tropa->DarHandle(), false);
        suyo->PonerFlags(suyo->DarFlags() | FLAG_COMPORTAMIENTO_ATACANDO);
    }

    CDefinicionesMuestra definiciones;
};

TEST_F(EnfrentamientoMuestraTest, AnOffensiveTroopHeldOrFreeTakesAVisibleEnemyInReachWithin5s) {
    for (const TTipos& pueblo : kPueblos) {
        for (const bool distancia : {false, true}) {
            for (const bool sujeta : {false, true}) {
                const char* tipo = distancia ? pueblo.arqueros : pueblo.infanteria;
                SCOPED_TRACE(std::string(tipo) + (sujeta ? ", held" : ", free"));
                ASSERT_EQ(mundo.Reiniciar(), 0);
                ASSERT_EQ(mundo.DarMapa().Init(&mundo, 40, 40), 0);
                ASSERT_EQ(mundo.PrepararCaminos(), 0);
                CCivilizacion* propia = Civilizacion("Propia", pueblo.raza, 0);
                CCivilizacion* rival = Civilizacion("Rival", "Barbaros", 1);
                CTropa* tropa = Crear(propia, tipo,
                                      distancia ? pueblo.formacionArqueros
                                                : pueblo.formacionInfanteria,
                                      kX);
                ASSERT_NE(tropa, nullptr);
                ASSERT_NE(tropa->DarArma(), nullptr);
                EXPECT_EQ(tropa->AtacaADistancia(), distancia) << "the table's kind of fighter";
                Disponer(tropa, sujeta);
                float alcance = std::sqrt(tropa->DarRadio2Agresion());
                if (sujeta) {
                    alcance = std::min(alcance, std::sqrt(Correa2(tropa)));
                }
                CTropa* enemiga = Crear(rival, "GUERRERO_GALO", "GUERRERO_GALO_DEFAULT",
                                        kX + kDentro * alcance);
                ASSERT_NE(enemiga, nullptr);
                Aquietar(enemiga);
                EXPECT_NE(Reaccion(tropa, enemiga), -1)
                    << "the enemy " << kDentro * alcance << " away was not taken";
                mundo.Descargar();
            }
        }
    }
}

// A held troop off its point, an enemy troop beyond its leash: taken only while it strikes the
// troop with a blow the troop can answer where it stands.
TEST_F(EnfrentamientoMuestraTest, AHeldTroopAnswersAStrikerBeyondItsLeashThatItCanReach) {
    struct TCaso {
        const char* caso;
        bool distancia;         // the held troop shoots
        bool rivalDistancia;    // the enemy shoots
        bool golpea;            // the enemy strikes the held troop
        bool tomada;
    } casos[] = {
        {"melee struck in melee", false, false, true, true},
        {"melee near an enemy that strikes nobody", false, false, false, false},
        {"melee shot by archers", false, true, true, false},
        {"archers struck in melee", true, false, true, true},
        {"archers shot by archers", true, true, true, true},
        {"archers near archers that shoot nobody", true, true, false, false},
    };
    CCivilizacion* propia = Civilizacion("Propia", "Romanos", 0);
    CCivilizacion* rival = Civilizacion("Rival", "Barbaros", 1);
    // Each side keeps a troop far off: a side without troops is defeated.
    for (CCivilizacion* lado : {propia, rival}) {
        CTropa* lejos = Crear(lado, "LEGIONARIO", "LEGIONARIO_DEFAULT", 2.0f);
        ASSERT_NE(lejos, nullptr);
        lejos->PonerPosicion3D(CrearVector3(2.0f, 0.0f, 2.0f + 34.0f * float(lado == rival)));
    }
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        CTropa* tropa = c.distancia ? Crear(propia, "SAGITARIO", "SAGITARIO_DEFAULT", kX)
                                    : Crear(propia, "LEGIONARIO", "LEGIONARIO_DEFAULT", kX);
        ASSERT_NE(tropa, nullptr);
        Disponer(tropa, true);
        // The enemy stands on the far side of the troop, just beyond the leash of its point.
        const float mas = std::sqrt(Correa2(tropa)) + 0.5f;
        tropa->PonerPosicion3D(CrearVector3(kX + mas - 2.0f, 0.0f, 20.0f));
        CTropa* enemiga =
            c.rivalDistancia ? Crear(rival, "ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT", kX + mas)
                             : Crear(rival, "GUERRERO_GALO", "GUERRERO_GALO_DEFAULT", kX + mas);
        ASSERT_NE(enemiga, nullptr);
        if (c.golpea) {
            Golpear(enemiga, tropa);
        }
        EXPECT_EQ(tropa->DarComportamiento()->EsObjetivoAtacable(enemiga), c.tomada);
        EXPECT_EQ(tropa->DarComportamiento()->EsObjetivoValido(enemiga), c.tomada);
        mundo.DestruirTropa(enemiga);
        mundo.DestruirTropa(tropa);
    }
}

// A held legion set down away from its point walks back to it. Struck on the way by an enemy it
// can answer where it stands, it stops within a second, takes that enemy as its target and keeps
// it, still well off its point: its hold does not pull it out of that fight. Shot by archers its
// swords cannot reach, it walks on. Before, it walked on under any blows until its point.
TEST_F(EnfrentamientoMuestraTest, AHeldTroopStruckOnItsWayBackToItsPointAnswersAStrikerItCanReach) {
    struct TCaso {
        const char* caso;
        const char* tipo;
        const char* formacion;
        bool responde;
    } casos[] = {
        {"struck in melee", "GUERRERO_GALO", "GUERRERO_GALO_DEFAULT", true},
        {"shot by archers", "ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT", false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 40, 40), 0);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
        CCivilizacion* propia = Civilizacion("Propia", "Romanos", 0);
        CCivilizacion* rival = Civilizacion("Rival", "Barbaros", 1);
        CTropa* tropa = Crear(propia, "LEGIONARIO", "LEGIONARIO_DEFAULT", kX + kLejosDelPunto);
        ASSERT_NE(tropa, nullptr);
        Disponer(tropa, true);
        const TVector2D punto = CrearVector2D(kX, 20.0f);
        tropa->DarCerebro()->MantenerPunto(punto, -1);
        for (int tick = 0; tick < kTicksReaccion && tropa->DarControl().DarEstado() != ESTADO_MOVER;
             tick++) {
            mundo.Actualizar();
        }
        ASSERT_EQ(tropa->DarControl().DarEstado(), ESTADO_MOVER) << "it walks back to its point";
        // The enemy at its side, on the far side from its point.
        CTropa* enemiga = Crear(rival, c.tipo, c.formacion, tropa->DarPosicion2D().x + 2.0f);
        ASSERT_NE(enemiga, nullptr);
        Aquietar(enemiga);
        Golpear(enemiga, tropa);
        const int reaccion = Reaccion(tropa, enemiga);
        if (!c.responde) {
            EXPECT_EQ(reaccion, -1) << "the legion turned on archers it cannot reach";
            mundo.Descargar();
            continue;
        }
        EXPECT_NE(reaccion, -1) << "the legion walked on under the blows";
        EXPECT_LE(reaccion, kTicksReaccion / 5) << "the legion walked on under the blows";
        for (int tick = 0; tick < kTicksReaccion / 2; tick++) {
            mundo.Actualizar();
        }
        EXPECT_EQ(tropa->DarComportamiento()->DarIdObjetivoActual(), enemiga->DarHandle())
            << "the hold pulled the legion out of its fight";
        const TVector2D aqui = tropa->DarPosicion2D();
        const float dx = aqui.x - punto.x;
        const float dz = aqui.z - punto.z;
        EXPECT_GT(dx * dx + dz * dz, kRadio2Mantener) << "the fight is not off its point";
        mundo.Descargar();
    }
}

}  // namespace
