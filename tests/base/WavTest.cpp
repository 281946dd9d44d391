/*
 * Checks the WAV readers on files built in memory by CreadorWav, written to a temporary folder and
 * opened again through CFichero. Format, information, loops, cue points, samples and ADPCM data
 * each have a reader that walks the RIFF chunks, returning 0 on success and 1 on refusal. The
 * readers move the file position, so checks either open the file anew or state where it must be
 * left. Outputs are given marker values beforehand, which shows whether a refused read left them
 * alone.
 */
#include "base/Wav.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "base/GeneradoresMedios.h"
#include "base/GestorMemoria.h"
#include "base/ZipFixture.h"

namespace {

using prueba::CarpetaTemporal;
using prueba::CreadorWav;

struct CerrarAlSalir {
    // unique_ptr does not call its deleter for a null pointer, so a failed open is never passed to
    // CerrarFichero.
    void operator()(CFichero* fichero) const { CerrarFichero(fichero); }
};
using FicheroAbierto = std::unique_ptr<CFichero, CerrarAlSalir>;

class WavTest : public ::testing::Test {
protected:
    // Writes the bytes as the test's file and gives its path.
    std::string Guardar(const std::string& bytes) {
        // The same name serves for each call, so a test works with one file on disk, and a new
        // call replaces its contents.
        carpeta.Escribir("s.wav", bytes);
        return carpeta.Dentro("s.wav");
    }
    FicheroAbierto Abrir(const std::string& bytes) {
        // The file is written in full before it is opened, and the returned owner closes it. When
        // used as a temporary inside a call, it stays open until that whole statement ends.
        FicheroAbierto fichero(AbrirFichero(Guardar(bytes).c_str(), FICHERO_LECTURA_BINARIA));
        EXPECT_NE(fichero, nullptr);
        return fichero;
    }

