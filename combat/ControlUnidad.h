#pragma once
// A soldier's order controller. It turns each soldier order record into a soldier action or a
// direct move, steps the action once per tick, gives an idle soldier the order its place asks
// for (weapon loaded or not, the planted stance, lying in ambush), has soldiers that must prepare
// their weapon draw it to move and sheathe it at rest, and keeps the soldier working on the
// structure or machine it repairs.
#include <cstdint>

#include "combat/actions/ControlOrdenes.h"

class CArchivo;
class CContextoSerializacion;
class CEnte;
class CUnidad;
struct TOrdenTropa;

// Soldier order kinds that the controller runs itself (the soldier's order operations give the
// others).
enum : int32_t {
    OU_PARAR = 6,
    OU_PLANTAR = 8,
    OU_ARMA = 9,
    OU_COLOCAR = 15,
    OU_ESPERAR = 18,
};

class CControlUnidad : public CControlOrdenes {
public:
    ~CControlUnidad() override;

    // Belongs to the soldier from then on: idle, no action, no work target. 0, or Init's error.
    [[nodiscard]] int Iniciar(CUnidad* unidad);
    // One tick: the action, drawing and sheathing the weapon, the work and meadow ambushes.
    void Actualizar() override;
    int32_t DarTipo() const override { return kTipoControlUnidad; }
    // The base record, then the work target; a load takes the soldier from the context.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The number the soldier's save writes in front of its controller.
    int32_t DarTipoCreacion() const { return kTipoControlUnidad; }

    // Carries out one soldier order; ignored for a soldier without hit points. True.
    bool EjecutarOrden(const TOrdenTropa& orden);
    // Stops the soldier: its action, movement, attack and work end.
    void Parar();
    // The order an idle soldier's formation and ground ask for, if any.
    void ElegirOrdenAutomatica();
    // Ends what the soldier does before a new order: the action (unless reused), the work, the
    // movement.
    void TerminarAccion(bool reutilizar);
    // The work target becomes id, or with -1 is released; worker counts follow.
    void PonerObjetivoTrabajo(int32_t id);

    int32_t DarObjetivoTrabajo() const { return nObjetivoTrabajo; }
    CUnidad* DarUnidad() const { return pUnidad; }

private:
    // Starts the order's action (new, or the reused current one) or carries the order out
    // directly, and sets the state.
    void IniciarAccionOrden(const TOrdenTropa& orden, bool reutilizar);
    // Kind 2 without a move action running: the movement is sent straight there.
    void MoverDirecto(const TOrdenTropa& orden);
    // Steps of Actualizar.
    void ActualizarAccion();
    void AcabarAccion();
    void ActualizarArma();
    void ActualizarEmboscadaPradera();
    // A fresh record of the kind with the flag byte, run here.
    void DarOrdenAutomatica(int32_t codigo, uint8_t bandera);
    // The soldier's or its troop's behaviour has a target; busy also with the soldier
    // behaviour's busy flag.
    bool HayObjetivoEnCombate() const;
    bool EstaOcupada() const;
    // The soldier's troop marches in formation and does not fly.
    bool TropaMarchaAPie() const;
    // The worker counts of a target, the work step and its two kinds.
    void ContarTrabajador(int32_t id, int32_t cambio) const;
    void Trabajar();
    void RepararEstructura(CEnte* ente);
    void RepararMaquina(CEnte* ente);

    CUnidad* pUnidad = nullptr;
    int32_t nObjetivoTrabajo = -1;
};

// A new controller for a soldier's load: type 2 only, null for any other number or when out of
// memory.
CControlUnidad* CrearControlOrdenesCarga(int32_t tipo);
