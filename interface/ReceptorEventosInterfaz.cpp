/*
 * Turns events from the game screen's controls into orders, selections and camera moves.
 * NotificarEvento picks a handler by the control's id, and the handler reads the modifier keys
 * through Tecla and calls the interface or the network manager. The pending order mode, kept in
 * the interface, is shared by these paths: most panel clicks cancel it before acting, while a
 * minimap click may carry it out first. Init must supply the interface before events count, and
 * after End they are ignored.
 */
#include "interface/ReceptorEventosInterfaz.h"

#include <algorithm>
#include <vector>

#include "frontend/ServiciosShell.h"
#include "gui/EditBoxGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/BotonGrupoSeleccion.h"
#include "interface/BotonOrden.h"
#include "interface/Camara.h"
#include "interface/GestorEventos.h"
#include "interface/IconoTropa.h"
#include "interface/InterfazJuego.h"
#include "interface/MiniMapa.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaOrdenes.h"
#include "interface/ResolverEnte.h"
#include "interface/SeleccionOrden.h"
#include "orders/GestorRedJuego.h"
#include "platform/KeyCodes.h"
#include "structures/Ocupacion.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Ente.h"
#include "world/Mundo.h"

namespace {

// The shell's default application mode: the menus.
constexpr int32_t kModoMenus = 0;

// Null when the screen or its information panel is missing or of another class; callers test for
// it.
CPantallaInfo* PanelInfo(const CInterfazJuego& ij) {
    const auto* pantalla = dynamic_cast<const CPantallaInterfaz*>(ij.DarPantallaInterfaz());
    return pantalla != nullptr ? dynamic_cast<CPantallaInfo*>(pantalla->DarPanelInfo()) : nullptr;
}

// The pending order mode ends and neither panel keeps a button waiting for its click.
void CancelarOrden(CInterfazJuego& ij) {
    ij.DesarmarOrden();
    if (CPantallaOrdenes* ordenes = ij.DarPanelOrdenes()) ordenes->PonerBotonActivo(nullptr);
    if (CPantallaInfo* info = PanelInfo(ij)) info->PonerBotonActivo(nullptr);
}

CMundo* MundoDe(CInterfazJuego& ij) {
    IModoJuegoInterfaz* modo = ij.DarModo();
    return modo != nullptr ? modo->DarMundoJuego() : nullptr;
}

// Whether no selected troop (a soldier's troop for a soldier) belongs to any of the player's
// groups.
bool SeleccionSinGrupo(CInterfazJuego& ij) {
    // An empty selection also answers true, which is why ClicSinGrupo checks for that first.
    const CMundo* mundo = MundoDe(ij);
    for (const TRefEnte* ref : ij.DarSeleccion()) {
        const CTropa* tropa = ResolverTropa(mundo, *ref);
        // Groups hold troop handles, so a soldier is looked up by its troop's; a reference that
        // resolves to no troop is looked up by its own id.
        const int32_t id = tropa != nullptr ? tropa->DarHandle() : ref->id;
        // The search starts at 1 because button 0 stands for the troops without a group.
        for (int32_t grupo = 1; grupo < CInterfazJuego::kNumGrupos; grupo++) {
            const std::vector<int32_t>& ids = ij.DarGrupo(grupo);
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) return false;
        }
    }
    return true;
}

// ClicMiniMapa takes every type not listed here as one of the right button.
bool EsIzquierdo(int32_t tipo) {
    return tipo == CMiniMapa::kEventoIzquierdo || tipo == CMiniMapa::kEventoArrastre ||
           tipo == CMiniMapa::kEventoDobleIzquierdo;
}

}  // namespace

int32_t CReceptorEventosInterfaz::Init(CInterfazJuego* nuevaInterfaz) {
    interfaz = nuevaInterfaz;
    iniciado = true;
    return 0;
}

bool CReceptorEventosInterfaz::End() {
    // Answers whether it was initialized, so a second End gives false.
    const bool estaba = iniciado;
    iniciado = false;
    interfaz = nullptr;
    return estaba;
}

// Uses the interface unchecked; the handlers reach it only after NotificarEvento has tested the
// pointer.
bool CReceptorEventosInterfaz::Tecla(uint32_t tecla) const {
    const CGestorEventos* eventos = interfaz->DarGestorEventos();
    return eventos != nullptr && eventos->TeclaAbajo(tecla);
}

