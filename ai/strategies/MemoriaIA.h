#pragma once
// What a computer player remembers, as the script and the map analysis reach it until the
// brain's own memory lands: one record per village of the mission with the training switches
// scripts set (flags, delay, the objective that receives the troops the village makes), the
// objectives about it and what was last seen there (owner, holder, inhabitants, when); the enemy
// troops it has seen, each where and how strong it was; its pass count; and whether it was told
// to know everything.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class CEstructura;
class CMundo;
class CObjetivo;
class CTropa;
struct TDefUnidad;

// Record flag bits.
enum : uint32_t {
    FLAG_PUEBLO_RETRASO = 0x1,           // a training delay is set
    FLAG_PUEBLO_SIN_ENTRENAMIENTO = 0x2,  // training off
    FLAG_PUEBLO_SIN_GENERACION = 0x4,     // automatic troop generation off
};

// Village id meaning every record.
constexpr int32_t kTodosLosPueblos = -1;

struct TElementoPueblo {
    int32_t idPueblo = -1;
    uint32_t flags = 0;
    int32_t retraso = 0;  // ticks
    int32_t idObjetivoTropas = -1;
    std::vector<CObjetivo*> objetivos;  // not owned
    // The village's centre.
    TVector2D posicion{};
    // The memory's pass count when the village was last seen; 0 never.
    int32_t tickAvistamiento = 0;
    // What was seen then: the owner's civilization index (-1 none or neutral), the troop that
    // held the village (-1 none) and the inhabitants as the memory's civilization knew them.
    int32_t indiceDuenyo = -1;
    int32_t sostenedor = -1;
    int32_t habitantes = 0;
};

// One remembered enemy troop: where and how strong it was when last seen, and how it moves.
struct TInfoTropaVista {
    int32_t id = -1;
    TDefUnidad* defUnidad = nullptr;
    int32_t jugador = -1;  // its civilization's index
    int32_t potencia = 0;
    TVector2D posicion{};
    bool distancia = false;  // a ranged troop
    int32_t edad = 0;        // passes since it was seen
    uint32_t mascaraCasillas = 0;
    uint32_t mascaraTerrenos = 0;
    bool grande = false;
};

// Fills the record from the troop as it stands now, age 0.
void RellenarInfoTropaVista(TInfoTropaVista* info, const CTropa* tropa);
// Both directions, framed as one block; the unit definition goes by name. 0, or the first
// failing step's code.
[[nodiscard]] int SerializarInfoTropaVista(TInfoTropaVista* info, CArchivo* archivo,
                                           CContextoSerializacion* contexto);

// The memory's villages split by their remembered owner.
struct TPueblosPorDuenyo {
    std::vector<TElementoPueblo*> propios;
    std::vector<TElementoPueblo*> aliados;
    std::vector<TElementoPueblo*> enemigos;
    std::vector<TElementoPueblo*> sinDuenyo;
};

class CMemoriaIA {
public:
    // One record for each village of the world's list, in its order; the old ones go. The
    // remembered troops are forgotten and the pass count starts at 1.
    void ConocerPueblos(CMundo* mundo);
    // The civilization whose memory this is.
    void PonerCivilizacion(CCivilizacion* nueva) { civilizacion = nueva; }
    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    // The memory's pass count: 1 after ConocerPueblos.
    int32_t DarTicks() const { return ticks; }
    // Every enemy troop and remembered structure counts as seen: the mark is kept until the
    // memory's own work lands.
    void ConocerTodo() { conoceTodo = true; }
    bool DarConoceTodo() const { return conoceTodo; }

    // The village's record, or null.
    TElementoPueblo* DarElemento(int32_t idPueblo);
    // The first objective of that type about the record's village, or null.
    static CObjetivo* DarElementoPrimerObjetivo(const TElementoPueblo* elemento, int32_t tipo);
    // The objective is about its village from now on / no longer.
    void AnyadirObjetivo(CObjetivo* objetivo);
    void QuitarObjetivo(const CObjetivo* objetivo);

    // Each takes a village id or kTodosLosPueblos.
    void PonerRetrasoEntrenamiento(int32_t idPueblo, int32_t ticks);
    void PonerEntrenamiento(int32_t idPueblo, bool activo);
    void PonerGeneracionAutomatica(int32_t idPueblo, bool activa);
    void PonerObjetivoTropasGeneradas(int32_t idPueblo, int32_t idObjetivo);
    const std::vector<TElementoPueblo>& DarElementos() const { return elementos; }

    // The record's village while it stands in the world, or null.
    CEstructura* DarEstructura(const TElementoPueblo& elemento) const;
    // The remembered owner's index while the troop that held the village still stands for it;
    // -1 otherwise.
    int32_t DarIndiceDuenyoActivo(const TElementoPueblo& elemento) const;
    // The civilization of that index, or null.
    CCivilizacion* DarDuenyoActivo(const TElementoPueblo& elemento) const;
    // Own, allied, enemy and unowned villages by their active owner; the lists are emptied
    // first.
    void ClasificarPueblos(TPueblosPorDuenyo* pueblos);
    // Every village in sight of the memory's civilization (all of them when forced) is seen
    // again: owner, holder and inhabitants now, at the current pass.
    void RevisarPueblos(bool forzado);

    // The troop is remembered as it stands now: its record is filled again (appended when new)
    // while it has hit points, dropped when it has none.
    void RecordarTropa(const CTropa* tropa);
    const std::vector<TInfoTropaVista>& DarTropasVistas() const { return tropasVistas; }
    std::vector<TInfoTropaVista>& DarTropasVistas() { return tropasVistas; }
    // The summed power of the remembered troops; of those strictly within the distance of the
    // point.
    int32_t DarPotenciaRecordada() const;
    int32_t DarPotenciaRecordadaCerca(const TVector2D& punto, float distancia) const;

private:
    template <class F>
    void ParaCada(int32_t idPueblo, F funcion);

    std::vector<TElementoPueblo> elementos;
    bool conoceTodo = false;
    CMundo* mundo = nullptr;
    CCivilizacion* civilizacion = nullptr;
    int32_t ticks = 0;
    std::vector<TInfoTropaVista> tropasVistas;
};
