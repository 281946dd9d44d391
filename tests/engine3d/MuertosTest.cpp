// The corpses on the recording display: definitions read from a "Def\muertos.dat" written into a
// temporary data root beside the sample corpse pictures, bodies from small models, and a terrain
// visibility record the cases fill. The camera sits at the origin looking along +z.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tools/MuertosMuestra.h"
#include "base/EscritorioPrueba.h"
#include "base/SistemaFicheros.h"
#include "engine3d/EntornoModelos.h"
#include "engine3d/models/Muertos.h"
#include "engine3d/models/ObjetoGrafico.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/textures/LectorImagenes.h"

namespace {

using prueba::Dibujos;
using prueba::TDibujo;

constexpr int32_t kAnchoMapa = 16;

// A definition with a picture and all three shadow keywords, and its CRLF file.
std::string Unidad(const std::string& motor, const std::string& resto) {
    return "*UNIDAD\r\n{\r\n\t*MOTOR " + motor + "\r\n" + resto + "}\r\n";
}
std::string Fichero(const std::string& unidades) {
    return "{\r\n*TEXTURA_SOMBRAS SombrasMuertos.tga\r\n" + unidades + "}\r\n";
}
const std::string kCompleta =
    "\t*TEXTURA 2 Muertos.tga\r\n\t*TAM 0.25 0.5\r\n\t*OFFSET 0 0 0\r\n"
    "\t*TAM_SOMBRA 0.3 0.6\r\n\t*OFFSET_SOMBRA 0.1 0 0\r\n\t*ID_SOMBRA 1\r\n";

class MuertosTest : public prueba::EntornoModelos {
protected:
    void SetUp() override {
        EntornoModelos::SetUp();
        std::string error;
        ASSERT_TRUE(muertos_muestra::Generar(carpeta.Ruta(), error)) << error;
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(carpeta.Ruta().c_str());
        ASSERT_EQ(cacheFX.Init(&lectorFX, pantalla.DarRenderDevice(),
                               pantalla.display.DarDirectDraw(), 0),
                  0);
        brillos.assign(size_t(2 * kAnchoMapa + 1) * size_t(2 * kAnchoMapa + 1), 255);
        malla.ancho = malla.alto = kAnchoMapa;
        malla.brillos = brillos.data();
    }
    void TearDown() override {
        muertos.End();
        objetos.clear();
        cacheFX.End();
        PonerRaizDatos(raizAnterior.c_str());
        EntornoModelos::TearDown();
    }

    int32_t Iniciar(const std::string& texto) {
        carpeta.Escribir("Def/muertos.dat", texto);
        return muertos.Init("Def\\muertos.dat", &cacheFX);
    }
    // A model whose second mesh is vertex-animated and third a bone skin, with an animation
    // that moves the tip bone, loaded once.
    void CargarModelo() {
        pba::TModeloPBA datos = prueba::ModeloBase();
        datos.objetos.push_back(prueba::MallaAnimada({3}));
        datos.objetos.push_back(prueba::MallaHuesos());
        // A skin of three sub-meshes, as a soldier's with its tunic third.
        pba::TObjetoPBA vestida = prueba::MallaHuesos();
        vestida.nombre = "vestida";
        vestida.submallas.resize(3, vestida.submallas[0]);
        datos.objetos.push_back(vestida);
        datos.animaciones = {{"A", 10,
                              {{0, kPistaRotacion, -1, {0, 0, 0}, {{0, {}, {}}}},
                               {1, kPistaRotacion, -1, {1, 1, 0}, {{0, {}, {}}}}},
                              {}}};
        ASSERT_EQ(Cargar(datos), 0);
    }
    static constexpr int32_t kObjetoAnimado = 1;
    static constexpr int32_t kObjetoPiel = 2;
    static constexpr int32_t kObjetoVestido = 3;
    // A body showing the model's object (the animated mesh unless told) at (x, 0, z), posed.
    CObjetoGrafico* Cuerpo(float x, float z, int32_t mostrado = kObjetoAnimado) {
        objetos.push_back(std::make_unique<CObjetoGrafico>());
        CObjetoGrafico* objeto = objetos.back().get();
        EXPECT_EQ(objeto->Init(&modelo, nullptr), 0);
        objeto->PonerObjeto(mostrado);
        objeto->PonerTransformacion(TCuaternion{}, CrearVector3(x, 0, z));
        objeto->PonerAnimacion(0, 0, false, 1.0f);
        return objeto;
    }
    int32_t Plano(const char* motor, int32_t variante, float x, float z) {
        return muertos.Anyadir(motor, variante, TCuaternion{}, CrearVector3(x, 0, z), nullptr,
                               kAnchoMapa);
    }
    // One frame at that game time; the draws it made.
    std::vector<TDibujo> Frame(int32_t tiempo, int32_t opciones = kMuertosSinTestVista) {
        Dibujos().clear();
        muertos.PonerTiempo(tiempo);
        muertos.Render(&pantalla.contexto, malla, opciones);
        return Dibujos();
    }
    // The quads' draws (flat corpses and shadows) or the bodies' (three vertices).
    static std::vector<TDibujo> Quads(const std::vector<TDibujo>& dibujos) {
        return Filtrar(dibujos, true);
    }
    static std::vector<TDibujo> Cuerpos(const std::vector<TDibujo>& dibujos) {
        return Filtrar(dibujos, false);
    }
    static std::vector<TDibujo> Filtrar(const std::vector<TDibujo>& dibujos, bool quads) {
        std::vector<TDibujo> salida;
        for (const TDibujo& d : dibujos) {
            if ((d.NumVertices() % 4 == 0) == quads) {
                salida.push_back(d);
            }
        }
        return salida;
    }

