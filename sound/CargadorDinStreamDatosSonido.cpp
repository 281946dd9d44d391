/*
 * Keeps a ring buffer filled from a slower inner loader, so that a playing stream normally gets
 * its bytes by a memory copy. The thread runs Llenar in small steps, GetDatosSonido empties the
 * ring, and both draw on the inner loader through LeerInterno, which advances one shared decode
 * position and loops it. cerrojo covers that position, the ring indexes and the reads of sound
 * data, so bytes come out in stream order whichever side fetched them. The thread must have ended
 * before the ring and the inner loader are released.
 */
#include "sound/CargadorDinStreamDatosSonido.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/GestorMemoria.h"

namespace {

// The thread looks for room this often while the ring is not full.
constexpr uint32_t kEsperaLlenado = 20;

}  // namespace

CCargadorDinStreamDatosSonido::~CCargadorDinStreamDatosSonido() {
    End();
}

TError CCargadorDinStreamDatosSonido::Init(const char* nombre,
                                           CCargadorStreamDatosSonido* cargadorInterno) {
    End();
    CCargadorStreamDatosSonido::Init(nombre, false);
    parar = false;
    // Decoding starts at 0, not at the loop start, so sound that lies before inicioBucle is
    // delivered once as an introduction.
    posicionDecodificacion = 0;
    posicionLectura = 0;
    bytesLibres = kTamAnillo;
    // Stored before the checks, so that End can find it and destroy it on the failure paths.
    interno = cargadorInterno;
    anillo = static_cast<uint8_t*>(Reservar(kTamAnillo));
    if (interno == nullptr || anillo == nullptr) {
        End();
        return 1;
    }
    eventoDespertar.Reset();
    // Read before the thread starts, because LeerInterno relies on both bounds from its first
    // call.
    interno->GetLoopInfo(inicioBucle, finBucle);
    thread = AuralisCrearThread(ProcedimientoThread, this, nullptr);
    if (thread == nullptr) {
        End();
        return 1;
    }
    return 0;
}

void CCargadorDinStreamDatosSonido::End() {
    if (!iniciado) {
        return;
    }
    // Goes first: the thread may be inside Llenar, using the two objects released next.
    EndThread();
    DestroyCargadorStreamDatosSonido(interno);
    interno = nullptr;
    Liberar(anillo);
    anillo = nullptr;
    CCargadorStreamDatosSonido::End();
}

void CCargadorDinStreamDatosSonido::EndThread() {
    if (thread != nullptr) {
        // Set before the event, so the thread finds it true on waking, even from a wait without
        // limit.
        parar = true;
        eventoDespertar.Set();
        AuralisEsperarThread(thread);
        thread = nullptr;
    }
}

void CCargadorDinStreamDatosSonido::ProcedimientoThread(void* cargador) {
    static_cast<CCargadorDinStreamDatosSonido*>(cargador)->ThreadLectura();
}

void CCargadorDinStreamDatosSonido::ThreadLectura() {
    AuralisNombrarEsteThread("LdrOGG");
    while (!parar) {
        EnterCritSecAccesoBuffer();
        // A full ring needs no polling, so the thread then sleeps until a delivery or the shutdown
        // signals it. With room left it adds up to 4,000 bytes about every 20 ms, some 200,000
        // bytes a second, while 16-bit stereo at 44,100 Hz uses 176,400.
        const bool hayHueco = bytesLibres > 0;
        ExitCritSecAccesoBuffer();
        (void)eventoDespertar.Wait(hayHueco ? kEsperaLlenado : plat::kInfinite);
        if (parar) {
            break;
        }
        EnterCritSecAccesoBuffer();
        Llenar();
        ExitCritSecAccesoBuffer();
    }
}

uint32_t CCargadorDinStreamDatosSonido::LeerInterno(uint8_t* destino, uint32_t bytes) {
    // Needed as well as the wrap below, because Reset takes its position from the inner loader and
    // it may lie at or past the loop end.
    if (posicionDecodificacion >= finBucle) {
        posicionDecodificacion = inicioBucle;
    }
    // A read stops at the loop end and the callers ask again for the rest. With a loop from 1,000
    // to 5,000 and the position at 4,000, a request for 4,000 bytes reads 1,000 and goes back to
    // 1,000. An empty loop gives 0, which ends the callers' loops.
    const uint32_t pedidos =
        posicionDecodificacion < finBucle ? std::min(bytes, finBucle - posicionDecodificacion) : 0;
    uint32_t entregados = 0;
    if (pedidos > 0) {
        interno->GetDatosSonido(posicionDecodificacion, pedidos, destino, entregados, nullptr);
    }
    // Caps what the inner loader reports, so the position cannot pass the loop end nor bytesLibres
    // drop below zero.
    entregados = std::min(entregados, pedidos);
    posicionDecodificacion += entregados;
    if (posicionDecodificacion >= finBucle) {
        posicionDecodificacion = inicioBucle;
    }
    return entregados;
}

