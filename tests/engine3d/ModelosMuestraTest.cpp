// The generated sample models read back with the real reader: every catalogue model has its file,
// and the file agrees with the catalogue the simulation plays on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "defs/DefModelo.h"
#include "defs/Definiciones.h"
#include "engine3d/EntornoModelos.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/EscritorioPrueba.h"

namespace {

class ModelosMuestraTest : public prueba::EntornoModelos {
protected:
    void SetUp() override {
        EntornoModelos::SetUp();
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        ReiniciarDefiniciones();
        CargarDefModelos(kFicheroModelos);
    }
    void TearDown() override {
        LiberarDefiniciones();
        PonerRaizDatos(raizAnterior.c_str());
        EntornoModelos::TearDown();
    }

    struct TCaja {
        TVector3 minimo;
        TVector3 maximo;
    };
    // The box around every vertex of the named mesh of the loaded model, as the file holds them.
    TCaja CajaObjeto(const char* objeto) {
        const int32_t indice = modelo.DarIndiceObjeto(objeto);
        TCaja caja{CrearVector3(1e9f, 1e9f, 1e9f), CrearVector3(-1e9f, -1e9f, -1e9f)};
        EXPECT_GT(modelo.DarNumSubmallas(indice), 0) << objeto;
        for (int32_t s = 0; s < modelo.DarNumSubmallas(indice); s++) {
            std::vector<TVerticeModelo> vertices;
            (void)modelo.LeerVertices(indice, s, &vertices);
            EXPECT_FALSE(vertices.empty()) << objeto;
            for (const TVerticeModelo& v : vertices) {
                caja.minimo = CrearVector3(std::fmin(caja.minimo.x, v.x),
                                           std::fmin(caja.minimo.y, v.y),
                                           std::fmin(caja.minimo.z, v.z));
                caja.maximo = CrearVector3(std::fmax(caja.maximo.x, v.x),
                                           std::fmax(caja.maximo.y, v.y),
                                           std::fmax(caja.maximo.z, v.z));
            }
        }
        return caja;
    }

    // Loads a model of the sample tree as the scenery does.
    int CargarMuestra(const char* nombre) {
        return CargarModeloPBA(&modelo, ".\\OBJ\\", nombre, &cache, pantalla.DarRenderDevice(),
                               pantalla.display.DarDirectDraw(), nullptr, 0);
    }

