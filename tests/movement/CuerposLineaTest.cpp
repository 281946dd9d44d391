// The line infantry's bodies: the light infantry (and machine crews), the heavy infantry and the
// pikemen.
#include <gtest/gtest.h>

#include "defs/DefFormacion.h"
#include "movement/bodies/CuerpoInfanteriaLigera.h"
#include "movement/bodies/CuerpoInfanteriaPesada.h"
#include "movement/bodies/CuerpoPiquero.h"
#include "tests/movement/CuerposPrueba.h"

namespace {

using prueba::kTicksGesto;

// A heavy infantryman at a place of the testudo that the test chooses, as the formation's rows
// will give it.
class CCuerpoPesadaEnLugar : public CCuerpoInfanteriaPesada {
public:
    // Read again at each call of Lugar, so a test may change it at any time; by default the
    // soldier has no place in the testudo.
    int32_t lugar = POSICION_NINGUNA;

protected:
    int32_t Lugar() const override { return lugar; }
};

class CuerposLineaTest : public prueba::CuerposTest {
public:
    void TearDown() override {
        // The troop holds the address of this fixture's formation, so it is released before the
        // base fixture takes its world down.
        tropa->PonerDefFormacion(nullptr);
        CuerposTest::TearDown();
    }
    // The flags replace the former ones instead of adding to them. Passing 0 gives a formation
    // without special flags, which is not the same as no formation.
    void Formacion(uint32_t flags) {
        formacion.flags = flags;
        tropa->PonerDefFormacion(&formacion);
    }
    // A crew soldier at its machine position, its troop's crew counter at that many.
    CCuerpoInfanteriaLigera* Dotacion(int16_t posicion, int32_t contador) {
        CUnidad* unidad = Soldado("INFANTERIA_LIGERA");
        unidad->PonerPosicionDotacion(posicion);
        // The post and its flags are in place before the idle below, because a crew soldier's idle
        // depends on its post.
        unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_PUESTO_TIPADO | FLAG_UNIDAD_EN_PUESTO);
        // The counter is set outright, so each case starts from its own number whatever the one
        // before left in the troop.
        tropa->PonerUnidadesConAccion(contador);
        auto* cuerpo = Cuerpo<CCuerpoInfanteriaLigera>(unidad);
        cuerpo->PonerReposo();
        return cuerpo;
    }
    CCuerpoPesadaEnLugar* PesadaEnLugar(int32_t lugar) {
        CUnidad* unidad = Soldado("INFANTERIA_PESADA");
        auto* cuerpo = new CCuerpoPesadaEnLugar;
        // The place is set before Init, so that anything Init asks of the body already sees it.
        cuerpo->lugar = lugar;
        unidad->PonerCuerpo(cuerpo);
        // EXPECT is used because a gtest ASSERT returns without a value and can't stand in a
        // function that returns a pointer.
        EXPECT_EQ(cuerpo->Init("todo", unidad, unidad->DarPosicion3D(), 0.0f, nullptr, false), 0);
        // The weapon starts out drawn, as the armed idles need. A test about drawing must clear
        // this flag first.
        PonerFlagsComportamiento(unidad, FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA);
        return cuerpo;
    }

    // The troop points to this object and doesn't get a copy for each call, so a later call of
    // Formacion changes what all its soldiers see.
    CDefFormacion formacion;
};

