/*
 * Carries out game orders: an order type and its values come in, and the selected troops, the
 * selected structures or the world are made to act. Ejecutar looks the type up in a fixed table
 * whose rows hold either a call made on each troop that a selection rule lets through, or an
 * executor that does its own walking and lookups. Selection entries hold ids, which are resolved
 * to entities through the world's table at each use. Init must have given the controller a world
 * before an order has any effect. The group moves share one pattern: list the troops, lend the
 * list to the world's planner, plan, then take the list back.
 */
#include "orders/ControladorJuego.h"

#include <cmath>
#include <cstring>
#include <string>

#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/PlanificadorGrupos.h"
#include "map/ZonaPradera.h"
#include "orders/Diplomacia.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/Ocupacion.h"
#include "structures/Pueblo.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The village's code for letting its held troop out.
constexpr uint8_t kAccionSacarTropa = 23;
// The planner's request kinds of the move orders, and the bit of a given final heading.
constexpr int32_t kPlanMover = 5;
constexpr int32_t kPlanEncolar = 32;
// A separate bit, joined to a request kind: kPlanMover with it is 5 | 0x40 = 69.
constexpr int32_t kPlanRumbo = 0x40;
constexpr int32_t kPlanOrdenTropa = 4;
// This is kPlanEncolar and kPlanRumbo together (32 + 64). EncolarOrden adds kPlanOrdenTropa to one
// or the other, giving 36 or 100; the sum works as a union of bits only while the values share
// none.
constexpr int32_t kPlanOrdenTropaRumbo = 96;
// The order's flag bit that says a final heading is given.
constexpr int32_t kFlagRumbo = 0x20;
// The option the planner's placements add to a queued troop order.
constexpr uint32_t kOpcionColocada = 2;
// State bits of a troop that orders set.
constexpr uint32_t kEstadoMarcada = 0x2000;
// A point this close to the origin stands for "where the troop is".
constexpr float kCasiCero = 1e-6f;
// The colour mark that starts the diplomacy chat lines.
constexpr char16_t kMarcaColor[] = u"\x08" u"f0f0 ";

using TEjecutorTropa = void (*)(CTropa*, const TValoresOrden&);
using TEjecutor = void (*)(CControladorJuego&, TValoresOrden&);

// A row of the table: the rule and either a call per troop or an executor of its own.
struct TFilaEjecutor {
    // A row fills exactly one of tropa and propio. Ejecutar tests propio first and otherwise calls
    // tropa without a null check, so a row with neither would crash. The rule matters only to rows
    // with tropa; an executor of its own names its rules in its own walks, which is why those rows
    // carry REGLA_NINGUNA.
    int32_t tipo;
    TReglaSeleccion regla;
    TEjecutorTropa tropa;
    TEjecutor propio;
};

// The same 32 bits seen as unsigned, the form in which the troop and planner calls take their
// options.
uint32_t Opciones(const TValoresOrden& v) { return static_cast<uint32_t>(v.flags); }

