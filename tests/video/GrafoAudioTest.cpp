// Compressed music through the video library: the reader over the sound library's file objects,
// the decoding graph's delivery, rewinds and silence, and the intro-and-loop player.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/MediaDecoder.h"
#include "tests/video/MediosPrueba.h"
#include "video/AudioPlayer.h"
#include "video/DShowGrafo.h"
#include "video/LectorDShow.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What matters in these tests is whether play values are passed or null: the graph and the player
// treat rewinds and the end of the file differently in each case.
const TAPPlayValues kValores{};

// The three files are encoded and decoded once for the whole suite, and each test compares what it
// is given with those straight decodes byte for byte. The shared buffers are only read; the
// creator of file objects is new for every test.
class GrafoAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        carpeta = new prueba::CarpetaTemporal();
        prueba::EscribirMp3(carpeta->Dentro("musica.mp3"), 3.0);
        prueba::EscribirMp3(carpeta->Dentro("intro.mp3"), 1.0);
        prueba::EscribirMp3(carpeta->Dentro("loop.mp3"), 2.0);
        musica = new Bytes(prueba::DecodificarAudio(carpeta->Dentro("musica.mp3")));
        intro = new Bytes(prueba::DecodificarAudio(carpeta->Dentro("intro.mp3")));
        loop = new Bytes(prueba::DecodificarAudio(carpeta->Dentro("loop.mp3")));
    }
    static void TearDownTestSuite() {
        delete musica;
        delete intro;
        delete loop;
        delete carpeta;
    }
    // Graphs and players are locals of the test body and are destroyed before this runs, so a file
    // object still alive here was never handed back.
    void TearDown() override { EXPECT_EQ(creador.Vivos(), 0) << "file objects not given back"; }

    // The caller has to keep desde + cuantos within the buffer, as the iterators are not checked.
    static Bytes Parte(const Bytes& todo, size_t desde, size_t cuantos) {
        return Bytes(todo.begin() + static_cast<long>(desde),
                     todo.begin() + static_cast<long>(desde + cuantos));
    }

    static prueba::CarpetaTemporal* carpeta;
    static Bytes* musica;
    static Bytes* intro;
    static Bytes* loop;
    prueba::CCreadorPrueba creador{carpeta->Dentro("")};
};

prueba::CarpetaTemporal* GrafoAudioTest::carpeta = nullptr;
Bytes* GrafoAudioTest::musica = nullptr;
Bytes* GrafoAudioTest::intro = nullptr;
Bytes* GrafoAudioTest::loop = nullptr;

// A graph of one file, read request by request at its running position.
class GrafoLeido {
public:
    GrafoLeido(ICreadorFicheroDShow* creador, const CDShowGrafo::TInfo& info) {
        resultado = grafo.Init(info, creador);
    }
    // The buffer is filled with 0xAB first, so bytes the graph leaves unwritten cannot pass for
    // silence. The position advances by what was asked; a test makes a rewind by setting it back
    // before the next read.
    Bytes Leer(uint32_t count, const TAPPlayValues* valores = &kValores) {
        Bytes bytes(count, 0xAB);
        uint32_t escritos = 0;
        EXPECT_EQ(grafo.GetDatosSonido(posicion, count, bytes.data(), &escritos, valores), 0);
        ultimosEscritos = escritos;
        posicion += count;
        return bytes;
    }
    CDShowGrafo grafo;
    // Starts as a failure, so only an Init that returns 0 can satisfy the tests.
    TError resultado = 1;
    uint32_t posicion = 0;
    uint32_t ultimosEscritos = 0;
};

// The whole file from its first byte, with no loop bounds.
CDShowGrafo::TInfo Fichero(const char* nombre) {
    return CDShowGrafo::TInfo{nombre, false, 0, 0, false};
}

