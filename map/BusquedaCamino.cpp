/*
 * Answers path and reachability questions by running the inherited contour search with different
 * entry conditions. The public searches pack their masks and word into a TClaseMovimiento and go
 * through Buscar, which checks the request, runs the search, builds the point list back to front
 * and closes the search again. Smoothing works afterwards on a finished list and needs the bound
 * map, but no running search. Init must come before any search, and the area set between calls
 * stays in force. The free functions at the end measure finished paths.
 */
#include "map/BusquedaCamino.h"

#include <cmath>

#include "base/Polilinea.h"

namespace {

// Each name is one bit: 705 is 1 + 64 + 128 + 512, and 452 below is 4 + 64 + 128 + 256.
constexpr uint32_t kMascaraCasillaDefecto = 705;  // NOPASABLE, PENDIENTE2, PENDIENTE3, PUENTE
// AGUA_PROFUNDA, BOSQUE_CERRADO, MURALLA, BLOQUEADO
constexpr uint32_t kMascaraTerrenoDefecto = 452;

}  // namespace

int CBusquedaCamino::Init(const CMapaLogico* mapaBuscado) {
    // Makes a repeated Init close the earlier use before the engine is started on the new map.
    End();
    IniciarMotor(mapaBuscado);
    clase = TClaseMovimiento{kMascaraCasillaDefecto, kMascaraTerrenoDefecto, 0};
    rectaContada = true;
    inicializado = true;
    return 0;
}

void CBusquedaCamino::End() {
    // The flag lets End run twice, or from the destructor without any Init, without stopping an
    // engine that was not started.
    if (inicializado) {
        TerminarMotor();
        inicializado = false;
    }
}

void CBusquedaCamino::PonerArea(int x0, int z0, int x1, int z1) {
    PonerAreaMotor(x0, z0, x1, z1);
}

void CBusquedaCamino::PonerAreaCentrada(const TVector2D& punto, int anchura, int altura) {
    TCasilla c;
    // A point without a cell gives an empty area, so searches that require the start inside the
    // area are then refused.
    if (!CasillaDePunto(punto, &c)) {
        PonerAreaMotor(0, 0, 0, 0);
        return;
    }
    // The upper bounds are exclusive and the halves are whole numbers. Around cell (10, 10), width
    // 5 and height 4 both give 8 to 12, which covers cells 8 to 11 on each axis.
    PonerAreaMotor(c.x - anchura / 2, c.y - altura / 2, c.x + anchura / 2, c.y + altura / 2);
}

void CBusquedaCamino::QuitarArea() {
    QuitarAreaMotor();
}

bool CBusquedaCamino::Buscar(const TVector2D& inicio, const TVector2D& fin,
                             const TClaseMovimiento& claseBusqueda, uint32_t tope,
                             uint8_t* dentroTope, int32_t radioBuscado, bool inicioEnArea,
                             bool finTransitable, CListaPuntos* puntos,
                             TVector2D* puntoLlegada) {
    if (puntos) {
        puntos->Vaciar();
    }
    // Set before the checks, so a call refused because a point has no cell still reports the cap
    // as kept.
    dentroLimite = true;
    bool alcanzado = false;
    TCasilla celdaInicio;
    TCasilla celdaFin;
    // The order matters: the cells must be filled in before they are tested, and EsTransitable
    // takes no masks of its own, so PrepararBusqueda has to receive the movement class first.
    bool admitida =
        inicializado && CasillaDePunto(inicio, &celdaInicio) && CasillaDePunto(fin, &celdaFin) &&
        PrepararBusqueda(inicio, claseBusqueda, tope, radioBuscado, puntos != nullptr) &&
        (!inicioEnArea || EnArea(celdaInicio)) && (!finTransitable || EsTransitable(celdaFin));
    if (admitida) {
        TResultado resultado = Ejecutar(celdaInicio, celdaFin);
        // Arriving after the cap was exceeded does not count as reached.
        alcanzado = resultado.llegado && dentroLimite;
        // The list is filled from its end: arrival centre, then the branches in front of it, then
        // the exact start. Without an arrival the best branch is used instead and no arrival
        // centre is added, so the caller gets a partial path that holds at least the start.
        if (puntos) {
            if (alcanzado) {
                puntos->Anyadir(CentroCasilla(llegada));
            }
            AnteponerRamas(alcanzado ? resultado.ultima : resultado.mejor, puntos);
            puntos->InsertarAntes(inicio, puntos->DarCabeza());
        }
        if (alcanzado && puntoLlegada) {
            *puntoLlegada = CentroCasilla(llegada);
        }
        // Comes last because the branches in resultado and the arrival cell are read above.
        Acabar();
    }
    // Written for refused calls too, so the caller's byte is never left unset.
    if (dentroTope) {
        *dentroTope = dentroLimite ? 1 : 0;
    }
    return alcanzado;
}

