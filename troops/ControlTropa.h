#pragma once
// A troop's order controller. Every order a troop is given reaches it as a TOrdenTropa record,
// whether at once (EjecutarOrdenTropa) or through its queue (EncolarOrden). Until the controller's
// states and actions land, it stays in its idle state and keeps the last record it was asked to
// run, so the callers' orders can be read back; the companions it marches with and its hold are
// kept as the real controller keeps them.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/VectorDinamico.h"
#include "troops/OrdenTropa.h"

class CDefFormacion;
class CTropa;

enum TEstadoControlTropa : int32_t {
    ESTADO_QUIETO = 0,
    ESTADO_GIRAR = 1,
    ESTADO_MOVER = 2,
};

// Action types the move records ask for.
constexpr int32_t kAccionMover = 4;
constexpr int32_t kAccionAcoplarMuralla = 12;
constexpr int32_t kAccionAsaltar = 15;

// A troop marching with this one and its squared distance when it joined.
struct TAcompanyante {
    int32_t id = -1;
    float distancia2 = 0.0f;
};

class CControlTropa {
public:
    // Belongs to the troop from then on: idle, no order yet, no companions. 0, or 1 when out of
    // memory.
    [[nodiscard]] int Init(CTropa* nuevaTropa);
    void End();
    // One logic step: a route the troop stood still to turn for goes on once the turn is done.
    void Actualizar();

    // --- orders ---
    // A zeroed record of the code to the point, with parameter -1.0 (no group placement).
    static TOrdenTropa Registro(int32_t codigo, const TVector2D& punto, int32_t valor);
    // Runs the record now: it becomes the last order. True.
    bool EjecutarOrdenTropa(const TOrdenTropa& orden);
    // Queues the record; run when the troop is idle. It becomes the last order.
    void EncolarOrden(const TOrdenTropa& orden);
    // The controller's own move: a code 2 record to the point on the wall section. True.
    bool OrdenMover(const TVector2D& punto, int32_t idMuralla, bool mantenerRuta, int32_t b,
                    int32_t c);
    // A further route point: a code 47 record. True.
    bool AnyadirPuntoRuta(const TVector2D& punto, int32_t idMuralla, bool mantenerRuta);
    // Turns the troop on the spot: a code 52 record with the heading, and the movement turns.
    // True.
    bool Girar(float orientacion);
    // The formation becomes the troop's current one.
    void PonerFormacion(const CDefFormacion* formacion, bool pararDespues);
    // The soldiers go to their places again.
    void Formar(bool pararRutaCerebro);
    // The soldiers are put on their places at once, as after creation.
    void ColocarUnidades() {}
    void Parar() { estado = ESTADO_QUIETO; }
    // Splits n soldiers off into a new troop. No troop is split until the controller's states
    // land: the request is kept and none is made.
    CTropa* Dividir(int32_t n, bool /*apartar*/, bool /*reformar*/, bool /*puntosTropa*/,
                    bool /*sinPrueba*/) {
        ultimaDivision = n;
        return nullptr;
    }
    // The count of the last split asked, 0 none.
    int32_t DarUltimaDivision() const { return ultimaDivision; }
    void TerminarAtaque(bool /*restaurarFormacion*/) {}
    // Takes the special soldier of the kind out into a troop of its own; none is taken out until
    // the controller's states land.
    CTropa* SacarEspecial(int32_t /*clase*/) { return nullptr; }
    // Interrupts the brain's route with the value; nothing to interrupt until the controller's
    // states land.
    void InterrumpirYVolar(int32_t /*valor*/) {}
    void AnularOrden() {}
    // The queued orders are copied to the other controller once the queue lands; none yet.
    void CopiarCola(CControlTropa* /*otro*/) {}
    // Holds the troop (a net caught it) or lets it go.
    void Bloquear(bool valor = true) { bloqueado = valor ? 1 : 0; }
    // False while a projectile holds the troop; otherwise the controller has nothing that
    // refuses.
    bool AceptaOrdenes() const;
    bool EstaConstruyendo() const { return false; }
    // Whether the troop is changing into another type; no troop transforms until the
    // controller's transformation mode lands.
    bool EstaTransformando() const { return false; }

    // --- companions ---
    // Unless listed, the troop joins with its squared distance to this troop.
    void AnyadirAcompanyante(const CTropa* otra);
    // The entry goes; the last one takes its place.
    void QuitarAcompanyante(int32_t id);
    // Every listed troop that still exists drops this one; the list is emptied.
    void LimpiarAcompanyantes();
    const CVectorDinamico<TAcompanyante>& DarAcompanyantes() const { return acompanyantes; }

    // --- state ---
    int32_t DarEstado() const { return estado; }
    void PonerEstado(int32_t nuevo) { estado = nuevo; }
    int32_t DarSubestado() const { return subestado; }
    // The kind of the action it runs; none (-1) until the controller's actions land.
    int32_t DarTipoAccion() const { return -1; }
    bool EstaBloqueado() const { return bloqueado != 0; }
    // The last record asked, and how many were asked since Init.
    const TOrdenTropa& DarUltimaOrden() const { return ultimaOrden; }
    int32_t DarNumOrdenes() const { return numOrdenes; }
    int32_t DarNumFormar() const { return numFormar; }

private:
    void Anotar(const TOrdenTropa& orden);

    CTropa* tropa = nullptr;
    int32_t estado = ESTADO_QUIETO;
    int32_t subestado = 0;
    uint32_t ticks = 0;
    uint8_t bloqueado = 0;
    uint8_t girando = 0;
    TOrdenTropa ultimaOrden;
    int32_t numOrdenes = 0;
    int32_t numFormar = 0;
    int32_t ultimaDivision = 0;
    CVectorDinamico<TAcompanyante> acompanyantes;
};
