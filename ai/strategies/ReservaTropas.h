#pragma once
// A snapshot of the troops a computer player could use for something new: its free troops
// (value 0) and the troops its objectives would give up, each with the value its holder puts on
// it (lower is cheaper to take). The troops are grouped twice, by holder and by place, and the
// selections take cheap and near troops first. Built, read and ended within one AI step: it holds
// troop pointers and is never saved. It changes no assignment; its user assigns what it chose
// through the troop manager.
#include <cstdint>

#include "ai/analysis/GrupoPonderado.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/strategies/RepartoTropas.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CDefTipoTropa;
class CMundo;
class CObjetivo;
class CTropa;

// One holder's troops: the objective (null for the free troops) and its weighted group.
struct CGrupoReserva {
    CObjetivo* titular = nullptr;
    CGrupoPonderado grupo;
};

// A cluster with what orders it by distance: the squared distance from its troops' mean position
// to the point and the mean of its positive values.
struct TCumuloDistancia {
    const CCumuloTropas* cumulo = nullptr;
    float distancia = 0.0f;
    float media = 0.0f;
};

class CReservaTropas {
public:
    CReservaTropas() = default;
    ~CReservaTropas() { End(); }
    CReservaTropas(const CReservaTropas&) = delete;
    CReservaTropas& operator=(const CReservaTropas&) = delete;

    // Empties it for the world's troops and makes it active.
    void Init(CMundo* nuevoMundo);
    // The holder's pairs join the reserve's and make one group; nothing for an empty list. A
    // group that cannot be made is dropped, its pairs kept.
    void AnyadirGrupo(const CLista<TTropaPeso>& pares, CObjetivo* titular);
    // AnyadirGrupo with every troop at the one value.
    void AnyadirTropasLibres(const CLista<CTropa*>& tropas, CObjetivo* titular, float valor);
    // The same over the ids that name live troops.
    void AnyadirHandles(const CLista<int32_t>& handles, CObjetivo* titular, float valor);
    // Groups the pairs by place; false when there are none.
    bool Terminar();
    // Sorts the pairs of each cluster (cumulos) and of each group with its clusters (grupos) by
    // ascending value; the reserve's pairs always.
    void Reordenar(bool cumulos, bool grupos);
    // Frees the groups and empties it; nothing while not active.
    void End();

    // The ids of the pairs' troops, in pair order (-1 for a pair without troop). Empties the
    // list first.
    void DarTropas(CLista<int32_t>* salida) const;
    // The troop of the troop type's named group nearest the point, the first of equals; null
    // when the type has no such group or the reserve no such troop.
    CTropa* BuscarTropaDeGrupo(const CDefTipoTropa* tipo, const char* grupo,
                               const TVector2D& punto) const;
    // Every pair whose troop the troop type's named group holds, cluster by cluster. Empties the
    // list first.
    void DarTropasDeGrupo(CLista<TTropaPeso>* salida, const CDefTipoTropa* tipo,
                          const char* grupo) const;
    // Every pair whose troop one of the mission's named groups lists, once however many do,
    // cluster by cluster; a name no group bears is passed over. Empties the list first.
    void DarTropasDeGruposNombrados(CLista<TTropaPeso>* salida,
                                    const CLista<char*>& nombres) const;
    // The clusters that hold pairs, by ascending (2 x mean + 1) x distance to the point. Empties
    // the list first.
    void OrdenarPorDistancia(CLista<TCumuloDistancia>* salida, const TVector2D& punto) const;
    // The distinct values of the pairs, ascending. Empties the list first.
    void DarValoresOrdenados(CLista<float>* salida) const;
    // Among the groups with a troop of that unit type name, the one of the smallest squared
    // distance from its centre to the point, times (2 x positive mean + 1) when it has a
    // positive value; the first of equals. Null when none.
    const CGrupoReserva* ElegirMejorGrupo(const char* tipo, const TVector2D& punto) const;
    // Appends troops until their power reaches the wanted one, starting from the best group for
    // the type: its first troop of the type, or all of it when it is the free troops. Then, by
    // ascending value and from the nearest group out, free groups whole and the troops of that
    // value of the holders' groups. May overshoot by the last troop or free group. The power
    // gathered.
    int32_t SeleccionarTropas(const char* tipo, const TVector2D& punto, int32_t potencia,
                              CLista<TTropaPeso>* salida) const;

    bool EstaActiva() const { return activo; }
    const CLista<TTropaPeso>& DarPares() const { return pares; }
    const CLista<CCumuloTropas*>& DarCumulos() const { return reparto.DarCumulos(); }
    const CLista<CGrupoReserva*>& DarGrupos() const { return grupos; }

private:
    void LiberarGrupos();

    bool activo = false;
    CLista<TTropaPeso> pares;
    TRepartoTropas reparto;
    CLista<CGrupoReserva*> grupos;  // owned, in the order added
    CMundo* mundo = nullptr;
};