    CarpetaTemporal carpeta;
};

// A stereo 22,050 Hz 16-bit format, as most cases use it.
CreadorWav FormatoEstandar(CreadorWav wav) {
    // The builder is taken by value and given back so that calls can be chained around it. Chunks
    // already in it come before the format: wrapping CreadorWav{}.Datos(...) puts the data first.
    wav.Formato(WAV_FORMATO_PCM, 2, 22050, 16);
    return wav;
}

TEST(CuatroCCTest, TakesFourCharactersAndFillsWithBlanks) {
    // The first character goes to the low byte: 'R' is 0x52, 'I' 0x49 and 'F' 0x46. That equals
    // the four bytes of the file read as a little-endian number. Short names are filled with
    // blanks, 0x20, and anything past four characters is ignored.
    EXPECT_EQ(CuatroCC("RIFF"), 0x46464952u);
    EXPECT_EQ(CuatroCC("fmt"), CuatroCC("fmt "));
    EXPECT_EQ(CuatroCC("datax"), CuatroCC("data"));
    EXPECT_EQ(CuatroCC(""), 0x20202020u);
}

// LeerFormatoWav looks for "fmt " and then "data"; LeerInfoWav takes every chunk in any order.
TEST_F(WavTest, FormatAndInfoWalkTheChunks) {
    // The format reader succeeds only with a data chunk after the format. The info reader is
    // content with a PCM format, and returns 0 while leaving the data size alone when no data was
    // reached, so its callers must set that output beforehand. A chunk of size 0 stops both walks:
    // the data after it is not seen. Sizes that claim too much, in the RIFF header or in the data
    // chunk, do not make a file fail; the size reported is that of the bytes present.
    const std::string muestras = "abcd";
    struct Caso {
        const char* nombre;
        std::string bytes;
        int formato;   // result of LeerFormatoWav
        int info;      // result of LeerInfoWav
        int32_t tamDatos;  // what the readers give, 99 when they leave it
    } casos[] = {
        {"fmt then data", FormatoEstandar(CreadorWav{}.Chunk("LIST", "xy")).Datos(muestras).Bytes(),
         0, 0, 4},
        {"data before fmt", FormatoEstandar(CreadorWav{}.Datos(muestras)).Bytes(), 1, 0, 4},
        {"odd chunk and its pad byte",
         FormatoEstandar(CreadorWav{}.Chunk("LIST", "abc")).Chunk("junk", "12345").Datos(muestras)
             .Bytes(),
         0, 0, 4},
        {"a chunk of size 0 ends the walk",
         FormatoEstandar(CreadorWav{}).ChunkConTamano("junk", 0, "").Datos(muestras).Bytes(), 1,
         0, 99},
        {"no data chunk", FormatoEstandar(CreadorWav{}).Bytes(), 1, 0, 99},
        {"not PCM", CreadorWav{}.Formato(WAV_FORMATO_IMA_ADPCM, 1, 22050, 4, 256).Datos(muestras)
                        .Bytes(),
         1, 1, 99},
        {"fmt too short for its fields",
         CreadorWav{}.Chunk("fmt ", std::string("\x01\x00\x02\x00", 4)).Datos(muestras).Bytes(), 1,
         1, 99},
        // Files that play: the data chunk is cut to the bytes the file holds.
        {"data running past the end of the file",
         FormatoEstandar(CreadorWav{}).ChunkConTamano("data", 1000, muestras).Bytes(), 0, 0, 4},
        {"streamed file whose sizes were never filled in",
         FormatoEstandar(CreadorWav{})
             .ChunkConTamano("data", 0xffffffffu, muestras)
             .Bytes()
             .replace(4, 4, "\xff\xff\xff\xff"),
         0, 0, 4},
        {"RIFF size counting a missing final pad byte",
         [] {
             // Three bytes of data are odd, so the builder adds a pad byte, and cutting the last
             // byte removes exactly that one. The RIFF size then counts one byte more than the
             // file has, while the data size must still be 3.
             std::string b = FormatoEstandar(CreadorWav{}).Datos("abc").Bytes();
             return b.substr(0, b.size() - 1);
         }(),
         0, 0, 3},
        {"junk after the RIFF chunk",
         FormatoEstandar(CreadorWav{}).Datos(muestras).Bytes() +
             "\x01\x02\x03\x04\xff\xff\xff\x7fjunk",
         0, 0, 4},
        {"not RIFF", "RIFX" + FormatoEstandar(CreadorWav{}).Datos(muestras).Bytes().substr(4), 1,
         1, 99},
        {"not WAVE",
         FormatoEstandar(CreadorWav{}).Datos(muestras).Bytes().replace(8, 4, "AVI "), 1, 1, 99},
        {"RIFF size beyond the file",
         FormatoEstandar(CreadorWav{}).Datos(muestras).Bytes().replace(
             4, 4, std::string("\xff\xff\0\0", 4)),
         0, 0, 4},
        {"only a header", "RIFF", 1, 1, 99},
        {"empty", "", 1, 1, 99},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        int32_t canales = 99, frecuencia = 99, bits = 99, tamDatos = 99;
        // The reader moves the position, so each one gets a newly opened file; the temporary owner
        // closes it once the statement is done.
        EXPECT_EQ(LeerFormatoWav(Abrir(caso.bytes).get(), canales, frecuencia, bits, tamDatos),
                  caso.formato);
        if (caso.formato == 0) {
            EXPECT_EQ(canales, 2);
            EXPECT_EQ(frecuencia, 22050);
            EXPECT_EQ(bits, 16);
            EXPECT_EQ(tamDatos, caso.tamDatos);
        } else {
            // Of a failed format read only the data size is checked, so the other outputs cannot
            // be relied on to be unchanged.
            EXPECT_EQ(tamDatos, 99);
        }
        int32_t inicio = 99, fin = 99;
        // The markers are set again because the first reader may have written over them.
        canales = frecuencia = bits = tamDatos = 99;
        EXPECT_EQ(LeerInfoWav(Abrir(caso.bytes).get(), canales, frecuencia, bits, tamDatos, inicio,
                              fin),
                  caso.info);
        // Checked for failures too: in the cases where the info reader returns 1 the data size
        // keeps its marker.
        EXPECT_EQ(tamDatos, caso.tamDatos);
        if (caso.info == 0) {
            EXPECT_EQ(canales, 2);
            EXPECT_EQ(bits, 16);
        }
    }
}

TEST_F(WavTest, InfoLeavesTheFileAtTheFirstSample) {
    FicheroAbierto fichero = Abrir(
        FormatoEstandar(CreadorWav{}.Datos("XYZW")).Bucles({{10, 20}}).Chunk("LIST", "a").Bytes());
    int32_t canales = 0, frecuencia = 0, bits = 0, tamDatos = 0, inicio = 0, fin = 0;
    ASSERT_EQ(LeerInfoWav(fichero.get(), canales, frecuencia, bits, tamDatos, inicio, fin), 0);
    // The data comes first in this file: 12 bytes of RIFF header and 8 of chunk header put the
    // first sample at 20. The reader has gone on to the later chunks for the format and the loop,
    // so it must return here for the caller to read samples directly.
    EXPECT_EQ(fichero->DarPosicion(), 20);
    EXPECT_EQ(fichero->LeerByte(), 'X');
    EXPECT_EQ(inicio, 10);
    EXPECT_EQ(fin, 20);
}

TEST_F(WavTest, SecondFormOfInfoStartsEveryOutputAtMinusOne) {
    std::string bytes = FormatoEstandar(CreadorWav{}).Bytes();
    int32_t canales = 0, frecuencia = 0, bits = 0, tamDatos = 0, inicio = 0, fin = 0;
    int64_t posicion = 7;
    // The file has a format and nothing else, which still counts as success. Loop points and data
    // size come back as -1, and the position of the data as 0.
    EXPECT_EQ(LeerInfoWav(Abrir(bytes).get(), canales, frecuencia, bits, tamDatos, posicion,
                          inicio, fin),
              0);
    EXPECT_EQ(canales, 2);
    EXPECT_EQ(tamDatos, -1);
    EXPECT_EQ(posicion, 0);
    EXPECT_EQ(inicio, -1);
    EXPECT_EQ(fin, -1);

    // fmt (12 + 24 bytes), then the data's header: the first sample is at 44.
    bytes = FormatoEstandar(CreadorWav{}).Datos("12345").Bucles({{3, 4}}).Bytes();
    FicheroAbierto fichero = Abrir(bytes);
    EXPECT_EQ(LeerInfoWav(fichero.get(), canales, frecuencia, bits, tamDatos, posicion, inicio,
                          fin),
              0);
    EXPECT_EQ(tamDatos, 5);
    EXPECT_EQ(posicion, 44);
    EXPECT_EQ(inicio, 3);
    EXPECT_EQ(fin, 4);
    // This form leaves the file at its end, unlike the one without a position; a caller reaches
    // the samples by seeking to the position it was given.
    EXPECT_EQ(fichero->DarPosicion(), int64_t(bytes.size()));
}

TEST_F(WavTest, LoopsComeFromTheFirstSmplChunkThatHasOne) {
    struct Caso {
        const char* nombre;
        std::string bytes;
        int resultado;
        int32_t inicio, fin;
    } casos[] = {
        {"one loop", FormatoEstandar(CreadorWav{}).Bucles({{100, 200}}).Bytes(), 0, 100, 200},
        {"the first of two", CreadorWav{}.Bucles({{5, 6}, {7, 8}}).Bytes(), 0, 5, 6},
        {"zero loops", FormatoEstandar(CreadorWav{}).Bucles({}).Datos("ab").Bytes(), 1, -5, -6},
        {"zero loops, then one", CreadorWav{}.Bucles({}).Bucles({{1, 2}}).Bytes(), 0, 1, 2},
        {"no smpl", FormatoEstandar(CreadorWav{}).Datos("ab").Bytes(), 1, -5, -6},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        int32_t inicio = -5, fin = -6;
        EXPECT_EQ(LeerBucleWav(Abrir(caso.bytes).get(), inicio, fin), caso.resultado);
        EXPECT_EQ(inicio, caso.inicio);
        EXPECT_EQ(fin, caso.fin);
    }
    // The info reader leaves loop outputs alone when the smpl chunk has no loop.
    int32_t canales = 0, frecuencia = 0, bits = 0, tamDatos = 0, inicio = -5, fin = -6;
    // Index 2 is the case with zero loops and two bytes of data, so adding a case before it would
    // change what is read here.
    EXPECT_EQ(LeerInfoWav(Abrir(casos[2].bytes).get(), canales, frecuencia, bits, tamDatos,
                          inicio, fin),
              0);
    EXPECT_EQ(inicio, -5);
    EXPECT_EQ(fin, -6);
    EXPECT_EQ(tamDatos, 2);
}

TEST_F(WavTest, CueListGivesThePositionsInANewArray) {
    int32_t cuenta = 0;
    int32_t* posiciones = nullptr;
    FicheroAbierto fichero =
        Abrir(FormatoEstandar(CreadorWav{}).Marcas({0, 4410, 88200}).Datos("ab").Bytes());
    // The reader allocates the array and the caller owns it, which is why it goes back through
    // Liberar and not delete.
    ASSERT_EQ(LeerMarcasWav(fichero.get(), cuenta, posiciones), 0);
    ASSERT_EQ(cuenta, 3);
    ASSERT_NE(posiciones, nullptr);
    EXPECT_EQ(posiciones[0], 0);
    EXPECT_EQ(posiciones[1], 4410);
    EXPECT_EQ(posiciones[2], 88200);
    Liberar(posiciones);
    // Right after the cue chunk: the data chunk's header is next.
    TCabeceraRiff chunk;
    EXPECT_EQ(LeerCabeceraRiff(chunk, fichero.get()), 0);
    EXPECT_EQ(chunk.identificador, CuatroCC("data"));

    // A cue chunk with no points is a success with count 0 and no array, unlike a missing chunk,
    // which returns 1.
    EXPECT_EQ(LeerMarcasWav(Abrir(CreadorWav{}.Marcas({}).Bytes()).get(), cuenta, posiciones), 0);
    EXPECT_EQ(cuenta, 0);
    EXPECT_EQ(posiciones, nullptr);

    // No cue chunk, and a count that the chunk cannot hold.
    posiciones = nullptr;
    cuenta = 7;
    std::string mentira;
    // The chunk body is these four bytes alone: a count of 1000 with no points after it. The
    // reader must compare the count with the chunk size before allocating, and leave both outputs
    // as they were.
    prueba::Poner32(mentira, 1000);
    for (const std::string& bytes :
         {FormatoEstandar(CreadorWav{}).Datos("ab").Bytes(), CreadorWav{}.Chunk("cue ", mentira)
                                                                  .Bytes()}) {
        EXPECT_EQ(LeerMarcasWav(Abrir(bytes).get(), cuenta, posiciones), 1);
        EXPECT_EQ(cuenta, 7);
        EXPECT_EQ(posiciones, nullptr);
    }
}

TEST_F(WavTest, AdpcmFormatDataAndDecodedLength) {
    const std::string datos(1024, '\x5a');
    std::string bytes = CreadorWav{}
                            .Formato(WAV_FORMATO_IMA_ADPCM, 2, 44100, 4, 512)
                            .Muestras(2036)
                            .Datos(datos)
                            .Bytes();
    int64_t posicion = 0;
    int32_t tamDatos = 0, longitud = 0, alineacion = 0, frecuencia = 0;
    bool estereo = false;
    FicheroAbierto fichero = Abrir(bytes);
    ASSERT_EQ(LeerFormatoADPCM(fichero.get(), posicion, tamDatos, longitud, alineacion,
                               frecuencia, estereo),
              0);
    // RIFF header 12, fmt 8 + 20, fact 8 + 4, data header 8.
    EXPECT_EQ(posicion, 60);
    EXPECT_EQ(tamDatos, 1024);
    // The decoded length is twice the 2036 given by the fact chunk.
    EXPECT_EQ(longitud, 4072);
    EXPECT_EQ(alineacion, 512);
    EXPECT_EQ(frecuencia, 44100);
    EXPECT_TRUE(estereo);
    // The format reader ends at the end of the file, so the data is read below from a new opening.
    EXPECT_EQ(fichero->DarPosicion(), int64_t(bytes.size()));

    std::string leido(datos.size(), '\0');
    // The call takes no size and fills in the whole data chunk, so the buffer must have at least
    // the data size found by LeerFormatoADPCM.
    EXPECT_EQ(LeerDatosADPCM(Abrir(bytes).get(), leido.data()), 0);
    EXPECT_EQ(leido, datos);
}

TEST_F(WavTest, AdpcmReadersRefuseEveryOtherFormat) {
    struct Caso {
        const char* nombre;
        std::string bytes;
    } casos[] = {
        {"PCM", CreadorWav{}.Formato(WAV_FORMATO_PCM, 1, 22050, 16).Datos("abcd").Bytes()},
        {"3 bits", CreadorWav{}.Formato(WAV_FORMATO_IMA_ADPCM, 1, 22050, 3, 256).Datos("ab")
                       .Bytes()},
        {"3 channels", CreadorWav{}.Formato(WAV_FORMATO_IMA_ADPCM, 3, 22050, 4, 256).Datos("ab")
                           .Bytes()},
        {"block alignment 0", CreadorWav{}.Formato(WAV_FORMATO_IMA_ADPCM, 1, 22050, 4, 0)
                                  .Datos("ab").Bytes()},
        {"no data", CreadorWav{}.Formato(WAV_FORMATO_IMA_ADPCM, 1, 22050, 4, 256).Bytes()},
        {"fact count too large", CreadorWav{}.Muestras(0x80000000u)
                                     .Formato(WAV_FORMATO_IMA_ADPCM, 1, 22050, 4, 256)
                                     .Datos("ab").Bytes()},
        {"fact count beyond what the data decodes to",
         CreadorWav{}.Formato(WAV_FORMATO_IMA_ADPCM, 1, 22050, 4, 256).Muestras(5).Datos("ab")
             .Bytes()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        int64_t posicion = -3;
        int32_t tamDatos = -3, longitud = -3, alineacion = -3, frecuencia = -3;
        bool estereo = true;
        EXPECT_EQ(LeerFormatoADPCM(Abrir(caso.bytes).get(), posicion, tamDatos, longitud,
                                   alineacion, frecuencia, estereo),
                  1);
        // A refusal at any stage, even for a bad fact count found beside a valid format, must
        // leave the data size unwritten.
        EXPECT_EQ(tamDatos, -3);
        char buffer[8] = {};
        EXPECT_EQ(LeerDatosADPCM(Abrir(caso.bytes).get(), buffer), 1);
    }
}

TEST_F(WavTest, DataReadersAndTheEndOfTheRiffChunk) {
    // Bytes after the RIFF chunk are not part of it: readers stop at its end.
    std::string wav = FormatoEstandar(CreadorWav{}).Datos("0123456789").Bytes();
    std::string bytes = wav + "trailing";
    char buffer[16] = {};
    FicheroAbierto fichero = Abrir(bytes);
    // Reading 4 of the 10 bytes does not leave the file after them: it moves on to the end of the
    // RIFF chunk, 12 + 24 + 8 + 10 = 54, before the trailing bytes. The zeroed buffer ends the
    // text that is compared next.
    EXPECT_EQ(LeerDatosWav(fichero.get(), 4, buffer), 0);
    EXPECT_EQ(std::string(buffer), "0123");
    EXPECT_EQ(fichero->DarPosicion(), int64_t(wav.size()));

    int64_t posicion = 0;
    fichero = Abrir(bytes);
    EXPECT_EQ(DarPosicionDatosWav(fichero.get(), posicion), 0);
    EXPECT_EQ(posicion, 44);
    EXPECT_EQ(fichero->DarPosicion(), int64_t(wav.size()));

    int32_t canales = 0, frecuencia = 0, bits = 0, tamDatos = 0;
    fichero = Abrir(bytes);
    EXPECT_EQ(LeerFormatoWav(fichero.get(), canales, frecuencia, bits, tamDatos), 0);
    EXPECT_EQ(fichero->DarPosicion(), int64_t(wav.size()));

    // More bytes than the data chunk holds.
    EXPECT_EQ(LeerDatosWav(Abrir(bytes).get(), 11, buffer), 1);
    EXPECT_EQ(LeerDatosWav(Abrir(bytes).get(), -1, buffer), 1);
}

TEST_F(WavTest, NamedFormsOpenAndCloseTheFile) {
    std::string ruta = Guardar(FormatoEstandar(CreadorWav{}).Bucles({{1, 2}}).Marcas({9})
                                   .Datos("abcd").Bytes());
    int32_t canales = 0, frecuencia = 0, bits = 0, tamDatos = 0, inicio = 0, fin = 0, cuenta = 0;
    int64_t posicion = 0;
    int32_t* marcas = nullptr;
    char buffer[4];
    // The overloads that take a path open and close the file themselves, so each call starts from
    // the beginning and their order does not matter.
    EXPECT_EQ(LeerFormatoWav(ruta.c_str(), canales, frecuencia, bits, tamDatos), 0);
    EXPECT_EQ(tamDatos, 4);
    EXPECT_EQ(LeerDatosWav(ruta.c_str(), 4, buffer), 0);
    // The buffer has room for the four samples and no terminator, so the length is given.
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(DarPosicionDatosWav(ruta.c_str(), posicion), 0);
    // Kept because LeerInfoWav writes the same variable below, and both readers must agree on it.
    const int64_t posicionDatos = posicion;
    EXPECT_EQ(LeerBucleWav(ruta.c_str(), inicio, fin), 0);
    EXPECT_EQ(fin, 2);
    EXPECT_EQ(LeerMarcasWav(ruta.c_str(), cuenta, marcas), 0);
    EXPECT_EQ(cuenta, 1);
    Liberar(marcas);
    EXPECT_EQ(LeerInfoWav(ruta.c_str(), canales, frecuencia, bits, tamDatos, inicio, fin), 0);
    EXPECT_EQ(LeerInfoWav(ruta.c_str(), canales, frecuencia, bits, tamDatos, posicion, inicio,
                          fin),
              0);
    EXPECT_EQ(posicion, posicionDatos);

    std::string falta = carpeta.Dentro("no.wav");
    bool estereo = false;
    EXPECT_EQ(LeerFormatoWav(falta.c_str(), canales, frecuencia, bits, tamDatos), 1);
    EXPECT_EQ(LeerDatosWav(falta.c_str(), 1, buffer), 1);
    EXPECT_EQ(DarPosicionDatosWav(falta.c_str(), posicion), 1);
    EXPECT_EQ(LeerBucleWav(falta.c_str(), inicio, fin), 1);
    EXPECT_EQ(LeerMarcasWav(falta.c_str(), cuenta, marcas), 1);
    EXPECT_EQ(LeerInfoWav(falta.c_str(), canales, frecuencia, bits, tamDatos, inicio, fin), 1);
    // The loop variables only serve here as places for the decoded length and the block alignment.
    EXPECT_EQ(LeerFormatoADPCM(falta.c_str(), posicion, tamDatos, inicio, fin, frecuencia,
                               estereo),
              1);
    EXPECT_EQ(LeerDatosADPCM(falta.c_str(), buffer), 1);
}

TEST_F(WavTest, ChunkHeadersAndSkips) {
    // An odd chunk whose pad byte is missing at the very end of the file.
    std::string bytes = "abc ";
    prueba::Poner32(bytes, 3);
    bytes += "xyz";
    FicheroAbierto fichero = Abrir(bytes);
    TCabeceraRiff chunk;
    ASSERT_EQ(LeerCabeceraRiff(chunk, fichero.get()), 0);
    EXPECT_EQ(chunk.identificador, CuatroCC("abc"));
    EXPECT_EQ(chunk.tamano, 3u);
    EXPECT_EQ(chunk.posicion, 0);
    EXPECT_EQ(SaltarFinRiff(chunk, fichero.get()), 0);
    // The header takes 8 bytes and the body 3, giving 11. An odd chunk should be followed by a pad
    // byte at 11, but the file ends there, so the skip stops at the end and still succeeds.
    EXPECT_EQ(fichero->DarPosicion(), 11);
    EXPECT_EQ(LeerCabeceraRiff(chunk, fichero.get()), RIFF_FIN);

    // With the pad byte the skip lands after it.
    fichero = Abrir(bytes + std::string("\0next", 5));
    ASSERT_EQ(LeerCabeceraRiff(chunk, fichero.get()), 0);
    EXPECT_EQ(SaltarFinRiff(chunk, fichero.get()), 0);
    EXPECT_EQ(fichero->DarPosicion(), 12);
    // Four bytes are too few for a header: the walk ends.
    EXPECT_EQ(LeerCabeceraRiff(chunk, fichero.get()), RIFF_FIN);

    // A chunk that claims more than the file holds is read as it claims; a data chunk counts
    // only the bytes present.
    for (const auto& [identificador, tamano] : {std::pair{"big ", 0xfffffff0u}, {"data", 2u}}) {
        std::string mentira = "big ";
        prueba::Poner32(mentira, 0xfffffff0u);
        mentira.replace(0, 4, identificador);
        fichero = Abrir(mentira + "12");
        ASSERT_EQ(LeerCabeceraRiff(chunk, fichero.get()), 0) << identificador;
        EXPECT_EQ(chunk.tamano, tamano);
        EXPECT_EQ(SaltarFinRiff(chunk, fichero.get()), 0);
        EXPECT_EQ(fichero->DarPosicion(), 10);
    }
}

// Callers allocate from the data size and the cue count: a data chunk of more than 2 GB, or
// cue points the file cannot hold, are refused.
TEST_F(WavTest, SizesThatCallersAllocateFromAreChecked) {
    const std::string ruta =
        Guardar(FormatoEstandar(CreadorWav{}).ChunkConTamano("data", 0xfffffff0u, "").Bytes());
    // The 44 bytes written grow to 2^31 + 64, so the data chunk really has 2^31 + 20 bytes
    // present. Cutting the size to the file is not enough then: the result would not fit in
    // int32_t, whose limit is 2^31 - 1, and the file must be refused.
    ASSERT_EQ(truncate(ruta.c_str(), (int64_t(1) << 31) + 64), 0);  // sparse: no disk space
    int32_t canales = 99, frecuencia = 99, bits = 99, tamDatos = 99, inicio = 99, fin = 99;
    EXPECT_EQ(LeerFormatoWav(ruta.c_str(), canales, frecuencia, bits, tamDatos), 1);
    EXPECT_EQ(LeerInfoWav(ruta.c_str(), canales, frecuencia, bits, tamDatos, inicio, fin), 1);
    EXPECT_EQ(tamDatos, 99);

    std::string marcas;
    // A cue point takes 24 bytes, so this count needs 2,400,000,000, which the claimed chunk size
    // of 0xfffffff0 would allow. Only a comparison with the bytes in the file can reject it before
    // the array is allocated.
    prueba::Poner32(marcas, 100000000);
    int32_t cuenta = 7;
    int32_t* posiciones = nullptr;
    EXPECT_EQ(LeerMarcasWav(Abrir(CreadorWav{}.ChunkConTamano("cue ", 0xfffffff0u, marcas).Bytes())
                                .get(),
                            cuenta, posiciones),
              1);
    EXPECT_EQ(cuenta, 7);
    EXPECT_EQ(posiciones, nullptr);
}

}  // namespace
