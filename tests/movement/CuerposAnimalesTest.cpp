// The animals' and scouts' bodies: falcons, wolves, explorers and medics.
#include <gtest/gtest.h>

#include <memory>

#include "movement/bodies/CuerpoExplorador.h"
#include "movement/bodies/CuerpoHalcon.h"
#include "movement/bodies/CuerpoLobo.h"
#include "tests/movement/CuerposPrueba.h"

namespace {

using prueba::kTicksGesto;

class CuerposAnimalesTest : public prueba::CuerposTest {};

// Each row hands Comprobar a name, a script to run on a body, and what must hold once the script
// ends: the state, the pending state and the animation, in that order. The other gesture tests
// share this layout.
TEST_F(CuerposAnimalesTest, FalconGestures) {
    Comprobar<CCuerpoHalcon>(
        "HALCON",
        {
            {"the take-off plays once and holds its last frame until the flight",
             [](CUnidad*, CCuerpoHalcon* cuerpo) {
                 cuerpo->Despegar();
                 EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_BUCLE, 0u);
                 // Three gesture lengths outlast a single take-off, so a body that looped or went
                 // on to another state by itself would show up here.
                 Pasos(cuerpo, 3 * kTicksGesto);
                 EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_DESPEGAR);
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_DESPEGAR);
                 // Frames count up to the total itself: a gesture of 8 frames is held at 8, not at
                 // 7.
                 EXPECT_EQ(cuerpo->DarFrameActual(), cuerpo->DarNumFramesActual()) << "held at its end";
                 cuerpo->Volar();
             },
             ESTADO_CUERPO_VOLAR, ESTADO_CUERPO_NINGUNO, ANIM_VOLAR},
            {"climbing and turning are flight postures",
             [](CUnidad*, CCuerpoHalcon* cuerpo) {
                 cuerpo->Ascender();
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_SUBIR);
                 // The turn changes the animation but not the state, which the row still expects
                 // to be flight.
                 cuerpo->GirarIzquierda();
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_MEZCLA, 0u);
             },
             ESTADO_CUERPO_VOLAR, ESTADO_CUERPO_NINGUNO, ANIM_ANDAR_GIRO_IZQ},
            {"a dying falcon ignores the flight",
             [](CUnidad*, CCuerpoHalcon* cuerpo) {
                 cuerpo->Morir();
                 // Both orders come after the death and must be refused, so the row still expects
                 // the dying state and animation.
                 cuerpo->Volar();
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_MORIR, ESTADO_CUERPO_NINGUNO, ANIM_MORIR},
        });
}

TEST_F(CuerposAnimalesTest, ACarriedFalconCastsNoShadowOfItsOwnAndAFreeOneKeepsItsDefinitions) {
    // The scene is set before the soldier is made, so that its body gets a graphic object from the
    // recorder.
    mundo.PonerEscenarioVisual(&registro);
    CUnidad* libre = Soldado("HALCON");
    // The cast is unchecked. It holds because the recorder is the scene in use here and its
    // objects are of this type.
    auto* grafico = static_cast<prueba::CObjetoGraficoRegistro*>(libre->DarCuerpo()->DarGrafico());
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->sombras[0], 3);

    CUnidad* explorador = Soldado("EXPLORADOR");
    CCuerpoHalcon llevado;
    // The last argument makes this a carried body: it is set up on the explorer's unit and at the
    // explorer's position, not on a unit of its own.
    ASSERT_EQ(llevado.Init("todo", explorador, explorador->DarPosicion3D(), 0.0f, &registro, true),
              0);
    grafico = static_cast<prueba::CObjetoGraficoRegistro*>(llevado.DarGrafico());
    ASSERT_NE(grafico, nullptr);
    // Only the first slot differs from the definition: the free falcon has 3 there and the carried
    // one -1, while the carried one's second slot still holds 3.
    EXPECT_EQ(grafico->sombras[0], -1);
    EXPECT_EQ(grafico->sombras[1], 3);
}

TEST_F(CuerposAnimalesTest, WolfGestures) {
    Comprobar<CCuerpoLobo>(
        "LOBO",
        {
            {"every new idle draws its way of idling again",
             [](CUnidad*, CCuerpoLobo* cuerpo) {
                 // The seed is chosen so that the next draw, bounded by 2, gives 1, which selects
                 // the second idle; a draw of 0 selects the first. It is set again before the
                 // second order because each idle makes a new draw, even when the wolf is already
                 // idle.
                 SemillaConTirada(2, 1);
                 cuerpo->PonerReposo();
                 EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO_2);
                 SemillaConTirada(2, 0);
                 cuerpo->PonerReposo();
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO},
            {"a running pack runs keeping the phase",
             [this](CUnidad*, CCuerpoLobo* cuerpo) {
                 tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CORRIENDO);
                 cuerpo->PonerAndar();
                 // The phase flag goes with the change of gait: the run takes up the stride where
                 // the former animation was.
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_FASE, 0u);
             },
             ESTADO_CUERPO_ANDAR, ESTADO_CUERPO_NINGUNO, ANIM_CORRER},
            {"a requested bite loops",
             [](CUnidad*, CCuerpoLobo* cuerpo) {
                 cuerpo->PonerReposo();
                 cuerpo->Golpear();
                 // The stroke asked for during an idle is first only pending. Once it starts the
                 // request is spent, so the row expects no pending state, unlike the pikeman's.
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ATACAR), 0);
             },
             ESTADO_CUERPO_ATACAR, ESTADO_CUERPO_NINGUNO, ANIM_ATAQUE_1},
            {"turning about on the spot",
             [](CUnidad*, CCuerpoLobo* cuerpo) { cuerpo->GirarIzquierda(); }, ESTADO_CUERPO_GIRAR,
             ESTADO_CUERPO_NINGUNO, ANIM_GIRO_180_IZQ},
        });
}

