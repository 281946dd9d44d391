// The issue methods of the game manager: each turns a player's command into an order message on
// the outgoing list. What an order does happens when it is executed, alike on every machine; here
// only the local feedback happens: the speaking troop's cue, or the refusal when no troop of the
// selection may carry the order out. The order watches hear of an order when it is executed, so
// that scripts run alike on every peer and in replays.
#include <cstdio>

#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "orders/BufferMensaje.h"
#include "orders/CopiaTexto.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Room of the two names of a chat line and of a player's name, with the terminator.
constexpr int32_t kTamNombreChat = 256;

// Resolves an id carried by an order in the troop's own world. The result is null when the troop
// has no world, so the tests below check it before asking the troop anything.
CEnte* EnteDe(const CTropa& tropa, int32_t id) {
    CMundo* mundo = tropa.DarMundo();
    return mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

// The order carries the ability as text. The name is interned first because the definition is
// looked up by the interned name, not by the characters in the order.
const TDefHabilidad* HabilidadDe(const TValoresOrden& v) {
    return BuscarDefHabilidad(InternarNombre(v.nombre));
}

// The troop's type has a formation of the order's name other than the one it has.
bool TieneOtraFormacion(const CTropa& t, const TValoresOrden& v) {
    const TDefUnidad* tipo = t.DarDefUnidad();
    // A troop without a type starts the loop at null, so it has no formation to offer and the
    // answer is false.
    for (auto* nodo = tipo ? tipo->formaciones.DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        // The first formation whose name matches, ignoring case, decides the answer. If it is the
        // one the troop already has, the result is false and the rest of the list is not searched.
        if (CompararSinMayusculas(nodo->elemento->identificador, v.nombre) == 0) {
            return nodo->elemento != t.DarFormacion();
        }
    }
    return false;
}

// Not the same as passing a null test to Dar. With this one, at least one selected id must still
// resolve to a troop; with null the selection is not looked at.
bool CualquierTropa(const CTropa&, const TValoresOrden&) { return true; }

// A troop at its type's troop size has no room for the soldiers of a join.
bool EstaCompleta(const CTropa& t) {
    const TDefUnidad* tipo = t.DarDefUnidad();
    // A troop without a type never counts as full. With a maximum of 40, a troop of 40 or more
    // soldiers is full and one of 39 is not.
    return tipo && t.DarUnidades().DarNumElementos() >= tipo->maxUnidadesTropa;
}

bool PuedeMoverse(const CTropa& t, const TValoresOrden&) { return t.PuedeMoverse(); }

bool PuedeAtacar(const CTropa& t, const TValoresOrden& v) {
    // The target is looked up again when the order is given, so an id that no longer resolves
    // makes the troop refuse.
    const CEnte* objetivo = EnteDe(t, v.id);
    return objetivo && t.PuedeAtacar(objetivo);
}

bool PuedeAtacarPradera(const CTropa& t, const TValoresOrden& v) {
    CMundo* mundo = t.DarMundo();
    // The order names the meadow by its index in the world's list, so the range is checked before
    // the list is read: with 5 meadows only 0 to 4 pass. A slot inside the range may still be
    // null, which also refuses.
    return mundo && v.corto >= 0 && v.corto < mundo->DarPraderas().DarNumElementos() &&
           mundo->DarPraderas()[v.corto] && t.PuedeAtacarPradera();
}

bool PuedeSepararse(const CTropa& t, const TValoresOrden&) {
    // Asks about splitting off half of the soldiers, rounded down by the integer division: a troop
    // of 7 asks for 3, and a troop of 1 asks for 0. The order's own bool plays no part in the
    // test.
    return t.PuedeSepararse(t.DarUnidades().DarNumElementos() / 2, true);
}

bool PuedeInteractuar(const CTropa& t, const TValoresOrden& v) {
    const CEnte* ente = EnteDe(t, v.id);
    // The type must be compared before the cast: the id may belong to another kind of entity, and
    // the static_cast checks nothing by itself.
    return ente && ente->DarTipo() == TIPO_EA &&
           t.PuedeInteractuarEstructura(static_cast<const CEstructura*>(ente));
}

bool PuedeProtegerTropa(const CTropa& t, const TValoresOrden& v) {
    CEnte* ente = EnteDe(t, v.id);
    // The id may name something that is not a troop. The conversion then gives null and the order
    // is refused.
    const CTropa* otra = ente ? ente->ComoTropa() : nullptr;
    return otra && t.PuedeProtegerTropa(otra);
}

bool PuedeReparar(const CTropa& t, const TValoresOrden& v) {
    const CEnte* objetivo = EnteDe(t, v.id);
    return objetivo && t.PuedeReparar(objetivo);
}

bool PuedeTransformarALigera(const CTropa& t, const TValoresOrden& v) {
    // The bool means abort. Aborting needs a troop whose control is blocked, while starting asks
    // the troop whether it can transform, so the two cases accept different troops.
    return v.logico ? t.DarControl().EstaBloqueado() : t.PuedeTransformarALigera(false);
}

bool PuedeTransformarACenturion(const CTropa& t, const TValoresOrden& v) {
    // Unlike the light transformation above, an abort passes for whichever troop is tested first;
    // only starting asks the troop.
    return v.logico || t.PuedeTransformarACenturion(false);
}

void CopiarNombre(char* destino, const char* origen) {
    // A null name becomes an empty one, and a name too long for the field is cut to
    // kTamNombreOrdenRed - 1 characters, so the field is terminated in either case.
    std::snprintf(destino, kTamNombreOrdenRed, "%s", origen ? origen : "");
}

// The values of an order acting on a target with the order flags.
TValoresOrden* Objetivo(TValoresOrden* v, int32_t id, int32_t flags) {
    // Returns the pointer it was given, as the helpers below do, so that calls can nest inside the
    // arguments of Dar: Corto(EnPunto(&v, punto, flags), pradera) fills punto, flags and corto of
    // a single v.
    v->id = id;
    v->flags = flags;
    return v;
}

// The values of an order at a point with the order flags.
TValoresOrden* EnPunto(TValoresOrden* v, TVector2D punto, int32_t flags) {
    v->punto = punto;
    v->flags = flags;
    return v;
}

TValoresOrden* Logico(TValoresOrden* v, bool valor) {
    v->logico = valor;
    return v;
}

TValoresOrden* Nombre(TValoresOrden* v, const char* nombre) {
    CopiarNombre(v->nombre, nombre);
    return v;
}

TValoresOrden* Corto(TValoresOrden* v, int32_t valor) {
    v->corto = valor;
    return v;
}

}  // namespace

