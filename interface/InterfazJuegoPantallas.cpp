// What the interface puts on the screen for scripts, the game mode and the network layer: the
// tutorial panel and tips, the subtitle, the victory label, the clock and the script timer, the
// network start and replay screens, the chat prompt, and which entity lies under the pointer.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/GestorMemoria.h"
#include "frontend/ServiciosShell.h"
#include "gui/ControlGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/LectorGUI.h"
#include "gui/StaticGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/PanelInicioRed.h"
#include "interface/PanelTutorial.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaJuego.h"
#include "interface/PantallaReproduccionSecuencias.h"
#include "interface/TextoClave.h"
#include "movement/presentation/IconosTropa.h"
#include "platform/KeyCodes.h"
#include "render/draw/RenderContext.h"
#include "render/text/EstiloTexto.h"
#include "render/text/Fuente.h"
#include "script/Handle.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

// Finds controls by name under the game screen, changes them, and builds or removes the ones that
// exist on demand. A lookup that fails gives null and the request is then dropped, so most calls
// do no harm when a screen lacks that control. The steps of the tutorial and the tips are kept in
// data objects apart from the controls, which lets a panel be rebuilt from them after the screens
// are reloaded. The network start screen is different: it goes on the screen manager's stack, and
// its pointer doubles as the record of whether it is showing. Opening it or the replay panel hides
// other parts of the interface, and the matching close brings them back.
constexpr const char* kFlotante = "PantallaFlotante";
constexpr const char* kPanelTutorial = "PanelTutorial";
constexpr const char* kSubtitulo = "Subtitulo";
constexpr const char* kRotuloVictoria = "RotuloVictoria";
constexpr const char* kTimer = "Timer";
constexpr const char* kInicioRed = "InicioRed";
constexpr const char* kReproduccion = CPantallaInterfaz::kPanelReproduccion;
constexpr const char* kPantallaOrdenes = "PantallaOrdenes";
constexpr const char* kChatMensajes = "ChatMensajes";
constexpr const char* kPanelXtraInfo = "PanelXtraInfo";
constexpr const char* kTips = "Tips";
constexpr const char* kEstiloSubtitulo = "EstiloSubtitulo";
constexpr const char* kEstiloSentencia = "EstiloTextoSentencia";
// The flags of the texts made on demand: normal, no focus, no mouse.
constexpr uint32_t kFlagsTexto = 0x180001;
// The subtitle's band at the foot of the window while the panels are hidden, in per cent.
constexpr int32_t kBandaSubtitulo = 20;
constexpr int32_t kTicksSegundo = 15;
// How long a lost find under the pointer lingers, and how far the pointer may stray from it.
constexpr int32_t kCuentaBajoPuntero = 14;
// A squared distance, compared without a square root: 35 * 35 = 1225, so the pointer may stray 35
// units.
constexpr float kDistancia2BajoPuntero = 1225.0f;
// The chat prompt's colour codes by recipient.
constexpr const char16_t* kColoresChat[] = {u"ffff", u"ff0f", u"fff2", u"ff55"};
// Shares its index with kColoresChat, so the two tables must keep the same order and length. The
// null at index 1 means that the name comes from nombreDestinatario instead of a text key.
constexpr const char* kNombresChat[] = {"LTEXT_CHAT_TODOS_L", nullptr, "LTEXT_CHAT_ALIADOS_L",
                                        "LTEXT_CHAT_ENEMIGOS_L"};

// Accepts null, so callers can pass the result of a lookup straight in. Only the F_HIDDEN bit
// changes; the other flags are written back as they were.
void Mostrar(CControlGUI* control, bool mostrar) {
    const uint32_t flags = control != nullptr ? control->DarFlags() : 0;
    if (control != nullptr) control->PonerFlags(mostrar ? flags & ~F_HIDDEN : flags | F_HIDDEN);
}

// The text's size in the control's style font; 0 x 0 without one.
void MedirTexto(const CControlGUI& control, const char16_t* texto, int32_t* ancho,
                int32_t* alto) {
    *ancho = *alto = 0;
    const CEstiloGUI* estilo = control.DarEstilo();
    if (estilo == nullptr || estilo->fuente == nullptr) return;
    estilo->fuente->MedirTextoW(0, 0, nullptr, nullptr, ancho, alto, TEstiloTexto{}, texto);
}

}  // namespace