TEST_F(CuerposAnimalesTest, AnExplorersFamiliarLiesDownInTheTickItsExplorerDoes) {
    CUnidad* explorador = Soldado("EXPLORADOR");
    auto* cuerpo = Cuerpo<CCuerpoExplorador>(explorador);
    CCuerpoHalcon familiar;
    ASSERT_EQ(familiar.Init("todo", explorador, explorador->DarPosicion3D(), 0.0f, nullptr, true),
              0);
    // The familiar is attached before the idle and the hiding, so that it receives both orders
    // through its explorer.
    cuerpo->PonerCuerpoFamiliar(&familiar);
    cuerpo->PonerReposo();
    cuerpo->Ocultarse();
    // The wait is drawn when the request is made, so the test reads it instead of assuming a
    // number.
    const int32_t espera = cuerpo->DarEspera();
    EXPECT_GE(espera, 0);
    EXPECT_LE(espera, kMaxEsperaPeticion);
    // The familiar is checked before each update. With a wait of 2 there are three updates: it
    // must not be lying before any of them, and after the third both bodies lie down. With a wait
    // of 0 a single update is enough.
    for (int tick = 1; tick <= espera + 1; tick++) {
        EXPECT_NE(familiar.DarAnimacionActual(), ANIM_TUMBAR) << tick;
        cuerpo->Actualizar();
    }
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_OCULTARSE);
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_TUMBAR);
    EXPECT_EQ(familiar.DarAnimacionActual(), ANIM_TUMBAR);
    // The lying down must be over before the explorer is asked to rise.
    ASSERT_GT(HastaQuieto(cuerpo), 0);
    cuerpo->Descubrirse();
    ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_DESCUBRIRSE), 0);
    // Rising has no animation of its own here: it is the lying down played backwards, so the name
    // stays the same and the flag tells them apart.
    EXPECT_STREQ(familiar.DarNombreAnimacion(), "TUMBAR");
    EXPECT_NE(familiar.DarFlags() & FLAG_CUERPO_ATRAS, 0u) << "it rises with its explorer";
    // The familiar is a local that dies with this test, while the explorer's body belongs to the
    // unit and lives on, so the pointer is cleared first.
    cuerpo->PonerCuerpoFamiliar(nullptr);
}

TEST_F(CuerposAnimalesTest, ExplorerGestures) {
    Comprobar<CCuerpoExplorador>(
        "EXPLORADOR",
        {
            {"an idle drops a pending gesture",
             [](CUnidad*, CCuerpoExplorador* cuerpo) {
                 cuerpo->PonerReposo();
                 cuerpo->Rezar();
                 EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_REZAR);
                 // The second idle cancels the prayer that was still waiting, so the row expects
                 // no pending state.
                 cuerpo->PonerReposo();
                 EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_BUCLE, 0u);
             },
             ESTADO_CUERPO_REPOSO, ESTADO_CUERPO_NINGUNO, ANIM_REPOSO},
            {"prayer loops until the next posture",
             [](CUnidad*, CCuerpoExplorador* cuerpo) {
                 cuerpo->PonerReposo();
                 cuerpo->Rezar();
                 ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_REZAR), 0);
                 // Two gesture lengths go beyond one cycle, so a prayer that played only once
                 // would have ended by now.
                 Pasos(cuerpo, 2 * kTicksGesto);
             },
             ESTADO_CUERPO_REZAR, ESTADO_CUERPO_NINGUNO, ANIM_REZAR_1},
            {"the medic's body is the explorer's: it walks without running",
             [this](CUnidad*, CCuerpoExplorador* cuerpo) {
                 // The troop's running flag makes the wolf run, but this body must still answer
                 // with the plain walk.
                 tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_CORRIENDO);
                 cuerpo->PonerAndar();
             },
             ESTADO_CUERPO_ANDAR, ESTADO_CUERPO_NINGUNO, ANIM_ANDAR},
        });
    EXPECT_NE(Cuerpo<CCuerpoExplorador>("MEDICO"), nullptr);
}

}  // namespace
