/*
 * Keeps an ordered list of nodes and answers questions a troop asks of it: which node to join at,
 * which comes next, how far along the nodes it is from one point to another. The route owns heap
 * copies of its nodes and of its name. Init comes first, then nodes are appended, and
 * PonerNumNodos has to follow, because the lookups go through DarNodo, which hides whatever lies
 * beyond the set count. Questions that depend on a troop build a TBusqueda for that one call, with
 * the troop's map, movement class and heading. Saving and loading run the same sequence of calls,
 * so the order of the fields is the format.
 */
#include "troops/Ruta.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/GestorMemoria.h"
#include "defs/Definiciones.h"
#include "map/AccesoFortaleza.h"
#include "map/BuscadorCasillas.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "troops/Tropa.h"
#include "world/AlturasTerreno.h"
#include "world/ContextoSerializacion.h"

namespace {

constexpr int kPasoNodos = 10;
// The factor's scale: the strongest troop type gets this over its power.
constexpr float kEscalaFactor = 20.0f;
// A node this close to the troop (squared) is where it stands, not where it joins.
constexpr float kDistanciaMinima2 = 0.0001f;
// What a node behind the troop adds to its squared distance.
constexpr float kPenalizacionDetras = 1000.0f;
constexpr uint32_t kColorRuta = 0xFFFFFF00;
constexpr uint32_t kSinTopePasos = 0xFFFFFFFFu;

// Null counts as not walkable, so a DarNodo result can be passed straight in, whether the index
// was out of range or the slot empty.
bool EsGoto(const TNodoRuta* nodo) {
    return nodo && nodo->tipo == kTipoNodoGoto;
}

// The length of a path: the sum of its steps.
float LongitudCamino(const CListaPuntos& camino) {
    float longitud = 0.0f;
    // A step needs two points, so an empty or one-point path measures 0. The distances come
    // squared and each is rooted before adding: (0,0), (3,4), (3,10) gives 5 + 6 = 11.
    for (const auto* n = camino.DarCabeza(); n && n->siguiente; n = n->siguiente) {
        longitud += std::sqrt(DistanciaPlano2(n->elemento, n->siguiente->elemento));
    }
    return longitud;
}

// A node's saved fields; the place, point and wait only for a node troops walk to.
int SerializarNodo(CArchivo* archivo, CContextoSerializacion* contexto, TNodoRuta* nodo) {
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &nodo->id);
    SerializarSiOk32(archivo, contexto, &resultado, &nodo->tipo);
    // The kind has just been read when loading, so this test follows the saved value. A node of
    // another kind keeps the defaults for the three fields below.
    if (nodo->tipo == kTipoNodoGoto) {
        SerializarSiOk32(archivo, contexto, &resultado, &nodo->indice);
        SerializarSiOk64(archivo, contexto, &resultado, &nodo->punto);
        SerializarSiOk32(archivo, contexto, &resultado, &nodo->espera);
    }
    // The first error is kept; the closing step runs only when all before it went well.
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

}  // namespace

// Holds what stays the same while one troop's candidate nodes are compared. Preparar must have
// returned true before the other methods run, since they use the map and the searcher without
// checking.
struct CRuta::TBusqueda {
    const CMapaLogico* mapa = nullptr;
    TClaseMovimiento clase;
    TVector2D rumbo;  // the troop's heading as a unit vector
    CBuscadorCasillas buscador;

    // Set up for the troop; false when it has no map or movement.
    bool Preparar(const CTropa* tropa) {
        const CMovimientoTropa* movimiento = tropa ? tropa->DarMovimiento() : nullptr;
        mapa = tropa ? tropa->DarMapa() : nullptr;
        // The order matters: the searcher is set up only once both the map and the movement are
        // known to exist.
        if (!mapa || !movimiento || buscador.Init(mapa) != 0) {
            return false;
        }
        clase.mascaraCasilla = movimiento->DarMascaraCasillas();
        clase.mascaraTerreno = movimiento->DarMascaraTerrenos();
        clase.variante = EsTropaGrande(tropa) ? 1 : 0;
        // An angle of 0 points along x. Only the sign of a product with this vector is used later,
        // to tell ahead from behind.
        rumbo = CrearVector2D(std::cos(tropa->DarAngulo()), std::sin(tropa->DarAngulo()));
        return true;
    }
    bool LineaLibre(const TVector2D& desde, const TVector2D& hasta) const {
        return mapa->TrazarLinea(desde, hasta, clase, nullptr, false);
    }
    // Searches the way; the path (may be null) gets it. True when the goal was reached.
    bool Camino(const TVector2D& desde, const TVector2D& hasta, CListaPuntos* camino) {
        return buscador.BuscarCamino(desde, hasta, camino, clase.mascaraCasilla,
                                     clase.mascaraTerreno, clase.variante, false, kSinTopePasos,
                                     nullptr);
    }
    float Longitud(const TVector2D& desde, const TVector2D& hasta) {
        CListaPuntos camino;
        // The result is not looked at: the length is that of the points the search left in the
        // list, and 0 when it left fewer than two.
        Camino(desde, hasta, &camino);
        return LongitudCamino(camino);
    }
};