// --- the common flow ---

void CGestorRedJuego::Dar(int32_t tipo, TValoresOrden* valores, TListaSeleccion* seleccion,
                          TPruebaTropa prueba, TVozOrden voz) {
    // The path shared by the issue methods, except DarOrdenPaso and the two that use DarAgrupar:
    // permission, test of the selection, voice, then encoding. When orders may not be given, it
    // ends here without a refusal cue and without a message.
    if (!PuedeDarOrdenes()) {
        return;
    }
    // A null test accepts the order before the loop, which then does not run. That is how orders
    // without a selection, such as pause or chat, get through.
    bool aceptada = prueba == nullptr;
    CMundo* mundo = DarMundo();
    // One able troop is enough, and the loop stops at it. If A fails, B passes and C follows, C is
    // never tested, yet the order is encoded with the whole selection. With a test but no
    // selection or no world, nothing can accept and the order is refused.
    for (auto* nodo = seleccion && mundo ? seleccion->DarCabeza() : nullptr; nodo && !aceptada;
         nodo = nodo->siguiente) {
        // The selection is read by id and each id is resolved in the world, so an entry whose
        // entity is gone is passed over instead of being used.
        CEnte* ente = nodo->elemento ? mundo->DarTablaEntes().BuscarHandle(nodo->elemento->id)
                                     : nullptr;
        // The selection may hold entities other than troops, and the type check is what makes the
        // cast below it valid.
        aceptada = ente && ente->DarTipo() == TIPO_TROPA &&
                   prueba(*static_cast<const CTropa*>(ente), *valores);
    }
    // Called for both outcomes, since a refusal is heard too. It comes before Encolar and does not
    // depend on whether the encoding succeeds.
    Hablar(seleccion, aceptada, voz, *valores);
    if (aceptada) {
        Encolar(tipo, valores, seleccion);
    }
}

