// The village management's small operations around its defence posts: the sorting of its group
// by troop class, the point on higher ground, the walk to a free cell, the troops near the
// village and the saved form of a post's troops at a point.
#include "ai/tactics/TacticaGestionPueblo2.h"

#include <climits>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/tactics/PuestoDefensa.h"
#include "base/Geometria.h"
#include "base/IteradorLinea.h"
#include "defs/TiposTropa.h"
#include "map/MapaLogico.h"
#include "troops/Tropa.h"
#include "world/MapaAlturas.h"
#include "world/Mundo.h"

namespace {

// A candidate must lie closer than 15 cells (squared) to count as near.
constexpr int64_t kDistancia2PuntoElevado = 225;
// It must stand more than this above the gathering cell.
constexpr float kDesnivelPuntoElevado = 1.0f;
// The side's troops this close to the village are its own.
constexpr float kRadioTropasCercanas = 25.0f;

// The first class in table order wins, so a troop that belongs to two of the groups lands in the
// earlier one. CLASE_OTRAS is both the loop's bound and the answer when nothing matches or there
// is no table.
int ClaseDeTropa(const CTropa* tropa, const CDefTipoTropa* tipos) {
    for (int clase = 0; tipos && clase < CLASE_OTRAS; ++clase) {
        if (tipos->TropaEnGrupo(tropa, kNombresClasesTropas[clase])) {
            return clase;
        }
    }
    return CLASE_OTRAS;
}

// The coordinates are widened to 64 bits before the subtraction, so large values do not overflow
// 32 bits in the difference or its square.
int64_t Distancia2(const TPuntoCasilla& a, int32_t x, int32_t y) {
    const int64_t dx = static_cast<int64_t>(a.x) - x;
    const int64_t dy = static_cast<int64_t>(a.y) - y;
    return dx * dx + dy * dy;
}

// The nearest raised candidate to (x, y) that beats the best so far.
void BuscarMasCercano(const std::vector<TPuntoCasilla>& candidatos,
                      const std::vector<bool>& elevados, int32_t x, int32_t y, int64_t* mejor,
                      int32_t* indice) {
    // The best distance and index come from the caller and carry over between searches: a
    // candidate has to beat what an earlier call found. The strict comparison keeps the first of
    // two equally near ones, and the index stays untouched when nothing beats the best.
    for (size_t i = 0; i < candidatos.size(); ++i) {
        const int64_t d = Distancia2(candidatos[i], x, y);
        if (d < *mejor && elevados[i]) {
            *mejor = d;
            *indice = static_cast<int32_t>(i);
        }
    }
}

}  // namespace

int32_t CTacticaGestionPueblo2::ClasificarTropas(const CBatallon& batallon,
                                                 const CDefTipoTropa* tipos,
                                                 TTropasPorClase* clases) {
    CLista<int32_t> ids;
    batallon.DarTropas(&ids, nullptr, 0, 0, 0, 0);
    int32_t total = 0;
    for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // A handle whose troop is gone adds neither power nor an entry. The class lists are
        // appended to and not emptied here, so a caller that reuses them must empty them first.
        CTropa* tropa = BuscarTropaViva(batallon.DarMundo(), nodo->elemento);
        if (!tropa) {
            continue;
        }
        total += PotenciaTropa(tropa);
        (void)clases->listas[ClaseDeTropa(tropa, tipos)].Anyadir(tropa);
    }
    return total;
}

bool CTacticaGestionPueblo2::BuscarPuntoElevadoEnVector(
    const CMapaAlturas& alturas, const std::vector<TPuntoCasilla>& candidatos,
    const TTernaCasillas& area, int32_t* indice) {
    // The height is measured from the third cell even for the searches round the first and second:
    // with that cell at 4.0, a candidate at 5.0 is refused and one at 5.5 counts.
    const float umbral = alturas.DarAltura(area.x3, area.y3) + kDesnivelPuntoElevado;
    std::vector<bool> elevados(candidatos.size());
    for (size_t i = 0; i < candidatos.size(); ++i) {
        elevados[i] = alturas.DarAltura(candidatos[i].x, candidatos[i].y) > umbral;
    }
    int64_t mejor = INT32_MAX;
    BuscarMasCercano(candidatos, elevados, area.x3, area.y3, &mejor, indice);
    if (mejor < kDistancia2PuntoElevado) {
        return true;
    }
    // The best distance is kept, not reset. If the nearest raised candidate lies 20 cells from the
    // third cell (400), one 14 cells from the first (196) replaces it and gives true; one exactly
    // 15 away (225) also replaces it but gives false.
    BuscarMasCercano(candidatos, elevados, area.x1, area.y1, &mejor, indice);
    BuscarMasCercano(candidatos, elevados, area.x2, area.y2, &mejor, indice);
    return mejor < kDistancia2PuntoElevado;
}

