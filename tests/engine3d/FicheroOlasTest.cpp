// The wave file: versions, the split of coasts into emitter pieces, and every malformed or short
// file refused.
#include "engine3d/water/FicheroOlas.h"

#include <gtest/gtest.h>

#include "engine3d/water/EscritorAgua.h"
#include "engine3d/water/Olas.h"

namespace {

// A straight coast of the given length along x, its break line two units further in z.
TCostaOlas Costa(float longitud, int32_t textura = 0) {
    TCostaOlas costa;
    costa.inicio = {CrearVector3(0.0f, 0.0f, 0.0f), CrearVector3(longitud, 0.0f, 0.0f)};
    costa.rotura = {CrearVector3(0.0f, 0.0f, 2.0f), CrearVector3(longitud, 0.0f, 2.0f)};
    costa.textura = textura;
    return costa;
}

TFicheroOlas Muestra(uint8_t version) {
    TFicheroOlas fichero;
    fichero.version = version;
    fichero.olas = {Costa(10.0f)};
    TLineaEspumaOlas espuma;
    espuma.puntos = {CrearVector3(0, 0, 1), CrearVector3(3, 0, 1), CrearVector3(6, 0, 1)};
    fichero.espumas = {espuma};
    fichero.ondas = {Costa(20.0f, 1)};
    TTexturaOlas textura;
    textura.ancho = 4;
    textura.alto = 2;
    textura.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    fichero.texturas = {textura};
    return fichero;
}

TEST(FicheroOlasTest, OnlyVersionTwoHoldsWavelets) {
    for (uint8_t version : {0, 1, 2}) {
        const std::vector<uint8_t> bytes = EscribirFicheroOlas(Muestra(version));
        TFicheroOlas leido;
        ASSERT_EQ(LeerFicheroOlas(bytes.data(), bytes.size(), &leido), 0) << int(version);
        EXPECT_EQ(leido.olas.size(), 1u);
        EXPECT_EQ(leido.espumas.size(), 1u);
        EXPECT_EQ(leido.espumas[0].puntos.size(), 3u);
        EXPECT_EQ(leido.ondas.size(), version == 2 ? 1u : 0u);
        ASSERT_EQ(leido.texturas.size(), 1u) << int(version);
        EXPECT_EQ(leido.texturas[0].pixels[7], 8u);
        // The kept texture block reads back to the same textures.
        std::vector<TTexturaOlas> otra;
        ASSERT_EQ(LeerTexturasOlas(leido.bloqueTexturas.data(), leido.bloqueTexturas.size(), &otra), 0);
        EXPECT_EQ(otra[0].pixels, leido.texturas[0].pixels);
    }
}

TEST(FicheroOlasTest, ACoastSplitsIntoPiecesOfFifteenSamples) {
    struct Caso {
        float longitud;
        std::vector<size_t> muestras;
    };
    // A coast longer than any map would sample without end: it gives no emitters.
    const Caso casos[] = {{1.0f, {}}, {10.0f, {10}}, {40.0f, {15, 15, 8}}, {1e30f, {}}};
    for (const Caso& caso : casos) {
        const std::vector<TPiezaCosta> piezas = DividirCosta(Costa(caso.longitud));
        ASSERT_EQ(piezas.size(), caso.muestras.size()) << caso.longitud;
        for (size_t i = 0; i < piezas.size(); i++) {
            EXPECT_EQ(piezas[i].inicio.size(), caso.muestras[i]) << caso.longitud;
            EXPECT_EQ(piezas[i].rotura.size(), caso.muestras[i]);
        }
    }
    // One sample is skipped between neighbouring pieces: one unit apart on a 40-unit coast.
    const std::vector<TPiezaCosta> piezas = DividirCosta(Costa(40.0f));
    EXPECT_NEAR(piezas[1].inicio.front().x - piezas[0].inicio.back().x, 2.0f, 1e-3f);
    EXPECT_NEAR(piezas[0].rotura.front().z, 2.0f, 1e-5f);
}

TEST(FicheroOlasTest, MalformedFilesAreRefused) {
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
    };
    std::vector<Caso> casos;
    TFicheroOlas unPunto = Muestra(2);
    unPunto.olas[0].inicio.resize(1);
    unPunto.olas[0].rotura.resize(1);
    casos.push_back({"one point", EscribirFicheroOlas(unPunto)});
    TFicheroOlas espumaCorta = Muestra(1);
    espumaCorta.espumas[0].puntos.resize(1);
    casos.push_back({"one foam point", EscribirFicheroOlas(espumaCorta)});
    std::vector<uint8_t> version3 = EscribirFicheroOlas(Muestra(2));
    version3[3] = 3;
    casos.push_back({"version 3", version3});
    std::vector<uint8_t> magia = EscribirFicheroOlas(Muestra(2));
    magia[0] = 'X';
    casos.push_back({"magic", magia});
    std::vector<uint8_t> cuenta = EscribirFicheroOlas(Muestra(2));
    cuenta[7] = 0x7F;  // two billion coasts
    casos.push_back({"coast count", cuenta});
    TFicheroOlas enorme = Muestra(2);
    enorme.texturas[0].ancho = 1 << 20;
    casos.push_back({"texture size", EscribirFicheroOlas(enorme)});
    for (const Caso& caso : casos) {
        TFicheroOlas leido;
        EXPECT_EQ(LeerFicheroOlas(caso.bytes.data(), caso.bytes.size(), &leido), 1) << caso.nombre;
        EXPECT_TRUE(leido.olas.empty()) << caso.nombre;
        EXPECT_TRUE(leido.texturas.empty()) << caso.nombre;
    }
}

