// The movement base's fortress questions, which troop and soldier routes ask before a leg.
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "movement/Movimiento.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"

namespace {

bool TieneAccesos(const CFortaleza& fortaleza) {
    return fortaleza.puertas.DarNumElementos() > 0 || fortaleza.torres.DarNumElementos() > 0 ||
           fortaleza.escalas.DarNumElementos() > 0;
}

// A fortress a troop may leave: it has member structures, or a way in together with stairs.
bool EstaAbierta(const CFortaleza& fortaleza) {
    return fortaleza.tejados.DarNumElementos() > 0 ||
           (TieneAccesos(fortaleza) && fortaleza.salidas.DarNumElementos() > 0);
}

bool PuedeEntrar(const CFortaleza& fortaleza, const CCivilizacion* civilizacion) {
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    const bool propia = fortaleza.duenyo != -1 && jugador != -1 &&
                        JugadoresAliados(fortaleza.duenyo, jugador);
    if (fortaleza.tejados.DarNumElementos() > 0 &&
        (propia || fortaleza.EsAccesiblePara(civilizacion))) {
        return true;
    }
    return TieneAccesos(fortaleza);
}

}  // namespace

TCodigoTramo CMovimiento::ClasificarTramo(const TVector2D& a, int32_t idA, const TVector2D& b,
                                          int32_t idB, const CMapaLogico* mapa,
                                          const CCivilizacion* civilizacion) {
    const CFortaleza* p = mapa ? mapa->DarFortalezaEnPunto(a) : nullptr;
    const CFortaleza* q = mapa ? mapa->DarFortalezaEnPunto(b) : nullptr;
    if (p != q && ((p && !EstaAbierta(*p)) || (q && !PuedeEntrar(*q, civilizacion)))) {
        return TRAMO_IMPOSIBLE;
    }
    // A gate cell on the ground belongs to no fortress for the leg out of it.
    const bool celdaPuerta =
        mapa && mapa->ContienePunto(a) &&
        (mapa->DarPalabra(static_cast<int>(a.x), static_cast<int>(a.z), false) & FLAG_PUERTA) != 0;
    if (p && !q && idA == -1 && celdaPuerta) {
        p = nullptr;
    }
    if (p && p != q) {
        return TRAMO_SALIR_FORTALEZA;
    }
    if (!p && q) {
        return TRAMO_ENTRAR_FORTALEZA;
    }
    if (idA == -1 && idB == -1) {
        return TRAMO_SUELO;
    }
    if (idA == -1 || idB == -1) {
        if (!p) {
            return TRAMO_IMPOSIBLE;
        }
        return idA == -1 ? TRAMO_SUBIR_MURALLA : TRAMO_BAJAR_MURALLA;
    }
    return TRAMO_MURALLAS;
}
