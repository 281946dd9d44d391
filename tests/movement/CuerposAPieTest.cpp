// The foot soldiers' bodies: archers, slingers, hunters, gladiators and centurions on foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "defs/DefHabilidad.h"
#include "movement/bodies/CuerpoArquero.h"
#include "movement/bodies/CuerpoCazador.h"
#include "movement/bodies/CuerpoCenturionAPie.h"
#include "movement/bodies/CuerpoGladiador.h"
#include "movement/bodies/CuerpoHondero.h"
#include "tests/movement/CuerposPrueba.h"

namespace {

using prueba::kTicksGesto;
using prueba::TCasoCuerpo;

// Fixture for the foot soldiers' bodies. Most tests hand Comprobar a table of cases: a lambda
// drives one body through calls and ticks, and the row then names the state and the animation the
// body must be left in. Checks inside the lambda cover what happens on the way, such as flags that
// change only when a gesture ends. Gestures called directly show at once, while those sent through
// Pedido start only after a wait. One test has no table and checks the random waits themselves.
class CuerposAPieTest : public prueba::CuerposTest {
public:
    // Requests a gesture and ticks until its wait runs out.
    static void Pedido(CCuerpoUnidad* cuerpo, void (CCuerpoUnidad::*peticion)(), int32_t estado) {
        (cuerpo->*peticion)();
        // The result must be positive, so a body already in the state before any tick does not
        // pass. A failed ASSERT leaves only this helper; the calling lambda runs on. The helper is
        // static, so lambdas that capture nothing can call it.
        ASSERT_GT(Hasta(cuerpo, estado), 0);
    }
    // Stands the soldier at that lateral place from its troop's centre line (the troop heads 0).
    void ColocarLateral(CUnidad* unidad, float lugar) {
        // With the troop heading 0, sideways is the z axis, so only z is shifted. A place of 0.5
        // puts the soldier at centro.z + 0.5, which the gladiator cases treat as the right;
        // negative places are the left.
        const TVector3& centro = tropa->DarPosicion3D();
        unidad->PonerPosicion(CrearVector3(centro.x, centro.y, centro.z + lugar));
    }
};

TEST_F(CuerposAPieTest, ArcherGestures) {
    // The lambdas return nothing, as ASSERT_GT needs, and a failed ASSERT ends that lambda early.
    Comprobar<CCuerpoArquero>(
        "ARQUERO",
        {
            {"crouched when the attack's wait ends: the crouched shot",
             [](CUnidad* unidad, CCuerpoArquero* cuerpo) {
                 cuerpo->PonerReposo();
                 // The flag goes up after the idle has begun and before the request, so only the
                 // crouch can account for the crouched shot.
                 unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_AGACHADA);
                 Pedido(cuerpo, &CCuerpoUnidad::Golpear, ESTADO_CUERPO_ATACAR);
             },
             ESTADO_CUERPO_ATACAR, ESTADO_CUERPO_NINGUNO, ANIM_DISPARAR_AGACHADO},
            {"in close combat a looping stroke whose end fires no shot end",
             [](CUnidad* unidad, CCuerpoArquero* cuerpo) {
                 // Both flags matter: being in combat selects the stroke instead of a shot, and
                 // the loaded weapon gives the check below something to lose if a shot's end were
                 // signalled.
                 PonerFlagsComportamiento(unidad, FLAG_COMPORTAMIENTO_EN_COMBATE |
                                                      FLAG_COMPORTAMIENTO_ARMA_CARGADA);
                 cuerpo->PonerReposo();
                 Pedido(cuerpo, &CCuerpoUnidad::Golpear, ESTADO_CUERPO_ATACAR);
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_BUCLE, 0u);
                 // Running for three times kTicksGesto gives the stroke time to come round again,
                 // so an end signalled on a later pass would also be caught.
                 Pasos(cuerpo, 3 * kTicksGesto);
                 EXPECT_NE(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u)
                     << "no GolpeTerminado nor ArmaDescargada";
             },
             ESTADO_CUERPO_ATACAR, ESTADO_CUERPO_NINGUNO, ANIM_ATAQUE_1},
            {"hiding crouches, tints and readies; leaving it keeps the last pose",
             [](CUnidad* unidad, CCuerpoArquero* cuerpo) {
                 cuerpo->PonerReposo();
                 cuerpo->Ocultarse();
                 // No tick has run yet: the archer's hiding starts with the call itself, whereas
                 // the slinger's goes through a wait.
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_AGACHAR_CARGANDO);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 // Hidden and loaded are both read only once the gesture is over.
                 EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_OCULTA, 0u);
                 EXPECT_NE(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u);
                 Pedido(cuerpo, &CCuerpoUnidad::Descubrirse, ESTADO_CUERPO_DESCUBRIRSE);
                 // Leaving the hiding place runs its animation backwards. When it ends, the body
                 // stays in ESTADO_CUERPO_DESCUBRIRSE on that animation, and no idle follows by
                 // itself.
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_ATRAS, 0u);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_OCULTA, 0u);
             },
             ESTADO_CUERPO_DESCUBRIRSE, ESTADO_CUERPO_NINGUNO, ANIM_AGACHAR_CARGADO_INVERSO},
            {"crouching sets the flag at the end of the gesture",
             [](CUnidad* unidad, CCuerpoArquero* cuerpo) {
                 cuerpo->Agacharse();
                 // Asking to crouch does not yet make the unit crouched; code that reads the flag
                 // mid-gesture still sees a standing archer.
                 EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_AGACHADA, 0u);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_AGACHADA, 0u);
                 // The idle is requested after the flag is up, so it picks the crouched aiming
                 // pose while the state is plain ESTADO_CUERPO_REPOSO.
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_APUNTAR_AGACHADO},
            {"a crouched unload plays the crouch backwards and stands the archer up",
             [](CUnidad* unidad, CCuerpoArquero* cuerpo) {
                 // The archer starts both loaded and crouched, since the end of the unload must
                 // clear both flags.
                 PonerFlagsComportamiento(unidad, FLAG_COMPORTAMIENTO_ARMA_CARGADA);
                 unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_AGACHADA);
                 Pedido(cuerpo, &CCuerpoUnidad::Descargar, ESTADO_CUERPO_DESCARGAR);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_AGACHADA, 0u);
                 EXPECT_EQ(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u);
             },
             ESTADO_CUERPO_DESCARGAR, ESTADO_CUERPO_NINGUNO, ANIM_AGACHAR_CARGANDO_INVERSO},
            {"the aim loops at once and its wait ends in nothing",
             [](CUnidad*, CCuerpoArquero* cuerpo) {
                 cuerpo->Apuntar();
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_APUNTAR);
                 // Ticking well past one gesture shows that aiming neither ends nor gives way to
                 // another state.
                 Pasos(cuerpo, 3 * kTicksGesto);
             },
             ESTADO_CUERPO_APUNTAR, ESTADO_CUERPO_NINGUNO, ANIM_APUNTAR},
        });
}

