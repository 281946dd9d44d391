// The movement base's fortress questions, which troop and soldier routes ask before a leg.
#include <cmath>

#include "map/AccesoFortaleza.h"
#include "map/AccesoMuralla.h"
#include "base/Geometria.h"
#include "map/EngancheTorre.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/Movimiento.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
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

bool EsTransitable(const CMapaLogico* mapa, const TVector2D& punto,
                   const TClaseMovimiento& clase) {
    return mapa && mapa->EsPuntoTransitable(punto, clase.mascaraCasilla, clase.mascaraTerreno,
                                            clase.variante != 0);
}

// Within the 15 units a troop would rather walk to a free gate than queue at a busy one.
constexpr float kRadioPuertaLibre2 = 225.0f;

// A gate that BuscarAccesoCercano weighs.
struct TCandidatoPuerta {
    const CPuerta* puerta = nullptr;
    const TAccesoMuralla* acceso = nullptr;
    float distancia2 = 0.0f;
    bool ocupada = false;
    float distanciaMuro2 = 0.0f;  // from the point to the gate's wall point
};

// The point of the section's walkway nearest to the point; the point itself when the section
// has no walkway.
TVector2D PuntoMurallaCercano(const CMuralla& muralla, const TVector2D& punto) {
    TVector2D mejor = punto;
    float mejorDistancia = -1.0f;
    for (int i = 0; i < muralla.segmentos.DarNumElementos(); i++) {
        const CSegmentoMuralla* segmento = muralla.segmentos[i];
        if (segmento->tipo != 0) {
            continue;
        }
        const TVector2D cercano = segmento->DarPuntoCercano(punto);
        const float d = DistanciaPlano2(cercano, punto);
        if (mejorDistancia < 0.0f || d < mejorDistancia) {
            mejor = cercano;
            mejorDistancia = d;
        }
    }
    return mejor;
}

bool HayTropasEnPunto(CMapaLogico* mapa, const TVector2D& punto) {
    const TCasilla casilla{static_cast<int>(std::lround(punto.x)),
                           static_cast<int>(std::lround(punto.z))};
    CListaEntes tropas;
    mapa->BuscarTropasEnCasilla(casilla, &tropas);
    return tropas.DarNumElementos() > 0;
}

// Whether the candidate takes the best's place when free gates are preferred.
bool MejoraPuertaLibre(const TCandidatoPuerta& candidato, const TCandidatoPuerta& mejor) {
    if (candidato.distanciaMuro2 > kRadioPuertaLibre2) {
        return false;
    }
    if (candidato.ocupada == mejor.ocupada) {
        return candidato.distancia2 <= mejor.distancia2;
    }
    return mejor.ocupada || mejor.distancia2 >= kRadioPuertaLibre2;
}

// The nearest gate standing as the player knows it whose way through is passable.
TCandidatoPuerta BuscarPuertaCercana(const TVector2D& punto, const CFortaleza& fortaleza,
                                     const TClaseMovimiento& clase, int32_t jugador,
                                     CMapaLogico* mapa, bool preferirLibre) {
    TCandidatoPuerta mejor;
    for (int i = 0; i < fortaleza.puertas.DarNumElementos(); i++) {
        TCandidatoPuerta candidato;
        candidato.puerta = fortaleza.puertas[i];
        const CMuralla* muralla = nullptr;
        candidato.acceso = fortaleza.DarAccesoPuerta(candidato.puerta, &muralla);
        if (candidato.puerta->DarVidaVista(jugador) <= 0 || !candidato.acceso ||
            !EsTransitable(mapa, candidato.acceso->puntoB, clase)) {
            continue;
        }
        candidato.distancia2 = DistanciaPlano2(candidato.acceso->puntoB, punto);
        if (preferirLibre) {
            const TVector2D muro = PuntoMurallaCercano(*muralla, candidato.acceso->puntoA);
            candidato.ocupada = HayTropasEnPunto(mapa, muro);
            candidato.distanciaMuro2 = DistanciaPlano2(muro, punto);
        }
        const bool mejora = preferirLibre ? MejoraPuertaLibre(candidato, mejor)
                                          : candidato.distancia2 < mejor.distancia2;
        if (!mejor.acceso || mejora) {
            mejor = candidato;
        }
    }
    return mejor;
}

