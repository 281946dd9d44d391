/*
 * Adapts a NetSession to the interface the network layer calls. A call converts its arguments to
 * the platform's types, forwards to the one session the object holds, and turns the outcome into 0
 * for success or 1 for failure. Info and Description carry a session's description across in the
 * two directions field by field, so a new field must go into both. Recibir is the way in for both
 * players' data and session notices, which it reshapes into one kind of message.
 */
#pragma once
// The network layer's transport (CTransporteDirectPlay) over a network session: what DirectPlay
// did for the layer. Only the shell includes this header, to plug the transport in with
// PonerCreadorTransporteDirectPlay(plat::CreateNetTransport); the platform layer itself never
// sees the simulation.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "orders/TransporteDirectPlay.h"
#include "platform/Net.h"

namespace plat {

class NetTransport final : public CTransporteDirectPlay {
public:
    // How long a join may take.
    static constexpr uint32_t kJoinTimeoutMs = 5000;

    int32_t InicializarConexion(const char* direccion, uint16_t puerto) override {
        // A null address goes on as an empty string, since Configure is not handed null.
        return session.Configure(direccion ? direccion : "", puerto) ? 0 : 1;
    }
    void DarDireccionesLocales(std::vector<std::string>& direcciones) override {
        direcciones = LocalAddresses();
    }
    int32_t EnumerarSesiones(const TSesionRed& buscada,
                             std::vector<TSesionRed>& sesiones) override {
        std::vector<NetSessionInfo> found;
        // Only the application goes into the search; the version is compared below. With version 3
        // wanted and answers of versions 3, 4 and 3, the caller gets two sessions. A failed search
        // returns before the clear, so the caller's list keeps its old contents.
        if (!session.Enumerate(Info(buscada).application, found)) {
            return 1;
        }
        sesiones.clear();
        for (const NetSessionInfo& info : found) {
            if (info.version == buscada.version) {
                sesiones.push_back(Description(info));
            }
        }
        return 0;
    }
    int32_t CrearSesion(const TSesionRed& sesion, const char16_t* jugador, int32_t* id) override {
        // Host runs while the arguments are evaluated, so Opened reads the local id after the
        // attempt, not before it.
        return Opened(session.Host(Info(sesion), Name(jugador)), id);
    }
    int32_t UnirseASesion(const TSesionRed& sesion, const char16_t* jugador,
                          int32_t* id) override {
        return Opened(session.Join(Info(sesion), Name(jugador), kJoinTimeoutMs), id);
    }
    void CerrarSesion() override { session.Leave(); }
    int32_t DarDescripcion(TSesionRed& sesion) override {
        sesion = Description(session.SessionInfo());
        return 0;
    }
    int32_t PonerDescripcion(const TSesionRed& sesion) override {
        return session.SetSessionInfo(Info(sesion)) ? 0 : 1;
    }
    int32_t EnumerarJugadores(std::vector<TJugadorRed>& jugadores) override {
        // Outside a session this fails and leaves the caller's list untouched.
        if (!session.InSession()) {
            return 1;
        }
        jugadores.clear();
        for (const NetPlayer& player : session.Players()) {
            TJugadorRed jugador;
            jugador.id = player.id;
            CopyName(jugador.nombre, player.name);
            jugadores.push_back(jugador);
        }
        return 0;
    }
    int32_t PonerNombreJugador(const char16_t* nombre) override {
        return session.Rename(Name(nombre)) ? 0 : 1;
    }
    int32_t Enviar(int32_t receptor, const uint8_t* datos, int32_t tamano,
                   bool garantizado) override {
        // The sign is tested before the cast: a tamano of -1 would turn into an enormous size_t.
        // The && keeps Send from running at all in that case.
        return tamano >= 0 && session.Send(receptor, datos, static_cast<size_t>(tamano),
                                           garantizado)
                   ? 0
                   : 1;
    }
    int32_t DarIdHost() override { return session.HostId(); }
    ERecepcionRed Recibir(TMensajeRed& mensaje) override {
        NetMessage received;
        // Nothing and Dropped return before mensaje is written, so the caller may read it only
        // after ERecepcionRed::Mensaje.
        switch (session.Receive(received)) {
        case NetReceive::Nothing: return ERecepcionRed::Ninguna;
        case NetReceive::Dropped: return ERecepcionRed::Fallida;
        case NetReceive::Message: break;
        }
        mensaje.emisor = received.from;
        mensaje.receptor = received.to;
        // Ordinary data is moved out, as received dies with this call. A notice is rebuilt as a
        // system message about received.player; its enum value is passed as a plain number, so
        // renumbering NetNotice changes what the layer receives.
        mensaje.datos = received.notice == NetNotice::None
                            ? std::move(received.data)
                            : CrearMensajeSistema(static_cast<uint32_t>(received.notice),
                                                  received.player);
        return ERecepcionRed::Mensaje;
    }

private:
    static std::u16string Name(const char16_t* text) { return text ? text : u""; }
    // Keeps at most kMaxNombreRed - 1 units, leaving room for the terminator, which
    // std::u16string::copy does not write. Taking the array by reference makes the compiler check
    // its length.
    static void CopyName(char16_t (&out)[kMaxNombreRed], const std::u16string& name) {
        const size_t count = std::min<size_t>(name.size(), kMaxNombreRed - 1);
        name.copy(out, count);
        out[count] = u'\0';
    }
    static NetSessionInfo Info(const TSesionRed& sesion) {
        NetSessionInfo info;
        // The length comes from the 16-byte array on the platform side, here and in Description,
        // so aplicacion must hold at least that many bytes.
        std::memcpy(info.application.data(), sesion.aplicacion, info.application.size());
        info.version = sesion.version;
        info.flags = sesion.flags;
        info.maxPlayers = sesion.maxJugadores;
        info.currentPlayers = sesion.jugadoresActuales;
        info.address = sesion.direccion;
        info.port = sesion.puerto;
        info.name = Name(sesion.nombre);
        return info;
    }
    static TSesionRed Description(const NetSessionInfo& info) {
        TSesionRed sesion;
        std::memcpy(sesion.aplicacion, info.application.data(), info.application.size());
        sesion.version = info.version;
        sesion.flags = info.flags;
        sesion.maxJugadores = info.maxPlayers;
        sesion.jugadoresActuales = info.currentPlayers;
        sesion.direccion = info.address;
        sesion.puerto = info.port;
        CopyName(sesion.nombre, info.name);
        return sesion;
    }
    // Writes the id whether or not the session opened, so id must not be null and its value means
    // something only when the result is 0.
    int32_t Opened(bool opened, int32_t* id) const {
        *id = session.LocalId();
        return opened ? 0 : 1;
    }

    NetSession session;
};

// The shell's creation function for the network layer.
inline CTransporteDirectPlay* CreateNetTransport() {
    // Gives null instead of throwing when memory runs out. The object belongs to whoever receives
    // the pointer.
    return new (std::nothrow) NetTransport();
}

}  // namespace plat