TEST(FicheroOlasTest, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes = EscribirFicheroOlas(Muestra(2));
    for (size_t n = 0; n < bytes.size(); n++) {
        TFicheroOlas leido;
        ASSERT_EQ(LeerFicheroOlas(bytes.data(), n, &leido), 1) << n;
    }
}

TEST(FicheroOlasTest, TheWavesOfAFileMakeEmittersAndFoam) {
    TFicheroOlas fichero = Muestra(2);
    fichero.olas.push_back(Costa(40.0f, 5));
    const std::vector<uint8_t> bytes = EscribirFicheroOlas(fichero);
    COlas olas;
    ASSERT_EQ(olas.CargarDeMemoria(bytes.data(), bytes.size(), 15), 0);
    EXPECT_EQ(olas.DarTramosOlas().size(), 4u);  // 1 + 3
    EXPECT_EQ(olas.DarTramosOndas().size(), 2u);
    ASSERT_EQ(olas.DarEspumas().size(), 1u);
    EXPECT_EQ(olas.DarEspumas()[0].DarSegmentos().size(), 2u);
    // Not pre-run: no waves until the first tick launches them.
    EXPECT_TRUE(olas.DarTramosOlas()[0]->DarOlas().empty());
    olas.Actualizar();
    // The first piece's samples span 9 units: a row of 4.
    EXPECT_EQ(olas.DarTramosOlas()[0]->DarOlas().size(), 4u);
    // A texture index past the file's textures draws untextured.
    EXPECT_NE(olas.DarTextura(0), nullptr);
    EXPECT_EQ(olas.DarTextura(olas.DarTramosOlas()[3]->DarTextura()), nullptr);
    // A foam line's segment lies 0.6 beside its middle, its upper layer pulsing.
    const TSegmentoEspuma& segmento = olas.DarEspumas()[0].DarSegmentos()[0];
    EXPECT_NEAR(segmento.posicion.x, 1.5f, 1e-5f);
    EXPECT_NEAR(segmento.posicion.z, 1.6f, 1e-5f);
    EXPECT_GE(segmento.superior.DarAlfa(), 0.0f);
    EXPECT_LE(segmento.superior.DarAlfa(), 1.0f);
    // A malformed file keeps nothing.
    std::vector<uint8_t> malo = bytes;
    malo[3] = 9;
    EXPECT_EQ(olas.CargarDeMemoria(malo.data(), malo.size(), 15), 1);
    EXPECT_FALSE(olas.EstaCargado());
    EXPECT_TRUE(olas.DarTramosOlas().empty());
}

}  // namespace