// A ladder or docked tower replaces the best when nearer, or while the best lies at distance 0.
void ConsiderarAsalto(const TAccesoMuralla* acceso, const TVector2D& punto,
                      const TClaseMovimiento& clase, const CMapaLogico* mapa,
                      TCandidatoPuerta* mejor) {
    if (!acceso || !EsTransitable(mapa, acceso->puntoB, clase)) {
        return;
    }
    const float d = DistanciaPlano2(acceso->puntoB, punto);
    if (d < mejor->distancia2 || mejor->distancia2 == 0.0f) {
        *mejor = TCandidatoPuerta{nullptr, acceso, d, false, 0.0f};
    }
}

bool EsEstructuraVista(const CEstructura& estructura, int32_t jugador) {
    if (jugador >= 0) {
        return (estructura.DarEstadoVista(jugador) & 0xFF) != 0;
    }
    for (int otro = 0; otro < kNumVistasEstructura; otro++) {
        if ((estructura.DarEstadoVista(otro) & 0xFF) != 0) {
            return true;
        }
    }
    return false;
}

// A way down found along the walls and how far it is.
struct TBajada {
    const TAccesoMuralla* acceso = nullptr;
    float distancia = 0.0f;
};

// The section's free access nearest to the point whose foot stands on fortress ground.
TBajada BajadaEnMuralla(const CMuralla& muralla, const TVector2D& punto, const CMapaLogico* mapa) {
    TBajada mejor;
    for (int i = 0; i < muralla.accesos.DarNumElementos(); i++) {
        const TAccesoMuralla* acceso = muralla.accesos[i];
        const TVector2D& pie = acceso->puntoB;
        if (acceso->ocupado || !mapa->ContienePunto(pie) ||
            (mapa->DarPalabra(static_cast<int>(pie.x), static_cast<int>(pie.z), false) &
             FLAG_INTERIOR_FORTALEZA) == 0) {
            continue;
        }
        const float d = std::sqrt(DistanciaPlano2(acceso->puntoA, punto));
        if (!mejor.acceso || d < mejor.distancia) {
            mejor = TBajada{acceso, d};
        }
    }
    return mejor;
}

float LongitudMuralla(const CMuralla& muralla) {
    float longitud = 0.0f;
    for (int i = 0; i < muralla.segmentos.DarNumElementos(); i++) {
        const CSegmentoMuralla* segmento = muralla.segmentos[i];
        if (segmento->tipo == 0) {
            longitud += segmento->extremoB.Diferencia(segmento->extremoA).Modulo();
        }
    }
    return longitud;
}

// A joint: the section an end of a walkway segment leads to, and that end.
struct TUnion {
    const CMuralla* destino = nullptr;
    TVector2D punto;
};

// The section's joints in segment order, end A before end B.
template <class TVisitar>
void RecorrerUniones(const CMuralla& muralla, TVisitar visitar) {
    for (int i = 0; i < muralla.segmentos.DarNumElementos(); i++) {
        const CSegmentoMuralla* segmento = muralla.segmentos[i];
        if (segmento->murallaEnA && !visitar(TUnion{segmento->murallaEnA, segmento->extremoA})) {
            return;
        }
        if (segmento->murallaEnB && !visitar(TUnion{segmento->murallaEnB, segmento->extremoB})) {
            return;
        }
    }
}

// Walks from the section through the joint, on through the joint of each section that does not
// lead back, until a section with a free way down. The walk gives up after as many sections as
// the fortress holds, so a ring of walls without one ends.
TBajada CaminarHastaBajada(const CMuralla& inicio, const TUnion& primera, const CMapaLogico* mapa,
                           int limite) {
    const CMuralla* anterior = &inicio;
    TUnion paso = primera;
    float recorrido = 0.0f;
    for (int pasos = 0; paso.destino && pasos < limite; pasos++) {
        TBajada bajada = BajadaEnMuralla(*paso.destino, paso.punto, mapa);
        if (bajada.acceso) {
            bajada.distancia += recorrido;
            return bajada;
        }
        recorrido += LongitudMuralla(*paso.destino);
        TUnion siguiente;
        RecorrerUniones(*paso.destino, [&](const TUnion& unionMuro) {
            if (unionMuro.destino == anterior) {
                return true;
            }
            siguiente = unionMuro;
            return false;
        });
        anterior = paso.destino;
        paso = siguiente;
    }
    return TBajada{};
}

// The nearest way down from the section: on it, else along the walls through each joint.
const TAccesoMuralla* BajadaDesdeMuralla(const CMuralla* muralla, const TVector2D& punto,
                                         const CFortaleza& fortaleza, const CMapaLogico* mapa) {
    if (!muralla) {
        return nullptr;
    }
    TBajada mejor = BajadaEnMuralla(*muralla, punto, mapa);
    if (mejor.acceso) {
        return mejor.acceso;
    }
    const int limite = fortaleza.murallas.DarNumElementos();
    RecorrerUniones(*muralla, [&](const TUnion& unionMuro) {
        const TBajada bajada = CaminarHastaBajada(*muralla, unionMuro, mapa, limite);
        if (bajada.acceso && (!mejor.acceso || bajada.distancia < mejor.distancia)) {
            mejor = bajada;
        }
        return true;
    });
    return mejor.acceso;
}

