#pragma once
// The base of the order controllers of troops and soldiers: it holds at most one current action,
// which it owns, counts ticks, keeps a state and a sub-state, and saves the current action after
// its type number so that a load re-creates it through the action factory.
#include <cstdint>

class CAccion;
class CArchivo;
class CContextoSerializacion;

// States (nEstado).
enum : int32_t {
    ESTADO_CONTROL_QUIETO = 0,
    ESTADO_CONTROL_GIRAR = 1,
    ESTADO_CONTROL_MOVER = 2,
};

// Sub-states (nSubestado).
enum : int32_t {
    SUBESTADO_QUIETO = 0,
    SUBESTADO_MOVER = 1,
    SUBESTADO_CAMBIAR_FORMACION = 2,
    SUBESTADO_GIRAR = 3,
};

// Controller numbers (DarTipo), which a save writes in front of a controller.
constexpr int32_t kTipoControlOrdenes = 0;
constexpr int32_t kTipoControlTropa = 1;
constexpr int32_t kTipoControlUnidad = 2;

class CControlOrdenes {
public:
    CControlOrdenes() = default;
    // End.
    virtual ~CControlOrdenes();
    CControlOrdenes(const CControlOrdenes&) = delete;
    CControlOrdenes& operator=(const CControlOrdenes&) = delete;

    // Ends what ran before; then idle, active, no action. 0.
    virtual int Init();
    // Deletes the current action; nothing when not initialised.
    virtual void End();
    // One tick: the tick count grows.
    virtual void Actualizar();
    virtual int32_t DarTipo() const { return kTipoControlOrdenes; }
    // Ticks, state, sub-state, the active mark and the current action after its type. 0, or 1
    // without an archive or a context, when the archive fails or a saved action cannot be
    // re-created; the action's own error as it is.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    CAccion* DarAccion() const { return pAccion; }
    // The action becomes current in place of the previous one, which is deleted.
    void PonerAccion(CAccion* nueva);
    // The current action is deleted; none is current.
    void BorrarAccion() { PonerAccion(nullptr); }
    bool EstaInicializado() const { return bInicializado; }
    bool EstaActivo() const { return bActivo; }
    int32_t DarTicks() const { return nTicks; }
    int32_t DarEstado() const { return nEstado; }
    void PonerEstado(int32_t nuevo) { nEstado = nuevo; }
    int32_t DarSubestado() const { return nSubestado; }
    void PonerSubestado(int32_t nuevo) { nSubestado = nuevo; }

protected:
    bool bInicializado = false;
    bool bActivo = false;
    int32_t nTicks = 0;
    int32_t nEstado = ESTADO_CONTROL_QUIETO;
    int32_t nSubestado = SUBESTADO_QUIETO;
    CAccion* pAccion = nullptr;

private:
    int SerializarAccion(CArchivo* archivo, CContextoSerializacion* contexto);
};

// A new, not initialised controller of the number: 0 the base, 2 the soldier's; null for any
// other number (the troop's joins once it derives from this base) or when out of memory.
CControlOrdenes* CrearControlOrdenes(int32_t tipo);