// Predicts each archer's wait by replaying the random generator from the same seed, then checks
// the tick on which each stroke starts.
TEST_F(CuerposAPieTest, TwentyArchersStrikeOverAtMostElevenTicksWithOneDrawEach) {
    std::vector<CCuerpoArquero*> cuerpos;
    for (int i = 0; i < 20; i++) {
        cuerpos.push_back(Cuerpo<CCuerpoArquero>("ARQUERO"));
        // Every body is created and idling before the seed is set, so nothing done in setup can
        // shift the sequence being compared.
        cuerpos.back()->PonerReposo();
    }
    PonerSemillaAleatorio(2024);
    std::vector<int32_t> esperas;
    for (int i = 0; i < 20; i++) {
        esperas.push_back(AleatorioEntero(kMaxEsperaPeticion));
    }
    // The generator's seed after exactly twenty draws. If a request drew twice, or not at all, the
    // seed after the real requests would differ.
    const uint32_t tras = DarSemillaAleatorio();
    // Going back to the same seed makes the first archer's request draw esperas[0], the second
    // esperas[1], and so on, so the requests must run in the order of the vector.
    PonerSemillaAleatorio(2024);
    for (CCuerpoArquero* cuerpo : cuerpos) {
        cuerpo->Golpear();
    }
    EXPECT_EQ(DarSemillaAleatorio(), tras) << "one draw per soldier";
    // -1 marks an archer that has not struck yet. One that never strikes keeps it and fails the
    // comparison with its predicted tick.
    std::vector<int> inicios(cuerpos.size(), -1);
    // Ticks count from 1, and the loop runs one past the allowed 11, so a start that is one tick
    // late is recorded as 12.
    for (int tick = 1; tick <= 12; tick++) {
        for (size_t i = 0; i < cuerpos.size(); i++) {
            cuerpos[i]->Actualizar();
            // Only the first tick in the attack state is kept; later ticks of the same stroke must
            // not overwrite it.
            if (inicios[i] < 0 && cuerpos[i]->DarEstado() == ESTADO_CUERPO_ATACAR) {
                inicios[i] = tick;
            }
        }
    }
    for (size_t i = 0; i < cuerpos.size(); i++) {
        // A wait of 0 starts the stroke on tick 1 and a wait of 10 on tick 11, which is where the
        // limit below comes from.
        EXPECT_EQ(inicios[i], esperas[i] + 1) << i;
    }
    EXPECT_LE(*std::max_element(inicios.begin(), inicios.end()), 11);
    // Counts the waits that differ from the first one; zero would mean that all twenty strike on
    // the same tick.
    EXPECT_GT(std::count_if(esperas.begin(), esperas.end(),
                            [&](int32_t e) { return e != esperas[0]; }),
              0)
        << "not in unison";
}

