#pragma once
// A soldier's order controller: it turns a soldier-level order record into the soldier's action.
// Until the actions land it keeps the last record it was asked to run and the action type that
// record named as its current action, so the soldier's orders can be read back; stopping or
// ending the action clears it.
#include <cstdint>

#include "troops/OrdenTropa.h"

class CArchivo;
class CContextoSerializacion;
class CUnidad;

// The number a soldier's save writes in front of its controller.
constexpr int32_t kTipoControlUnidad = 2;
// No action in progress.
constexpr int32_t kSinAccion = -1;

class CControlUnidad {
public:
    // Belongs to the soldier from then on: idle, no order yet. 0.
    [[nodiscard]] int Init(CUnidad* nuevaUnidad);
    void End() { tipoAccion = kSinAccion; }
    // One logic step: the tick count grows.
    void Actualizar() { ticks++; }
    // Runs the record: it becomes the last order and its action type the current action. 0.
    int EjecutarOrden(const TOrdenTropa& orden);
    // Stops the soldier: the action ends.
    void Parar() { tipoAccion = kSinAccion; }
    // Ends the current action.
    void TerminarAccion(bool /*mantener*/) { tipoAccion = kSinAccion; }
    // The idle soldier's automatic order: none yet.
    void ElegirOrdenAutomatica() {}
    // Its own block: empty, as a block step in and out. 0, or 1 when the archive fails.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t DarTipo() const { return kTipoControlUnidad; }
    // 0 idle.
    int32_t DarEstado() const { return 0; }
    // The action type in progress, kSinAccion when none.
    int32_t DarTipoAccion() const { return tipoAccion; }
    const TOrdenTropa& DarUltimaOrden() const { return ultimaOrden; }
    int32_t DarNumOrdenes() const { return numOrdenes; }
    uint32_t DarTicks() const { return ticks; }

private:
    CUnidad* unidad = nullptr;
    TOrdenTropa ultimaOrden;
    int32_t tipoAccion = kSinAccion;
    int32_t numOrdenes = 0;
    uint32_t ticks = 0;
};

// A new, empty controller for a soldier's load: type 2 only, null for any other number.
CControlUnidad* CrearControlOrdenesCarga(int32_t tipo);
