/*
 * Searches the half-resolution cells of an area from a start, cheapest first, and lists cells
 * reached with their cost. Iniciar sizes and clears the node table and has to succeed before a
 * search gives anything; BuscarAlcance then takes nodes from a cost-sorted linked list and hands
 * their neighbours to Relajar, which writes cost and parent and puts them back in the list. The
 * nodes stay between searches, so an eight-bit stamp tells the current search's from leftovers. A
 * save holds the table's size and the stamp, and a load rebuilds the table from the context's
 * area.
 */
#include "ai/analysis/AlcanceArea.h"

#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "base/Archivo.h"
#include "map/MapaLogicoReducido.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// At most 512 map cells a side make 256 columns and rows, so node indices run to 255 and still fit
// the uint8_t u and v.
constexpr int32_t kLadoMaximoArea = 512;
constexpr int32_t kNodosMaximos = 1001;
constexpr float kPasoLado = 2.0f;
constexpr float kPasoDiagonal = 2.828427f;
// Influence -50 on the cell entered adds 0.02 * 50 = 1, half the price of a straight step.
constexpr float kCostePorPeligro = 0.02f;

struct TVecino {
    int32_t du;
    int32_t dv;
    float paso;
};
// The order settles ties: InsertarAbierto puts a node before its equals, so of neighbours at one
// cost the last relaxed is taken first.
constexpr TVecino kVecinos[] = {
    {0, 1, kPasoLado},       {0, -1, kPasoLado},      {1, 0, kPasoLado},
    {-1, 0, kPasoLado},      {1, 1, kPasoDiagonal},   {-1, 1, kPasoDiagonal},
    {1, -1, kPasoDiagonal},  {-1, -1, kPasoDiagonal},
};

}  // namespace

int CAlcanceArea::Init(const CAreaCeldas* area) {
    const CMundo* mundo = area ? area->DarMundo() : nullptr;
    if (!mundo) {
        return 1;
    }
    const TCasilla& minima = area->DarCeldaMin();
    const int resultado = Iniciar(mundo->DarMapaReducido(), nullptr, TCelda{minima.x, minima.y},
                                  area->DarAncho(), area->DarAlto());
    // Iniciar sets the member to null, so the area has to be bound after it.
    this->area = resultado == 0 ? area : nullptr;
    return resultado;
}

int CAlcanceArea::Iniciar(const CMapaLogicoReducido* reducido,
                          const CMapaInfluenciaArea* influencia, const TCelda& celdaMin,
                          int32_t ancho, int32_t alto) {
    if (!reducido || ancho < 1 || alto < 1 || ancho > kLadoMaximoArea ||
        alto > kLadoMaximoArea) {
        return 1;
    }
    // Rounded up so that an odd last cell keeps a node: a width of 5 gives 3 columns, at offsets
    // 0, 2 and 4.
    columnas = (ancho + 1) / 2;
    filas = (alto + 1) / 2;
    if (nodos.Init(columnas, filas) != 0) {
        End();
        return 1;
    }
    casillasMitad = reducido;
    this->influencia = influencia;
    area = nullptr;
    this->celdaMin = celdaMin;
    LimpiarNodos();
    // Cleared nodes carry stamp 0 and NuevoSello skips 0, so a search does not take a cleared node
    // for its own.
    sello = 0;
    inicializado = true;
    return 0;
}

void CAlcanceArea::End() {
    nodos.Liberar();
    abiertos = nullptr;
    inicializado = false;
}

void CAlcanceArea::LimpiarNodos() {
    for (int32_t u = 0; u < columnas; u++) {
        for (int32_t v = 0; v < filas; v++) {
            nodos[u][v] = TNodoAlcance{};
        }
    }
}

void CAlcanceArea::NuevoSello() {
    sello++;
    // After 256 searches a node untouched since would carry the current stamp again and its
    // stale cost, parent and links would count; starting over from a cleared table avoids it.
    if (sello == 0) {
        LimpiarNodos();
        sello = 1;
    }
}

void CAlcanceArea::BuscarAlcance(const TCelda& punto, std::vector<TPuntoCoste>* salida,
                                 uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                                 float costeMaximo) {
    salida->clear();
    if (!inicializado) {
        return;
    }
    NuevoSello();
    const int32_t u0 = (punto.x - celdaMin.x) / 2;
    const int32_t v0 = (punto.z - celdaMin.z) / 2;
    if (u0 < 0 || v0 < 0 || u0 >= columnas || v0 >= filas) {
        return;
    }
    TNodoAlcance* inicio = &nodos[u0][v0];
    *inicio = {0.0f, nullptr, nullptr, {celdaMin.x + 2 * u0, celdaMin.z + 2 * v0},
               static_cast<uint8_t>(u0), static_cast<uint8_t>(v0), NODO_ABIERTO, sello};
    abiertos = inicio;
    for (int32_t tomados = 1; abiertos; tomados++) {
        TNodoAlcance* nodo = abiertos;
        abiertos = nodo->siguiente;
        nodo->siguiente = nullptr;
        nodo->estado = NODO_CERRADO;
        // Nodes with an odd index carry the search but are not listed, so results lie 4 map cells
        // apart on each axis.
        if (nodo->u % 2 == 0 && nodo->v % 2 == 0) {
            salida->push_back({nodo->casilla.x, nodo->casilla.z, nodo->coste});
        }
        // Tested after the listing: the node that breaks a limit can still be in salida, but its
        // neighbours are not looked at.
        if (nodo->coste > costeMaximo || tomados == kNodosMaximos) {
            break;
        }
        for (const TVecino& vecino : kVecinos) {
            Relajar(nodo, nodo->u + vecino.du, nodo->v + vecino.dv, vecino.paso, mascaraCasilla,
                    mascaraTerreno);
        }
    }
    // A break leaves nodes linked; dropping the head is enough, since the table owns them.
    abiertos = nullptr;
}