void CGestorRedJuego::Hablar(TListaSeleccion* seleccion, bool aceptada, TVozOrden voz,
                             const TValoresOrden& valores) {
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    // VOZ_NINGUNA silences an accepted order only; a refusal would still sound. The issue methods
    // here pair it with a null test, which cannot refuse.
    if (!interfaz || (aceptada && voz == VOZ_NINGUNA)) {
        return;
    }
    // The speaker is the selected troop nearest to the camera, which need not be the one that
    // passed the test in Dar.
    const CTropa* tropa = interfaz->DarTropaMasCercanaCamara(seleccion);
    if (!tropa) {
        return;
    }
    const TVector2D punto = tropa->DarPosicion2D();
    // The refusal is handled before the civilization check below, so it sounds whichever
    // civilization the nearest troop belongs to.
    if (!aceptada) {
        interfaz->VozNo(punto);
        return;
    }
    // The order cues speak only for this machine's own troops.
    if (!EsCivilizacionLocal(tropa->DarCivilizacion())) {
        return;
    }
    // Only the lowest bit of the order flags reaches the voice: flags 0x3 set the option and 0x2
    // do not. The general cue further down takes no option.
    const bool opcion = (valores.flags & 0x1) != 0;
    if (voz == VOZ_MOVER) {
        interfaz->VozMover(punto, tropa, opcion);
    } else if (voz == VOZ_ATACAR) {
        interfaz->VozAtacar(punto, tropa, opcion);
    } else {
        // VOZ_NINGUNA has already returned above, so what is left here is the general order cue.
        interfaz->VozOrden(punto, tropa);
    }
}

// Builds the message and hands it over. The buffer belongs to this method until EncolarOrden takes
// it, so a failed encoding must delete it here. The header goes in first, and if it fails the
// order itself is not written.
void CGestorRedJuego::Encolar(int32_t tipo, TValoresOrden* valores, TListaSeleccion* seleccion) {
    auto* buffer = new CBufferMensaje;
    // A buffer that lost part of its order must not travel.
    if (codificador.EscribirCabecera(buffer) != 0 ||
        codificador.CodificarPorTipo(tipo, valores, seleccion, buffer, true) != 0) {
        delete buffer;
        return;
    }
    // In the multiplayer manager, each send or each turn built takes one order from the outgoing
    // list, so several orders given at once leave one after another, in later turns.
    EncolarOrden(buffer);
}

// Used instead of Dar because joining and distributing need two troops that match, which a test of
// one troop at a time cannot tell. It gathers the types of the suitable troops and accepts when a
// type turns up a second time: types A, B, A are accepted at the third troop, while A, B, C are
// refused.
void CGestorRedJuego::DarAgrupar(int32_t tipo, int32_t valor, TListaSeleccion* seleccion) {
    // This path does not go through Dar, so it has to ask for permission itself.
    if (!PuedeDarOrdenes()) {
        return;
    }
    CMundo* mundo = DarMundo();
    CLista<const TDefUnidad*> tipos;
    bool aceptada = false;
    for (auto* nodo = seleccion && mundo ? seleccion->DarCabeza() : nullptr; nodo && !aceptada;
         nodo = nodo->siguiente) {
        CEnte* ente = nodo->elemento ? mundo->DarTablaEntes().BuscarHandle(nodo->elemento->id)
                                     : nullptr;
        const CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        // A full troop is left out when joining but still counts when distributing. With two
        // troops of one type, one of them full, joining is refused, while distributing is accepted
        // if both pass PuedeUnirTropas.
        if (!tropa || !tropa->PuedeUnirTropas(tipo, nullptr) ||
            (tipo == ORDEN_UNIR_TROPAS && EstaCompleta(*tropa))) {
            continue;
        }
        // The search must come before the addition. The other way round, the first suitable troop
        // would find its own type and be accepted alone.
        aceptada = tipos.Buscar(tropa->DarDefUnidad()) != nullptr;
        (void)tipos.Anyadir(tropa->DarDefUnidad());
    }
    TValoresOrden valores;
    valores.entero = valor;
    Hablar(seleccion, aceptada, VOZ_ORDEN, valores);
    if (aceptada) {
        // The whole selection travels, including the troops skipped above and those the loop never
        // reached.
        Encolar(tipo, &valores, seleccion);
    }
}

