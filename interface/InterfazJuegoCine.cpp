// The cinemascope bands (or the fade that closes a mission) and the mission title: widgets of the
// game screen that step in the world tick, so scripts and voice-overs waiting on them resume at
// the same tick on every peer and in a replay. While the bands are on the interface is locked and
// hidden, and the selection's marks, the world's markers, the chat and the tutorial panel are out
// of sight.
#include "frontend/Configuracion.h"
#include "gui/VentanaGUI.h"
#include "interface/Cinemascope.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/PantallaJuego.h"
#include "interface/ResolverEnte.h"
#include "interface/TituloMision.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "world/IEscenarioVisual.h"
#include "world/IObjetoGraficoConMemoria.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kListaChat = "ChatMensajes";
constexpr const char* kPanelTutorial = "PanelTutorial";

void MostrarHijo(CVentanaGUI* pantalla, const char* nombre, bool mostrar) {
    CControlGUI* hijo = pantalla != nullptr ? pantalla->BuscarHijo(nombre) : nullptr;
    if (hijo == nullptr) return;
    if (mostrar) {
        hijo->QuitarFlags(F_HIDDEN);
    } else {
        hijo->AnyadirFlags(F_HIDDEN);
    }
}

// A widget of the class over the whole game screen, added to it; null when it cannot be made.
template <class T>
T* CrearWidgetPantalla(CVentanaGUI* pantalla) {
    const int32_t rect[4] = {0, 0, pantalla->DarAncho(), pantalla->DarAlto()};
    TDescControlGUI desc;
    desc.padre = pantalla;
    desc.rect = rect;
    desc.nombre = T::kNombre;
    desc.nombreEstilo = T::kEstilo;
    auto* widget = new T;
    if (widget->InitTexto(desc, nullptr, T::kFlags, nullptr) != 0) {
        delete widget;
        return nullptr;
    }
    pantalla->AnyadirHijo(widget);
    return widget;
}

// The structure's drawn model; null when headless or not made.
IObjetoGraficoConMemoria* ModeloDe(const CMundo* mundo, const CEstructura& estructura) {
    IEscenarioVisual* escenario = mundo != nullptr ? mundo->DarEscenarioVisual() : nullptr;
    const int32_t id = estructura.DarIdModelo();
    return escenario != nullptr && id != -1 ? escenario->BuscarObjetoConMemoria(id) : nullptr;
}

}  // namespace

void CInterfazJuego::ActivarCinemascope(bool activar, bool fundido) {
    // The drag ends first: it would show the cursor the lock hides.
    if (auto* juego = dynamic_cast<CPantallaJuego*>(pantallaJuego)) juego->ReiniciarArrastre();
    if (pantallaJuego != nullptr) pantallaJuego->PonerFoco(false);
    BloquearInterfaz(activar);
    CancelarPulsacion();
    flags = activar ? flags | IJ_CINEMASCOPE : flags & ~IJ_CINEMASCOPE;
    if (CMundo* mundo = DarMundo()) mundo->PonerModoCinematica(activar);
    if (activar) {
        if (pantallaJuego != nullptr) {
            if (auto* bandas = CrearWidgetPantalla<CCinemascope>(pantallaJuego)) {
                bandas->PonerFundido(fundido);
            }
        }
        if (modoOrden == ARMADA_CONSTRUIR) DesarmarOrden();
        QuitarRotuloTropa();
        MostrarPanelXtraInfo(true);
        if (destinoEntrada != gestorPantallas.get() && modoJuego != nullptr) {
            modoJuego->PedirVolverAlJuego();
        }
        if (IsOculta()) flags |= IJ_OCULTA_ANTES_CINE;
        OcultarInterfaz(true, false, false);
    } else {
        CerrarCinemascopes();
        PonerSubtitulo(nullptr, 0, 0);
        MostrarPanelXtraInfo(!DarConfiguracion()->SHOW_XTRA_INFO);
        if ((flags & IJ_OCULTA_ANTES_CINE) == 0) OcultarInterfaz(false, false, false);
        flags &= ~IJ_OCULTA_ANTES_CINE;
    }
    MostrarHijo(pantallaJuego, kListaChat, !activar);
    if (activar) MostrarHijo(pantallaJuego, kChatEdit, false);
    MostrarHijo(pantallaJuego, kPanelTutorial, !activar);
    MarcarSeleccion(!activar);
}

