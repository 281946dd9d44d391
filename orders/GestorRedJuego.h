#pragma once
// The game manager: every player order goes through it. An issue method encodes the order and
// appends it to the outgoing list; the manager decides when it runs. The single-player manager
// runs the list at the next logic step; the multiplayer manager trades orders in turn packets.
#include <cstdint>

#include "base/Lista.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/Diplomacia.h"
#include "orders/InterfazRed.h"
#include "orders/ReceptorRed.h"

class CBufferMensaje;
class CControladorJuego;
class CMundo;
class CTropa;
class IModoJuego;
struct TJugadorPartida;
struct TPuntoPlan;
class IRenderContext;

// An issue method's spoken feedback when its order is queued.
enum TVozOrden : int32_t { VOZ_NINGUNA, VOZ_MOVER, VOZ_ATACAR, VOZ_ORDEN };

class CGestorRedJuego : public CReceptorRed, public IOrdenesDiplomacia {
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
    // The common game start (GestorRedJuegoPartida.cpp): the loading screen passes to the
    // players' phase and each player of the settings' game setup, in order, becomes a
    // civilization with its starting troops placed around its start; an empty setup creates
    // nothing.
    virtual void IniciarPartida();
    // Every pair of setup players with one team number becomes allied, unless it already is.
    void EstablecerAlianzasPorEquipo();
    // Each computer player of the setup gets a skirmish strategy with an attitude drawn from the
    // scenario's list, unless the program runs with "NoActivarIA".
    void CrearJugadoresIA();
    virtual bool ControlarCarga() { return true; }
    // False while a replay blocks the player's own orders.
    virtual bool PuedeDarOrdenes() const;
    // Draws the manager's debug overlay; a manager without one draws nothing.
    virtual void DibujarOverlay(IRenderContext* /*contexto*/) {}

    // The buffer joins the outgoing list, which owns it from then on.
    void EncolarOrden(CBufferMensaje* buffer);
    // The recorder blocks the player's orders while it replays.
    void PonerBloqueoReproduccion(bool bloqueo) { bloqueoReproduccion = bloqueo; }