bool CBusquedaCamino::BuscarCamino(const TVector2D& inicio, const TVector2D& fin,
                                   CListaPuntos* puntos, uint32_t mascaraCasilla,
                                   uint32_t mascaraTerreno, uint8_t palabra, uint32_t tope,
                                   uint8_t* dentroTope, int32_t radioCuadrado) {
    // The start must lie in the area, but the goal may be closed; the path then leads as near as
    // the search came.
    return Buscar(inicio, fin, TClaseMovimiento{mascaraCasilla, mascaraTerreno, palabra}, tope,
                  dentroTope, radioCuadrado, true, false, puntos, nullptr);
}

bool CBusquedaCamino::ExisteCamino(const TVector2D& inicio, const TVector2D& fin,
                                   uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                                   uint8_t palabra, uint32_t tope, uint8_t* dentroTope,
                                   int32_t radioCuadrado) {
    // Here the start may lie outside the area, while a closed goal is refused whatever the radius.
    return Buscar(inicio, fin, TClaseMovimiento{mascaraCasilla, mascaraTerreno, palabra}, tope,
                  dentroTope, radioCuadrado, false, true, nullptr, nullptr);
}

bool CBusquedaCamino::BuscarPuntoAlcanzable(const TVector2D& inicio, const TVector2D& fin,
                                            uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                                            uint8_t palabra, TVector2D* punto, uint32_t tope,
                                            uint8_t* dentroTope, int32_t radioCuadrado) {
    // With radioCuadrado 0 a closed goal is refused before the search; from 1 on it is accepted.
    // The output point is left as it was when nothing is reached.
    return Buscar(inicio, fin, TClaseMovimiento{mascaraCasilla, mascaraTerreno, palabra}, tope,
                  dentroTope, radioCuadrado, true, radioCuadrado < 1, nullptr, punto);
}

bool CBusquedaCamino::BuscarCaminoSuavizado(const TVector2D& inicio, const TVector2D& fin,
                                            CListaPuntos* puntos, uint32_t mascaraCasilla,
                                            uint32_t mascaraTerreno, uint8_t palabra,
                                            uint32_t tope, uint8_t* dentroTope,
                                            int32_t radioCuadrado) {
    bool alcanzado = BuscarCamino(inicio, fin, puntos, mascaraCasilla, mascaraTerreno, palabra,
                                  tope, dentroTope, radioCuadrado);
    // Partial paths are smoothed as well. Removing one point can make its neighbour needless,
    // hence the repetition; it ends because each successful pass shortens the list.
    if (puntos && puntos->EstaInicializada()) {
        while (SuavizarCamino(puntos, mascaraCasilla, mascaraTerreno, palabra)) {
        }
    }
    return alcanzado;
}

bool CBusquedaCamino::SuavizarCamino(CListaPuntos* puntos, uint32_t mascaraCasilla,
                                     uint32_t mascaraTerreno, uint8_t palabra) const {
    // False also ends the smoothing loop of BuscarCaminoSuavizado.
    if (!mapa) {
        return false;
    }
    return AtajarPuntos(puntos, mapa, TClaseMovimiento{mascaraCasilla, mascaraTerreno, palabra},
                        false);
}

bool CBusquedaCamino::BuscarInicioContornoLado(const TCasilla& celda, const TCasilla& objetivo,
                                               TPasoContorno* paso) const {
    if (!mapa) {
        return false;
    }
    // Offsets of (3, -2) and (-3, 2) give turning order 0, (3, 2) and (-3, -2) give 1. On the
    // axes, (3, 0) and (0, -2) give 0, while (-3, 0) and (0, 2) give 1.
    int dx = objetivo.x - celda.x;
    int dz = objetivo.y - celda.y;
    // The goal's quadrant picks the turning order.
    bool lado0 = (dx >= 0 && dz <= 0) || (dx < 0 && dz > 0);
    return InicioContorno(celda, DireccionOrtogonal(dx, dz), lado0 ? 0 : 1, paso);
}

float LongitudCamino(const CListaPuntos* puntos) {
    return LongitudPolilinea(puntos);
}

float LongitudCaminoCuadrado(const CListaPuntos* puntos) {
    float longitud = LongitudCamino(puntos);
    // Squares the whole length, not each segment: segments of 3 and 4 give 49, not 25.
    return longitud * longitud;
}

float LongitudCaminoManhattan(const CListaPuntos* puntos) {
    float longitud = 0.0f;
    if (!puntos) {
        return longitud;
    }
    // The points (0, 0), (3, 4), (3, 6) give 7 + 2 = 9. A single point has no successor and gives
    // 0, as does a null list.
    for (auto* nodo = puntos->DarCabeza(); nodo && nodo->siguiente; nodo = nodo->siguiente) {
        TVector2D d = nodo->siguiente->elemento.Diferencia(nodo->elemento);
        longitud += std::fabs(d.x) + std::fabs(d.z);
    }
    return longitud;
}
