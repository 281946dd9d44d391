/*
 * Tests the Ogg Vorbis loader, opened on an OGG file or on a text descriptor that adds loop points
 * and marks, and the read-ahead loader running on top of it. Streams are encoded in memory and
 * written under the data root; sizes and positions are bytes of 16-bit stereo, 4 to a frame, even
 * for a mono source. Several tests take one straight decode as the reference and compare other
 * reads with it. Init comes first, and Reset picks the position to start from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "base/AleatorioProceso.h"
#include "sound/CargadorDinStreamDatosSonido.h"
#include "sound/CargadorStreamOGG.h"
#include "sound/EntornoAuralis.h"
#include "sound/OggPrueba.h"

namespace {

using prueba::EntornoAuralis;

constexpr int kFrecuencia = 22050;
// Two seconds at 22,050 Hz, in bytes of 16-bit stereo.
constexpr uint32_t kBytesDosSegundos = 2 * kFrecuencia * 4;

class CargadorOGGTest : public EntornoAuralis {
protected:
    // Expects success even for a read at or past the end, which shows as an empty string; a
    // refused read has to be tested without this helper.
    std::string Leer(uint32_t posicion, uint32_t bytes) {
        std::string buffer(bytes, '\0');
        uint32_t entregados = 0;
        EXPECT_EQ(cargador.GetDatosSonido(posicion, bytes, buffer.data(), entregados, nullptr), 0);
        return buffer.substr(0, entregados);
    }
    // The whole stream read straight from the start in pieces of an odd size.
    std::string LeerTodo() {
        std::string todo;
        // Each request starts where the last ended; 3,001 is not a multiple of 4, so pieces also
        // begin inside a frame, and an empty piece ends the loop.
        for (std::string trozo; !(trozo = Leer(uint32_t(todo.size()), 3001)).empty();) {
            todo += trozo;
        }
        return todo;
    }
    // A descriptor of keyword lines, CR LF ended.
    void EscribirDescriptor(const std::string& nombre, const std::vector<std::string>& lineas) {
        std::string texto = "{\r\n";
        for (const std::string& linea : lineas) {
            texto += "    " + linea + "\r\n";
        }
        Escribir(nombre, texto + "}\r\n");
    }

    CCargadorStreamOGGs cargador;
};

TEST_F(CargadorOGGTest, AnOggFileReportsStereo16BitItsTrueLengthAndLoopsWhole) {
    Escribir("Music\\tono.ogg", prueba::CodificarOgg(2, kFrecuencia, 2 * kFrecuencia));
    for (bool completo : {false, true}) {
        SCOPED_TRACE(completo);
        ASSERT_EQ(cargador.Init("Music\\tono.ogg", completo), 0);
        int32_t canales = 0, frecuencia = 0, bits = 0;
        uint32_t bytes = 0;
        ASSERT_EQ(cargador.GetInfo(canales, frecuencia, bits, bytes), 0);
        EXPECT_EQ(canales, 2);
        EXPECT_EQ(frecuencia, kFrecuencia);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(bytes, kBytesDosSegundos);
        EXPECT_EQ(cargador.GetNumBytesSonido(), kBytesDosSegundos);
        uint32_t inicio = 99, fin = 0;
        cargador.GetLoopInfo(inicio, fin);
        EXPECT_EQ(inicio, 0u);
        // The loop end is where the last frame starts: 176,400 - 4 = 176,396.
        EXPECT_EQ(fin, kBytesDosSegundos - 4);
        EXPECT_EQ(cargador.Reset(), 0u);
        // Decoding ends with the stream: no wrap to its start.
        EXPECT_EQ(LeerTodo().size(), kBytesDosSegundos);
        EXPECT_EQ(Leer(kBytesDosSegundos, 100), "");
    }
}

TEST_F(CargadorOGGTest, AJumpAnywhereGivesWhatAStraightDecodeGivesThere) {
    Escribir("tono.ogg", prueba::CodificarOgg(2, kFrecuencia, 2 * kFrecuencia));
    ASSERT_EQ(cargador.Init("tono.ogg", false), 0);
    const std::string recto = LeerTodo();
    ASSERT_EQ(recto.size(), kBytesDosSegundos);
    // Position 0 is a jump back after the full decode, 3,002 falls in the middle of a frame, and
    // the last one leaves 8 bytes of the 5,000 asked.
    for (uint32_t posicion : {0u, 4u, 3002u, 100000u, kBytesDosSegundos - 8}) {
        SCOPED_TRACE(posicion);
        EXPECT_EQ(Leer(posicion, 5000), recto.substr(posicion, 5000));
    }
    EXPECT_EQ(Leer(kBytesDosSegundos + 400, 100), "");
}

TEST_F(CargadorOGGTest, ADescriptorsLoopStartAndMarksSeekFromTheirPages) {
    const std::string ogg = prueba::CodificarOgg(2, kFrecuencia, 2 * kFrecuencia);
    Escribir("Music\\tono.ogg", ogg);
    const std::vector<prueba::TPaginaOgg> paginas = prueba::PaginasOgg(ogg);
    ASSERT_GT(paginas.size(), 6u);
    // The loop starts at a page's first sample; the mark lies inside the page after it.
    const prueba::TPaginaOgg& pagina = paginas[paginas.size() / 2];
    const prueba::TPaginaOgg& anterior = paginas[paginas.size() / 2 - 1];
    // A page's granule position counts the frames up to its end, so the previous page's value is
    // the first frame of this one; 4 bytes a frame make it a byte position.
    const uint32_t inicioBucle = uint32_t(anterior.granulo) * 4;
    // Ten frames past the end of pagina, though the descriptor gives pagina's own offset, so the
    // loader has to decode forward from there to reach the mark.
    const uint32_t marca = uint32_t(pagina.granulo) * 4 + 40;
    EscribirDescriptor("Music\\tono.dat",
                       {"*FICHERO \"tono.ogg\"",
                        "*LOOPINI " + std::to_string(inicioBucle) + " " +
                            std::to_string(pagina.offset),
                        "*LOOPFIN 0x2AF80",  // 176,000
                        "*OTRA 1 2",
                        "*MARCA " + std::to_string(marca) + " " + std::to_string(pagina.offset)});
    ASSERT_EQ(cargador.Init("Music\\tono.dat", false), 0);
    uint32_t inicio = 0, fin = 0;
    cargador.GetLoopInfo(inicio, fin);
    EXPECT_EQ(inicio, inicioBucle);
    EXPECT_EQ(fin, 176000u);
    // With a single mark there is no other to choose, so Reset gives it even though it is mark
    // zero.
    EXPECT_EQ(cargador.Reset(), marca);

    const std::string recto = LeerTodo();
    ASSERT_EQ(recto.size(), kBytesDosSegundos);
    // Reading up to the loop end and then at the loop start is the jump that looping play makes.
    EXPECT_EQ(Leer(fin - 4000, 4000), recto.substr(fin - 4000, 4000));
    EXPECT_EQ(Leer(inicioBucle, 4000), recto.substr(inicioBucle, 4000));
    EXPECT_EQ(Leer(marca, 4000), recto.substr(marca, 4000));
}

TEST_F(CargadorOGGTest, ResetNeverRepeatsTheLastMarkAndNeverStartsAtMarkZero) {
    Escribir("tono.ogg", prueba::CodificarOgg(1, kFrecuencia, kFrecuencia / 4));
    EscribirDescriptor("tres.dat", {"*FICHERO tono.ogg", "*MARCA 100 0", "*MARCA 200 0",
                                    "*MARCA 300 0"});
    for (uint32_t semilla : {1u, 2u, 3u, 77u}) {
        SCOPED_TRACE(semilla);
        // Fixed seeds make the random choice of marks repeatable from run to run.
        PonerSemillaAleatorioProceso(semilla);
        ASSERT_EQ(cargador.Init("tres.dat", false), 0);
        uint32_t anterior = cargador.Reset();
        EXPECT_NE(anterior, 100u);
        std::set<uint32_t> vistas{anterior};
        for (int i = 0; i < 50; ++i) {
            const uint32_t siguiente = cargador.Reset();
            EXPECT_NE(siguiente, anterior);
            vistas.insert(siguiente);
            anterior = siguiente;
        }
        // Swapping between two marks would pass the checks in the loop, so all three must have
        // turned up.
        EXPECT_EQ(vistas, (std::set<uint32_t>{100, 200, 300}));
    }
}

TEST_F(CargadorOGGTest, MonoIsCopiedToBothSides) {
    Escribir("mono.ogg", prueba::CodificarOgg(1, kFrecuencia, kFrecuencia / 2));
    ASSERT_EQ(cargador.Init("mono.ogg", false), 0);
    const std::string todo = LeerTodo();
    // 11,025 mono samples of 2 bytes come out as 44,100 bytes, as each is written twice.
    ASSERT_EQ(todo.size(), uint32_t(kFrecuencia / 2) * 4);
    int distintos = 0;
    bool sonido = false;
    for (size_t i = 0; i + 4 <= todo.size(); i += 4) {
        distintos += todo.compare(i, 2, todo, i + 2, 2) != 0;
        // Silence would also have equal sides, so some left sample must have a non-zero low byte.
        sonido = sonido || todo[i] != 0;
    }
    EXPECT_EQ(distintos, 0);
    EXPECT_TRUE(sonido);
}

TEST_F(CargadorOGGTest, WhatIsNotAStereoOrMonoVorbisStreamIsRefused) {
    Escribir("seis.ogg", prueba::CodificarOgg(6, kFrecuencia, 4000));
    Escribir("texto.ogg", "OggS but not really an Ogg file at all");
    const std::string ogg = prueba::CodificarOgg(2, kFrecuencia, 4000);
    // Sixty bytes reach little further than the first page, so the headers Vorbis needs before any
    // audio are incomplete.
    Escribir("cortado.ogg", ogg.substr(0, 60));
    EscribirDescriptor("sin_fichero.dat", {"*LOOPINI 0 0"});
    EscribirDescriptor("a_nada.dat", {"*FICHERO falta.ogg"});
    for (const char* nombre :
         {"seis.ogg", "texto.ogg", "cortado.ogg", "sin_fichero.dat", "a_nada.dat", "falta.ogg"}) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(cargador.Init(nombre, false), 1);
        EXPECT_FALSE(cargador.IsOk());
        uint32_t entregados = 7;
        char buffer[16];
        EXPECT_EQ(cargador.GetDatosSonido(0, 16, buffer, entregados, nullptr), 1);
        EXPECT_EQ(entregados, 0u);
    }
}

TEST_F(CargadorOGGTest, TheReadAheadLoaderLoopsAShortPieceBetweenItsLoopPoints) {
    Escribir("corto.ogg", prueba::CodificarOgg(2, kFrecuencia, 3000));
    ASSERT_EQ(cargador.Init("corto.ogg", false), 0);
    const std::string recto = LeerTodo();
    ASSERT_EQ(recto.size(), 12000u);
    // The loop end lies one frame before the end, at 11,996, so each lap leaves out the last 4
    // bytes.
    const std::string vuelta = recto.substr(0, recto.size() - 4);

    CCargadorStreamDatosSonido* interno = CreateCargadorStreamOGGs();
    ASSERT_EQ(interno->Init("corto.ogg", true), 0);
    CCargadorDinStreamDatosSonido adelantado;
    ASSERT_EQ(adelantado.Init("corto.ogg", interno), 0);
    std::string leido;
    // Three laps are 35,988 bytes; reads of 5,000 do not line up with the wrap at 11,996, so some
    // cross it, and asking for position 0 each time does not rewind.
    while (leido.size() < 3 * vuelta.size()) {
        std::string trozo(5000, '\0');
        uint32_t entregados = 0;
        ASSERT_EQ(adelantado.GetDatosSonido(0, 5000, trozo.data(), entregados, nullptr), 0);
        leido += trozo.substr(0, entregados);
    }
    EXPECT_EQ(leido.substr(0, 3 * vuelta.size()), vuelta + vuelta + vuelta);
    adelantado.End();
}

}  // namespace
