// A meadow with a grass texture of its own over a recording display: the texture record read from
// its place in a file, made on the device, let go of at a device loss and made again from the
// file; bad records refused; a meadow of the grass model's texture leaves the device alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "engine3d/terrain/Pradera.h"
#include "render/device/Textura.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"

namespace {

constexpr const char* kFichero = "PRADERAS\\Propia.prd";
// Where the texture record starts: the file holds other bytes before it.
constexpr int32_t kPosicion = 12;
constexpr int32_t kLado = 8;

void AnadirU32(std::string* bytes, uint32_t valor) {
    for (int i = 0; i < 4; i++) bytes->push_back(char((valor >> (8 * i)) & 0xFF));
}

// Junk up to the position, the record's sides, then the pixels (fewer than the sides say when
// asked) and a trailing byte.
std::string Fichero(int32_t ancho, int32_t alto, size_t pixelsEscritos) {
    std::string bytes(size_t(kPosicion), '\x5A');
    AnadirU32(&bytes, uint32_t(ancho));
    AnadirU32(&bytes, uint32_t(alto));
    for (size_t i = 0; i < pixelsEscritos; i++) AnadirU32(&bytes, 0xFF000000u | uint32_t(i * 977));
    return bytes;
}

std::string FicheroBueno() { return Fichero(kLado, kLado, size_t(kLado) * kLado); }

std::vector<TModeloPradera> Modelos() {
    TModeloPradera brizna;
    brizna.vertices = {{0.4f, 0.0f, 0.5f, 0.0f, 1.0f},
                       {0.6f, 0.0f, 0.5f, 1.0f, 1.0f},
                       {0.5f, 1.0f, 0.5f, 0.5f, 0.0f}};
    brizna.indices = {0, 1, 2};
    return {brizna};
}

class PraderaTexturaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        DarGestorTexturas()->Reiniciar();
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(carpeta.Ruta().c_str());
    }
    void TearDown() override {
        pradera.End();
        PonerRaizDatos(raizAnterior.c_str());
        DarGestorTexturas()->Reiniciar();
    }

    void Escribir(const std::string& bytes) { carpeta.Escribir("PRADERAS/Propia.prd", bytes); }
    int Iniciar(int32_t posicion = kPosicion) {
        return pradera.IniciarConTextura(Modelos(), kFichero, posicion, 4, 4, nullptr,
                                         pantalla.DarRenderDevice(),
                                         pantalla.display.DarDirectDraw());
    }
    int32_t Recrear() {
        CRenderDevice* dispositivo = pantalla.DarRenderDevice();
        return dispositivo->Recrear(pantalla.display.DarDirectDraw(), plat::kGuidTnLHalDevice,
                                    dispositivo->DarSuperficie());
    }
    // The texture's pixels as the device copy holds them.
    static std::vector<uint32_t> Pixels(CSuperficie* superficie) {
        auto* textura = static_cast<CTextura*>(superficie);
        std::vector<uint32_t> pixels(size_t(kLado) * kLado);
        EXPECT_EQ(textura->BloquearNivelesLectura(), 0);
        for (uint32_t fila = 0; fila < uint32_t(kLado); fila++) {
            EXPECT_EQ(textura->LeerLinea(&pixels[fila * kLado], fila, 0), 0);
        }
        EXPECT_EQ(textura->DesbloquearNivelesLectura(), 0);
        return pixels;
    }

    prueba::CPantallaPrueba pantalla;
    prueba::CarpetaTemporal carpeta;
    std::string raizAnterior;
    CPradera pradera;
};

TEST_F(PraderaTexturaTest, TheOwnTextureIsLetGoAtALossAndMadeAgainFromItsFile) {
    Escribir(FicheroBueno());
    ASSERT_EQ(Iniciar(), 0);
    ASSERT_TRUE(pradera.PoseeTextura());
    auto* textura = static_cast<CTextura*>(pradera.DarTextura());
    ASSERT_NE(textura, nullptr);
    ASSERT_TRUE(textura->TieneSuperficie());
    EXPECT_EQ(textura->DarAncho(), uint32_t(kLado));
    const std::vector<uint32_t> antes = Pixels(textura);
    EXPECT_EQ(antes[1] & 0xFFFFFFu, 977u) << "the record read from its place in the file";

    pantalla.DarRenderDevice()->Perder();
    EXPECT_FALSE(textura->TieneSuperficie());
    ASSERT_EQ(Recrear(), 0);
    EXPECT_EQ(pradera.DarTextura(), textura);
    ASSERT_TRUE(textura->TieneSuperficie());
    EXPECT_EQ(Pixels(textura), antes);

    // The file gone, the restore reports it.
    ASSERT_EQ(std::remove(carpeta.Dentro("PRADERAS/Propia.prd").c_str()), 0);
    EXPECT_EQ(Recrear(), 1);

    // Ended, the meadow has left the device: a later restore no longer asks it.
    pradera.End();
    EXPECT_FALSE(pradera.PoseeTextura());
    EXPECT_EQ(Recrear(), 0);
}

TEST_F(PraderaTexturaTest, ARecordThatDoesNotFitItsFileMakesNoMeadow) {
    const struct {
        const char* caso;
        std::string bytes;
        int32_t posicion;
    } casos[] = {
        {"position past the end", FicheroBueno(), 4000},
        {"negative position", FicheroBueno(), -4},
        {"header cut short", FicheroBueno().substr(0, size_t(kPosicion) + 6), kPosicion},
        {"pixels cut short", Fichero(kLado, kLado, size_t(kLado) * kLado - 1), kPosicion},
        {"width 0", Fichero(0, kLado, 0), kPosicion},
        {"negative height", Fichero(kLado, -1, 0), kPosicion},
        {"side over the largest", Fichero(kLadoMaximoTexturaPradera + 1, 1, 2000), kPosicion},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Escribir(c.bytes);
        EXPECT_EQ(Iniciar(c.posicion), 1);
        EXPECT_FALSE(pradera.EstaIniciada());
        EXPECT_FALSE(pradera.PoseeTextura());
        EXPECT_EQ(Recrear(), 0) << "a refused meadow is not registered";
    }
    ASSERT_EQ(std::remove(carpeta.Dentro("PRADERAS/Propia.prd").c_str()), 0);
    EXPECT_EQ(Iniciar(), 1) << "no file";
}

TEST_F(PraderaTexturaTest, AMeadowOfTheGrassModelsTextureLeavesTheDeviceAlone) {
    CTextura delModelo;
    ASSERT_EQ(pradera.IniciarModelos(Modelos(), &delModelo, 4, 4, nullptr), 0);
    EXPECT_FALSE(pradera.PoseeTextura());
    EXPECT_EQ(pradera.DarTextura(), &delModelo);
    // Not registered: losing and restoring the device does not reach it.
    pantalla.DarRenderDevice()->Perder();
    EXPECT_EQ(Recrear(), 0);
    EXPECT_EQ(pradera.DarTextura(), &delModelo);

    // An own texture in place of the model's, then the model's again.
    Escribir(FicheroBueno());
    ASSERT_EQ(Iniciar(), 0);
    EXPECT_NE(pradera.DarTextura(), &delModelo);
    ASSERT_EQ(pradera.IniciarModelos(Modelos(), &delModelo, 4, 4, nullptr), 0);
    EXPECT_EQ(pradera.DarTextura(), &delModelo);
}

}  // namespace
