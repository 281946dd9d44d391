// The orders a player, a script or the AI gives a troop: each tests its check, runs its prologue
// and hands its record to the order controller. A refused order leaves no trace.
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/Texto.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionUnirTropas.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefTipoTerreno.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/FormaColocacion.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/CerebroTropa.h"
#include "troops/RestriccionesCivilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The ability a running charge-capable troop charges with.
constexpr const char* kHabilidadCarga = "CARGA_EMPALADORA";
// The behaviour's flag for Parthian shooting while the ability is active.
constexpr uint32_t kComportamientoDisparoParto = 0x1000;
// Action of a stance record.
constexpr int32_t kAccionPostura = 13;
// A carrier flagged so (its bridge down) does not move to a wall.
constexpr uint32_t kContenedorInmovil = 0x10;

}  // namespace

// --- shared steps ---

void CTropa::PrologoOrden(bool limpiar, bool anular, bool correr, uint32_t opcionesOrden) {
    // The three steps are independent, so an order picks what it disturbs: limpiar clears the
    // troop's own order state, anular cancels what the controller holds, and correr sets the pace.
    if (limpiar) {
        LimpiarOrden(true);
    }
    if (anular) {
        control.AnularOrden();
    }
    // The pace is written both ways: without OPCION_CORRER the troop is told not to run, which
    // ends a run left over from an earlier order. Callers that pass correr as false leave the
    // current pace alone.
    if (correr) {
        PonerCorrer((opcionesOrden & OPCION_CORRER) != 0);
    }
}

// The common way to the controller: it fills a record with code, point and value, adds options and
// flag, and executes it at once. The record's tipoAccion, nombre and extra are not set here, so
// orders that need one of those build their record themselves. No check or prologue runs here; the
// caller does both first.
bool CTropa::EjecutarRegistro(int32_t codigo, const TVector2D& punto, int32_t valor,
                              uint32_t opcionesOrden, uint8_t bandera) {
    TOrdenTropa orden = CControlTropa::Registro(codigo, punto, valor);
    orden.opciones = opcionesOrden;
    orden.bandera = bandera;
    return control.EjecutarOrdenTropa(orden);
}

// --- repairing and transforming ---

bool CTropa::Reparar(int32_t id, uint32_t opcionesOrden) {
    // The target comes by id and may be gone by now, so a failed lookup refuses the order before
    // anything is cleared.
    CEnte* objetivo = BuscarEnte(id);
    if (!objetivo || !PuedeReparar(objetivo)) {
        return false;
    }
    PrologoOrden(true, true, true, opcionesOrden);
    // Built by hand because a repair must also carry its action type, which EjecutarRegistro has
    // no parameter for. The point is the troop's own position; the id in the value names the
    // target.
    TOrdenTropa orden = CControlTropa::Registro(OT_REPARAR, DarPosicion2D(), id);
    orden.opciones = opcionesOrden;
    orden.tipoAccion = kAccionReparar;
    return control.EjecutarOrdenTropa(orden);
}

bool CTropa::TransformarALigera() {
    if (!PuedeTransformarALigera(false)) {
        return false;
    }
    // The pace is left as it is, since this order takes no options. The record's flag is 0 to
    // begin the change; the abort below sends the same code with flag 1.
    PrologoOrden(true, true, false, 0);
    return EjecutarRegistro(OT_TRANSFORMAR_LIGERA, DarPosicion2D(), -1, 0, 0);
}

void CTropa::AbortarTransformacionALigera() {
    // No prologue here: the abort is a message about the change under way, so this method clears
    // and cancels nothing else.
    if (EstaTransformandoALigera()) {
        (void)EjecutarRegistro(OT_TRANSFORMAR_LIGERA, DarPosicion2D(), -1, 0, 1);
    }
}

bool CTropa::TransformarACenturion() {
    if (!PuedeTransformarACenturion(false)) {
        return false;
    }
    PrologoOrden(true, true, false, 0);
    return EjecutarRegistro(OT_TRANSFORMAR_CENTURION, DarPosicion2D(), -1, 0, 0);
}

