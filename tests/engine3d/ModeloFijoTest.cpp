// Fixed objects placed in world space at their bone, and the model buffers refilled from the
// file after a device loss.
#include <gtest/gtest.h>

#include "base/Transformacion.h"
#include "tests/engine3d/EntornoModelos.h"

namespace {

// A fixed mesh has no vertex buffer until `ColocarObjetoFijo` places it; the tests compare the
// buffer's contents with positions worked out by hand.
class ModeloFijoTest : public prueba::EntornoModelos {
protected:
    // The model's first mesh named after the bone "punta", one unit up the root.
    pba::TModeloPBA ModeloEnPunta() {
        pba::TModeloPBA datos = prueba::ModeloBase();
        // The load hangs a mesh on the bone of the same name, so renaming it is enough to bring
        // the bone's offset into the placement.
        datos.objetos[0].nombre = "punta";
        return datos;
    }
    // Copies `n` vertices from `desde` on while the buffer is locked, so the result stays valid
    // after the buffer is released. A failed lock gives an empty vector, which is why callers
    // check the size before they index. The range itself is not checked against the buffer.
    static std::vector<TVerticeModelo> Contenido(CBufferVertices& buffer, uint32_t desde,
                                                 uint32_t n) {
        void* datos = nullptr;
        std::vector<TVerticeModelo> salida;
        if (buffer.Bloquear(0, &datos) == 0) {
            const auto* v = static_cast<const TVerticeModelo*>(datos) + desde;
            salida.assign(v, v + n);
            (void)buffer.Desbloquear();
        }
        return salida;
    }
    // The cast is unchecked: it holds only after a load with `kCargaObjetosFijos`.
    TMallaFija& Fija() { return *static_cast<TMallaFija*>(modelo.DarRegistroObjeto(0)); }
};

TEST_F(ModeloFijoTest, AFixedObjectIsPlacedAtTheTransformComposedWithItsBone) {
    ASSERT_EQ(Cargar(ModeloEnPunta(), kCargaObjetosFijos), 0);
    ASSERT_EQ(modelo.DarTipoObjeto(0), kMallaFija);
    TTransformacion t;
    t.orientacion.RotacionY(3.14159265f / 2);
    t.posicion = CrearVector3(5, 0, 0);
    ASSERT_EQ(modelo.ColocarObjetoFijo(0, nullptr, t), 0);
    ASSERT_TRUE(Fija().buffer);
    const auto v = Contenido(*Fija().buffer, 0, 4);
    ASSERT_EQ(v.size(), 4u);
    // (0, 1, 0) of the quad: the bone lifts it one more unit; the turn leaves y alone.
    EXPECT_NEAR(v[0].x, 5.0f, 1e-5f);
    EXPECT_NEAR(v[0].y, 2.0f, 1e-5f);
    EXPECT_NEAR(v[0].z, 0.0f, 1e-5f);
    // (1, 1, 0) turns a quarter round y.
    EXPECT_NEAR(std::fabs(v[1].z), 1.0f, 1e-5f);
    // The load gathers the vertices in this list and the placement empties it, so a later
    // placement has to go back to the model file.
    EXPECT_TRUE(Fija().vertices.empty()) << "the vertices live in the buffer only";
}

TEST_F(ModeloFijoTest, AfterADeviceLossAPlacedObjectHasTheSameWorldPositions) {
    ASSERT_EQ(Cargar(ModeloEnPunta(), kCargaObjetosFijos), 0);
    const TTransformacion t{TCuaternion{}, CrearVector3(3, 0, 7)};
    ASSERT_EQ(modelo.ColocarObjetoFijo(0, nullptr, t), 0);
    const auto antes = Contenido(*Fija().buffer, 0, 4);
    // Dropping the buffer stands for the device loss. `Restaurar` receives no transform, so the
    // object must have kept the one it was placed with.
    modelo.LiberarBuffersFijos();
    EXPECT_FALSE(Fija().buffer);
    ASSERT_EQ(modelo.Restaurar(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
    ASSERT_TRUE(Fija().buffer);
    const auto despues = Contenido(*Fija().buffer, 0, 4);
    ASSERT_EQ(despues.size(), antes.size());
    for (size_t i = 0; i < antes.size(); i++) {
        EXPECT_FLOAT_EQ(despues[i].x, antes[i].x) << i;
        EXPECT_FLOAT_EQ(despues[i].y, antes[i].y) << i;
        EXPECT_FLOAT_EQ(despues[i].z, antes[i].z) << i;
    }
    // Placed again, it reads its vertices anew.
    ASSERT_EQ(modelo.ColocarObjetoFijo(0, nullptr, {TCuaternion{}, CrearVector3(4, 0, 7)}), 0);
    // The new transform replaces the old one: moving from x 3 to x 4 shifts the vertex by 1.
    // Applied on top of the placed vertices it would have shifted it by 4.
    EXPECT_FLOAT_EQ(Contenido(*Fija().buffer, 0, 1)[0].x, antes[0].x + 1.0f);
}

TEST_F(ModeloFijoTest, ARestoreRefillsRigidMeshesWithTheirDarkenedCopies) {
    ASSERT_EQ(Cargar(prueba::ModeloBase(), kCargaOscurecidas), 0);
    auto& malla = *static_cast<TMallaEstatica*>(modelo.DarRegistroObjeto(0));
    TSubmallaEstatica& s = malla.submallas[0];
    ASSERT_NE(s.compartido, nullptr);
    // What the device lost: zeros.
    void* datos = nullptr;
    ASSERT_EQ(s.compartido->buffer.Bloquear(0, &datos), 0);
    // Twice the vertex count, because the darkened copies lie directly after the plain vertices
    // and both halves must be refilled.
    std::fill_n(static_cast<TVerticeModelo*>(datos) + s.primerVertice, 2 * s.numVertices,
                TVerticeModelo{});
    (void)s.compartido->buffer.Desbloquear();
    ASSERT_EQ(modelo.Restaurar(pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw()), 0);
    ASSERT_EQ(s.compartido->buffer.Bloquear(0, &datos), 0);
    const auto* v = static_cast<const TVerticeModelo*>(datos) + s.primerVertice;
    EXPECT_EQ(v[0].color, 0xFF404040u);
    EXPECT_FLOAT_EQ(v[0].y, 1.0f);
    // Vertex 0 of the darkened half: 0x40 in each colour halves to 0x20, alpha stays 0xFF, and the
    // position is that of the plain vertex.
    EXPECT_EQ(v[s.numVertices].color, OscurecerColor(0xFF404040u));
    EXPECT_FLOAT_EQ(v[s.numVertices].y, 1.0f);
    (void)s.compartido->buffer.Desbloquear();
}

TEST_F(ModeloFijoTest, TheAlphaMaterialsFollowTheEngineOptionAgain) {
    pba::TModeloPBA datos = prueba::ModeloBase();
    datos.objetos[0].submallas[0].tipoMaterial = 1;
    ASSERT_EQ(Cargar(datos), 0);
    EXPECT_EQ(modelo.DarEstadoSubmalla(0, 0), 0x50022u);
    PonerFlagsMotor(kMotorAlfaTest);
    // The state words are refreshed in the loaded model without reading it again. The material's
    // alpha bit, 0x40000, is in both words; the rest goes from 0x10022 to 0x210028.
    modelo.ActualizarMaterialesAlfa();
    EXPECT_EQ(modelo.DarEstadoSubmalla(0, 0), 0x250028u);
}

}  // namespace