TEST_F(GrafoAudioTest, FormatAndTotalBytesComeFromTheDecodedStreamAndItsDuration) {
    GrafoLeido leido(&creador, Fichero("musica.mp3"));
    ASSERT_EQ(leido.resultado, 0);
    uint32_t canales = 0, frecuencia = 0, bits = 0, total = 0;
    EXPECT_EQ(leido.grafo.GetInfo(&canales, &frecuencia, &bits, &total), 0);
    EXPECT_EQ(canales, 2u);
    EXPECT_EQ(frecuencia, 44100u);
    EXPECT_EQ(bits, 16u);

    plat::MediaDecoder directo;
    ASSERT_EQ(directo.Open(carpeta->Dentro("musica.mp3"), {}), 0);
    // A frame is 4 bytes, two channels of 16 bits, so a second holds 176400. The product needs 64
    // bits: three seconds in microseconds already exceed 32. A duration of 1000010 gives 176401,
    // which the mask below cuts to 176400, a whole number of frames.
    uint64_t esperado = 4ull * 44100 * static_cast<uint64_t>(directo.DurationMicros()) / 1000000;
    EXPECT_EQ(total, static_cast<uint32_t>(esperado) & ~3u);
    EXPECT_EQ(total % 4, 0u);
    EXPECT_EQ(leido.grafo.GetNumBytesSonido(), total);
    // The start begins at 1 so that the 0 expected afterwards must have been written by the call.
    uint32_t inicio = 1, fin = 0;
    leido.grafo.GetLoopInfo(&inicio, &fin);
    EXPECT_EQ(inicio, 0u);
    EXPECT_EQ(fin, total);
}

TEST_F(GrafoAudioTest, DeliveredBytesEqualAStraightDecodeWhateverTheRequestSizes) {
    GrafoLeido leido(&creador, Fichero("musica.mp3"));
    ASSERT_EQ(leido.resultado, 0);
    // The odd sizes end requests in the middle of a sample, and the large and small ones fall
    // across decoded blocks at different places. Whatever is left of a block has to be kept for
    // the next request.
    const uint32_t tamanos[] = {1, 7, 4096, 50000, 123457, 3};
    Bytes todo;
    for (size_t i = 0; todo.size() < musica->size(); ++i) {
        Bytes parte = leido.Leer(tamanos[i % std::size(tamanos)]);
        EXPECT_EQ(leido.ultimosEscritos, parte.size());
        todo.insert(todo.end(), parte.begin(), parte.end());
    }
    // The last request may run past the decoded end, where the graph adds zeros; they are cut off
    // before comparing.
    todo.resize(musica->size());
    EXPECT_TRUE(todo == *musica);
}

TEST_F(GrafoAudioTest, ABoundedLoopingStartDeliversTheByteAtItsStartFirst) {
    // The last field makes playback begin at the loop start, so the first byte delivered is number
    // 100000 of the decoded file.
    GrafoLeido leido(&creador, CDShowGrafo::TInfo{"musica.mp3", true, 100000, 300000, true});
    ASSERT_EQ(leido.resultado, 0);
    uint32_t inicio = 0, fin = 0;
    leido.grafo.GetLoopInfo(&inicio, &fin);
    EXPECT_EQ(inicio, 100000u);
    EXPECT_EQ(fin, 300000u);
    EXPECT_TRUE(leido.Leer(60000) == Parte(*musica, 100000, 60000));
}

TEST_F(GrafoAudioTest, ARewindWithPlayValuesRestartsAtTheLoopStart) {
    GrafoLeido leido(&creador, CDShowGrafo::TInfo{"musica.mp3", true, 1000, 300000, false});
    ASSERT_EQ(leido.resultado, 0);
    // With the last field false, playback begins at byte 0 although the loop starts at 1000.
    EXPECT_TRUE(leido.Leer(80000) == Parte(*musica, 0, 80000));
    // The position falls from 80000 to 1000, which the graph takes for a rewind; the bytes must
    // again be those that follow the loop start.
    leido.posicion = 1000;
    EXPECT_TRUE(leido.Leer(70000) == Parte(*musica, 1000, 70000));
}

TEST_F(GrafoAudioTest, ARewindWithoutPlayValuesIsServedOnceThenEverythingIsSilence) {
    GrafoLeido leido(&creador, Fichero("musica.mp3"));
    ASSERT_EQ(leido.resultado, 0);
    leido.Leer(80000, nullptr);
    leido.posicion = 0;
    // The position asked for is 0, but without play values the graph does not seek: this request
    // still gets the bytes that follow the first 80000, and the ones after it get zeros.
    EXPECT_TRUE(leido.Leer(5000, nullptr) == Parte(*musica, 80000, 5000));
    EXPECT_TRUE(leido.Leer(60000, nullptr) == Bytes(60000, 0));
    EXPECT_EQ(leido.ultimosEscritos, 60000u);
}