    CEscritorioPrueba escritorio;
    std::string raizAnterior;
};

TEST_F(ModelosMuestraTest, EveryCatalogueModelHasAFileThatAgreesWithIt) {
    ASSERT_GT(DarListaDefModelos()->DarNumElementos(), 0);
    for (auto* nodo = DarListaDefModelos()->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TDefModelo& def = *nodo->elemento;
        SCOPED_TRACE(def.nombre);
        ASSERT_EQ(CargarMuestra(def.nombre), 0);
        ASSERT_EQ(modelo.DarNumAnimaciones(), def.DarNumAnimaciones());
        for (int i = 0; i < def.DarNumAnimaciones(); i++) {
            const TAnimacion* animacion = modelo.DarAnimacion(i);
            EXPECT_STREQ(animacion->nombre.texto, def.animaciones[i].nombre);
            EXPECT_EQ(animacion->numFrames, def.DarNumFrames(i)) << def.animaciones[i].nombre;
        }
        ASSERT_EQ(modelo.DarNumObjetos(), def.DarNumObjetos());
        for (int i = 0; i < def.DarNumObjetos(); i++) {
            EXPECT_STREQ(modelo.DarRegistroObjeto(i)->nombre.texto, def.objetos[i].nombre);
            EXPECT_EQ(modelo.DarNumTexturas(i), def.DarNumTexturas(i)) << def.objetos[i].nombre;
        }
    }
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(ModelosMuestraTest, FiguresWalkOnTenBonesAndMachinesHangOnTheirBone) {
    ASSERT_EQ(CargarMuestra("legionario"), 0);
    EXPECT_EQ(modelo.DarNumHuesos(), 10);
    EXPECT_EQ(modelo.DarTipoObjeto(modelo.DarIndiceObjeto("cuerpo")), kMallaHuesos);
    const int32_t gladius = modelo.DarIndiceObjeto("gladius");
    EXPECT_EQ(static_cast<TMallaEstatica*>(modelo.DarRegistroObjeto(gladius))->indiceHueso,
              modelo.DarIndiceHueso("gladius"));
    // Walking swings the legs 30 degrees each way: widest at the start and halfway.
    const TAnimacion* andar = modelo.BuscarAnimacion("ANDAR");
    ASSERT_NE(andar, nullptr);
    const TPistaHueso& pierna = andar->pistas[size_t(modelo.DarIndiceHueso("pierna_dcha"))];
    ASSERT_EQ(pierna.claves.size(), 5u);
    for (size_t clave : {0u, 2u, 4u}) {
        EXPECT_NEAR(2.0f * std::acos(pierna.claves[clave].rotacion.w), modelos_muestra::kPi / 6.0f,
                    1e-4f);
    }
    // Forward at the start, back halfway.
    EXPECT_LT(pierna.claves[0].rotacion.x * pierna.claves[2].rotacion.x, 0.0f);

    ASSERT_EQ(CargarMuestra("catapulta"), 0);
    EXPECT_EQ(modelo.DarTipoObjeto(0), kMallaEstatica);
    EXPECT_EQ(static_cast<TMallaEstatica*>(modelo.DarRegistroObjeto(0))->indiceHueso, 0);
    ASSERT_EQ(CargarMuestra("pajaro"), 0);
    EXPECT_EQ(modelo.DarTipoObjeto(0), kMallaAnimada);
    EXPECT_NE(modelo.BuscarAnimacion("VOLAR")->DarPistaVertices(0), nullptr);
    ASSERT_EQ(CargarMuestra("VACIO"), 0);
    EXPECT_EQ(modelo.DarNumSubmallas(0), 0);
}

// Every triangle of a box or a prism turns clockwise seen from outside (the device's front
// faces), and each corner's normal points the same way: a face turned inwards would be culled and
// leave a hole in the figure.
TEST(CajasMuestraTest, EveryFaceOfABoxOrAPrismLooksOutwards) {
    using modelos_muestra::Caja;
    using modelos_muestra::Prisma;
    struct TCaso {
        const char* nombre;
        modelos_muestra::TCaja caja;
        size_t triangulos;
    };
    constexpr uint32_t kSinTapas = modelos_muestra::kCaraArriba | modelos_muestra::kCaraAbajo;
    const TCaso casos[] = {
        {"box", Caja(-0.2f, 0.0f, -0.1f, 0.2f, 0.5f, 0.1f), 12},
        {"limb along y", Prisma(-0.07f, -0.3f, -0.07f, 0.07f, 0.0f, 0.07f), 8},
        {"limb, no top", Prisma(-0.08f, -0.82f, -0.08f, 0.08f, 0.0f, 0.08f,
                                modelos_muestra::kCaraArriba), 7},
        {"spear along z", Prisma(-0.025f, -0.025f, -0.6f, 0.025f, 0.025f, 1.2f, kSinTapas), 6},
        {"beam along x", Prisma(-1.0f, 0.1f, 0.2f, 1.0f, 0.3f, 0.3f), 8},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::vector<TVector3> puntos, normales;
        std::vector<uint16_t> indices;
        int32_t n = 0;
        modelos_muestra::AnyadirCaja(
            caso.caja,
            [&](const TVector3& p, const TVector3& normal, float, float) {
                puntos.push_back(p);
                normales.push_back(normal);
            },
            &indices, &n);
        ASSERT_EQ(indices.size(), 3 * caso.triangulos);
        ASSERT_EQ(size_t(n), puntos.size());
        const TVector3 centro = caso.caja.minimo.Sumar(caso.caja.maximo).Escalar(0.5f);
        for (size_t t = 0; t < indices.size(); t += 3) {
            const TVector3& a = puntos[indices[t]];
            const TVector3 giro = puntos[indices[t + 1]].Restar(a).ProductoVectorial(
                puntos[indices[t + 2]].Restar(a));
            const TVector3 fuera =
                a.Sumar(puntos[indices[t + 1]]).Sumar(puntos[indices[t + 2]]).Escalar(1.0f / 3.0f)
                    .Restar(centro);
            EXPECT_GT(giro.ProductoEscalar(fuera), 0.0f) << "triangle " << t / 3;
            EXPECT_GT(normales[indices[t]].ProductoEscalar(giro), 0.0f) << "triangle " << t / 3;
        }
    }
}

// The gate's roof stands where the gate does, in the same frame: it must sit on the gate's top,
// over the gate, whole or fallen in, not on the ground beside it.
TEST_F(ModelosMuestraTest, TheGatesRoofSitsOnTheGatesTopOverTheGate) {
    ASSERT_EQ(CargarMuestra("puerta"), 0);
    const TCaja puerta = CajaObjeto("hueco");
    ASSERT_EQ(CargarMuestra("tejado"), 0);
    for (const char* objeto : {"tejado", "tejado_roto"}) {
        SCOPED_TRACE(objeto);
        const TCaja tejado = CajaObjeto(objeto);
        EXPECT_NEAR(tejado.minimo.y, puerta.maximo.y, 1e-4f);
        // Its eaves overhang the gate a little, no more.
        constexpr float kAlero = 0.25f;
        EXPECT_GE(tejado.minimo.x, puerta.minimo.x - kAlero);
        EXPECT_LE(tejado.maximo.x, puerta.maximo.x + kAlero);
        EXPECT_GE(tejado.minimo.z, puerta.minimo.z - kAlero);
        EXPECT_LE(tejado.maximo.z, puerta.maximo.z + kAlero);
        // Over both posts and across the whole lintel.
        EXPECT_LE(tejado.minimo.x, puerta.minimo.x);
        EXPECT_GE(tejado.maximo.x, puerta.maximo.x);
    }
    // The whole roof covers the gate from post to post.
    const TCaja tejado = CajaObjeto("tejado");
    EXPECT_LE(tejado.minimo.z, puerta.minimo.z);
    EXPECT_GE(tejado.maximo.z, puerta.maximo.z);
}

}  // namespace

// Every gesture a live soldier or villager plays keeps the figure on its feet: the pelvis and the
// back lean less than 45 degrees together and the pelvis stays above knee height. Only the death
// lays it flat; a hiding soldier lying like a corpse reads as dead to the player.
TEST(PosturasMuestraTest, EveryLiveGestureOfAFigureStaysUpright) {
    using namespace modelos_muestra;
    constexpr float kInclinacionMaxima = kPi / 4.0f;
    constexpr float kPelvisMinima = 0.4f;
    const auto maximo = [](const TMovimiento& m, float valor) {
        float mayor = 0.0f;
        for (int i = 0; i <= kCuartos; i++) {
            mayor = std::fmax(mayor, std::fabs(valor * Curva(m.curva, float(i) / kCuartos)));
        }
        return mayor;
    };
    for (const TModeloMuestra& m : Modelos()) {
        if (m.forma != EForma::Soldado) {
            continue;
        }
        Animaciones animaciones = m.objetos.empty() ? kAnimacionesAldeano : kAnimacionesSoldado;
        animaciones.insert(animaciones.end(), m.animaciones.begin(), m.animaciones.end());
        for (const TAnimacionMuestra& a : animaciones) {
            if (Empieza(a.nombre, "MORIR")) {
                continue;
            }
            SCOPED_TRACE(std::string(m.nombre) + " " + a.nombre);
            const TMovimiento pelvis = GestoFigura(a.nombre, "pelvis");
            const TMovimiento torso = GestoFigura(a.nombre, "torso");
            EXPECT_LT(maximo(pelvis, pelvis.amplitud) + maximo(torso, torso.amplitud),
                      kInclinacionMaxima);
            EXPECT_GT(kAltoPelvis - maximo(pelvis, pelvis.traslacion.y), kPelvisMinima);
        }
    }
}
