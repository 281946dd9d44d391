// The navigation between the front end's menus: by the current menu's code and the name of the
// control that sent the event, the first row of the table that fits decides.
#include "base/Texto.h"
#include "frontend/GestorMenus.h"
#include "frontend/ModoAplicacionMenu.h"
#include "gui/VentanaGUI.h"
#include "orders/ConexionDirectPlay.h"

namespace {

// What an event must be for a row.
enum class ECondicion {
    Activacion,  // a click: bit 0 of the value
    Cualquiera,  // any event of that sender
    Valor2,      // a menu said it is done (a profile was chosen), whatever the sender
    Otro,        // any event at all; the row comes after those of its menu
};

enum class EAccion {
    Menu,             // the row's menu
    AbrirSalida,      // the exit confirmation
    CerrarSalida,
    ConfirmarSalida,
    PerfilElegido,    // the network setup inside a session, else the main menu
    SalirEstadisticas,
    ReiniciarRed,     // DirectPlay started again, then the row's menu
    CerrarSesion,     // the session left, then the row's menu
    PasarMenu,        // handed to the current menu
};

struct TFilaNavegacion {
    int32_t codigo;
    const char* origen;
    ECondicion condicion;
    EAccion accion;
    int32_t destino;
};

constexpr ECondicion kClick = ECondicion::Activacion;

constexpr TFilaNavegacion kNavegacion[] = {
    {MENU_PRINCIPAL, "SinglePlayer", kClick, EAccion::Menu, MENU_SINGLE_PLAYER},
    {MENU_PRINCIPAL, "MultiPlayer", kClick, EAccion::Menu, MENU_MULTIPLAYER},
    {MENU_PRINCIPAL, "Credits", kClick, EAccion::Menu, MENU_CREDITS},
    {MENU_PRINCIPAL, "Opciones", kClick, EAccion::Menu, MENU_OPCIONES},
    {MENU_PRINCIPAL, "Salir", kClick, EAccion::AbrirSalida, -1},
    {MENU_PRINCIPAL, "CancelarDialogo", kClick, EAccion::CerrarSalida, -1},
    {MENU_PRINCIPAL, "AceptarDialogo", kClick, EAccion::ConfirmarSalida, -1},
    {MENU_SINGLE_PLAYER, "Salir", kClick, EAccion::Menu, MENU_PRINCIPAL},
    {MENU_SINGLE_PLAYER, "NuevaPartida", kClick, EAccion::Menu, MENU_PARTIDA_SINGLE},
    {MENU_SINGLE_PLAYER, "CargarMision", kClick, EAccion::Menu, MENU_CARGAR_CONFIG},
    {MENU_SINGLE_PLAYER, "Skirmish", kClick, EAccion::Menu, MENU_SKIRMISH},
    {MENU_SINGLE_PLAYER, "CargarPartida", kClick, EAccion::Menu, MENU_CARGAR_PARTIDA},
    {MENU_SINGLE_PLAYER, "CargarSecuencia", kClick, EAccion::Menu, MENU_CARGAR_SECUENCIA},
    {MENU_SINGLE_PLAYER, "CargarSecuenciaSIN", kClick, EAccion::Menu, MENU_CARGAR_SECUENCIA_SIN},
    {MENU_CARGAR_PARTIDA, "Salir", kClick, EAccion::Menu, MENU_SINGLE_PLAYER},
    {MENU_SKIRMISH, "Salir", kClick, EAccion::Menu, MENU_SINGLE_PLAYER},
    {MENU_PARTIDA_SINGLE, "Salir", kClick, EAccion::Menu, MENU_SINGLE_PLAYER},
    {MENU_CARGAR_CONFIG, "Salir", kClick, EAccion::Menu, MENU_SINGLE_PLAYER},
    {MENU_CARGAR_SECUENCIA, "Salir", ECondicion::Cualquiera, EAccion::Menu, MENU_SINGLE_PLAYER},
    {MENU_CARGAR_SECUENCIA_SIN, "Salir", ECondicion::Cualquiera, EAccion::Menu,
     MENU_SINGLE_PLAYER},
    {MENU_MULTIPLAYER, "Salir", kClick, EAccion::Menu, MENU_PRINCIPAL},
    // The multiplayer menu passes an event on only once a connection was made.
    {MENU_MULTIPLAYER, nullptr, ECondicion::Otro, EAccion::Menu, MENU_PARTIDAS},
    {MENU_CREDITS, "Salir", kClick, EAccion::Menu, MENU_PRINCIPAL},
    {MENU_OPCIONES, "Salir", kClick, EAccion::Menu, MENU_PRINCIPAL},
    {MENU_OPCIONES, "Atras", kClick, EAccion::Menu, MENU_PRINCIPAL},
    {MENU_OPCIONES, "OpcionesVideo", kClick, EAccion::Menu, MENU_OPCIONES_VIDEO},
    {MENU_OPCIONES, "OpcionesSonido", kClick, EAccion::Menu, MENU_OPCIONES_SONIDO},
    {MENU_OPCIONES, "OpcionesJuego", kClick, EAccion::Menu, MENU_OPCIONES_JUEGO},
    {MENU_OPCIONES, "Perfiles", kClick, EAccion::Menu, MENU_PERFILES},
    {MENU_ESTADISTICAS, "Salir", kClick, EAccion::SalirEstadisticas, MENU_PRINCIPAL},
    {MENU_ESTADISTICAS_SINGLE, "Salir", kClick, EAccion::Menu, MENU_PARTIDA_SINGLE},
    {MENU_PERFILES, "Salir", kClick, EAccion::Menu, MENU_OPCIONES},
    {MENU_PERFILES, "Aceptar", kClick, EAccion::PerfilElegido, -1},
    {MENU_PERFILES, nullptr, ECondicion::Valor2, EAccion::PerfilElegido, -1},
    {MENU_PERFILES, "SalirJuego", ECondicion::Cualquiera, EAccion::AbrirSalida, -1},
    {MENU_PERFILES, "CancelarDialogo", ECondicion::Cualquiera, EAccion::CerrarSalida, -1},
    {MENU_PERFILES, "AceptarDialogo", ECondicion::Cualquiera, EAccion::ConfirmarSalida, -1},
    {MENU_PARTIDAS, "Salir", kClick, EAccion::ReiniciarRed, MENU_MULTIPLAYER},
    // Passed on after a session was created or joined.
    {MENU_PARTIDAS, nullptr, ECondicion::Otro, EAccion::Menu, MENU_PARTIDA_RED},
    {MENU_PARTIDA_RED, "Salir", kClick, EAccion::CerrarSesion, MENU_PARTIDAS},
    {MENU_OPCIONES_VIDEO, "Salir", kClick, EAccion::Menu, MENU_OPCIONES},
    {MENU_OPCIONES_VIDEO, "Atras", kClick, EAccion::Menu, MENU_OPCIONES},
    {MENU_OPCIONES_VIDEO, "AdvancedOptions", kClick, EAccion::Menu, MENU_OPCIONES_AVANZADAS_VIDEO},
    {MENU_OPCIONES_SONIDO, "Salir", kClick, EAccion::Menu, MENU_OPCIONES},
    {MENU_OPCIONES_SONIDO, "Atras", kClick, EAccion::Menu, MENU_OPCIONES},
    {MENU_OPCIONES_JUEGO, "Salir", kClick, EAccion::Menu, MENU_OPCIONES},
    {MENU_OPCIONES_JUEGO, "Atras", kClick, EAccion::Menu, MENU_OPCIONES},
    {MENU_OPCIONES_AVANZADAS_VIDEO, "Salir", kClick, EAccion::Menu, MENU_OPCIONES_VIDEO},
    {MENU_OPCIONES_AVANZADAS_VIDEO, "Atras", kClick, EAccion::Menu, MENU_OPCIONES_VIDEO},
    {MENU_FINAL_DEMO, nullptr, ECondicion::Otro, EAccion::PasarMenu, -1},
};

bool Cumple(const TFilaNavegacion& fila, const TEventoGUI& evento) {
    const char* nombre = evento.origen->DarNombre();
    const bool deOrigen = fila.origen == nullptr || CompararSinMayusculas(fila.origen, nombre) == 0;
    switch (fila.condicion) {
    case ECondicion::Activacion: return deOrigen && (evento.valor & 1) != 0;
    case ECondicion::Cualquiera: return deOrigen;
    case ECondicion::Valor2: return evento.valor == 2;
    case ECondicion::Otro: return true;
    }
    return false;
}

const TFilaNavegacion* BuscarFila(int32_t codigo, const TEventoGUI& evento) {
    for (const TFilaNavegacion& fila : kNavegacion) {
        if (fila.codigo == codigo && Cumple(fila, evento)) {
            return &fila;
        }
    }
    return nullptr;
}

// The save menu stacked over the results is its "Salir" button's parent.
bool EnMenuGrabarSecuencia(const TEventoGUI& evento) {
    const CVentanaGUI* padre = evento.origen->DarPadre();
    return padre != nullptr &&
           CompararSinMayusculas(padre->DarNombre(), "MenuGrabarSecuenciaFinal") == 0;
}

}  // namespace

