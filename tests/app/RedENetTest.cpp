// The network layer over ENet sessions, with a member in a second process: it joins, a message
// goes each way, its clean leave lands once among the lost players, and both sides count it.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "orders/ConexionDirectPlay.h"
#include "platform/NetTransport.h"
#include "platform/Time.h"
#include "tests/app/RedLoopback.h"

namespace {

constexpr uint32_t kEsperaMs = 5000;

using red_loopback::PuertoLibre;

bool Hasta(const std::function<bool()>& hecho) {
    return red_loopback::Hasta(kEsperaMs, hecho);
}

// The next player message, when one comes in time.
bool Recibir(int32_t& emisor, std::string& texto) {
    CBufferMensaje buffer;
    return Hasta([&] {
        if (RecibirMensajesRed(&emisor, buffer) != 0) {
            return false;
        }
        texto.assign(reinterpret_cast<const char*>(buffer.DarDatos()), buffer.DarLongitud());
        return true;
    });
}

int32_t Enviar(int32_t receptor, const std::string& texto) {
    CBufferMensaje buffer;
    if (buffer.Init(256) != 0) {
        return 1;
    }
    buffer.Escribir(texto.data(), static_cast<int32_t>(texto.size()));
    return EnviarMensajeRed(receptor, buffer, true);
}

bool Conectar(const char* texto) {
    PonerCreadorTransporteDirectPlay(plat::CreateNetTransport);
    return IniciarDirectPlay() == 0 && EnumerarProveedores() == 0 &&
           InicializarConexion(BuscarProveedorPorTipo(kProveedorTCPIP), texto) == 0;
}

// The guest's side; its exit code tells how far it got.
int Invitado(const char* texto) {
    if (!Conectar(texto)) {
        return 2;
    }
    if (!Hasta([] { return EnumerarSesiones() == 0 && NumSesiones() > 0; }) ||
        UnirseASesion(u"Bea", 0) != 0) {
        return 3;
    }
    int32_t emisor = 0;
    std::string respuesta;
    if (Enviar(1, "hola") != 0 || !Recibir(emisor, respuesta) || emisor != 1 ||
        respuesta != "adios") {
        return 4;
    }
    const bool contado = DarMensajesEnviados() == 1 && DarMensajesRecibidos() >= 1;
    CerrarSesionRed();
    TerminarDirectPlay();
    return contado ? 0 : 5;
}

TEST(RedENet, AForkedPeerJoinsTalksAndLeavesOnce) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "DIRECCION:127.0.0.1 PUERTO:%u", PuertoLibre());
    ASSERT_TRUE(Conectar(texto));
    // Forked before the session opens: a session services itself on a thread of its own, and
    // a child forked while that thread holds a lock would inherit the lock held for good.
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        _exit(Invitado(texto));
    }
    ASSERT_EQ(CrearSesion(u"Prueba", u"Ana", 4), 0);
    int32_t emisor = 0;
    std::string recibido;
    ASSERT_TRUE(Recibir(emisor, recibido));
    EXPECT_EQ(emisor, 2);
    EXPECT_EQ(recibido, "hola");
    EXPECT_EQ(NumJugadores(), 2);
    ASSERT_EQ(Enviar(2, "adios"), 0);
    CBufferMensaje resto;
    ASSERT_TRUE(Hasta([&] {
        RecibirMensajesRed(&emisor, resto);
        return NumJugadoresPerdidos() > 0;
    }));
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(NumJugadoresPerdidos(), 1);
    EXPECT_EQ(DarIdJugadorPerdido(0), 2);
    EXPECT_EQ(NumJugadores(), 1);
    EXPECT_EQ(DarMensajesEnviados(), 1);
    EXPECT_EQ(DarBytesEnviados(), 5);
    EXPECT_GE(DarMensajesRecibidos(), 1);
    EXPECT_EQ(DarEnviosFallidos(), 0);
    TerminarDirectPlay();
    PonerCreadorTransporteDirectPlay(nullptr);
}

}  // namespace