void CReceptorEventosInterfaz::NotificarEvento(const TEventoGUI& evento) {
    CControlGUI* origen = evento.origen;
    if (!iniciado || interfaz == nullptr || origen == nullptr) return;
    const int32_t id = origen->DarId();
    // Ids index no table, but controls outside the known range are dropped before the switch.
    if (id < 0 || id >= NUM_IDS) return;
    CInterfazJuego& ij = *interfaz;
    switch (id) {
    case ID_BOTON_ORDEN:
        // A disabled button leaves the pending order as it was: PulsarBotonOrden checks first.
        if (auto* boton = dynamic_cast<CBotonOrden*>(origen)) {
            if (!boton->TieneFlags(F_DISABLED)) CancelarOrden(ij);
            ij.PulsarBotonOrden(boton, evento.tipo);
        }
        break;
    case ID_MINIMAPA:
        if (auto* miniMapa = dynamic_cast<CMiniMapa*>(origen)) {
            // The pending order is not cancelled here, since ClicMiniMapa may have to carry it
            // out.
            ClicMiniMapa(*miniMapa, evento.tipo, evento.valor);
        }
        break;
    case ID_MOSTRAR:
        CancelarOrden(ij);
        ij.OcultarInterfaz(!ij.IsOculta(), false, true);
        break;
    case ID_ICONO_SELECCION:
    case ID_ICONO_INFO:
        // The pending order ends only once the sender proves to be an icon; another control with
        // this id changes nothing.
        if (auto* icono = dynamic_cast<CIconoTropa*>(origen)) {
            CancelarOrden(ij);
            ClicIcono(*icono, evento.tipo, evento.valor);
        }
        break;
    case ID_ICONO_CONTENIDO:
        if (auto* icono = dynamic_cast<CIconoTropa*>(origen)) {
            CancelarOrden(ij);
            ClicIconoContenido(*icono, evento.tipo);
        }
        break;
    case ID_PESTANYA_BASICO: CancelarOrden(ij); ij.MostrarPagina0(); break;
    case ID_PESTANYA_ESPECIFICAS: CancelarOrden(ij); ij.MostrarPagina1(); break;
    case ID_PESTANYA_BUILDER: CancelarOrden(ij); ij.MostrarPagina2(); break;
    case ID_CHAT: EventoChat(origen, evento.tipo); break;
    case ID_GRUPO:
        if (const auto* boton = dynamic_cast<CBotonGrupoSeleccion*>(origen)) {
            CancelarOrden(ij);
            ClicGrupo(boton->DarGrupo(), evento.tipo, evento.valor);
        }
        break;
    // These jumps do not call CancelarOrden, so an order can stay armed here while the player
    // moves to another place.
    case ID_AVISO_ANTERIOR: ij.CentrarEnAvisoAnterior(); break;
    case ID_SIGUIENTE_EXPLORADOR: ij.SeleccionarSiguienteCiclo1(); break;
    case ID_SIGUIENTE_ESPECIAL: ij.SeleccionarSiguienteCiclo2(); break;
    case ID_SIGUIENTE_PUEBLO: ij.SeleccionarSiguientePueblo(); break;
    case ID_MODO_DEFECTO:
        if (IServiciosShell* shell = DarServiciosShell()) shell->CambiarModoAplicacion(kModoMenus);
        break;
    default: break;
    }
}

// --- the chat box ---

void CReceptorEventosInterfaz::EventoChat(CControlGUI* edit, int32_t tipo) {
    // Accepting and cancelling both close the box; they differ only in whether the text is sent.
    if (tipo != kEventoAceptar && tipo != kEventoCancelar) return;
    // The focus is taken away before the box is hidden, so that a hidden box does not hold it.
    if (CVentanaGUI* padre = edit->DarPadre()) padre->PonerFocoHijo(nullptr);
    // PonerFlags gets the whole word, so the current flags are kept by joining F_HIDDEN to them.
    edit->PonerFlags(edit->DarFlags() | F_HIDDEN);
    auto* caja = dynamic_cast<CEditBoxGUI*>(edit);
    if (caja == nullptr) return;
    CGestorRedJuego* gestor = interfaz->DarGestorRed();
    const CMundo* mundo = MundoDe(*interfaz);
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    // An empty text is not sent, though the box still closes.
    if (tipo == kEventoAceptar && gestor != nullptr && caja->DarTexto()[0] != u'\0') {
        gestor->DarOrdenMensajeChat(caja->DarTexto(),
                                    local != nullptr ? local->DarNombreAncho() : u"",
                                    interfaz->DarNombreDestinatario(),
                                    interfaz->DarDestinatarioChat());
    }
    // Emptied only after the order was given, because the order reads its text straight from the
    // box.
    caja->PonerTextoW(u"");
}

