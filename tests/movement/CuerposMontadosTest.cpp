// The mounted bodies: riders, horse archers, charging horsemen, the turning shot's riders and
// chariots.
#include <gtest/gtest.h>

#include <cmath>

#include "movement/bodies/CuerpoCaballeriaArquera.h"
#include "movement/bodies/CuerpoCaballeriaGermana.h"
#include "movement/bodies/CuerpoCaballeriaPartha.h"
#include "movement/bodies/CuerpoCuadriga.h"
#include "movement/bodies/CuerpoJinete.h"
#include "tests/movement/CuerposPrueba.h"

namespace {

using prueba::kTicksGesto;

// The turning shot's rider of a troop whose "DISPARO_PARTHO" is active.
class CCuerpoParthaConDisparo : public CCuerpoCaballeriaPartha {
protected:
    // Answering the query here spares the test from activating the ability on the troop.
    bool DisparoParthoActivo() const override { return true; }
};

class CuerposMontadosTest : public prueba::CuerposTest {
public:
    // Sets or clears only the running bit; the troop's other flags are kept either way.
    void Correr(bool corre) {
        tropa->PonerFlags(corre ? tropa->DarFlags() | FLAG_TROPA_CORRIENDO
                                : tropa->DarFlags() & ~FLAG_TROPA_CORRIENDO);
    }
    // A rider with the turning shot, and a live soldier it targets at 90 degrees to its left.
    CCuerpoCaballeriaPartha* ParthaConObjetivoALaIzquierda(bool conDisparo) {
        CUnidad* unidad = Soldado("CABALLERIA_PARTHA");
        if (conDisparo) {
            // The replacement body must be put on the unit and initialised at the unit's own
            // position before the target is chosen.
            auto* cuerpo = new CCuerpoParthaConDisparo;
            unidad->PonerCuerpo(cuerpo);
            // EXPECT is needed here: ASSERT contains a bare return, which does not compile in a
            // function that returns a pointer.
            EXPECT_EQ(cuerpo->Init("todo", unidad, unidad->DarPosicion3D(), 0.0f, nullptr, false),
                      0);
        }
        const TVector3& p = unidad->DarPosicion3D();
        // The target has the same x and lies 2 further along z, so its bearing is a quarter turn,
        // about 1.5708.
        CUnidad* objetivo = Soldado("ARQUERO", p.x, p.z + 2.0f);
        unidad->DarComportamiento()->PonerIdObjetivo(objetivo->DarHandle());
        // The body is fetched from the unit at the end, so the result is the replacement when
        // there is one.
        return Cuerpo<CCuerpoCaballeriaPartha>(unidad);
    }
};

// From an idle, a draw or a stroke is not assumed to start at once; the rows wait for its state
// before checking it or waiting for its end.
TEST_F(CuerposMontadosTest, RiderGestures) {
    Comprobar<CCuerpoJinete>(
        "CABALLERIA_PESADA",
        {
            {"drawing while idle stays on the drawing's last frame and refuses the idle",
             [](CUnidad* unidad, CCuerpoJinete* cuerpo) {
                 cuerpo->PonerReposo();
                 cuerpo->Desenfundar();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_DESENFUNDAR), 0);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_NE(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA,
                           0u);
                 // The draw is over but its state is kept, and the idle does not replace it. The
                 // next row shows that a walk does.
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_DESENFUNDAR, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO_DESENFUNDANDO},
            {"after drawing, a walk is taken",
             [](CUnidad*, CCuerpoJinete* cuerpo) {
                 cuerpo->PonerReposo();
                 cuerpo->Desenfundar();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_DESENFUNDAR), 0);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 cuerpo->PonerAndar();
             },
             ESTADO_CUERPO_ANDAR, ESTADO_CUERPO_NINGUNO, ANIM_ANDAR},
            {"a running troop's rider reins in at once and holds the brake",
             [this](CUnidad*, CCuerpoJinete* cuerpo) {
                 Correr(true);
                 cuerpo->PonerAndar();
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_CORRER);
                 // The phase flag accompanies the change into the run.
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_FASE, 0u);
                 cuerpo->Frenar(false);
                 // Asked for during the braking, the walk is ignored; the row still finds the
                 // brake after a whole gesture's worth of steps.
                 cuerpo->PonerAndar();
                 Pasos(cuerpo, kTicksGesto);
             },
             ESTADO_CUERPO_FRENAR, ESTADO_CUERPO_NINGUNO, ANIM_FRENAR_CORRER_2},
            {"turning right swings about on the spot",
             [](CUnidad*, CCuerpoJinete* cuerpo) { cuerpo->GirarDerecha(); },
             ESTADO_CUERPO_GIRAR, ESTADO_CUERPO_NINGUNO, ANIM_GIRO_180_DCHA},
            {"a requested stroke loops",
             [](CUnidad*, CCuerpoJinete* cuerpo) {
                 cuerpo->PonerReposo();
                 cuerpo->Golpear();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ATACAR), 0);
             },
             ESTADO_CUERPO_ATACAR, ESTADO_CUERPO_NINGUNO, ANIM_ATAQUE_1},
        });
}

