#pragma once
// The path finders of a mission: one region planner per movement class and the one local A*
// object that every path shares. Built at mission load, saved with the world.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "map/AEstrella.h"
#include "map/PlanificadorRegiones.h"

class CArchivo;
class CCamino;
class CContextoSerializacion;
class CEstructurasMapa;

// The movement classes that get a planner, in list order.
constexpr int kNumPlanificadores = 10;
extern const TClaseMovimiento kClasesPlanificadores[kNumPlanificadores];

class CGestorCaminos {
public:
    CGestorCaminos() = default;
    ~CGestorCaminos() { End(); }
    CGestorCaminos(const CGestorCaminos&) = delete;
    CGestorCaminos& operator=(const CGestorCaminos&) = delete;

    // Builds the A* object and the ten planners on the map. Returns 0, or 1 when out of memory.
    [[nodiscard]] int Init(CMapaLogico* mapa);
    void End();
    // Who answers the structure questions; null gives the basic answers. Given before Init (or
    // a load), it reaches every planner.
    void PonerEstructuras(CEstructurasMapa* nuevas) { estructuras = nuevas; }

    // The first planner of exactly that class; null when none.
    CPlanificadorRegiones* BuscarPlanificador(uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                                              uint8_t variante) const;
    CPlanificadorRegiones* BuscarPlanificadorClase(const TClaseMovimiento& clase) const {
        return BuscarPlanificador(clase.mascaraCasilla, clase.mascaraTerreno, clase.variante);
    }
    // The planner of a troop's class: wall cells count as passable for region planning, so the
    // lookup blocks FLAG_MURALLA_IMPASABLE and drops the MURALLA terrain bit.
    CPlanificadorRegiones* DarPlanificadorTropa(const TClaseMovimiento& claseTropa) const;
    // Readies the path object for a move, keeping its region path when it already runs from
    // that point to that goal. False when no planner fits or no region path exists.
    bool PrepararCamino(CCamino* camino, const TVector2D& inicio, const TVector2D& meta,
                        uint32_t mascaraCasilla, uint32_t mascaraTerreno, uint8_t variante,
                        int jugador);
    bool PrepararCaminoAlcance(CCamino* camino, const TVector3& inicio, const TVector3& objetivo,
                               uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                               uint8_t variante, int jugador, float alcance);
    // Points the iterator at the first planner.
    void IniciarRecorrido(CIteradorLista<CPlanificadorRegiones*>* iterador) {
        iterador->Init(&planificadores);
    }
    // Save and load; loading takes the map from the context's world. 0 on success.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaInicializado() const { return inicializado != 0; }
    // Raised by every build, load and end: a path prepared under another number holds regions
    // of planners that are gone.
    uint32_t DarConstruccion() const { return construccion; }
    CBuscadorAEstrella* DarBuscador() const { return buscador; }
    int DarNumPlanificadores() const { return planificadores.DarNumElementos(); }

private:
    CPlanificadorRegiones* NuevoPlanificador() const;
    int CrearBuscador(CMapaLogico* mapa);
    CPlanificadorRegiones* PlanificadorParaPreparar(CCamino* camino, const TVector2D& inicio,
                                                    const TVector2D& meta,
                                                    const TClaseMovimiento& clase,
                                                    bool* listo);

    uint8_t inicializado = 0;
    uint32_t construccion = 0;
    CLista<CPlanificadorRegiones*> planificadores;
    CBuscadorAEstrella* buscador = nullptr;
    CEstructurasMapa* estructuras = nullptr;
};
