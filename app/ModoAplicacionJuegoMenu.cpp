// The game mode's in-game menu, the end of a mission and of a game, and the chat lines' routes.
#include <algorithm>
#include <string>

#include "app/Aplicacion.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "app/GestorCursores.h"
#include "app/ModoAplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "interface/Camara.h"
#include "interface/ControladorMenusJuego.h"
#include "interface/InterfazJuego.h"
#include "orders/Aleatorio.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "orders/GrabadorReproductor.h"
#include "platform/Window.h"
#include "render/device/DisplayDevice.h"
#include "troops/Civilizacion.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace {

// The scroll speed of a VEL_SCROLL setting.
float VelocidadScroll(int32_t ajuste) {
    return float(ajuste + 3) * 0.4f;
}

// The notice of an ended mission: a catalogue mission speaks of its objectives.
struct TAvisoFin {
    const char* clave;
    int32_t voz;
};
constexpr TAvisoFin kAvisosFin[2][2] = {
    // Outside the catalogue: defeat, victory.
    {{"LTEXT_AVISO_DEFEAT", 12}, {"LTEXT_AVISO_VICTORY", 11}},
    // A catalogue mission: defeat, victory.
    {{"LTEXT_AVISO_OBJECTIVES_FAILED", 9}, {"LTEXT_AVISO_MISSION_COMPLETE", 10}},
};
// Notices, like every localized text, are cut to 255 characters.
constexpr int kLongAviso = 256;
constexpr int32_t kTipoMensajeAviso = 4;

// The recipient texts of a chat line's prefix, short and long, in the order they are tried.
struct TPrefijoChat {
    const char* clave;
    int32_t tipo;
};
constexpr TPrefijoChat kPrefijosChat[] = {
    {"LTEXT_CHAT_TODOS_S", CHAT_TODOS},       {"LTEXT_CHAT_TODOS_L", CHAT_TODOS},
    {"LTEXT_CHAT_ALIADOS_S", CHAT_ALIADOS},   {"LTEXT_CHAT_ALIADOS_L", CHAT_ALIADOS},
    {"LTEXT_CHAT_ENEMIGOS_S", CHAT_ENEMIGOS}, {"LTEXT_CHAT_ENEMIGOS_L", CHAT_ENEMIGOS},
};
constexpr int32_t kLongNombreChat = 256;
// The interface holds the end countdown while it shows something the player must see first.
constexpr uint32_t kInterfazEsperaFin = 0x800;

// The text copied into a buffer of that many characters, always terminated; nothing without
// room.
void CopiarNombre(char16_t* destino, int32_t tamano, const char16_t* origen) {
    if (destino == nullptr || tamano <= 0) {
        return;
    }
    int32_t i = 0;
    for (; origen != nullptr && origen[i] != u'\0' && i < tamano - 1; i++) {
        destino[i] = origen[i];
    }
    destino[i] = u'\0';
}

}  // namespace

// --- the in-game menu ---

int32_t CModoAplicacionJuego::AbrirMenuJuego(const char* nombre) {
    if ((flagsModo & JUEGO_MISION_TERMINADA) != 0) {
        return FinalizarPartida(victoria, true);
    }
    const bool yaAbierto = menuJuego != nullptr;
    menuJuego.reset();
    CDisplayDevice* display = renderContext != nullptr ? DarDisplayDevice() : nullptr;
    auto menu = std::make_unique<CControladorMenusJuego>();
    CGestorCursores* cursores = DarGestorCursores();
    cursores->PonerOculto(false);
    static_cast<void>(cursores->QuitarTooltip(-1));
    const int32_t resultado = menu->Iniciar(this, nombre, display);
    if (resultado != 0) {
        if (yaAbierto) VolverAlJuego();
        return resultado;
    }
    menuJuego = std::move(menu);
    static_cast<void>(cursores->QuitarTooltip(-1));
    if (interfaz == nullptr) {
        return 0;
    }
    interfaz->PonerDestinoEntrada(menuJuego->DarPantallas());
    if (yaAbierto) {
        return 0;
    }
    if (interfaz->HayPantallaRaiz() && !interfaz->PantallaRaizOculta()) {
        OcultarJuegoBajoMenu();
        flagsModo &= ~JUEGO_MENU_ABIERTO;
    } else {
        flagsModo |= JUEGO_MENU_ABIERTO;
    }
    return 0;
}

