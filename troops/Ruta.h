#pragma once
// A predefined route of the mission: a named list of nodes from the mission's route bank, kept by
// the world's route registry, followed by troops through their brain and measured by the AI. Only
// the nodes of kind 1 ("*NODO_GOTO") are walked to; the others keep their place in the list.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/VectorDinamico.h"

class CAlturasTerreno;
class CArchivo;
class CContextoSerializacion;
class CTropa;
class IRenderContext;

enum TModoRuta : int32_t {
    RUTA_SIN_MODO = 0,
    RUTA_NORMAL = 1,
    RUTA_PING_PONG = 2,
    RUTA_CICLICA = 3,
};

// The kind of the nodes troops walk to.
constexpr int32_t kTipoNodoGoto = 1;

struct TNodoRuta {
    int32_t id = -1;
    int32_t tipo = 0;
    int32_t indice = 0;  // its place in the route's node array
    TVector2D punto;
    int32_t espera = 0;  // ticks to wait at it
};

class CRuta {
public:
    CRuta() = default;
    ~CRuta() { Liberar(); }
    CRuta(const CRuta&) = delete;
    CRuta& operator=(const CRuta&) = delete;

    // An empty route (no name, id -1, no mode, no nodes) ready to be filled. Its factor is 20 over
    // the largest troop power of the loaded unit definitions, 1 without definitions or without a
    // power above 0. Returns 0.
    int Init();
    // Frees the name and the nodes; nothing on a route not initialised.
    void Liberar();
    // 0, or 1 when the route is not initialised, the text is null or out of memory.
    [[nodiscard]] int PonerNombre(const char* texto);
    // Appends a copy of the node. 0, or 1 when the route is not initialised or out of memory.
    [[nodiscard]] int AnyadirNodo(const TNodoRuta& nodo);
    // The node count; the kind-1 nodes among the first n are counted again.
    void PonerNumNodos(int32_t n);

    // The first kind-1 node; the last one, searched backward down to index 1 only.
    TNodoRuta* DarPrimerNodo() const;
    TNodoRuta* DarUltimoNodo() const;
    // The node after (direction 1) or before (direction 0) the index. By mode: NORMAL goes on
    // forward to the last node, PING_PONG turns at either end (the direction changes), CICLICA
    // goes from the last node to node 0. Null for a route not initialised or empty, an index out
    // of range, no direction, an end passed or another mode.
    TNodoRuta* DarSiguienteNodo(int32_t indice, uint8_t* direccion, bool porModo) const;
    // The kind-1 node a troop at the point joins the route at: the nearest, nodes behind it
    // counting 1000 farther, one at the point itself never. With probarLinea the nearest in
    // straight view wins; else, or without one, the nearest the troop's cell search reaches. The
    // join point (may be null) is the node's own at either end of the route, else the nearest
    // point of the section toward the next node (adelante) or the previous one. Null when none
    // qualifies or the troop has no map or movement.
    TNodoRuta* BuscarNodoEntrada(const CTropa* tropa, const TVector2D& punto, bool probarLinea,
                                 TVector2D* puntoUnion, bool adelante) const;
    // The node to resume the route from, chosen as the entry node is.
    TNodoRuta* BuscarNodoRetomar(const CTropa* tropa, const TVector2D& punto,
                                 bool probarLinea) const;
    // Whether the point lies within the distance of a section between consecutive nodes. False
    // for a route not initialised, no point, a distance not above 0 or fewer than two nodes.
    bool EstaCerca(const TVector2D* punto, float distancia) const;
    // How far the troop walks from one point to the other along the route: to the entry node of
    // the first, then node to node to the entry node of the second, each stretch measured along
    // the troop's cell search. The entry nodes' indexes go out (each may be null). 0 when either
    // point has no entry node; -1 for a route not initialised.
    float DarDistancia(const CTropa* tropa, const TVector2D& desde, const TVector2D& hasta,
                       int32_t* indiceDesde, int32_t* indiceHasta) const;
    // A new route of the mode through the points, each a kind-1 node; null when out of memory.
    static CRuta* CrearDePuntos(const CLista<TVector2D>& puntos, int32_t nuevoModo);
    // The list, emptied first, gets the point of every kind-1 node in order.
    void CopiarPuntos(CLista<TVector2D>* lista) const;
    // Debug view: the sections between consecutive kind-1 nodes, each end at its ground height
    // (0 without heights). Nothing without a context.
    void Dibujar(IRenderContext* contexto, const CAlturasTerreno* alturas) const;
    // The route as a block of a saved game; loading makes the nodes again and checks the node
    // count against them. 0, or 1 on a damaged block.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaInicializada() const { return inicializada; }
    const char* DarNombre() const { return nombre; }
    int32_t DarId() const { return id; }
    void PonerId(int32_t nuevo) { id = nuevo; }
    int32_t DarModo() const { return modo; }
    void PonerModo(int32_t nuevo) { modo = nuevo; }
    int32_t DarNumNodos() const { return numNodos; }
    int32_t DarNumNodosGoto() const { return numNodosGoto; }
    float DarFactor() const { return factor; }
    // The node at the index; null outside the node count.
    TNodoRuta* DarNodo(int32_t indice) const;

private:
    // What a search for a troop's entry node works with.
    struct TBusqueda;
    // The index of the chosen entry node, -1 for none.
    int32_t ElegirNodoEntrada(TBusqueda* busqueda, const TVector2D& punto,
                              bool probarLinea) const;
    TVector2D PuntoUnion(int32_t indice, const TVector2D& punto, bool adelante) const;
    void Vaciar();
    [[nodiscard]] int SerializarNodos(CArchivo* archivo, CContextoSerializacion* contexto);

    bool inicializada = false;
    char* nombre = nullptr;
    int32_t id = -1;
    int32_t modo = RUTA_SIN_MODO;
    int32_t numNodos = 0;
    CVectorDinamico<TNodoRuta*> nodos;
    int32_t numNodosGoto = 0;
    float factor = 1.0f;
};

// A route the owner keeps for itself: presence, then the route's block. Loading replaces the
// owner's route (freed) with a new one, or with null when absent.
void SerializarRutaPropia(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                          CRuta** ruta);
// A node of the route as its index; on load a present index outside the route's node count, or
// without a route, resolves to nothing and fails.
void SerializarRefPuntoRuta(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                            TNodoRuta** nodo, const CRuta* ruta);