void CTropa::AbortarTransformacionACenturion() {
    // Mirrors the light-troop abort: same code as the start, flag 1 in place of 0, and no
    // prologue.
    if (PuedeAbortarTransformacionACenturion()) {
        (void)EjecutarRegistro(OT_TRANSFORMAR_CENTURION, DarPosicion2D(), -1, 0, 1);
    }
}

CTropa* CTropa::SacarUnidadEspecial(CUnidad* unidad) {
    if (!PuedeSacarUnidadEspecial(unidad)) {
        return nullptr;
    }
    // The soldier is passed on by handle, not by pointer. The caller gets the controller's troop,
    // or null when the check refused.
    return control.SacarEspecial(unidad->DarHandle());
}

// --- guarding ---

bool CTropa::ProtegerZona(const TVector3& punto, uint32_t opcionesOrden) {
    if (!PuedeProteger()) {
        return false;
    }
    PrologoOrden(true, true, true, opcionesOrden);
    // Orders work on the ground plane: x and z make the 2D point and the height y is dropped.
    return EjecutarRegistro(OT_PROTEGER_ZONA, CrearVector2D(punto.x, punto.z), -1, opcionesOrden);
}

bool CTropa::ProtegerTropa(const CTropa* otra, uint32_t opcionesOrden) {
    if (!PuedeProtegerTropa(otra)) {
        return false;
    }
    PrologoOrden(true, true, true, opcionesOrden);
    // The ward is named by its handle in the value, so the point stays empty.
    return EjecutarRegistro(OT_PROTEGER_TROPA, TVector2D{}, otra->DarHandle(), opcionesOrden);
}

bool CTropa::Patrullar(const TVector2D& punto, int32_t idMuralla, uint32_t opcionesOrden) {
    if (!PuedePatrullar(punto, idMuralla)) {
        return false;
    }
    // Unlike guarding, a patrol does not cancel the controller's order in its prologue. Keep the
    // second argument false unless that difference is meant to go.
    PrologoOrden(true, false, true, opcionesOrden);
    return EjecutarRegistro(OT_PATRULLAR, punto, idMuralla, opcionesOrden);
}

// Holding and moving freely share one order code and differ in the flag: 1 holds the position, 0
// releases it. Both first clear the order state and end the attack, and neither has a check that
// can refuse.
bool CTropa::MantenerPosicion() {
    PrologoOrden(true, false, false, 0);
    control.TerminarAtaque(true);
    return EjecutarRegistro(OT_MANTENER_POSICION, DarPosicion2D(), -1, 0, 1);
}

bool CTropa::MoverLibremente() {
    PrologoOrden(true, false, false, 0);
    control.TerminarAtaque(true);
    return EjecutarRegistro(OT_MANTENER_POSICION, DarPosicion2D(), -1, 0, 0);
}

bool CTropa::PonerActitud(bool defensiva) {
    if (!PuedePonerActitud(defensiva)) {
        return false;
    }
    // A change of attitude has no prologue, so this method does not clear or cancel the order the
    // troop is following. The flag is 1 for defensive and 0 otherwise.
    return EjecutarRegistro(OT_ACTITUD, DarPosicion2D(), -1, 0, defensiva ? 1 : 0);
}

// --- attacking ---

bool CTropa::OrdenAtacarPorId(int32_t id, uint32_t opcionesOrden, int32_t extra) {
    CEnte* objetivo = BuscarEnte(id);
    if (!objetivo) {
        return false;
    }
    LimpiarOrden(true);
    // A charge replaces the plain attack when three things hold together: the order asks to run,
    // the troop's type can charge, and the target is a troop. Running at a structure therefore
    // stays an ordinary attack.
    if ((opcionesOrden & OPCION_CORRER) != 0 && tipo &&
        (tipo->flags & FLAG_PUEDE_REALIZAR_CARGA) != 0 && objetivo->ComoTropa()) {
        TOrdenTropa orden = CControlTropa::Registro(OT_HABILIDAD, TVector2D{}, id);
        // The charge goes out as an ability order, with the ability named in the record and the
        // target's id as its value. snprintf cuts the name to the buffer and always ends it with a
        // zero.
        std::snprintf(orden.nombre, sizeof(orden.nombre), "%s", kHabilidadCarga);
        (void)control.EjecutarOrdenTropa(orden);
        return true;
    }
    (void)OrdenAtacar(objetivo, opcionesOrden, extra);
    return false;
}