void CModoAplicacionJuego::OcultarJuegoBajoMenu() {
    interfaz->OcultarPantallaRaiz(true);
    interfaz->OcultarInterfaz(true, false, false);
}

// A new layout's screens show and take the input; a menu open over the game keeps both, and
// hides the panels again unless the player had hidden them before it opened.
void CModoAplicacionJuego::CubrirDisenyoConMenu() {
    if (menuJuego == nullptr || interfaz == nullptr) {
        return;
    }
    interfaz->PonerDestinoEntrada(menuJuego->DarPantallas());
    if ((flagsModo & JUEGO_MENU_ABIERTO) == 0) {
        OcultarJuegoBajoMenu();
    }
}

// The menu is made again for the new size.
void CModoAplicacionJuego::AjustarMenuJuego(int32_t /*ancho*/, int32_t /*alto*/) {
    if (menuJuego == nullptr) {
        return;
    }
    static_cast<void>(menuJuego->Reabrir());
    if (interfaz != nullptr) {
        interfaz->PonerDestinoEntrada(menuJuego->DarPantallas());
    }
}

// With the game's generator frozen: the menu's looks never move the lock-step sequence.
void CModoAplicacionJuego::ActualizarMenu(uint32_t tiempo) {
    if (menuJuego == nullptr) {
        return;
    }
    PonerAleatorioCongelado(true);
    menuJuego->Tick(tiempo);
    if (!menuJuego->EstaActivo()) {
        PedirVolverAlJuego();
    }
    PonerAleatorioCongelado(false);
}

// The interface comes back as the menu found it; the settings the menu may have changed apply.
void CModoAplicacionJuego::VolverAlJuego() {
    menuJuego.reset();
    if (interfaz == nullptr || !interfaz->EstaActiva()) {
        flagsModo &= ~JUEGO_MENU_ABIERTO;
        return;
    }
    const CConfiguracion* configuracion = DarConfiguracion();
    const bool ocultaAntes = (flagsModo & JUEGO_MENU_ABIERTO) != 0;
    interfaz->PonerVelocidadScroll(VelocidadScroll(configuracion->VEL_SCROLL));
    interfaz->RefrescarPaneles();
    if (camara != nullptr) {
        camara->distanciaExtra = float(configuracion->DISTANCIA_CAMARA);
        camara->vistaCambiada = true;
    }
    if (configuracion->SHOW_XTRA_INFO) {
        interfaz->MostrarPanelXtraInfo(false);
    }
    if ((flagsModo & JUEGO_MISION_TERMINADA) == 0) {
        interfaz->QuitarRotuloVictoria();
    }
    if (!ocultaAntes) {
        interfaz->OcultarInterfaz(false, false, false);
    }
    interfaz->PonerDestinoEntrada(nullptr);
    if (!ocultaAntes) {
        interfaz->OcultarPantallaRaiz(false);
    }
    flagsModo &= ~JUEGO_MENU_ABIERTO;
}

// The menu opens when closed, steps once and shows the dialog.
void CModoAplicacionJuego::AbrirDialogo(int32_t dialogo) {
    if (menuJuego == nullptr) {
        static_cast<void>(AbrirMenuJuego(nullptr));
    }
    if (menuJuego != nullptr) {
        menuJuego->Tick(0);
        menuJuego->MostrarDialogo(true, dialogo);
    }
}

