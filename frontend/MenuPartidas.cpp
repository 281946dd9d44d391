/*
 * Runs the window where a player finds, joins or creates a network session. Tick enumerates
 * sessions periodically and RefrescarSesiones rebuilds the list from them, while seleccion keeps
 * the chosen line between events. IndiceSesion turns that line back into a session index by its
 * name, which Unir needs before joining. Crear and Unir hand their event to the controller only
 * after the session call succeeds; otherwise the window stays.
 */
#include "frontend/MenuPartidas.h"

#include <string>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "frontend/Configuracion.h"
#include "frontend/JugadorMenu.h"
#include "frontend/ServiciosShell.h"
#include "gui/ListBoxGUI.h"
#include "orders/ConexionDirectPlay.h"

namespace {

constexpr const char* kSesiones = "ListaSesiones";
constexpr const char* kNombreSesion = "EdNombreSesion";
constexpr const char* kNombreMaquina = "EdNombreMaquina";

}  // namespace

void CMenuPartidas::HijosCreados() {
    CMenuVentana::HijosCreados();
    ultimoIntento = 0;
    seleccion = -1;
    const CConfiguracion* config = DarConfiguracion();
    // A stored session name wins; without one, the default text is formatted with the player's
    // name.
    const std::u16string sesion =
        config->PARTIDA_MP[0] != u'\0'
            ? std::u16string(config->PARTIDA_MP)
            : FormatearTextoMenu(::DarTexto("LTEXT_NOMBRE_PARTIDA_DEFAULT"), config->NOMBRE_SKIRMISH);
    PonerTextoHijo(kNombreSesion, sesion.c_str());
    PonerTextoHijo(kNombreMaquina, config->NOMBRE_SKIRMISH);
}

void CMenuPartidas::Activar() {
    CMenuVentana::Activar();
    // An error popup left open would make NotificarEvento swallow the window's events.
    CerrarPopup(kTipoError);
    RefrescarSesiones();
}

void CMenuPartidas::Tick(uint32_t tiempo) {
    if (tiempo - ultimoIntento > kPeriodoEnumeracion) {
        if (EnumerarSesiones() == 0) {
            RefrescarSesiones();
        }
        // Updated even when the enumeration returns non-zero, so a failed attempt waits a full
        // period before the next one.
        ultimoIntento = tiempo;
    }
    CMenuVentana::Tick(tiempo);
}

bool CMenuPartidas::Abierta(int32_t indice) {
    // The range test comes first, so an index of -1, meaning no session, gives false without
    // reaching SesionCerrada.
    return indice >= 0 && indice < NumSesiones() && !SesionCerrada(indice);
}

int32_t CMenuPartidas::IndiceSesion(int32_t linea) const {
    const auto* lista = Hijo<CListBoxGUI>(kSesiones);
    const char16_t* nombre = lista != nullptr ? lista->DarValorLinea(linea) : nullptr;
    if (nombre == nullptr) {
        return -1;
    }
    char16_t limpio[CConfiguracion::kLongTexto];
    CopiarAncho(limpio, nombre, CConfiguracion::kLongTexto);
    char16_t buscado[CConfiguracion::kLongTexto];
    // The line's value is cleaned and then compared ignoring case, so "Sala" finds "SALA". If
    // several sessions match, the first is returned.
    LimpiarTextoAncho(buscado, limpio, false);
    for (int32_t i = 0; i < NumSesiones(); i++) {
        if (CompararAnchoSinMayusculas(DarNombreSesion(i), buscado) == 0) {
            return i;
        }
    }
    return -1;
}

void CMenuPartidas::RefrescarSesiones() {
    auto* lista = Hijo<CListBoxGUI>(kSesiones);
    if (lista == nullptr) {
        return;
    }
    const char16_t* anterior = lista->DarValorLinea(-1);
    // Copied into a string because the list is emptied next and its lines' values go with it.
    const std::u16string recordada = anterior != nullptr ? anterior : u"";
    lista->Vaciar();
    int32_t elegida = -1;
    for (int32_t i = 0; i < NumSesiones(); i++) {
        const std::u16string nombre = DarNombreSesion(i);
        // The asterisk marks a closed session in the visible text only; the value keeps the bare
        // name, so IndiceSesion can still match it.
        const std::u16string texto = Abierta(i) ? nombre : nombre + u"*";
        lista->AnyadirLinea(CrearLineaListBox(texto.c_str(), nombre.c_str(), i));
        // The previous choice is kept even if that session has closed meanwhile; "Unir" is then
        // disabled below.
        if (!recordada.empty() && nombre == recordada) {
            elegida = i;
        }
    }
    // Runs only when the previous choice is gone, and stops at the first open session: closed,
    // open, open gives 1. If all are closed, elegida stays at -1.
    for (int32_t i = 0; elegida < 0 && i < NumSesiones(); i++) {
        elegida = Abierta(i) ? i : -1;
    }
    seleccion = elegida;
    if (elegida >= 0) {
        lista->Seleccionar(elegida, false);
    }
    // Here seleccion can serve directly as a session index, since the loop above has just added
    // one line per session in the same order.
    HabilitarHijo("Unir", NumSesiones() > 0 && Abierta(seleccion));
}

