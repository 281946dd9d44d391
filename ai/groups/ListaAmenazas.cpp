/*
 * Keeps the enemy troops a guard is watching, each with a countdown, and helps decide when and
 * whom to pursue. The first numVivas elements of the array are live; those behind them are
 * leftovers that the next additions overwrite. Purgar is the periodic step: it renews or lowers
 * the countdowns and drops entries through Quitar. On a load the live count must be read before
 * the entries, which are checked against it. The two pursuit functions at the end work on their
 * arguments alone and don't touch the list.
 */
#include "ai/groups/ListaAmenazas.h"

#include <algorithm>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "map/BusquedaCamino.h"
#include "map/MapaLogico.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

// Saved bytes of an entry.
constexpr int64_t kBytesEntrada = 8;

// The guard can walk to where the enemy stands.
bool PuedeLlegar(const CTropa& guardia, const CTropa& enemigo, CBusquedaCamino* busqueda) {
    const CMapaLogico* mapa = guardia.DarMapa();
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(&guardia, &clase);
    const TVector2D meta = enemigo.DarPosicion2D();
    // The tile under the enemy is tested first, so no path search runs towards a goal the guard
    // could not stand on.
    if (!mapa || !mapa->EsPuntoTransitable(meta, clase.mascaraCasilla, clase.mascaraTerreno,
                                           clase.variante != 0)) {
        return false;
    }
    return busqueda->ExisteCamino(guardia.DarPosicion2D(), meta, clase.mascaraCasilla,
                                  clase.mascaraTerreno, clase.variante, UINT32_MAX, nullptr, 0);
}

}  // namespace

void CListaAmenazas::Iniciar() {
    numVivas = 0;
    entradas.clear();
    entradas.reserve(kPasoAmenazas);
}

void CListaAmenazas::Liberar() {
    numVivas = 0;
    entradas.clear();
    // Clearing keeps the capacity, so the memory has to be given back separately.
    entradas.shrink_to_fit();
}

void CListaAmenazas::Anyadir(int32_t idTropa, int32_t cuenta) {
    // A leftover slot is used before the array grows: with 5 elements and 3 live, the new entry
    // overwrites index 3 and the size stays 5. Duplicates are not looked for; Contiene can tell
    // beforehand.
    if (numVivas < entradas.size()) {
        entradas[numVivas] = TAmenaza{idTropa, cuenta};
    } else {
        if (entradas.size() == entradas.capacity()) {
            entradas.reserve(entradas.size() + kPasoAmenazas);
        }
        entradas.push_back(TAmenaza{idTropa, cuenta});
    }
    numVivas++;
}

void CListaAmenazas::Quitar(int32_t idTropa) {
    const auto fin = entradas.begin() + numVivas;
    const auto hallada = std::find_if(entradas.begin(), fin, [idTropa](const TAmenaza& a) {
        return idTropa != -1 && a.idTropa == idTropa;
    });
    // An empty list also returns here, so the unsigned live count never drops below 0.
    if (hallada == fin) {
        return;
    }
    *hallada = entradas[numVivas - 1];
    // The array keeps its size: removing 7 from 7, 9, 4 leaves 4, 9 live and an old 4 behind them.
    numVivas--;
}

bool CListaAmenazas::Contiene(int32_t idTropa) const {
    const auto fin = entradas.begin() + numVivas;
    return idTropa != -1 && std::any_of(entradas.begin(), fin, [idTropa](const TAmenaza& a) {
               return a.idTropa == idTropa;
           });
}

void CListaAmenazas::Purgar(CMundo* mundo, const TVector2D& centro, float radio2,
                            const CCivilizacion* aliada) {
    std::vector<int32_t> quitar;
    for (uint32_t i = 0; i < numVivas; i++) {
        TAmenaza& amenaza = entradas[i];
        const CTropa* tropa = BuscarTropaViva(mundo, amenaza.idTropa);
        if (!tropa) {
            quitar.push_back(amenaza.idTropa);
            continue;
        }
        // A threat still fighting gets its full countdown back wherever it stands.
        if (TieneObjetivoVivoTropa(tropa, mundo) ||
            (aliada && EsObjetivoAtaqueAliado(tropa, aliada))) {
            amenaza.cuenta = kCuentaAmenaza;
            continue;
        }
        if (amenaza.cuenta > 0) {
            amenaza.cuenta--;
        }
        // Both sides are squared, so a radius of 10 comes in as 100. A threat that stops fighting
        // reaches 0 on the 30th purge and can leave in that same one; while it stays within the
        // radius it remains listed at 0.
        if (amenaza.cuenta == 0 && DistanciaPlano2(tropa->DarPosicion2D(), centro) > radio2) {
            quitar.push_back(amenaza.idTropa);
        }
    }
    // Removal reorders the live entries: it waits until the walk is done.
    for (const int32_t id : quitar) {
        Quitar(id);
    }
}

int CListaAmenazas::SerializarNumVivas(CArchivo* archivo) {
    return archivo->SerializarEntero32(&numVivas);
}

int CListaAmenazas::SerializarEntradas(CArchivo* archivo) {
    // The whole array is saved, leftovers included, not just the live entries.
    int32_t cuenta = static_cast<int32_t>(entradas.size());
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // A live count above the element count would make later walks run past the end of the
        // array.
        if (!CuentaLegible(archivo, cuenta, kBytesEntrada) ||
            numVivas > static_cast<uint32_t>(cuenta)) {
            return 1;
        }
        entradas.clear();
        entradas.reserve(std::max<size_t>(kPasoAmenazas, static_cast<size_t>(cuenta)));
        entradas.resize(static_cast<size_t>(cuenta));
    }
    for (TAmenaza& amenaza : entradas) {
        int resultado = SaltarBloqueArchivo(archivo);
        SerializarSiOk32(archivo, nullptr, &resultado, &amenaza.idTropa);
        SerializarSiOk32(archivo, nullptr, &resultado, &amenaza.cuenta);
        if (resultado == 0) {
            resultado = SaltarBloqueArchivo(archivo);
        }
        if (resultado != 0) {
            return resultado;
        }
    }
    return 0;
}

bool TocaPerseguir(int32_t* cuenta) {
    if (*cuenta > 0) {
        (*cuenta)--;
    }
    // Started at 22, the countdown gives false 21 times and true on the 22nd call; started at 0,
    // it gives true at once.
    if (*cuenta != 0) {
        return false;
    }
    *cuenta = kEsperaPersecucion;
    return true;
}

CTropa* EnemigoPerseguible(const CTropa& guardia, CMundo* mundo, CBusquedaCamino* busqueda) {
    const CCivilizacion* civilizacion = guardia.DarCivilizacion();
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    const TVector2D posicion = guardia.DarPosicion2D();
    CTropa* elegido = nullptr;
    float mejor = 0.0f;
    const int32_t contactos = NumEnemigosContactoTropa(&guardia);
    for (int32_t e = 0; e < contactos; e++) {
        CTropa* enemigo = BuscarTropaViva(mundo, DarEnemigoContactoTropa(&guardia, e));
        // Visibility is tested first, so the costly path search runs only for enemies the player
        // sees.
        const bool alcanzable = enemigo && enemigo->EsVisiblePara(jugador) &&
                                PuedeLlegar(guardia, *enemigo, busqueda);
        if (!enemigo || alcanzable) {
            continue;
        }
        const float distancia = DistanciaPlano2(enemigo->DarPosicion2D(), posicion);
        // The best distance means nothing until one is chosen; on a tie the earlier contact stays.
        if (!elegido || distancia < mejor) {
            elegido = enemigo;
            mejor = distancia;
        }
    }
    return elegido;
}
