#include "world/FicheroMapaLogico.h"

#include <limits>

#include "map/MapaLogico.h"
#include "world/IPantallaCarga.h"

namespace {

constexpr int64_t kBytesPalabra = 4;
// The loading screen moves after every tenth row.
constexpr int kFilasPorPaso = 10;

}  // namespace

int LeerFicheroMapaLogico(CFicheroEscenario* fichero, CMundo* mundo, CMapaLogico* mapa) {
    const int32_t ancho = fichero->LeerEntero();
    const int32_t alto = fichero->LeerEntero();
    // The cells must be in the file before the map takes memory for them.
    if (fichero->HaFallado() || ancho <= 0 || alto <= 0 ||
        int64_t(ancho) * alto > std::numeric_limits<int64_t>::max() / kBytesPalabra ||
        !fichero->Quedan(kBytesPalabra * ancho * alto) || mapa->Init(mundo, ancho, alto) != 0) {
        return 1;
    }
    for (int z = 0; z < alto; z++) {
        for (int x = 0; x < ancho; x++) {
            const uint32_t palabra = static_cast<uint32_t>(fichero->LeerEntero());
            mapa->PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
        }
        if (z % kFilasPorPaso == 0) {
            AvanzarPasoCargaMundo();
        }
    }
    return ResultadoLectura(*fichero);
}
