// What the order buttons do when pressed: arm an order for the next click, or issue it at once
// through the game manager (queued behind the troops' orders with Shift); and the glue the info
// zone and the container lists call.
#include <cstdio>

#include "base/Texto.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "interface/BotonOrden.h"
#include "interface/InterfazJuego.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/PanelOrdenes.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaOrdenes.h"
#include "interface/ResolverEnte.h"
#include "interface/SeleccionOrden.h"
#include "orders/GestorRedJuego.h"
#include "platform/KeyCodes.h"
#include "structures/Estructura.h"
#include "structures/Pueblo.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// The conditions of an ability that needs a target: an enemy troop, a troop, a valid point.
constexpr uint32_t kHabilidadConObjetivo = FLAG_CONDICION_TARGET_TROPA_ENEMIGA |
                                           FLAG_CONDICION_TARGET_TROPA |
                                           FLAG_CONDICION_TARGET_PUNTO_VALIDO;

// Builds the record that waits in the troops' queue. The -1 values are defaults for orders that
// carry no value or parameter. Callers that need more fill it in afterwards: OrdenSacarEspecialId
// sets valor and UsarHabilidad sets opciones. A name longer than the record's buffer is cut to
// fit, and without one the field stays as the record's own initialisation leaves it.
TOrdenTropa OrdenEnCola(int32_t codigo, const char* nombre = nullptr) {
    TOrdenTropa orden;
    orden.codigo = codigo;
    orden.valor = -1;
    orden.parametro = -1.0f;
    orden.notificar = 1;
    if (nombre != nullptr) CopiarTextoCortado(orden.nombre, sizeof orden.nombre, nombre);
    return orden;
}

// One press: the interface, the button, whether the second mouse button fired it and whether
// Ctrl was down.
struct TPulsacion {
    // The references are borrowed, so a TPulsacion must not outlive the PulsarBotonOrden call that
    // builds it.
    CInterfazJuego& ij;
    CBotonOrden& boton;
    bool segundo;
    bool ctrl;
    // A reference because PulsarBotonOrden has already rejected a null manager, so the handlers
    // below use it without testing.
    CGestorRedJuego& gestor;
    const CMundo* mundo;
};

// An order with the selection, or its queued record under Shift.
template <class FEmitir>
void EmitirOEncolar(CInterfazJuego& ij, int32_t codigoEncolado, const char* nombre,
                    FEmitir emitir) {
    // Under Shift emitir is not called at all, so the code passed in and the order sent by the
    // lambda have to describe the same action. A change to one needs the same change in the other.
    if (TOrdenesInterfaz::Encolando(ij)) {
        TOrdenesInterfaz::Encolar(ij, OrdenEnCola(codigoEncolado, nombre), ij.DarSeleccion());
        return;
    }
    // The list is built only when the order goes out now, and the local object keeps it alive
    // until emitir returns.
    CSeleccionOrden lista(ij.DarSeleccion());
    emitir(lista.Lista());
}

// The button waits for the next click as its panel's active one (orders or info panel).
void Activar(const TPulsacion& p) {
    // The parent's real type decides which panel keeps the active button. A button whose parent is
    // neither of the two is simply not marked.
    if (auto* ordenes = dynamic_cast<CPantallaOrdenes*>(p.boton.DarPadre())) {
        ordenes->PonerBotonActivo(&p.boton);
    } else if (auto* info = dynamic_cast<CPantallaInfo*>(p.boton.DarPadre())) {
        info->PonerBotonActivo(&p.boton);
    }
}

// For orders that still need a click on the map or on a target: nothing is sent here, only the
// mode is set and the button marked.
void Armar(const TPulsacion& p, int32_t modo) {
    p.ij.ArmarOrden(modo);
    Activar(p);
}

