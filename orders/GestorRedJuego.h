#pragma once
// The game manager: every player order goes through it. An issue method encodes the order and
// appends it to the outgoing list; the manager decides when it runs. The single-player manager
// runs the list at the next logic step; the multiplayer manager trades orders in turn packets.
#include <cstdint>

#include "base/Lista.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/InterfazRed.h"
#include "orders/ReceptorRed.h"

class CBufferMensaje;
class CControladorJuego;
class CMundo;
class IModoJuego;

class CGestorRedJuego : public CReceptorRed {
public:
    CGestorRedJuego() = default;
    ~CGestorRedJuego() override;
    CGestorRedJuego(const CGestorRedJuego&) = delete;
    CGestorRedJuego& operator=(const CGestorRedJuego&) = delete;

    // The mode that owns it and gives the world, the interface and the recorder. 0, or the
    // failing step's code.
    [[nodiscard]] int Init(IModoJuego* modo);
    void End();

    // Counts the steps.
    void Actualizar() override { actualizaciones++; }
    // The common game start; the game start of the setup runs it once it lands.
    virtual void IniciarPartida() {}
    virtual bool ControlarCarga() { return true; }
    // False while a replay blocks the player's own orders.
    virtual bool PuedeDarOrdenes() const;

    // The buffer joins the outgoing list, which owns it from then on.
    void EncolarOrden(CBufferMensaje* buffer);
    // The recorder blocks the player's orders while it replays.
    void PonerBloqueoReproduccion(bool bloqueo) { bloqueoReproduccion = bloqueo; }

    bool EsMultijugador() const { return multijugador; }
    int32_t DarActualizaciones() const { return actualizaciones; }
    int DarNumOrdenesPendientes() const { return salientes.DarNumElementos(); }
    CCodificadorOrdenes& DarCodificador() { return codificador; }
    CInterfazRed& DarInterfazPropia() { return propia; }
    CControladorJuego* DarControlador() const { return controlador; }
    IModoJuego* DarModo() const { return modo; }
    CMundo* DarMundo() const;

protected:
    // Takes the oldest outgoing buffer, now the caller's; null when none.
    CBufferMensaje* SacarSaliente();

    bool multijugador = false;
    IModoJuego* modo = nullptr;
    int32_t actualizaciones = 0;
    CCodificadorOrdenes codificador;
    CLista<CBufferMensaje*> salientes;
    CInterfazRed propia;
    bool bloqueoReproduccion = false;
    CControladorJuego* controlador = nullptr;
};
