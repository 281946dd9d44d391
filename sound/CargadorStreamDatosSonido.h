#pragma once
// A stream loader delivers the PCM bytes of one sound piece by piece to a stream buffer.
// Positions are byte offsets in the decoded PCM, counted from its first sample.
#include <cstdint>

#include "sound/Auralis.h"
#include "sound/PlayValues.h"

class CCargadorStreamDatosSonido {
public:
    CCargadorStreamDatosSonido() = default;
    virtual ~CCargadorStreamDatosSonido();
    // A loader owns open files and threads: copies would close them twice.
    CCargadorStreamDatosSonido(const CCargadorStreamDatosSonido&) = delete;
    CCargadorStreamDatosSonido& operator=(const CCargadorStreamDatosSonido&) = delete;

    // Opens the named sound; completo asks a loader that can to hold the whole file in memory.
    // The base only marks the loader started. 0 on success.
    virtual TError Init(const char* nombre, bool completo);
    virtual void End();
    // The decoded format and the length in bytes of the whole sound.
    virtual TError GetInfo(int32_t& canales, int32_t& frecuencia, int32_t& bits,
                           uint32_t& bytes) = 0;
    // Copies up to bytes bytes from the position into the buffer; entregados gets how many came.
    // bucle carries the caller's loop bounds, or is null.
    virtual TError GetDatosSonido(uint32_t posicion, uint32_t bytes, void* buffer,
                                  uint32_t& entregados, const TPlayValues* bucle) = 0;
    virtual uint32_t GetNumBytesSonido() = 0;
    virtual void GetLoopInfo(uint32_t& inicio, uint32_t& fin) = 0;
    // The position at which a new play starts.
    virtual uint32_t Reset() = 0;

    bool IsOk() const { return iniciado; }

protected:
    bool iniciado = false;
};

// Destroys any loader (its destructor ends it); null is ignored.
void DestroyCargadorStreamDatosSonido(CCargadorStreamDatosSonido* cargador);