// --- lookups ---

CControlGUI* CInterfazJuego::BuscarEnJuego(const char* nombre) const {
    return pantallaJuego != nullptr ? pantallaJuego->BuscarHijo(nombre) : nullptr;
}

void CInterfazJuego::MostrarControl(const char* nombre, bool mostrar) const {
    Mostrar(BuscarEnJuego(nombre), mostrar);
}

// Removal goes through the control's own parent, which need not be the game screen itself. A name
// that is not found is ignored, so callers can clear an old control before making a new one under
// the same name.
void CInterfazJuego::QuitarControl(const char* nombre) {
    CControlGUI* control = BuscarEnJuego(nombre);
    if (control != nullptr && control->DarPadre() != nullptr) {
        control->DarPadre()->QuitarHijo(control);
    }
}

// A static text of the game screen in the style; null when it cannot start.
CControlGUI* CInterfazJuego::CrearStatic(const char* nombre, const char* estilo,
                                         const int32_t rect[4], const char16_t* texto) {
    // pantallaJuego must not be null here, since the new control is added to it below; both
    // callers in this file test it first.
    TDescControlGUI desc;
    desc.padre = pantallaJuego;
    desc.rect = rect;
    desc.nombre = nombre;
    desc.nombreEstilo = estilo;
    auto* control = new CStaticGUI;
    // Init answers 0 on success. A control that fails has not been added to the screen yet, so it
    // has to be deleted here.
    if (control->Init(desc, kFlagsTexto, nullptr) != 0) {
        delete control;
        return nullptr;
    }
    control->PonerTextoW(texto);
    pantallaJuego->AnyadirHijo(control);
    return control;
}

// --- the tutorial panel and tips ---

CPanelTutorial* CInterfazJuego::DarPanelTutorialGUI() const {
    // A panel already marked F_KILL counts as absent, so nobody goes on updating one that is on
    // its way out.
    CControlGUI* panel = BuscarEnJuego(kPanelTutorial);
    return panel != nullptr && !panel->TieneFlags(F_KILL) ? dynamic_cast<CPanelTutorial*>(panel)
                                                          : nullptr;
}

// Builds the panel from datosTutorial as it stands, without resetting it. That is why a reload of
// the screens can use it and keep the steps, while CrearPanelTutorial resets the data first.
void CInterfazJuego::CrearPanelTutorialEn(bool oculto) {
    auto* flotante = dynamic_cast<CVentanaGUI*>(BuscarEnJuego(kFlotante));
    if (flotante == nullptr || lectorGUI == nullptr) return;
    CVentanaGUI* ventana = lectorGUI->CrearPantalla(gestorPantallas.get(), kPanelTutorial, flotante);
    auto* panel = dynamic_cast<CPanelTutorial*>(ventana);
    if (panel == nullptr) {
        // Covers both failures: a window of another class is freed, and deleting null does
        // nothing.
        delete ventana;
        return;
    }
    panel->PonerDatos(&datosTutorial, DarMundo());
    Mostrar(panel, !oculto);
    flotante->AnyadirHijo(panel);
    panel->Refrescar();
    // The minimised state lives in the data, so a rebuilt panel comes back minimised if the old
    // one was.
    if (datosTutorial.minimizado) panel->Minimizar(true, true);
}

// Starts a tutorial afresh: the old panel goes first, then the data is reset and given its handles
// before the new panel reads it. The panel starts hidden; IrAPasoTutorial shows it outside a cut
// scene, as does OcultarPanelTutorial(false).
void CInterfazJuego::CrearPanelTutorial(int32_t handleSaltar, int32_t handleSiguiente) {
    DestruirPanelTutorial();
    datosTutorial.Init();
    datosTutorial.PonerHandles(handleSaltar, handleSiguiente);
    CrearPanelTutorialEn(true);
}

void CInterfazJuego::DestruirPanelTutorial() {
    CPanelTutorial* panel = DarPanelTutorialGUI();
    if (panel == nullptr) return;
    // Soltar has to run while the panel is still attached, because the pointer is not to be used
    // after QuitarHijo.
    panel->Soltar();
    panel->DarPadre()->QuitarHijo(panel);
}