// --- the minimap ---

bool CReceptorEventosInterfaz::PuntoMiniMapa(const CMiniMapa& miniMapa, TVector2D* punto) const {
    // The point handed back lies on the map, and the answer tells whether it had to be moved
    // there. On a map 100 wide, a press that falls at x = -3 gives x = 0 and true; one exactly on
    // the border gives false.
    const TPuntoPantalla& pulsacion = miniMapa.DarPosicionPulsacion();
    const TVector2D mapa = miniMapa.WidgetAMapa(pulsacion.x, pulsacion.y);
    *punto = CrearVector2D(std::clamp(mapa.x, 0.0f, miniMapa.DarAnchoMapa()),
                           std::clamp(mapa.z, 0.0f, miniMapa.DarAltoMapa()));
    return punto->x != mapa.x || punto->z != mapa.z;
}

void CReceptorEventosInterfaz::MirarMapa(const TVector2D& punto) {
    CCamara* camara = interfaz->DarCamara();
    if (camara == nullptr) return;
    // An id that names no troop ends the follow.
    camara->EngancharATropa(REF_TROPA, -1);
    camara->MirarPunto(punto, false, false);
}

void CReceptorEventosInterfaz::MoverEnMapa(const TVector2D& punto, uint32_t opciones) {
    // Shift chooses the queued form of the move, both for a plain right click and for an armed
    // order.
    if (Tecla(plat::VK_SHIFT)) {
        interfaz->EncolarMoverAPunto(punto, opciones, false);
    } else {
        interfaz->OrdenMoverAPunto(punto, -1, opciones, false, false);
    }
}

// The pending order at the map point, as the click on the ground would give it; then the mode
// ends.
void CReceptorEventosInterfaz::OrdenArmadaEnMapa(const TVector2D& punto, bool forzar) {
    CInterfazJuego& ij = *interfaz;
    // Forcing, by a double click or Ctrl, adds running to an armed move or attack; ARMADA_CORRER
    // runs without it.
    const uint32_t correr = forzar ? kOpcionCorrer : 0;
    switch (ij.DarModoOrden()) {
    case ARMADA_MOVER: MoverEnMapa(punto, kOpcionBoton | correr); break;
    // An attack at a map point is sent as a move without kOpcionBoton, which is all that sets it
    // apart from ARMADA_MOVER.
    case ARMADA_ATACAR: MoverEnMapa(punto, correr); break;
    case ARMADA_ORIENTAR: ij.OrdenOrientarAPunto(punto); break;
    case ARMADA_CORRER: MoverEnMapa(punto, kOpcionCorrer); break;
    case ARMADA_PATRULLAR: {
        // The patrol order expects a picking result, as a click on the ground gives, so one is
        // built with the map's x and z in its two point slots.
        TResultadoPicking pick;
        pick.valido = true;
        pick.punto[0] = punto.x;
        pick.punto[1] = punto.z;
        ij.OrdenPatrullar(punto, pick, true);
        break;
    }
    case ARMADA_AVISO: ij.EnviarAvisoAliados(punto.x, punto.z); break;
    case ARMADA_REUNION: ij.PonerPuntoReunion(punto.x, punto.z); break;
    case ARMADA_HABILIDAD: ij.OrdenHabilidadEnPunto(punto.x, punto.z, true); break;
    default: break;
    }
    // Also reached by modes without a case above: they give no order, yet the mode ends and the
    // waiting button is released.
    CancelarOrden(ij);
}