// --- life ---

int CRuta::Init() {
    // Freeing goes before clearing: Vaciar only overwrites the name pointer, so the other order
    // would leak the old name.
    Liberar();
    Vaciar();
    // An empty array takes no block, so this cannot fail.
    (void)nodos.Init(kPasoNodos, kPasoNodos);
    inicializada = true;
    // A power of 0 would make no factor: the route keeps 1.
    const int32_t potencia = DefinicionesCargadas() ? DarPotenciaMaximaUnidades() : 0;
    if (potencia > 0) {
        // With a largest power of 80 the factor is 20 / 80 = 0.25.
        factor = kEscalaFactor / static_cast<float>(potencia);
    }
    return 0;
}

void CRuta::Vaciar() {
    nombre = nullptr;
    id = -1;
    modo = RUTA_SIN_MODO;
    numNodos = 0;
    numNodosGoto = 0;
    factor = 1.0f;
}

void CRuta::Liberar() {
    // The flag makes a second call do nothing, as when the destructor follows an explicit call.
    if (!inicializada) {
        return;
    }
    ::Liberar(nombre);
    nombre = nullptr;
    for (int i = 0; i < nodos.DarNumElementos(); i++) {
        // Slots may be null after loading a route with absent nodes; deleting null does nothing.
        delete nodos[i];
    }
    nodos.End();
    inicializada = false;
}

int CRuta::PonerNombre(const char* texto) {
    if (!inicializada || !texto) {
        return 1;
    }
    const size_t longitud = std::strlen(texto);
    // The copy is made before the old name is freed, so a failed allocation leaves the old name in
    // place, and the text may even be the route's own name.
    auto* copia = static_cast<char*>(Reservar(longitud + 1));
    if (!copia) {
        return 1;
    }
    std::memcpy(copia, texto, longitud + 1);
    ::Liberar(nombre);
    nombre = copia;
    return 0;
}

// The new node stays out of reach of DarNodo until PonerNumNodos raises the count.
int CRuta::AnyadirNodo(const TNodoRuta& nodo) {
    // A route not initialised gives a null copy, so both failures share the branch below.
    auto* copia = inicializada ? new (std::nothrow) TNodoRuta(nodo) : nullptr;
    if (!copia || nodos.Insertar(copia, -1) != 0) {
        delete copia;
        return 1;
    }
    return 0;
}

void CRuta::PonerNumNodos(int32_t n) {
    // Set before counting, because DarNodo checks indexes against it. Places past the array's end
    // come back null and are not counted.
    numNodos = n;
    numNodosGoto = 0;
    for (int32_t i = 0; i < n; i++) {
        numNodosGoto += EsGoto(DarNodo(i)) ? 1 : 0;
    }
}

// Both limits are needed: the count may be set apart from the array's real size. Since -1 and the
// count itself give null, callers can step past either end without checking first.
TNodoRuta* CRuta::DarNodo(int32_t indice) const {
    return indice >= 0 && indice < numNodos && indice < nodos.DarNumElementos() ? nodos[indice]
                                                                               : nullptr;
}

// --- nodes in order ---

TNodoRuta* CRuta::DarPrimerNodo() const {
    for (int32_t i = 0; i < numNodos; i++) {
        if (EsGoto(DarNodo(i))) {
            return DarNodo(i);
        }
    }
    return nullptr;
}

TNodoRuta* CRuta::DarUltimoNodo() const {
    for (int32_t i = numNodos - 1; i > 0; i--) {
        if (EsGoto(DarNodo(i))) {
            return DarNodo(i);
        }
    }
    return nullptr;
}

