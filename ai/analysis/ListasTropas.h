#pragma once
// The troop toolkit's operations over lists of troops: summed power, a group's movement class,
// picking troops until a requested power is reached, sorting by distance, centres and extents,
// conversions between the list kinds, clustering of points and small searches. They keep no
// state and draw no random number: results follow list order.
//
// Troop lists hold troop pointers, handle lists entity ids (only the ids of live troops count)
// and pair lists a troop with its weight. Null lists and worlds and dead ids give the neutral
// answers each function names.
#include <cstdint>
#include <type_traits>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

class CBatallon;
class CMapaLogico;
class CMundo;
class CTropa;

// A troop with a weight: the item of a weighted troop group and of the value lists.
struct TTropaPeso {
    CTropa* tropa = nullptr;
    float peso = 0.0f;
};

// A point with the movement class of what stands there.
struct TPuntoClase {
    TVector2D punto{};
    TClaseMovimiento clase;
};

// A ground rectangle: its lowest corner and its extent along x and z.
struct TRectangulo2D {
    float x0 = 0.0f;
    float z0 = 0.0f;
    float ancho = 0.0f;
    float fondo = 0.0f;
};

using CGruposPuntos = CLista<CLista<TVector2D>*>;

// --- power and movement class of a group ---

// The sum of PotenciaTropa over the live troops.
int32_t PotenciaListaHandles(const CLista<int32_t>* handles, CMundo* mundo);
// The sum of PotenciaTropa over every troop.
int32_t PotenciaListaTropas(const CLista<CTropa*>* tropas);
int32_t PotenciaListaTropas(const CLista<TTropaPeso>* pares);
// The OR of the troops' movement classes: a place the group may cross lets every member
// through. The class starts empty; nothing without a class to fill.
void DarClaseMovimientoListaTropas(const CLista<CTropa*>* tropas, TClaseMovimiento* clase);
// The same over the pairs' troops; the class is left as it was when any argument is null.
void DarClaseMovimientoListaTropas(const CLista<TTropaPeso>* pares, TClaseMovimiento* clase);
// The same over the live troops of the ids.
void DarClaseMovimientoListaHandles(const CLista<int32_t>* handles, CMundo* mundo,
                                    TClaseMovimiento* clase);
// The same over the group's members that are live troops.
void DarClaseMovimientoBatallon(const CBatallon* batallon, CMundo* mundo,
                                TClaseMovimiento* clase);

// --- selection ---

// Gathers power from the live troops of the source, nearest the point first when one is given
// (the source is sorted by OrdenarTropasPorDistancia), until the request is met: each troop of
// power 1 or more joins the output (emptied first with vaciar) and, with mover, leaves the
// source. Nothing for a request of 0 or less. Returns the power gathered, which may exceed the
// request by the last troop's or fall short when the source runs out.
int32_t SeleccionarTropasPorPotencia(CLista<int32_t>* origen, CLista<int32_t>* salida,
                                     int32_t potencia, CMundo* mundo, const TVector2D* punto,
                                     bool mover, bool vaciar);
// Appends the troops of positive power, in order, until the power gathered reaches the request;
// the test follows each addition, so a request of 0 still takes one. The output is not emptied.
int32_t SeleccionarTropasPorPotenciaDeLista(const CLista<CTropa*>* origen,
                                            CLista<CTropa*>* salida, int32_t potencia);
// Sorts in place by increasing squared ground distance to the point, with the AI's shared sort.
void OrdenarTropasPorDistancia(CLista<CTropa*>* tropas, const TVector2D& punto);
// The same over ids; an id of no live troop counts as farther than any live troop.
void OrdenarTropasPorDistancia(CLista<int32_t>* handles, CMundo* mundo, const TVector2D& punto);
// The live troop nearest the point, the first of equals; null when there is none.
CTropa* BuscarTropaMasCercana(CMundo* mundo, const CLista<int32_t>* handles,
                              const TVector2D& punto);

// --- centres, extents and distances ---