void CCargadorDinStreamDatosSonido::Llenar() {
    uint32_t pendientes = std::min(bytesLibres, kBytesPorLlenado);
    while (pendientes > 0) {
        // The write position follows from the read position and the bytes held: reading at 520,000
        // with 500,000 free means 24,288 held, so writing goes on at 20,000. Adding kTamAnillo
        // first keeps the unsigned subtraction from wrapping. Full and empty give the same
        // position, and bytesLibres tells them apart.
        const uint32_t escritura = (posicionLectura + kTamAnillo - bytesLibres) % kTamAnillo;
        const uint32_t leidos =
            LeerInterno(anillo + escritura, std::min(pendientes, kTamAnillo - escritura));
        if (leidos == 0) {
            return;
        }
        bytesLibres -= leidos;
        pendientes -= leidos;
    }
}

TError CCargadorDinStreamDatosSonido::GetDatosSonido(uint32_t /*posicion*/, uint32_t bytes,
                                                     void* buffer, uint32_t& entregados,
                                                     const TPlayValues* /*bucle*/) {
    entregados = 0;
    if (!iniciado) {
        return 1;
    }
    auto* destino = static_cast<uint8_t*>(buffer);
    EnterCritSecAccesoBuffer();
    const uint32_t copiados = std::min(bytes, kTamAnillo - bytesLibres);
    // The copy splits at the ring's end: 10,000 bytes from 520,000 are 4,288 up to the end and
    // 5,712 from the start, and reading resumes at 5,712.
    const uint32_t primero = std::min(copiados, kTamAnillo - posicionLectura);
    std::memcpy(destino, anillo + posicionLectura, primero);
    std::memcpy(destino + primero, anillo, copiados - primero);
    posicionLectura = (posicionLectura + copiados) % kTamAnillo;
    bytesLibres += copiados;
    entregados = copiados;
    // The ring ran dry: the rest comes straight from the inner loader.
    while (entregados < bytes) {
        // Getting here means the ring is empty, so the decode position is just past the last byte
        // copied. The lock is still held, so the thread cannot take the next bytes first.
        const uint32_t leidos = LeerInterno(destino + entregados, bytes - entregados);
        if (leidos == 0) {
            break;
        }
        entregados += leidos;
    }
    ExitCritSecAccesoBuffer();
    // Tells the thread there is room again. The result is 0 even after a short delivery, so the
    // caller must look at entregados.
    eventoDespertar.Set();
    return 0;
}

TError CCargadorDinStreamDatosSonido::GetInfo(int32_t& canales, int32_t& frecuencia,
                                              int32_t& bits, uint32_t& bytes) {
    return interno != nullptr ? interno->GetInfo(canales, frecuencia, bits, bytes) : 1;
}

uint32_t CCargadorDinStreamDatosSonido::GetNumBytesSonido() {
    return interno != nullptr ? interno->GetNumBytesSonido() : 0;
}

void CCargadorDinStreamDatosSonido::GetLoopInfo(uint32_t& inicio, uint32_t& fin) {
    inicio = fin = 0;
    if (interno != nullptr) {
        interno->GetLoopInfo(inicio, fin);
    }
}

uint32_t CCargadorDinStreamDatosSonido::Reset() {
    if (!iniciado) {
        return 0;
    }
    EnterCritSecAccesoBuffer();
    bytesLibres = kTamAnillo;
    posicionLectura = 0;
    posicionDecodificacion = interno->Reset();
    // Copied under the lock, because the thread may move the decode position as soon as it is
    // released.
    const uint32_t inicio = posicionDecodificacion;
    ExitCritSecAccesoBuffer();
    return inicio;
}

uint32_t CCargadorDinStreamDatosSonido::DarBytesEnAnillo() {
    EnterCritSecAccesoBuffer();
    const uint32_t bytes = iniciado ? kTamAnillo - bytesLibres : 0;
    ExitCritSecAccesoBuffer();
    return bytes;
}

CCargadorDinStreamDatosSonido* CreateCargadorDinStreamDatosSonido() {
    return new (std::nothrow) CCargadorDinStreamDatosSonido();
}

void DestroyCCargadorDinStreamDatosSonido(CCargadorDinStreamDatosSonido* cargador) {
    delete cargador;
}
