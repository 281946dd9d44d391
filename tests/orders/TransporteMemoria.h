/*
 * Stands in for the DirectPlay transport so the network layer can be tested without a network. A
 * test sets results and queues replies or messages, runs the layer, and then reads what was asked
 * of the transport. Sessions, names and sends are stored as copies, and received messages leave
 * their queue in order of arrival.
 */
#pragma once
// A transport in memory for the network layer's tests: it records what the layer asks of it and
// answers from what the test has queued.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "orders/TransporteDirectPlay.h"

class CTransporteMemoria : public CTransporteDirectPlay {
public:
    struct TEnvio {
        int32_t receptor = 0;
        std::vector<uint8_t> datos;
        bool garantizado = false;
    };

    // What the test sets.
    std::vector<std::string> direccionesLocales = {"192.168.1.20", "10.1.2.3"};
    // Each enumeration takes the front entry. With none left it still succeeds, but finds no
    // sessions.
    std::deque<std::vector<TSesionRed>> respuestas;  // one entry per enumeration
    std::deque<TMensajeRed> entrantes;
    // These failures come before any queued message: with 2 here and one message waiting, Recibir
    // gives Fallida twice and then the message.
    int32_t fallidasPendientes = 0;
    std::vector<TJugadorRed> jugadores;
    int32_t idLocal = 1;
    // Any value but 0 makes creating, joining and changing the description fail with it, and the
    // stored session stays as it was.
    int32_t resultadoSesion = 0;
    int32_t resultadoEnvio = 0;
    int32_t idHost = 0;

    // What the layer did.
    std::string direccion;
    uint16_t puerto = 0;
    int32_t enumeraciones = 0;
    std::vector<TSesionRed> buscadas;
    TSesionRed sesion;
    std::u16string jugador;
    bool unido = false;
    int32_t cierres = 0;
    std::vector<TEnvio> envios;

    // The address must not be null, as it is assigned to a std::string.
    int32_t InicializarConexion(const char* nuevaDireccion, uint16_t nuevoPuerto) override {
        direccion = nuevaDireccion;
        puerto = nuevoPuerto;
        return 0;
    }
    void DarDireccionesLocales(std::vector<std::string>& direcciones) override {
        direcciones = direccionesLocales;
    }
    int32_t EnumerarSesiones(const TSesionRed& buscada,
                             std::vector<TSesionRed>& sesiones) override {
        enumeraciones++;
        buscadas.push_back(buscada);
        sesiones.clear();
        if (!respuestas.empty()) {
            sesiones = respuestas.front();
            respuestas.pop_front();
        }
        return 0;
    }
    int32_t CrearSesion(const TSesionRed& nueva, const char16_t* nombre, int32_t* id) override {
        return Abrir(nueva, nombre, id, false);
    }
    int32_t UnirseASesion(const TSesionRed& nueva, const char16_t* nombre, int32_t* id) override {
        return Abrir(nueva, nombre, id, true);
    }
    // Only counted: the session, the player's name and the joined mark stay readable after a
    // close.
    void CerrarSesion() override { cierres++; }
    int32_t DarDescripcion(TSesionRed& actual) override {
        actual = sesion;
        return 0;
    }
    int32_t PonerDescripcion(const TSesionRed& nueva) override {
        if (resultadoSesion != 0) {
            return resultadoSesion;
        }
        sesion = nueva;
        return 0;
    }
    int32_t EnumerarJugadores(std::vector<TJugadorRed>& lista) override {
        lista = jugadores;
        return 0;
    }
    int32_t PonerNombreJugador(const char16_t* nombre) override {
        jugador = nombre;
        return 0;
    }
    int32_t Enviar(int32_t receptor, const uint8_t* datos, int32_t tamano,
                   bool garantizado) override {
        // A refused send leaves no trace in envios. An accepted one copies the bytes, so the
        // caller may reuse its buffer at once.
        if (resultadoEnvio == 0) {
            envios.push_back({receptor, std::vector<uint8_t>(datos, datos + tamano), garantizado});
        }
        return resultadoEnvio;
    }
    int32_t DarIdHost() override { return idHost; }
    ERecepcionRed Recibir(TMensajeRed& mensaje) override {
        if (fallidasPendientes > 0) {
            fallidasPendientes--;
            return ERecepcionRed::Fallida;
        }
        if (entrantes.empty()) {
            return ERecepcionRed::Ninguna;
        }
        mensaje = entrantes.front();
        entrantes.pop_front();
        return ERecepcionRed::Mensaje;
    }

    // Queues a player message or a system message.
    void Llega(int32_t emisor, std::vector<uint8_t> datos) {
        // The receiver is idLocal as it stands now, so a test that changes the local id must do so
        // before queuing.
        entrantes.push_back(TMensajeRed{emisor, idLocal, std::move(datos)});
    }
    void LlegaSistema(uint32_t tipo, int32_t id) {
        // A system message takes the same queue as the players' and differs by its sender,
        // kIdSistema.
        Llega(kIdSistema, CrearMensajeSistema(tipo, id));
    }

private:
    // Shared by creating and joining, which differ in the unido mark alone. On failure neither the
    // fields nor *id are touched.
    int32_t Abrir(const TSesionRed& nueva, const char16_t* nombre, int32_t* id, bool uniendose) {
        if (resultadoSesion != 0) {
            return resultadoSesion;
        }
        sesion = nueva;
        jugador = nombre;
        unido = uniendose;
        *id = idLocal;
        return 0;
    }
};