// Null when there is no world, no game mode or no interface, so callers test the result before
// showing anything.
IInterfazJuego* Interfaz(const CControladorJuego& controlador) {
    IModoJuego* modo = controlador.DarMundo() ? controlador.DarMundo()->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

// --- the move request ---

// The selection's troops (TS) as the planner's troop list.
void ListarTropas(CControladorJuego& c, CListaMiembros* miembros) {
    // Handles go into the list, not pointers. The planner's callers use this same REGLA_TS walk,
    // so a selected unit stands for its whole troop.
    c.ParaCadaTropa(REGLA_TS, [&](CTropa* tropa) {
        (void)miembros->Anyadir(TMiembroGrupo{tropa->DarHandle(), MIEMBRO_TROPA});
    });
}

// Plans one placement for the whole selection instead of sending each troop to the same point.
// valorA becomes the heading and valorB the row width; the point and v.corto form the destination,
// and the order's whole flag word goes along as the options.
void DistribuirSeleccion(CControladorJuego& c, const TValoresOrden& v, int32_t tipoPlan,
                         float valorA, float valorB) {
    CListaMiembros miembros;
    ListarTropas(c, &miembros);
    CPlanificadorGrupos& planificador = c.DarMundo()->DarPlanificadorGrupos();
    TOpcionesPlan opciones;
    // Despite its name this field takes the request kind and its bits, not the order's own flags,
    // which are passed separately below.
    opciones.flags = tipoPlan;
    opciones.anchoFila = valorB;
    opciones.toleranciaAltura = 1.0f;
    opciones.orientacion = valorA;
    planificador.PonerListaLlamador(&miembros);
    (void)planificador.DistribuirTropas(TDestinoPlan{v.punto.x, v.punto.z, v.corto},
                                        Opciones(v), &opciones);
    // The planner was given the address of a local list, so it must let go of it before this
    // function returns; otherwise it would keep a pointer to a destroyed object.
    planificador.PonerListaLlamador(nullptr);
}

void MoverTropas(CControladorJuego& c, TValoresOrden& v) {
    // The order's heading bit (0x20) is not the planner's (0x40), so it is translated here rather
    // than passed through. v.real is handed over in both cases, but only with the bit does the
    // request say that a heading was given.
    const bool conRumbo = (v.flags & kFlagRumbo) != 0;
    DistribuirSeleccion(c, v, conRumbo ? kPlanMover | kPlanRumbo : kPlanMover, v.real, v.otroReal);
}

void EncolarMov(CControladorJuego& c, TValoresOrden& v) {
    // A queued move takes no heading or width from the order: it uses heading 0 and row width 1,
    // whatever v.real and v.otroReal hold.
    DistribuirSeleccion(c, v, kPlanEncolar, 0.0f, 1.0f);
}

// The selection's troops handed to one of the planner's group operations at the point.
void PlanificarSeleccion(CControladorJuego& c, void (CPlanificadorGrupos::*plan)(const TVector2D&),
                         const TVector2D& punto) {
    CListaMiembros miembros;
    ListarTropas(c, &miembros);
    CPlanificadorGrupos& planificador = c.DarMundo()->DarPlanificadorGrupos();
    planificador.PonerListaLlamador(&miembros);
    (planificador.*plan)(punto);
    // As in DistribuirSeleccion, the local list has to be withdrawn before it goes out of scope.
    planificador.PonerListaLlamador(nullptr);
}

void OrientarTropas(CControladorJuego& c, TValoresOrden& v) {
    PlanificarSeleccion(c, &CPlanificadorGrupos::DistribuirOrientar, v.punto);
}

// The climbers are placed side by side along the wall near the point; the order's value (the
// click's options) places nothing.
void EngancharMuralla(CControladorJuego& c, TValoresOrden& v) {
    PlanificarSeleccion(c, &CPlanificadorGrupos::PlanificarAsalto, v.punto);
}

// --- orders over several entity kinds ---

void Atacar(CControladorJuego& c, TValoresOrden& v) {
    // Two walks, because troops and structures take the attack through different calls. REGLA_A
    // lets through entries that resolve directly to a troop, but not single units, so selecting
    // one soldier does not send its troop to attack.
    c.ParaCadaTropa(REGLA_A, [&](CTropa* t) { (void)t->OrdenAtacarPorId(v.id, Opciones(v), 0); });
    c.ParaCadaEnte([&](CEnte* ente, const TEntradaSeleccion&) {
        // The kind must be checked before the cast: static_cast does no check of its own, and the
        // walk also meets troops and units.
        if (ente->DarTipo() == TIPO_EA) {
            static_cast<CEstructura*>(ente)->OrdenarAtaque(v.id, v.flags, false);
        }
    });
}

void SacarTropasContenedor(CControladorJuego& c, TValoresOrden&) {
    c.ParaCadaTropa(REGLA_TS, [](CTropa* t) { t->SacarTropasContenedor(1); });
    c.ParaCadaEnte([](CEnte* ente, const TEntradaSeleccion& entrada) {
        // Both the entry's kind and the entity's kind must say structure. A structure may also
        // have no occupation object, in which case it is passed over.
        if (entrada.tipo == ENTRADA_ESTRUCTURA && ente->DarTipo() == TIPO_EA) {
            if (COcupacion* ocupacion = static_cast<CEstructura*>(ente)->DarOcupacion()) {
                ocupacion->SacarTropas(true);
            }
        }
    });
}

void AbortarEntrenamiento(CControladorJuego& c, TValoresOrden& v) {
    // v.corto picks the queue entry, and the call is made on every selected entity without sorting
    // by kind; each entity answers for itself.
    c.ParaCadaEnte([&](CEnte* ente, const TEntradaSeleccion&) { ente->Desencolar(v.corto); });
}

void DesencolarEntrenamiento(CControladorJuego& c, TValoresOrden& v) {
    c.ParaCadaEnte([&](CEnte* ente, const TEntradaSeleccion&) {
        if (auto* estructura = dynamic_cast<CEstructuraEntrenamiento*>(ente)) {
            // The order's name speaks of taking out of the queue, but the call made is
            // AdelantarEntrada with the position in v.corto. Entities that are not training
            // structures fail the dynamic_cast and are skipped.
            estructura->AdelantarEntrada(v.corto);
        }
    });
}

// --- orders of one structure ---

CPueblo* PuebloSeleccionado(const CControladorJuego& c) {
    // Only the first selection entry is considered, through DarEstructuraSeleccionada. The PUEBLO
    // test is what makes the static_cast valid, so it has to stay in front of it.
    CEstructura* estructura = c.DarEstructuraSeleccionada();
    return estructura && estructura->DarTipoEstructura() == PUEBLO
               ? static_cast<CPueblo*>(estructura)
               : nullptr;
}

void EntrenarTropas(CControladorJuego& c, TValoresOrden& v) {
    // dynamic_cast of a null pointer gives null, so this one test covers both an empty selection
    // and a structure that does not train.
    if (auto* estructura = dynamic_cast<CEstructuraEntrenamiento*>(c.DarEstructuraSeleccionada())) {
        (void)estructura->EncolarEntrenamiento(v.nombre, nullptr);
    }
}

void RallyPoint(CControladorJuego& c, TValoresOrden& v) {
    if (auto* estructura = dynamic_cast<CEstructuraEntrenamiento*>(c.DarEstructuraSeleccionada())) {
        // v.entero names the civilization the meeting point belongs to. An id that finds none
        // falls back to the neutral civilization, so the structure is not handed a null.
        const CCivilizacion* civilizacion = c.DarMundo()->BuscarCivilizacion(v.entero);
        estructura->PonerPuntoReunion(
            v.punto, civilizacion ? civilizacion : c.DarMundo()->DarCivilizacionNeutral());
    }
}

void CompletaEspecial(CControladorJuego& c, TValoresOrden&) {
    if (CPueblo* pueblo = PuebloSeleccionado(c)) {
        pueblo->RellenarTropa(-1);
    }
}

void SacarTropaEspecial(CControladorJuego& c, TValoresOrden& v) {
    if (CPueblo* pueblo = PuebloSeleccionado(c)) {
        pueblo->SacarTropaEspecial(v.id);
    }
}

void GestionEstructuras(CControladorJuego& c, TValoresOrden& v) {
    // The structure comes from the handle in v.entero, not from the selection, so the order works
    // on a village that is not selected.
    CEnte* ente = c.DarMundo()->DarTablaEntes().BuscarHandle(v.entero);
    CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    CPueblo* pueblo = estructura && estructura->DarTipoEstructura() == PUEBLO
                          ? static_cast<CPueblo*>(estructura)
                          : nullptr;
    // Code 23 is the only one acted on, and only for a village with troops inside. Other codes,
    // other structures and stale handles end here without effect.
    if (v.byte == kAccionSacarTropa && pueblo && pueblo->TieneTropasDentro()) {
        pueblo->SacarTropa();
    }
}

// --- orders of troops with something of their own ---

CTropa* BuscarTropa(const CControladorJuego& c, int32_t id) {
    // Null when the handle finds nothing or finds another kind of entity. A unit's handle does not
    // lead to its troop here; SacarEspecial makes that step itself.
    CEnte* ente = c.DarMundo()->DarTablaEntes().BuscarHandle(id);
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

void Transporte(CControladorJuego& c, TValoresOrden& v) {
    c.ParaCadaTropa(REGLA_T, [&](CTropa* t) {
        // The current order is annulled before the troop is placed, and the rearranging comes last
        // because it works from the new position. Each troop gets the same v.punto; no planner
        // spreads them out.
        t->DarControl().AnularOrden();
        t->CambiarFormacion(t->DarFormacion());
        t->ColocarEnPunto(v.punto, 1);
        t->Recolocar();
    });
}

void ProtegerTropa(CControladorJuego& c, TValoresOrden& v) {
    // Looked up once, before the walk, since it is the same for all the protectors. It is null
    // when v.id names no troop, and that null is passed on to each of them.
    const CTropa* protegida = BuscarTropa(c, v.id);
    c.ParaCadaTropa(REGLA_A, [&](CTropa* t) { (void)t->ProtegerTropa(protegida, Opciones(v)); });
}

void SacarEspecial(CControladorJuego& c, TValoresOrden& v) {
    CEnte* ente = c.DarMundo()->DarTablaEntes().BuscarHandle(v.id);
    // Here v.id names a single unit. Its troop is reached through the unit and may be null, for
    // which the order does nothing.
    auto* unidad = ente && ente->DarTipo() == TIPO_UNIDAD ? static_cast<CUnidad*>(ente) : nullptr;
    if (CTropa* tropa = unidad ? unidad->DarTropa() : nullptr) {
        (void)tropa->SacarUnidadEspecial(unidad);
    }
}

// Works on the troop named by v.id, whether or not it is selected. grupo chooses between the two
// calls, and v.logico reaches either of them as 1 or 0.
void SeleccionContenedor(CControladorJuego& c, TValoresOrden& v, bool grupo) {
    if (CTropa* tropa = BuscarTropa(c, v.id)) {
        if (grupo) {
            tropa->SeleccionGrupoContenedor(v.logico ? 1 : 0);
        } else {
            tropa->SeleccionSimpleContenedor(v.logico ? 1 : 0);
        }
    }
}

void SeleccionSimple(CControladorJuego& c, TValoresOrden& v) { SeleccionContenedor(c, v, false); }
void SeleccionGrupo(CControladorJuego& c, TValoresOrden& v) { SeleccionContenedor(c, v, true); }

// Type 15: the first troop below its formation's maximum receives every troop met after it and
// every full one met before; type 16: the first troop receives all others.
void Agrupar(CControladorJuego& c, int32_t codigo) {
    CTropa* receptora = nullptr;
    CLista<int32_t> ids;
    c.ParaCadaTropa(REGLA_T, [&](CTropa* t) {
        const CDefFormacion* formacion = t->DarFormacion();
        // A troop with no formation has no maximum to compare with, so it counts as full and can
        // receive others only under type 16. With a maximum of 30 and troops of 30, 12 and 8, type
        // 15 makes the 12 the receiver and lists the 30 and the 8; type 16 makes the 30 the
        // receiver and lists the 12 and the 8.
        const bool llena = !formacion || t->DarNumUnidadesFormacion() >= formacion->maximoUnidades;
        if (!receptora && (codigo == ORDEN_DISTRIBUIR_TROPAS || !llena)) {
            receptora = t;
        } else {
            (void)ids.Anyadir(t->DarHandle());
        }
    });
    // No receiver means an empty selection or, for type 15, that each troop was full. A lone
    // receiver has nothing to join. Only handles were collected, so the joining happens after the
    // walk and cannot disturb it.
    if (receptora && ids.DarNumElementos() > 0) {
        (void)receptora->UnirTropas(&ids, codigo);
    }
}

void UnirTropas(CControladorJuego& c, TValoresOrden&) { Agrupar(c, ORDEN_UNIR_TROPAS); }
void DistribuirTropas(CControladorJuego& c, TValoresOrden&) { Agrupar(c, ORDEN_DISTRIBUIR_TROPAS); }

void EjecutarHabilidad(CControladorJuego& c, TValoresOrden& v) {
    // The name is interned once before the walk, so each troop is given the same pointer.
    const char* nombre = InternarNombre(v.nombre);
    c.ParaCadaTropa(REGLA_TS, [&](CTropa* t) {
        if (std::fabs(v.punto.x) < kCasiCero && std::fabs(v.punto.z) < kCasiCero) {
            v.punto = t->DarPosicion2D();
        }
        (void)t->OrdenUsarHabilidadPorNombre(nombre, v.id, v.punto, Opciones(v));
    });
}

void ActivarHabilidad(CControladorJuego& c, TValoresOrden& v) {
    // Unlike EjecutarHabilidad this uses DarNombreHabilidad, whose result can be null; then each
    // troop is left as it was.
    const char* nombre = DarNombreHabilidad(v.nombre);
    c.ParaCadaTropa(REGLA_TS, [&](CTropa* t) {
        if (!nombre) {
            return;
        }
        if (v.logico) {
            t->ActivarHabilidadPorNombre(nombre, nullptr);
        } else {
            t->QuitarHabilidadPorNombre(nombre);
        }
    });
}

// Type 57: moves are planned for the whole selection, one placement per entry.
void EncolarOrden(CControladorJuego& c, TValoresOrden& v) {
    const TOrdenTropa& orden = v.orden;
    // Only codes 2 to 5 go to the planner. Any other order has no place to share out, so each
    // troop queues the same order unchanged.
    if (orden.codigo < 2 || orden.codigo > 5) {
        c.ParaCadaTropa(REGLA_TS, [&](CTropa* t) { t->DarControl().EncolarOrden(orden); });
        return;
    }
    const bool orientada = orden.codigo == OT_MOVER_ORIENTADO;
    CListaMiembros miembros;
    ListarTropas(c, &miembros);
    TOpcionesPlan opciones;
    // Gives 36 for a plain move and 100 for one with a heading. The heading is read from
    // orden.extra only in the second case; otherwise 0 is passed.
    opciones.flags = (orientada ? kPlanOrdenTropaRumbo : kPlanEncolar) + kPlanOrdenTropa;
    opciones.anchoFila = orden.parametro;
    opciones.toleranciaAltura = 1.0f;
    opciones.orientacion = orientada ? orden.extra : 0.0f;
    CPlanificadorGrupos& planificador = c.DarMundo()->DarPlanificadorGrupos();
    CListaPuntosPlan plan;
    planificador.PonerListaLlamador(&miembros);
    (void)planificador.Planificar(TDestinoPlan{orden.x, orden.z, orden.valor}, &plan, &opciones);
    planificador.PonerListaLlamador(nullptr);
    // Plan points are paired with troops by position, so this walk must use the same rule as
    // ListarTropas. Changing one without the other would give troops each other's places.
    const TNodoLista<TPuntoPlan>* punto = plan.DarCabeza();
    c.ParaCadaTropa(REGLA_TS, [&](CTropa* t) {
        // A copy per troop, because orden refers to the caller's values and each troop needs its
        // own point.
        TOrdenTropa copia = orden;
        if (punto) {
            copia.x = punto->elemento.x;
            copia.z = punto->elemento.z;
            copia.valor = punto->elemento.etiqueta;
            // The cursor stays on the last point instead of running off the list: with 2 points
            // and 3 troops, the third shares the second point. An empty plan leaves the order's
            // own point in place.
            if (punto->siguiente) {
                punto = punto->siguiente;
            }
        }
        copia.opciones |= kOpcionColocada;
        t->DarControl().EncolarOrden(copia);
    });
}

// --- game and diplomacy ---

void Pausa(CControladorJuego& c, TValoresOrden& v) {
    // Without a game mode there is nothing to pause, and the order is dropped.
    if (IModoJuego* modo = c.DarMundo()->DarModoJuego()) {
        modo->PonerPausa(v.logico);
    }
}

void Paso(CControladorJuego& c, TValoresOrden&) {
    if (IModoJuego* modo = c.DarMundo()->DarModoJuego()) {
        modo->PedirPaso();
    }
}

void AvisoMapa(CControladorJuego& c, TValoresOrden& v) {
    // v.byte is the id of the civilization that gives the warning; an unknown id marks nothing.
    if (CCivilizacion* civilizacion = c.DarMundo()->BuscarCivilizacion(v.byte)) {
        c.DarMundo()->MarcarPuntoParaTodos(civilizacion, v.punto);
    }
}

void AvisoMapaAliados(CControladorJuego& c, TValoresOrden& v) {
    if (CCivilizacion* civilizacion = c.DarMundo()->BuscarCivilizacion(v.byte)) {
        c.DarMundo()->MarcarPuntoParaAliados(civilizacion, v.punto);
    }
}

// The chat line of a diplomacy order: the colour mark, "[De first]: " and the rest.
std::u16string LineaDiplomacia(const CCivilizacion* de, const char* formato,
                               const CCivilizacion* otra) {
    // With civilizations named A and B and the format "Se ha aliado con %s", the text after the
    // colour mark is "[De A]: Se ha aliado con B". A null format leaves just the opening part.
    std::u16string linea = kMarcaColor;
    linea += u"[De ";
    linea += de->DarNombreAncho();
    linea += u"]: ";
    if (formato) {
        for (const char* p = formato; *p; p++) {
            // Looking at p[1] stays within the text, since after a final '%' it is the terminator.
            // The extra step skips the 's', so "%s" is the only sequence replaced; any other '%'
            // is copied as it is.
            if (p[0] == '%' && p[1] == 's') {
                linea += otra->DarNombreAncho();
                p++;
            } else {
                // The cast through unsigned char keeps bytes above 127 from being sign-extended:
                // 0xF1 becomes U+00F1, not U+FFF1.
                linea += static_cast<char16_t>(static_cast<unsigned char>(*p));
            }
        }
    }
    return linea;
}

void MostrarLinea(const CControladorJuego& c, const std::u16string& linea) {
    if (IInterfazJuego* interfaz = Interfaz(c)) {
        interfaz->AnyadirTextoChat(linea.c_str());
    }
}

bool CivilizacionesDeOrden(const CControladorJuego& c, const TValoresOrden& v,
                           CCivilizacion** primera, CCivilizacion** segunda) {
    *primera = c.DarMundo()->BuscarCivilizacion(v.byte);
    *segunda = c.DarMundo()->BuscarCivilizacion(v.otroByte);
    // Both pointers are written even on failure and either may be null, so callers must not use
    // them unless this returns true.
    return *primera && *segunda;
}

void SolicitarAlianzaOrden(CControladorJuego& c, TValoresOrden& v) {
    CCivilizacion* primera = nullptr;
    CCivilizacion* segunda = nullptr;
    if (!CivilizacionesDeOrden(c, v, &primera, &segunda)) {
        return;
    }
    // True means the alliance now stands, and the line announces it. Otherwise it is only a
    // request, shown just on the machine whose local civilization is the one being asked; the
    // others show nothing.
    if (SolicitarAlianza(primera, segunda)) {
        MostrarLinea(c, LineaDiplomacia(primera, "Se ha aliado con %s", segunda));
    } else if (EsCivilizacionLocal(segunda)) {
        MostrarLinea(c, LineaDiplomacia(primera, "Solicitud de alianza", segunda));
    }
}

void RomperAlianzaOrden(CControladorJuego& c, TValoresOrden& v) {
    CCivilizacion* primera = nullptr;
    CCivilizacion* segunda = nullptr;
    if (CivilizacionesDeOrden(c, v, &primera, &segunda)) {
        RomperAlianza(primera, segunda, true);
        MostrarLinea(c, LineaDiplomacia(primera, "Ha roto la alianza con %s", segunda));
    }
}

void CrearAlianzaOrden(CControladorJuego& c, TValoresOrden& v) {
    CCivilizacion* primera = nullptr;
    CCivilizacion* segunda = nullptr;
    if (CivilizacionesDeOrden(c, v, &primera, &segunda)) {
        // Makes the alliance at once, without the asking step of SolicitarAlianzaOrden, so the
        // announcement needs no condition.
        CrearAlianza(primera, segunda, true);
        MostrarLinea(c, LineaDiplomacia(primera, "Se ha aliado con %s", segunda));
    }
}

void MensajeChat(CControladorJuego& c, TValoresOrden& v) {
    // Only displays the message. With no interface it is dropped, and nothing else in the game
    // changes.
    if (IInterfazJuego* interfaz = Interfaz(c)) {
        interfaz->AnyadirMensajeChat(v.corto, v.nombreAncho, v.texto, v.otroNombreAncho);
    }
}

void AbandonoJugador(CControladorJuego&, TValoresOrden& v) { AbandonarJugador(v.nombreAncho); }

void CederTropas(CControladorJuego&, TValoresOrden& v) {
    CederTropasJugador(v.nombreAncho, v.otroNombreAncho);
}

// Gives an order type a row of its own that has no effect.
void Nada(CControladorJuego&, TValoresOrden&) {}

// Type 31: hold, or let the brain forget the held point.
void HoldPosition(CTropa* t, const TValoresOrden& v) {
    // Letting go needs a brain to clear the flag in; a troop without one is left alone.
    if (v.logico) {
        (void)t->MantenerPosicion();
    } else if (CCerebroTropa* cerebro = t->DarCerebro()) {
        cerebro->QuitarFlagOrden();
    }
}

void Explorar(CTropa* t, const TValoresOrden&) {
    const TDefUnidad* tipo = t->DarDefUnidad();
    // Only troops whose unit type carries the explorer flag start exploring. The others in a mixed
    // selection ignore the order, and a troop with no unit type counts as one of them.
    if (tipo && (tipo->flags & FLAG_EXPLORADOR) != 0) {
        t->PonerFlags(t->DarFlags() | FLAG_TROPA_EXPLORANDO);
    }
}

void MarcarTropas(CTropa* t, const TValoresOrden& v) {
    // Sets or clears this one bit and writes the rest of the flags back as they were.
    t->PonerFlags(v.logico ? t->DarFlags() | kEstadoMarcada : t->DarFlags() & ~kEstadoMarcada);
}

// The troop's own heal order checks that its type heals (the type's second flag word) and runs
// when the order's first option bit asks it to.
void CurarTropa(CTropa* t, const TValoresOrden& v) {
    (void)t->OrdenCurar(v.id, (Opciones(v) & OPCION_CORRER) != 0, 0);
}

// The executors, by order type. Rows that differ only in the troop call share the walk.
const TFilaEjecutor kEjecutores[] = {
    {ORDEN_MOVER_TROPAS, REGLA_NINGUNA, nullptr, MoverTropas},
    {ORDEN_ATACAR, REGLA_NINGUNA, nullptr, Atacar},
    {ORDEN_ATACAR_PRADERA, REGLA_A,
     [](CTropa* t, const TValoresOrden& v) {
         (void)t->AtacarPradera(v.corto, v.punto, Opciones(v), 0);
     },
     nullptr},
    {ORDEN_TRANSPORTE, REGLA_NINGUNA, nullptr, Transporte},
    {ORDEN_ROMPER_TROPA, REGLA_T,
     [](CTropa* t, const TValoresOrden& v) {
         (void)t->Dividir(t->DarUnidades().DarNumElementos() / 2, true, true, true, v.logico);
     },
     nullptr},
    {ORDEN_VARIAR_UNIDADES, REGLA_T,
     [](CTropa* t, const TValoresOrden& v) { t->VariarUnidades(v.corto); }, nullptr},
    {ORDEN_AVISO_MAPA, REGLA_NINGUNA, nullptr, AvisoMapa},
    {ORDEN_RECOLOCAR, REGLA_T, [](CTropa* t, const TValoresOrden&) { t->Recolocar(); }, nullptr},
    {ORDEN_ENCOLAR_MOV, REGLA_NINGUNA, nullptr, EncolarMov},
    {ORDEN_QUITAR_PUNTO_RUTA, REGLA_T,
     [](CTropa* t, const TValoresOrden& v) { t->DarControl().QuitarPuntoRuta(v.punto, v.corto); },
     nullptr},
    {ORDEN_CAMBIO_FORMA_SIGUIENTE, REGLA_T,
     [](CTropa* t, const TValoresOrden&) { t->SiguienteFormacion(); }, nullptr},
    {ORDEN_UNIR_ESPECIAL, REGLA_NINGUNA, nullptr, Nada},
    {ORDEN_UNIR_MAQUINA, REGLA_T,
     [](CTropa* t, const TValoresOrden& v) { (void)t->UnirMaquina(v.id, Opciones(v)); }, nullptr},
    {ORDEN_CONSTRUIR_GUARNICION, REGLA_TS,
     [](CTropa* t, const TValoresOrden& v) {
         (void)t->OrdenConstruirGuarnicion(v.id, Opciones(v));
     },
     nullptr},
    {ORDEN_INTERACTUAR_ESTRUCTURA, REGLA_T,
     [](CTropa* t, const TValoresOrden& v) { (void)t->OrdenEntrarPorId(v.id, Opciones(v)); },
     nullptr},
    {ORDEN_UNIR_TROPAS, REGLA_NINGUNA, nullptr, UnirTropas},
    {ORDEN_DISTRIBUIR_TROPAS, REGLA_NINGUNA, nullptr, DistribuirTropas},
    {ORDEN_GESTION_ESTRUCTURAS, REGLA_NINGUNA, nullptr, GestionEstructuras},
    {ORDEN_SACAR_TROPAS_CONTENEDOR, REGLA_NINGUNA, nullptr, SacarTropasContenedor},
    {ORDEN_MARCAR_SALIDA_CONTENEDOR, REGLA_TS,
     [](CTropa* t, const TValoresOrden&) { t->MarcarSalidaContenedor(); }, nullptr},
    {ORDEN_ABRIR_PUENTE_CONTENEDOR, REGLA_TS,
     [](CTropa* t, const TValoresOrden&) { t->AbrirPuenteContenedor(); }, nullptr},
    {ORDEN_ORIENTAR_TROPAS, REGLA_NINGUNA, nullptr, OrientarTropas},
    {ORDEN_CAMBIO_FORMA_GRUPO, REGLA_T,
     [](CTropa* t, const TValoresOrden& v) { (void)t->OrdenFormacionPorNombre(v.nombre); },
     nullptr},
    {ORDEN_PROTEGER_ZONA, REGLA_A,
     [](CTropa* t, const TValoresOrden& v) {
         (void)t->ProtegerZona(CrearVector3(v.punto.x, 0.0f, v.punto.z), Opciones(v));
     },
     nullptr},
    {ORDEN_PROTEGER_TROPA, REGLA_NINGUNA, nullptr, ProtegerTropa},
    {ORDEN_SACAR_ESPECIAL, REGLA_NINGUNA, nullptr, SacarEspecial},
    {ORDEN_PAUSA, REGLA_NINGUNA, nullptr, Pausa},
    {ORDEN_PASO, REGLA_NINGUNA, nullptr, Paso},
    {ORDEN_PATRULLAR, REGLA_A,
     [](CTropa* t, const TValoresOrden& v) { (void)t->Patrullar(v.punto, v.corto, Opciones(v)); },
     nullptr},
    {ORDEN_AVISO_MAPA_ALIADOS, REGLA_NINGUNA, nullptr, AvisoMapaAliados},
    {ORDEN_HOLD_POSITION, REGLA_A, HoldPosition, nullptr},
    {ORDEN_MOVER_LIBREMENTE, REGLA_A,
     [](CTropa* t, const TValoresOrden&) { (void)t->MoverLibremente(); }, nullptr},
    {ORDEN_ENGANCHAR_MURALLA, REGLA_NINGUNA, nullptr, EngancharMuralla},
    {ORDEN_ENTRENAR_TROPAS, REGLA_NINGUNA, nullptr, EntrenarTropas},
    {ORDEN_ENCOLAR_ENTRENAMIENTO, REGLA_T,
     [](CTropa* t, const TValoresOrden& v) { t->EncolarEntrenamiento(v.nombre); }, nullptr},
    {ORDEN_ABORTAR_ENTRENAMIENTO, REGLA_NINGUNA, nullptr, AbortarEntrenamiento},
    {ORDEN_DESENCOLAR_ENTRENAMIENTO, REGLA_NINGUNA, nullptr, DesencolarEntrenamiento},
    {ORDEN_RALLY_POINT, REGLA_NINGUNA, nullptr, RallyPoint},
    {ORDEN_REPARAR, REGLA_T,
     [](CTropa* t, const TValoresOrden& v) { (void)t->Reparar(v.id, Opciones(v)); }, nullptr},
    {ORDEN_TRANSFORMAR_A_LIGERA, REGLA_T,
     [](CTropa* t, const TValoresOrden& v) {
         // The flag works in reverse of what one might expect: true cancels a transformation,
         // false starts one.
         if (v.logico) {
             t->AbortarTransformacionALigera();
         } else {
             (void)t->TransformarALigera();
         }
     },
     nullptr},
    {ORDEN_CONSTRUIR, REGLA_TS,
     [](CTropa* t, const TValoresOrden& v) {
         t->OrdenConstruir(v.nombre, v.punto, v.real, Opciones(v));
     },
     nullptr},
    {ORDEN_CONTINUAR_CONSTRUCCION, REGLA_TS,
     [](CTropa* t, const TValoresOrden& v) {
         (void)t->OrdenConstruirEstructura(v.id, Opciones(v));
     },
     nullptr},
    {ORDEN_ABORTAR_CONSTRUCCION, REGLA_TS,
     [](CTropa* t, const TValoresOrden&) { t->AbortarConstruccion(); }, nullptr},
    {ORDEN_SOLICITAR_ALIANZA, REGLA_NINGUNA, nullptr, SolicitarAlianzaOrden},
    {ORDEN_ROMPER_ALIANZA, REGLA_NINGUNA, nullptr, RomperAlianzaOrden},
    {ORDEN_CREAR_ALIANZA, REGLA_NINGUNA, nullptr, CrearAlianzaOrden},
    {ORDEN_EJECUTAR_HABILIDAD, REGLA_NINGUNA, nullptr, EjecutarHabilidad},
    {ORDEN_EJECUTAR_HABILIDAD_MURALLA, REGLA_TS,
     [](CTropa* t, const TValoresOrden& v) {
         (void)t->UsarHabilidadMuralla(InternarNombre(v.nombre), v.punto, Opciones(v));
     },
     nullptr},
    {ORDEN_CANCELAR_HABILIDAD, REGLA_TS,
     [](CTropa* t, const TValoresOrden& v) { t->QuitarHabilidadPorNombre(InternarNombre(v.nombre)); },
     nullptr},
    {ORDEN_COMPLETA_ESPECIAL, REGLA_NINGUNA, nullptr, CompletaEspecial},
    {ORDEN_REGRESAR_FAMILIAR, REGLA_T,
     [](CTropa* t, const TValoresOrden&) { t->RegresarFamiliares(); }, nullptr},
    {ORDEN_SACAR_TROPA_ESPECIAL, REGLA_NINGUNA, nullptr, SacarTropaEspecial},
    {ORDEN_SELECCION_SIMPLE_CONTENEDOR, REGLA_NINGUNA, nullptr, SeleccionSimple},
    {ORDEN_SELECCION_GRUPO_CONTENEDOR, REGLA_NINGUNA, nullptr, SeleccionGrupo},
    {ORDEN_ENCOLAR_ORDEN, REGLA_NINGUNA, nullptr, EncolarOrden},
    {ORDEN_CAMBIO_ACTITUD, REGLA_TS,
     [](CTropa* t, const TValoresOrden& v) { (void)t->PonerActitud(v.logico); }, nullptr},
    {ORDEN_PONER_CORRIENDO, REGLA_TS,
     [](CTropa* t, const TValoresOrden& v) { t->PonerCorrer(v.logico); }, nullptr},
    {ORDEN_EXPLORAR, REGLA_T, Explorar, nullptr},
    {ORDEN_TRANSFORMAR_A_CENTURION, REGLA_T,
     [](CTropa* t, const TValoresOrden& v) {
         // Same sense as in the light transformation: true cancels, false starts.
         if (v.logico) {
             t->AbortarTransformacionACenturion();
         } else {
             (void)t->TransformarACenturion();
         }
     },
     nullptr},
    {ORDEN_CURAR_TROPA, REGLA_A, CurarTropa, nullptr},
    {ORDEN_ACTIVAR_HABILIDAD, REGLA_NINGUNA, nullptr, ActivarHabilidad},
    {ORDEN_MARCAR_TROPAS, REGLA_TS, MarcarTropas, nullptr},
    {ORDEN_MENSAJE_CHAT, REGLA_NINGUNA, nullptr, MensajeChat},
    {ORDEN_ABANDONO_JUGADOR, REGLA_NINGUNA, nullptr, AbandonoJugador},
    {ORDEN_CEDER_TROPAS, REGLA_NINGUNA, nullptr, CederTropas},
};

// A plain walk over the table, so the order of the rows has no meaning while each type appears
// once. Null for a type without a row.
const TFilaEjecutor* BuscarEjecutor(int32_t tipo) {
    for (const TFilaEjecutor& fila : kEjecutores) {
        if (fila.tipo == tipo) {
            return &fila;
        }
    }
    return nullptr;
}

}  // namespace

// Forgets the selection without deleting it. A null world is accepted, but then Ejecutar does
// nothing and entries resolve to null. The result is 0 in every case.
int CControladorJuego::Init(CMundo* nuevoMundo) {
    mundo = nuevoMundo;
    seleccion = nullptr;
    reservado = 0;
    inicializado = true;
    return 0;
}

void CControladorJuego::Ejecutar(int32_t tipo, TValoresOrden* valores) {
    const TFilaEjecutor* fila = BuscarEjecutor(tipo);
    // The executors use DarMundo() without testing it, so this check for a world is what protects
    // them. An unknown type is ignored in silence.
    if (!fila || !mundo || !valores) {
        return;
    }
    if (fila->propio) {
        // The values are passed as a modifiable reference and EjecutarHabilidad writes to the
        // point, so the caller should not count on them being unchanged afterwards.
        fila->propio(*this, *valores);
        return;
    }
    ParaCadaTropa(fila->regla, [&](CTropa* tropa) { fila->tropa(tropa, *valores); });
}

// The lookup is made on each call and no pointer is kept, so an entry whose id no longer finds an
// entity gives null; callers must allow for that.
CEnte* CControladorJuego::ResolverEntrada(const TEntradaSeleccion& entrada) const {
    return mundo ? mundo->DarTablaEntes().BuscarHandle(entrada.id) : nullptr;
}

CEstructura* CControladorJuego::DarEstructuraSeleccionada() const {
    // Only the head of the selection counts. If a troop comes first, the result is null even when
    // a structure follows it.
    const TNodoLista<TEntradaSeleccion*>* nodo = seleccion ? seleccion->DarCabeza() : nullptr;
    if (!nodo || !nodo->elemento || nodo->elemento->tipo != ENTRADA_ESTRUCTURA) {
        return nullptr;
    }
    CEnte* ente = ResolverEntrada(*nodo->elemento);
    return ente && ente->DarTipo() == TIPO_EA ? static_cast<CEstructura*>(ente) : nullptr;
}

// Turns one selection entry into the troop an order should reach, or null to skip it. REGLA_A
// takes an entry of any kind whose id leads to a troop; REGLA_TS takes troop entries and also unit
// entries, through the unit's troop; any other rule takes troop entries only. Two units of one
// troop both give that troop, as repeats are not removed here.
CTropa* CControladorJuego::TropaDeEntrada(TReglaSeleccion regla,
                                          const TEntradaSeleccion& entrada) const {
    CEnte* ente = ResolverEntrada(entrada);
    if (!ente) {
        return nullptr;
    }
    if (ente->DarTipo() == TIPO_TROPA &&
        (regla == REGLA_A || entrada.tipo == ENTRADA_TROPA)) {
        return static_cast<CTropa*>(ente);
    }
    // The entry's kind and the entity's kind must agree before the cast. The unit's troop may
    // itself be null, which reads as an entry to skip.
    if (regla == REGLA_TS && entrada.tipo == ENTRADA_UNIDAD && ente->DarTipo() == TIPO_UNIDAD) {
        return static_cast<CUnidad*>(ente)->DarTropa();
    }
    return nullptr;
}