std::u16string CMenuPartidas::TextoLimpio(const char* control) const {
    const CControlGUI* edit = BuscarHijo(control);
    char16_t texto[CConfiguracion::kLongTexto];
    CopiarAncho(texto, edit != nullptr ? edit->DarTexto() : nullptr, CConfiguracion::kLongTexto);
    char16_t limpio[CConfiguracion::kLongTexto];
    return LimpiarTextoAncho(limpio, texto, false);
}

void CMenuPartidas::Error(const char* clave) {
    static_cast<void>(AbrirPopup(kTipoError, 1, "DialogoError", clave));
}

void CMenuPartidas::Crear(const TEventoGUI& evento) {
    const std::u16string sesion = TextoLimpio(kNombreSesion);
    const std::u16string jugador = TextoLimpio(kNombreMaquina);
    // The test is on the cleaned text, so a name that cleaning leaves empty is refused as well.
    if (sesion.empty() || jugador.empty()) {
        Error("LTEXT_ERROR_CANT_CREATE");
        return;
    }
    CConfiguracion* config = DarConfiguracion();
    CopiarAncho(config->PARTIDA_MP, sesion.c_str(), CConfiguracion::kLongTexto);
    CopiarAncho(config->NOMBRE_SKIRMISH, jugador.c_str(), CConfiguracion::kLongTexto);
    const int32_t resultado = CrearSesion(sesion.c_str(), jugador.c_str(), kMaxJugadoresSesion);
    if (resultado == 1) {
        Error("LTEXT_ERROR_CANT_CREATE");
        return;
    }
    // The names typed here are the profile's from now on.
    static_cast<void>(DarServiciosShell()->GuardarPerfil());
    // Three outcomes: 1 shows the error and saves nothing, 0 saves the profile and moves on, and
    // other results save the profile but stay in this window.
    if (resultado == 0) {
        static_cast<void>(PasarAlControlador(evento));
    }
}

void CMenuPartidas::Unir(const TEventoGUI& evento) {
    const int32_t indice = IndiceSesion(seleccion);
    const std::u16string jugador = TextoLimpio(kNombreMaquina);
    CopiarAncho(DarConfiguracion()->NOMBRE_SKIRMISH, jugador.c_str(), CConfiguracion::kLongTexto);
    // The order matters: joining is attempted only with a player name and an open session. The
    // check is repeated here because activating a list line arrives without going through the
    // "Unir" button.
    if (jugador.empty() || !Abierta(indice) || UnirseASesion(jugador.c_str(), indice) != 0) {
        Error("LTEXT_ERROR_CANT_JOIN");
        return;
    }
    static_cast<void>(PasarAlControlador(evento));
}

bool CMenuPartidas::NotificarEvento(const TEventoGUI& evento) {
    const bool clic = EsActivacion(evento);
    // While the error popup is open, events stop here, and only a click on its accept button
    // closes it.
    if (DarTipoPopup() == kTipoError) {
        if (DeControl(evento, "AceptarDialogo") && clic) CerrarPopup(kTipoError);
        return true;
    }
    if (DeControl(evento, "Salir")) {
        return clic ? PasarAlControlador(evento) : true;
    }
    if ((DeControl(evento, "CrearPartida") && clic) ||
        (DeControl(evento, kNombreSesion) && evento.tipo == kEventoAceptar)) {
        Crear(evento);
    } else if (DeControl(evento, "Unir") && clic) {
        Unir(evento);
    } else if (DeControl(evento, kSesiones) && evento.valor == kListaClick) {
        const auto* lista = Hijo<CListBoxGUI>(kSesiones);
        seleccion = lista != nullptr ? lista->DarSeleccion() : -1;
        // The new selection is a line number, so it goes through IndiceSesion before being tested
        // as a session.
        HabilitarHijo("Unir", Abierta(IndiceSesion(seleccion)));
    } else if (DeControl(evento, kSesiones) && evento.valor == kListaActivada) {
        Unir(evento);
    }
    // Unhandled events count as consumed; the controller sees only those passed to it explicitly
    // by "Salir", Crear or Unir.
    return true;
}
