#pragma once
// Plays a video file into a surface image from which the caller draws the current frame
// wherever it likes, instead of a window of its own. Decoding runs in the caller's thread: each
// Draw first takes the frames due by the clock, so the picture follows the clock while the
// caller keeps drawing.
#include <cstdint>
#include <memory>

#include "video/Cinelo.h"
#include "video/RenderizadorVideo.h"

namespace plat {
class AudioDevice;
class Movie;
}  // namespace plat

class CVideoPlayer {
public:
    CVideoPlayer();
    ~CVideoPlayer();
    CVideoPlayer(const CVideoPlayer&) = delete;
    CVideoPlayer& operator=(const CVideoPlayer&) = delete;

    bool IsOk() const { return inicializado; }
    // Opens the file for a display of those capabilities (which must outlive the player),
    // stopped. 1 when the file has no video the renderer can take.
    TError Init(const TCapacidadesVideo* dispositivo, const char* nombre);
    void End();

    // Draws the current frame onto the rectangle of the current GL viewport.
    void Draw(int x, int y, int ancho, int alto);
    double GetCurrentPosition() const;
    void SetCurrentPosition(double segundos);
    void Start();
    void Stop();
    // Hundredths of a decibel: 0 loudest, -10,000 silent.
    void SetVolume(long volumen);
    long GetVolume() const;

    // The renderer, for a look at its surface.
    const CRenderizadorVideo* DarRenderizador() const { return renderizador.get(); }

private:
    [[nodiscard]] TError Negociar(const char* nombre);

    bool inicializado = false;
    std::unique_ptr<plat::Movie> pelicula;
    std::unique_ptr<plat::AudioDevice> sonido;
    std::unique_ptr<CRenderizadorVideo> renderizador;
};

// Null when out of memory.
CVideoPlayer* CreateVideoPlayer();
// Ends and frees a player; null is accepted.
void DestroyVideoPlayer(CVideoPlayer* player);