// The fortress's free stairs nearest to the point whose foot is passable.
const TAccesoMuralla* EscaleraLibreCercana(const TVector2D& punto, const CFortaleza& fortaleza,
                                           const TClaseMovimiento& clase,
                                           const CMapaLogico* mapa) {
    const TAccesoMuralla* mejor = nullptr;
    float mejorDistancia = 0.0f;
    for (int i = 0; i < fortaleza.salidas.DarNumElementos(); i++) {
        const TAccesoMuralla* acceso = fortaleza.salidas[i]->acceso;
        if (!acceso || acceso->ocupado || acceso->tipo == ACCESO_ESCALA ||
            !EsTransitable(mapa, acceso->puntoB, clase)) {
            continue;
        }
        const float d = DistanciaPlano2(acceso->puntoB, punto);
        if (!mejor || d < mejorDistancia) {
            mejor = acceso;
            mejorDistancia = d;
        }
    }
    return mejor;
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

const TAccesoMuralla* CMovimiento::BuscarAccesoCercano(const TVector2D& punto,
                                                       const CFortaleza* fortaleza,
                                                       const TClaseMovimiento& clase,
                                                       int32_t jugador, CMapaLogico* mapa,
                                                       const CPuerta** puerta,
                                                       bool preferirLibre) {
    if (puerta) {
        *puerta = nullptr;
    }
    if (!fortaleza || !mapa) {
        return nullptr;
    }
    TCandidatoPuerta mejor =
        BuscarPuertaCercana(punto, *fortaleza, clase, jugador, mapa, preferirLibre);
    for (int i = 0; i < fortaleza->torres.DarNumElementos(); i++) {
        ConsiderarAsalto(fortaleza->torres[i]->acceso, punto, clase, mapa, &mejor);
    }
    for (int i = 0; i < fortaleza->escalas.DarNumElementos(); i++) {
        ConsiderarAsalto(fortaleza->escalas[i]->acceso, punto, clase, mapa, &mejor);
    }
    // The ladders raised against the walls are kept with the wall hooks: without them here a
    // raised ladder would never take anybody up.
    for (int i = 0; i < fortaleza->ganchos.DarNumElementos(); i++) {
        const CEstructura* gancho = fortaleza->ganchos[i];
        if (gancho && gancho->DarVidaVista(jugador) > 0) {
            ConsiderarAsalto(DarAccesoGancho(fortaleza, gancho), punto, clase, mapa, &mejor);
        }
    }
    if (puerta) {
        *puerta = mejor.puerta;
    }
    return mejor.acceso;
}

const CEstructura* CMovimiento::BuscarTorreCercana(const TVector2D& punto,
                                                   const CFortaleza* fortaleza,
                                                   const TClaseMovimiento& clase, int32_t jugador,
                                                   bool soloVistas, const CMapaLogico* mapa) {
    const CEstructura* mejor = nullptr;
    float mejorDistancia = 0.0f;
    for (int i = 0; fortaleza && i < fortaleza->tejados.DarNumElementos(); i++) {
        const CEstructura* tejado = fortaleza->tejados[i];
        const TVector2D posicion = tejado->DarPosicion2D();
        if (!EsTransitable(mapa, posicion, clase) ||
            (soloVistas && !EsEstructuraVista(*tejado, jugador))) {
            continue;
        }
        const float d = DistanciaPlano2(posicion, punto);
        if (!mejor || d < mejorDistancia) {
            mejor = tejado;
            mejorDistancia = d;
        }
    }
    return mejor;
}

const TAccesoMuralla* CMovimiento::BuscarEscaleraCercana(const CMuralla* a, const CMuralla* b,
                                                         const TVector2D& punto,
                                                         const CFortaleza* fortaleza,
                                                         const TClaseMovimiento& clase,
                                                         const CMapaLogico* mapa) {
    if (!fortaleza || !mapa) {
        return nullptr;
    }
    for (const CMuralla* muralla : {a, b}) {
        if (const TAccesoMuralla* bajada = BajadaDesdeMuralla(muralla, punto, *fortaleza, mapa)) {
            return bajada;
        }
    }
    return EscaleraLibreCercana(punto, *fortaleza, clase, mapa);
}
