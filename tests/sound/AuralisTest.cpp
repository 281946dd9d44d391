/*
 * Checks the library's start and stop, its list of running threads, its error names and the
 * locking of system key combinations through SDL's event filter. Cases built on EntornoAuralis
 * find the library already started; the plain ones do not. The thread cases lend a stack object to
 * a listed thread, so they release the thread and wait for it before returning. The key cases push
 * events at a real SDL queue and note which ones arrive.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/Keys.h"
#include "platform/Threads.h"
#include "sound/Auralis.h"
#include "sound/CargadorWAVs.h"
#include "sound/EntornoAuralis.h"

namespace {

using prueba::ContadorSuenos;
using prueba::EntornoAuralis;

class AuralisTest : public EntornoAuralis {};

TEST_F(AuralisTest, TheLibraryReadsUnderItsOwnDataRoot) {
    Escribir("Sonidos\\uno.wav", prueba::WavPcm(2, 22050, 16, prueba::Pcm16({1, 2, 3, 4})));
    CCargadorWAVs cargador;
    ASSERT_EQ(cargador.Init(), 0);
    int32_t canales = 0, frecuencia = 0, bits = 0, bytes = 0;
    ASSERT_EQ(cargador.GetInfo("sonidos\\UNO.wav", canales, frecuencia, bits, bytes), 0);
    EXPECT_EQ(canales, 2);
    EXPECT_EQ(frecuencia, 22050);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(bytes, 8);
}

TEST(AuralisStart, AnUnusableDataRootFailsTheStart) {
    EXPECT_NE(InitAuralis(nullptr), 0);
    // A 300-character root must fail like the null one and leave the library not started;
    // EndAuralis must still return after both failures.
    EXPECT_NE(InitAuralis(std::string(300, 'x').c_str()), 0);
    EXPECT_FALSE(AuralisIniciada());
    EndAuralis();
}

// A listed thread that returns once it is released.
struct ThreadRetenido {
    // The flags cross between the test thread and the listed one, hence atomics. nombre is a plain
    // string, so read it only once the thread has been waited for.
    std::atomic<bool> soltar{false};
    std::atomic<bool> empezado{false};
    std::string nombre;

    static void Procedimiento(void* parametro) {
        auto* self = static_cast<ThreadRetenido*>(parametro);
        AuralisNombrarEsteThread("LdrSampls");
        self->nombre = plat::ThreadName(plat::CurrentThreadId());
        self->empezado = true;
        while (!self->soltar) {
            plat::SleepMs(1);
        }
    }
};

// The thread of the running case, released by the counted sleep after a number of checks.
ThreadRetenido* g_retenido = nullptr;
std::atomic<int> g_comprobacionesParaSoltar{0};

// Serves as the library's sleep while EndAuralis polls its thread list. With a count of 5 the
// thread is let go during the fifth sleep. g_retenido is dereferenced unchecked, so it has to be
// set before this function is installed.
void DormirYSoltar(uint32_t milisegundos) {
    ContadorSuenos::Dormir(milisegundos);
    if (ContadorSuenos::Llamadas() == g_comprobacionesParaSoltar) {
        g_retenido->soltar = true;
    }
}

TEST_F(AuralisTest, EndWaitsForAListedThreadToTakeItselfOff) {
    ThreadRetenido retenido;
    uint32_t id = 0;
    CThreadAuralis* thread = AuralisCrearThread(ThreadRetenido::Procedimiento, &retenido, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(AuralisDarNumThreads(), 1);

    g_retenido = &retenido;
    g_comprobacionesParaSoltar = 5;
    ContadorSuenos::Reiniciar(true);
    AuralisPonFuncionDormir(DormirYSoltar);
    EndAuralis();
    EXPECT_FALSE(AuralisIniciada());
    // Fewer than 5 sleeps would mean the stop did not wait for the release; 1000 would mean it
    // gave up.
    EXPECT_GE(ContadorSuenos::Llamadas(), 5);
    EXPECT_LT(ContadorSuenos::Llamadas(), 1000);
    EXPECT_EQ(AuralisDarNumThreads(), 0);
    AuralisEsperarThread(thread);
    // EndAuralis really stopped the library, so it is started again to leave the fixture as the
    // case found it.
    ASSERT_EQ(InitAuralis(carpeta.Ruta().c_str()), 0);
}

TEST_F(AuralisTest, EndGivesUpAfterAThousandChecksAndKeepsTheLibrary) {
    ThreadRetenido retenido;
    CThreadAuralis* thread = AuralisBeginThread(ThreadRetenido::Procedimiento, &retenido);
    ASSERT_NE(thread, nullptr);
    ContadorSuenos::Reiniciar(false);
    EndAuralis();
    EXPECT_EQ(ContadorSuenos::Llamadas(), 1000);
    EXPECT_TRUE(AuralisIniciada());
    EXPECT_EQ(AuralisDarNumThreads(), 1);

    // The thread still points at retenido on this stack, so it must be released and waited for
    // before the case returns.
    retenido.soltar = true;
    AuralisEsperarThread(thread);
    EXPECT_EQ(AuralisDarNumThreads(), 0);
}

TEST_F(AuralisTest, ThreadsNameThemselvesOnlyWhenAsked) {
    const std::string propio = plat::ThreadName(plat::CurrentThreadId());
    for (bool nombrar : {true, false}) {
        AuralisPonNombrarThreads(nombrar);
        EXPECT_EQ(AuralisDarNombrarThreads(), nombrar);
        ThreadRetenido retenido;
        // Released before it starts, so the procedure records its name and returns without
        // sleeping.
        retenido.soltar = true;
        AuralisEsperarThread(AuralisCrearThread(ThreadRetenido::Procedimiento, &retenido, nullptr));
        // With naming off, the new thread is expected to carry the name of the thread that created
        // it.
        EXPECT_EQ(retenido.nombre, nombrar ? "LdrSampls" : propio);
    }
}

TEST(AuralisErrores, ResultsHaveTheirNames) {
    // 0x88780032 shares its upper half with two listed codes, so the whole value has to match;
    // unlisted ones get the fallback text.
    const std::pair<uint32_t, const char*> casos[] = {
        {0, "DS_OK"},
        {0x80004005, "DSERR_GENERIC"},
        {0x8007000E, "DSERR_OUTOFMEMORY"},
        {0x80070057, "DSERR_INVALIDPARAM"},
        {0x8878001E, "DSERR_CONTROLUNAVAIL"},
        {0x88780046, "DSERR_PRIOLEVELNEEDED"},
        {0x88780032, "Error no enumerado"},
        {1, "Error no enumerado"},
    };
    for (const auto& [resultado, nombre] : casos) {
        EXPECT_STREQ(DarNombreErrorDS(resultado), nombre) << std::hex << resultado;
    }
}

TEST(TeclasEspeciales, TheHookSwallowsOnlyTheSystemCombinations) {
    struct Caso {
        uint32_t tecla;
        bool alt;
        bool control;
        bool tragada;
    };
    // Modifiers count per key: Tab is swallowed with Alt but not with Control, Escape with either,
    // and the Windows and menu keys on their own. Alt+F4 and Ctrl+Alt+A pass.
    const Caso casos[] = {
        {plat::VK_TAB, true, false, true},     {plat::VK_TAB, false, false, false},
        {plat::VK_TAB, false, true, false},    {plat::VK_ESCAPE, true, false, true},
        {plat::VK_ESCAPE, false, true, true},  {plat::VK_ESCAPE, false, false, false},
        {plat::VK_LWIN, false, false, true},   {plat::VK_RWIN, false, false, true},
        {plat::VK_APPS, false, false, true},   {plat::VK_F4, true, false, false},
        {plat::VK_A, true, true, false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(HookTeclasEspeciales(caso.tecla, caso.alt, caso.control), caso.tragada)
            << caso.tecla << " alt " << caso.alt << " control " << caso.control;
    }
}

class FiltroTeclasTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0); }
    void TearDown() override {
        // The lock comes off before the filter is cleared, since unlocking puts back the filter it
        // found.
        DesprotegeTeclasEspeciales();
        SDL_SetEventFilter(nullptr, nullptr);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Whether a key event pushed now reaches the queue.
    static bool Llega(SDL_Keycode tecla, SDL_Scancode codigo, uint16_t modificadores) {
        SDL_Event evento{};
        evento.type = SDL_KEYDOWN;
        evento.key.keysym.sym = tecla;
        evento.key.keysym.scancode = codigo;
        evento.key.keysym.mod = modificadores;
        // SDL_PushEvent gives 1 for a queued event and 0 for one the filter dropped.
        return SDL_PushEvent(&evento) == 1;
    }
    static int Pendientes() {
        // With a null array SDL counts the queued events and removes none.
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
};

TEST_F(FiltroTeclasTest, LockedKeysNeverReachTheQueue) {
    EXPECT_TRUE(Llega(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LALT));
    ProtegeTeclasEspeciales();
    EXPECT_TRUE(TeclasEspecialesProtegidas());
    EXPECT_FALSE(Llega(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LALT));
    EXPECT_FALSE(Llega(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_RCTRL));
    EXPECT_FALSE(Llega(SDLK_LGUI, SDL_SCANCODE_LGUI, KMOD_NONE));
    EXPECT_TRUE(Llega(SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT));
    EXPECT_TRUE(Llega(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE));
    // The event waiting from before the lock is still there.
    EXPECT_EQ(Pendientes(), 3);

    DesprotegeTeclasEspeciales();
    EXPECT_FALSE(TeclasEspecialesProtegidas());
    EXPECT_TRUE(Llega(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LALT));
    EXPECT_EQ(Pendientes(), 4);
}

int g_filtradosPorElPrograma = 0;
int FiltroDelPrograma(void*, SDL_Event* evento) {
    ++g_filtradosPorElPrograma;
    return evento->type == SDL_KEYDOWN && evento->key.keysym.sym == SDLK_q ? 0 : 1;
}

TEST_F(FiltroTeclasTest, TheLockChainsInFrontOfTheProgramsFilter) {
    SDL_SetEventFilter(FiltroDelPrograma, nullptr);
    g_filtradosPorElPrograma = 0;
    ProtegeTeclasEspeciales();
    // The second lock must not record the lock's own filter as the program's, or the chain would
    // call itself and unlocking could not restore FiltroDelPrograma.
    ProtegeTeclasEspeciales();
    EXPECT_FALSE(Llega(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LALT));
    EXPECT_EQ(g_filtradosPorElPrograma, 0);
    EXPECT_FALSE(Llega(SDLK_q, SDL_SCANCODE_Q, KMOD_NONE));
    EXPECT_TRUE(Llega(SDLK_w, SDL_SCANCODE_W, KMOD_NONE));
    // Q and W got as far as the program's filter, which dropped Q itself; the swallowed Tab did
    // not.
    EXPECT_EQ(g_filtradosPorElPrograma, 2);

    DesprotegeTeclasEspeciales();
    DesprotegeTeclasEspeciales();
    SDL_EventFilter filtro = nullptr;
    void* datos = nullptr;
    ASSERT_TRUE(SDL_GetEventFilter(&filtro, &datos));
    EXPECT_EQ(filtro, FiltroDelPrograma);
}

}  // namespace
