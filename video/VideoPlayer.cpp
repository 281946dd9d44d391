/*
 * Joins a decoder, a sound device and the renderer into a player that moves only when its caller
 * calls it. Init agrees on a frame type and opens the parts, Start and Stop act on picture and
 * sound together, and Draw advances the film to the present clock reading before drawing. Internal
 * times are microseconds, while positions are given and taken in seconds. Before a successful Init
 * and after End, drawing, seeking, starting and stopping do nothing.
 */
#include "video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/Fs.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/Movie.h"
#include "video/RelojVideo.h"

namespace {

constexpr double kMicros = 1e6;

// The frame types the decoder offers, in the order a graph would try them.
struct TOferta {
    int32_t subtipo;
    int32_t bits;
    plat::PixelFormat pixeles;
    bool deAbajoArriba;
};
constexpr TOferta kOfertas[] = {
    {kFormatoRgb, 24, plat::PixelFormat::Bgr24, true},
    {kFormatoYuy2, 16, plat::PixelFormat::Yuy2, false},
    {kFormatoUyvy, 16, plat::PixelFormat::Uyvy, false},
};

// Looks the function up in the table on each call, so a replaced clock takes effect at once.
uint64_t Ahora() {
    return DarRelojVideo().ahora();
}

}  // namespace

CVideoPlayer::CVideoPlayer() = default;

CVideoPlayer::~CVideoPlayer() {
    End();
}

TError CVideoPlayer::Init(const TCapacidadesVideo* dispositivo, const char* nombre) {
    End();
    if (dispositivo == nullptr || nombre == nullptr) {
        return 1;
    }
    pelicula = std::make_unique<plat::Movie>();
    sonido = std::make_unique<plat::AudioDevice>();
    renderizador = std::make_unique<CRenderizadorVideo>();
    renderizador->Init(dispositivo);
    // On failure the parts are dropped here, because inicializado is still false and End would
    // return without touching them.
    if (Negociar(nombre) != 0) {
        pelicula.reset();
        sonido.reset();
        renderizador.reset();
        return 1;
    }
    // Without a device the video plays silently.
    if (pelicula->HasAudio() && sonido->Open(pelicula->Audio()) != 0) {
        sonido->Close();
    }
    inicializado = true;
    return 0;
}

// Offers the renderer each frame type the decoder can give until it takes one, and opens the
// file in that type.
TError CVideoPlayer::Negociar(const char* nombre) {
    std::string ruta = plat::Resolve(nombre);
    // The first opening supplies the width and height that every offer needs.
    if (pelicula->Open(ruta, plat::PixelFormat::Bgr24, true) != 0) {
        return 1;
    }
    for (const TOferta& oferta : kOfertas) {
        TTipoMedio tipo{true, true, oferta.subtipo, pelicula->Width(), pelicula->Height(),
                        oferta.bits};
        if (!renderizador->AceptarTipoMedio(tipo)) {
            continue;
        }
        // The film is already open as Bgr24, bottom row first, so only a YUV offer opens it again.
        bool abierta = oferta.pixeles == plat::PixelFormat::Bgr24 ||
                       pelicula->Open(ruta, oferta.pixeles, oferta.deAbajoArriba) == 0;
        // The first type accepted is final: if reopening or making the surface fails, no later
        // offer is tried.
        return abierta ? renderizador->CrearSuperficie(tipo) : 1;
    }
    return 1;
}

void CVideoPlayer::End() {
    if (!inicializado) {
        return;
    }
    // Stop acts only while inicializado is set, so it must run before the flag is cleared.
    Stop();
    pelicula->Close();
    sonido->Close();
    renderizador->End();
    inicializado = false;
}

void CVideoPlayer::Draw(int x, int y, int ancho, int alto) {
    if (!inicializado) {
        return;
    }
    // When no new frame is due, the surface keeps the previous picture and that is drawn again.
    if (pelicula->Advance(Ahora(), sonido.get())) {
        renderizador->CopiarMuestra(*pelicula->Frame());
    }
    renderizador->DibujarEnSuperficie(x, y, ancho, alto);
}

double CVideoPlayer::GetCurrentPosition() const {
    return inicializado ? static_cast<double>(pelicula->Position(Ahora())) / kMicros : 0;
}

void CVideoPlayer::SetCurrentPosition(double segundos) {
    if (!inicializado) {
        return;
    }
    // Negative positions become 0, and the rest are rounded to whole microseconds: 1.5 becomes
    // 1500000.
    uint64_t micros = static_cast<uint64_t>(std::llround(std::max(segundos, 0.0) * kMicros));
    // A failed seek ends the player, so IsOk is false from then on.
    if (pelicula->Seek(micros, Ahora()) != 0) {
        End();
    }
}

void CVideoPlayer::Start() {
    if (inicializado) {
        pelicula->Run(Ahora());
        sonido->Pause(false);
    }
}

void CVideoPlayer::Stop() {
    if (inicializado) {
        pelicula->Stop(Ahora());
        sonido->Pause(true);
    }
}

void CVideoPlayer::SetVolume(long volumen) {
    if (sonido != nullptr) {
        // Clamping before the cast keeps the value within 32 bits: 500 becomes 0 and -20000
        // becomes -10000.
        sonido->SetVolume(static_cast<int32_t>(std::clamp(volumen, -10000L, 0L)));
    }
}

long CVideoPlayer::GetVolume() const {
    return sonido != nullptr ? sonido->Volume() : 0;
}

CVideoPlayer* CreateVideoPlayer() {
    return new (std::nothrow) CVideoPlayer();
}

void DestroyVideoPlayer(CVideoPlayer* player) {
    delete player;
}