void CInterfazJuego::ActivarCinemascopeFinMision() {
    flags |= IJ_FIN_CON_CINE;
    ActivarCinemascope(true, true);
}

// Every band still on screen goes out; one already closing goes on closing.
void CInterfazJuego::CerrarCinemascopes() {
    if (pantallaJuego == nullptr) return;
    for (auto* nodo = pantallaJuego->DarHijos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (auto* bandas = dynamic_cast<CCinemascope*>(nodo->elemento)) bandas->Cerrar();
    }
}

// A selected structure keeps its selected state, which the game reads, and only its drawn mark
// goes.
void CInterfazJuego::MarcarSeleccion(bool visibles) {
    for (const TRefEnte* ref : seleccion) {
        if (CTropa* tropa = ResolverTropa(DarMundo(), *ref)) {
            tropa->ResaltarCuerpos(visibles);
        } else if (const CEstructura* estructura = ResolverEstructura(DarMundo(), *ref)) {
            if (IObjetoGraficoConMemoria* grafico = ModeloDe(DarMundo(), *estructura)) {
                grafico->PonerResaltado(visibles);
            }
        }
    }
}

bool CInterfazJuego::CinemascopeCompleto() const {
    const auto* bandas = pantallaJuego != nullptr
                             ? dynamic_cast<const CCinemascope*>(
                                   pantallaJuego->BuscarHijo(CCinemascope::kNombre))
                             : nullptr;
    return bandas == nullptr || bandas->Completo();
}

void CInterfazJuego::MostrarTituloMision(bool mostrar, const char* imagen1, const char* imagen2,
                                         int32_t semaforo) {
    if (mostrar == ((flags & IJ_TITULO_MISION) != 0) || pantallaJuego == nullptr) return;
    if (!mostrar) {
        flags &= ~IJ_TITULO_MISION;
        if (CControlGUI* titulo = pantallaJuego->BuscarHijo(CTituloMision::kNombre)) {
            pantallaJuego->QuitarHijo(titulo);
        }
        return;
    }
    flags |= IJ_TITULO_MISION;
    if (auto* titulo = CrearWidgetPantalla<CTituloMision>(pantallaJuego)) {
        titulo->Empezar(imagen1, imagen2, semaforo);
    }
}

bool CInterfazJuego::TituloMisionCompleto() const {
    const auto* titulo = pantallaJuego != nullptr
                             ? dynamic_cast<const CTituloMision*>(
                                   pantallaJuego->BuscarHijo(CTituloMision::kNombre))
                             : nullptr;
    return titulo == nullptr || titulo->Completo();
}

void CInterfazJuego::CerrarTituloMision() {
    if ((flags & IJ_TITULO_MISION) != 0 && TituloMisionCompleto()) {
        MostrarTituloMision(false, nullptr, nullptr, -1);
    }
}

void CInterfazJuego::TerminarConCinemascope() {
    if ((flags & IJ_FIN_CON_CINE) == 0 || (flags & IJ_CINEMASCOPE) == 0 ||
        !CinemascopeCompleto()) {
        return;
    }
    flags &= ~IJ_FIN_CON_CINE;
    if (modoJuego != nullptr) {
        static_cast<void>(modoJuego->FinalizarPartida(modoJuego->DarVictoria(), true));
    }
}

int32_t CInterfazJuego::PasoEscena() {
    if (pantallaJuego == nullptr) return -1;
    int32_t senalado = -1;
    for (auto* nodo = pantallaJuego->DarHijos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->TieneFlags(F_KILL)) continue;
        if (auto* bandas = dynamic_cast<CCinemascope*>(nodo->elemento)) {
            bandas->Paso();
        } else if (auto* titulo = dynamic_cast<CTituloMision*>(nodo->elemento)) {
            if (titulo->Paso()) senalado = titulo->DarSemaforo();
        }
    }
    return senalado;
}