void CInterfazJuego::OcultarPanelTutorial(bool ocultar) {
    Mostrar(DarPanelTutorialGUI(), !ocultar);
}

// Steps can be added with no panel on the screen: the data is initialised on first use, and a
// panel is refreshed only if there is one.
void CInterfazJuego::AnyadirPasoTutorial(const char* claveTexto, const char* claveTitulo) {
    if (!datosTutorial.iniciado) datosTutorial.Init();
    static_cast<void>(datosTutorial.AnyadirPaso(claveTexto, claveTitulo));
    if (CPanelTutorial* panel = DarPanelTutorialGUI()) panel->Refrescar();
}

void CInterfazJuego::AnyadirTip(const char* claveTexto, const char* claveTitulo) {
    if (!datosConsejos.iniciado) datosConsejos.Init();
    static_cast<void>(datosConsejos.AnyadirPaso(claveTexto, claveTitulo));
}

// The tips screen belongs to the in-game menus: it shows the selected tip.
void CInterfazJuego::MostrarTip(int32_t indice) {
    // Without tips the menu is not opened at all. Otherwise the tip is selected before the menu
    // opens, so that the screen finds it already chosen.
    if (datosConsejos.DarNumPasos() == 0) return;
    datosConsejos.IrAPaso(indice, true);
    if (modoJuego != nullptr) static_cast<void>(modoJuego->AbrirMenuJuego(kTips));
}

// During a cut scene the step changes but the panel stays as it is.
void CInterfazJuego::IrAPasoTutorial(int32_t paso) {
    CPanelTutorial* panel = DarPanelTutorialGUI();
    if (panel == nullptr) {
        // With no panel the step is still recorded in the data.
        datosTutorial.IrAPaso(paso, true);
        return;
    }
    panel->IrAPaso(paso);
    if ((flags & IJ_CINEMASCOPE) == 0) Mostrar(panel, true);
}

void CInterfazJuego::ReconstruirTutorial() {
    if (CPanelTutorial* panel = DarPanelTutorialGUI()) {
        panel->Reconstruir();
    } else {
        datosTutorial.Relocalizar();
    }
    datosConsejos.Relocalizar();
}

// --- reloading the screens ---

int32_t CInterfazJuego::CargarPantallas(const char* fichero) {
    // The panel's presence and hidden flag are read before CrearPantallas replaces the screens,
    // and the old pointer is not used after that call. If the load fails, the function returns 1
    // before the panel is rebuilt or a flag is set.
    const CPanelTutorial* panel = DarPanelTutorialGUI();
    const bool habiaPanel = panel != nullptr;
    const bool oculto = habiaPanel && panel->TieneFlags(F_HIDDEN);
    if (CrearPantallas(fichero) != 0) return 1;
    if (iniciada) static_cast<void>(CrearPantallaInterfaz());
    if (habiaPanel) CrearPanelTutorialEn(oculto);
    flags |= IJ_REHACER_ORDENES | IJ_REHACER_INFO | IJ_SELECCION_CAMBIADA;
    OcultarInterfaz(false, false, true);
    return 0;
}

// --- subtitle, victory label, clock and timer ---

void CInterfazJuego::PonerSubtitulo(const char16_t* texto, int32_t ancho, int32_t alto) {
    // The old subtitle goes before the text is tested, so a null text simply clears it, and there
    // are never two controls with this name.
    QuitarControl(kSubtitulo);
    if (texto == nullptr || pantallaJuego == nullptr) return;
    const int32_t rect[4] = {0, 0, ancho, alto};
    CControlGUI* subtitulo = CrearStatic(kSubtitulo, kEstiloSubtitulo, rect, texto);
    if (subtitulo == nullptr) return;
    // Each dimension below 1 is replaced by the measured one on its own: 300 x 0 keeps the width
    // of 300 and takes the height of the text.
    if (ancho < 1 || alto < 1) {
        int32_t medidoAncho = 0;
        int32_t medidoAlto = 0;
        MedirTexto(*subtitulo, texto, &medidoAncho, &medidoAlto);
        if (ancho < 1) ancho = medidoAncho;
        if (alto < 1) alto = medidoAlto;
    }
    subtitulo->PonerTamano(ancho, alto);
    const int32_t anchoCliente = pantallaJuego->DarAncho();
    const int32_t altoCliente = pantallaJuego->DarAlto();
    int32_t y = 0;
    // With the panels visible, the subtitle's lower edge rests on the top of the interface screen.
    if (!IsOculta()) {
        y = pantallaInterfaz->DarY() - alto;
    } else {
        // With the panels hidden it is centred in the band: for a height of 600 the band is 120
        // and starts at 480, so a subtitle 40 high gets y = 40 + 480 = 520. One taller than the
        // band sticks out above and below it equally.
        const int32_t banda = altoCliente * kBandaSubtitulo / 100;
        y = (banda - alto) / 2 + altoCliente - banda;
    }
    subtitulo->PonerPosicion((anchoCliente - ancho) / 2, y);
}