bool CTropa::OrdenAtacar(const CEnte* objetivo, uint32_t opcionesOrden, int32_t extra) {
    if (!PuedeAtacar(objetivo) || EsEstructuraDeEntrada(objetivo)) {
        return false;
    }
    LimpiarOrden(true);
    // This must be asked before the new record runs, because the answer depends on the behaviour's
    // current target and the controller's current action, which the new order may change.
    if (DebeAnularParaAtacar(objetivo)) {
        control.AnularOrden();
    }
    PonerCorrer((opcionesOrden & OPCION_CORRER) != 0);
    // The record's flag holds just yes or no, so any extra other than zero becomes 1; an extra of
    // 5 is sent as 1.
    const bool resultado = EjecutarRegistro(OT_ATACAR, TVector2D{}, objetivo->DarHandle(),
                                            opcionesOrden, extra != 0 ? 1 : 0);
    // Done after the order has run, so the flag goes to the behaviour the troop has at that point.
    // It is added to the flags already set, leaving the others in place.
    if (comportamiento && TieneHabilidadActiva(NombreInterno("DISPARO_PARTHO"))) {
        comportamiento->PonerFlags(comportamiento->DarFlags() | kComportamientoDisparoParto);
    }
    return resultado;
}

// The current order goes unless the target is already the behaviour's, or a ram is passing the
// very gate it attacks.
bool CTropa::DebeAnularParaAtacar(const CEnte* objetivo) const {
    // Attacking the same target again keeps the attack going instead of breaking it off and
    // starting over.
    if (comportamiento && comportamiento->DarIdObjetivoActual() == objetivo->DarHandle()) {
        return false;
    }
    const CEstructura* estructura = objetivo->ComoEstructura();
    const TDefEstructura* def = estructura ? estructura->DarDefEstructura() : nullptr;
    // Ramming needs both sides: a troop type that can ram and a structure definition that can be
    // rammed. A target that is not a structure has no definition here, so this is false and the
    // order is cancelled as usual.
    const bool embiste = tipo && (tipo->flags & FLAG_PUEDE_EMBESTIR) != 0 && def &&
                         (def->flags & FLAG_EMBESTIBLE) != 0;
    return !(embiste && control.DarTipoAccion() == kAccionPuerta);
}

bool CTropa::AtacarPradera(int32_t indice, const TVector2D& punto, uint32_t opcionesOrden,
                           int32_t extra) {
    CMundo* mundo = DarMundo();
    // The index comes from peers: one outside the list names no meadow.
    if (!mundo || indice < 0 || indice >= mundo->DarPraderas().DarNumElementos() ||
        !mundo->DarPraderas()[indice] || !PuedeAtacarPradera()) {
        return false;
    }
    // The pace is held back from the prologue and set further down, once the controller has
    // accepted the record. A rejected meadow attack thus leaves the troop's pace untouched.
    PrologoOrden(true, true, false, opcionesOrden);
    TOrdenTropa orden = CControlTropa::Registro(OT_ATACAR_PRADERA, punto, indice);
    orden.opciones = opcionesOrden;
    orden.bandera = extra != 0 ? 1 : 0;
    const bool aceptada = control.EjecutarOrdenTropa(orden);
    if (aceptada) {
        PonerCorrer((opcionesOrden & OPCION_CORRER) != 0);
    }
    return aceptada;
}

// --- formation and soldiers ---

void CTropa::SiguienteFormacion() {
    if (PuedeSiguienteFormacion()) {
        control.SiguienteFormacion();
    }
}