TEST_F(CuerposMontadosTest, HorseArcherGestures) {
    Comprobar<CCuerpoCaballeriaArquera>(
        "CABALLERIA_ARQUERA",
        {
            {"a shot starts no animation of its own and ends with the one playing",
             [](CUnidad* unidad, CCuerpoCaballeriaArquera* cuerpo) {
                 // The weapon is marked as loaded by hand so that the end of the shot has a load
                 // to use up.
                 PonerFlagsComportamiento(unidad, FLAG_COMPORTAMIENTO_ARMA_CARGADA);
                 cuerpo->PonerAndar();
                 cuerpo->Disparar();
                 EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_ATACAR);
                 // State and animation part ways here: the state is already the attack while the
                 // walk keeps playing, and the end of that walk animation ends the shot. The row
                 // then expects an idle nobody asked for.
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_ANDAR);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_EQ(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO},
            {"it loads standing in the saddle",
             [](CUnidad* unidad, CCuerpoCaballeriaArquera* cuerpo) {
                 cuerpo->Cargar();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_CARGAR), 0);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 // The weapon counts as loaded once the animation has ended, although the body
                 // keeps its loading state.
                 EXPECT_NE(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u);
             },
             ESTADO_CUERPO_CARGAR, ESTADO_CUERPO_NINGUNO, ANIM_CARGAR_XTATIC},
            {"it unloads with the load backwards",
             [](CUnidad*, CCuerpoCaballeriaArquera* cuerpo) {
                 cuerpo->Descargar();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_DESCARGAR), 0);
                 // As with the ram's left turn, backwards play shows in both a flag and a separate
                 // animation number.
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_ATRAS, 0u);
             },
             ESTADO_CUERPO_DESCARGAR, ESTADO_CUERPO_NINGUNO, ANIM_CARGAR_XTATIC_INVERSO},
        });
}

TEST_F(CuerposMontadosTest, ChargingHorsemanGestures) {
    Comprobar<CCuerpoCaballeriaGermana>(
        "CABALLERIA_GERMANA",
        {
            {"a second charge blow keeps the first; its end strikes and clears the charge mark",
             [](CUnidad* unidad, CCuerpoCaballeriaGermana* cuerpo) {
                 // The mark is set by hand, so that clearing it can be seen when the blow ends.
                 unidad->PonerFlags(unidad->DarFlags() | kFlagUnidadGolpeadaCarga);
                 cuerpo->GolpearEnCarga();
                 Pasos(cuerpo, 2);
                 // Read after two steps, so a blow that started afresh would show up as a
                 // different clock value.
                 const uint32_t reloj = cuerpo->DarReloj();
                 cuerpo->GolpearEnCarga();
                 cuerpo->PonerReposo();
                 // This attack does not interrupt the blow, but it is not lost either: the row
                 // expects it as the pending request.
                 cuerpo->Golpear();
                 EXPECT_EQ(cuerpo->DarReloj(), reloj) << "the blow goes on";
                 EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_GOLPE_CARGA);
                 // Waits for the exact state in which the blow has ended and the pending attack
                 // has not yet begun.
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_NINGUNO), 0);
                 EXPECT_NE(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_GOLPEANDO, 0u);
                 EXPECT_EQ(unidad->DarFlags() & kFlagUnidadGolpeadaCarga, 0u);
             },
             ESTADO_CUERPO_NINGUNO, ESTADO_CUERPO_ATACAR, ANIM_ATAQUE_3},
        });
}

// Both cases put the target on the left. Only the rider with the ability turns to it; the other
// loads and shoots ahead.
TEST_F(CuerposMontadosTest, TurningShotRiderGestures) {
    struct Caso {
        const char* nombre;
        bool conDisparo;
        int32_t sector;
        int32_t carga;
        int32_t tiro;
    };
    // The left sector's animations lie 2 places after the forward ones, for loading and shooting
    // alike.
    const Caso casos[] = {
        {"with the ability, a target to the left", true, SECTOR_IZQ, ANIM_CARGAR_XTATIC + 2,
         ANIM_DISPARAR_XTATIC + 2},
        {"without it, ahead", false, SECTOR_DELANTE, ANIM_CARGAR_XTATIC, ANIM_DISPARAR_XTATIC},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CCuerpoCaballeriaPartha* cuerpo = ParthaConObjetivoALaIzquierda(c.conDisparo);
        cuerpo->PonerReposo();
        cuerpo->Cargar();
        // The sector is already chosen when the load is requested, before its animation starts.
        EXPECT_EQ(cuerpo->DarSector(), c.sector);
        ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_CARGAR), 0);
        EXPECT_EQ(cuerpo->DarAnimacionActual(), c.carga);
        // Checking the name as well guards the + 2 above: a reordered animation table would
        // otherwise go unnoticed.
        EXPECT_EQ(DarNombreAnimacionCuerpo(cuerpo->DarAnimacionActual()),
                  std::string(c.conDisparo ? "CARGAR_IZQ_XTATIC" : "CARGAR_XTATIC"));
        ASSERT_GT(HastaQuieto(cuerpo), 0);
        cuerpo->Disparar();
        EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_ATACAR);
        EXPECT_EQ(cuerpo->DarAnimacionActual(), c.tiro);
    }
}

