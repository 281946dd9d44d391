/*
 * Cuts the decoder's pieces, whatever their size, into the byte counts callers ask for. LeerDatos
 * copies from the held piece and Decodificar fetches another only once it is used up, so the rest
 * of a piece carries over between calls.
 */
#include "video/ReceptorMuestras.h"

#include <algorithm>
#include <cstring>

#include "platform/media/MediaDecoder.h"

bool CReceptorMuestras::LeerDatos(uint32_t count, uint8_t* destino, uint32_t* decodificados) {
    uint32_t hechos = 0;
    while (hechos < count && Decodificar()) {
        // Asked for 50000 with pieces of 4608, ten whole pieces give 46080, the eleventh gives
        // 3920 and keeps 688 for the next call.
        size_t m = std::min<size_t>(count - hechos, pendiente.size() - inicioPendiente);
        if (destino != nullptr) {
            std::memcpy(destino + hechos, pendiente.data() + inicioPendiente, m);
        }
        inicioPendiente += m;
        hechos += static_cast<uint32_t>(m);
    }
    if (destino != nullptr) {
        std::memset(destino + hechos, 0, count - hechos);
    }
    if (decodificados != nullptr) {
        *decodificados = hechos;
    }
    // A request filled exactly by the last bytes still returns false; the end shows on the next
    // non-empty request, with 0 bytes decoded.
    return finStream;
}

void CReceptorMuestras::RecibirMuestra(uint32_t longitud, const uint8_t* datos) {
    pendiente.assign(datos, datos + longitud);
    inicioPendiente = 0;
}

void CReceptorMuestras::Vaciar() {
    pendiente.clear();
    inicioPendiente = 0;
    finStream = false;
}

bool CReceptorMuestras::Decodificar() {
    // An empty audio piece leaves nothing held, so the loop goes round again.
    while (inicioPendiente >= pendiente.size() && !finStream) {
        switch (decodificador->Next()) {
            case plat::MediaDecoder::Piece::Audio: {
                const std::vector<int16_t>& muestras = decodificador->Samples();
                RecibirMuestra(static_cast<uint32_t>(muestras.size() * sizeof(int16_t)),
                               reinterpret_cast<const uint8_t*>(muestras.data()));
                break;
            }
            case plat::MediaDecoder::Piece::Video: break;
            case plat::MediaDecoder::Piece::End: finStream = true; break;
        }
    }
    return inicioPendiente < pendiente.size();
}
