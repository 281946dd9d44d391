/*
 * Drives a loader that reads a block file in the background, one request at a time. Init starts
 * the header read by itself; after that PreloadBloque asks for the next block, DarLastRead waits
 * for its record and FreeData gives the memory back. A request has to be collected before another
 * can be made. Damage in a file shows up as an empty record, not as a failed Init. ContadorSuenos
 * counts the reader's pauses, which shows how a block was split into chunks.
 */
#include <gtest/gtest.h>

#include <string>

#include "sound/CargadorCinematica.h"
#include "sound/EntornoAuralis.h"

namespace {

using prueba::ContadorSuenos;
using prueba::EntornoAuralis;
using prueba::Poner32;
using Cinematica = CCargadorCinematica;

// ".CSG", version, the header's four values, then the blocks as given.
std::string FicheroCinematica(uint32_t tam2, uint32_t tam1, const std::string& bloques,
                              const std::string& magia = ".CSG", uint32_t version = 1) {
    std::string bytes = magia;
    Poner32(bytes, version);
    // The size of kind 2 goes before that of kind 1. The block count stays at 3 whatever blocks
    // follow.
    for (uint32_t valor : {tam2, tam1, 3u, 0xABCDu}) {
        Poner32(bytes, valor);
    }
    return bytes + bloques;
}

// Bytes that tell where they lie.
std::string Relleno(uint32_t tamano, char semilla) {
    std::string bytes(tamano, '\0');
    for (uint32_t i = 0; i < tamano; ++i) {
        // 97 does not divide the 16,000-byte chunk, so a repeated or misplaced chunk changes the
        // bytes.
        bytes[i] = char(semilla + i % 97);
    }
    return bytes;
}

std::string LongitudYDatos(const std::string& datos) {
    std::string bytes;
    Poner32(bytes, uint32_t(datos.size()));
    return bytes + datos;
}

class CargadorCinematicaTest : public EntornoAuralis {
protected:
    void SetUp() override {
        EntornoAuralis::SetUp();
        ContadorSuenos::Reiniciar(false);
    }
    void TearDown() override {
        // Stops the reader before the base class tears down. Cases that already called End reach
        // it a second time.
        cargador.End();
        EntornoAuralis::TearDown();
    }
    // The next block of the kind, copied; the block is given back.
    std::string Bloque(Cinematica::ETypeRead tipo) {
        cargador.PreloadBloque(tipo);
        return Tomar(tipo);
    }
    std::string Tomar(Cinematica::ETypeRead tipo) {
        const Cinematica::TDataRead* leido = cargador.DarLastRead();
        EXPECT_EQ(leido->type, tipo);
        EXPECT_EQ(leido->data == nullptr, leido->size == 0);
        // Copied before FreeData takes the block back. An empty record brings a null pointer with
        // size 0 through both calls.
        const std::string bytes(reinterpret_cast<const char*>(leido->data), leido->size);
        cargador.FreeData(leido->data);
        return bytes;
    }

