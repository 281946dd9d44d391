#include "app/ModoAplicacion.h"

#include <cstdio>

#include "app/Aplicacion.h"
#include "frontend/Configuracion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/ServiciosAplicacion.h"
#include "app/Ventana.h"
#include "base/Mensajes.h"

namespace {

CModoAplicacion* g_modo = nullptr;
int32_t g_tipoModo = kModoNinguno;
int32_t g_tipoPedido = kModoNinguno;
bool g_cambioPedido = false;

char g_partidaPendiente[kLongNombrePeticion] = "";
char g_secuenciaPendiente[kLongNombrePeticion] = "";
char g_secuenciaAltPendiente[kLongNombrePeticion] = "";

// Game requests made from the pending names.
constexpr int32_t kPeticionCargarPartida = 1;
constexpr int32_t kPeticionSecuencia = 2;
constexpr int32_t kPeticionSecuenciaAlt = 3;

void CopiarNombre(char (&destino)[kLongNombrePeticion], const char* nombre) {
    if (nombre != nullptr) {
        std::snprintf(destino, sizeof(destino), "%s", nombre);
    }
}

// Destroys the current mode; while it is being destroyed it is still the current one.
void DestruirModoActual() {
    delete g_modo;
    g_modo = nullptr;
}

// The mode becomes current with the settings that its default behaviour reads.
void HacerActual(CModoAplicacion* modo) {
    g_modo = modo;
    if (modo != nullptr) {
        CConfiguracion* config = DarConfiguracion();
        modo->VincularAjustes(&config->DISABLE_SPECIAL_KEYS, &config->PERFIL_INDEPENDIENTE);
    }
}

// The first pending name, in the order sequence, plain-variant sequence, saved game, becomes a
// request of the new game (and is emptied); false when none is pending.
bool PasarPeticionPendiente(CModoAplicacionJuego* juego) {
    struct TPendiente {
        char* nombre;
        int32_t peticion;
    };
    const TPendiente pendientes[] = {{g_secuenciaPendiente, kPeticionSecuencia},
                                     {g_secuenciaAltPendiente, kPeticionSecuenciaAlt},
                                     {g_partidaPendiente, kPeticionCargarPartida}};
    for (const TPendiente& pendiente : pendientes) {
        if (pendiente.nombre[0] != '\0') {
            juego->PonerPeticion(pendiente.peticion, pendiente.nombre, -1);
            pendiente.nombre[0] = '\0';
            return true;
        }
    }
    return false;
}

void IniciarModoMenu() {
    LiberarJugadoresPartida();
    const TServiciosAplicacion& servicios = DarServiciosAplicacion();
    // Without the network module the menus still run; only their network games cannot start.
    static_cast<void>(servicios.iniciarRed());
    CModoAplicacion* menu = servicios.crearModoMenu(DarDisplayDevice());
    HacerActual(menu);
    if (menu == nullptr || menu->Init(0) != 0) {
        // Without its menus the program has nothing to show: it ends.
        DestruirModoActual();
        g_tipoModo = kModoNinguno;
        MostrarMensaje("No pudo inicializar los menús", "Error", kMensajeError);
        SalirAplicacion();
    }
}

// The game mode that could not start has shown why: the player is back in the menus.
void VolverAlMenu() {
    DestruirModoActual();
    g_tipoModo = kModoMenu;
    IniciarModoMenu();
}

// Whether the settings' mission started; a network client waiting for its host has no world yet
// and still counts as started.
bool MisionIniciada(CModoAplicacionJuego* juego) {
    return juego->IniciarMision() == 0 || juego->HayMundoCargado();
}

void IniciarModoJuego() {
    // A profile that cannot be written keeps its old contents; the game starts all the same.
    static_cast<void>(GuardarPerfil());
    AplicarResolucionJuego();
    CModoAplicacionJuego* juego = DarServiciosAplicacion().crearModoJuego();
    HacerActual(juego);
    // A mode whose Init failed has lost its members, so nothing more may run on it.
    if (juego == nullptr || juego->Init(0) != 0) {
        VolverAlMenu();
        return;
    }
    if (!PasarPeticionPendiente(juego) && !MisionIniciada(juego)) {
        VolverAlMenu();
        return;
    }
    juego->Actualizar(0);
}

}  // namespace

TModoPantalla DarResolucionJuego(int32_t indice) {
    switch (indice) {
    case 1: return {800, 600, 0};
    case 2: return {1024, 768, 0};
    case 3: return {1280, 960, 0};
    case 4: return {1600, 1200, 0};
    default: return {640, 480, 0};
    }
}

void AplicarResolucionJuego() {
    const CConfiguracion* config = DarConfiguracion();
    if (!config->GAMEFS) {
        return;
    }
    const TModoPantalla modo = DarResolucionJuego(config->GAME_RES);
    // Without such a mode the game runs in the one the window has.
    static_cast<void>(
        DarVentana()->CambiarModoPantalla(modo.ancho, modo.alto, true, true, config->GAME_BPP));
}

int32_t CambiarModoAplicacion(int32_t tipo) {
    g_tipoPedido = tipo;
    g_cambioPedido = true;
    return tipo;
}

bool CambioModoPedido() {
    return g_cambioPedido;
}

void RealizarCambioModo() {
    if (!g_cambioPedido) {
        return;
    }
    g_cambioPedido = false;
    const int32_t tipo = g_tipoPedido;
    DestruirModoActual();
    g_tipoModo = tipo;
    if (tipo == kModoMenu) {
        IniciarModoMenu();
    } else if (tipo == kModoJuego) {
        IniciarModoJuego();
    }
}

CModoAplicacion* DarModoAplicacion() {
    return g_modo;
}

CModoAplicacionJuego* DarModoJuego() {
    return g_tipoModo == kModoJuego ? static_cast<CModoAplicacionJuego*>(g_modo) : nullptr;
}

void PonerModoAplicacion(CModoAplicacion* modo) {
    DestruirModoActual();
    HacerActual(modo);
}

void PonerTipoModo(int32_t tipo) {
    g_tipoModo = tipo;
}

int32_t DarTipoModo() {
    return g_tipoModo;
}

void AvisarCargaModo() {
    if (g_modo != nullptr) {
        g_modo->AvisoCarga();
    }
}

void PedirCargarPartida(const char* nombre) {
    CopiarNombre(g_partidaPendiente, nombre);
}

void PedirReproducirSecuencia(const char* nombre) {
    CopiarNombre(g_secuenciaPendiente, nombre);
}

void PedirReproducirSecuenciaAlt(const char* nombre) {
    CopiarNombre(g_secuenciaAltPendiente, nombre);
}

const char* DarPartidaPendiente() {
    return g_partidaPendiente;
}

const char* DarSecuenciaPendiente() {
    return g_secuenciaPendiente;
}

const char* DarSecuenciaAltPendiente() {
    return g_secuenciaAltPendiente;
}

void VaciarPeticionesPendientes() {
    g_partidaPendiente[0] = '\0';
    g_secuenciaPendiente[0] = '\0';
    g_secuenciaAltPendiente[0] = '\0';
}
