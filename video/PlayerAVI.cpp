/*
 * Plays a list of video files one after another from a loop on the caller's thread. PlayList
 * starts by posting the next-file command to itself; TratarMensaje turns window input into such
 * commands and carries them out, and SiguienteFichero opens the next file that will play. When no
 * message waits, the loop advances the picture, looks for the end of the file and sleeps briefly.
 * Init must come before PlayList, and names are added after Init because it empties the list.
 */
#include "video/PlayerAVI.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/Fs.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/Movie.h"
#include "platform/media/PlayWindow.h"
#include "video/RelojVideo.h"

namespace {

// The longest pause between two looks at the window's events.
constexpr uint64_t kEsperaMaxima = 10000;

// Running, stopping, frame progress and waiting times are all measured on this one clock; mixing
// in another would break the differences between them.
uint64_t Ahora() {
    return DarRelojVideo().ahora();
}

}  // namespace

CPlayerAVI::CPlayerAVI() = default;

CPlayerAVI::~CPlayerAVI() {
    End();
}

TError CPlayerAVI::Init(void* ventana) {
    // Unbinding comes before the null check, so a failed call leaves the player unbound, not tied
    // to its former window.
    End();
    if (ventana == nullptr) {
        return 1;
    }
    this->ventana = ventana;
    ventanaVideo = std::make_unique<plat::PlayWindow>(static_cast<SDL_Window*>(ventana));
    control = std::make_unique<plat::Movie>();
    sonido = std::make_unique<plat::AudioDevice>();
    mensajes.clear();
    minimizado = false;
    ventanaVideo->ShowNormal();
    parar = false;
    primerFichero = true;
    ResetFileList();
    inicializado = true;
    return 0;
}

void CPlayerAVI::End() {
    if (!inicializado) {
        return;
    }
    inicializado = false;
    // Must run while the movie, sound and window objects still exist, as it uses all three without
    // checking.
    CloseAVI();
    ventanaVideo->GiveBack();
    ventanaVideo.reset();
    control.reset();
    sonido.reset();
    ventana = nullptr;
}

void CPlayerAVI::ResetFileList() {
    numFicheros = 0;
    // One before the first slot: the increment in SiguienteFichero then lands on 0.
    indiceActual = -1;
}

TError CPlayerAVI::AddFileToList(const char* nombre) {
    if (nombre == nullptr || numFicheros >= kMaxFicheros ||
        std::strlen(nombre) >= static_cast<size_t>(kLongNombre)) {
        return 1;
    }
    std::memcpy(ficheros[numFicheros], nombre, std::strlen(nombre) + 1);
    ++numFicheros;
    return 0;
}

TError CPlayerAVI::PlayList() {
    if (!inicializado) {
        return 1;
    }
    // A list that has ended stays ended until the player is bound again.
    if (parar) {
        return 0;
    }
    // An empty list also ends through this command: SiguienteFichero finds 0 >= 0 and posts a
    // close.
    Poner(kMensajeComando, kSiguiente);
    while (!parar) {
        TMensaje mensaje;
        if (SacarMensaje(mensaje)) {
            TratarMensaje(ventana, mensaje.id, mensaje.wParam, mensaje.lParam);
            continue;
        }
        AvanzarVideo();
        HandleGraphEvent();
        // A command just posted at the end of a file is handled at once, without a sleep.
        if (mensajes.empty()) {
            Esperar();
        }
    }
    return 0;
}

long CPlayerAVI::TratarMensaje(void* destino, uint32_t mensaje, uintptr_t wParam,
                               intptr_t /*lParam*/) {
    switch (mensaje) {
        case plat::playmsg::Move:
        case plat::playmsg::Size:
            if (destino != ventana) {
                break;
            }
            MoveVideoWindow();
            // The flag changes only when the command is handled, yet a restore cannot overtake it
            // in PlayList: SacarMensaje serves own commands before it reads the window again.
            if (wParam == plat::playmsg::SizeMinimized && !minimizado) {
                Poner(kMensajeComando, kSuspender);
            } else if (wParam != plat::playmsg::SizeMinimized && minimizado) {
                Poner(kMensajeComando, kReanudar);
                minimizado = false;
            }
            break;
        case plat::playmsg::Close:
        case plat::playmsg::Quit: parar = true; break;
        case plat::playmsg::KeyDown:
            if (wParam == plat::playmsg::KeyEscape) {
                Poner(kMensajeComando, kSiguiente);
            }
            break;
        case plat::playmsg::LButtonDown:
        case plat::playmsg::RButtonDown:
        case plat::playmsg::MButtonDown: Poner(kMensajeComando, kSiguiente); break;
        case kMensajeComando:
            if (wParam == kReanudar) {
                Reanudar();
            } else if (wParam == kSuspender) {
                Suspender();
            } else if (wParam == kSiguiente) {
                SiguienteFichero();
            }
            break;
        default: break;
    }
    return 0;
}