// --- orders of the selected troops ---

void CGestorRedJuego::DarOrdenMoverTropas(TVector2D destino, int32_t flags, int32_t muralla,
                                          float orientacion, float valor,
                                          TListaSeleccion* seleccion) {
    TValoresOrden v;
    EnPunto(&v, destino, flags);
    v.corto = muralla;
    v.real = orientacion;
    v.otroReal = valor;
    // The test asks only whether a troop can move. The destination, the wall and the orientation
    // are carried along without being checked here.
    Dar(ORDEN_MOVER_TROPAS, &v, seleccion, PuedeMoverse, VOZ_MOVER);
}

void CGestorRedJuego::DarOrdenAtacar(int32_t objetivo, int32_t flags, TListaSeleccion* seleccion) {
    TValoresOrden v;
    // Bit 0 of the flags does double duty: it travels with the order and also picks the variant of
    // the attack cue.
    Dar(ORDEN_ATACAR, Objetivo(&v, objetivo, flags), seleccion, PuedeAtacar, VOZ_ATACAR);
}

void CGestorRedJuego::DarOrdenAtacarPradera(int32_t pradera, TVector2D punto, int32_t flags,
                                            TListaSeleccion* seleccion) {
    TValoresOrden v;
    // The meadow's index has to be in corto before Dar runs, because PuedeAtacarPradera reads it
    // from there. The nested helpers see to that, as arguments are evaluated before the call.
    Dar(ORDEN_ATACAR_PRADERA, Corto(EnPunto(&v, punto, flags), pradera), seleccion,
        PuedeAtacarPradera, VOZ_ATACAR);
}