TEST_F(CuerposAPieTest, SlingerGestures) {
    Comprobar<CCuerpoHondero>(
        "HONDERO",
        {
            {"leaving the hiding place starts a new idle",
             [](CUnidad* unidad, CCuerpoHondero* cuerpo) {
                 cuerpo->PonerReposo();
                 Pedido(cuerpo, &CCuerpoUnidad::Ocultarse, ESTADO_CUERPO_OCULTARSE);
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_TUMBAR);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_OCULTA, 0u);
                 Pedido(cuerpo, &CCuerpoUnidad::Descubrirse, ESTADO_CUERPO_DESCUBRIRSE);
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_TUMBAR_ATRAS);
                 // No idle is requested here: the slinger returns to it by itself, unlike the
                 // archer, who stays in the last pose.
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 0);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO},
            {"a loaded slinger idles aiming",
             [](CUnidad* unidad, CCuerpoHondero* cuerpo) {
                 // The flag is set before the idle, which looks at it to choose between aiming and
                 // plain rest.
                 PonerFlagsComportamiento(unidad, FLAG_COMPORTAMIENTO_ARMA_CARGADA);
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_APUNTAR},
            {"a shot's end discharges the sling",
             [](CUnidad* unidad, CCuerpoHondero* cuerpo) {
                 PonerFlagsComportamiento(unidad, FLAG_COMPORTAMIENTO_ARMA_CARGADA);
                 cuerpo->Disparar();
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_DISPARAR);
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 // With the sling unloaded, the idle that follows the shot is ANIM_REPOSO and not
                 // the aiming one.
                 EXPECT_EQ(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO},
            {"a requested load readies the sling at its end, and the slinger aims",
             [](CUnidad* unidad, CCuerpoHondero* cuerpo) {
                 Pedido(cuerpo, &CCuerpoUnidad::Cargar, ESTADO_CUERPO_CARGAR);
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_CARGAR);
                 // The end of the load sets the loaded flag and moves the slinger on to aiming
                 // without a further call.
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_NE(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u);
             },
             ESTADO_CUERPO_APUNTAR, ESTADO_CUERPO_NINGUNO, ANIM_APUNTAR},
        });
}

TEST_F(CuerposAPieTest, HunterGestures) {
    Comprobar<CCuerpoCazador>(
        "CAZADOR",
        {
            {"crouched when the attack's wait ends: the standing shot",
             [](CUnidad* unidad, CCuerpoCazador* cuerpo) {
                 cuerpo->PonerReposo();
                 // Same steps as the archer's crouched case but the opposite result: the hunter's
                 // shot ignores the crouch.
                 unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_AGACHADA);
                 Pedido(cuerpo, &CCuerpoUnidad::Golpear, ESTADO_CUERPO_ATACAR);
             },
             ESTADO_CUERPO_ATACAR, ESTADO_CUERPO_NINGUNO, ANIM_DISPARAR},
            {"its troop hidden in a forest, it idles hidden",
             [this](CUnidad*, CCuerpoCazador* cuerpo) {
                 // The hiding flag is on the troop and not on the unit, hence the captured
                 // fixture.
                 tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_OCULTA_BOSQUE);
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_OCULTAR_REPOSO},
            {"taking cover holds its last frame",
             [](CUnidad*, CCuerpoCazador* cuerpo) {
                 cuerpo->Esconderse();
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 // The extra ticks after the gesture has stopped show that the hunter stays in
                 // ESTADO_CUERPO_ESCONDERSE and does not drift back to an idle.
                 Pasos(cuerpo, kTicksGesto);
             },
             ESTADO_CUERPO_ESCONDERSE, ESTADO_CUERPO_NINGUNO, ANIM_OCULTAR},
            {"crouched, it aims crouched",
             [](CUnidad* unidad, CCuerpoCazador* cuerpo) {
                 unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_AGACHADA);
                 cuerpo->Apuntar();
             },
             ESTADO_CUERPO_APUNTAR, ESTADO_CUERPO_NINGUNO, ANIM_APUNTAR_AGACHADO},
        });
}