CControlGUI* CInterfazJuego::DarSubtitulo() const {
    return BuscarEnJuego(kSubtitulo);
}

void CInterfazJuego::MostrarRotuloVictoria(bool gano) {
    // This must come before the assignment, because it also clears rotuloVictoria. The key is
    // stored even when there is no game screen to show it on.
    QuitarRotuloVictoria();
    rotuloVictoria = gano ? "LTEXT_MISSION_SUCCESS" : "LTEXT_MISSION_FAILURE";
    if (pantallaJuego == nullptr) return;
    const int32_t rect[4] = {0, 0, pantallaJuego->DarAncho(), pantallaJuego->DarAlto()};
    static_cast<void>(CrearStatic(kRotuloVictoria, kEstiloSentencia, rect,
                                  TextoOClave(rotuloVictoria.c_str()).c_str()));
}

void CInterfazJuego::QuitarRotuloVictoria() {
    QuitarControl(kRotuloVictoria);
    rotuloVictoria.clear();
}

// --- the chat history ---

void CInterfazJuego::DarHistorialAlChat() {
    CControlGUI* control = pantallaJuego != nullptr ? pantallaJuego->BuscarHijo(kChatEdit) : nullptr;
    // The edit box receives a pointer to the interface's own list, not a list of its own, so it
    // must be detached before the list is emptied.
    if (auto* chat = dynamic_cast<CEditBoxHistoricoGUI*>(control)) chat->PonerHistorico(&historialChat);
}

void CInterfazJuego::VaciarHistorialChat() {
    CControlGUI* control = pantallaJuego != nullptr ? pantallaJuego->BuscarHijo(kChatEdit) : nullptr;
    // Detached first, so that the edit box does not hold the list while its texts are being freed.
    // The loop then frees the elements before Vaciar, after which they could no longer be reached.
    if (auto* chat = dynamic_cast<CEditBoxHistoricoGUI*>(control)) chat->PonerHistorico(nullptr);
    for (auto* nodo = historialChat.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        ::Liberar(nodo->elemento);
    }
    historialChat.Vaciar();
}

std::u16string CInterfazJuego::TextoReloj(int32_t ticks) {
    // 56745 ticks are 3783 seconds, printed as " 1: 3: 3" and turned into "01:03:03" by the loop
    // below. Hours do not wrap at 24.
    const int32_t s = ticks / kTicksSegundo;
    char texto[40];
    std::snprintf(texto, sizeof texto, "%2d:%2d:%2d", int(s / 3600), int((s / 60) % 60),
                  int(s % 60));
    for (char* c = texto; *c != '\0'; c++) {
        if (*c == ' ') *c = '0';
    }
    return AnchoDeEstrecho(texto);
}

CControlGUI* CInterfazJuego::DarControlTimer() const {
    return BuscarEnJuego(kTimer);
}

void CInterfazJuego::MostrarTimer(bool visible, const char16_t* texto) {
    CControlGUI* timer = DarControlTimer();
    if (timer == nullptr) return;
    // Hiding leaves the text alone, and showing with a null text brings back the last one.
    if (visible && texto != nullptr) timer->PonerTextoW(texto);
    Mostrar(timer, visible);
}

// --- the extra information panel and the chat ---

void CInterfazJuego::MostrarPanelXtraInfo(bool ocultar) {
    // The argument is true to hide, so it is inverted for MostrarControl.
    MostrarControl(kPanelXtraInfo, !ocultar);
}

bool CInterfazJuego::MuestraPanelXtraInfo() const {
    const CControlGUI* panel = BuscarEnJuego(kPanelXtraInfo);
    return panel != nullptr && !panel->TieneFlags(F_HIDDEN);
}