// The main button toggles holding position for the selection. The second button toggles the
// button's automatic mark instead, and sends that mark to the troops.
void MantenerPosicion(const TPulsacion& p) {
    if (!p.segundo) {
        p.ij.OrdenMantenerPosicion(!p.ij.EstadoMantenerPosicion());
        return;
    }
    // This is the state after the press. If the button was automatic, activa is false: the mark is
    // removed, the troops are told so, and the hold itself is also lifted by the last line.
    const bool activa = !p.boton.EsAutomatica();
    p.boton.PonerAutomatica(activa);
    CSeleccionOrden lista(p.ij.DarSeleccion());
    p.gestor.DarOrdenMarcarTropas(activa, lista.Lista());
    if (!activa) p.ij.OrdenMantenerPosicion(false);
}

// Works in two presses. The first only opens the confirmation page, and the order is sent when the
// button is pressed while that page is showing. Without a panel there is no page to confirm on, so
// nothing happens.
void Degradar(const TPulsacion& p) {
    CPantallaOrdenes* panel = p.ij.DarPanelOrdenes();
    if (panel != nullptr && panel->DarPestanya() == kPaginaConfirmarDegradar) {
        CSeleccionOrden lista(p.ij.DarSeleccion());
        // False requests the change. BOTON_ABORTAR_DEGRADAR sends the same order with true to call
        // it off.
        p.gestor.DarOrdenTransformarALigera(false, lista.Lista());
        p.ij.MostrarPagina0();
        return;
    }
    if (panel != nullptr) {
        panel->SeleccionarPestanya(kPaginaConfirmarDegradar);
        p.ij.ActualizarPanelOrdenes();
    }
}

// The main button uses the ability through UsarHabilidad, which may arm, queue or issue it. The
// second button leaves the ability unused and asks for the opposite of the automatic mark the
// button shows now. A name that has no known ability ends the press.
void Habilidad(const TPulsacion& p) {
    const char* nombre = DarNombreHabilidad(p.boton.DarNombre());
    if (nombre == nullptr) return;
    if (!p.segundo) {
        p.ij.UsarHabilidad(nombre, p.ctrl);
        Activar(p);
        return;
    }
    CSeleccionOrden lista(p.ij.DarSeleccion());
    p.gestor.DarOrdenActivarHabilidad(nombre, !p.boton.EsAutomatica(), lista.Lista());
    if (p.ij.DarSeleccion().size() > 1) p.ij.RefrescarSeleccion();
}

// The village options of every selected village: training specials or not.
void OpcionesPueblos(const TPulsacion& p, bool especiales) {
    for (const TRefEnte* ref : p.ij.DarSeleccion()) {
        // The cast also absorbs a reference that no longer resolves: null stays null and the
        // village is skipped. Structures that are not villages are skipped the same way.
        auto* pueblo = dynamic_cast<CPueblo*>(ResolverEstructura(p.mundo, *ref));
        if (pueblo == nullptr) continue;
        // Both panel flags get the same value, so they change together: true from
        // BOTON_SACAR_ESPECIAL, false from BOTON_CANCELAR_ESPECIALES. The refresh after the loop
        // makes the panels follow.
        pueblo->PonerFlagPanel(0, especiales);
        pueblo->PonerFlagPanel(1, especiales);
    }
    p.ij.RefrescarSeleccion();
}

void GestionEstructuras(const TPulsacion& p) {
    for (const TRefEnte* ref : p.ij.DarSeleccion()) {
        if (ref->tipo == REF_ESTRUCTURA) {
            // One order per selected structure, not one for the whole list. The button's code
            // itself is sent as the operation, squeezed into a byte, so its value must stay below
            // 256.
            p.gestor.DarOrdenGestionEstructuras(ref->id, uint8_t(BOTON_SACAR_CENTURION));
        }
    }
}

void Entrenar(const TPulsacion& p) {
    // The button's name is the unit type to train. A name without a unit definition sends nothing.
    if (BuscarDefUnidad(p.boton.DarNombre()) == nullptr) return;
    CSeleccionOrden lista(p.ij.DarSeleccion());
    p.gestor.DarOrdenEntrenarTropas(lista.Lista(), p.boton.DarNombre());
}