// The counter tells how many crew members still owe an answer. A request that doesn't suit the
// post is answered at once, from 3 to 2; one that suits it starts a locked gesture, stays at 3
// while it plays and goes to 2 when it ends.
TEST_F(CuerposLineaTest, CrewWork) {
    struct Caso {
        const char* nombre;
        int16_t posicion;
        void (CCuerpoUnidad::*peticion)();
        int32_t contadorYa;    // the counter at once
        int32_t estado;        // the state at once
        int32_t animacion;     // the animation at once
        int32_t contadorFin;   // the counter once every gesture is over
    };
    // Both kinds of answer are here for the same request: asked to load, the loader works locked,
    // while the ammunition loader and the puller answer at once. Those two differ in their idle,
    // since only the puller stands by pushing.
    const Caso casos[] = {
        {"pushing, asked to fire: an answer at once, standing by pushing", POSICION_EMPUJAR,
         &CCuerpoUnidad::DispararMaquina, 2, ESTADO_CUERPO_REPOSO, ANIM_REPOSO_EMPUJANDO, 2},
        {"the shooter fires locked and answers at the end", POSICION_DISPARAR,
         &CCuerpoUnidad::DispararMaquina, 3, ESTADO_CUERPO_DOTACION, ANIM_DISPARAR_MAQUINA, 2},
        {"the ammunition loader asked to load answers and plays nothing new",
         POSICION_CARGAR_MUNICION, &CCuerpoUnidad::CargarMaquina, 2, ESTADO_CUERPO_REPOSO,
         ANIM_REPOSO, 2},
        {"the loader loads locked", POSICION_CARGAR_MAQUINA, &CCuerpoUnidad::CargarMaquina, 3,
         ESTADO_CUERPO_DOTACION, ANIM_CARGAR_MAQUINA, 2},
        {"the ammunition loader loads ammunition", POSICION_CARGAR_MUNICION,
         &CCuerpoUnidad::CargarMunicionMaquina, 3, ESTADO_CUERPO_DOTACION,
         ANIM_CARGAR_MUNICION_MAQUINA, 2},
        {"a puller asked to load stands by pushing", POSICION_ESTIRAR,
         &CCuerpoUnidad::CargarMaquina, 2, ESTADO_CUERPO_REPOSO, ANIM_REPOSO_EMPUJANDO, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CCuerpoInfanteriaLigera* cuerpo = Dotacion(c.posicion, 3);
        (cuerpo->*c.peticion)();
        EXPECT_EQ(tropa->DarUnidadesConAccion(), c.contadorYa);
        EXPECT_EQ(cuerpo->DarEstado(), c.estado);
        EXPECT_EQ(cuerpo->DarAnimacionActual(), c.animacion);
        // The working state and the lock go together, so the lock needs no column of its own.
        const bool bloqueado = c.estado == ESTADO_CUERPO_DOTACION;
        EXPECT_EQ((cuerpo->DarFlags() & FLAG_CUERPO_BLOQUEADO) != 0, bloqueado);
        if (bloqueado) {
            // The walk is tried while the gesture is under way; if it got through, the soldier
            // would leave its work without answering.
            cuerpo->PonerAndar();
            EXPECT_EQ(cuerpo->DarEstado(), c.estado) << "a locked crew refuses the walk";
        }
        Pasos(cuerpo, 2 * kTicksGesto);
        // For the soldiers that answered at once this also checks that they don't answer twice:
        // the counter is still 2 after two gesture lengths.
        EXPECT_EQ(tropa->DarUnidadesConAccion(), c.contadorFin);
        // The lock must be gone by now, or the soldier would go on refusing orders.
        EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_BLOQUEADO, 0u);
        if (bloqueado) {
            EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_REPOSO) << "it idles after its work";
        }
    }
}

