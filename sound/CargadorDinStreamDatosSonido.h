#pragma once
// A stream loader that reads another one ahead on a thread of its own, "LdrOGG", into a ring of
// 512 KB, looping between the inner loader's loop points. A refill copies from the ring and reads
// the inner loader directly only when the ring has run dry.
#include <atomic>
#include <cstdint>

#include "platform/Threads.h"
#include "sound/CargadorStreamDatosSonido.h"

class CThreadAuralis;

class CCargadorDinStreamDatosSonido : public CCargadorStreamDatosSonido {
public:
    static constexpr uint32_t kTamAnillo = 524288;
    // The most the thread reads ahead while it holds the lock.
    static constexpr uint32_t kBytesPorLlenado = 4000;

    CCargadorDinStreamDatosSonido() = default;
    ~CCargadorDinStreamDatosSonido() override;

    using CCargadorStreamDatosSonido::Init;
    // Takes the inner loader (destroyed with this one) and starts reading it ahead. 1, with the
    // loader ended, without an inner loader or when the thread cannot start. The name is not used.
    TError Init(const char* nombre, CCargadorStreamDatosSonido* interno);
    void End() override;
    TError GetInfo(int32_t& canales, int32_t& frecuencia, int32_t& bits,
                   uint32_t& bytes) override;
    // The next bytes of the looping stream: the position and loop bounds are not used.
    TError GetDatosSonido(uint32_t posicion, uint32_t bytes, void* buffer, uint32_t& entregados,
                          const TPlayValues* bucle) override;
    uint32_t GetNumBytesSonido() override;
    void GetLoopInfo(uint32_t& inicio, uint32_t& fin) override;
    // Empties the ring and starts again at the inner loader's start position, which it returns.
    uint32_t Reset() override;

    // Bytes read ahead and not yet delivered.
    uint32_t DarBytesEnAnillo();

private:
    static void ProcedimientoThread(void* cargador);
    void ThreadLectura();
    void EndThread();
    // Reads up to kBytesPorLlenado ahead into the ring.
    void Llenar();
    // Reads the inner loader at the decode position, wrapping at the loop end; the bytes read.
    uint32_t LeerInterno(uint8_t* destino, uint32_t bytes);
    void EnterCritSecAccesoBuffer() { cerrojo.Enter(); }
    void ExitCritSecAccesoBuffer() { cerrojo.Leave(); }

    std::atomic<bool> parar{false};
    CThreadAuralis* thread = nullptr;
    plat::Event eventoDespertar;
    uint32_t posicionDecodificacion = 0;
    uint32_t inicioBucle = 0;
    uint32_t finBucle = 0;
    plat::CriticalSection cerrojo;
    uint8_t* anillo = nullptr;
    uint32_t posicionLectura = 0;
    uint32_t bytesLibres = kTamAnillo;
    CCargadorStreamDatosSonido* interno = nullptr;
};

CCargadorDinStreamDatosSonido* CreateCargadorDinStreamDatosSonido();
// Ends and frees a loader (and its inner one); null is ignored.
void DestroyCCargadorDinStreamDatosSonido(CCargadorDinStreamDatosSonido* cargador);