// Dispatches on the button's code, with its name as the argument where a code covers many choices,
// such as a formation or a building. The cases that send directly share the list made here, while
// EmitirOEncolar and the helper functions make their own. Codes not listed do nothing.
void Pulsar(const TPulsacion& p) {
    const char* nombre = p.boton.DarNombre();
    CSeleccionOrden lista(p.ij.DarSeleccion());
    TListaSeleccion* seleccion = lista.Lista();
    switch (p.boton.DarCodigo()) {
        case BOTON_ATACAR: Armar(p, ARMADA_ATACAR); break;
        case BOTON_ANDAR: Armar(p, ARMADA_MOVER); break;
        case BOTON_PATRULLAR: Armar(p, ARMADA_PATRULLAR); break;
        case BOTON_ORIENTAR: Armar(p, ARMADA_ORIENTAR); break;
        case BOTON_DESMANTELAR: Armar(p, ARMADA_DESMANTELAR); break;
        case BOTON_PROTEGER: Armar(p, ARMADA_PROTEGER); break;
        case BOTON_RALLY_POINT: Armar(p, ARMADA_REUNION); break;
        case BOTON_FORMACION:
            EmitirOEncolar(p.ij, OT_FORMACION, nombre, [&](TListaSeleccion* l) {
                p.gestor.DarOrdenCambioFormaGrupo(nombre, l);
            });
            break;
        case BOTON_UNIR:
            // A count of one leaves nothing to join with, so the order is armed and the next click
            // supplies the other troop. Any other count goes straight to UnirDistribuir.
            if (p.ij.ContarTropasDistintas() == 1) {
                Armar(p, ARMADA_UNIR);
            } else {
                p.ij.UnirDistribuir(ORDEN_UNIR_TROPAS);
            }
            break;
        case BOTON_DISTRIBUIR: p.ij.UnirDistribuir(ORDEN_DISTRIBUIR_TROPAS); break;
        case BOTON_DIVIDIR:
            EmitirOEncolar(p.ij, OT_ROMPER_TROPA, nullptr,
                           [&](TListaSeleccion* l) { p.gestor.DarOrdenRomperTropa(false, l); });
            break;
        case BOTON_SACAR_TROPAS:
            EmitirOEncolar(p.ij, OT_SACAR_TROPAS_CONTENEDOR, nullptr,
                           [&](TListaSeleccion* l) { p.gestor.DarOrdenSacarTropasContenedor(l); });
            break;
        case BOTON_MARCAR_SALIDA: p.ij.OrdenMarcarSalida(); break;
        case BOTON_ABRIR_PUENTE: p.ij.OrdenAbrirPuente(); break;
        case BOTON_MANTENER_POSICION: MantenerPosicion(p); break;
        case BOTON_REPARAR:
            p.ij.ArmarReparar(true);
            Activar(p);
            break;
        case BOTON_DEGRADAR: Degradar(p); break;
        case BOTON_ABORTAR_DEGRADAR: p.gestor.DarOrdenTransformarALigera(true, seleccion); break;
        case BOTON_ABORTAR_UPGRADE:
            EmitirOEncolar(p.ij, OT_TRANSFORMAR_CENTURION, nullptr, [&](TListaSeleccion* l) {
                p.gestor.DarOrdenTransformarACenturion(true, l);
            });
            break;
        case BOTON_ENTRENAR: Entrenar(p); break;
        case BOTON_SACAR_CENTURION: GestionEstructuras(p); break;
        case BOTON_CONSTRUIR:
            p.ij.ArmarConstruccion(nombre);
            Activar(p);
            break;
        case BOTON_ABORTAR_CONSTRUCCION: p.gestor.DarOrdenAbortarConstruccion(seleccion); break;
        case BOTON_HABILIDAD: Habilidad(p); break;
        case BOTON_CANCELAR_HABILIDAD:
            // The button's name is translated to the ability's internal one first, and an unknown
            // name cancels nothing.
            if (const char* interno = DarNombreHabilidad(nombre)) {
                p.gestor.DarOrdenCancelarHabilidad(interno, seleccion);
            }
            break;
        case BOTON_CANCELAR_ESPECIALES: OpcionesPueblos(p, false); break;
        case BOTON_RELLENAR_ESPECIAL: p.ij.OrdenCompletarEspecial(); break;
        case BOTON_SACAR_ESPECIAL: OpcionesPueblos(p, true); break;
        case BOTON_SACAR_ESPECIAL_ID: p.ij.OrdenSacarEspecial(nombre); break;
        case BOTON_REGRESAR_FAMILIAR: p.ij.OrdenRegresarFamiliar(); break;
        // True asks for the defensive attitude and false for the offensive one.
        case BOTON_ACTITUD_DEFENSIVA: p.ij.OrdenCambioActitud(true); break;
        case BOTON_ACTITUD_OFENSIVA: p.ij.OrdenCambioActitud(false); break;
        case BOTON_UPGRADE:
            EmitirOEncolar(p.ij, OT_TRANSFORMAR_CENTURION, nullptr, [&](TListaSeleccion* l) {
                p.gestor.DarOrdenTransformarACenturion(false, l);
            });
            break;
        case BOTON_ENCOLAR_ENTRENAMIENTO:
            p.gestor.DarOrdenEncolarEntrenamiento(seleccion, nombre);
            break;
        case BOTON_EXPLORAR: p.gestor.DarOrdenExplorar(seleccion); break;
        case BOTON_OPCION_PUEBLO:
            p.ij.PonerOpcionPueblo1(1);
            p.ij.RefrescarSeleccion();
            break;
        default: break;
    }
}