// The node returned may be of any kind; the caller has to look at its kind before walking to it.
TNodoRuta* CRuta::DarSiguienteNodo(int32_t indice, uint8_t* direccion, bool porModo) const {
    if (!inicializada || !direccion || indice < 0 || indice >= numNodos) {
        return nullptr;
    }
    const int32_t ultimo = numNodos - 1;
    // Without the mode the direction is read but never changed, and stepping past an end gives
    // null.
    if (!porModo) {
        return DarNodo(*direccion ? indice + 1 : indice - 1);
    }
    switch (modo) {
        case RUTA_NORMAL:
            return DarNodo(indice + 1);
        case RUTA_PING_PONG:
            // At an end the walk turns; a single node is its own next, the direction turned.
            if (*direccion && indice == ultimo) {
                *direccion = 0;
                // With three nodes, going forward from index 2 turns the direction to 0 and gives
                // node 1.
                return DarNodo(ultimo > 0 ? indice - 1 : indice);
            }
            // Reached only if the turn above did not happen, so a single node turns once per call
            // and not twice.
            if (!*direccion && indice == 0) {
                *direccion = 1;
                return DarNodo(ultimo > 0 ? 1 : 0);
            }
            return DarNodo(*direccion ? indice + 1 : indice - 1);
        case RUTA_CICLICA:
            // With four nodes, index 3 leads to 0; the direction plays no part.
            return DarNodo(indice < ultimo ? indice + 1 : 0);
        default:
            return nullptr;
    }
}

// --- joining the route ---

int32_t CRuta::ElegirNodoEntrada(TBusqueda* busqueda, const TVector2D& punto,
                                 bool probarLinea) const {
    // One pass keeps two winners, the best in straight view and the best the cell search reaches,
    // each with its own score. Ties keep the lower index, as a later node must score strictly
    // less.
    int32_t recto = -1;
    int32_t porCamino = -1;
    float mejorRecto = FLT_MAX;
    float mejorCamino = FLT_MAX;
    for (int32_t i = 0; i < numNodos; i++) {
        const TNodoRuta* nodo = DarNodo(i);
        if (!EsGoto(nodo) || DistanciaPlano2(punto, nodo->punto) <= kDistanciaMinima2) {
            continue;
        }
        const TVector2D hacia = nodo->punto.Diferencia(punto);
        // A negative dot product means the node lies more than a quarter turn off the heading; one
        // exactly sideways counts as ahead.
        const bool detras = busqueda->rumbo.x * hacia.x + busqueda->rumbo.z * hacia.z < 0.0f;
        // Squared units: a node 5 behind scores 25 + 1000 = 1025, so one 30 ahead (900) beats it,
        // but one 40 ahead (1600) does not.
        const float puntuacion =
            DistanciaPlano2(punto, nodo->punto) + (detras ? kPenalizacionDetras : 0.0f);
        // The score is compared first, so the line is traced only for a node that would win.
        if (probarLinea && puntuacion < mejorRecto && busqueda->LineaLibre(punto, nodo->punto)) {
            recto = i;
            mejorRecto = puntuacion;
        }
        // Again the search runs last and only for a better score. Only whether the node can be
        // reached matters here, so no path is asked for.
        if (puntuacion < mejorCamino && busqueda->Camino(punto, nodo->punto, nullptr)) {
            porCamino = i;
            mejorCamino = puntuacion;
        }
    }
    // A node in straight view wins even when one reached by the search scored better.
    return probarLinea && recto >= 0 ? recto : porCamino;
}

// The index must name an existing node, because it is used unchecked; BuscarNodoEntrada calls this
// only for an index of 0 or more.
TVector2D CRuta::PuntoUnion(int32_t indice, const TVector2D& punto, bool adelante) const {
    const TNodoRuta* nodo = DarNodo(indice);
    const TNodoRuta* vecino = indice == 0 || indice == numNodos - 1
                                  ? nullptr
                                  : DarNodo(adelante ? indice + 1 : indice - 1);
    if (!vecino) {
        return nodo->punto;
    }
    TVector2D cercano;
    float distancia2 = 0.0f;
    // For a node at (0,0), its neighbour at (10,0) and the troop's point at (4,3), the join point
    // is (4,0).
    PuntoMasCercanoEnSegmento2D(punto, nodo->punto, vecino->punto, &cercano, &distancia2);
    return cercano;
}