    // --- issue methods (GestorRedJuegoOrdenes.cpp) ---
    // Each does nothing while a replay blocks orders (but the step). An order with a troop test
    // is queued when a troop of the selection passes it; the selected troop nearest the camera
    // then speaks the order's cue, or, when none passes, the refusal and nothing is queued.
    // Nothing changes in the world until the order is executed; the selection stays the caller's.
    void DarOrdenMoverTropas(TVector2D destino, int32_t flags, int32_t muralla, float orientacion,
                             float valor, TListaSeleccion* seleccion);
    void DarOrdenAtacar(int32_t objetivo, int32_t flags, TListaSeleccion* seleccion);
    void DarOrdenAtacarPradera(int32_t pradera, TVector2D punto, int32_t flags,
                               TListaSeleccion* seleccion);
    void DarOrdenRomperTropa(bool valor, TListaSeleccion* seleccion);
    void DarOrdenQuitarPuntoRuta(TVector2D punto, int32_t valor, TListaSeleccion* seleccion);
    void DarOrdenCambioFormaSiguiente(TListaSeleccion* seleccion);
    void DarOrdenUnirEspecial(int32_t ente, int32_t flags, TListaSeleccion* seleccion);
    void DarOrdenUnirMaquina(int32_t maquina, int32_t flags, TListaSeleccion* seleccion);
    void DarOrdenConstruirGuarnicion(int32_t estructura, int32_t flags,
                                     TListaSeleccion* seleccion);
    void DarOrdenInteractuarEstructura(int32_t estructura, int32_t flags,
                                       TListaSeleccion* seleccion);
    // Queued when two troops of one type may join (may share out their soldiers).
    void DarOrdenUnirTropas(int32_t valor, TListaSeleccion* seleccion);
    void DarOrdenDistribuirTropas(int32_t valor, TListaSeleccion* seleccion);
    void DarOrdenGestionEstructuras(int32_t estructura, uint8_t accion);
    void DarOrdenSacarTropasContenedor(TListaSeleccion* seleccion);
    void DarOrdenMarcarSalidaContenedor(TListaSeleccion* seleccion);
    void DarOrdenAbrirPuenteContenedor(TListaSeleccion* seleccion);
    void DarOrdenOrientarTropas(TVector2D punto, TListaSeleccion* seleccion);
    void DarOrdenCambioFormaGrupo(const char* formacion, TListaSeleccion* seleccion);
    void DarOrdenProtegerZona(TVector2D punto, int32_t flags, TListaSeleccion* seleccion);
    void DarOrdenProtegerTropa(int32_t tropa, int32_t flags, TListaSeleccion* seleccion);
    void DarOrdenSacarEspecial(int32_t unidad);
    void DarOrdenPausa(bool pausa);
    // Queued also while a replay blocks orders.
    void DarOrdenPaso();
    void DarOrdenPatrullar(TVector2D punto, int32_t valor, int32_t flags,
                           TListaSeleccion* seleccion);
    void DarOrdenAvisoMapaAliados(uint8_t civilizacion, TVector2D punto);
    void DarOrdenHoldPosition(bool mantener, TListaSeleccion* seleccion);
    void DarOrdenMoverLibremente(TListaSeleccion* seleccion);
    void DarOrdenEngancharMuralla(TVector2D punto, int32_t valor, TListaSeleccion* seleccion);
    void DarOrdenEntrenarTropas(TListaSeleccion* seleccion, const char* tipo);
    void DarOrdenEncolarEntrenamiento(TListaSeleccion* seleccion, const char* tipo);
    void DarOrdenAbortarEntrenamiento(int32_t posicion, TListaSeleccion* seleccion);
    void DarOrdenDesencolarEntrenamiento(int32_t posicion, TListaSeleccion* seleccion);
    void DarOrdenReducirEntrenamiento(TListaSeleccion* seleccion, const char* tipo);
    void DarOrdenRallyPoint(TVector2D punto, int32_t civilizacion, TListaSeleccion* seleccion);
    void DarOrdenReparar(int32_t ente, int32_t flags, TListaSeleccion* seleccion);
    void DarOrdenTransformarALigera(bool abortar, TListaSeleccion* seleccion);
    void DarOrdenConstruir(TListaSeleccion* seleccion, const char* tipo, TVector2D punto,
                           float valor, int32_t flags);
    void DarOrdenContinuarConstruccion(int32_t estructura, int32_t flags,
                                       TListaSeleccion* seleccion);
    void DarOrdenAbortarConstruccion(TListaSeleccion* seleccion);
    void DarOrdenSolicitarAlianza(uint8_t civilizacion, uint8_t otra);
    void DarOrdenRomperAlianza(uint8_t civilizacion, uint8_t otra);
    // Nothing at all without an ability name.
    void DarOrdenEjecutarHabilidad(const char* habilidad, int32_t objetivo, TVector2D punto,
                                   int32_t flags, TListaSeleccion* seleccion);
    void DarOrdenEjecutarHabilidadMuralla(const char* habilidad, TVector2D punto, int32_t flags,
                                          TListaSeleccion* seleccion);
    void DarOrdenCancelarHabilidad(const char* habilidad, TListaSeleccion* seleccion);
    void DarOrdenCompletaEspecial(TListaSeleccion* seleccion);
    void DarOrdenRegresarFamiliar(TListaSeleccion* seleccion);
    void DarOrdenSacarTropaEspecial(int32_t valor, TListaSeleccion* seleccion);
    void DarOrdenSeleccionSimpleContenedor(int32_t tropa, bool valor, TListaSeleccion* seleccion);
    void DarOrdenSeleccionGrupoContenedor(int32_t tropa, bool valor, TListaSeleccion* seleccion);
    // Always queued; the nearest troop acknowledges it.
    void DarOrdenEncolarOrden(const TOrdenTropa& orden, TListaSeleccion* seleccion);
    void DarOrdenCambioActitud(bool defensiva, TListaSeleccion* seleccion);
    void DarOrdenPonerCorriendo(bool correr, TListaSeleccion* seleccion);
    void DarOrdenEncolarMov(TVector2D punto, int32_t muralla, int32_t flags,
                            TListaSeleccion* seleccion);
    void DarOrdenExplorar(TListaSeleccion* seleccion);
    void DarOrdenTransformarACenturion(bool abortar, TListaSeleccion* seleccion);
    void DarOrdenCurarTropa(int32_t tropa, int32_t flags, TListaSeleccion* seleccion);
    void DarOrdenActivarHabilidad(const char* habilidad, bool anyadir, TListaSeleccion* seleccion);
    void DarOrdenMarcarTropas(bool valor, TListaSeleccion* seleccion);
    // The text travels cut to 1,023 characters, the names to 255.
    void DarOrdenMensajeChat(const char16_t* texto, const char16_t* civilizacion,
                             const char16_t* destinatario, int32_t tipoChat);
    void DarOrdenAbandonoJugador(const char16_t* jugador) override;
    void DarOrdenCederTropas(const char16_t* jugador, const char16_t* receptor) override;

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

private:
    // Whether a troop of the selection passes the test; the troop's world looks names up.
    using TPruebaTropa = bool (*)(const CTropa& tropa, const TValoresOrden& valores);
    // The common flow of an issue method with a troop test (null: none) and a cue.
    void Dar(int32_t tipo, TValoresOrden* valores, TListaSeleccion* seleccion,
             TPruebaTropa prueba, TVozOrden voz);
    // The order written into a new buffer and queued.
    void Encolar(int32_t tipo, TValoresOrden* valores, TListaSeleccion* seleccion);
    // The join test: two troops of one type that pass the test of the grouping code.
    void DarAgrupar(int32_t tipo, int32_t valor, TListaSeleccion* seleccion);
    // The speaking troop's cue, or the refusal, at its position.
    void Hablar(TListaSeleccion* seleccion, bool aceptada, TVozOrden voz,
                const TValoresOrden& valores);
    // Steps of the game start: a setup player's civilization and starting troops; a placed
    // troop (the first placed inside a fortress makes its side the owner, once per start); the
    // scenario's attitude drawn for a computer player (null when it lists none).
    void CrearJugadorPartida(const TJugadorPartida& jugador, bool* fortalezaTomada);
    void ColocarTropaInicial(CTropa* tropa, const TPuntoPlan& punto, bool humana,
                             bool* fortalezaTomada);
    const char* SortearActitud();

protected:
    bool multijugador = false;
    IModoJuego* modo = nullptr;
    int32_t actualizaciones = 0;
    CCodificadorOrdenes codificador;
    CLista<CBufferMensaje*> salientes;
    CInterfazRed propia;
    bool bloqueoReproduccion = false;
    CControladorJuego* controlador = nullptr;
};