// The replay's buttons work with any selection, or none; false for every other code.
bool ControlReproduccion(CInterfazJuego& ij, int32_t codigo) {
    if (codigo == BOTON_SIGUIENTE_VISTA) {
        ij.SiguienteJugadorVista();
    } else if (codigo == BOTON_CAMBIAR_VISION) {
        ij.ConmutarFlagMundo();
    } else if (codigo >= BOTON_CONTROL_REPRODUCCION &&
               codigo <= BOTON_ULTIMO_CONTROL_REPRODUCCION) {
        // The distance from the first control code is the mode: the first code gives 0 and the one
        // two places after it gives 2. The codes in this range must therefore stay consecutive and
        // in the order of the modes.
        ij.ConmutarModoJuego(codigo - BOTON_CONTROL_REPRODUCCION);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Entry point of a button press. The order of the steps matters: a disabled button leaves an armed
// order alone, any other press drops it, the replay controls come before the selection is
// examined, and only then are real orders considered.
void CInterfazJuego::PulsarBotonOrden(CBotonOrden* boton, int32_t tipoEvento) {
    if (boton == nullptr || boton->TieneFlags(F_DISABLED)) return;
    DesarmarOrden();
    if (ControlReproduccion(*this, boton->DarCodigo())) return;
    // Must come before TPulsacion is built, since that dereferences gestorJuego.
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    Pulsar(TPulsacion{*this, *boton, tipoEvento == kEventoClicDerecho,
                      TeclaAbajo(plat::VK_CONTROL), *gestorJuego, DarMundo()});
}

// Ends in one of three ways: an ability with a target is armed and waits for a click, otherwise
// Shift queues it, otherwise it is carried out now. The button handler has already translated the
// name, so DarNombreHabilidad must give the same ability when applied to its own result.
void CInterfazJuego::UsarHabilidad(const char* nombre, bool ctrl) {
    const TDefHabilidad* habilidad = BuscarDefHabilidad(DarNombreHabilidad(nombre));
    if (habilidad == nullptr || gestorJuego == nullptr) return;
    // One of the three target bits is enough. This test comes before the Shift one, so an ability
    // with a target is armed even while queuing.
    if ((habilidad->condiciones & kHabilidadConObjetivo) != 0) {
        ArmarOrden(ARMADA_HABILIDAD);
        PonerNombreOrden(habilidad->nombre);
        return;
    }
    if (TOrdenesInterfaz::Encolando(*this)) {
        TOrdenTropa orden = OrdenEnCola(OT_HABILIDAD, habilidad->nombre);
        // Ctrl is carried as 1 or 0, the same value the immediate order below passes as an
        // argument.
        orden.opciones = ctrl ? 1u : 0u;
        TOrdenesInterfaz::Encolar(*this, orden, seleccion);
        return;
    }
    CSeleccionOrden lista(seleccion);
    // Abilities with a target have already returned, so the target arguments are just fillers: -1
    // and a default point.
    gestorJuego->DarOrdenEjecutarHabilidad(habilidad->nombre, -1, TVector2D{}, ctrl ? 1 : 0,
                                           lista.Lista());
}

// --- glue of the info zone and the container lists ---

namespace {

// The container troop when it is alive and carries troops.
bool ContenedorValido(const CMundo* mundo, int32_t contenedor) {
    // An id that resolves to nothing, or to something that is not a troop, fails. The last test
    // asks only whether the troop has an occupation object, not how many are inside.
    CEnte* ente = ResolverId(mundo, contenedor);
    const CTropa* tropa = ente != nullptr ? TropaDeEnte(ente) : nullptr;
    return tropa != nullptr && tropa->DarOcupacion() != nullptr;
}

}  // namespace

// Needs a valid container but, unlike the orders below, does not ask whether the selection is
// controllable. Any nonzero entrada counts as true.
void CInterfazJuego::OrdenSeleccionSimpleContenedor(int32_t contenedor, int32_t entrada) {
    if (gestorJuego == nullptr || !ContenedorValido(DarMundo(), contenedor)) return;
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenSeleccionSimpleContenedor(contenedor, entrada != 0, lista.Lista());
}

void CInterfazJuego::OrdenSeleccionGrupoContenedor(int32_t contenedor, int32_t entrada) {
    if (gestorJuego == nullptr || !ContenedorValido(DarMundo(), contenedor)) return;
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenSeleccionGrupoContenedor(contenedor, entrada != 0, lista.Lista());
}

void CInterfazJuego::OrdenMarcarSalida() {
    // PulsarBotonOrden makes these same checks before its button gets here. They are repeated
    // because the method can also be called without passing through it.
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    EmitirOEncolar(*this, OT_MARCAR_SALIDA_CONTENEDOR, nullptr, [this](TListaSeleccion* lista) {
        gestorJuego->DarOrdenMarcarSalidaContenedor(lista);
    });
}

void CInterfazJuego::OrdenAbrirPuente() {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    EmitirOEncolar(*this, OT_ABRIR_PUENTE_CONTENEDOR, nullptr, [this](TListaSeleccion* lista) {
        gestorJuego->DarOrdenAbrirPuenteContenedor(lista);
    });
}

// Does its own queuing instead of using EmitirOEncolar because the id has to travel in the
// record's valor. The immediate order takes only the id, while the queued one is attached to the
// selected troops.
void CInterfazJuego::OrdenSacarEspecialId(int32_t id) {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    if (TOrdenesInterfaz::Encolando(*this)) {
        TOrdenTropa orden = OrdenEnCola(OT_SACAR_ESPECIAL);
        orden.valor = id;
        TOrdenesInterfaz::Encolar(*this, orden, seleccion);
        return;
    }
    gestorJuego->DarOrdenSacarEspecial(id);
}

// Unlike BOTON_FORMACION this names no formation, either in the queued record or in the direct
// order.
void CInterfazJuego::OrdenSiguienteFormacion() {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    EmitirOEncolar(*this, OT_FORMACION_SIGUIENTE, nullptr, [this](TListaSeleccion* lista) {
        gestorJuego->DarOrdenCambioFormaSiguiente(lista);
    });
}

// The position picks the entry to abort. It is sent at once, with no regard to Shift, and the
// selection is then refreshed; OrdenDesencolarEntrenamiento sends its order without that refresh.
void CInterfazJuego::OrdenAbortarEntrenamiento(int32_t posicion) {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenAbortarEntrenamiento(posicion, lista.Lista());
    RefrescarSeleccion();
}

void CInterfazJuego::OrdenDesencolarEntrenamiento(int32_t posicion) {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    CSeleccionOrden lista(seleccion);
    gestorJuego->DarOrdenDesencolarEntrenamiento(posicion, lista.Lista());
}
