#include "video/DShowGrafo.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/media/MediaDecoder.h"
#include "video/LectorDShow.h"
#include "video/ReceptorMuestras.h"

namespace {

constexpr uint32_t kBitsPorMuestra = 16;
constexpr uint64_t kMicrosPorSegundo = 1000000;

void Silencio(uint8_t* destino, uint32_t count) {
    if (destino != nullptr) {
        std::memset(destino, 0, count);
    }
}

uint8_t* Tras(uint8_t* buffer, uint32_t desplazamiento) {
    return buffer != nullptr ? buffer + desplazamiento : nullptr;
}

}  // namespace

CDShowGrafo::CDShowGrafo() = default;

CDShowGrafo::~CDShowGrafo() {
    End();
}

TError CDShowGrafo::Init(const TInfo& info, ICreadorFicheroDShow* creador) {
    End();
    aSaltar = 0;
    preparados = 0;
    inicioPreparados = 0;
    preparacion.assign(kBytesBloque, 0);
    terminado = false;
    agotado = false;
    ultimaPosicion = 0;
    lector = std::make_unique<TLectorGrafo>();
    decodificador = std::make_unique<plat::MediaDecoder>();
    if (CrearLectorDShow(lector.get(), info.nombre, creador) != 0 || AbrirDecodificador() != 0) {
        Liberar();
        return 1;
    }
    plat::AudioFormat formato = decodificador->Audio();
    canales = static_cast<uint32_t>(formato.channels);
    muestrasPorSegundo = static_cast<uint32_t>(formato.rate);
    bitsPorMuestra = kBitsPorMuestra;
    CalcularTotalBytes();
    inicioBucle = info.acotado ? info.inicio : 0;
    finBucle = info.acotado ? info.fin : totalBytes;
    if (info.bucle) {
        aSaltar = inicioBucle;
    }
    receptor = std::make_unique<CReceptorMuestras>(decodificador.get());
    inicializado = true;
    return 0;
}

void CDShowGrafo::End() {
    if (inicializado) {
        Liberar();
        inicializado = false;
    }
}

void CDShowGrafo::Liberar() {
    receptor.reset();
    decodificador.reset();
    if (lector != nullptr) {
        LiberarLectorDShow(lector.get());
        lector.reset();
    }
    preparacion.clear();
    preparacion.shrink_to_fit();
}

int CDShowGrafo::AbrirDecodificador() {
    plat::MediaDecoder::Options opciones;
    opciones.format = CLectorDShow::kFormato;
    opciones.video = false;
    if (!lector->lector->Seek(0) || decodificador->Open(*lector->lector, opciones) != 0) {
        return 1;
    }
    return 0;
}

// Decoded length from the duration: bytes per second times seconds, whole sample frames of
// 16-bit stereo (a multiple of 4), kept within 32 bits.
void CDShowGrafo::CalcularTotalBytes() {
    uint64_t porSegundo = static_cast<uint64_t>(bitsPorMuestra / 8) * canales * muestrasPorSegundo;
    uint64_t micros = static_cast<uint64_t>(decodificador->DurationMicros());
    uint64_t tope = std::numeric_limits<uint32_t>::max();
    uint64_t segundos = micros / kMicrosPorSegundo;
    uint64_t total = tope;
    if (porSegundo == 0 || segundos < tope / porSegundo) {
        total = porSegundo * segundos + porSegundo * (micros % kMicrosPorSegundo) / kMicrosPorSegundo;
    }
    totalBytes = static_cast<uint32_t>(std::min(total, tope)) & ~3u;
}

TError CDShowGrafo::GetDatosSonido(uint32_t posicion, uint32_t count, uint8_t* buffer,
                                   uint32_t* written, const TAPPlayValues* valores) {
    if (!inicializado || terminado) {
        Silencio(buffer, count);
        if (written != nullptr) {
            *written = count;
        }
        return 0;
    }
    if (posicion < ultimaPosicion) {
        if (valores != nullptr) {
            PonerPosicionActual(posicion);
            preparados = 0;
        } else {
            // This request is still served; the later ones are silence.
            terminado = true;
        }
    }
    preparados -= Descartar(preparados);
    uint32_t entregados = EntregarPreparados(count, buffer);
    count -= entregados;
    while (count > 0 && !agotado) {
        uint32_t decodificados = 0;
        bool fin = receptor->LeerDatos(kBytesBloque, preparacion.data(), &decodificados);
        // Without play values the stream's last bytes are followed by silence that does not
        // count as delivered; with them the zeros of the last block count as sound.
        agotado = fin && valores == nullptr;
        uint32_t m = EntregarBloque(count, Tras(buffer, entregados),
                                    agotado ? decodificados : kBytesBloque);
        entregados += m;
        count -= m;
    }
    if (agotado && count > 0) {
        Silencio(Tras(buffer, entregados), count);
        terminado = true;
        aSaltar = 0;
    }
    ultimaPosicion = posicion + entregados;
    if (written != nullptr) {
        *written = entregados;
    }
    return 0;
}

// Discards up to bytes of the staging that fall before the wanted position; the count dropped.
uint32_t CDShowGrafo::Descartar(uint32_t bytes) {
    uint32_t k = std::min(bytes, aSaltar);
    aSaltar -= k;
    inicioPreparados += k;
    return k;
}

uint32_t CDShowGrafo::EntregarPreparados(uint32_t count, uint8_t* destino) {
    uint32_t m = std::min(preparados, count);
    if (destino != nullptr && m > 0) {
        std::memcpy(destino, preparacion.data() + inicioPreparados, m);
    }
    inicioPreparados += m;
    preparados -= m;
    return m;
}

// A fresh block of disponibles bytes in the staging: what falls before the wanted position is
// discarded, then up to count bytes are delivered and the rest stays staged.
uint32_t CDShowGrafo::EntregarBloque(uint32_t count, uint8_t* destino, uint32_t disponibles) {
    inicioPreparados = 0;
    preparados = disponibles;
    preparados -= Descartar(disponibles);
    return EntregarPreparados(count, destino);
}

TError CDShowGrafo::GetInfo(uint32_t* canales, uint32_t* muestrasPorSegundo,
                            uint32_t* bitsPorMuestra, uint32_t* totalBytes) const {
    *canales = this->canales;
    *muestrasPorSegundo = this->muestrasPorSegundo;
    *bitsPorMuestra = this->bitsPorMuestra;
    *totalBytes = this->totalBytes;
    return 0;
}

void CDShowGrafo::GetLoopInfo(uint32_t* inicio, uint32_t* fin) const {
    *inicio = inicioBucle;
    *fin = finBucle;
}

void CDShowGrafo::Reset() {
    preparados = 0;
    inicioPreparados = 0;
    // Back at the start, a request at a lower position than before is no rewind.
    ultimaPosicion = 0;
    PonerPosicionActual(0);
}

// Delivery resumes at the loop start, whatever the position asked for.
void CDShowGrafo::PonerPosicionActual(uint32_t /*posicion*/) {
    if (!inicializado) {
        return;
    }
    decodificador->Close();
    aSaltar = inicioBucle;
    agotado = false;
    receptor->Vaciar();
    terminado = AbrirDecodificador() != 0;
}
