#pragma once
// "MenuPartidaRed": the lobby of a network game. Every machine of the session shows it; the host
// chooses the map and adds computer players, each machine sets its own player's colour, team,
// race and name, the players chat and mark themselves ready, and when all are ready a three-second
// countdown runs everywhere, after which the host sends the game setup and every machine starts.
// The host is the authority: clients ask, the host checks, applies and tells everyone.
#include <cstdint>
#include <string>

#include "frontend/MensajesPartidaRed.h"
#include "frontend/MenuJugadores.h"
#include "frontend/ReceptorRedMenu.h"

class CMenuPartidaRed : public CMenuJugadores, public IReceptorMensajesMenu {
public:
    // The countdown's seconds and its steps per second (logic steps).
    static constexpr int32_t kSegundosCuenta = 3;
    static constexpr int32_t kPasosSegundo = 15;
    // Milliseconds between two synchronisations of the players with the session.
    static constexpr uint32_t kPeriodoSincronizacion = 2000;

    void HijosCreados() override;
    void End() override;
    void Tick(uint32_t tiempo) override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    void ProcesarConfiguracion(int32_t emisor, CBufferMensaje* buffer) override;
    int32_t LeerPartida(int32_t emisor, CBufferMensaje* buffer) override;

    const TJugadorMenu* DarLocal() const { return local; }
    int32_t DarIdHost() const { return idHost; }
    bool Aceptado() const { return aceptado; }
    int32_t DarSegundosCuenta() const { return segundosCuenta; }
    bool SesionAbandonada() const { return sesionAbandonada; }
    // The draws of the random races and the start positions (presentation's by default).
    void PonerAleatorio(FAleatorio15 nuevo) { aleatorio = nuevo; }

protected:
    // This machine hosts the session (the network layer's answer).
    virtual bool SoyHost() const;
    bool OkVisible(const TJugadorMenu& jugador) const override;
    void ReevaluarBotones() override;

private:
    // Sending.
    void Enviar(int32_t destino, const TMensajeConfiguracion& mensaje) const;
    void EnviarEstadoCPU(int32_t destino, const TJugadorMenu& jugador) const;
    void EnviarListo(int32_t destino, const TJugadorMenu& jugador) const;
    void EnviarMapa(int32_t destino) const;
    void EnviarJugadorA(int32_t destino, const TJugadorMenu& jugador) const;

    // Roles and players.
    void PonerControlesRol();
    TJugadorMenu* BuscarHumano(int32_t duenyo) const;
    TJugadorMenu* BuscarRegistro(const char16_t* nombre, int32_t duenyo) const;
    // The lookup again after one synchronisation when the first one finds nothing.
    TJugadorMenu* BuscarHumanoSincronizando(int32_t duenyo);
    TJugadorMenu* BuscarRegistroSincronizando(const char16_t* nombre, int32_t duenyo);
    void Sincronizar(uint32_t tiempo);
    void SincronizarJugadores();
    void AnyadirJugadorSesion(const char16_t* nombre, int32_t id);
    void AnyadirCPUGuardados();
    void QuitarJugadoresPerdidos();
    void PedirEstadosDesconocidos();
    void HacerseHost();
    void MostrarFilaJugador(TJugadorMenu* jugador);
    void AnularListo(TJugadorMenu* jugador);

    // Ready marks and the countdown.
    void ComprobarListos();
    void ParaCuenta();
    void PasoCuenta();
    void MostrarCuenta(bool mostrar);
    void Empezar();

    // Messages received.
    bool EmisorValido(const TMensajeConfiguracion& mensaje, int32_t emisor) const;
    void RecibirEstado(int32_t emisor, const TMensajeConfiguracion& mensaje);
    void RecibirHola(int32_t emisor);
    void RecibirAceptado(int32_t emisor);
    void RecibirColor(const TMensajeConfiguracion& mensaje);
    void RecibirRaza(const TMensajeConfiguracion& mensaje);
    void RecibirListo(const TMensajeConfiguracion& mensaje);
    void RecibirEquipo(const TMensajeConfiguracion& mensaje);
    void RecibirMapa(const TMensajeConfiguracion& mensaje);
    void RecibirNombre(int32_t emisor, const TMensajeConfiguracion& mensaje);
    void RecibirCPU(const TMensajeConfiguracion& mensaje);
    void RecibirKick(const TMensajeConfiguracion& mensaje);
    void RecibirChat(int32_t emisor, const TMensajeConfiguracion& mensaje);
    void RecibirQuitarCPU(const TMensajeConfiguracion& mensaje);

    // The player's own clicks.
    bool EventoFila(const TEventoGUI& evento);
    void CambiarFila(int32_t fila, int32_t id, bool adelante);
    void Expulsar(int32_t fila);
    void Renombrar(const TEventoGUI& evento);
    void PulsarAceptar();
    void ElegirLinea();
    void PrevisualizarMapa(const char* fichero);
    void MostrarMapaHost(const char* fichero, bool tomarLimite);
    // The next sequence setting, after a click of "GrabaCarga".
    void CambiarGrabacion();
    // The sequence setting (0 none, 1 record, 2 replay) and the button's text that shows it.
    void PonerGrabacion(int32_t modo);
    void AnyadirCPU();
    void EnviarChat();
    void AnyadirLineaChat(const TJugadorMenu& autor, const char16_t* texto);
    // The host's line in the chat of where its session listens, for the players it expects.
    void AnunciarEscucha();
    void AnyadirLineaLista(std::u16string linea);
    void Salir(const TEventoGUI& evento);

    CReceptorRedMenu* red = nullptr;
    TJugadorMenu* local = nullptr;
    int32_t segundosCuenta = 0;
    int32_t idHost = -1;
    uint32_t ultimaSincronizacion = 0;
    int32_t contadorCuenta = 0;
    int32_t etapaCuenta = 0;
    bool sesionAbandonada = false;
    bool primeraSincronizacion = false;
    bool eraHost = false;
    bool aceptado = false;
    FAleatorio15 aleatorio = nullptr;
};