TNodoRuta* CRuta::BuscarNodoEntrada(const CTropa* tropa, const TVector2D& punto,
                                    bool probarLinea, TVector2D* puntoUnion,
                                    bool adelante) const {
    TBusqueda busqueda;
    if (!inicializada || !busqueda.Preparar(tropa)) {
        return nullptr;
    }
    const int32_t indice = ElegirNodoEntrada(&busqueda, punto, probarLinea);
    if (indice >= 0 && puntoUnion) {
        *puntoUnion = PuntoUnion(indice, punto, adelante);
    }
    // With no node chosen the index is -1, which DarNodo turns into null; the join point is then
    // left untouched.
    return DarNodo(indice);
}

TNodoRuta* CRuta::BuscarNodoRetomar(const CTropa* tropa, const TVector2D& punto,
                                    bool probarLinea) const {
    // No join point is asked for, so the direction passed has no effect.
    return BuscarNodoEntrada(tropa, punto, probarLinea, nullptr, true);
}

// --- distances ---

bool CRuta::EstaCerca(const TVector2D* punto, float distancia) const {
    if (!inicializada || !punto || distancia <= 0.0f) {
        return false;
    }
    const float distancia2 = distancia * distancia;
    for (int32_t i = 1; i < numNodos; i++) {
        const TNodoRuta* a = DarNodo(i - 1);
        const TNodoRuta* b = DarNodo(i);
        TVector2D cercano;
        // Starting at the largest float makes a section with an empty slot at either end fail the
        // test below.
        float hasta2 = FLT_MAX;
        if (a && b) {
            PuntoMasCercanoEnSegmento2D(*punto, a->punto, b->punto, &cercano, &hasta2);
        }
        if (hasta2 <= distancia2) {
            return true;
        }
    }
    return false;
}

float CRuta::DarDistancia(const CTropa* tropa, const TVector2D& desde, const TVector2D& hasta,
                          int32_t* indiceDesde, int32_t* indiceHasta) const {
    TBusqueda busqueda;
    if (!inicializada) {
        return -1.0f;
    }
    if (!busqueda.Preparar(tropa)) {
        return 0.0f;
    }
    const int32_t primero = ElegirNodoEntrada(&busqueda, desde, true);
    // Both entry nodes are judged by the troop's present heading, though it may stand at neither
    // point.
    const int32_t segundo = ElegirNodoEntrada(&busqueda, hasta, true);
    if (primero < 0 || segundo < 0) {
        return 0.0f;
    }
    if (indiceDesde) {
        *indiceDesde = primero;
    }
    if (indiceHasta) {
        *indiceHasta = segundo;
    }
    float distancia = busqueda.Longitud(desde, DarNodo(primero)->punto);
    // Node to node between the two, nothing when they are one.
    const TNodoRuta* anterior = nullptr;
    // Taking the smaller index first lets the second point join earlier than the first: entries 5
    // and 2 are measured as 2 to 3, 3 to 4, 4 to 5. The route's mode plays no part.
    for (int32_t i = std::min(primero, segundo); i <= std::max(primero, segundo); i++) {
        const TNodoRuta* nodo = DarNodo(i);
        // Skipped without touching the previous node, so the next stretch runs straight from the
        // last walkable node to the next one.
        if (!EsGoto(nodo)) {
            continue;
        }
        if (anterior) {
            distancia += busqueda.Longitud(anterior->punto, nodo->punto);
        }
        anterior = nodo;
    }
    return distancia;
}

// --- made from points, as points, drawn ---

CRuta* CRuta::CrearDePuntos(const CLista<TVector2D>& puntos, int32_t nuevoModo) {
    auto* ruta = new (std::nothrow) CRuta;
    if (!ruta) {
        return nullptr;
    }
    ruta->Init();
    ruta->modo = nuevoModo;
    int32_t i = 0;
    for (const auto* n = puntos.DarCabeza(); n; n = n->siguiente, i++) {
        // The position in the list serves as both id and index, and the wait is 0.
        if (ruta->AnyadirNodo(TNodoRuta{i, kTipoNodoGoto, i, n->elemento, 0}) != 0) {
            // The destructor frees the nodes already added.
            delete ruta;
            return nullptr;
        }
    }
    // By now i is the number of points; without this call the route would hold its nodes but show
    // none.
    ruta->PonerNumNodos(i);
    return ruta;
}

void CRuta::CopiarPuntos(CLista<TVector2D>* lista) const {
    lista->Init();
    for (int32_t i = 0; i < numNodos; i++) {
        // The first append that fails ends the copy, leaving the points added so far in the list.
        if (EsGoto(DarNodo(i)) && !lista->Anyadir(DarNodo(i)->punto)) {
            return;
        }
    }
}