void CGestorRedJuego::DarOrdenRomperTropa(bool valor, TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_ROMPER_TROPA, Logico(&v, valor), seleccion, PuedeSepararse, VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenQuitarPuntoRuta(TVector2D punto, int32_t valor,
                                              TListaSeleccion* seleccion) {
    TValoresOrden v;
    // With no test, the order is queued without asking whether a selected troop has such a route
    // point.
    Dar(ORDEN_QUITAR_PUNTO_RUTA, Corto(EnPunto(&v, punto, 0), valor), seleccion, nullptr,
        VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenCambioFormaSiguiente(TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_CAMBIO_FORMA_SIGUIENTE, &v, seleccion,
        [](const CTropa& t, const TValoresOrden&) { return t.PuedeSiguienteFormacion(); },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenUnirEspecial(int32_t ente, int32_t flags,
                                           TListaSeleccion* seleccion) {
    TValoresOrden v;
    // The test takes the target from the order values and not from the parameter, so Objetivo must
    // have stored the id by the time Dar calls it.
    Dar(ORDEN_UNIR_ESPECIAL, Objetivo(&v, ente, flags), seleccion,
        [](const CTropa& t, const TValoresOrden& o) { return t.PuedeUnirEspecial(o.id); },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenUnirMaquina(int32_t maquina, int32_t flags,
                                          TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_UNIR_MAQUINA, Objetivo(&v, maquina, flags), seleccion,
        [](const CTropa& t, const TValoresOrden& o) { return t.PuedeUnirMaquina(o.id); },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenConstruirGuarnicion(int32_t estructura, int32_t flags,
                                                  TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_CONSTRUIR_GUARNICION, Objetivo(&v, estructura, flags), seleccion,
        [](const CTropa& t, const TValoresOrden& o) { return t.PuedeConstruirGuarnicion(o.id); },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenInteractuarEstructura(int32_t estructura, int32_t flags,
                                                    TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_INTERACTUAR_ESTRUCTURA, Objetivo(&v, estructura, flags), seleccion, PuedeInteractuar,
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenUnirTropas(int32_t valor, TListaSeleccion* seleccion) {
    // Joining and distributing differ only in the order type, which reaches PuedeUnirTropas and
    // decides whether full troops are left out.
    DarAgrupar(ORDEN_UNIR_TROPAS, valor, seleccion);
}

void CGestorRedJuego::DarOrdenDistribuirTropas(int32_t valor, TListaSeleccion* seleccion) {
    DarAgrupar(ORDEN_DISTRIBUIR_TROPAS, valor, seleccion);
}

void CGestorRedJuego::DarOrdenSacarTropasContenedor(TListaSeleccion* seleccion) {
    TValoresOrden v;
    // The container orders from here on use a null test, so they are queued even when no troop is
    // selected.
    Dar(ORDEN_SACAR_TROPAS_CONTENEDOR, &v, seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenMarcarSalidaContenedor(TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_MARCAR_SALIDA_CONTENEDOR, &v, seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenAbrirPuenteContenedor(TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_ABRIR_PUENTE_CONTENEDOR, &v, seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenOrientarTropas(TVector2D punto, TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_ORIENTAR_TROPAS, EnPunto(&v, punto, 0), seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenCambioFormaGrupo(const char* formacion,
                                               TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_CAMBIO_FORMA_GRUPO, Nombre(&v, formacion), seleccion, TieneOtraFormacion,
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenProtegerZona(TVector2D punto, int32_t flags,
                                           TListaSeleccion* seleccion) {
    TValoresOrden v;
    // Only the ability to protect is tested; the point is not, unlike in the patrol order below.
    Dar(ORDEN_PROTEGER_ZONA, EnPunto(&v, punto, flags), seleccion,
        [](const CTropa& t, const TValoresOrden&) { return t.PuedeProteger(); }, VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenProtegerTropa(int32_t tropa, int32_t flags,
                                            TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_PROTEGER_TROPA, Objetivo(&v, tropa, flags), seleccion, PuedeProtegerTropa,
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenPatrullar(TVector2D punto, int32_t valor, int32_t flags,
                                        TListaSeleccion* seleccion) {
    TValoresOrden v;
    // The patrol test reads both the point and corto, so both must be filled in before Dar is
    // called.
    Dar(ORDEN_PATRULLAR, Corto(EnPunto(&v, punto, flags), valor), seleccion,
        [](const CTropa& t, const TValoresOrden& o) { return t.PuedePatrullar(o.punto, o.corto); },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenHoldPosition(bool mantener, TListaSeleccion* seleccion) {
    TValoresOrden v;
    // Holding and releasing pass the same test: one selected troop is enough, whatever its present
    // state.
    Dar(ORDEN_HOLD_POSITION, Logico(&v, mantener), seleccion, CualquierTropa, VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenMoverLibremente(TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_MOVER_LIBREMENTE, &v, seleccion, CualquierTropa, VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenEngancharMuralla(TVector2D punto, int32_t valor,
                                               TListaSeleccion* seleccion) {
    TValoresOrden v;
    // This value travels in the entero field, while most wall and index values here go in corto.
    // The encoder picks fields by order type, so the field chosen here must match the one it
    // writes.
    v.entero = valor;
    Dar(ORDEN_ENGANCHAR_MURALLA, EnPunto(&v, punto, 0), seleccion,
        [](const CTropa& t, const TValoresOrden&) { return t.PuedeEngancharMuralla(); },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenReparar(int32_t ente, int32_t flags, TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_REPARAR, Objetivo(&v, ente, flags), seleccion, PuedeReparar, VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenTransformarALigera(bool abortar, TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_TRANSFORMAR_A_LIGERA, Logico(&v, abortar), seleccion, PuedeTransformarALigera,
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenConstruir(TListaSeleccion* seleccion, const char* tipo,
                                        TVector2D punto, float valor, int32_t flags) {
    TValoresOrden v;
    v.real = valor;
    Dar(ORDEN_CONSTRUIR, Nombre(EnPunto(&v, punto, flags), tipo), seleccion,
        [](const CTropa& t, const TValoresOrden& o) {
            // The test sees the building's name as CopiarNombre left it, cut to the order's field
            // if it was too long, and not the caller's string.
            return t.PuedeColocarConstruccion(o.nombre, o.punto);
        },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenContinuarConstruccion(int32_t estructura, int32_t flags,
                                                    TListaSeleccion* seleccion) {
    TValoresOrden v;
    // Only the ability to build is asked; whether the structure can be continued is not tested
    // here.
    Dar(ORDEN_CONTINUAR_CONSTRUCCION, Objetivo(&v, estructura, flags), seleccion,
        [](const CTropa& t, const TValoresOrden&) { return t.PuedeConstruir(); }, VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenAbortarConstruccion(TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_ABORTAR_CONSTRUCCION, &v, seleccion,
        [](const CTropa& t, const TValoresOrden&) { return t.PuedeAbortarConstruccion(); },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenEjecutarHabilidad(const char* habilidad, int32_t objetivo,
                                                TVector2D punto, int32_t flags,
                                                TListaSeleccion* seleccion) {
    // A missing ability name ends the order silently, without the refusal cue. The other methods
    // that take a name let CopiarNombre turn null into an empty one.
    if (!habilidad) {
        return;
    }
    TValoresOrden v;
    // Set by hand because EnPunto fills only the point and the flags. This order carries a target
    // as well as a point, and the test passes the target on to the troop.
    v.id = objetivo;
    Dar(ORDEN_EJECUTAR_HABILIDAD, Nombre(EnPunto(&v, punto, flags), habilidad), seleccion,
        [](const CTropa& t, const TValoresOrden& o) {
            return t.PuedeUsarHabilidad(HabilidadDe(o), o.id);
        },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenEjecutarHabilidadMuralla(const char* habilidad, TVector2D punto,
                                                       int32_t flags,
                                                       TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_EJECUTAR_HABILIDAD_MURALLA, Nombre(EnPunto(&v, punto, flags), habilidad), seleccion,
        [](const CTropa& t, const TValoresOrden& o) {
            // The wall variant asks with the interned name and the point, where the ordinary
            // ability order asks with the definition and the target.
            return t.PuedeUsarHabilidadMuralla(InternarNombre(o.nombre), o.punto);
        },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenCancelarHabilidad(const char* habilidad,
                                                TListaSeleccion* seleccion) {
    TValoresOrden v;
    // Cancelling is not tested, so it is queued silently whether or not a selected troop is using
    // the ability.
    Dar(ORDEN_CANCELAR_HABILIDAD, Nombre(&v, habilidad), seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenRegresarFamiliar(TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_REGRESAR_FAMILIAR, &v, seleccion, CualquierTropa, VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenSeleccionSimpleContenedor(int32_t tropa, bool valor,
                                                        TListaSeleccion* seleccion) {
    TValoresOrden v;
    v.id = tropa;
    Dar(ORDEN_SELECCION_SIMPLE_CONTENEDOR, Logico(&v, valor), seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenSeleccionGrupoContenedor(int32_t tropa, bool valor,
                                                       TListaSeleccion* seleccion) {
    TValoresOrden v;
    v.id = tropa;
    Dar(ORDEN_SELECCION_GRUPO_CONTENEDOR, Logico(&v, valor), seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenEncolarOrden(const TOrdenTropa& orden, TListaSeleccion* seleccion) {
    TValoresOrden v;
    v.orden = orden;
    // The one order here that has no test and still speaks: it cannot be refused, but the nearest
    // troop of this machine's player gives the general cue.
    Dar(ORDEN_ENCOLAR_ORDEN, &v, seleccion, nullptr, VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenCambioActitud(bool defensiva, TListaSeleccion* seleccion) {
    TValoresOrden v;
    // The stance asked for is part of the test, so a troop may accept one value of the bool and
    // refuse the other.
    Dar(ORDEN_CAMBIO_ACTITUD, Logico(&v, defensiva), seleccion,
        [](const CTropa& t, const TValoresOrden& o) { return t.PuedePonerActitud(o.logico); },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenPonerCorriendo(bool correr, TListaSeleccion* seleccion) {
    TValoresOrden v;
    // The run order speaks the move cue, running when it switches running on; its flags do not
    // travel.
    v.flags = correr ? 0x1 : 0;
    Dar(ORDEN_PONER_CORRIENDO, Logico(&v, correr), seleccion, CualquierTropa, VOZ_MOVER);
}

void CGestorRedJuego::DarOrdenEncolarMov(TVector2D punto, int32_t muralla, int32_t flags,
                                         TListaSeleccion* seleccion) {
    TValoresOrden v;
    // Shares the test of the plain move order but speaks the general cue, so its flags have no
    // effect on the voice.
    Dar(ORDEN_ENCOLAR_MOV, Corto(EnPunto(&v, punto, flags), muralla), seleccion, PuedeMoverse,
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenExplorar(TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_EXPLORAR, &v, seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenTransformarACenturion(bool abortar, TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_TRANSFORMAR_A_CENTURION, Logico(&v, abortar), seleccion, PuedeTransformarACenturion,
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenCurarTropa(int32_t tropa, int32_t flags,
                                         TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_CURAR_TROPA, Objetivo(&v, tropa, flags), seleccion,
        [](const CTropa& t, const TValoresOrden& o) { return t.PuedeCurarTropa(o.id); },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenActivarHabilidad(const char* habilidad, bool anyadir,
                                               TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_ACTIVAR_HABILIDAD, Logico(Nombre(&v, habilidad), anyadir), seleccion,
        [](const CTropa& t, const TValoresOrden& o) {
            // Asks whether the troop's type includes the ability. The bool is not consulted, so
            // adding and removing are accepted under the same condition.
            return t.TipoIncluyeHabilidad(HabilidadDe(o));
        },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenMarcarTropas(bool valor, TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_MARCAR_TROPAS, Logico(&v, valor), seleccion, nullptr, VOZ_NINGUNA);
}

// --- orders of structures ---

void CGestorRedJuego::DarOrdenGestionEstructuras(int32_t estructura, uint8_t accion) {
    TValoresOrden v;
    // The structure's id goes in entero and not in id, and no selection is sent: the order names
    // its structure by itself.
    v.entero = estructura;
    v.byte = accion;
    Dar(ORDEN_GESTION_ESTRUCTURAS, &v, nullptr, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenEntrenarTropas(TListaSeleccion* seleccion, const char* tipo) {
    TValoresOrden v;
    // Training is not tested and stays silent, while queueing it, just below, needs a selected
    // troop that accepts the type and answers with a cue.
    Dar(ORDEN_ENTRENAR_TROPAS, Nombre(&v, tipo), seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenEncolarEntrenamiento(TListaSeleccion* seleccion, const char* tipo) {
    TValoresOrden v;
    Dar(ORDEN_ENCOLAR_ENTRENAMIENTO, Nombre(&v, tipo), seleccion,
        [](const CTropa& t, const TValoresOrden& o) {
            return t.PuedeEncolarEntrenamiento(o.nombre);
        },
        VOZ_ORDEN);
}

void CGestorRedJuego::DarOrdenAbortarEntrenamiento(int32_t posicion, TListaSeleccion* seleccion) {
    TValoresOrden v;
    // The position is not compared with the length of the queue here; it travels as given.
    Dar(ORDEN_ABORTAR_ENTRENAMIENTO, Corto(&v, posicion), seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenDesencolarEntrenamiento(int32_t posicion,
                                                      TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_DESENCOLAR_ENTRENAMIENTO, Corto(&v, posicion), seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenReducirEntrenamiento(TListaSeleccion* seleccion, const char* tipo) {
    TValoresOrden v;
    Dar(ORDEN_REDUCIR_ENTRENAMIENTO, Nombre(&v, tipo), seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenRallyPoint(TVector2D punto, int32_t civilizacion,
                                         TListaSeleccion* seleccion) {
    TValoresOrden v;
    v.entero = civilizacion;
    Dar(ORDEN_RALLY_POINT, EnPunto(&v, punto, 0), seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenCompletaEspecial(TListaSeleccion* seleccion) {
    TValoresOrden v;
    Dar(ORDEN_COMPLETA_ESPECIAL, &v, seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenSacarTropaEspecial(int32_t valor, TListaSeleccion* seleccion) {
    TValoresOrden v;
    // The value travels in the id field, beside the selection. The next method uses the same field
    // but sends no selection.
    v.id = valor;
    Dar(ORDEN_SACAR_TROPA_ESPECIAL, &v, seleccion, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenSacarEspecial(int32_t unidad) {
    TValoresOrden v;
    v.id = unidad;
    Dar(ORDEN_SACAR_ESPECIAL, &v, nullptr, nullptr, VOZ_NINGUNA);
}

// --- the game, the map and the players ---

void CGestorRedJuego::DarOrdenPausa(bool pausa) {
    TValoresOrden v;
    // Pausing still passes through Dar, so it is dropped when PuedeDarOrdenes says no.
    Dar(ORDEN_PAUSA, Logico(&v, pausa), nullptr, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenPaso() {
    TValoresOrden v;
    // Goes straight to Encolar, so PuedeDarOrdenes is not asked and the step is queued even while
    // other orders are being held back.
    Encolar(ORDEN_PASO, &v, nullptr);
}

void CGestorRedJuego::DarOrdenAvisoMapaAliados(uint8_t civilizacion, TVector2D punto) {
    TValoresOrden v;
    v.byte = civilizacion;
    Dar(ORDEN_AVISO_MAPA_ALIADOS, EnPunto(&v, punto, 0), nullptr, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenSolicitarAlianza(uint8_t civilizacion, uint8_t otra) {
    TValoresOrden v;
    v.byte = civilizacion;
    v.otroByte = otra;
    Dar(ORDEN_SOLICITAR_ALIANZA, &v, nullptr, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenRomperAlianza(uint8_t civilizacion, uint8_t otra) {
    TValoresOrden v;
    v.byte = civilizacion;
    v.otroByte = otra;
    Dar(ORDEN_ROMPER_ALIANZA, &v, nullptr, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenMensajeChat(const char16_t* texto, const char16_t* civilizacion,
                                          const char16_t* destinatario, int32_t tipoChat) {
    TValoresOrden v;
    // The three texts are copied into the order, each with the room of its own field: the
    // civilization goes in nombreAncho and the recipient in otroNombreAncho.
    CopiarTextoW(v.texto, texto, kTamTextoChat);
    CopiarTextoW(v.nombreAncho, civilizacion, kTamNombreChat);
    CopiarTextoW(v.otroNombreAncho, destinatario, kTamNombreChat);
    v.corto = tipoChat;
    Dar(ORDEN_MENSAJE_CHAT, &v, nullptr, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenAbandonoJugador(const char16_t* jugador) {
    TValoresOrden v;
    CopiarTextoW(v.nombreAncho, jugador, kTamNombreChat);
    // In a network game this order counts only in the server's own entry of a turn. OrdenValida
    // refuses it, like the handover of troops below, when a client sends it.
    Dar(ORDEN_ABANDONO_JUGADOR, &v, nullptr, nullptr, VOZ_NINGUNA);
}

void CGestorRedJuego::DarOrdenCederTropas(const char16_t* jugador, const char16_t* receptor) {
    TValoresOrden v;
    CopiarTextoW(v.nombreAncho, jugador, kTamNombreChat);
    CopiarTextoW(v.otroNombreAncho, receptor, kTamNombreChat);
    // This is the highest order type that OrdenValida lets through. A new type numbered above it
    // would be rejected by the other machines until that limit is raised.
    Dar(ORDEN_CEDER_TROPAS, &v, nullptr, nullptr, VOZ_NINGUNA);
}