TEST_F(CuerposAPieTest, GladiatorGestures) {
    // Being static, it can be used in the lambda without a capture and outlives every body that
    // points to it. Only its address matters here.
    static TDefHabilidad red;
    Comprobar<CCuerpoGladiador>(
        "GLADIADOR",
        {
            {"0.5 to the right of the centre line it throws to the right",
             [this](CUnidad* unidad, CCuerpoGladiador* cuerpo) {
                 ColocarLateral(unidad, 0.5f);
                 cuerpo->Disparar();
             },
             ESTADO_CUERPO_DISPARO_UNICO, ESTADO_CUERPO_NINGUNO, ANIM_DISPARAR_DCHA},
            {"at exactly -0.5 it throws to the left",
             [this](CUnidad* unidad, CCuerpoGladiador* cuerpo) {
                 // The limit itself counts as the side: -0.5 already throws left, just as 0.5
                 // throws right.
                 ColocarLateral(unidad, -0.5f);
                 cuerpo->Disparar();
             },
             ESTADO_CUERPO_DISPARO_UNICO, ESTADO_CUERPO_NINGUNO, ANIM_DISPARAR_IZQ},
            {"near the line it throws ahead, and no idle cuts the throw",
             [this](CUnidad* unidad, CCuerpoGladiador* cuerpo) {
                 // Just inside the limit, 0.49 is still the centre.
                 ColocarLateral(unidad, 0.49f);
                 cuerpo->Disparar();
                 // An idle asked for during the throw must be ignored, so the state stays
                 // ESTADO_CUERPO_DISPARO_UNICO.
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_DISPARO_UNICO, ESTADO_CUERPO_NINGUNO, ANIM_DISPARAR_CENTRO},
            {"the throw's end lets the ability go",
             [this](CUnidad* unidad, CCuerpoGladiador* cuerpo) {
                 ColocarLateral(unidad, 0.0f);
                 unidad->DarComportamiento()->PonerHabilidad(&red);
                 cuerpo->Disparar();
                 // The ability is released when the throw ends, yet the body keeps the throw's
                 // state and animation.
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_EQ(unidad->DarComportamiento()->DarHabilidad(), nullptr);
             },
             ESTADO_CUERPO_DISPARO_UNICO, ESTADO_CUERPO_NINGUNO, ANIM_DISPARAR_CENTRO},
            {"a requested stroke loops",
             [](CUnidad*, CCuerpoGladiador* cuerpo) {
                 cuerpo->PonerReposo();
                 Pedido(cuerpo, &CCuerpoUnidad::Golpear, ESTADO_CUERPO_ATACAR);
             },
             ESTADO_CUERPO_ATACAR, ESTADO_CUERPO_NINGUNO, ANIM_ATAQUE_1},
        });
}

TEST_F(CuerposAPieTest, FootCenturionGestures) {
    Comprobar<CCuerpoCenturionAPie>(
        "CENTURION_A_PIE",
        {
            {"preparing its weapon, it draws at once while walking",
             [](CUnidad* unidad, CCuerpoCenturionAPie* cuerpo) {
                 // The flag belongs to the soldier type, not to this unit, so each case that
                 // depends on it sets or clears it before acting.
                 Tipo("CENTURION_A_PIE")->flags |= FLAG_PREPARA_ARMA;
                 cuerpo->PonerAndar();
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_ANDAR_ARMA);
                 cuerpo->Desenfundar();
                 EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_ATRAS, 0u);
                 // The idle must not cut the drawing short, and the weapon does not count as ready
                 // while the gesture is still running.
                 cuerpo->PonerReposo();
                 EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_ARMA_LISTA, 0u);
             },
             ESTADO_CUERPO_DESENFUNDAR, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO_DESENFUNDANDO},
            {"preparing its weapon, its drawing ends in the armed idle",
             [](CUnidad* unidad, CCuerpoCenturionAPie* cuerpo) {
                 Tipo("CENTURION_A_PIE")->flags |= FLAG_PREPARA_ARMA;
                 cuerpo->Desenfundar();
                 // The drawing leads into the idle unaided, and its end marks the weapon on the
                 // unit and in its behaviour; the armed idle follows.
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 0);
                 EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_ARMA_LISTA, 0u);
                 EXPECT_NE(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA,
                           0u);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO_ARMA},
            {"otherwise it draws at the end of its idle cycle",
             [](CUnidad* unidad, CCuerpoCenturionAPie* cuerpo) {
                 Tipo("CENTURION_A_PIE")->flags &= ~FLAG_PREPARA_ARMA;
                 cuerpo->PonerReposo();
                 cuerpo->Desenfundar();
                 // The request alone changes nothing visible: the plain idle plays on, and the
                 // drawing starts only in a later tick.
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO);
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_DESENFUNDAR), 0);
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO_DESENFUNDANDO);
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 0);
                 EXPECT_NE(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA,
                           0u);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO_ARMA},
            {"a requested stroke loops",
             [](CUnidad*, CCuerpoCenturionAPie* cuerpo) {
                 cuerpo->PonerReposo();
                 Pedido(cuerpo, &CCuerpoUnidad::Golpear, ESTADO_CUERPO_ATACAR);
             },
             ESTADO_CUERPO_ATACAR, ESTADO_CUERPO_NINGUNO, ANIM_ATAQUE_1},
        });
}

}  // namespace