void CRuta::Dibujar(IRenderContext* contexto, const CAlturasTerreno* alturas) const {
    if (!contexto) {
        return;
    }
    auto enSuelo = [alturas](const TVector2D& p) {
        return CrearVector3(p.x, alturas ? alturas->DarAltura(p.x, p.z) : 0.0f, p.z);
    };
    const TNodoRuta* anterior = nullptr;
    for (int32_t i = 0; i < numNodos; i++) {
        const TNodoRuta* nodo = DarNodo(i);
        if (!EsGoto(nodo)) {
            continue;
        }
        // The first walkable node only sets the start, so n of them draw n - 1 lines.
        if (anterior) {
            contexto->DibujarLinea3D(enSuelo(anterior->punto), enSuelo(nodo->punto), kColorRuta);
        }
        anterior = nodo;
    }
}

// --- saved games ---

int CRuta::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // Loading starts from an empty route, since the nodes read are appended; what the route
        // held before is freed.
        Init();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarTexto(archivo, contexto, &resultado, &nombre);
    SerializarSiOk32(archivo, contexto, &resultado, &id);
    SerializarSiOk32(archivo, contexto, &resultado, &modo);
    SerializarSiOk32(archivo, contexto, &resultado, &numNodos);
    // The nodes sit between the node count and the walkable count in the block, so they must be
    // handled at this point.
    if (resultado == 0) {
        resultado = SerializarNodos(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &numNodosGoto);
    SerializarSiOk32(archivo, contexto, &resultado, &factor);
    // The count names nodes the array must hold.
    if (resultado == 0 && (numNodos < 0 || numNodos > nodos.DarNumElementos())) {
        // Fewer than the array holds is accepted, and DarNodo hides the rest; a count of 5 over 4
        // stored slots fails.
        resultado = 1;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// A count, then per node a presence byte and its block. Loading keeps every node at its place,
// an absent one as an empty slot.
int CRuta::SerializarNodos(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = nodos.DarNumElementos();
    if (!SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        // When loading, the slot does not exist yet, so the node stays null until its presence
        // byte is read.
        TNodoRuta* nodo = archivo->Escribiendo() ? nodos[i] : nullptr;
        bool presente = nodo != nullptr;
        if (archivo->SerializarBool(&presente) != 0) {
            return 1;
        }
        if (!archivo->Escribiendo()) {
            nodo = presente ? new (std::nothrow) TNodoRuta : nullptr;
            // An absent node is inserted as null too; leaving it out would shift the later nodes
            // away from their saved indexes.
            if ((presente && !nodo) || nodos.Insertar(nodo, -1) != 0) {
                delete nodo;
                return 1;
            }
        }
        // The array already owns the node here, so if its fields fail to load it is not deleted;
        // Liberar will do it.
        if (presente) {
            resultado = SerializarNodo(archivo, contexto, nodo);
        }
    }
    return resultado;
}

void SerializarRutaPropia(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                          CRuta** ruta) {
    // An earlier failure turns the call into nothing, so callers can chain several and check the
    // result once.
    if (*resultado != 0) {
        return;
    }
    bool presente = *ruta != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        *resultado = 1;
        return;
    }
    if (!archivo->Escribiendo()) {
        // The old route goes only after the presence byte was read; if that read fails, the owner
        // keeps it.
        delete *ruta;
        *ruta = presente ? new (std::nothrow) CRuta : nullptr;
    }
    // A null route here means its allocation failed. A route that fails while loading stays with
    // the owner, partly filled.
    if (presente) {
        *resultado = *ruta ? (*ruta)->Serializar(archivo, contexto) : 1;
    }
}

void SerializarRefPuntoRuta(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                            TNodoRuta** nodo, const CRuta* ruta) {
    if (*resultado != 0) {
        return;
    }
    // On load the slot may still hold a node of a route already gone: it is not read.
    const bool escribiendo = archivo->Escribiendo();
    bool presente = escribiendo && *nodo;
    // What is saved is the node's index, not its id, so it must match the node's place in the
    // array.
    int32_t indice = presente ? (*nodo)->indice : 0;
    if (archivo->SerializarBool(&presente) != 0 ||
        (presente && archivo->SerializarEntero32(&indice) != 0)) {
        *resultado = 1;
        return;
    }
    if (escribiendo) {
        return;
    }
    *nodo = presente && ruta ? ruta->DarNodo(indice) : nullptr;
    // The route must have been loaded before its references. An empty slot within the count fails
    // as well, since it gives null.
    if (presente && !*nodo) {
        *resultado = 1;
    }
}
