#pragma once
// Stream loader of MP3 music. It decodes nothing itself: the video library's audio player
// decodes, reading the files through this library's file system, and every operation is
// forwarded to it. A music is one file, or an "SMD" descriptor naming an intro file and a loop
// file with their bounds:
//
//     *FICHEROINTRO name   *FICHEROLOOP name   (relative to the folder given)
//     *INILOOP n   *FINLOOP n   *FININTRO n    (bytes of the decoded PCM)
#include <cstdint>

#include "sound/CargadorStreamDatosSonido.h"
#include "sound/FicheroDShow.h"

class CAudioPlayer;

class CCargadorStreamMP3s final : public CCargadorStreamDatosSonido {
public:
    CCargadorStreamMP3s() = default;
    ~CCargadorStreamMP3s() override;

    using CCargadorStreamDatosSonido::Init;
    // Opens the music: a plain name as it stands, an SMD descriptor's files inside the folder.
    // conBucle starts delivery in the loop file. 1, with the loader ended, when the descriptor
    // cannot be read or the player cannot open the music.
    TError AbrirMusica(const char* nombre, const char* carpeta, bool conBucle);
    void End() override;
    TError GetInfo(int32_t& canales, int32_t& frecuencia, int32_t& bits,
                   uint32_t& bytes) override;
    // The player's next bytes; the position is the player's own. The loop bounds, when given,
    // go with the request.
    TError GetDatosSonido(uint32_t posicion, uint32_t bytes, void* buffer, uint32_t& entregados,
                          const TPlayValues* bucle) override;
    uint32_t GetNumBytesSonido() override;
    void GetLoopInfo(uint32_t& inicio, uint32_t& fin) override;
    // Back to the intro's start: 0.
    uint32_t Reset() override;

private:
    // Opens the player on the descriptor's files; 1 when the descriptor cannot be read.
    TError AbrirDescriptor(const char* nombre, const char* carpeta, bool conBucle);

    CAudioPlayer* player = nullptr;
    CCreadorFicheroDShow creador;
};

// An unopened MP3 loader; null when out of memory.
CCargadorStreamMP3s* CreateCargadorStreamMP3s();
// Ends and frees a loader; null is ignored.
void DestroyCargadorStreamMP3s(CCargadorStreamMP3s* cargador);
