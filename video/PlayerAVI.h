#pragma once
// The video play list: plays up to ten video files one after the other inside the game's window,
// full window with the aspect kept, drawn with OpenGL on the window's current context (without
// one the files are decoded and timed only), with the sound on an audio device of its own. While
// the list plays the player runs its own message loop on the caller's thread and takes the
// window's input, window and quit events; Escape or a mouse button skips to the next file, and
// a quit or a close ends the list and is put back for the program when the window is given back.
// A minimised window pauses playback until it is restored.
#include <cstdint>
#include <deque>
#include <memory>

#include "video/Cinelo.h"

namespace plat {
class AudioDevice;
class Movie;
class PlayWindow;
}  // namespace plat

class CPlayerAVI {
public:
    static constexpr int kMaxFicheros = 10;
    static constexpr int kLongNombre = 256;  // a name and its terminator

    // Commands (WM_COMMAND identifiers) the player posts to itself.
    static constexpr uintptr_t kReanudar = 40001;
    static constexpr uintptr_t kSuspender = 40002;
    static constexpr uintptr_t kSiguiente = 40003;
    static constexpr uint32_t kMensajeComando = 0x0111;

    CPlayerAVI();
    ~CPlayerAVI();
    CPlayerAVI(const CPlayerAVI&) = delete;
    CPlayerAVI& operator=(const CPlayerAVI&) = delete;

    bool IsOk() const { return inicializado; }
    // Binds the player to the window (an SDL window) and empties the list; 1 without a window.
    TError Init(void* ventana);
    // Gives the window back: the quit and close events taken go back to the program's queue.
    void End();
    void ResetFileList();
    // Adds a name while the list has room; 1 when it is full or the name is null or does not
    // fit a slot (256 characters or more).
    TError AddFileToList(const char* nombre);
    int32_t DarNumFicheros() const { return static_cast<int32_t>(numFicheros); }
    // Plays the list; returns when it has ended. 1 when the player is not bound.
    TError PlayList();

    // The window procedure while the list plays: one message with Windows numbers.
    long TratarMensaje(void* destino, uint32_t mensaje, uintptr_t wParam, intptr_t lParam);

private:
    struct TMensaje {
        uint32_t id = 0;
        uintptr_t wParam = 0;
        intptr_t lParam = 0;
    };

    void CloseAVI();
    TError RenderFile(const char* nombre);
    TError RemoveFilter(const char* nombre);
    TError SetInitValues();
    long HandleGraphEvent();
    void MoveVideoWindow();

    void SiguienteFichero();
    void Suspender();
    void Reanudar();
    void EjecutarControl();
    void DetenerControl();
    void Poner(uint32_t id, uintptr_t wParam);
    bool SacarMensaje(TMensaje& mensaje);
    void AvanzarVideo();
    void Esperar();

    bool inicializado = false;
    void* ventana = nullptr;
    std::unique_ptr<plat::PlayWindow> ventanaVideo;
    std::unique_ptr<plat::Movie> control;
    std::unique_ptr<plat::AudioDevice> sonido;
    std::deque<TMensaje> mensajes;  // posted by the player to itself
    bool parar = false;
    bool minimizado = false;
    char ficheros[kMaxFicheros][kLongNombre] = {};
    int32_t indiceActual = -1;
    uint32_t numFicheros = 0;
    bool primerFichero = true;
};

// Null when out of memory.
CPlayerAVI* CreatePlayerAVI();
// Ends and frees a player; null is accepted.
void DestroyPlayerAVI(CPlayerAVI* player);