// Presses, drags and double clicks act where they happen; a release only re-arms the drag, and a
// right release moves the selection (or sets the shown barracks' rally point).
void CReceptorEventosInterfaz::ClicMiniMapa(CMiniMapa& miniMapa, int32_t tipo, int32_t valor) {
    CInterfazJuego& ij = *interfaz;
    TVector2D punto;
    const bool fuera = PuntoMiniMapa(miniMapa, &punto);
    const bool doble = tipo == CMiniMapa::kEventoDobleIzquierdo ||
                       tipo == CMiniMapa::kEventoDobleDerecho;
    const bool abajo = valor != 0;
    const bool izquierdo = EsIzquierdo(tipo);
    const bool forzar = doble || Tecla(plat::VK_CONTROL);
    const bool sinModo = ij.DarModoOrden() == ARMADA_NINGUNA;
    // A press outside the map blocks the drag until the button is released. Without this, sliding
    // from outside onto the minimap would start moving the view. Double clicks are exempt and act
    // at the nearest map point.
    if (!abajo) {
        miniMapa.PonerArrastreValido(true);
    } else if (fuera && !doble) {
        miniMapa.PonerArrastreValido(false);
    }
    // Left events outside the map are dropped unless they are double clicks. While the drag is
    // blocked, drags and double clicks are dropped too, and only a fresh press inside gets
    // through.
    if (izquierdo && ((fuera && !doble) || (!miniMapa.DarArrastreValido() &&
                                           tipo != CMiniMapa::kEventoIzquierdo))) {
        return;
    }
    // Alt sends the notice only while no order is armed. The release is swallowed here too, so it
    // has no other effect.
    if (izquierdo && Tecla(plat::VK_MENU) && sinModo) {
        if (abajo) ij.EnviarAvisoAliados(punto.x, punto.z);
        return;
    }
    if (!izquierdo) {
        // A single right click acts on its release, whereas a double click acts on its press as
        // well. With an order armed, the right button does nothing on the minimap.
        if ((abajo && !doble) || !sinModo) return;
        // With a single active structure the click sets the rally point; otherwise the selected
        // troops move.
        if (ij.DarEstructuraUnicaActiva() != nullptr) {
            ij.PonerPuntoReunion(punto.x, punto.z);
        } else {
            MoverEnMapa(punto, kOpcionBoton | (forzar ? kOpcionCorrer : 0));
        }
        return;
    }
    if (!abajo) return;
    if (sinModo) {
        // With Ctrl held and no order armed, a left press leaves the view where it is.
        if (!Tecla(plat::VK_CONTROL)) MirarMapa(punto);
    } else if (tipo != CMiniMapa::kEventoArrastre) {
        // A drag never carries the armed order out: only the press that starts it does.
        OrdenArmadaEnMapa(punto, forzar);
    }
}

// --- icons ---

void CReceptorEventosInterfaz::ClicIcono(CIconoTropa& icono, int32_t tipo, int32_t valor) {
    CInterfazJuego& ij = *interfaz;
    const bool ctrl = Tecla(plat::VK_CONTROL);
    const bool shift = Tecla(plat::VK_SHIFT);
    if (tipo == kEventoClicDerecho) {
        // A value of 0 or more is the id of one troop within the icon; a negative one stands for
        // the icon as a whole, and a right click on that gives no order.
        if (valor >= 0) ij.OrdenSobreTropaPorId(valor);
        return;
    }
    if (tipo != kEventoClicIzquierdo) return;
    if (valor >= 0) {
        if (ctrl) {
            ij.SeleccionarTipoEnPantalla(valor);
        } else if (shift) {
            ij.AlternarSeleccion(valor);
        } else {
            ij.SeleccionarUnico(valor);
        }
        return;
    }
    if (icono.DarNumEntradas() == 0) return;
    // Shift skips this call, so the toggles below work on the selection as it stands.
    if (!shift) ij.DeseleccionarTipo(-1);
    if (ctrl) {
        // The first entry alone serves as the pattern for the type.
        ij.SeleccionarTipoEnPantalla(icono.DarEntidad(0));
        return;
    }
    for (int32_t i = 0; i < icono.DarNumEntradas(); i++) ij.AlternarSeleccion(icono.DarEntidad(i));
}

// The carried troop is marked to step out and its carrier lets it out.
void CReceptorEventosInterfaz::SacarDeContenedor(const CTropa& tropa) {
    CGestorRedJuego* gestor = interfaz->DarGestorRed();
    if (gestor == nullptr || !interfaz->SeleccionControlable()) return;
    CSeleccionOrden lista(interfaz->DarSeleccion());
    // The mark has to come first: the second order names no troop, only the selection that lets it
    // out.
    gestor->DarOrdenSeleccionSimpleContenedor(tropa.DarHandle(), true, lista.Lista());
    gestor->DarOrdenSacarTropasContenedor(lista.Lista());
}

