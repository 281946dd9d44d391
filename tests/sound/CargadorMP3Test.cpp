/*
 * Tests a loader that opens an MP3 file, or an SMD descriptor naming MP3 files, and hands out
 * decoded 16-bit PCM, and also the file objects that open library files by name. The fixture
 * encodes a tone into the temporary data root, and the tests open it by a backslash path. What
 * AbrirMusica returns settles what follows: after 0 the format, loop limits and data can be read,
 * after 1 reads fail and the size is 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/media/MediaWriter.h"
#include "sound/CargadorStreamMP3.h"
#include "sound/EntornoAuralis.h"
#include "sound/FicheroDShow.h"

namespace {

using prueba::EntornoAuralis;

class CargadorMP3Test : public EntornoAuralis {
protected:
    // A stereo tone at 44,100 Hz, written under the data root.
    void EscribirMp3(const std::string& nombre, double segundos) {
        Escribir(nombre, "");
        plat::AudioTrack pista;
        pista.rate = 44100;
        pista.channels = 2;
        for (int i = 0; i < int(segundos * pista.rate); ++i) {
            // The peak of 8,000 stays far below the 16-bit limit, and 0.05 radians a sample gives
            // about 351 Hz at 44,100 Hz.
            const auto muestra = int16_t(8000 * std::sin(i * 0.05));
            pista.samples.insert(pista.samples.end(), {muestra, muestra});
        }
        std::string error;
        ASSERT_EQ(plat::WriteMedia(carpeta.Dentro(nombre), plat::Container::Mp3, nullptr, &pista,
                                   &error),
                  0)
            << error;
    }
    std::string Leer(uint32_t bytes) {
        std::string buffer(bytes, '\0');
        uint32_t entregados = 0;
        EXPECT_EQ(cargador.GetDatosSonido(0, bytes, buffer.data(), entregados, nullptr), 0);
        return buffer.substr(0, entregados);
    }

    CCargadorStreamMP3s cargador;
};

TEST_F(CargadorMP3Test, APlainFileIsOpenedByItsNameAloneAndForwardedToThePlayer) {
    EscribirMp3("Music/tema.mp3", 1.0);
    // No folder "Otra" is written, so success shows that a plain file's name is not joined to the
    // folder argument.
    ASSERT_EQ(cargador.AbrirMusica("Music\\tema.mp3", "Otra", false), 0);
    EXPECT_TRUE(cargador.IsOk());
    int32_t canales = 0, frecuencia = 0, bits = 0;
    uint32_t bytes = 0;
    ASSERT_EQ(cargador.GetInfo(canales, frecuencia, bits, bytes), 0);
    EXPECT_EQ(canales, 2);
    EXPECT_EQ(frecuencia, 44100);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(bytes % 4, 0u);
    // MP3 packs samples in fixed-size frames, so the length need not be exact: one second is
    // 176,400 bytes, and more than 158,760 is enough here.
    EXPECT_GT(bytes, 44100u * 4 * 9 / 10);
    EXPECT_EQ(cargador.GetNumBytesSonido(), bytes);
    const std::string primero = Leer(40000);
    ASSERT_EQ(primero.size(), 40000u);
    // Guards the comparison after Reset, which two silent reads would also pass.
    EXPECT_NE(primero, std::string(40000, '\0'));
    EXPECT_EQ(cargador.Reset(), 0u);
    EXPECT_EQ(Leer(40000), primero);
}

TEST_F(CargadorMP3Test, AnSmdDescriptorsFilesLieInTheFolderGiven) {
    EscribirMp3("Music/intro.mp3", 0.5);
    EscribirMp3("Music/loop.mp3", 1.0);
    // One name is quoted and the other bare, one number hexadecimal and the others decimal, so
    // both spellings must parse.
    Escribir("Music/tema.smd",
             "{\r\n *FICHEROINTRO \"intro.mp3\"\r\n *FICHEROLOOP loop.mp3\r\n"
             " *INILOOP 0x100\r\n *FINLOOP 160000\r\n *FININTRO 80000\r\n}\r\n");
    ASSERT_EQ(cargador.AbrirMusica("Music\\tema.SMD", "Music", false), 0);
    uint32_t inicio = 0, fin = 0;
    cargador.GetLoopInfo(inicio, fin);
    EXPECT_EQ(fin, 80000u);  // the intro's end while the intro plays
    ASSERT_EQ(cargador.AbrirMusica("Music\\tema.smd", "Music", true), 0);
    cargador.GetLoopInfo(inicio, fin);
    EXPECT_EQ(inicio, 0x100u);
    EXPECT_EQ(fin, 160000u);
    // The same names inside another folder are not there.
    EXPECT_EQ(cargador.AbrirMusica("Music\\tema.smd", "Otra", false), 1);
    EXPECT_FALSE(cargador.IsOk());
}

TEST_F(CargadorMP3Test, MusicThatCannotBeOpenedLeavesTheLoaderEnded) {
    Escribir("Music/roto.mp3", "not an mp3 at all");
    for (const char* nombre : {"Music\\falta.mp3", "Music\\falta.smd", "Music\\roto.mp3"}) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(cargador.AbrirMusica(nombre, "Music", false), 1);
        EXPECT_FALSE(cargador.IsOk());
        // Starts at 5 to show that a refused read sets the count to 0 itself.
        uint32_t entregados = 5;
        char buffer[8];
        EXPECT_EQ(cargador.GetDatosSonido(0, 8, buffer, entregados, nullptr), 1);
        EXPECT_EQ(entregados, 0u);
        EXPECT_EQ(cargador.GetNumBytesSonido(), 0u);
    }
}

TEST_F(CargadorMP3Test, FileObjectsReadThroughTheLibrarysFilesAndReportShortReads) {
    Escribir("Music/datos.bin", "0123456789");
    CCreadorFicheroDShow creador;
    EXPECT_EQ(creador.CrearFichero("Music\\falta.bin"), nullptr);
    IFicheroDShow* fichero = creador.CrearFichero("music\\DATOS.bin");
    ASSERT_NE(fichero, nullptr);
    EXPECT_EQ(fichero->Size(), 10u);
    // Four bytes are left from offset 6, so a read of 8 succeeds and the count tells that it was
    // short.
    ASSERT_EQ(fichero->SetPointer(6), 0);
    char buffer[8] = {};
    uint32_t leidos = 0;
    EXPECT_EQ(fichero->Read(buffer, 8, false, &leidos), 0);
    EXPECT_EQ(std::string(buffer, leidos), "6789");
    // A failed Open also drops the file that was open before: the size becomes 0 and reads fail.
    EXPECT_EQ(fichero->Open("Music\\falta.bin"), 1);
    EXPECT_EQ(fichero->Size(), 0u);
    EXPECT_EQ(fichero->Read(buffer, 8, false, &leidos), 1);
    EXPECT_EQ(leidos, 0u);
    fichero->Close();
    creador.DestruirFichero(fichero);
}

}  // namespace
