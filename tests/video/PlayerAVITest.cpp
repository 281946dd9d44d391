// The video play list on SDL's headless video driver: files are decoded and timed on a virtual
// clock, and the time the list took tells which files played to their end.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/video/MediosPrueba.h"
#include "tests/video/RelojPrueba.h"
#include "video/PlayerAVI.h"

namespace {

// Each test fills the play list, runs it to its end and judges the result by the microseconds that
// passed on the virtual clock. The media files are made once for the suite, while the window,
// clock and player are new for every test. Input is either pushed before playing starts or set on
// the clock, which queues it when a wait reaches its moment. The player is given the window by
// Init and must End before the window is destroyed.
constexpr uint64_t kSegundo = 1000000;

SDL_Event Tecla(SDL_Keycode tecla) {
    SDL_Event evento{};
    evento.type = SDL_KEYDOWN;
    evento.key.state = SDL_PRESSED;
    evento.key.keysym.sym = tecla;
    return evento;
}

SDL_Event Boton(uint8_t boton) {
    SDL_Event evento{};
    evento.type = SDL_MOUSEBUTTONDOWN;
    evento.button.button = boton;
    evento.button.state = SDL_PRESSED;
    return evento;
}

SDL_Event EventoVentana(SDL_Window* ventana, uint8_t cual) {
    SDL_Event evento{};
    evento.type = SDL_WINDOWEVENT;
    // SDL window events name their window by id, so the event carries that of the real test
    // window.
    evento.window.windowID = SDL_GetWindowID(ventana);
    evento.window.event = cual;
    return evento;
}

bool Esperando(uint32_t tipo) {
    // Peeping alone does not gather new input, so the queue is pumped first. With no buffer the
    // call counts the matching events and leaves them queued.
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, tipo, tipo) > 0;
}