bool CTacticaGestionPueblo2::BuscarPuntoElevado(const CMapaAlturas& alturas,
                                                const CLista<TPuntoCasilla>& candidatos,
                                                const TTernaCasillas& area,
                                                TPuntoCasilla* salida) {
    std::vector<TPuntoCasilla> vector;
    for (const auto* nodo = candidatos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        vector.push_back(nodo->elemento);
    }
    int32_t indice = -1;
    const bool cerca = BuscarPuntoElevadoEnVector(alturas, vector, area, &indice);
    // An index still at -1 means that no raised candidate was found, and the output is left alone.
    // A candidate that is too far is written although the answer is false, so a written point does
    // not by itself mean a near one.
    if (indice >= 0) {
        *salida = vector[static_cast<size_t>(indice)];
    }
    return cerca;
}

bool CTacticaGestionPueblo2::BuscarCasillaLibreHacia(const CMapaLogico& mapa, TCelda* inicio,
                                                     const TCelda& objetivo,
                                                     uint32_t mascaraCasilla,
                                                     uint32_t mascaraTerreno, bool grande) {
    auto libre = [&](const TCelda& celda) {
        return mapa.EsCasillaTransitable(celda.x, celda.z, mascaraCasilla, mascaraTerreno, grande);
    };
    if (libre(*inicio)) {
        return true;
    }
    CIteradorLinea linea;
    (void)linea.Init(*inicio, objetivo);
    TCelda celda;
    // Primero yields the starting cell, already found blocked above, so testing begins with the
    // cell after it.
    linea.Primero(&celda);
    while (linea.Siguiente(&celda)) {
        if (libre(celda)) {
            *inicio = celda;
            return true;
        }
    }
    *inicio = objetivo;
    // On false the start has changed all the same: it now holds the target.
    return false;
}

bool CTacticaGestionPueblo2::BuscarCasillaLibreParaTropa(const CMapaLogico& mapa,
                                                         TCelda* inicio, const TCelda& objetivo,
                                                         const CTropa* tropa) {
    return BuscarCasillaLibreHacia(mapa, inicio, objetivo, DarMascaraCasillaTropa(tropa),
                                   DarMascaraTerrenoTropa(tropa), EsTropaGrande(tropa));
}

void CTacticaGestionPueblo2::ListarTropasCercanas(CMundo* mundo, const CBatallon& batallon,
                                                  const CCivilizacion* propia,
                                                  const TVector2D& pueblo,
                                                  CLista<int32_t>* salida) {
    salida->Vaciar();
    if (mundo) {
        CListaEntes cercanas;
        mundo->DarMapa().BuscarTropasEnRadio(pueblo, &cercanas, kRadioTropasCercanas);
        for (const auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CTropa* tropa = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
            // Distances are compared squared: a troop 24 away (576) is listed, one at exactly 25
            // (625) is not. The side must be the very same one, so allied troops are left out.
            if (tropa && tropa->DarCivilizacion() == propia &&
                DistanciaPlano2(tropa->DarPosicion2D(), pueblo) <
                    kRadioTropasCercanas * kRadioTropasCercanas) {
                (void)salida->Anyadir(tropa->DarHandle());
            }
        }
    }
    CLista<int32_t> miembros;
    batallon.DarTropas(&miembros, nullptr, 0, 0, 0, 0);
    // Group members come in whatever their distance, and also when there is no world. The search
    // keeps a member already found near the village from being listed twice.
    for (const auto* nodo = miembros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!salida->Buscar(nodo->elemento)) {
            (void)salida->Anyadir(nodo->elemento);
        }
    }
}

int CTacticaGestionPueblo2::SerializarTropasEnPosicion(CLista<TTropaEnPosicion>* lista,
                                                       CArchivo* archivo,
                                                       CContextoSerializacion* contexto) {
    if (!lista || !archivo || !contexto) {
        return 1;
    }
    int resultado = 0;
    SerializarListaRegistros(archivo, &resultado, lista, kBytesTropaEnPosicion,
                             [&](TTropaEnPosicion* entrada) {
                                 return SerializarTropaEnPosicion(entrada, archivo, contexto);
                             });
    return resultado;
}
