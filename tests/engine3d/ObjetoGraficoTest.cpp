/*
 * Checks how a graphic object plays, blends and poses a loaded model. An animation is started with
 * a frame, a loop flag and a speed; advancing it by a time moves the frame, and the blend or the
 * bones are then worked out from that frame when asked for. Both fixtures load their model first
 * and attach the object to it afterwards, and they end the instance before the base class takes
 * the model down. The first fixture covers frames, blends, texture slots and lists, the second the
 * composition of a two-bone chain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine3d/EntornoModelos.h"
#include "engine3d/models/ObjetoGrafico.h"

namespace {

constexpr float kMedioPi = 1.5707964f;

TCuaternion Giro(float angulo, const TVector3& eje) {
    TCuaternion q;
    q.DesdeEjeAngulo(angulo, eje);
    return q;
}

// A vertex track of the three-vertex mesh: every vertex at (x, 0, 0) in every frame, x from the
// byte between corners 0 and 255.
pba::TPistaVerticesPBA PistaQuieta(uint8_t x, std::vector<int32_t> frames) {
    // With corners at 0 and 255 a byte decodes to its own value, so 200 gives x = 200. A frame
    // takes nine bytes, three for each of the three vertices, and the bytes must follow the order
    // of the frames list.
    pba::TPistaVerticesPBA pista{1, 3, {0, 0, 0}, {255, 255, 255}, frames, {}};
    for (size_t f = 0; f < frames.size(); f++) {
        for (int v = 0; v < 3; v++) {
            pista.bytes.insert(pista.bytes.end(), {x, 0, 0});
        }
    }
    return pista;
}

class ObjetoGraficoTest : public prueba::EntornoModelos {
protected:
    // The two-bone model with a three-vertex animated mesh and the animations "DIEZ" (10 frames,
    // its vertices at x = 0), "VEINTE" (20 frames, at x = 200) and "SIN_PISTAS" (10 frames).
    void SetUp() override {
        EntornoModelos::SetUp();
        pba::TModeloPBA datos = prueba::ModeloBase();
        // The animated mesh becomes object 1, after the one the base model brings; the vertex
        // tracks of PistaQuieta are for that object.
        datos.objetos.push_back(prueba::MallaAnimada({3}));
        datos.animaciones = {{"DIEZ", 10, {}, {PistaQuieta(0, {0, 10})}},
                             {"VEINTE", 20, {}, {PistaQuieta(200, {0, 20})}},
                             {"SIN_PISTAS", 10, {}, {}}};
        ASSERT_EQ(Cargar(datos), 0);
        ASSERT_EQ(objeto.Init(&modelo, nullptr), 0);
    }
    void TearDown() override {
        // Runs for tests that never linked the object and for the list test that has already
        // unlinked it, so Desenlazar has to accept an object in no list.
        objeto.Desenlazar();
        objeto.DarInstancia().End();
        EntornoModelos::TearDown();
    }
    float Frame() { return objeto.DarInstancia().DarFrame(); }

    CObjetoGrafico objeto;
};

TEST_F(ObjetoGraficoTest, ALoopingAnimationWrapsAndRaisesTheEndFlagForOneAdvance) {
    objeto.PonerAnimacion(0, 9, true, 0.5f);
    objeto.ActualizarAnimacion(1);
    EXPECT_FLOAT_EQ(Frame(), 9.5f);
    EXPECT_FALSE(objeto.DarInstancia().DarFlags() & kAnimacionFin);
    // Two ticks at half speed take 9.5 to 10.5, which wraps over the 10 frames to 0.5 and raises
    // the end flag. The next advance crosses no end and clears it.
    objeto.ActualizarAnimacion(2);
    EXPECT_FLOAT_EQ(Frame(), 0.5f);
    EXPECT_TRUE(objeto.DarInstancia().DarFlags() & kAnimacionFin);
    objeto.ActualizarAnimacion(1);
    EXPECT_FALSE(objeto.DarInstancia().DarFlags() & kAnimacionFin);
    EXPECT_FALSE(objeto.AnimacionTerminada());
}

TEST_F(ObjetoGraficoTest, AnimationsStopAtTheirEndsOrWrapWhicheverWayTheyPlay) {
    // A single play is clamped to the ends: 8 + 5 would be 13 and stops at 10, and 2 - 5 stops at
    // 0. A looping one wraps instead: 0 - 0.5 becomes 9.5, whose whole frame is 9.
    const struct {
        const char* caso;
        int32_t inicio;
        bool bucle;
        float velocidad;
        uint32_t tiempo;
        float frame;
        bool terminada;
        int32_t frameActual;
    } casos[] = {
        {"forwards, once", 8, false, 1.0f, 5, 10.0f, true, 10},
        {"backwards, once", 2, false, -1.0f, 5, 0.0f, true, 0},
        {"backwards, looping", 0, true, -0.5f, 1, 9.5f, false, 9},
        {"forwards within", 2, false, 1.0f, 5, 7.0f, false, 7},
    };
    for (const auto& c : casos) {
        objeto.PonerAnimacion(0, c.inicio, c.bucle, c.velocidad);
        objeto.ActualizarAnimacion(c.tiempo);
        EXPECT_FLOAT_EQ(Frame(), c.frame) << c.caso;
        EXPECT_EQ(objeto.AnimacionTerminada(), c.terminada) << c.caso;
        EXPECT_EQ(objeto.DarFrameActual(), c.frameActual) << c.caso;
    }
    // The key frame of a looping animation wraps integer frames: -10 is its length, 25 is 5.
    objeto.PonerAnimacion(0, 0, true, 1.0f);
    objeto.DarInstancia().PonerFrameEntero(-10);
    EXPECT_EQ(objeto.DarFrameActual(), 10);
    objeto.PonerFrame(25);
    EXPECT_EQ(objeto.DarFrameActual(), 5);
    // Frames placed by hand, even outside the animation's length, do not count as reaching its
    // end.
    EXPECT_TRUE(objeto.ConsumirFinAnimacion() == false);
}

TEST_F(ObjetoGraficoTest, AnIndexPastTheAnimationsPlaysNothing) {
    // The model has animations 0 to 2, so 3 is the first index past them. The object is left with
    // no animation, and its frame and length read as 0.
    objeto.PonerAnimacion(3, 4, true, 1.0f);
    EXPECT_EQ(objeto.DarAnimacionActual(), -1);
    EXPECT_EQ(objeto.DarInstancia().DarAnimacion(), nullptr);
    EXPECT_EQ(objeto.DarFrameActual(), 0);
    EXPECT_FALSE(objeto.AnimacionTerminada());
    EXPECT_EQ(objeto.DarNumFramesActual(), 0);
    objeto.PonerAnimacionPorNombre("VEINTE", 0, false, 1.0f);
    EXPECT_EQ(objeto.DarAnimacionActual(), 1);
    EXPECT_EQ(objeto.DarNumFramesActual(), 20);
    objeto.PonerBucle(0x8);
    EXPECT_TRUE(objeto.EnBucle());
    // Turns on the three lower bits but not 0x8, to show that they do not make the animation loop.
    objeto.PonerBucle(0x7);
    EXPECT_FALSE(objeto.EnBucle());
    EXPECT_EQ(objeto.DarInstancia().DarNumFramesPorNombre("DIEZ"), 10);
    EXPECT_EQ(objeto.DarInstancia().DarNumFramesPorNombre("OTRA"), 0);
}

TEST_F(ObjetoGraficoTest, BlendingWithNothingPlayingIsAPlainStart) {
    // With no old animation to blend from, the duration of 10 is ignored: animation 1 starts at
    // its frame 3 and no blending flag is raised.
    objeto.MezclarAnimacion(1, 3, true, 1, 10, 2.0f);
    EXPECT_EQ(objeto.DarAnimacionActual(), 1);
    EXPECT_FLOAT_EQ(Frame(), 3.0f);
    EXPECT_TRUE(objeto.EnBucle());
    EXPECT_FALSE(objeto.DarInstancia().DarFlags() & kAnimacionMezclando);
}

TEST_F(ObjetoGraficoTest, ABlendWeighsTheNewAnimationByHowFarItMovedAndEndsAfterItsDuration) {
    std::vector<TVector3> origen(3), destino(3);
    float peso = -1.0f;
    CInstanciaModelo& instancia = objeto.DarInstancia();
    // The vertex tracks belong to object 1, so this mesh must be selected for PrepararMezcla to
    // have positions to blend.
    objeto.PonerObjeto(1);
    objeto.PonerAnimacion(0, 2, true, 1.0f);
    // The fourth argument decides whether the old animation goes on during the blend: 0 holds it
    // still, while the later call with 1 raises kAnimacionOrigenAvanza.
    objeto.MezclarAnimacion(1, 0, true, 0, 10, 1.0f);
    EXPECT_TRUE(instancia.DarFlags() & kAnimacionMezclando);
    // The source loops as the old animation did.
    EXPECT_TRUE(instancia.DarFlags() & kAnimacionOrigenBucle);
    EXPECT_FALSE(instancia.DarFlags() & kAnimacionOrigenAvanza);
    // The new animation has moved 5 of the blend's 10 frames, hence the weight 0.5. Five more
    // complete the duration, after which PrepararMezcla returns false and the blending flag is
    // gone.
    objeto.ActualizarAnimacion(5);
    ASSERT_TRUE(instancia.PrepararMezcla(origen.data(), destino.data(), &peso));
    EXPECT_FLOAT_EQ(peso, 0.5f);
    EXPECT_FLOAT_EQ(origen[2].x, 0.0f);
    EXPECT_FLOAT_EQ(destino[2].x, 200.0f);
    objeto.ActualizarAnimacion(5);
    EXPECT_FALSE(instancia.PrepararMezcla(origen.data(), destino.data(), &peso));
    EXPECT_FALSE(instancia.DarFlags() & kAnimacionMezclando);

    // A side without vertex tracks has nothing to blend; an index past the list stops playing.
    objeto.MezclarAnimacion(2, 0, false, 1, 10, 1.0f);
    EXPECT_TRUE(instancia.DarFlags() & kAnimacionOrigenAvanza);
    EXPECT_FALSE(instancia.PrepararMezcla(origen.data(), destino.data(), &peso));
    objeto.MezclarAnimacion(7, 0, false, 0, 10, 1.0f);
    EXPECT_EQ(objeto.DarAnimacionActual(), -1);
    EXPECT_EQ(instancia.DarAnimacion(), nullptr);
    EXPECT_FALSE(instancia.DarFlags() & kAnimacionMezclando);
}

TEST_F(ObjetoGraficoTest, TextureSlotsTakeVariantsOnlyForTheFourSlots) {
    const CInstanciaModelo& instancia = objeto.DarInstancia();
    CTextura* antes = instancia.DarTexturaHueco(0);
    ASSERT_NE(antes, nullptr);
    EXPECT_EQ(instancia.DarIndiceHueco(0), modelo.DarSubmalla(0, 0)->indiceDefecto);
    // Valid slots run from 0 to 3, so these are the nearest indices on either side. Neither call
    // may touch a slot: the first keeps its texture and the others stay empty.
    for (int hueco : {4, -1}) {
        objeto.PonerTextura(hueco, 1);
        for (int i = 0; i < kHuecosTextura; i++) {
            EXPECT_EQ(instancia.DarTexturaHueco(i), i == 0 ? antes : nullptr);
        }
    }
    EXPECT_EQ(objeto.DarNumTexturas(), 1);
    objeto.PonerObjetoPorNombre("animada");
    EXPECT_EQ(objeto.DarObjeto(), 1);
    // An unknown name selects object 0 rather than keeping object 1, which was chosen just before.
    objeto.PonerObjetoPorNombre("no_hay");
    EXPECT_EQ(objeto.DarObjeto(), 0);
}

TEST_F(ObjetoGraficoTest, ObjectsUnlinkFromTheirList) {
    TListaObjetosGraficos lista;
    CObjetoGrafico otro;
    ASSERT_EQ(otro.Init(&modelo, nullptr), 0);
    objeto.Enlazar(&lista, nullptr);
    // The second argument is the object to follow; the null one above put objeto at the head.
    // Unlinking the head must therefore move the list's start to otro.
    otro.Enlazar(&lista, &objeto);
    EXPECT_EQ(lista.primero, &objeto);
    EXPECT_EQ(objeto.DarSiguiente(), &otro);
    objeto.Desenlazar();
    EXPECT_EQ(lista.primero, &otro);
    EXPECT_FALSE(objeto.IsIniciado());
    otro.Desenlazar();
    EXPECT_EQ(lista.primero, nullptr);
}

// The pose of a two-bone chain: the root turned a quarter about z, the tip keyed from no turn to a
// quarter about x over 10 frames, the instance at (10, 0, 0) turned a quarter about y.
class PoseTest : public prueba::EntornoModelos {
protected:
    void Preparar(std::vector<pba::TPistaHuesoPBA> pistas) {
        pba::TModeloPBA datos = prueba::ModeloBase();
        datos.animaciones = {{"GIRO", 10, std::move(pistas), {}}};
        ASSERT_EQ(Cargar(datos), 0);
        ASSERT_EQ(objeto.Init(&modelo, nullptr), 0);
        objeto.PonerTransformacion(Giro(kMedioPi, {0, 1, 0}), CrearVector3(10, 0, 0));
    }
    void TearDown() override {
        objeto.DarInstancia().End();
        EntornoModelos::TearDown();
    }
    static void Cerca(const TVector3& a, const TVector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.z, b.z, 1e-5f);
    }
    // Where the bone's rotation takes the y axis.
    TVector3 EjeY(int32_t hueso) {
        // A turn about y leaves this axis where it is, so the instance's own quarter turn shows
        // here only when a bone has tipped the axis away first.
        TTransformacion t;
        objeto.DarTransformacionHueso(hueso, &t);
        TVector3 eje;
        CrearVector3(0, 1, 0).Rotar(t.orientacion, &eje);
        return eje;
    }
    TVector3 Posicion(int32_t hueso) {
        TTransformacion t;
        objeto.DarTransformacionHueso(hueso, &t);
        return t.posicion;
    }

    CObjetoGrafico objeto;
};

// Its single key, at frame 0, holds the quarter turn for the whole animation.
const pba::TPistaHuesoPBA kRaizGirada{0, kPistaRotacion, -1, {0, 0, 0},
                                      {{0, Giro(kMedioPi, {0, 0, 1}), {}}}};

TEST_F(PoseTest, AnAnimatedChainComposesEachBoneOntoItsParent) {
    const pba::TPistaHuesoPBA punta{1, kPistaTransformacion, -1, {},
                                    {{0, TCuaternion{}, {0, 1, 0}},
                                     {10, Giro(kMedioPi, {1, 0, 0}), {0, 3, 0}}}};
    Preparar({kRaizGirada, punta});
    // Frame 5 is halfway, so the tip's offset is (0, 2, 0), between (0, 1, 0) and (0, 3, 0). The
    // root's turn about z takes it to (-2, 0, 0), the instance's turn about y to (0, 0, 2), and
    // adding (10, 0, 0) gives (10, 0, 2).
    objeto.PonerAnimacion(0, 5, false, 1.0f);
    // The root: turned about z, then about y; at the instance's position.
    Cerca(Posicion(0), CrearVector3(10, 0, 0));
    Cerca(EjeY(0), CrearVector3(0, 0, 1));
    // The tip halfway: its joint (0, 2, 0) from the root, turned with it; its own eighth turn
    // about x first.
    Cerca(Posicion(1), CrearVector3(10, 0, 2));
    Cerca(EjeY(1), CrearVector3(0.70710677f, 0, 0.70710677f));
    EXPECT_TRUE(objeto.DarInstancia().IsPoseValida());
    // The pose worked out for the queries above is kept until the frame changes. Without this
    // invalidation the next query would still place the tip at z = 2 instead of 3.
    objeto.PonerFrame(10);
    EXPECT_FALSE(objeto.DarInstancia().IsPoseValida());
    Cerca(Posicion(1), CrearVector3(10, 0, 3));
}

TEST_F(PoseTest, ABoneWithoutATrackSitsAtItsParentsOriginWithItsRotation) {
    Preparar({kRaizGirada});
    objeto.PonerAnimacion(0, 0, false, 1.0f);
    // While an animation plays, a bone with no track does not fall back on its rest offset of (0,
    // 1, 0); it coincides with its parent.
    Cerca(Posicion(1), Posicion(0));
    Cerca(EjeY(1), EjeY(0));
}

TEST_F(PoseTest, WithoutAnAnimationEveryBoneTakesItsRestPosePlacedByTheInstance) {
    Preparar({kRaizGirada});
    Cerca(Posicion(0), CrearVector3(10, 0, 0));
    // The root's track is not applied when nothing plays. The tip's rest offset (0, 1, 0) lies on
    // the axis of the instance's turn, so only the position is added: (10, 1, 0).
    Cerca(Posicion(1), CrearVector3(10, 1, 0));
    Cerca(EjeY(1), CrearVector3(0, 1, 0));
    // A bone the model has not gives the instance's own transform.
    Cerca(Posicion(5), CrearVector3(10, 0, 0));
}

TEST_F(PoseTest, BonesFromAPoolStayThereAfterTheEnd) {
    Preparar({kRaizGirada});
    // Declared before conPool so that it outlives the object whose bone matrices lie in its
    // memory.
    CPoolMemoria pool;
    ASSERT_EQ(pool.Init(4096), 0);
    CObjetoGrafico conPool;
    ASSERT_EQ(conPool.Init(&modelo, &pool), 0);
    EXPECT_TRUE(pool.ContieneEnBloqueNuevo(conPool.DarInstancia().DarMatrices()));
    conPool.PonerTransformacion(TCuaternion{}, CrearVector3(1, 2, 3));
    TTransformacion t;
    conPool.DarTransformacionHueso(1, &t);
    Cerca(t.posicion, CrearVector3(1, 3, 3));
    conPool.DarInstancia().End();
}

}  // namespace