CTropa* CTropa::Dividir(int32_t n, bool apartar, bool reformar, bool comprobarPuntos,
                        bool forzar) {
    // forzar skips the test here and is also handed on to the controller. Without it, a split that
    // is not allowed returns null before the order state is cleared.
    if (!forzar && !PuedeSepararse(n, comprobarPuntos)) {
        return nullptr;
    }
    // Splitting through the troop clears its order state first. OrdenConstruir calls the
    // controller's split directly to avoid this step.
    LimpiarOrden(true);
    return control.Dividir(n, apartar, reformar, comprobarPuntos, forzar);
}

void CTropa::VariarUnidades(int32_t n) {
    if (PuedeVariarUnidades(n)) {
        (void)EjecutarRegistro(OT_ANYADIR_UNIDADES, DarPosicion2D(), n, 0);
    }
}

void CTropa::Recolocar() {
    // The nearby obstacles are refreshed before the check and even when the check then refuses, so
    // the call has an effect beyond the order itself.
    ActualizarObstaculosCercanos();
    if (PuedeRecolocar()) {
        (void)EjecutarRegistro(OT_RECOLOCAR, DarPosicion2D(), -1, 0);
    }
}

// --- building ---

bool CTropa::OrdenConstruirEstructura(int32_t idEstructura, uint32_t opcionesOrden) {
    CEnte* ente = BuscarEnte(idEstructura);
    // The id may belong to some other kind of entity; ComoEstructura filters those out before the
    // troop is disturbed.
    if (!ente || !ente->ComoEstructura() || !PuedeConstruir()) {
        return false;
    }
    PrologoOrden(true, true, true, opcionesOrden);
    // A building order without a definition name resumes the work on the structure it names.
    return EjecutarRegistro(OT_CONSTRUIR, DarPosicion2D(), idEstructura, opcionesOrden);
}

bool CTropa::OrdenConstruirGuarnicion(int32_t idEstructura, uint32_t opcionesOrden) {
    if (!AceptaOrdenes() || !PuedeConstruirGuarnicion(idEstructura)) {
        return false;
    }
    PrologoOrden(true, true, true, opcionesOrden);
    return EjecutarRegistro(OT_CONSTRUIR_GUARNICION, DarPosicion2D(), idEstructura,
                            opcionesOrden);
}

void CTropa::AbortarConstruccion() {
    if (PuedeAbortarConstruccion()) {
        (void)EjecutarRegistro(OT_ABORTAR_CONSTRUCCION, DarPosicion2D(), idConstruccion, 0);
    }
}

void CTropa::RegresarFamiliares() {
    (void)EjecutarRegistro(OT_REGRESAR_FAMILIARES, DarPosicion2D(), -1, 0);
    // Refreshed after the order has run, so what is shown for a selected troop can reflect it.
    RefrescarSiSeleccionada();
}

// --- structures, carriers and other troops ---

bool CTropa::OrdenEntrarPorId(int32_t id, uint32_t opcionesOrden) {
    CEnte* ente = BuscarEnte(id);
    // An id that is not a structure reaches OrdenEntrar as null, and PuedeEntrar has to turn it
    // down there.
    return ente && OrdenEntrar(ente->ComoEstructura(), opcionesOrden);
}

bool CTropa::OrdenEntrar(const CEstructura* estructura, uint32_t opcionesOrden) {
    if (!PuedeEntrar(estructura)) {
        return false;
    }
    PrologoOrden(true, false, true, opcionesOrden);
    return EjecutarRegistro(OT_ENTRAR_ESTRUCTURA, TVector2D{},
                            static_cast<const CEnte*>(estructura)->DarHandle(), opcionesOrden);
}

bool CTropa::UnirEspecial(int32_t id, uint32_t opcionesOrden) {
    if (!PuedeUnirEspecial(id)) {
        return false;
    }
    // Joining a special, like entering a structure or joining a machine, sets the pace and clears
    // the order state but does not cancel the controller's order.
    PrologoOrden(true, false, true, opcionesOrden);
    return EjecutarRegistro(OT_UNIR_ESPECIAL, TVector2D{}, id, opcionesOrden);
}

bool CTropa::UnirMaquina(int32_t id, uint32_t opcionesOrden) {
    if (!PuedeUnirMaquina(id)) {
        return false;
    }
    PrologoOrden(true, false, true, opcionesOrden);
    return EjecutarRegistro(OT_UNIR_TROPA, TVector2D{}, id, opcionesOrden);
}