void CInterfazJuego::OcultarChat(bool ocultar) {
    MostrarControl(kChatMensajes, !ocultar);
    // Hiding takes the prompt away too, but showing brings back only the messages;
    // AbrirEntradaChat reveals the prompt.
    if (ocultar) MostrarControl(kChatEdit, false);
}

// Shift turns everybody and the enemies into the allies and the allies into everybody; allies
// without teammates in a network game are everybody.
int32_t CInterfazJuego::DestinoEntradaChat() const {
    int32_t destino = destinatarioAlternativo;
    if (ShiftPulsado()) {
        if (destinatarioAlternativo == CHAT_TODOS || destinatarioAlternativo == CHAT_ENEMIGOS) {
            destino = CHAT_ALIADOS;
        } else if (destinatarioAlternativo == CHAT_ALIADOS) {
            destino = CHAT_TODOS;
        } else {
            // For a recipient outside those three groups, Shift returns to the one last used,
            // which AbrirEntradaChat stored.
            destino = destinatarioChat;
        }
    }
    // Only the allies in a network game need the check below; other destinations stand as chosen.
    // One other civilization on the local team is enough to keep the allies.
    if (destino != CHAT_ALIADOS || modoJuego == nullptr || !modoJuego->HayPartidaRed()) {
        return destino;
    }
    CMundo* mundo = DarMundo();
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    if (local == nullptr) return CHAT_TODOS;
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        const CCivilizacion* otra = civilizaciones[i];
        if (otra != nullptr && otra != local && otra->DarEquipo() == local->DarEquipo()) {
            return CHAT_ALIADOS;
        }
    }
    return CHAT_TODOS;
}

void CInterfazJuego::AbrirEntradaChat(CControlGUI* edit) {
    if (edit == nullptr) return;
    const int32_t destino = DestinoEntradaChat();
    destinatarioChat = destino;
    // A destination outside the tables falls back to index 0 for both colour and name, though
    // destinatarioChat keeps the real value.
    const int32_t indice = destino >= CHAT_TODOS && destino <= CHAT_ENEMIGOS ? destino : 0;
    std::u16string prefijo;
    prefijo.push_back(u'\b');
    prefijo += kColoresChat[indice];
    prefijo += u' ';
    prefijo += TextoOClave("LTEXT_CHAT_PREPOSICION_DESTINO");
    prefijo += u' ';
    prefijo += kNombresChat[indice] != nullptr ? TextoOClave(kNombresChat[indice])
                                               : nombreDestinatario;
    prefijo += u": \bffff ";
    edit->PonerTextoW(prefijo.c_str());
    // The prefix length counts all the characters put in the box, colour codes included, so it
    // must be taken from the same string.
    if (auto* caja = dynamic_cast<CEditBoxGUI*>(edit)) caja->PonerPrefijo(int32_t(prefijo.size()));
    Mostrar(edit, true);
    if (CVentanaGUI* padre = edit->DarPadre()) padre->PonerFocoHijo(edit);
}

// --- the network start and replay screens ---

void CInterfazJuego::MostrarInicioRed(bool mostrar) {
    // Does nothing if the screen is already in the state asked for, so repeated calls neither
    // stack it twice nor take off a screen that was not opened here.
    if (gestorPantallas == nullptr || mostrar == (pantallaInicioRed != nullptr)) return;
    if (mostrar) {
        pantallaInicioRed = lectorGUI->CrearPantalla(gestorPantallas.get(), kInicioRed, nullptr);
        // After a failed creation the pointer stays null, so the interface is not hidden, no wait
        // is queued, and a later call to hide does nothing.
        if (pantallaInicioRed == nullptr) return;
        gestorPantallas->Apilar(pantallaInicioRed);
        // Centred in the window, whatever the display measured it against.
        pantallaInicioRed->PonerPosicion((DarAnchoPantalla() - pantallaInicioRed->DarAncho()) / 2,
                                         (DarAltoPantalla() - pantallaInicioRed->DarAlto()) / 2);
        OcultarInterfaz(true, false, false);
        if (camara != nullptr) camara->EncolarEspera();
        return;
    }
    // Desapilar is not told which screen to remove, so the network start screen must be on top at
    // this point. The camera wait queued on opening is removed below.
    gestorPantallas->Desapilar();
    pantallaInicioRed = nullptr;
    OcultarInterfaz(false, false, false);
    if (camara != nullptr) camara->QuitarEspera();
}