bool CModoAplicacionJuego::PeticionCerrar() {
    if (DarConfiguracion()->DISABLE_SPECIAL_KEYS) {
        flagsModo &= ~JUEGO_SALIR_CONFIRMADO;
        return false;
    }
    const bool rechaza =
        interfaz != nullptr && (interfaz->DarFlagsInterfaz() & INTERFAZ_BLOQUEADA) != 0;
    if ((flagsModo & JUEGO_SALIR_CONFIRMADO) == 0 && !rechaza) {
        AbrirDialogo(DIALOGO_SALIDA_JUEGO);
    }
    return (flagsModo & JUEGO_SALIR_CONFIRMADO) != 0;
}

// A program started by a network lobby goes back to it at once: the window is closed again, as
// the player closed it, and now the mode lets it go. Any other leaves through the menus' closing
// screen, as a quit from the menus does.
void CModoAplicacionJuego::ConfirmarSalida() {
    if (!LanzadoPorLobby()) {
        DarConfiguracion()->mostrarPantallaFinal = true;
        CambiarModoAplicacion(kModoMenu);
        return;
    }
    flagsModo |= JUEGO_SALIR_CONFIRMADO;
    if (PeticionCerrar()) {
        plat::PostQuitMessage(0);
    }
}

void CModoAplicacionJuego::MostrarFinSecuencia() {
    AbrirDialogo(DIALOGO_FIN_SECUENCIA);
}

bool CModoAplicacionJuego::HayMundoCargado() const {
    return mundo != nullptr && mundo->EstaCargado();
}

void CModoAplicacionJuego::ReiniciarPartida() {
    CambiarModoAplicacion(kModoJuego);
}

// --- the end of the mission ---

void CModoAplicacionJuego::FinalizarMision(bool gano) {
    if (interfaz != nullptr) {
        interfaz->MostrarRotuloVictoria(gano);
    }
    cuentaFinal = kPasosCuentaFinal;
    flagsModo |= JUEGO_MISION_TERMINADA;
    victoria = gano;
    misionTerminada = true;
    AvisarFinMision(gano);
}

void CModoAplicacionJuego::AvisarFinMision(bool gano) {
    if (interfaz == nullptr) {
        return;
    }
    const bool catalogo = DarConfiguracion()->MisionCampanya != nullptr;
    const TAvisoFin& aviso = kAvisosFin[catalogo ? 1 : 0][gano ? 1 : 0];
    char16_t texto[kLongAviso];
    CopiarNombre(texto, kLongAviso, DarTexto(aviso.clave));
    interfaz->TocarVoz(aviso.voz);
    interfaz->AnyadirMensajeChat(kTipoMensajeAviso, u"", texto, nullptr);
}

// The dialog opens with the countdown's flag already cleared: the menu opened while it is set
// would end the game instead of asking.
void CModoAplicacionJuego::CuentaFinMision() {
    if (interfaz != nullptr && (interfaz->DarFlagsInterfaz() & kInterfazEsperaFin) != 0) {
        return;
    }
    if (--cuentaFinal > 0) {
        return;
    }
    flagsModo &= ~JUEGO_MISION_TERMINADA;
    CConfiguracion* configuracion = DarConfiguracion();
    if (configuracion->MisionCampanya != nullptr) {
        configuracion->victoria = victoria;
        // The closing fade is the mission's result screen: once it is in, the game ends.
        if (interfaz != nullptr) interfaz->ActivarCinemascopeFinMision();
        return;
    }
    AbrirDialogo(victoria ? DIALOGO_VICTORIA : DIALOGO_DERROTA);
}

int32_t CModoAplicacionJuego::FinalizarPartida(bool gano, bool volverMenus) {
    CConfiguracion* configuracion = DarConfiguracion();
    configuracion->resultadoRegistrado = true;
    configuracion->ObjetivosResultado.clear();
    CVectorDinamico<TObjetivoResultado> resultados;
    if (objetivos != nullptr && objetivos->CopiarResultados(&resultados)) {
        for (int32_t i = 0; i < resultados.DarNumElementos(); i++) {
            configuracion->ObjetivosResultado.push_back(resultados[i]);
        }
    }
    configuracion->victoria = gano;
    RellenarEstadisticas(gano);
    TerminarGrabacion();
    if (volverMenus) {
        CambiarModoAplicacion(kModoMenu);
    }
    MarcarVarianteCompletada(gano);
    if (configuracion->TipoPartida == kPartidaMision && !misionTerminada) {
        OlvidarResultados();
    }
    return 0;
}