void CPlayerAVI::SiguienteFichero() {
    if (indiceActual + 1 >= static_cast<int32_t>(numFicheros)) {
        Poner(plat::playmsg::Close, 0);
        return;
    }
    DetenerControl();
    if (indiceActual >= 0) {
        RemoveFilter(ficheros[indiceActual]);
    }
    // A file that cannot be played is passed over; the last file tried decides.
    TError resultado = 1;
    // With three files and the second unreadable, a skip from index 0 fails at 1 and opens 2. If
    // none opens, the index stops at numFicheros and the list closes.
    while (resultado != 0 && ++indiceActual < static_cast<int32_t>(numFicheros)) {
        resultado = RenderFile(ficheros[indiceActual]);
    }
    if (resultado != 0) {
        Poner(plat::playmsg::Close, 0);
        return;
    }
    if (primerFichero) {
        SetInitValues();
        primerFichero = false;
    }
    // A file opened while minimised is not started here; Reanudar runs it on restore.
    if (!minimizado) {
        EjecutarControl();
    }
}

void CPlayerAVI::Suspender() {
    DetenerControl();
    minimizado = true;
}

void CPlayerAVI::Reanudar() {
    EjecutarControl();
}

void CPlayerAVI::EjecutarControl() {
    if (control->IsOpen()) {
        control->Run(Ahora());
        sonido->Pause(false);
    }
}

void CPlayerAVI::DetenerControl() {
    control->Stop(Ahora());
    sonido->Pause(true);
}

TError CPlayerAVI::RenderFile(const char* nombre) {
    if (control->Open(plat::Resolve(nombre), plat::PixelFormat::Rgba32, false) != 0) {
        return 1;
    }
    // A file whose sound finds no device plays without it.
    if (control->HasAudio() && sonido->Open(control->Audio()) != 0) {
        sonido->Close();
    }
    return 0;
}

TError CPlayerAVI::RemoveFilter(const char* /*nombre*/) {
    DetenerControl();
    if (!control->IsOpen()) {
        return 1;
    }
    control->Close();
    sonido->Close();
    return 0;
}

TError CPlayerAVI::SetInitValues() {
    ventanaVideo->ShowNormal();
    return 0;
}

// The file has ended when every frame has been shown and its sound has had its time.
long CPlayerAVI::HandleGraphEvent() {
    if (control->IsRunning() && control->Finished(Ahora())) {
        control->Stop(Ahora());
        // Own messages are emptied before this check runs again, so one ending asks for just one
        // next file.
        Poner(kMensajeComando, kSiguiente);
    }
    return 0;
}

void CPlayerAVI::MoveVideoWindow() {
    if (control->Frame() != nullptr) {
        ventanaVideo->Present(control->Frame());
    }
}

void CPlayerAVI::CloseAVI() {
    DetenerControl();
    control->Close();
    sonido->Close();
    ventanaVideo->Release();
}

void CPlayerAVI::Poner(uint32_t id, uintptr_t wParam) {
    mensajes.push_back(TMensaje{id, wParam, 0});
}

// Own commands go first, window messages only once that queue is empty. Two quick Escapes
// therefore skip two files: the first skip is carried out before the second key is read.
bool CPlayerAVI::SacarMensaje(TMensaje& mensaje) {
    if (!mensajes.empty()) {
        mensaje = mensajes.front();
        mensajes.pop_front();
        return true;
    }
    plat::PlayMessage tomado;
    if (!ventanaVideo->NextMessage(tomado)) {
        return false;
    }
    mensaje = TMensaje{tomado.id, tomado.wparam, tomado.lparam};
    return true;
}

void CPlayerAVI::AvanzarVideo() {
    if (control->Advance(Ahora(), sonido.get())) {
        ventanaVideo->Present(control->Frame());
    }
}

void CPlayerAVI::Esperar() {
    uint64_t espera = kEsperaMaxima;
    if (control->IsRunning()) {
        // With 25000 left until the next frame it sleeps 10000 and looks at events again; with
        // 4000 left it sleeps 4000. While not running it sleeps the full 10000.
        espera = std::min(espera, control->TimeToNext(Ahora()));
    }
    if (espera > 0) {
        DarRelojVideo().esperar(espera);
    }
}

CPlayerAVI* CreatePlayerAVI() {
    return new (std::nothrow) CPlayerAVI();
}

void DestroyPlayerAVI(CPlayerAVI* player) {
    delete player;
}