void CTropa::SacarTropasContenedor(int32_t valor) {
    if (PuedeSacarTropasContenedor()) {
        // The order state is cleared but the pace is not touched. The record's flag is one byte,
        // so only the low eight bits of valor travel: 3 arrives as 3, 256 as 0.
        LimpiarOrden(true);
        (void)EjecutarRegistro(OT_SACAR_TROPAS_CONTENEDOR, DarPosicion2D(), -1, 0,
                               static_cast<uint8_t>(valor));
    }
}

void CTropa::MarcarSalidaContenedor() {
    if (TieneContenedor()) {
        (void)EjecutarRegistro(OT_MARCAR_SALIDA_CONTENEDOR, DarPosicion2D(), -1, 0);
    }
}

void CTropa::AbrirPuenteContenedor() {
    if (PuedeAbrirPuenteContenedor()) {
        (void)EjecutarRegistro(OT_ABRIR_PUENTE_CONTENEDOR, DarPosicion2D(), -1, 0);
    }
}

bool CTropa::PonerPostura(uint8_t valor) {
    if (!AceptaOrdenes()) {
        return false;
    }
    // A stance is queued rather than executed on the spot, without a prologue, so it does not
    // clear the current order here. The true returned means it was queued, not that it has taken
    // effect.
    TOrdenTropa orden = CControlTropa::Registro(OT_POSTURA, DarPosicion2D(), -1);
    orden.tipoAccion = kAccionPostura;
    orden.bandera = valor;
    control.EncolarOrden(orden);
    return true;
}

bool CTropa::IrATropa(const CTropa* otra, int32_t /*valor*/) {
    if (!otra || !PuedeIrATropa()) {
        return false;
    }
    // Only the controller's order is cancelled; the troop's own order state and its pace are left
    // alone, which is why PrologoOrden is not used.
    control.AnularOrden();
    // A manned machine with a carrier is boarded; any other troop is walked to.
    const bool embarcar = otra->numUnidadesFormacion > 1 && otra->idMaquina != -1 &&
                          otra->ocupacion;
    return EjecutarRegistro(OT_IR_A_TROPA, TVector2D{}, otra->DarHandle(), 0, embarcar ? 1 : 0);
}

void CTropa::LimpiarEstructuraEntrada() {
    // The id and the two entering flags describe one state and are reset together; the other bits
    // of flags are kept.
    idEstructuraEntrada = -1;
    flags &= ~(FLAG_TROPA_ENTRANDO | FLAG_TROPA_ENTRANDO_ESTRUCTURA);
}

// --- building at a point ---

bool CTropa::PuedeColocarConstruccion(const char* nombre, const TVector2D& punto) const {
    if (!nombre || !PuedeConstruirTipo(nombre)) {
        return false;
    }
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return false;
    }
    CMapaLogico& mapa = mundo->DarMapa();
    // The wall under the point, if there is one, supplies the id for the reachability test; -1
    // stands for open ground.
    const CMuralla* muralla = mapa.DarMurallaEnPunto(punto, false);
    // The bridge type named by the terrain settings has an extra condition: the troop must be able
    // to get to the point itself. Other types skip this test. Names are compared without regard to
    // case.
    const TDefTipoTerreno* terreno = mundo->DarConfigTerreno();
    if (terreno && CompararSinMayusculas(nombre, terreno->tipoPuente) == 0 &&
        !PuedeIrA(punto, 0, muralla ? muralla->id : -1)) {
        return false;
    }
    // A name is looked up as a unit first and as a structure only if that fails, so at most one of
    // the two pointers is set. The calls below rely on this: for a unit the shape is passed as
    // null.
    const TDefUnidad* unidad = BuscarTipoConstruible(nombre);
    const TDefEstructura* estructura = unidad ? nullptr : BuscarEstructuraConstruible(nombre);
    float angulo = 0.0f;
    // The angle tested comes from the map, not from the orientation the player gives; that one is
    // used later, in the order's record.
    if (!mapa.DarOrientacionAgua(punto, &angulo)) {
        return false;
    }
    const TFormaColocacion forma = DarFormaColocacion(estructura);
    TVector2D acceso;
    if (!mapa.DarPuntoAcceso(punto, angulo, &acceso, DarHandle(),
                             estructura ? &forma : nullptr, nullptr)) {
        return false;
    }
    // The final test is made at the access point found above, not at the point that was asked for,
    // so the two can give different answers.
    return mapa.PuedeColocarEstructura(estructura ? &forma : nullptr, unidad, acceso, angulo,
                                       true);
}