// A variant once won stays won, whatever later games of it give.
void CModoAplicacionJuego::MarcarVarianteCompletada(bool gano) {
    const CConfiguracion* configuracion = DarConfiguracion();
    TMision* mision = configuracion->MisionCampanya;
    if (mision == nullptr || mision->variantes.DarNumElementos() == 0) {
        return;
    }
    const int32_t ultima = mision->variantes.DarNumElementos() - 1;
    TVarianteMision& variante =
        mision->variantes[std::clamp(configuracion->LEVEL_SP, int32_t(0), ultima)];
    if ((variante.flags & kVarianteCompletada) == 0 && gano) {
        variante.flags |= kVarianteCompletada;
    }
}

void CModoAplicacionJuego::OlvidarResultados() {
    CConfiguracion* configuracion = DarConfiguracion();
    configuracion->resultadoRegistrado = false;
    configuracion->ObjetivosResultado.clear();
    configuracion->EstadisticasJugadores.clear();
}

void CModoAplicacionJuego::VaciarEstadisticas() {
    DarConfiguracion()->EstadisticasJugadores.clear();
}

void CModoAplicacionJuego::AnyadirEstadistica(const TEstadisticaJugador& estadistica) {
    DarConfiguracion()->EstadisticasJugadores.push_back(estadistica);
}

// --- chat ---

int32_t CModoAplicacionJuego::DestinatarioChat(const char16_t* texto, int32_t* consumido,
                                               char16_t* nombre, int32_t tamano) const {
    int32_t blancos = 0;
    while (texto != nullptr && texto[blancos] == u' ') {
        ++blancos;
    }
    *consumido = 0;
    const std::u16string resto = texto != nullptr ? texto + blancos : u"";
    const size_t dosPuntos = resto.find(u':');
    if (dosPuntos != std::u16string::npos) {
        const std::u16string prefijo = resto.substr(0, dosPuntos);
        const int32_t usados = blancos + int32_t(dosPuntos) + 1;
        if (mundo != nullptr && mundo->BuscarCivilizacionPorNombre(prefijo.c_str()) != nullptr) {
            CopiarNombre(nombre, tamano, prefijo.c_str());
            *consumido = usados;
            return CHAT_JUGADOR;
        }
        for (const TPrefijoChat& candidato : kPrefijosChat) {
            if (CompararAnchoSinMayusculas(prefijo.c_str(), DarTexto(candidato.clave)) == 0) {
                *consumido = usados;
                return candidato.tipo;
            }
        }
    }
    if (interfaz == nullptr) {
        return CHAT_TODOS;
    }
    const int32_t actual = interfaz->DarDestinatarioChat();
    const int32_t tipo = actual == CHAT_ALTERNATIVO ? interfaz->DarDestinatarioAlternativo() : actual;
    if (tipo == CHAT_JUGADOR) {
        CopiarNombre(nombre, tamano, interfaz->DarNombreDestinatario());
    }
    return tipo;
}

void CModoAplicacionJuego::EnviarChat(const char16_t* texto) {
    if (gestorRed == nullptr || texto == nullptr || texto[0] == u'\0') {
        return;
    }
    char16_t destinatario[kLongNombreChat] = u"";
    int32_t consumido = 0;
    const int32_t tipo = DestinatarioChat(texto, &consumido, destinatario, kLongNombreChat);
    const CCivilizacion* local = DarCivilizacionLocal(0);
    gestorRed->DarOrdenMensajeChat(texto + consumido, local != nullptr ? local->DarNombreAncho() : u"",
                                   destinatario, tipo);
}