TEST_F(CuerposLineaTest, LightInfantryGestures) {
    // The flag belongs to the type, so it is set before Comprobar makes its soldiers and holds for
    // every row below.
    Tipo("INFANTERIA_LIGERA")->flags |= FLAG_COGER_SOLTAR;
    Comprobar<CCuerpoInfanteriaLigera>(
        "INFANTERIA_LIGERA",
        {
            {"a varied building that draws 4 starts no animation",
             [](CUnidad*, CCuerpoInfanteriaLigera* cuerpo) {
                 cuerpo->PonerReposo();
                 // The bound itself can come up: a draw bounded by 4 gives 0 to 4, and 4 has no
                 // building animation. The idle before it makes known which animation stays on.
                 // The seed comes after the idle, so that no draw of the idle can use it up.
                 SemillaConTirada(4, 4);
                 cuerpo->ConstruirVariado();
             },
             ESTADO_CUERPO_CONSTRUIR_VARIADO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO},
            {"a varied building that draws 2 builds the third way",
             [](CUnidad*, CCuerpoInfanteriaLigera* cuerpo) {
                 // The draw counts from 0 and the animations from 1, so a draw of 2 gives the
                 // third.
                 SemillaConTirada(4, 2);
                 cuerpo->ConstruirVariado();
             },
             ESTADO_CUERPO_CONSTRUIR_VARIADO, ESTADO_CUERPO_NINGUNO, ANIM_CONSTRUIR_3},
            {"a stunned soldier idles after one cycle and keeps its pending gesture",
             [](CUnidad*, CCuerpoInfanteriaLigera* cuerpo) {
                 cuerpo->PonerReposo();
                 cuerpo->Golpear();
                 // The stun cuts in at once, without waiting like the stroke, and leaves the
                 // stroke pending for when it is over.
                 cuerpo->Aturdir();
                 EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_ATURDIDO);
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_ATURDIR);
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_BUCLE, 0u);
                 // The animation is flagged as a loop, yet the state lasts exactly one cycle; it
                 // is the state that ends the stun, not the end of the animation.
                 EXPECT_EQ(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), kTicksGesto);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_ATACAR, ANIM_REPOSO},
            {"a right bearer takes the ladder up and idles holding it",
             [](CUnidad* unidad, CCuerpoInfanteriaLigera* cuerpo) {
                 // The post is set before the order because its side picks the animation: a right
                 // bearer gets the right-hand one, both for lifting and for the idle that follows.
                 unidad->PonerPosicionDotacion(POSICION_LLEVAR_F2_D);
                 cuerpo->CogerEscala();
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_COGER_ESCALA_DCHA);
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 0);
                 // The flag is checked once the gesture is over. From then on it makes the idle
                 // the one that holds the ladder.
                 EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA, 0u);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO_ESCALA_DCHA},
            {"a left bearer of the third row raises the ladder",
             [](CUnidad* unidad, CCuerpoInfanteriaLigera* cuerpo) {
                 unidad->PonerPosicionDotacion(POSICION_LLEVAR_F3_I);
                 // This row doesn't go through picking the ladder up, so the flag that says it is
                 // carried is set by hand.
                 unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_LLEVA_ESCALA);
                 cuerpo->ColocarEscala();
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_LEVANTAR_ESCALA_IZQ_2);
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 0);
                 // Raising the ladder takes it off the bearer's hands, so the flag is gone and the
                 // row expects the plain idle again.
                 EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA, 0u);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO},
            {"a running troop's crew hurries its machine, whatever was pending",
             [this](CUnidad* unidad, CCuerpoInfanteriaLigera* cuerpo) {
                 unidad->PonerPosicionDotacion(POSICION_ACOMPANYAR_D);
                 unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_PUESTO_TIPADO);
                 cuerpo->PonerReposo();
                 // The stroke is left pending on purpose: the walk must drop it, which is why the
                 // row expects no pending state.
                 cuerpo->Golpear();
                 tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CORRIENDO);
                 cuerpo->PonerAndar();
             },
             ESTADO_CUERPO_ANDAR, ESTADO_CUERPO_NINGUNO, ANIM_EMPUJAR_C_RAPIDO},
            {"a running troop's soldier draws at once without a gesture",
             [this](CUnidad* unidad, CCuerpoInfanteriaLigera* cuerpo) {
                 tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CORRIENDO);
                 cuerpo->PonerAndar();
                 cuerpo->Desenfundar();
                 // The weapon counts as drawn with no tick in between, and the row still expects
                 // the running animation, so the run isn't broken off.
                 EXPECT_NE(FlagsComportamiento(unidad) & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA,
                           0u);
             },
             ESTADO_CUERPO_ANDAR, ESTADO_CUERPO_NINGUNO, ANIM_CORRER},
        });
}