void CTropa::OrdenConstruir(const char* nombre, const TVector2D& punto, float orientacion,
                            uint32_t opcionesOrden) {
    if (!PuedeColocarConstruccion(nombre, punto)) {
        return;
    }
    const int32_t total = unidades.DarNumElementos();
    const int32_t trabajando = ContarUnidadesConstruyendo();
    // With 10 soldiers of whom 6 are building, 4 are idle and can be split off for the new work.
    // With all 10 building, 0 are idle, so the splitting branch is skipped and the whole troop may
    // leave its work for the new order.
    const int32_t ociosas = total - trabajando;
    if (idConstruccion >= 0 && ociosas > 0 && PuedeSepararse(ociosas, true)) {
        // The idle soldiers leave to build it while the others go on with their work: the split
        // goes straight to the controller, since the troop's own split would end the building.
        // A split takes the soldiers at the head of the list, where the building action keeps
        // its workers, so the idle ones go there first.
        PonerOciosasDelante();
        if (CTropa* nueva = control.Dividir(ociosas, false, false, true, false)) {
            // The new troop goes through the whole method again, with its own placement test and
            // its own count of idle soldiers.
            nueva->OrdenConstruir(nombre, punto, orientacion, opcionesOrden);
        }
    } else if ((BuscarTipoConstruible(nombre) || BuscarEstructuraConstruible(nombre)) &&
               AceptaOrdenes()) {
        // Here the whole troop takes the job, so its earlier order is cleared and cancelled. The
        // value -1 says there is no structure yet; the name and the orientation in extra describe
        // what to build, unlike the resuming order, which carries an id and no name.
        PrologoOrden(true, true, true, opcionesOrden);
        TOrdenTropa orden = CControlTropa::Registro(OT_CONSTRUIR, punto, -1);
        orden.extra = orientacion;
        orden.opciones = opcionesOrden;
        CopiarTextoCortado(orden.nombre, sizeof orden.nombre, nombre);
        (void)control.EjecutarOrdenTropa(orden);
    }
    QuitarProyectil();
}

void CTropa::PonerOciosasDelante() {
    auto trabaja = [](const CUnidad* u) { return (u->DarFlags() & FLAG_UNIDAD_CONSTRUYENDO) != 0; };
    // Repeated passes swap neighbours while a worker stands right before an idle soldier. With W1
    // I1 W2 I2 the first pass gives I1 W1 I2 W2, the second I1 I2 W1 W2, and a third finds nothing
    // to swap and ends. Order within each group is kept, and every swap removes one misplaced
    // pair, so the loop terminates.
    for (bool cambio = true; cambio;) {
        cambio = false;
        for (auto* nodo = unidades.DarCabeza(); nodo && nodo->siguiente; nodo = nodo->siguiente) {
            if (trabaja(nodo->elemento) && !trabaja(nodo->siguiente->elemento)) {
                // The soldiers move between the nodes while the links stay as they are, so walking
                // on from this node remains valid.
                std::swap(nodo->elemento, nodo->siguiente->elemento);
                cambio = true;
            }
        }
    }
}

// --- walls ---

bool CTropa::UsarHabilidadMuralla(const char* nombre, const TVector2D& punto,
                                  uint32_t opcionesOrden) {
    if (!PuedeUsarHabilidadMuralla(nombre, punto)) {
        return false;
    }
    PrologoOrden(true, false, true, opcionesOrden);
    const CMuralla* muralla = DarMapa()->DarMurallaEnPunto(punto, false);
    // The wall is found again from the same point the check was given, and its id goes in the
    // value beside the ability's name.
    TOrdenTropa orden = CControlTropa::Registro(OT_HABILIDAD_MURALLA, punto, muralla->id);
    orden.opciones = opcionesOrden;
    CopiarTextoCortado(orden.nombre, sizeof orden.nombre, nombre);
    return control.EjecutarOrdenTropa(orden);
}

