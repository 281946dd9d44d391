#pragma once
// The troop as the logic map and the world see it until the troops' own work lands: its soldiers
// (owned), its civilization, its formation extents, the special machine it carries, the siege
// tower it drives, its order controller, the projectile it carries, its target, its AI group, its
// nearby obstacles and the per-tick steps the world runs.
#include <cstdint>

#include "base/Lista.h"
#include "troops/ControlTropa.h"
#include "world/Ente.h"

class CMapaVisibilidad;
class COcupacionTorreAsalto;
class CProyectil;
class CUnidad;

// Troop flags.
enum : uint32_t {
    FLAG_TROPA_CON_BAJAS = 0x8,  // soldiers of it lost their hit points this tick
};

class CTropa : public CEnte {
public:
    CTropa() = default;
    // Destroys its soldiers and the projectile it carries.
    ~CTropa() override;

    int Init(CMundo* mundo) {
        int resultado = CEnte::Init(mundo);
        PonerTipo(TIPO_TROPA);
        return resultado;
    }
    int DarCodigoClase() const override { return kCodigoClaseTropa; }
    CCivilizacion* DarCivilizacion() const override { return civilizacion; }
    void PonerCivilizacion(CCivilizacion* nueva) { civilizacion = nueva; }

    // One logic step.
    virtual void Actualizar() {}
    // How the local player sees it now, against the local civilization's map (null: none).
    virtual void ActualizarVisibilidad(const CMapaVisibilidad*, bool /*verTodo*/,
                                       bool /*verOcultas*/) {}
    // The display step of its soldiers.
    virtual void ActualizarPresentacion() {}

    // The soldier joins; the troop owns it from then on. False, the caller keeping it, when out
    // of memory.
    [[nodiscard]] bool AnyadirUnidad(CUnidad* unidad);
    // The soldier leaves without being destroyed.
    void QuitarUnidad(CUnidad* unidad);
    CLista<CUnidad*>& DarUnidades() { return unidades; }
    uint32_t DarFlags() const { return flags; }
    void PonerFlags(uint32_t nuevos) { flags = nuevos; }

    // Current formation extents, in cells: width across the troop's local z axis, depth along x.
    float DarAnchoFormacion() const { return anchoFormacion; }
    float DarFondoFormacion() const { return fondoFormacion; }
    void PonerFormacion(float ancho, float fondo) {
        anchoFormacion = ancho;
        fondoFormacion = fondo;
    }
    // Id of its special machine unit, -1 when it carries none.
    int32_t DarIdMaquina() const { return idMaquina; }
    void PonerIdMaquina(int32_t id) { idMaquina = id; }

    // The siege tower it drives (not owned), or null.
    COcupacionTorreAsalto* DarOcupacion() const { return ocupacion; }
    void PonerOcupacion(COcupacionTorreAsalto* nueva) { ocupacion = nueva; }

    CControlTropa& DarControl() { return control; }
    // The projectile stuck in it (a net, a pilum), owned; null when none.
    CProyectil* DarProyectil() const { return proyectil; }
    void PonerProyectil(CProyectil* nuevo) { proyectil = nuevo; }
    // Where a projectile it carries sits.
    TVector3 DarPuntoProyectil() const { return DarPosicion3D(); }

    // The entity its attack behaviour targets, -1 none.
    int32_t DarIdObjetivo() const { return idObjetivo; }
    void PonerIdObjetivo(int32_t id) { idObjetivo = id; }
    // The first of the new ids takes the old one's place as its target.
    void SustituirObjetivo(int32_t viejo, const int32_t* nuevos);
    // Its AI group (a name it does not own; null none).
    bool PerteneceAGrupo(const char* grupo) const;
    void PonerGrupo(const char* nuevo) { grupo = nuevo; }
    // The obstacles listed around it, refreshed on request.
    void ActualizarObstaculosCercanos();
    CLista<int32_t>& DarObstaculosCercanos() { return obstaculosCercanos; }

private:
    CLista<CUnidad*> unidades;
    CCivilizacion* civilizacion = nullptr;
    uint32_t flags = 0;
    COcupacionTorreAsalto* ocupacion = nullptr;
    float anchoFormacion = 0.0f;
    float fondoFormacion = 0.0f;
    int32_t idMaquina = -1;
    CControlTropa control;
    CProyectil* proyectil = nullptr;
    int32_t idObjetivo = -1;
    const char* grupo = nullptr;
    CLista<int32_t> obstaculosCercanos;
};