// The positions of the live troops summed and divided by the list's whole count, so dead ids
// pull the centre towards (0, 0). (0, 0) for an empty list.
void CentroListaHandles(const CLista<int32_t>* handles, CMundo* mundo, TVector2D* centro);
// The mean position of the troops; (0, 0) for an empty list.
void CentroListaTropas(const CLista<CTropa*>* tropas, TVector2D* centro);
void CentroListaTropas(const CLista<TTropaPeso>* pares, TVector2D* centro);
// The live troops' extent: lowest x and z, and the spans plus 1. Without a live troop the
// corner stays at 3.4028235e38.
void RectanguloListaHandles(TRectangulo2D* rectangulo, const CLista<int32_t>* handles,
                            CMundo* mundo);
// The mean point and the OR of the classes; returns the count. The point is (0, 0) for none.
int32_t CentroYClaseLista(const CLista<TPuntoClase>* puntos, TClaseMovimiento* clase,
                          TVector2D* centro);
// Ground distance and squared ground distance between the troops' positions; 0 without both.
float DistanciaTropas(const CTropa* a, const CTropa* b);
float Distancia2Tropas(const CTropa* a, const CTropa* b);
// Squared ground distance from the point to the troop; 0 without a troop.
float Distancia2PuntoTropa(const TVector2D& punto, const CTropa* tropa);
// The largest DarRadioTropa of the live troops, -1 without one; grande (may be null) becomes
// true when a live troop is big.
float DarRadioMaxListaHandles(const CLista<int32_t>* handles, CMundo* mundo,
                              bool* grande = nullptr);
// The logic map of the first live troop; null without one.
CMapaLogico* DarMapaListaHandles(const CLista<int32_t>* handles, CMundo* mundo);

// --- tests and conversions ---

// Some id names a live troop; false without a list.
bool HayTropaViva(const CLista<int32_t>* handles, CMundo* mundo);
// Every live troop is quiet or within 5 cells of its destination; true for an empty list.
bool TropasCercaDeDestino(CMundo* mundo, const CLista<int32_t>* handles);
// Each live troop's controller re-issues the rest of its route at its next tick.
void MarcarControlTropas(CMundo* mundo, const CLista<int32_t>* handles);
// Empties the output, then lists the troops' ids in order; nothing without both lists.
void HandlesDeListaTropas(const CLista<CTropa*>* tropas, CLista<int32_t>* salida);
// Empties the output, then lists the live troops of the ids in order.
void ResolverListaHandles(const CLista<int32_t>* handles, CLista<CTropa*>* salida,
                          CMundo* mundo);
// Appends the troops entering a structure (FLAG_TROPA_ENTRANDO) to marcadas and the others to
// sinMarcar, in order; either output may be null, and neither is emptied first.
void SepararTropasMarcadas(const CLista<CTropa*>* tropas, CLista<CTropa*>* marcadas,
                           CLista<CTropa*>* sinMarcar);
// Some node holds exactly that item; false without a list or for a null pointer.
template <class T>
bool EstaEnLista(const T& elemento, const CLista<T>* lista) {
    if constexpr (std::is_pointer_v<T>) {
        if (!elemento) {
            return false;
        }
    }
    return lista && lista->Buscar(elemento) != nullptr;
}
// The first pair whose troop's unit type name (DarNombreTipo) is exactly the key, byte for
// byte; {null, 0} when none.
TTropaPeso BuscarEntePorTipo(const char* tipo, const CLista<TTropaPeso>* pares);
bool HayEntePorTipo(const CLista<TTropaPeso>* pares, const char* tipo);
// The first pair of that troop; null when none.
const TTropaPeso* BuscarPorClave(const CLista<TTropaPeso>* pares, const CTropa* clave);
// Some weight is above 0.
bool HayValorPositivo(const CLista<TTropaPeso>* pares);
// The sum of the weights, divided by the number of positive ones when soloPositivos is set and
// there is one. 0 without a list.
float MediaValores(const CLista<TTropaPeso>* pares, bool soloPositivos);
// Single-linkage clusters of the points: a point closer than the distance to a member joins its
// cluster. The output is emptied (its old lists are the caller's to free), then gets the
// clusters in creation order, each its seed first and then the points in the order they joined.
// The caller owns the new lists: LiberarGruposPuntos frees them.
void AgruparPuntos(const CLista<TVector2D>* puntos, CGruposPuntos* grupos, float distancia);
// Frees every inner list and empties the outer one.
void LiberarGruposPuntos(CGruposPuntos* grupos);
