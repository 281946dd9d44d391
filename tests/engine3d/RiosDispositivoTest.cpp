// The rivers on a recording device: their textures uploaded rippled when changed, rebuilt for
// another ripple quality from the file (or kept when the file is gone), and the lock-free
// fallbacks of a river without a file texture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "engine3d/water/EscritorAgua.h"
#include "engine3d/water/Rios.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/TexturaRuido.h"

namespace {

constexpr const char* kFichero = "Mapas\\Prueba.rio";

// A ripple that shifts every texel of a row by the same count, of either size.
class CRuidoFijo : public CTexturaRuido {
public:
    CRuidoFijo(bool alta, int32_t desplazamiento)
        : alta(alta), tabla(size_t(alta ? 256 * 256 : 128 * 128), desplazamiento) {}
    bool IsOk() const override { return true; }
    int Init() override { return 0; }
    int Paso() override { return 0; }
    const int32_t* DarSalida() override {
        lecturas++;
        return tabla.data();
    }
    bool EsAltaCalidad() const override { return alta; }
    int32_t lecturas = 0;

private:
    bool alta;
    std::vector<int32_t> tabla;
};

// A texture whose pixel is its column, and one river over it.
std::vector<uint8_t> FicheroRios() {
    std::vector<uint32_t> pixels(256 * 256);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = 0xFF000000u | uint32_t(i % 256);
    TRioFichero rio;
    std::strcpy(rio.nombre, "Rio");
    rio.vertices = {{1, 0, 1, 0xFFFFFFFFu, 0, 0}, {3, 0, 1, 0xFFFFFFFFu, 1, 0},
                    {1, 0, 3, 0xFFFFFFFFu, 0, 1}};
    rio.indices = {0, 2, 1};
    return EscribirFicheroRios({pixels}, {rio});
}

class RiosDispositivoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        DarGestorTexturas()->Reiniciar();
        const std::vector<uint8_t> bytes = FicheroRios();
        carpeta.Escribir("Mapas/Prueba.rio", std::string(bytes.begin(), bytes.end()));
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(carpeta.Ruta().c_str());
    }
    void TearDown() override {
        rios.End();
        PonerRaizDatos(raizAnterior.c_str());
        DarGestorTexturas()->Reiniciar();
    }
    // The first row of the device texture's copy.
    static std::vector<uint32_t> PrimeraFila(CTextura* textura) {
        std::vector<uint32_t> fila(textura->DarAnchoNivel(0));
        EXPECT_EQ(textura->BloquearNivelesLectura(), 0);
        EXPECT_EQ(textura->LeerLinea(fila.data(), 0, 0), 0);
        EXPECT_EQ(textura->DesbloquearNivelesLectura(), 0);
        return fila;
    }

    prueba::CPantallaPrueba pantalla;
    prueba::CarpetaTemporal carpeta;
    std::string raizAnterior;
    CRios rios;
};

TEST_F(RiosDispositivoTest, AChangedTextureIsUploadedRippledOnceAndOnlyThen) {
    CRuidoFijo ruido(false, 1);
    ASSERT_EQ(rios.Init(kFichero, &pantalla.display, 8, 8, &ruido), 0);
    EXPECT_TRUE(rios.EstaRegistrado());
    CTexturaRio* textura = rios.DarTexturas()[0].textura.get();
    EXPECT_FALSE(textura->EsAltaCalidad());
    ASSERT_NE(textura->DarTextura(), nullptr);
    ASSERT_EQ(textura->DarTextura()->DarAnchoNivel(0), 128u);
    // The 128 texture keeps every second column of the file: texel x holds column 2x.
    EXPECT_EQ(PrimeraFila(textura->DarTextura())[5] & 0xFF, 10u);

    CTextura* dibujada = textura->Actualizar(&ruido);
    ASSERT_EQ(dibujada, textura->DarTextura());
    EXPECT_EQ(ruido.lecturas, 1);
    EXPECT_EQ(PrimeraFila(dibujada)[5] & 0xFF, 12u) << "shifted one texel";
    (void)textura->Actualizar(&ruido);
    EXPECT_EQ(ruido.lecturas, 1) << "unchanged: the ripple is not asked again";

    // A ripple of the other size is never read into this texture.
    CRuidoFijo grande(true, 3);
    textura->MarcarCambio();
    (void)textura->Actualizar(&grande);
    EXPECT_EQ(grande.lecturas, 0);
}

TEST_F(RiosDispositivoTest, TexturesAreRebuiltForAnotherQualityOrKeptWithoutTheFile) {
    CRuidoFijo pequeno(false, 0);
    ASSERT_EQ(rios.Init(kFichero, &pantalla.display, 8, 8, &pequeno), 0);
    CRuidoFijo grande(true, 0);
    ASSERT_EQ(rios.RecrearTexturas(&grande, &pantalla.display), 0);
    CTexturaRio* textura = rios.DarTexturas()[0].textura.get();
    EXPECT_TRUE(textura->EsAltaCalidad());
    ASSERT_NE(textura->DarTextura(), nullptr);
    EXPECT_EQ(textura->DarTextura()->DarAnchoNivel(0), 256u);
    EXPECT_EQ(PrimeraFila(textura->DarTextura())[5] & 0xFF, 5u);

    std::filesystem::remove(carpeta.Dentro("Mapas/Prueba.rio"));
    EXPECT_EQ(rios.RecrearTexturas(&pequeno, &pantalla.display), 0);
    EXPECT_EQ(rios.DarTexturas()[0].textura.get(), textura) << "the old texture stays";

    rios.End();
    EXPECT_FALSE(rios.EstaRegistrado());
    EXPECT_EQ(pantalla.DarRenderDevice()->QuitarRecurso(&rios), 1);
}

TEST_F(RiosDispositivoTest, AMissingFileOrOneWithoutADeviceLoadsNothingOnTheDevice) {
    CRuidoFijo ruido(false, 0);
    EXPECT_EQ(rios.Init("Mapas\\NoHay.rio", &pantalla.display, 8, 8, &ruido), 1);
    EXPECT_FALSE(rios.EstaCargado());
    EXPECT_FALSE(rios.EstaRegistrado());
    // Without a display the file still loads for the rules of the flow and the light.
    ASSERT_EQ(rios.Init(kFichero, nullptr, 8, 8, &ruido), 0);
    EXPECT_EQ(rios.DarRios()[0].compartido, nullptr);
    EXPECT_EQ(rios.DarTexturas()[0].textura->DarTextura(), nullptr);
}

}  // namespace