void CInterfazJuego::TextoInicioRed(const char16_t* texto) {
    // Casting a null pointer gives null, so text that arrives while the screen is closed is
    // dropped.
    if (auto* panel = dynamic_cast<CPanelInicioRed*>(pantallaInicioRed)) panel->AnyadirTexto(texto);
}

void CInterfazJuego::MarcarJugadorListo(const char16_t* nombre) {
    if (auto* panel = dynamic_cast<CPanelInicioRed*>(pantallaInicioRed)) panel->MarcarListo(nombre);
}

void CInterfazJuego::AbrirReproduccion() {
    if (pantallaInterfaz == nullptr || lectorGUI == nullptr) return;
    // A second call while the panel is open leaves it as it is.
    if (pantallaInterfaz->BuscarHijo(kReproduccion) != nullptr) return;
    CVentanaGUI* panel =
        lectorGUI->CrearPantalla(gestorPantallas.get(), kReproduccion, pantallaInterfaz);
    if (panel == nullptr) return;
    if (auto* reproduccion = dynamic_cast<CPantallaReproduccionSecuencias*>(panel)) {
        reproduccion->PonerInterfaz(this);
    }
    pantallaInterfaz->AnyadirHijo(panel);
    Mostrar(pantallaInterfaz->BuscarHijo(kPantallaOrdenes), false);
}

void CInterfazJuego::CerrarReproduccion() {
    CControlGUI* panel =
        pantallaInterfaz != nullptr ? pantallaInterfaz->BuscarHijo(kReproduccion) : nullptr;
    // The orders screen is shown again only if a replay panel was really there, so a stray close
    // does not reveal it.
    if (panel == nullptr) return;
    pantallaInterfaz->QuitarHijo(panel);
    Mostrar(pantallaInterfaz->BuscarHijo(kPantallaOrdenes), true);
}

// --- script and structure services ---

void CInterfazJuego::PonerHandleInterrupcion(CHandleBool* handle) {
    // Only the handle's number is kept, with -1 for none. The handle is set to false so that a
    // value left from before is not taken for a new interruption.
    semaforoEscape = handle != nullptr ? handle->DarNumero() : -1;
    if (handle != nullptr) handle->PonerValor(false);
}

// --- the entity under the pointer ---

void CInterfazJuego::ActualizarRefBajoPuntero() {
    int32_t x = 0;
    int32_t y = 0;
    DarServiciosShell()->DarPosicionCursor(&x, &y);
    const float px = float(x);
    const float py = float(y);
    TRefEnte hallado{-1, -1};
    CRenderContext* contexto = modoJuego != nullptr ? modoJuego->DarContextoRender() : nullptr;
    auto* iconos = dynamic_cast<CIconosTropa*>(objetos3D.BuscarEnPunto(px, py, contexto));
    // An object that is not a troop icon, or an icon with a negative troop id, leaves the search
    // to the markers.
    if (iconos != nullptr && iconos->DarIdTropa() >= 0) {
        hallado = TRefEnte{iconos->DarIdTropa(), REF_TROPA};
    } else {
        hallado = marcadores.BuscarEnPunto(px, py);
    }
    if (hallado.id >= 0) {
        refBajoPuntero = hallado;
        puntoBajoPuntero[0] = px;
        puntoBajoPuntero[1] = py;
        cuentaBajoPuntero = kCuentaBajoPuntero;
        return;
    }
    const float dx = px - puntoBajoPuntero[0];
    const float dy = py - puntoBajoPuntero[1];
    // After a find the count is 14, so the entity survives 13 misses in a row and is dropped on
    // the 14th. Distance is measured from the point of the last find, not from the previous
    // position: a shift of 21 and 28 gives 1225 and keeps it, while 22 and 28 gives 1268 and drops
    // it at once.
    if (--cuentaBajoPuntero <= 0 || dx * dx + dy * dy > kDistancia2BajoPuntero) {
        refBajoPuntero = TRefEnte{-1, -1};
        puntoBajoPuntero[0] = puntoBajoPuntero[1] = -1.0f;
        cuentaBajoPuntero = 0;
    }
}