TEST_F(GrafoAudioTest, AfterTheEndWithPlayValuesComeZerosUntilARewind) {
    GrafoLeido leido(&creador, Fichero("musica.mp3"));
    ASSERT_EQ(leido.resultado, 0);
    uint32_t decodificados = static_cast<uint32_t>(musica->size());
    Bytes todo = leido.Leer(decodificados + 120000);
    // The zeros after the end count as written, so the caller sees a full request and cannot tell
    // the end from the count.
    EXPECT_EQ(leido.ultimosEscritos, decodificados + 120000);
    EXPECT_TRUE(Parte(todo, 0, decodificados) == *musica);
    EXPECT_TRUE(Parte(todo, decodificados, 120000) == Bytes(120000, 0));
    // Reaching the end is not final: with play values, going back to 0 decodes the file again.
    leido.posicion = 0;
    EXPECT_TRUE(leido.Leer(1000) == Parte(*musica, 0, 1000));
}

// The last decoded bytes are not lost to the silence that follows them.
TEST_F(GrafoAudioTest, WithoutPlayValuesTheLastDecodedBytesComeBeforeTheSilence) {
    GrafoLeido leido(&creador, Fichero("musica.mp3"));
    ASSERT_EQ(leido.resultado, 0);
    Bytes todo;
    uint32_t contados = 0;
    // Reads on past the end by at least 100000 bytes, so that the last decoded block and the
    // silence after it are both in the comparison.
    while (todo.size() < musica->size() + 100000) {
        Bytes parte = leido.Leer(30000, nullptr);
        contados += leido.ultimosEscritos;
        todo.insert(todo.end(), parte.begin(), parte.end());
    }
    EXPECT_TRUE(Parte(todo, 0, musica->size()) == *musica);
    EXPECT_TRUE(Parte(todo, musica->size(), 100000) == Bytes(100000, 0));
    // Only a lower bound: all decoded bytes must be reported as written, whereas this test leaves
    // open how much of the silence is.
    EXPECT_GE(contados, musica->size());
}

TEST_F(GrafoAudioTest, ANullBufferConsumesTheBytes) {
    GrafoLeido leido(&creador, Fichero("musica.mp3"));
    ASSERT_EQ(leido.resultado, 0);
    uint32_t escritos = 0;
    // With no buffer the bytes are still decoded and counted, just not copied. The odd 70001 makes
    // the next read start inside a sample.
    ASSERT_EQ(leido.grafo.GetDatosSonido(0, 70001, nullptr, &escritos, &kValores), 0);
    EXPECT_EQ(escritos, 70001u);
    leido.posicion = 70001;
    EXPECT_TRUE(leido.Leer(1000) == Parte(*musica, 70001, 1000));
}

TEST_F(GrafoAudioTest, FilesThatCannotBeDecodedFailAndGiveTheirFileObjectsBack) {
    carpeta->Escribir("ruido.mp3", std::string(5000, '\x5A'));
    carpeta->Escribir("vacio.mp3", "");
    // A missing file, one that is no audio, an empty one and no name at all. The cast is needed
    // because the list's type cannot be deduced from string literals and a bare nullptr.
    for (const char* nombre : {"falta.mp3", "ruido.mp3", "vacio.mp3", static_cast<const char*>(nullptr)}) {
        CDShowGrafo grafo;
        EXPECT_EQ(grafo.Init(Fichero(nombre), &creador), 1) << (nombre ? nombre : "null");
        EXPECT_FALSE(grafo.IsOk());
        EXPECT_EQ(creador.Vivos(), 0);
        Bytes bytes(100, 0xAB);
        uint32_t escritos = 0;
        // A graph that failed to open still answers with success and silence, so a caller that
        // mixes sound needs no special case.
        EXPECT_EQ(grafo.GetDatosSonido(0, 100, bytes.data(), &escritos, &kValores), 0);
        EXPECT_TRUE(bytes == Bytes(100, 0));
    }
}

TEST_F(GrafoAudioTest, TheReaderRefusesNoNameNoCreatorAndAMissingFile) {
    struct Caso {
        const char* nombre;
        ICreadorFicheroDShow* creador;
    };
    const Caso casos[] = {{nullptr, &creador}, {"musica.mp3", nullptr}, {"falta.mp3", &creador}};
    for (const Caso& caso : casos) {
        TLectorGrafo registro;
        EXPECT_EQ(CrearLectorDShow(&registro, caso.nombre, caso.creador), 1);
        EXPECT_FALSE(registro.creado);
        // Releasing must also work on a record whose creation failed.
        LiberarLectorDShow(&registro);
    }
    TLectorGrafo registro;
    ASSERT_EQ(CrearLectorDShow(&registro, "musica.mp3", &creador), 0);
    EXPECT_TRUE(registro.creado);
    EXPECT_EQ(creador.Vivos(), 1);
    LiberarLectorDShow(&registro);
    EXPECT_EQ(creador.Vivos(), 0);
}