void CGestorMenus::Navegar(const TEventoGUI& evento) {
    const TFilaNavegacion* fila = BuscarFila(DarCodigoActual(), evento);
    if (fila == nullptr) {
        return;
    }
    int32_t destino = fila->destino;
    switch (fila->accion) {
    case EAccion::Menu: break;
    case EAccion::AbrirSalida: MostrarDialogoSalida(true); return;
    case EAccion::CerrarSalida: MostrarDialogoSalida(false); return;
    case EAccion::ConfirmarSalida: ConfirmarSalida(); return;
    case EAccion::PerfilElegido:
        destino = RedIniciada() && EnSesionRed() ? MENU_PARTIDA_RED : MENU_PRINCIPAL;
        break;
    case EAccion::SalirEstadisticas:
        if (EnMenuGrabarSecuencia(evento) && DarModo() != nullptr) {
            DarModo()->PedirDesapilar();
            return;
        }
        break;
    case EAccion::ReiniciarRed:
        // Without the network layer the multiplayer menu says so itself.
        static_cast<void>(IniciarDirectPlay());
        break;
    case EAccion::CerrarSesion: CerrarSesionRed(); break;
    case EAccion::PasarMenu:
        if (CVentanaGUI* actual = DarMenuActual()) {
            reenviando = true;
            static_cast<void>(actual->NotificarEvento(evento));
            reenviando = false;
        }
        return;
    }
    PedirMenu(DarNombreMenu(destino), destino);
}