void CAlcanceArea::Relajar(TNodoAlcance* nodo, int32_t u, int32_t v, float paso,
                           uint32_t mascaraCasilla, uint32_t mascaraTerreno) {
    if (u < 0 || v < 0 || u >= columnas || v >= filas) {
        return;
    }
    TNodoAlcance* vecino = &nodos[u][v];
    if (vecino == nodo->padre ||
        !CMapaInfluenciaArea::EsPasable(*casillasMitad, celdaMin.x + 2 * u, celdaMin.z + 2 * v,
                                        mascaraCasilla, mascaraTerreno)) {
        return;
    }
    if (vecino->sello != sello) {
        *vecino = {0.0f, nullptr, nullptr, {celdaMin.x + 2 * u, celdaMin.z + 2 * v},
                   static_cast<uint8_t>(u), static_cast<uint8_t>(v), NODO_SIN_VER, sello};
    }
    const float coste = nodo->coste + paso + kCostePorPeligro * Peligro(u, v);
    // On equal cost the first parent stays. Steps cost more than zero and nodes come in rising
    // cost, so a closed node is not bettered later.
    if (vecino->estado != NODO_SIN_VER && !(coste < vecino->coste)) {
        return;
    }
    // Taken out while its old cost stands; changing the cost inside the list would break its
    // order.
    if (vecino->estado == NODO_ABIERTO) {
        QuitarAbierto(vecino);
    }
    vecino->coste = coste;
    vecino->padre = nodo;
    vecino->estado = NODO_ABIERTO;
    InsertarAbierto(vecino);
}

float CAlcanceArea::Peligro(int32_t u, int32_t v) const {
    const CMapaInfluenciaArea* mapa = area ? area->DarInfluencia() : influencia;
    if (!mapa || !mapa->EsValido() || !mapa->ContieneCelda(u, v)) {
        return 0.0f;
    }
    const float valor = mapa->DarValorCelda(u, v);
    return valor < 0.0f ? -valor : 0.0f;
}

void CAlcanceArea::QuitarAbierto(TNodoAlcance* nodo) {
    TNodoAlcance** enlace = &abiertos;
    while (*enlace && *enlace != nodo) {
        enlace = &(*enlace)->siguiente;
    }
    if (*enlace) {
        *enlace = nodo->siguiente;
    }
    nodo->siguiente = nullptr;
}

void CAlcanceArea::InsertarAbierto(TNodoAlcance* nodo) {
    // Before the first node of equal or greater cost: peers must take equal-cost nodes in the
    // same order.
    TNodoAlcance** enlace = &abiertos;
    while (*enlace && (*enlace)->coste < nodo->coste) {
        enlace = &(*enlace)->siguiente;
    }
    nodo->siguiente = *enlace;
    *enlace = nodo;
}

int CAlcanceArea::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        return Cargar(archivo, contexto);
    }
    int selloGuardado = sello;
    int resultado = SaltarBloqueArchivo(archivo);
    resultado = resultado ? resultado : archivo->SerializarEntero(&columnas);
    resultado = resultado ? resultado : archivo->SerializarEntero(&filas);
    resultado = resultado ? resultado : archivo->SerializarByteEntero(&selloGuardado);
    return resultado ? resultado : SaltarBloqueArchivo(archivo);
}

int CAlcanceArea::Cargar(CArchivo* archivo, CContextoSerializacion* contexto) {
    End();
    int32_t columnasLeidas = 0;
    int32_t filasLeidas = 0;
    int selloLeido = 0;
    int resultado = SaltarBloqueArchivo(archivo);
    resultado = resultado ? resultado : archivo->SerializarEntero(&columnasLeidas);
    resultado = resultado ? resultado : archivo->SerializarEntero(&filasLeidas);
    resultado = resultado ? resultado : archivo->SerializarByteEntero(&selloLeido);
    resultado = resultado ? resultado : SaltarBloqueArchivo(archivo);
    // The node table is the area's: sized from its rectangle, never from what the file says.
    if (resultado == 0 &&
        (Init(contexto ? contexto->DarAreaCeldas() : nullptr) != 0 ||
         columnasLeidas != columnas || filasLeidas != filas)) {
        resultado = 1;
    }
    if (resultado != 0) {
        End();
        return resultado;
    }
    // Set after Init, which resets it to 0. The table is cleared, so a loaded 255 does no harm:
    // the next search wraps and NuevoSello starts again at 1.
    sello = static_cast<uint8_t>(selloLeido);
    return 0;
}