    CEscritorioPrueba escritorio;
    std::string raizAnterior;
    CLectorImagenes lectorFX;
    CCacheTexturas cacheFX;
    CMuertos muertos;
    std::vector<uint8_t> brillos;
    TMallaTerreno malla;
    std::vector<std::unique_ptr<CObjetoGrafico>> objetos;
};

TEST_F(MuertosTest, TheFileGivesDefinitionsSlotsAndShadowsAsItsKeywordsSay) {
    const std::string largo(40, 'm');
    const std::string texto = Fichero(
        Unidad("lobo", kCompleta) +
        Unidad("sin_id", "\t*TEXTURA 0 Muertos.tga\r\n\t*TAM_SOMBRA 1 1\r\n"
                         "\t*OFFSET_SOMBRA 0 0 0\r\n") +
        Unidad("sin_textura", "\t*TAM 1 1\r\n") + Unidad(largo, kCompleta));
    ASSERT_EQ(Iniciar(texto), 0);
    ASSERT_EQ(muertos.DarNumDefiniciones(), 4);
    EXPECT_NE(muertos.DarTexturaSombras(), nullptr);
    // Both pictured definitions share the atlas: one slot.
    EXPECT_EQ(muertos.DarNumHuecos(), 1);
    const struct {
        const char* motor;
        bool sombra;
        int32_t hueco;
    } casos[] = {{"lobo", true, 0}, {"sin_id", false, 0}, {"sin_textura", false, -1}};
    for (const auto& c : casos) {
        const TDefinicionMuerto* d = muertos.BuscarDefinicion(c.motor);
        ASSERT_NE(d, nullptr) << c.motor;
        EXPECT_EQ(d->conSombra, c.sombra) << c.motor;
        EXPECT_EQ(d->hueco, c.hueco) << c.motor;
    }
    EXPECT_STREQ(muertos.BuscarDefinicion("lobo")->textura, "FX\\Muertos.tga");
    EXPECT_FLOAT_EQ(muertos.BuscarDefinicion("lobo")->mitadFondo, 0.5f);
    // A unit model name is cut to 31 characters.
    EXPECT_NE(muertos.BuscarDefinicion(largo.substr(0, 31).c_str()), nullptr);
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(MuertosTest, BadPictureNamesAreRefusedWithAMessageAndExtraDefinitionsIgnored) {
    const std::string largo(260, 'x');
    std::string unidades = Unidad("fuera", "\t*TEXTURA 0 ..\\..\\secreto.tga\r\n") +
                           Unidad("largo", "\t*TEXTURA 0 " + largo + "\r\n");
    for (int i = 2; i < 70; i++) {
        unidades += Unidad("u" + std::to_string(i), "\t*TAM 1 1\r\n");
    }
    ASSERT_EQ(Iniciar(Fichero(unidades)), 0);
    EXPECT_EQ(muertos.DarNumDefiniciones(), kMaxDefinicionesMuerto);
    EXPECT_EQ(muertos.BuscarDefinicion("u64"), nullptr);
    EXPECT_NE(muertos.BuscarDefinicion("u63"), nullptr);
    for (const char* motor : {"fuera", "largo"}) {
        EXPECT_STREQ(muertos.BuscarDefinicion(motor)->textura, "") << motor;
        EXPECT_EQ(muertos.BuscarDefinicion(motor)->hueco, -1) << motor;
    }
    ASSERT_EQ(escritorio.cajas.size(), 2u);
    EXPECT_EQ(escritorio.cajas[0].texto, "Def\\muertos.dat: imagen no valida: ..\\..\\secreto.tga");
}

TEST_F(MuertosTest, AMissingFileOrPictureFailsTheStartAndLeavesNothing) {
    EXPECT_EQ(muertos.Init("Def\\muertos.dat", &cacheFX), 1);
    EXPECT_EQ(Iniciar(Fichero(Unidad("lobo", "\t*TEXTURA 0 Falta.tga\r\n"))), 1);
    EXPECT_FALSE(muertos.IsIniciado());
    EXPECT_EQ(muertos.DarNumDefiniciones(), 0);
    // A missing shadow picture only means no shadows.
    carpeta.Escribir("Def/muertos.dat", "{\r\n*TEXTURA_SOMBRAS Nada.tga\r\n" +
                                            Unidad("lobo", kCompleta) + "}\r\n");
    ASSERT_EQ(muertos.Init("Def\\muertos.dat", &cacheFX), 0);
    EXPECT_EQ(muertos.DarTexturaSombras(), nullptr);
}

TEST_F(MuertosTest, AFlatCorpseTakesItsVariantsAtlasPicture) {
    ASSERT_EQ(Iniciar(Fichero(Unidad("lobo", kCompleta))), 0);
    EXPECT_EQ(Plano("ciervo", 0, 2, 2), 1);
    EXPECT_EQ(muertos.DarNumPlanos(), 0);
    // Picture = first picture 2 + variant.
    const struct {
        int32_t variante;
        float u0, v0;
    } casos[] = {{5, 0.75f, 0.25f}, {0, 0.5f, 0.0f}, {2, 0.0f, 0.25f}};
    float x = 1.0f;
    for (const auto& c : casos) {
        ASSERT_EQ(Plano("lobo", c.variante, x, 2), 0);
        const TMuertoPlano* plano = muertos.DarPlanos(0).front();
        const float us[4] = {c.u0, c.u0 + 0.25f, c.u0 + 0.25f, c.u0};
        const float vs[4] = {c.v0, c.v0, c.v0 + 0.25f, c.v0 + 0.25f};
        for (int k = 0; k < 4; k++) {
            EXPECT_FLOAT_EQ(plano->quad.v[k].u, us[k]) << c.variante << " corner " << k;
            EXPECT_FLOAT_EQ(plano->quad.v[k].v, vs[k]) << c.variante << " corner " << k;
        }
        // Corners (-w, h), (w, h), (w, -h), (-w, -h) around the position.
        EXPECT_FLOAT_EQ(plano->quad.v[0].x, x - 0.25f);
        EXPECT_FLOAT_EQ(plano->quad.v[0].z, 2.5f);
        EXPECT_FALSE(plano->conSombra);
        x += 1.0f;
    }
}

TEST_F(MuertosTest, FlatCorpsesFadeInAndShowOnlyOnSeenGround) {
    ASSERT_EQ(Iniciar(Fichero(Unidad("lobo", kCompleta))), 0);
    Frame(0);
    ASSERT_EQ(Plano("lobo", 0, 3.2f, 4.7f), 0);
    // The point (3, 4) is sample (6, 8).
    const size_t muestra = size_t(8 * (2 * kAnchoMapa + 1) + 6);
    const struct {
        uint8_t brillo;
        int32_t tiempo;
        size_t dibujos;
        uint32_t alfa;
    } casos[] = {{255, 500, 1, 63}, {128, 1000, 0, 0}, {129, 1000, 1, 127}, {255, 4000, 1, 255}};
    for (const auto& c : casos) {
        brillos[muestra] = c.brillo;
        const std::vector<TDibujo> planos = Quads(Frame(c.tiempo));
        ASSERT_EQ(planos.size(), c.dibujos) << int(c.brillo) << " at " << c.tiempo;
        if (c.dibujos) {
            ASSERT_EQ(planos[0].NumVertices(), 4u);
            EXPECT_EQ(planos[0].Vertice<TVerticeTextura>(0).color, c.alfa << 24 | 0xFFFFFF);
        }
    }
}

TEST_F(MuertosTest, AFlatCorpseOutOfSightGoesAfterThirtySeconds) {
    ASSERT_EQ(Iniciar(Fichero(Unidad("lobo", kCompleta))), 0);
    std::fill(brillos.begin(), brillos.end(), 0);
    for (const auto& [tiempo, quedan] : {std::pair{30000, 1}, std::pair{30001, 0}}) {
        muertos.End();
        ASSERT_EQ(muertos.Init("Def\\muertos.dat", &cacheFX), 0);
        Frame(0);
        ASSERT_EQ(Plano("lobo", 0, 2, 2), 0);
        // The frame after the one at that time looks back to it.
        Frame(tiempo);
        Frame(tiempo + 66);
        EXPECT_EQ(muertos.DarNumPlanos(), quedan) << tiempo;
    }
}

// Both kinds of body the sample models have: a vertex-animated mesh and a bone skin, the skin
// drawn in its last pose.
TEST_F(MuertosTest, ABodyFadesOutOverTwoSecondsWhileItsPictureFadesIn) {
    CargarModelo();
    ASSERT_EQ(Iniciar(Fichero(Unidad("lobo", kCompleta))), 0);
    for (const int32_t mostrado : {kObjetoAnimado, kObjetoPiel}) {
        SCOPED_TRACE(mostrado);
        muertos.End();
        ASSERT_EQ(muertos.Init("Def\\muertos.dat", &cacheFX), 0);
        Frame(0);
        ASSERT_EQ(muertos.Anyadir("lobo", 3, TCuaternion{}, TVector3{}, Cuerpo(0.5f, 5, mostrado),
                                  kAnchoMapa),
                  0);
        ASSERT_EQ(muertos.DarNumMuertos3D(), 1);
        ASSERT_EQ(muertos.DarNumPlanos(), 1);
        const TMuertoPlano* plano = muertos.DarPlanos(0).front();
        // The body's picture is the definition's first, without the variant, and takes its
        // shadow.
        EXPECT_FLOAT_EQ(plano->quad.v[0].u, 0.5f);
        EXPECT_TRUE(plano->conSombra);
        EXPECT_FLOAT_EQ(plano->sombra.v[0].u, 0.25f);
        const struct {
            int32_t tiempo;
            uint32_t alfa;
        } casos[] = {{1000, 127}, {1500, 63}, {2000, 0}};
        for (const auto& c : casos) {
            const std::vector<TDibujo> cuerpos = Cuerpos(Frame(c.tiempo));
            ASSERT_EQ(cuerpos.size(), 1u) << c.tiempo;
            const TVerticeTextura v = cuerpos[0].Vertice<TVerticeTextura>(0);
            // The alpha fades; the body's own colour stays.
            EXPECT_EQ(v.color, c.alfa << 24 | 0xFFFFFF) << c.tiempo;
            if (mostrado == kObjetoPiel) {
                // In its last pose: the tip bone moved one unit along x from its rest, at the
                // body's place.
                const TVerticeTextura punta = cuerpos[0].Vertice<TVerticeTextura>(4);
                EXPECT_FLOAT_EQ(punta.x, 2.5f);
                EXPECT_FLOAT_EQ(punta.y, 1.0f);
                EXPECT_FLOAT_EQ(punta.z, 5.0f);
            }
        }
        // Faded out: removed; its picture stays.
        EXPECT_EQ(muertos.DarNumMuertos3D(), 0);
        EXPECT_EQ(muertos.DarNumPlanos(), 1);
        EXPECT_TRUE(Cuerpos(Frame(2066)).empty());
    }
}

// The living share the skin's mesh and set its sub-meshes' textures from their own slots: a body
// that did not would wear the tunic of whoever was drawn last.
TEST_F(MuertosTest, ABoneSkinBodyWearsItsOwnSlotTextures) {
    CargarModelo();
    ASSERT_EQ(Iniciar(Fichero(Unidad("lobo", kCompleta))), 0);
    Frame(0);
    CObjetoGrafico* cuerpo = Cuerpo(0.5f, 5, kObjetoVestido);
    CTextura* tunica = muertos.DarTexturaSombras();
    ASSERT_NE(tunica, nullptr);
    cuerpo->DarInstancia().PonerHuecoTextura(2, tunica, 7);
    ASSERT_EQ(muertos.Anyadir("lobo", 0, TCuaternion{}, TVector3{}, cuerpo, kAnchoMapa), 0);
    auto& malla =
        *static_cast<TMallaHuesos*>(cuerpo->DarInstancia().DarObjetoMostrado()->malla.get());
    // Another soldier drawn since, in another colour.
    malla.submallas[2].estado.textura0 = nullptr;
    ASSERT_EQ(Cuerpos(Frame(500)).size(), 3u);
    EXPECT_EQ(malla.submallas[2].estado.textura0, tunica);
}

TEST_F(MuertosTest, TwoDeathsCloseTogetherLeaveOnePictureAndBothBodies) {
    CargarModelo();
    ASSERT_EQ(Iniciar(Fichero(Unidad("lobo", kCompleta))), 0);
    Frame(0);
    ASSERT_EQ(muertos.Anyadir("lobo", 0, TCuaternion{}, TVector3{}, Cuerpo(0.5f, 5), kAnchoMapa), 0);
    ASSERT_EQ(muertos.Anyadir("lobo", 0, TCuaternion{}, TVector3{}, Cuerpo(0.8f, 5), kAnchoMapa),
              0);
    EXPECT_EQ(muertos.DarNumPlanos(), 1);
    EXPECT_EQ(muertos.DarNumMuertos3D(), 2);
    EXPECT_EQ(Cuerpos(Frame(500)).size(), 2u);
    // Farther than 0.4: a picture of its own.
    ASSERT_EQ(muertos.Anyadir("lobo", 0, TCuaternion{}, TVector3{}, Cuerpo(1.5f, 5), kAnchoMapa),
              0);
    EXPECT_EQ(muertos.DarNumPlanos(), 2);
}

TEST_F(MuertosTest, ABodyOutOfSightGoesAfterTwoSeconds) {
    CargarModelo();
    ASSERT_EQ(Iniciar(Fichero(Unidad("lobo", kCompleta))), 0);
    Frame(0);
    ASSERT_EQ(muertos.Anyadir("lobo", 0, TCuaternion{}, TVector3{}, Cuerpo(0.5f, 5), kAnchoMapa), 0);
    std::fill(brillos.begin(), brillos.end(), 0);
    for (int32_t tiempo : {1000, 2000, 2066}) {
        EXPECT_TRUE(Cuerpos(Frame(tiempo)).empty());
        EXPECT_EQ(muertos.DarNumMuertos3D(), 1) << tiempo;
    }
    Frame(2132);
    EXPECT_EQ(muertos.DarNumMuertos3D(), 0);
}

TEST_F(MuertosTest, BodiesOfAnyTextureIndexAndManyBucketsAreKeptAndRemoved) {
    CargarModelo();
    ASSERT_EQ(Iniciar(Fichero(Unidad("lobo", kCompleta))), 0);
    Frame(0);
    // Bodies in view on seen ground, each with its own slot-0 texture index: 200 buckets, some
    // far past the 256 a byte-sized table would hold.
    for (int32_t i = 0; i < 200; i++) {
        CObjetoGrafico* cuerpo = Cuerpo(0.5f + 0.5f * float(i % 4), 5.0f + 0.2f * float(i / 4));
        cuerpo->DarInstancia().PonerHuecoTextura(0, nullptr, i < 100 ? i : 250 + 7 * i);
        ASSERT_EQ(muertos.Anyadir("lobo", 0, TCuaternion{}, TVector3{}, cuerpo, kAnchoMapa), 0);
    }
    EXPECT_EQ(muertos.DarNumMuertos3D(), 200);
    EXPECT_EQ(muertos.DarMuertos3D().size(), 200u);
    Frame(1000);
    // Faded out: all removed, buckets emptied in turn.
    Frame(2000);
    EXPECT_EQ(muertos.DarNumMuertos3D(), 0);
    EXPECT_TRUE(muertos.DarMuertos3D().empty());
    // The pool takes them again.
    ASSERT_EQ(muertos.Anyadir("lobo", 0, TCuaternion{}, TVector3{}, Cuerpo(0, 5), kAnchoMapa), 0);
    EXPECT_EQ(muertos.DarNumMuertos3D(), 1);
}

}  // namespace
