#pragma once
// A troop's path: the regions a move still has to cross, turned into way points a few legs at a
// time by local A* searches. Movement objects own one each and prepare it through the path
// manager.
#include <cstdint>

#include "map/AEstrella.h"
#include "map/PlanificadorRegiones.h"

class CArchivo;
class CContextoSerializacion;
class CGestorCaminos;

class CCamino {
public:
    CCamino() = default;
    CCamino(const CCamino&) = delete;
    CCamino& operator=(const CCamino&) = delete;

    // The path manager whose A* the legs use and whose planners a load looks up. A path loaded
    // without one takes the manager of the context's world.
    void PonerGestor(CGestorCaminos* nuevo) { gestor = nuevo; }
    CGestorCaminos* DarGestor() const { return gestor; }

    // 0 when a region path from the start to the goal exists (the path is then valid), else 1.
    [[nodiscard]] int Init(const TVector2D& inicio, const TVector2D& meta,
                           CPlanificadorRegiones* planificador, int jugador);
    // The same for a goal within range of the target (x and z of the 3D points); without a range
    // (below 1e-6) the goal is the target's point itself, as for Init.
    [[nodiscard]] int InitAlcance(const TVector3& inicio, const TVector3& objetivo,
                                  CPlanificadorRegiones* planificador, int jugador, float alcance);
    // Returns whether the path was valid; it is not afterwards.
    bool Invalidar();
    // One leg of cells into the list, after the entry. False when no region is left.
    bool CalcularTramo(CListaCasillas* salida, bool* ok, TCuentasAEstrella* cuentas,
                       CListaCasillas::TNodo* entrada, const TVector2D* posicion);
    // The way points of the next legs (up to five, fewer when they get long). False when the
    // path is used up or a leg failed (ok false then; the path is over).
    bool Avanzar(CListaPuntosCamino* salida, bool* ok, const TVector2D* posicion);
    // Save and load; loading finds the planner by class in the path manager. 0 on success.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // A path prepared before its manager was built again is not valid: its regions belong to
    // planners that are gone, so it is planned anew.
    bool EsValido() const { return valido != 0 && EsVigente(); }
    const TVector2D& DarPuntoActual() const { return puntoActual; }
    const TVector2D& DarPuntoMeta() const { return puntoMeta; }
    const CListaRegiones& DarRegiones() const { return regiones; }
    CPlanificadorRegiones* DarPlanificador() const { return planificador; }

private:
    void Reiniciar(CPlanificadorRegiones* nuevo, int nuevoJugador, const TVector2D& inicio,
                   const TVector2D& meta);
    // Whether the manager still has the build the path was prepared under.
    bool EsVigente() const;
    bool PuntosDentroDelMapa() const;
    int SerializarRegiones(CArchivo* archivo);

    CListaRegiones regiones;
    TVector2D puntoMeta;
    TVector2D puntoActual;
    TCasilla casillaInicio;
    TCasilla casillaMeta;
    CPlanificadorRegiones* planificador = nullptr;
    uint8_t valido = 0;
    uint8_t primerTramo = 0;
    int32_t jugador = -1;
    float alcance = 0.0f;
    float alturaInicio = 0.0f;
    float alturaMeta = 0.0f;
    CGestorCaminos* gestor = nullptr;
    uint32_t construccion = 0;
};