class PlayerAVITest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This has to come before SDL_Init, which picks the driver; the last argument replaces a
        // value already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        carpeta = new prueba::CarpetaTemporal();
        // The lengths are far apart on purpose: with 5 s and 1 s files, the total time shows which
        // one was cut short.
        prueba::EscribirAvi(carpeta->Dentro("largo.avi"), 5.0);
        prueba::EscribirAvi(carpeta->Dentro("corto.avi"), 1.0);
        prueba::EscribirMp3(carpeta->Dentro("sonido.mp3"), 0.5);
        carpeta->Escribir("ruido.avi", std::string(4000, '\x33'));
    }
    static void TearDownTestSuite() {
        delete carpeta;
        SDL_Quit();
    }
    void SetUp() override {
        ventana = SDL_CreateWindow("videos", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
        ASSERT_NE(ventana, nullptr) << SDL_GetError();
        // Creating a window queues events of its own; they are dropped so that a test sees only
        // those it sends.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_EQ(player.Init(ventana), 0);
    }
    void TearDown() override {
        // The player lets go of the window before it is destroyed. End can also put a held quit or
        // close back on the queue, so the flush comes last, to keep it from the next test.
        player.End();
        SDL_DestroyWindow(ventana);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void Anadir(std::initializer_list<const char*> nombres) {
        for (const char* nombre : nombres) {
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_EQ(player.AddFileToList(carpeta->Dentro(nombre).c_str()), 0);
        }
    }
    // Plays the list; the virtual time it took.
    uint64_t Tocar() {
        // The clock is not reset between plays within a test, so the time is taken as a
        // difference.
        uint64_t inicio = reloj.Transcurrido();
        EXPECT_EQ(player.PlayList(), 0);
        return reloj.Transcurrido() - inicio;
    }

    static prueba::CarpetaTemporal* carpeta;
    SDL_Window* ventana = nullptr;
    // Declared before the player, the clock is installed before the player is built and removed
    // after it is destroyed.
    prueba::RelojVirtual reloj;
    CPlayerAVI player;
};

prueba::CarpetaTemporal* PlayerAVITest::carpeta = nullptr;

TEST_F(PlayerAVITest, AnEmptyListReturnsAtOnce) {
    EXPECT_EQ(Tocar(), 0u);
}

TEST_F(PlayerAVITest, AFilePlaysForItsLength) {
    Anadir({"corto.avi"});
    uint64_t tiempo = Tocar();
    EXPECT_GE(tiempo, kSegundo);
    EXPECT_LT(tiempo, kSegundo + kSegundo / 5);
}

TEST_F(PlayerAVITest, TheListKeepsTenNamesAndRefusesNamesThatDoNotFitASlot) {
    for (int i = 0; i < CPlayerAVI::kMaxFicheros; ++i) {
        // The name need not exist: adding only stores it, and a missing file matters when the list
        // plays.
        EXPECT_EQ(player.AddFileToList("x.avi"), 0);
    }
    EXPECT_EQ(player.AddFileToList("once.avi"), 1);
    EXPECT_EQ(player.DarNumFicheros(), 10);
    player.ResetFileList();
    // 255 characters is the longest name taken and 256 the shortest refused. Refused names, null
    // included, must not be counted, so one entry remains.
    const std::string largos[] = {std::string(255, 'a'), std::string(256, 'a'),
                                  std::string(1000, 'a')};
    EXPECT_EQ(player.AddFileToList(largos[0].c_str()), 0);
    EXPECT_EQ(player.AddFileToList(largos[1].c_str()), 1);
    EXPECT_EQ(player.AddFileToList(largos[2].c_str()), 1);
    EXPECT_EQ(player.AddFileToList(nullptr), 1);
    EXPECT_EQ(player.DarNumFicheros(), 1);
}

TEST_F(PlayerAVITest, EscapeDuringTheFirstFilePlaysTheSecond) {
    Anadir({"largo.avi", "corto.avi"});
    SDL_Event escape = Tecla(SDLK_ESCAPE);
    // Queued before playing, the key is met during the first file. One press must skip one file:
    // both skipped would take under 1 s, none skipped 6 s.
    SDL_PushEvent(&escape);
    uint64_t tiempo = Tocar();
    EXPECT_GE(tiempo, kSegundo);
    EXPECT_LT(tiempo, 2 * kSegundo);
}

TEST_F(PlayerAVITest, OtherKeysDoNotSkip) {
    Anadir({"corto.avi"});
    SDL_Event espacio = Tecla(SDLK_SPACE);
    SDL_PushEvent(&espacio);
    EXPECT_GE(Tocar(), kSegundo);
}

TEST_F(PlayerAVITest, AnyMouseButtonDuringTheLastFileEndsTheList) {
    for (uint8_t boton : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
        ASSERT_EQ(player.Init(ventana), 0);
        Anadir({"largo.avi"});
        // Moments are absolute on the clock, which has already moved in earlier rounds, so the
        // time passed so far is added. A bare second would be overdue from the second round on.
        reloj.EventoEn(reloj.Transcurrido() + kSegundo, Boton(boton));
        uint64_t tiempo = Tocar();
        EXPECT_GE(tiempo, kSegundo) << int(boton);
        EXPECT_LT(tiempo, 2 * kSegundo) << int(boton);
    }
}

TEST_F(PlayerAVITest, FilesThatCannotBePlayedAreSkipped) {
    // Only corto.avi has to play. The unplayable names stand both before and after it, so a
    // failure may neither stop the list nor make PlayList fail.
    Anadir({"ruido.avi", "falta.avi", "sonido.mp3", "corto.avi", "ruido.avi"});
    uint64_t tiempo = Tocar();
    EXPECT_GE(tiempo, kSegundo);
    EXPECT_LT(tiempo, 2 * kSegundo);
}

TEST_F(PlayerAVITest, NamesResolveInAnyLetterCaseWithBackslashes) {
    std::filesystem::create_directories(carpeta->Dentro("Videos"));
    std::filesystem::copy_file(carpeta->Dentro("corto.avi"), carpeta->Dentro("Videos/Logos.avi"),
                               std::filesystem::copy_options::overwrite_existing);
    // Both the folder and the file differ in case from what is on disk, and the separator is a
    // backslash: VIDEOS\logos.AVI has to find Videos/Logos.avi.
    std::string nombre = carpeta->Dentro("VIDEOS\\logos.AVI");
    ASSERT_EQ(player.AddFileToList(nombre.c_str()), 0);
    EXPECT_GE(Tocar(), kSegundo);
}

// A quit or a close ends the list; the program still gets it, once the window is given back.
TEST_F(PlayerAVITest, AQuitOrACloseEndsTheListAndIsQueuedAgainForTheProgram) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& evento : {quit, EventoVentana(ventana, SDL_WINDOWEVENT_CLOSE)}) {
        ASSERT_EQ(player.Init(ventana), 0);
        Anadir({"largo.avi", "corto.avi"});
        reloj.EventoEn(reloj.Transcurrido() + kSegundo, evento);
        uint64_t tiempo = Tocar();
        // Playing stops at about 1 s; had corto.avi followed, the total would have reached 2 s.
        EXPECT_LT(tiempo, 2 * kSegundo);
        // Until End is called the event is held back from the queue, so the program has to call
        // End to receive it.
        EXPECT_FALSE(Esperando(evento.type));
        player.End();
        SDL_Event devuelto{};
        ASSERT_EQ(SDL_PeepEvents(&devuelto, 1, SDL_GETEVENT, evento.type, evento.type), 1);
        // All window events share one type, so the close is told apart by its inner code.
        if (evento.type == SDL_WINDOWEVENT) {
            EXPECT_EQ(devuelto.window.event, SDL_WINDOWEVENT_CLOSE);
        }
    }
}

TEST_F(PlayerAVITest, TheProgramsOwnEventsStayQueued) {
    uint32_t propio = SDL_RegisterEvents(1);
    SDL_Event evento{};
    evento.type = propio;
    SDL_PushEvent(&evento);
    Anadir({"corto.avi"});
    Tocar();
    EXPECT_TRUE(Esperando(propio));
}

TEST_F(PlayerAVITest, AMinimisedWindowPausesPlaybackUntilItIsRestored) {
    Anadir({"corto.avi"});
    // Half a second plays, 2.5 s pass minimised and the other half second follows, 3.5 s in all.
    // The clock must keep moving during the pause, or the restore would never arrive.
    reloj.EventoEn(kSegundo / 2, EventoVentana(ventana, SDL_WINDOWEVENT_MINIMIZED));
    reloj.EventoEn(3 * kSegundo, EventoVentana(ventana, SDL_WINDOWEVENT_RESTORED));
    uint64_t tiempo = Tocar();
    EXPECT_GE(tiempo, 3 * kSegundo + kSegundo / 2);
    EXPECT_LT(tiempo, 4 * kSegundo);
}

TEST(PlayerAVISinVentanaTest, APlayerWithoutAWindowDoesNotPlay) {
    CPlayerAVI* player = CreatePlayerAVI();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsOk());
    // A failed Init leaves the player unusable but intact: PlayList returns an error and the
    // player can still be destroyed.
    EXPECT_EQ(player->Init(nullptr), 1);
    EXPECT_EQ(player->PlayList(), 1);
    DestroyPlayerAVI(player);
    DestroyPlayerAVI(nullptr);
}

}  // namespace