TEST_F(CuerposLineaTest, HeavyInfantryInATestudoIdlesByItsPlaceAndToTheFrontWhenEngaged) {
    Formacion(FLAG_TORTUGA);
    struct Caso {
        int32_t lugar;
        bool trabado;
        int32_t animacion;
    };
    // Engaged, the left flank turns from its side idle to the front one, but the interior keeps
    // its own. A soldier without a place falls back to the ordinary armed idle even though the
    // formation is a testudo.
    const Caso casos[] = {{POSICION_FLANCO_IZQUIERDO, false, ANIM_REPOSO_I},
                          {POSICION_FLANCO_IZQUIERDO, true, ANIM_REPOSO_F},
                          {POSICION_DETRAS, false, ANIM_REPOSO_A},
                          {POSICION_INTERIOR, true, ANIM_REPOSO_C},
                          {POSICION_NINGUNA, false, ANIM_REPOSO_ARMA}};
    for (const Caso& c : casos) {
        // Place and engagement make one number that is different for each case: a place numbered 3
        // would give 6 when free and 7 when engaged.
        SCOPED_TRACE(c.lugar * 2 + (c.trabado ? 1 : 0));
        CCuerpoPesadaEnLugar* cuerpo = PesadaEnLugar(c.lugar);
        // This comes before the idle because the animation is picked when the idle is ordered.
        cuerpo->DarUnidad()->DarComportamiento()->PonerEnCombateRaiz(c.trabado);
        cuerpo->PonerReposo();
        EXPECT_EQ(cuerpo->DarAnimacionActual(), c.animacion);
    }
}

TEST_F(CuerposLineaTest, HeavyInfantryGestures) {
    Comprobar<CCuerpoInfanteriaPesada>(
        "INFANTERIA_PESADA",
        {
            {"a defensive formation strokes covered",
             [this](CUnidad*, CCuerpoInfanteriaPesada* cuerpo) {
                 Formacion(FLAG_DEFENSIVA);
                 cuerpo->PonerReposo();
                 cuerpo->Golpear();
                 // The stroke waits as a request after the idle, so the animation is only checked
                 // once its state begins. By then the request is spent.
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ATACAR), 0);
             },
             ESTADO_CUERPO_ATACAR, ESTADO_CUERPO_NINGUNO, ANIM_ATAQUE_CUBIERTO},
            {"drawing in an offensive formation ends in its stance's idle",
             [this](CUnidad*, CCuerpoInfanteriaPesada* cuerpo) {
                 Formacion(FLAG_OFENSIVA);
                 cuerpo->PonerReposo();
                 cuerpo->Desenfundar();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_DESENFUNDAR), 0);
                 // The state is the drawing one, but in this formation the animation is an idle
                 // that draws. The row then expects the offensive idle, not the ordinary one.
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO_DESENFUNDANDO);
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 0);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO_OFENSIVO},
            {"a testudo never runs",
             [this](CUnidad*, CCuerpoInfanteriaPesada* cuerpo) {
                 Formacion(FLAG_TORTUGA);
                 // The troop does run here, so it is the formation that must hold the soldier to a
                 // walk.
                 tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CORRIENDO);
                 cuerpo->PonerAndar();
             },
             ESTADO_CUERPO_ANDAR, ESTADO_CUERPO_NINGUNO, ANIM_ANDAR},
        });
}