    CCargadorCinematica cargador;
};

TEST_F(CargadorCinematicaTest, BlocksOfEachKindComeInFileOrderAfterTheHeader) {
    const std::string b2 = Relleno(300, 'a'), b1 = Relleno(20, 'k'), b3 = Relleno(77, 'x');
    // Kinds 2 and 1 take their sizes, 300 and 20, from the header; the third kind carries its
    // length in front. The 16 header bytes checked below are the four values without the magic and
    // version.
    Escribir("Cine\\uno.csg", FicheroCinematica(300, 20, b2 + b1 + LongitudYDatos(b3) + b1));
    ASSERT_EQ(cargador.Init("Cine\\uno.csg"), 0);
    EXPECT_EQ(Tomar(Cinematica::LECTURA_HEADER).size(), 16u);
    const Cinematica::THeader* cabecera = cargador.DarHeader();
    ASSERT_NE(cabecera, nullptr);
    EXPECT_EQ(cabecera->tamBloque2, 300u);
    EXPECT_EQ(cabecera->tamBloque1, 20u);
    EXPECT_EQ(cabecera->numBloques3, 3u);
    EXPECT_EQ(cabecera->reservado, 0xABCDu);
    EXPECT_EQ(Bloque(Cinematica::LECTURA_BLOQUE_2), b2);
    EXPECT_EQ(Bloque(Cinematica::LECTURA_BLOQUE_1), b1);
    EXPECT_EQ(Bloque(Cinematica::LECTURA_BLOQUE_LONGITUD), b3);
    // A block never collected is freed at the end.
    cargador.PreloadBloque(Cinematica::LECTURA_BLOQUE_1);
    EXPECT_NE(cargador.DarLastRead()->data, nullptr);
}

TEST_F(CargadorCinematicaTest, BackgroundReadsPauseAfterEveryChunkForegroundNever) {
    struct Caso {
        uint32_t tamano;
        bool fondo;
        int pausas;
    };
    // The pauses are the size over 16,000, rounded up: 40,000 is 16,000 + 16,000 + 8,000, so 3,
    // and an empty block has none.
    for (const Caso& caso : {Caso{0, true, 0}, Caso{1, true, 1}, Caso{16000, true, 1},
                             Caso{16001, true, 2}, Caso{40000, true, 3},
                             Caso{40000, false, 0}}) {
        SCOPED_TRACE(caso.tamano);
        const std::string bloque = Relleno(caso.tamano, 'q');
        Escribir("b.csg", FicheroCinematica(0, caso.tamano, bloque));
        ASSERT_EQ(cargador.Init("b.csg"), 0);
        Tomar(Cinematica::LECTURA_HEADER);
        if (!caso.fondo) {
            cargador.DesactivarLecturaAsincrona();
        }
        // Reset once the header is in, so that the count covers the block alone.
        ContadorSuenos::Reiniciar(false);
        EXPECT_EQ(Bloque(Cinematica::LECTURA_BLOQUE_1), bloque);
        EXPECT_EQ(ContadorSuenos::Llamadas(), caso.pausas);
        cargador.End();
    }
}

TEST_F(CargadorCinematicaTest, ARequestIsOutstandingFromItsPreloadUntilItIsCollected) {
    Escribir("c.csg", FicheroCinematica(8, 8, Relleno(8, 'z')));
    ASSERT_EQ(cargador.Init("c.csg"), 0);
    // The header read counts as a request, so the loader stays busy until its record is collected,
    // even after the read has finished.
    EXPECT_FALSE(cargador.CanReadBloque());
    ASSERT_TRUE(prueba::EsperarQue([&] { return cargador.LastBloqueRead(); }));
    EXPECT_FALSE(cargador.CanReadBloque());
    Tomar(Cinematica::LECTURA_HEADER);
    EXPECT_TRUE(cargador.CanReadBloque());
    EXPECT_FALSE(cargador.LastBloqueRead());
    cargador.PreloadBloque(Cinematica::LECTURA_BLOQUE_2);
    EXPECT_FALSE(cargador.CanReadBloque());
    EXPECT_EQ(Tomar(Cinematica::LECTURA_BLOQUE_2), Relleno(8, 'z'));
    EXPECT_TRUE(cargador.CanReadBloque());
}

TEST_F(CargadorCinematicaTest, DamagedFilesGiveRecordsWithoutDataAndLaterRequestsStillComplete) {
    struct Caso {
        const char* nombre;
        std::string bytes;
        Cinematica::ETypeRead tipo;
        bool cabecera;
    };
    // The entry with no bytes is not written, so its file is missing. Two others announce sizes
    // far beyond what follows, and the last is one byte short: 399 of 400 gives nothing, not a
    // partial block.
    const Caso casos[] = {
        {"falta.csg", "", Cinematica::LECTURA_BLOQUE_1, false},
        {"magia.csg", FicheroCinematica(4, 4, "abcdabcd", "CSG."), Cinematica::LECTURA_BLOQUE_1,
         false},
        {"version.csg", FicheroCinematica(4, 4, "abcdabcd", ".CSG", 2),
         Cinematica::LECTURA_BLOQUE_2, false},
        {"enorme.csg", FicheroCinematica(0x7FFFFFF0, 4, "abcd"), Cinematica::LECTURA_BLOQUE_2,
         true},
        {"longitud.csg", FicheroCinematica(4, 4, "\xFF\xFF\xFF\x0F" + Relleno(50, 'r')),
         Cinematica::LECTURA_BLOQUE_LONGITUD, true},
        {"corto.csg", FicheroCinematica(4, 400, Relleno(399, 'r')), Cinematica::LECTURA_BLOQUE_1,
         true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (!caso.bytes.empty()) {
            Escribir(caso.nombre, caso.bytes);
        }
        // Init succeeds even for a missing file; the failure reaches the caller through the empty
        // header record.
        ASSERT_EQ(cargador.Init(caso.nombre), 0);
        EXPECT_EQ(Tomar(Cinematica::LECTURA_HEADER).empty(), !caso.cabecera);
        EXPECT_EQ(cargador.DarHeader() != nullptr, caso.cabecera);
        EXPECT_EQ(Bloque(caso.tipo), "");
        // The reader goes on: the next request completes too, whatever the file holds there.
        Bloque(Cinematica::LECTURA_BLOQUE_LONGITUD);
        EXPECT_TRUE(cargador.CanReadBloque());
        cargador.End();
    }
}

TEST_F(CargadorCinematicaTest, EndWhileABlockIsReadWaitsForIt) {
    Escribir("d.csg", FicheroCinematica(0, 48000, Relleno(48000, 'w')));
    ContadorSuenos::Reiniciar(true);
    ASSERT_EQ(cargador.Init("d.csg"), 0);
    Tomar(Cinematica::LECTURA_HEADER);
    cargador.PreloadBloque(Cinematica::LECTURA_BLOQUE_1);
    // Two sleeps out of an eventual four, so that End is called with the block partly read.
    ASSERT_TRUE(prueba::EsperarQue([] { return ContadorSuenos::Llamadas() >= 2; }));
    cargador.End();
    // The 48,000 bytes are three chunks and so three pauses; one more sleep falls outside the
    // block. A lower count would mean End had cut the read short.
    EXPECT_EQ(ContadorSuenos::Llamadas(), 4);
    EXPECT_FALSE(cargador.IsOk());
}

}  // namespace
