#pragma once
// Stream loader of a PCM WAV file, read from the file as the stream plays. The first loop of the
// file's "smpl" chunk gives the loop bounds; without one the whole sound loops.
#include <cstdint>

#include "sound/CargadorStreamDatosSonido.h"

class CFichero;

class CCargadorStreamWAVs : public CCargadorStreamDatosSonido {
public:
    CCargadorStreamWAVs() = default;
    ~CCargadorStreamWAVs() override;

    // 1 for a file that cannot be read or is not PCM; the loader is then left ended.
    TError Init(const char* nombre, bool completo) override;
    void End() override;
    TError GetInfo(int32_t& canales, int32_t& frecuencia, int32_t& bits,
                   uint32_t& bytes) override;
    // Reads from the position, no further than the loop end while the position is before it and
    // never past the sound's last byte. The caller's loop bounds are not used.
    TError GetDatosSonido(uint32_t posicion, uint32_t bytes, void* buffer, uint32_t& entregados,
                          const TPlayValues* bucle) override;
    uint32_t GetNumBytesSonido() override { return totalBytes; }
    void GetLoopInfo(uint32_t& inicio, uint32_t& fin) override;
    uint32_t Reset() override { return 0; }

private:
    // The file's loop in bytes; a loop that is empty or runs past the sound is left out.
    void LeerBucle(const char* nombre);

    int32_t canales = 0;
    int32_t frecuencia = 0;
    int32_t bits = 0;
    uint32_t totalBytes = 0;
    int64_t posicionDatos = 0;
    CFichero* fichero = nullptr;
    int64_t posicionFichero = 0;
    bool tieneBucle = false;
    uint32_t inicioBucle = 0;
    uint32_t finBucle = 0;
};

CCargadorStreamWAVs* CreateCargadorStreamWAVs();
// Ends and frees a loader; null is ignored.
void DestroyCargadorStreamWAVs(CCargadorStreamWAVs* cargador);