// The limits are 45 and 135 degrees. 0.785398 still counts as ahead and 2.356194 already as
// behind, with the sides in between. 2.356194f lies slightly below three quarters of pi, so a
// limit computed more exactly would put it on the left.
TEST(SectorDeDisparoTest, TheSectorsLimitsCompareInSinglePrecision) {
    struct Caso {
        float e;
        int32_t sector;
    };
    const float pi = static_cast<float>(M_PI);
    const Caso casos[] = {{0.0f, SECTOR_DELANTE},   {0.785398f, SECTOR_DELANTE},
                          {-0.785398f, SECTOR_DELANTE}, {1.5708f, SECTOR_IZQ},
                          {-1.5708f, SECTOR_DCHA},  {2.356194f, SECTOR_ATRAS},
                          {pi, SECTOR_ATRAS},       {-pi, SECTOR_ATRAS}};
    for (const Caso& c : casos) {
        EXPECT_EQ(SectorDeDisparo(c.e, 0.0f), c.sector) << c.e;
        // Only the difference between the two angles counts: 1.5708 + 1 against 1 is left again,
        // though 2.5708 alone would be behind. The sum is rounded to float, and the limit cases
        // must survive that too.
        EXPECT_EQ(SectorDeDisparo(c.e + 1.0f, 1.0f), c.sector) << "turned " << c.e;
    }
}

// This rider starts its draw without waiting for the walk animation to end, and the walk becomes
// the pending request.
TEST_F(CuerposMontadosTest, TurningShotRiderDrawsAtOnceAndKeepsItsWalkWhileNotEngaged) {
    CCuerpoCaballeriaPartha* cuerpo = ParthaConObjetivoALaIzquierda(false);
    cuerpo->PonerAndar();
    cuerpo->Desenfundar();
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_DESENFUNDAR);
    EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_ANDAR);
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_ANDAR_DESENFUNDANDO);
    ASSERT_GT(HastaQuieto(cuerpo), 0);
    // The walk was pending all this time, yet the end of the draw does not take it up.
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_DESENFUNDAR) << "the rider keeps the last frame";
    cuerpo->Disparar();
    cuerpo->PonerAndar();
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_ANDAR) << "not engaged: the walk goes ahead";
}

TEST_F(CuerposMontadosTest, ChariotGestures) {
    Comprobar<CCuerpoCuadriga>(
        "CUADRIGA",
        {
            {"a requested attack outside close combat starts nothing and stays pending",
             [](CUnidad*, CCuerpoCuadriga* cuerpo) {
                 cuerpo->PonerReposo();
                 cuerpo->Golpear();
                 // One step more than the longest wait for a request, so the attack is held back
                 // and not merely late.
                 Pasos(cuerpo, kMaxEsperaPeticion + 1);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_ATACAR, ANIM_REPOSO},
            {"in close combat it strikes",
             [](CUnidad* unidad, CCuerpoCuadriga* cuerpo) {
                 // The close combat flag is the only difference from the row before, and it is
                 // what lets the stroke start.
                 PonerFlagsComportamiento(unidad, FLAG_COMPORTAMIENTO_EN_COMBATE);
                 cuerpo->PonerReposo();
                 cuerpo->Golpear();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ATACAR), 0);
             },
             ESTADO_CUERPO_ATACAR, ESTADO_CUERPO_NINGUNO, ANIM_ATAQUE_1},
            {"a running troop's chariot runs keeping the phase, plainly",
             [this](CUnidad*, CCuerpoCuadriga* cuerpo) {
                 Correr(true);
                 cuerpo->PonerAndar();
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_FASE, 0u);
                 // The run keeps the phase without blending, so the two flags are checked
                 // separately.
                 EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_MEZCLA, 0u);
             },
             ESTADO_CUERPO_ANDAR, ESTADO_CUERPO_NINGUNO, ANIM_CORRER},
        });
}

}  // namespace