// A file object whose read reports more than it was asked for.
class CFicheroExagerado final : public IFicheroDShow {
public:
    TError Open(const char*) override { return 0; }
    void Close() override {}
    TError SetPointer(uint32_t) override { return 0; }
    // Reports 16 bytes more than the request, for instance 80 for a buffer of 64.
    TError Read(void*, uint32_t bytes, bool, uint32_t* leidos) override {
        *leidos = bytes + 16;
        return 0;
    }
    uint32_t Size() override { return 1000; }
};

class CCreadorExagerado : public ICreadorFicheroDShow {
public:
    // The object is a member of the creator and is not given away, so destroying it does nothing
    // and the creator has to outlive every reader that uses it.
    IFicheroDShow* CrearFichero(const char*) override { return &fichero; }
    void DestruirFichero(IFicheroDShow*) override {}
    CFicheroExagerado fichero;
};

TEST_F(GrafoAudioTest, AFileObjectThatClaimsMoreThanItWasAskedIsNotBelieved) {
    CCreadorExagerado exagerado;
    TLectorGrafo registro;
    ASSERT_EQ(CrearLectorDShow(&registro, "cualquiera", &exagerado), 0);
    uint8_t buffer[64] = {};
    // The excess is turned into an error and not passed on: a caller believing 80 would read past
    // its 64 bytes.
    EXPECT_EQ(registro.lector->Read(buffer, sizeof(buffer)), -1);
    // File objects take a 32-bit position, so 2 to the 33rd has to be refused and not cut down to
    // 0.
    EXPECT_FALSE(registro.lector->Seek(uint64_t{1} << 33));
    LiberarLectorDShow(&registro);
    CDShowGrafo grafo;
    EXPECT_EQ(grafo.Init(Fichero("cualquiera"), &exagerado), 1);
}

// The intro-and-loop player, read request by request.
class PlayerLeido {
public:
    PlayerLeido(ICreadorFicheroDShow* creador, const CAudioPlayer::TInfo& info, bool enBucle) {
        resultado = player.Init(info, creador, enBucle, nullptr);
    }
    // The position passed is 0 every time, yet consecutive reads continue one another: the player
    // keeps its own place. Every request must be reported as completely written, silence included.
    Bytes Leer(uint32_t count, const TAPPlayValues* valores = &kValores) {
        Bytes bytes(count, 0xAB);
        uint32_t escritos = 0;
        EXPECT_EQ(player.GetDatosSonido(0, count, bytes.data(), &escritos, valores), 0);
        EXPECT_EQ(escritos, count);
        return bytes;
    }
    CAudioPlayer player;
    TError resultado = 1;
};

// The loop runs from byte 40000 to 200000 of its file, and the intro gives way to it after its
// first 100000 bytes. One round of the loop is therefore 160000 bytes.
const CAudioPlayer::TInfo kIntroYLoop{"intro.mp3", "loop.mp3", 40000, 200000, 100000};

TEST_F(GrafoAudioTest, TheLoopFilesLoopStartFollowsTheIntroEndAndTheLoopEnd) {
    PlayerLeido leido(&creador, kIntroYLoop, false);
    ASSERT_EQ(leido.resultado, 0);
    EXPECT_TRUE(leido.Leer(100000) == Parte(*intro, 0, 100000));
    // The reads end exactly at the joins. The first byte after the intro is the one at the loop
    // start, and after a full round of 160000 the next read begins at 40000 again.
    EXPECT_TRUE(leido.Leer(160000) == Parte(*loop, 40000, 160000));
    EXPECT_TRUE(leido.Leer(5000) == Parte(*loop, 40000, 5000));
    uint32_t inicio = 0, fin = 0;
    leido.player.GetLoopInfo(&inicio, &fin);
    EXPECT_EQ(inicio, 40000u);
    EXPECT_EQ(fin, 200000u);
}