TEST_F(CuerposLineaTest, HeavyInfantryDrawingInATestudoCoversItselfByItsPlace) {
    Formacion(FLAG_TORTUGA);
    CCuerpoPesadaEnLugar* cuerpo = PesadaEnLugar(POSICION_FRENTE);
    // PesadaEnLugar leaves the weapon drawn; the flags are cleared so that there is something to
    // draw.
    cuerpo->DarUnidad()->DarComportamiento()->PonerFlags(0);
    cuerpo->PonerReposo();
    cuerpo->Desenfundar();
    ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_DESENFUNDAR), 0);
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_CUBRIRSE_F);
    // An idle that got through here would break off the covering halfway. The order is refused,
    // and the idle comes by itself when the gesture ends.
    cuerpo->PonerReposo();
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_DESENFUNDAR) << "no idle while covering";
    ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 0);
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO_F);
}

TEST_F(CuerposLineaTest, PikemanGestures) {
    Comprobar<CCuerpoPiquero>(
        "PIQUERO",
        {
            {"the front row of a formation that raises its weapons idles raised",
             [this](CUnidad* unidad, CCuerpoPiquero* cuerpo) {
                 Formacion(FLAG_ARMAS_LEVANTADAS);
                 // The first number is the row, counted from 0, and it decides the idle: row 0
                 // holds the pike raised and row 1 upright.
                 unidad->PonerPuesto(0, 1);
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO_ELEVADO},
            {"its second row idles upright",
             [this](CUnidad* unidad, CCuerpoPiquero* cuerpo) {
                 Formacion(FLAG_ARMAS_LEVANTADAS);
                 unidad->PonerPuesto(1, 1);
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO_VERTICAL},
            {"a planted formation's crouched pikeman levels its pike",
             [this](CUnidad* unidad, CCuerpoPiquero* cuerpo) {
                 Formacion(FLAG_PLANTADA);
                 // The crouched flag is set by hand, without the crouching gesture, so the row
                 // tests only the idle that follows from it.
                 unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_AGACHADA);
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO_AGACHADO_OFENSIVO},
            {"after a requested stroke starts, the stroke stays pending and an idle plays once",
             [this](CUnidad*, CCuerpoPiquero* cuerpo) {
                 // No formation flag is set, so the upright idle expected at the end comes from
                 // the pikeman's own default.
                 Formacion(0);
                 cuerpo->PonerReposo();
                 cuerpo->Golpear();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ATACAR), 0);
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_ATAQUE_1);
                 // The request outlives the start of the stroke, where the wolf's and the heavy
                 // infantry's are spent. That is why the idle below isn't a loop: it plays once
                 // and leaves the way open for the next stroke.
                 EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_ATACAR);
                 cuerpo->PonerReposo();
                 EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_BUCLE, 0u);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_ATACAR, ANIM_REPOSO_VERTICAL},
            {"in close combat a stroke under way turns frontal",
             [this](CUnidad* unidad, CCuerpoPiquero* cuerpo) {
                 Formacion(0);
                 cuerpo->PonerReposo();
                 cuerpo->Golpear();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ATACAR), 0);
                 // The combat flag is raised with a stroke already under way. The second order
                 // then changes the animation to the frontal one at once, without waiting for the
                 // first stroke to end, and the request stays pending.
                 PonerFlagsComportamiento(unidad, FLAG_COMPORTAMIENTO_EN_COMBATE);
                 cuerpo->Golpear();
             },
             ESTADO_CUERPO_ATACAR, ESTADO_CUERPO_ATACAR, ANIM_ATACAR_FRONTAL},
            {"a front-row pikeman crouches levelled and is crouched at the end",
             [this](CUnidad* unidad, CCuerpoPiquero* cuerpo) {
                 Formacion(0);
                 unidad->PonerPuesto(0, 0);
                 cuerpo->Agacharse();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_AGACHARSE), 0);
                 // The crouched flag is checked only when the body has come to rest, since the
                 // soldier counts as crouched at the end of the gesture. State and request both
                 // stay at crouching.
                 ASSERT_GT(HastaQuieto(cuerpo), 0);
                 EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_AGACHADA, 0u);
             },
             ESTADO_CUERPO_AGACHARSE, ESTADO_CUERPO_AGACHARSE, ANIM_AGACHAR_OFENSIVO},
        });
}

}  // namespace