bool CTropa::OrdenSubirMuralla(const TVector2D& punto, int32_t idMuralla, bool buscar) {
    if (!AceptaOrdenes()) {
        return false;
    }
    if (cerebro) {
        cerebro->LimpiarObjetivos();
    }
    idTropaObjetivo = -1;
    idEstructuraObjetivo = -1;
    if (ocupacion && (ocupacion->DarFlags() & kContenedorInmovil) != 0) {
        return false;
    }
    // Without a search the troop goes to the very point it was given; with one, this is the place
    // the search may change.
    TVector2D destino = punto;
    if (buscar) {
        // Past the machines and structures already standing there, within the troop's reach.
        const float radio = tipo ? tipo->radioRodeoY : 0.0f;
        // The reach is passed squared: a radius of 3 goes in as 9. A troop without a type gets 0.
        DarMapa()->DarPuestoEnMuralla(&destino, punto, radio * radio, idMuralla, this, nullptr);
    }
    // A troop in a carrier docks it against the wall; one on foot climbs.
    const int32_t codigo = ocupacion ? OT_ACOPLAR_MURALLA : OT_SUBIR_MURALLA;
    TOrdenTropa orden = CControlTropa::Registro(codigo, destino, idMuralla);
    // The action type is derived from the order code by adding 2 in both cases. Renumbering either
    // order or its action without the other breaks this link.
    orden.tipoAccion = codigo + 2;
    return control.EjecutarOrdenTropa(orden);
}

// --- joining, formations and carriers ---

bool CTropa::UnirTropas(const CLista<int32_t>* ids, int32_t codigo) {
    // The dispatcher makes the first troop with room the receiver and lists the full ones with
    // the rest, so the receiver's own room is enough to gather them.
    if (!PuedeUnirTropas(codigo, ids) && !PuedeUnirTropas(codigo, nullptr)) {
        return false;
    }
    // The controller takes an array and a count, so the linked list is copied into contiguous
    // storage. A null list simply leaves the vector empty.
    std::vector<int32_t> lista;
    for (auto* nodo = ids ? ids->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        lista.push_back(nodo->elemento);
    }
    control.AnularOrden();
    const int32_t modo = codigo == ORDEN_UNIR_TROPAS_RESTRINGIDA ? kModoUnirTropas
                                                                 : kModoDistribuirTropas;
    // An empty vector's data pointer need not be null, so null is passed explicitly when there are
    // no ids.
    return control.UnirTropas(lista.empty() ? nullptr : lista.data(),
                              static_cast<int32_t>(lista.size()), modo);
}

bool CTropa::OrdenAccionPorEntidades(CEnte* a, CEnte* b) {
    control.AnularOrden();
    return control.IrAObjeto(a, b);
}

bool CTropa::PuedePonerFormacion(const CDefFormacion* nueva) const {
    if (!nueva || !FormacionPermitida(nueva) || !tipo || !tipo->formaciones.Buscar(
                                                              const_cast<CDefFormacion*>(nueva))) {
        return false;
    }
    // The tortoise has one more condition than other formations: no living soldier may be pushed
    // off his slot by an obstacle.
    return (nueva->flags & FLAG_TORTUGA) == 0 || !ObstaculoDesplazaUnidades();
}

// A nearby obstacle pushes some living soldier off its place.
bool CTropa::ObstaculoDesplazaUnidades() const {
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        if (unidad->DarVida() <= 0) {
            continue;
        }
        TVector2D punto;
        bool movido = false;
        // The slots tested are those of the formation the troop has now. A push is reported only
        // for a table formation, for a blocking obstacle with a radius above 0.2, and while the
        // troop has not fallen back to its standard formation. A troop with a machine or a target
        // reports none.
        DarPosicionValidaFormacion(&punto, unidad->DarFila(), unidad->DarColumna(),
                                   unidad->EsEspecial(), &movido, nullptr);
        if (movido) {
            return true;
        }
    }
    return false;
}