TEST_F(GrafoAudioTest, StartingInTheLoopGivesTheLoopStartFirstAndResetGoesBackToTheIntro) {
    PlayerLeido leido(&creador, kIntroYLoop, true);
    ASSERT_EQ(leido.resultado, 0);
    EXPECT_TRUE(leido.Leer(3000) == Parte(*loop, 40000, 3000));
    // Reset goes back to the intro even though this player was initialised to start in the loop.
    leido.player.Reset();
    EXPECT_TRUE(leido.Leer(3000) == Parte(*intro, 0, 3000));
}

TEST_F(GrafoAudioTest, ASingleFileWithPlayValuesRepeatsFromItsStart) {
    PlayerLeido leido(&creador, CAudioPlayer::TInfo{"musica.mp3", nullptr, 0, 0, 0}, false);
    ASSERT_EQ(leido.resultado, 0);
    uint32_t total = leido.player.GetNumBytesSonido();
    GrafoLeido solo(&creador, Fichero("musica.mp3"));
    EXPECT_EQ(total, solo.grafo.GetNumBytesSonido());
    // Takes the whole announced length in one request, so the next one must begin the file again
    // and not give silence.
    leido.Leer(total);
    EXPECT_TRUE(leido.Leer(2000) == Parte(*musica, 0, 2000));
}

// Back at the start, a request without play values is no rewind: the file plays again.
TEST_F(GrafoAudioTest, ResetPlaysASingleFileAgainFromItsStartWithoutPlayValues) {
    PlayerLeido leido(&creador, CAudioPlayer::TInfo{"musica.mp3", nullptr, 0, 0, 0}, false);
    ASSERT_EQ(leido.resultado, 0);
    EXPECT_TRUE(leido.Leer(90000, nullptr) == Parte(*musica, 0, 90000));
    leido.player.Reset();
    EXPECT_TRUE(leido.Leer(90000, nullptr) == Parte(*musica, 0, 90000));
}

TEST_F(GrafoAudioTest, ARequestOfNothingWritesNothing) {
    PlayerLeido leido(&creador, kIntroYLoop, false);
    ASSERT_EQ(leido.resultado, 0);
    // Starts at 7 so that the 0 afterwards shows the count was written.
    uint32_t escritos = 7;
    EXPECT_EQ(leido.player.GetDatosSonido(0, 0, nullptr, &escritos, &kValores), 0);
    EXPECT_EQ(escritos, 0u);
    // The empty request must not have moved the player forward.
    EXPECT_TRUE(leido.Leer(1000) == Parte(*intro, 0, 1000));
}

// A descriptor whose loop holds no bytes: the request ends in silence instead of going round.
TEST_F(GrafoAudioTest, ALoopWithoutBytesAnswersWithSilence) {
    // The loop starts and ends at 5000, so no round could ever supply a byte. Of the 4000 asked
    // for, 1000 come from the intro and the other 3000 are zeros.
    PlayerLeido leido(&creador, CAudioPlayer::TInfo{"intro.mp3", "loop.mp3", 5000, 5000, 1000},
                      false);
    ASSERT_EQ(leido.resultado, 0);
    Bytes bytes = leido.Leer(4000);
    EXPECT_TRUE(Parte(bytes, 0, 1000) == Parte(*intro, 0, 1000));
    EXPECT_TRUE(Parte(bytes, 1000, 3000) == Bytes(3000, 0));
}

TEST_F(GrafoAudioTest, APlayerFailsWhenEitherFileCannotBeOpened) {
    // In the second case the intro opens before the loop file fails, so the failed Init has to
    // give back a file object it already holds.
    for (const CAudioPlayer::TInfo& info :
         {CAudioPlayer::TInfo{"falta.mp3", nullptr, 0, 0, 0},
          CAudioPlayer::TInfo{"intro.mp3", "falta.mp3", 0, 1000, 1000}}) {
        CAudioPlayer player;
        EXPECT_EQ(player.Init(info, &creador, false, nullptr), 1);
        EXPECT_FALSE(player.IsOk());
        EXPECT_EQ(creador.Vivos(), 0);
    }
}

TEST_F(GrafoAudioTest, ThePlayerIsCreatedAndDestroyedThroughTheLibrary) {
    CAudioPlayer* player = CreateAudioPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsOk());
    ASSERT_EQ(player->Init(kIntroYLoop, &creador, false, nullptr), 0);
    // One file object for the intro and one for the loop, both held open from Init on.
    EXPECT_EQ(creador.Vivos(), 2);
    // Destroying the player has to release both file objects, which TearDown checks; a null player
    // is accepted and ignored.
    DestroyAudioPlayer(player);
    DestroyAudioPlayer(nullptr);
}

}  // namespace
