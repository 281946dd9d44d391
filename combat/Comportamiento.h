#pragma once
// The root of the combat behaviours that troops, soldiers and projectiles own. Each class has a
// small type number, saved in front of the behaviour so that a load re-creates the same class.
// Until the combat work lands a behaviour keeps its number, its target and its tick count, strikes
// nobody and saves an empty block, so that its owner saves and loads whole.
#include <cstdint>

class CArchivo;
class CContextoSerializacion;

// Behaviour flags.
enum : uint32_t {
    FLAG_COMPORTAMIENTO_CONTACTO = 0x10,  // in close contact (a soldier's charge)
};

class CComportamiento {
public:
    explicit CComportamiento(int32_t nuevoTipo) : tipo(nuevoTipo) {}
    virtual ~CComportamiento() = default;
    CComportamiento(const CComportamiento&) = delete;
    CComportamiento& operator=(const CComportamiento&) = delete;

    // The number its class is created under.
    int32_t DarTipo() const { return tipo; }
    // One logic step: the tick count grows.
    virtual void Actualizar() { ticks++; }
    // One frame between two steps.
    virtual void ActualizarInterpolado(float /*a*/, float /*b*/) {}
    // Forgets its target.
    virtual void End() { idObjetivo = -1; }
    // Its own block: empty, as a block step in and out. 0, or 1 when the archive fails.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // The entity it attacks, -1 none.
    int32_t DarIdObjetivo() const { return idObjetivo; }
    void PonerIdObjetivo(int32_t id) { idObjetivo = id; }
    uint32_t DarFlags() const { return flags; }
    void PonerFlags(uint32_t nuevos) { flags = nuevos; }
    uint32_t DarTicks() const { return ticks; }

private:
    int32_t tipo = 0;
    int32_t idObjetivo = -1;
    uint32_t flags = 0;
    uint32_t ticks = 0;
};