bool CTropa::OrdenFormacion(const CDefFormacion* nueva) {
    if (!nueva || !AceptaOrdenes() || !PuedePonerFormacion(nueva)) {
        return false;
    }
    if ((nueva->flags & FLAG_MOVIBLE) != 0) {
        // A movable formation is taken on the march, keeping the order.
        flags |= FLAG_TROPA_EN_FORMACION;
        control.PonerFormacion(nueva, false);
        control.Formar(true);
    } else {
        // Any other formation interrupts the troop: its order is cleared and cancelled, and a
        // pending formation is dropped before the new one is set, so that the old request cannot
        // follow it.
        PrologoOrden(true, true, false, 0);
        CancelarFormacionPendiente();
        CambiarFormacion(nueva);
    }
    // Both ways end here, since the slots the movement was working with belong to the previous
    // formation.
    if (movimiento) {
        (void)movimiento->Reiniciar();
    }
    return true;
}

bool CTropa::OrdenFormacionPorNombre(const char* nombre) {
    const CDefFormacion* encontrada = nullptr;
    // A missing type or name starts the walk at null, so nothing is found. The first match ends
    // it.
    for (auto* nodo = tipo && nombre ? tipo->formaciones.DarCabeza() : nullptr;
         nodo && !encontrada; nodo = nodo->siguiente) {
        if (CompararSinMayusculas(nodo->elemento->identificador, nombre) == 0) {
            encontrada = nodo->elemento;
        }
    }
    // Asking for the formation already in use counts as refused, which spares the troop a needless
    // interruption.
    if (!encontrada || encontrada == formacion) {
        return false;
    }
    CancelarFormacionPendiente();
    return OrdenFormacion(encontrada);
}

void CTropa::ColocarEnPunto(const TVector2D& punto, int32_t extra) {
    if (PuedeColocarEnPunto(punto)) {
        (void)EjecutarRegistro(OT_COLOCAR, punto, -1, 0, static_cast<uint8_t>(extra));
    }
}

void CTropa::EntrarContenedorDe(const CTropa* otra) {
    const TDefUnidad* suyo = otra ? otra->tipo : nullptr;
    if (!suyo || !otra->ocupacion ||
        (FlagsComportamiento() & FLAG_COMPORTAMIENTO_TRABADA) != 0) {
        return;
    }
    // The target lies ahead of the carrier along its heading, at its type's assault distance. From
    // (10, 5) with distance 2, angle 0 gives (12, 5) and a quarter turn gives (10, 7).
    const float angulo = otra->DarAngulo();
    const TVector2D origen = otra->DarPosicion2D();
    const TVector2D entrada = CrearVector2D(origen.x + suyo->distanciaAsalto * std::cos(angulo),
                                            origen.z + suyo->distanciaAsalto * std::sin(angulo));
    if (cerebro) {
        cerebro->LimpiarObjetivos();
    }
    if (!AceptaOrdenes()) {
        return;
    }
    // The attack is ended before the move is ordered, so the troop is not still fighting when it
    // sets off for the carrier.
    if (comportamiento) {
        comportamiento->DejarDeAtacar(true);
    }
    (void)control.IrAContenedorObjetivo(entrada);
}

void CTropa::SeleccionSimpleContenedor(int32_t valor) {
    // Needs a target carrier, otherwise nothing is sent. Single and group selection differ in the
    // order code alone, and both keep just the low byte of valor.
    if (DarOcupacionObjetivo()) {
        (void)EjecutarRegistro(OT_SELECCION_SIMPLE_CONTENEDOR, DarPosicion2D(), -1, 0,
                               static_cast<uint8_t>(valor));
    }
}

void CTropa::SeleccionGrupoContenedor(int32_t valor) {
    if (DarOcupacionObjetivo()) {
        (void)EjecutarRegistro(OT_SELECCION_GRUPO_CONTENEDOR, DarPosicion2D(), -1, 0,
                               static_cast<uint8_t>(valor));
    }
}