void CReceptorEventosInterfaz::ClicIconoContenido(CIconoTropa& icono, int32_t tipo) {
    CInterfazJuego& ij = *interfaz;
    const CMundo* mundo = MundoDe(*interfaz);
    // An icon whose first entry resolves to no entity has no troop either, and the branches below
    // then treat it as a training entry known by its key.
    CEnte* ente = icono.DarNumEntradas() > 0 ? ResolverId(mundo, icono.DarEntidad(0)) : nullptr;
    const CTropa* tropa = ente != nullptr ? TropaDeEnte(ente) : nullptr;
    const bool soldado = ente != nullptr && ente->DarTipo() == TIPO_UNIDAD;
    const COcupacion* contenedor = tropa != nullptr ? tropa->DarContenedorObjetivo() : nullptr;
    const CTropa* portadora = contenedor != nullptr ? contenedor->DarDuenyaTropa() : nullptr;
    // A carrier that takes no orders blocks every click on what it holds; only the panels are
    // refreshed.
    if (portadora != nullptr && !portadora->AceptaOrdenes()) {
        ij.RefrescarPaneles();
        return;
    }
    const bool ctrl = Tecla(plat::VK_CONTROL);
    const bool shift = Tecla(plat::VK_SHIFT);
    const bool derecho = tipo == kEventoClicDerecho || tipo == kEventoDobleClicDerecho;
    if (derecho) {
        // A right click aborts a training entry, or lets a carried troop out when no modifier is
        // held. A single soldier's icon gets nothing from it.
        if (tropa == nullptr) {
            ij.OrdenAbortarEntrenamiento(icono.DarClave());
        } else if (contenedor != nullptr && !soldado && !shift && !ctrl) {
            SacarDeContenedor(*tropa);
        }
    } else if (tipo == kEventoDobleClicIzquierdo) {
        // Only training entries react to a double click, which takes one off the queue.
        if (tropa == nullptr) ij.OrdenDesencolarEntrenamiento(icono.DarClave());
    } else if (tipo == kEventoClicIzquierdo) {
        // Ctrl works on whole troops; on a soldier's icon it is ignored and the branches below
        // decide.
        if (ctrl && !soldado) {
            if (tropa != nullptr) ij.OrdenSeleccionGrupoContenedor(tropa->DarHandle(), shift);
        } else if (tropa == nullptr) {
            // A click on the icon already active turns it off again.
            if (CPantallaInfo* info = PanelInfo(ij)) info->SeleccionarIcono(&icono, !icono.EstaActivo());
        } else if (soldado && contenedor == nullptr) {
            // Reached only for a soldier whose troop has no container; other troops get no order
            // from a plain left click.
            ij.OrdenSacarEspecialId(ente->DarHandle());
        }
    }
    ij.RefrescarPaneles();
}

// --- group buttons ---

void CReceptorEventosInterfaz::ClicGrupo(int32_t grupo, int32_t tipo, int32_t valor) {
    CInterfazJuego& ij = *interfaz;
    if (tipo == kEventoClicDerecho) {
        if (valor >= 0) ij.OrdenSobreTropaPorId(valor);
        return;
    }
    if (tipo == kEventoDobleClicIzquierdo) {
        // Modifiers are not read for a double click, so with Ctrl held it still selects and
        // centres.
        SeleccionarYCentrar(grupo);
        return;
    }
    if (tipo != kEventoClicIzquierdo) return;
    const bool shift = Tecla(plat::VK_SHIFT);
    if (Tecla(plat::VK_CONTROL)) {
        ClicGrupoConCtrl(grupo, shift);
    } else if (grupo == 0) {
        ClicSinGrupo(shift);
    } else if (shift) {
        ij.SeleccionarGrupo(grupo, true);
    } else if (!ij.GrupoSeleccionado(grupo, true)) {
        // Skipped when the group is already the selection, so clicking again does not rebuild it.
        ij.SeleccionarGrupo(grupo, false);
    }
}

// Button 0 stands for the own troops on the screen that are in no group.
void CReceptorEventosInterfaz::ClicSinGrupo(bool anyadir) {
    CInterfazJuego& ij = *interfaz;
    if (anyadir) {
        ij.SeleccionarTodoEnPantalla(true);
        return;
    }
    // The troops of no group are the selection already: a second click leaves it.
    if (!ij.DarSeleccion().empty() && SeleccionSinGrupo(ij)) return;
    ij.SeleccionarTodoEnPantalla(false);
}

// Ctrl assigns the selection to a numbered group (Shift keeps its members), takes it out of
// every group on button 0, and on a hero's button jumps to the hero.
void CReceptorEventosInterfaz::ClicGrupoConCtrl(int32_t grupo, bool conservar) {
    if (grupo == 0) {
        interfaz->QuitarSeleccionDeGrupos();
    } else if (grupo < CInterfazJuego::kNumGrupos) {
        interfaz->AsignarGrupo(grupo, conservar, false);
    } else {
        SeleccionarYCentrar(grupo);
    }
}

void CReceptorEventosInterfaz::SeleccionarYCentrar(int32_t grupo) {
    // The selection is replaced first, because the centring works on whatever is selected at that
    // moment.
    interfaz->SeleccionarGrupo(grupo, false);
    interfaz->CentrarEnSeleccion();
}
