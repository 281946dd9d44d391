/*
 * Runs one soldier from its start to its end: it builds the parts its definition calls for, steps
 * them, keeps its map cell in line with its point, passes on its orders and saves or restores the
 * lot. Starting goes from the entity and plain fields to the order controller, then to the
 * definition, from which body, movement and behaviour are made; only then is the soldier entered
 * in the map and the interface. An order becomes a TOrdenTropa record that the controller accepts
 * or refuses. A move through PonerPosicion updates map, obstacle, forest mark and height together.
 * The civilization is the troop's, so a soldier without a troop has none. Starting, ordering and
 * saving return 0 for success.
 */
#include "troops/Unidad.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/Cerebro.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/Accion.h"
#include "combat/FabricaComportamientos.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "map/TramoRuta.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/bodies/FabricaCuerpos.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/MovimientoVolador.h"
#include "movement/presentation/EmisorUnidad.h"
#include "movement/presentation/FabricaEmisores.h"
#include "structures/Puente.h"
#include "troops/Civilizacion.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The effects array grows by this many records.
constexpr int kPasoEfectos = 32;
// A turn of the row's route smaller than this does not turn the body.
constexpr float kGiroMinimoFila = 0.005f;
// No group placement for a soldier's order.
constexpr float kSinParametro = -1.0f;
// The cell of a point, truncated toward zero; a point too far out to have one is in no cell of
// any map.
TCasilla CasillaDe(float x, float z) {
    TCasilla casilla;
    return CasillaDePunto(CrearVector2D(x, z), &casilla) ? casilla : TCasilla{-1, -1};
}

bool MismaCasilla(const TCasilla& a, const TCasilla& b) {
    return a.x == b.x && a.y == b.y;
}

// The mark a civilization's soldiers show in closed forest. The world keeps no table of
// per-civilization marks to look the colour index up in, so each index is its own mark, 0 being
// none.
int32_t MarcaDe(const CCivilizacion* civilizacion) {
    // The added one keeps colour index 0 apart from "no mark": index 0 gives mark 1, index 3 gives
    // 4.
    return civilizacion ? civilizacion->DarIndiceColor() + 1 : 0;
}

// An offset (x, z) turned by the heading.
TVector2D Girado(float x, float z, float angulo) {
    // Heading 0 leaves the offset as it is and a positive heading turns x toward z: (1, 0) turned
    // by half pi becomes (0, 1).
    float c = std::cos(angulo);
    float s = std::sin(angulo);
    return CrearVector2D(x * c - z * s, x * s + z * c);
}

// Ends a sub-object and frees it.
template <class T>
void Terminar(T** objeto) {
    // End has to run while the object is still whole, so it comes before the delete. A null
    // pointer passes through harmlessly, and the pointer is cleared so that a second call does
    // nothing.
    if (*objeto) {
        (*objeto)->End();
    }
    delete *objeto;
    *objeto = nullptr;
}

// The saved forms of the narrow fields, through the archive's integer transfers.
int Pasar16(CArchivo* archivo, int16_t* valor) {
    // The archive transfers through an int, so the field is widened first and narrowed on the way
    // back. The copy back also happens on failure; the caller learns of that from the result
    // alone.
    int ancho = *valor;
    int resultado = archivo->SerializarEntero16(&ancho);
    *valor = static_cast<int16_t>(ancho);
    return resultado;
}

int Pasar8(CArchivo* archivo, uint8_t* valor) {
    int ancho = *valor;
    int resultado = archivo->SerializarByteEntero(&ancho);
    *valor = static_cast<uint8_t>(ancho);
    return resultado;
}

// A sub-object's presence byte and, when present, its type; the type read back goes to tipo.
// False when nothing follows (absent, or the archive failed with the error left).
bool PasarCabecera(CArchivo* archivo, int* resultado, bool presente, int32_t* tipo) {
    // An error already in resultado stops the transfer here, which is why callers can chain
    // several sub-objects and look at the result once at the end.
    if (*resultado != 0) {
        return false;
    }
    // On load the first transfer replaces presente, so the second half tests what the archive
    // said. The type is passed only for a present object, and reader and writer must agree on
    // that.
    if (archivo->SerializarBool(&presente) != 0 ||
        (presente && archivo->SerializarEntero32(tipo) != 0)) {
        *resultado = 1;
        return false;
    }
    return presente;
}

// A soldier's saved movement: walking, or flying; a critter's flight comes from the factory.
CMovimiento* CrearMovimientoSoldado(int32_t tipo) {
    // A null from a failed allocation is not handled here: PasarSubobjeto turns it into an error.
    if (tipo == TIPO_MOVIMIENTO_VOLADOR) {
        return new (std::nothrow) CMovimientoVolador;
    }
    if (tipo == TIPO_MOVIMIENTO_CRITTER) {
        return CrearMovimiento(tipo);
    }
    return CrearMovimientoUnidad(tipo);
}

// A sub-object of a factory family: presence, type and its own block. Loading creates it by the
// type through crear; a type the factory refuses is an error.
template <class T, class FCrear>
void PasarSubobjeto(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                    T** objeto, FCrear crear) {
    // The type -1 stands for "no object" and is not written, because an absent object stops after
    // its presence byte.
    int32_t tipo = *objeto ? (*objeto)->DarTipo() : -1;
    if (!PasarCabecera(archivo, resultado, *objeto != nullptr, &tipo)) {
        return;
    }
    // The pointer is overwritten without freeing what it held, and an absent object leaves it as
    // it was. A loader therefore empties it beforehand, as SerializarTropa does for the soldier's
    // parts through DestruirSubobjetos.
    if (!archivo->Escribiendo()) {
        *objeto = crear(tipo);
        if (!*objeto) {
            *resultado = 1;
            return;
        }
    }
    *resultado = (*objeto)->Serializar(archivo, contexto);
}

// A soldier's screen box is never thinner or lower than this, so that it stays pickable.
constexpr int32_t kLadoMinimoCaja = 10;

}  // namespace

// The role of a place in the formation. One place can have several roles, and indicePuesto picks
// among them; an index beyond those on offer gives POSICION_NINGUNA. With 4 rows of 5 places, row
// 1, column 0 is interior for index 0 and left flank for index 1, while row 1, column 2 is
// interior for any index.
int32_t TipoPosicionFormacion(int32_t fila, int32_t columna, int32_t indicePuesto,
                              int32_t numFilas, int32_t puestosFila) {
    const bool primero = columna == 0;
    // Column 0 stands for the left side and any other column for the right; the branches below
    // decide whether the place counts as a flank at all.
    const int32_t flanco = primero ? POSICION_FLANCO_IZQUIERDO : POSICION_FLANCO_DERECHO;
    if (fila < 0) {
        return POSICION_NINGUNA;
    }
    // Row 0 is tested before the last row, so the single row of a one-row formation counts as the
    // front and not as the back.
    if (fila == 0) {
        switch (indicePuesto) {
        case 0:
            return POSICION_FRENTE;
        case 1:
            return flanco;
        default:
            return POSICION_NINGUNA;
        }
    }
    // The last row offers three roles in order: back, interior, flank.
    if (fila == numFilas - 1) {
        switch (indicePuesto) {
        case 0:
            return POSICION_DETRAS;
        case 1:
            return POSICION_INTERIOR;
        case 2:
            return flanco;
        default:
            return POSICION_NINGUNA;
        }
    }
    const bool ultimo = columna == puestosFila - 1;
    // Between front and back, even rows give a role to their two end places alone, and there the
    // index plays no part: with 5 places, row 2, column 4 is the right flank and row 2, column 3
    // is nothing.
    if (fila % 2 == 0) {
        return primero || ultimo ? flanco : POSICION_NINGUNA;
    }
    if (!primero && !ultimo) {
        return POSICION_INTERIOR;
    }
    switch (indicePuesto) {
    case 0:
        return POSICION_INTERIOR;
    case 1:
        return flanco;
    default:
        return POSICION_NINGUNA;
    }
}

CUnidad::~CUnidad() {
    End();
    // A record given to a soldier that never started is not End's to free.
    LiberarFamiliar();
}

// --- entity operations ---

const char* CUnidad::DarNombreTipo() const {
    return definicion && definicion->base ? definicion->base : "UNIDAD";
}

// The result is cleared, filled by the troop if there is one, and then raised by the defence of
// the soldier's own effects. The effects must come last because they add to what the troop put
// there.
void CUnidad::DarExtension(TExtensionEnte* extension) const {
    *extension = TExtensionEnte{};
    if (tropa) {
        tropa->DarExtension(extension);
    }
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        const TValoresDanyo& defensa = efectos[i]->habilidad->incrementoDefensa;
        // The order of this list is the order of the slots in valores: melee, missile, fire, blow,
        // building. Each amount is cast to a whole number before it is added, so fractions of
        // several effects do not build up.
        const TValorHabilidad* orden[] = {&defensa.melee, &defensa.proyectil, &defensa.incendio,
                                          &defensa.golpe, &defensa.edificio};
        for (int v = 0; v < 5; v++) {
            extension->valores[v] += static_cast<int32_t>(orden[v]->valor);
        }
    }
}

void CUnidad::DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const {
    CEnte::DarPosicion(quienPregunta, punto, idMuralla);
    // The entity's answer is replaced by the wall section the movement is on. A flyer keeps the
    // entity's answer, and a caller that does not need the wall may pass null.
    if (idMuralla && movimiento && !EsVoladora()) {
        *idMuralla = movimiento->DarIdMuralla();
    }
}

CCivilizacion* CUnidad::DarCivilizacion() const {
    return tropa ? tropa->DarCivilizacion() : nullptr;
}

bool CUnidad::PuedeIrA(const TVector2D& punto, int flag, int idMuralla) const {
    // Reachability is decided by the troop, so a soldier without one can go nowhere.
    return tropa && tropa->PuedeIrA(punto, flag, idMuralla);
}

void CUnidad::ActualizarInterpolado(float a, float b) {
    bool mostrado = (marcasVista & MARCA_VISTA_MOSTRADA) != 0;
    // Either reason is enough to go on: the soldier being marked as shown, or its body still being
    // visible. Testing the mark alone would freeze a body that is still on screen.
    if (!mostrado && !(cuerpo && cuerpo->EstaVisible())) {
        return;
    }
    if (cuerpo) {
        cuerpo->ActualizarInterpolado(a, b);
    }
    if (familiar && familiar->objeto) {
        familiar->objeto->ActualizarInterpolado(a, b);
    }
    if (comportamiento) {
        comportamiento->ActualizarInterpolado(a, b);
    }
}

bool CUnidad::EstaEnBosque() const {
    const CMapaLogico* mapa = DarMapa();
    return mapa && mapa->ContieneCasilla(celdaX, celdaZ) &&
           mapa->DarTerreno(celdaX, celdaZ) == BOSQUE_CERRADO;
}

// --- life cycle ---

int CUnidad::Init(CMundo* nuevoMundo) {
    // Whatever an earlier use left is ended first, so the same object can be started again without
    // leaking its parts.
    CUnidad::End();
    int resultado = CEnte::Init(nuevoMundo);
    CEnte::PonerTipo(TIPO_UNIDAD);
    // The fields are reset before the result is looked at, so that a failed start also leaves them
    // with defined values.
    ReiniciarCampos();
    if (resultado != 0) {
        return resultado;
    }
    if (SinId()) {
        return 1;
    }
    // The controller is made here and not with the other parts because it does not depend on the
    // definition; CambiarDefinicion can then rebuild those parts and keep it.
    control = new (std::nothrow) CControlUnidad;
    return control ? control->Iniciar(this) : 1;
}

int CUnidad::Init(const char* tipoUnidad, const TVector3& punto, float angulo, CMundo* nuevoMundo) {
    int resultado = CUnidad::Init(nuevoMundo);
    if (resultado != 0) {
        return resultado;
    }
    // Point, heading and cell are set before the type because PonerTipo creates the body, which is
    // placed with them as it starts.
    PonerPosicion3D(punto);
    PonerAngulo(angulo);
    const TCasilla casilla = CasillaDe(punto.x, punto.z);
    PonerCasillaActual(casilla.x, casilla.y);
    resultado = PonerTipo(tipoUnidad);
    // An unknown type or a failed part returns before the soldier is entered in the map or the
    // interface.
    if (resultado != 0) {
        return resultado;
    }
    PonerMascaraVisibilidad(0);
    flags |= FLAG_UNIDAD_VISIBILIDAD;
    // RegistrarEnMapa enters the soldier in the cell held in celdaX and celdaZ, so it has to
    // follow the setting of the cell above.
    RegistrarEnMapa();
    RegistrarEnInterfaz();
    // The familiar belongs to soldiers whose definition has this base; a definition without a base
    // gets none.
    const bool explorador = definicion->base && definicion->base == NombreInterno("EXPLORADOR");
    return explorador ? CrearFamiliar() : 0;
}

void CUnidad::ReiniciarCampos() {
    // An empty array takes no block, so emptying it cannot fail.
    (void)efectos.Init(0, kPasoEfectos);
    // These pointers are dropped, not deleted: the soldier does not own its troop, its definition
    // or its interface marker. Owned parts must already be gone, which the call to End in Init
    // sees to.
    tropa = nullptr;
    definicion = nullptr;
    marcadorInterfaz = nullptr;
    fila = columna = -1;
    // No switch in TipoPosicionFormacion has a case 5, so a soldier that has not been given a
    // place index gets no role from them.
    indicePuesto = 5;
    posicionDotacion = -1;
    esperaSalida = numReparadores = 0;
    flags = 0;
    // A new soldier counts as moved, just as after PonerPosicion.
    marcasVista = MARCA_VISTA_MOVIDA;
    // For all these ids -1 means "none"; 0 would read as a real id in tests such as the one on
    // idObstaculo.
    idEstructura = idObstaculo = idAmo = -1;
    idTropaObjetivo = idEstructuraObjetivo = -1;
    vida = experiencia = 0;
    contadorRegeneracion = contadorAura = 0;
    dibujarModelo = 1;
    for (int32_t& valor : cajaPantalla) {
        valor = 0;
    }
    celdaX = celdaZ = 0;
}

// Undoes the start. Everything that needs the handle, the world or the cell comes first, and the
// entity is ended last because it supplies them. A soldier that is not started returns at once, so
// calling this repeatedly does no harm.
void CUnidad::End() {
    if (!EstaInicializado()) {
        return;
    }
    // Leaving the map uses both the handle and the current cell, so neither may be reset before
    // this point.
    if (DarHandle() != -1) {
        QuitarDeMapa();
    }
    if (idAmo != -1) {
        SoltarAmo();
    }
    LiberarFamiliar();
    delete danyoPeriodico;
    danyoPeriodico = nullptr;
    DestruirSubobjetos();
    // The array holds pointers to records the soldier owns; emptying it alone would lose them, so
    // each is deleted first.
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        delete efectos[i];
    }
    (void)efectos.Init(0, kPasoEfectos);
    tropasEnAura.Vaciar();
    // The interface is told by handle, which is why this comes before the entity ends.
    OlvidarEnInterfaz();
    CEnte::End();
}

void CUnidad::DestruirSubobjetos() {
    delete control;
    control = nullptr;
    DestruirPartes();
}

// Frees the parts that depend on the definition and leaves the order controller alone, so that
// CambiarDefinicion can replace them under a running soldier. All pointers end up null, as
// CrearSubobjetos expects.
void CUnidad::DestruirPartes() {
    delete movimiento;
    movimiento = nullptr;
    // Behaviour and brain are ended while the body still exists; the body goes last, giving up its
    // model before it is deleted.
    Terminar(&comportamiento);
    Terminar(&cerebro);
    if (cuerpo) {
        cuerpo->LiberarModelo();
    }
    delete cuerpo;
    cuerpo = nullptr;
}

void CUnidad::RegistrarEnInterfaz() {
    IInterfazJuego* interfaz = DarInterfaz();
    // Without a world, a game mode or an interface there is simply no marker, and the soldier
    // works without one.
    marcadorInterfaz = interfaz ? interfaz->RegistrarUnidad(DarHandle()) : nullptr;
}

void CUnidad::OlvidarEnInterfaz() {
    // DarInterfaz is asked only when there is a handle to name the soldier by; the marker is
    // cleared in either case.
    IInterfazJuego* interfaz = DarHandle() != -1 ? DarInterfaz() : nullptr;
    if (interfaz) {
        interfaz->OlvidarEnte(DarHandle(), marcadorInterfaz);
    }
    marcadorInterfaz = nullptr;
}

IInterfazJuego* CUnidad::DarInterfaz() const {
    IModoJuego* modo = DarMundo() ? DarMundo()->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

// Builds behaviour, body, movement and emitter for the current definition, which must be set
// beforehand because it picks the kinds. The members are assigned without freeing old parts, so
// they must be null on entry. After a failure the parts already made stay in their members until
// DestruirPartes frees them.
int CUnidad::CrearSubobjetos() {
    comportamiento = CrearComportamientoUnidad(TipoComportamientoUnidad(definicion));
    cuerpo = CrearCuerpoUnidad(TipoCuerpoUnidad(definicion));
    if (EsVoladora()) {
        auto* volador = new (std::nothrow) CMovimientoVolador;
        movimiento = volador;
        if (!volador) {
            return 1;
        }
        (void)volador->Init(this);
    } else {
        CMovimientoUnidad* andar = CrearMovimientoUnidad(kTipoMovimientoUnidad);
        movimiento = andar;
        if (!andar) {
            return 1;
        }
        (void)andar->Init(this);
    }
    // Both were created above but are tested here, after the movement, so one check covers either
    // creation failing.
    if (!comportamiento || !cuerpo) {
        return 1;
    }
    CMundo* mundo = DarMundo();
    int resultado = cuerpo->Init(definicion ? definicion->motor : nullptr, this, DarPosicion3D(),
                                 DarAngulo(), mundo ? mundo->DarEscenarioVisual() : nullptr,
                                 false);
    if (resultado != 0) {
        return resultado;
    }
    // The body receives the address of dibujarModelo, not its value, so it must not outlive the
    // soldier. The same link has to be made again for a body that comes from a saved game.
    cuerpo->PonerReferenciaDibujo(&dibujarModelo);
    resultado = CrearEmisorUnidad();
    // The behaviour starts last, once body, movement and emitter are in place on the soldier it is
    // given.
    return resultado != 0 ? resultado : comportamiento->Init(this);
}

int CUnidad::CrearEmisorUnidad() {
    auto* emisorUnidad = new (std::nothrow) CEmisorUnidad;
    if (!emisorUnidad) {
        return 1;
    }
    emisorUnidad->AsignarDuenyo(this);
    PonerEmisor(emisorUnidad);
    return 0;
}

void CUnidad::RegistrarEnMapa() {
    if (DarHandle() != -1 && DarMapa()) {
        AnyadirASector(TCasilla{celdaX, celdaZ});
    }
}

void CUnidad::QuitarDeMapa() {
    // The handle is not tested here; End does so before calling.
    if (DarMapa()) {
        QuitarDeSector(TCasilla{celdaX, celdaZ});
    }
}

void CUnidad::MoverEnMapa(const TCasilla& antes, const TCasilla& despues) {
    // A soldier whose life is gone is no longer moved from cell to cell, even though PonerPosicion
    // still changes its point.
    if (DarHandle() != -1 && vida > 0 && DarMapa()) {
        MoverDeSector(antes, despues);
    }
}

void CUnidad::AnyadirASector(const TCasilla& casilla) {
    // This step and the two after it use the map without testing it; RegistrarEnMapa, QuitarDeMapa
    // and MoverEnMapa check it before calling.
    DarMapa()->AnyadirUnidadACasilla(DarHandle(), casilla);
}

void CUnidad::QuitarDeSector(const TCasilla& casilla) {
    DarMapa()->QuitarUnidadDeCasilla(DarHandle(), casilla);
}

void CUnidad::MoverDeSector(const TCasilla& antes, const TCasilla& despues) {
    DarMapa()->MoverUnidadDeCasilla(DarHandle(), antes, despues);
}

int CUnidad::PonerTipo(const char* tipoUnidad) {
    const TDefUnidad* encontrada = BuscarDefUnidad(tipoUnidad);
    // An unknown name fails before anything is touched, so the soldier keeps the definition it
    // had.
    if (!encontrada) {
        return 1;
    }
    // The definition has to be in place first: CrearSubobjetos reads it to choose the kinds of
    // body, behaviour and movement. Life is given only when the parts came out right.
    definicion = encontrada;
    int resultado = CrearSubobjetos();
    if (resultado == 0) {
        PonerVidaInicial(definicion->vida);
    }
    return resultado;
}

// Turns a running soldier into another kind while keeping its identity, troop and order
// controller. The new definition is set first, the old parts are freed, and the new ones are made
// from it. The closing steps run even if creation failed, which is why body and control are
// tested.
int CUnidad::CambiarDefinicion(const TDefUnidad* nueva) {
    definicion = nueva;
    DestruirPartes();
    PonerEmisor(nullptr);
    int resultado = CrearSubobjetos();
    if (cuerpo) {
        cuerpo->PonerReposo();
    }
    if (control) {
        // The controller survives the change, so the action it was running is ended here and not
        // carried over to the new parts.
        control->TerminarAccion(false);
    }
    // Life is cut to the new maximum but not raised: with a maximum of 50, a soldier with 80 drops
    // to 50 and one with 30 stays at 30.
    vida = std::min(vida, DarVidaMaxima());
    // PonerMarcaCivilizacion(false) clears only the visible flag, so the applied flag has to be
    // cleared separately.
    flags &= ~FLAG_UNIDAD_MARCA_APLICADA;
    PonerMarcaCivilizacion(false);
    PonerConstruyendo(false);
    return resultado;
}

void CUnidad::DibujarCuerpo(IRenderContext* contexto) const {
    if (cuerpo) {
        cuerpo->DibujarDepuracion(contexto);
    }
}

// --- steps ---

void CUnidad::Actualizar() {
    // One step of a living soldier. Movement goes before the brain, and the brain before the
    // controller, so an order the brain gives can be taken up by the controller in the same step.
    Regenerar();
    if (movimiento) {
        movimiento->Actualizar();
    }
    if (cerebro) {
        cerebro->Actualizar();
    }
    if (control) {
        control->Actualizar();
    }
    if ((flags & FLAG_UNIDAD_CON_FAMILIAR) && familiar && familiar->objeto) {
        familiar->objeto->Actualizar();
    }
    ActualizarEfectos();
    // The counter rises only for a centurion or a medic, because the test stops at the first half
    // for others. When it reaches kPeriodoAura the troops in range are gathered, the aura is
    // applied to them and the count starts again. The counter is eight bits wide, so a period
    // above 255 would not be reached.
    if ((EsCenturion() || EsMedico()) && ++contadorAura >= kPeriodoAura) {
        CalcularTropasEnAura();
        AplicarAura();
        contadorAura = 0;
    }
    ActualizarDanyoPeriodico();
    // Only a critter has its body stepped here; for other soldiers ActualizarPresentacion or, when
    // dying, ActualizarMoribundo does it.
    if (definicion && (definicion->flags & FLAG_CRITTER) && cuerpo) {
        cuerpo->Actualizar();
    }
}

void CUnidad::ActualizarMoribundo() {
    // A dying soldier finishes its movement and its animation but no longer thinks, takes orders,
    // regenerates or applies effects.
    if (movimiento) {
        movimiento->Actualizar();
    }
    if (cuerpo) {
        cuerpo->Actualizar();
    }
    if (familiar && familiar->objeto) {
        familiar->objeto->Actualizar();
    }
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return;
    }
    CCivilizacion* local = mundo->DarCivilizacionLocal();
    IModoJuego* modo = mundo->DarModoJuego();
    uint32_t depuracion = modo ? modo->DarFlagsDepuracion() : 0;
    // The soldier refreshes its own visibility here, the step a troop otherwise makes for the
    // soldiers in its list. Without a local civilization the map passed is null.
    ActualizarVisibilidad(local ? local->DarMapaVisibilidad() : nullptr,
                          FlagDepuracion(depuracion, DEPURACION_VER_TODO),
                          FlagDepuracion(depuracion, DEPURACION_TERRENO_DESCUBIERTO));
}

void CUnidad::ActualizarPresentacion() {
    // A dead soldier's behaviour stops while its body goes on being stepped.
    if (comportamiento && (flags & FLAG_UNIDAD_MUERTA) == 0) {
        comportamiento->Actualizar();
    }
    if (cuerpo) {
        cuerpo->Actualizar();
    }
}

// --- placement ---

void CUnidad::PonerPosicion(const TVector3& punto) {
    // Moves the soldier and all that depends on its place. The old cell and the old point are read
    // first, because the map and the obstacle need both ends of the move and the fields are
    // overwritten further down.
    const TCasilla antes{celdaX, celdaZ};
    const TCasilla despues = CasillaDe(punto.x, punto.z);
    const TVector2D desde = DarPosicion2D();
    const TVector2D hasta = CrearVector2D(punto.x, punto.z);
    MoverEnMapa(antes, despues);
    CMapaLogico* mapa = DarMapa();
    // Only a soldier that others steer around, in a troop and with an obstacle already made, has
    // an obstacle to take along.
    if (tropa && mapa && EsEsquivable() && idObstaculo != -1) {
        mapa->MoverObstaculo(idObstaculo, desde, hasta);
    }
    // Off the map both the cell's word and its terrain count as 0, so no bridge is looked for
    // there.
    bool dentro = mapa && mapa->ContieneCasilla(despues.x, despues.y);
    uint32_t palabra = dentro ? mapa->DarPalabra(despues.x, despues.y, false) : 0;
    uint8_t terreno = dentro ? mapa->DarTerreno(despues.x, despues.y) : 0;
    // The forest mark depends on the cell alone, so moving within one cell leaves the body's tint
    // untouched.
    if (!MismaCasilla(antes, despues)) {
        AplicarMarcaBosque(terreno);
    }
    TVector3 posicion = DarPosicion3D();
    posicion.x = punto.x;
    posicion.z = punto.z;
    // On foot, a height of 0 means "not given" and the previous height is kept as the starting
    // value for AlturaEn. For a flyer 0 is a real height and is taken.
    if (punto.y != 0.0f || EsVoladora()) {
        posicion.y = punto.y;
    }
    celdaX = despues.x;
    celdaZ = despues.y;
    // This needs the new x and z in posicion already, as the deck, walkway or ground height is
    // looked up at that point.
    posicion.y = AlturaEn(posicion, palabra);
    PonerPosicion3D(posicion);
    marcasVista |= MARCA_VISTA_MOVIDA;
}

void CUnidad::Colocar(float x, float z) {
    // The 0 leaves the height of a walking soldier to the bridge, wall or ground; a flyer placed
    // this way is put at height 0.
    PonerPosicion(CrearVector3(x, 0.0f, z));
}

// A soldier stands on a bridge's deck, else on the walkway of the wall section it walks on,
// else (on foot, without a route of its own yet) on the world's ground; a flyer keeps its height.
float CUnidad::AlturaEn(const TVector3& punto, uint32_t palabra) const {
    if (EsVoladora()) {
        return punto.y;
    }
    // Starts as the height passed in, which is the answer when no structure, wall or ground
    // supplies another.
    float altura = punto.y;
    if (AlturaEstructura(CrearVector2D(punto.x, punto.z), palabra, &altura)) {
        return altura;
    }
    const CMovimientoUnidad* andar = DarMovimiento();
    // While the soldier climbs, neither the walkway nor the ground may replace its height, or it
    // would jump to the top or the foot in the middle of the climb.
    bool libre = !andar || !andar->EstaEscalando();
    // Its way along the wall runs at the walkway's height: the ground below is the wall's foot.
    if (libre && andar && andar->DarMuralla()) {
        return andar->DarMuralla()->alturaPaseo;
    }
    CMundo* mundo = DarMundo();
    // A height map of width 0 holds no heights, so the soldier keeps the height it has.
    if (libre && mundo && mundo->DarAlturasTerreno().DarAncho() > 0) {
        return mundo->DarAlturasTerreno().DarAltura(punto.x, punto.z);
    }
    return altura;
}

bool CUnidad::AlturaEstructura(const TVector2D& punto, uint32_t palabra, float* altura) const {
    // Both bits must be set: a cell with only one of them fails the test. On any false return
    // altura is left untouched, and AlturaEn relies on that because it goes on to use the same
    // variable.
    const uint32_t puente = FLAG_ESTRUCTURA | FLAG_PUENTE;
    const CMapaLogico* mapa = DarMapa();
    if ((palabra & puente) != puente || !mapa) {
        return false;
    }
    const CPuente* estructura = mapa->DarPuenteEnPunto(punto);
    // The cell's flags are coarser than the bridge itself, so the exact point is tested as well
    // before a deck height is given.
    if (!estructura || !estructura->ContienePunto(punto)) {
        return false;
    }
    *altura = estructura->DarAltura(punto);
    return true;
}

void CUnidad::AplicarMarcaBosque(uint8_t terreno) {
    CCivilizacion* civilizacion = DarCivilizacion();
    if (!cuerpo || !civilizacion) {
        return;
    }
    // Flyers pass over closed forest without the mark. Outside the forest the tint is set to 0, so
    // leaving it removes the mark.
    bool enBosque = terreno == BOSQUE_CERRADO && !EsVoladora();
    cuerpo->PonerTinte(enBosque ? MarcaDe(civilizacion) : 0);
}

void CUnidad::ActualizarMarcaBosque() {
    // Works out the mark again for the cell the soldier is in, since PonerPosicion does so only
    // when the cell changes. Off the map the terrain counts as 0.
    const CMapaLogico* mapa = DarMapa();
    bool dentro = mapa && mapa->ContieneCasilla(celdaX, celdaZ);
    AplicarMarcaBosque(dentro ? mapa->DarTerreno(celdaX, celdaZ) : 0);
}

// Sets or clears the civilization's mark directly, whatever the terrain. The next change of cell
// sets the tint anew through AplicarMarcaBosque, but the flags kept here stay.
void CUnidad::PonerMarcaCivilizacion(bool puesta) {
    if (cuerpo) {
        cuerpo->PonerTinte(puesta ? MarcaDe(DarCivilizacion()) : 0);
    }
    if (puesta) {
        flags |= FLAG_UNIDAD_MARCA_APLICADA | FLAG_UNIDAD_MARCA_VISIBLE;
    } else {
        flags &= ~FLAG_UNIDAD_MARCA_VISIBLE;
    }
}

void CUnidad::PonerEstructura(int32_t id) {
    idEstructura = id;
}

void CUnidad::PonerConstruyendo(bool construyendo) {
    // Repeating the current state does nothing, so the body's building animation is not started
    // over by each call.
    if (construyendo == ((flags & FLAG_UNIDAD_CONSTRUYENDO) != 0)) {
        return;
    }
    if (construyendo) {
        flags |= FLAG_UNIDAD_CONSTRUYENDO;
    } else {
        flags &= ~FLAG_UNIDAD_CONSTRUYENDO;
    }
    if (cuerpo) {
        if (construyendo) {
            cuerpo->Construir();
        } else {
            cuerpo->PonerReposo();
        }
    }
}

int32_t CUnidad::DarTipoPosicionFormacion() const {
    int32_t numFilas = 0;
    int32_t puestosFila = 0;
    // A soldier outside any row, or whose row the troop does not have, holds no role.
    if (fila < 0 || !DarDimensionesFila(&numFilas, &puestosFila)) {
        return POSICION_NINGUNA;
    }
    return TipoPosicionFormacion(fila, columna, indicePuesto, numFilas, puestosFila);
}

// Both outputs are written only on success; the row count is the troop's and the number of places
// is that of this soldier's own row.
bool CUnidad::DarDimensionesFila(int32_t* numFilas, int32_t* puestosFila) const {
    const CFilaFormacion* suFila = tropa ? tropa->DarFila(fila) : nullptr;
    if (!suFila) {
        return false;
    }
    *numFilas = tropa->DarNumFilas();
    *puestosFila = suFila->DarNumPosiciones();
    return true;
}

bool CUnidad::EstaSobrePuente(int32_t* id) const {
    *id = -1;
    const CMapaLogico* mapa = DarMapa();
    // The cell's bridge flag is a quick first test; the bridge is looked up only when it is set.
    // The id stays -1 on every false return.
    if (EsVoladora() || !mapa || !mapa->ContieneCasilla(celdaX, celdaZ) ||
        (mapa->DarPalabra(celdaX, celdaZ, false) & FLAG_PUENTE) == 0) {
        return false;
    }
    // The first and last fifth of a deck are its banks; a bridge laid without a definition has
    // no length to measure and is deck throughout.
    const CPuente* puente = mapa->DarPuenteEnPunto(DarPosicion2D());
    if (!puente || !puente->ContienePunto(DarPosicion2D()) ||
        (puente->DarDefEstructura() && !puente->EstaEnMitad(this))) {
        return false;
    }
    *id = puente->DarHandle();
    return true;
}

TVector3 CUnidad::DarPosicionFamiliar() const {
    const float* offset = definicion ? definicion->posicionFamiliar : nullptr;
    TVector3 punto = DarPosicion3D();
    if (!offset) {
        return punto;
    }
    // The definition's offset is in the soldier's own frame: its first and third values turn with
    // the heading and the second is added to the height. At (10, 0, 5) an offset of (1, 2, 0)
    // gives (11, 2, 5) at heading 0 and (10, 2, 6) at heading half pi.
    TVector2D giro = Girado(offset[0], offset[2], DarAngulo());
    return CrearVector3(punto.x + giro.x, punto.y + offset[1], punto.z + giro.z);
}

TVector2D CUnidad::DarCentroRodeo() const {
    TVector2D punto = DarPosicion2D();
    if (!definicion) {
        return punto;
    }
    // Turned with the heading like the familiar's offset, but on the ground plane, so there are
    // just two values.
    TVector2D giro = Girado(definicion->centroRodeo[0], definicion->centroRodeo[1], DarAngulo());
    return CrearVector2D(punto.x + giro.x, punto.z + giro.z);
}

bool CUnidad::EstaEnMuralla() const {
    return !EsVoladora() && movimiento && movimiento->DarMuralla();
}

bool CUnidad::DarGiroFila(bool* girando, bool* derecha) const {
    const CFilaFormacion* suFila = tropa ? tropa->DarFila(fila) : nullptr;
    const CMovimientoTropa* suMovimiento = tropa ? tropa->DarMovimiento() : nullptr;
    // The row's own node is used when the soldier has a row, even if that node is null; the
    // troop's movement is asked only when there is no row.
    const TNodoTramo* nodo = suFila ? suFila->DarNodoTramo()
                                    : (suMovimiento ? suMovimiento->DarTramoActual() : nullptr);
    // Off a turning stretch the method returns false and leaves both outputs as they were.
    if (!nodo || nodo->elemento->nTipo != TRAMO_GIRO) {
        return false;
    }
    // Start minus end, so a positive difference is a turn to the right: from 1.0 to 0.5 gives 0.5,
    // right and turning. A difference of 0.003 still returns true, but girando is false because it
    // lies under kGiroMinimoFila.
    float giro = nodo->elemento->fAnguloInicio - nodo->elemento->fAnguloFin;
    NormalizarAnguloPi(&giro);
    if (derecha) {
        *derecha = giro > 0.0f;
    }
    if (girando) {
        *girando = std::fabs(giro) >= kGiroMinimoFila;
    }
    return true;
}

// The point is copied out first, so salida is valid even when the soldier has no obstacle and the
// answer is false. Otherwise the obstacle's Expulsar works on that copy with the given margin.
bool CUnidad::IntersectaRayo(const TVector2D& punto, TVector2D* salida, float margen) const {
    *salida = punto;
    const CObstaculo* obstaculo =
        idObstaculo != -1 && DarMundo() ? DarMundo()->BuscarObstaculo(idObstaculo) : nullptr;
    return obstaculo && obstaculo->Expulsar(salida, nullptr, margen);
}

// --- orders ---

int CUnidad::EjecutarOrden(TOrdenTropa orden) {
    // The order is taken by value, so dropping the group placement changes this copy and not the
    // caller's record.
    orden.parametro = kSinParametro;
    // The controller's yes or no is turned into the result code used here: 0 for accepted, 1 for
    // refused or no controller.
    return control && control->EjecutarOrden(orden) ? 0 : 1;
}

namespace {

// A zeroed record of the kind and action type, with what the order gives of the rest.
TOrdenTropa Registro(int32_t codigo, int32_t tipoAccion, const TVector2D& punto = {},
                     int32_t valor = 0, float extra = 0.0f, uint8_t bandera = 0) {
    TOrdenTropa orden;
    orden.codigo = codigo;
    orden.tipoAccion = tipoAccion;
    orden.x = punto.x;
    orden.z = punto.z;
    orden.valor = valor;
    orden.extra = extra;
    orden.bandera = bandera;
    return orden;
}

}  // namespace

int CUnidad::Ordenar(int32_t codigo, int32_t tipoAccion, const TVector2D& punto, int32_t valor,
                     float extra, uint8_t bandera) {
    return EjecutarOrden(Registro(codigo, tipoAccion, punto, valor, extra, bandera));
}

int CUnidad::OrdenGirar(float angulo) {
    // The angle travels in the record's extra field, as it does for the other orders that carry a
    // heading.
    return EjecutarOrden(Registro(OU_GIRAR, kAccionSoldadoGirar, {}, 0, angulo));
}

int CUnidad::OrdenMover(const TVector2D& punto, int32_t valor) {
    // The final 1 goes into the record's bandera field, which OrdenIrA, OrdenMoverGirando and
    // OrdenIrMirando leave at 0.
    return EjecutarOrden(Registro(OU_MOVER, kAccionSoldadoMover, punto, valor, 0.0f, 1));
}

int CUnidad::OrdenIrA(const TVector2D& punto, float angulo, int32_t valor) {
    return EjecutarOrden(Registro(OU_IR_A, kAccionSoldadoIrA, punto, valor, angulo));
}

int CUnidad::OrdenMoverGirando(const TVector2D& punto, int32_t valor) {
    TVector2D aqui = DarPosicion2D();
    // The heading from here to the target, measured from x toward z as in Girado: from (2, 3) to
    // (2, 8) it is atan2(5, 0), half pi. A target on the spot gives 0.
    float angulo = std::atan2(punto.z - aqui.z, punto.x - aqui.x);
    return EjecutarOrden(
        Registro(OU_MOVER_GIRANDO, kAccionSoldadoMoverGirando, punto, valor, angulo));
}

int CUnidad::OrdenIrMirando(const TVector2D& punto, float angulo, int32_t valor) {
    return EjecutarOrden(Registro(OU_IR_MIRANDO, kAccionSoldadoIrMirando, punto, valor, angulo));
}

int CUnidad::OrdenIndicador(uint8_t valor) {
    return EjecutarOrden(Registro(OU_INDICADOR, kAccionSoldadoIndicador, {}, 0, 0.0f, valor));
}

int CUnidad::OrdenReparar(int32_t id) {
    // The id to repair goes in the record's valor field; there is no point, so x and z stay 0.
    return EjecutarOrden(Registro(OU_REPARAR, kAccionSoldadoReparar, {}, id));
}

int CUnidad::OrdenPostura(uint8_t valor) {
    return EjecutarOrden(Registro(OU_POSTURA, kAccionSoldadoPostura, {}, 0, 0.0f, valor));
}

void CUnidad::Parar() {
    if (control) {
        control->Parar();
    }
    // The flag is cleared even without a controller, so the soldier does not stay marked as busy.
    flags &= ~FLAG_UNIDAD_CON_ACCION;
}

CMovimientoUnidad* CUnidad::DarMovimiento() const {
    // The result can be null although there is a movement, so callers test it, as AlturaEn does.
    return movimiento ? movimiento->ComoMovimientoUnidad() : nullptr;
}

CMovimientoVolador* CUnidad::DarMovimientoVolador() const {
    // The cast gives null both for a missing movement and for one that does not fly, so no
    // separate test is needed.
    return dynamic_cast<CMovimientoVolador*>(movimiento);
}

void CUnidad::PonerMovimiento(CMovimiento* nuevo) {
    // The soldier takes ownership of the new movement and frees the old. Passing the one it
    // already has must do nothing, or it would be deleted and then kept. PonerCerebro and
    // PonerCuerpo follow the same rule.
    if (nuevo != movimiento) {
        delete movimiento;
        movimiento = nuevo;
    }
}

void CUnidad::PonerCerebro(CCerebro* nuevo) {
    if (nuevo != cerebro) {
        Terminar(&cerebro);
        cerebro = nuevo;
    }
}

void CUnidad::PonerCuerpo(CCuerpoUnidad* nuevo) {
    if (nuevo != cuerpo) {
        delete cuerpo;
        cuerpo = nuevo;
    }
}

bool CUnidad::EstaReparando() const {
    const CAccion* accion = control ? control->DarAccion() : nullptr;
    return accion && accion->DarTipo() == kAccionSoldadoReparar;
}

// --- definition ---

const char* CUnidad::DarNombreRaza() const {
    const TDefRaza* raza = definicion ? BuscarDefRaza(definicion->raza) : nullptr;
    return raza ? raza->nombre : nullptr;
}

int32_t CUnidad::DarTipoEspecial() const {
    // The value -1 covers both "no definition" and "not special"; EsEspecial depends on it.
    return definicion ? definicion->tipoEspecial : -1;
}

bool CUnidad::EsCenturion() const {
    return DarTipoEspecial() == ESPECIAL_CENTURION;
}

bool CUnidad::EsMedico() const {
    return DarTipoEspecial() == ESPECIAL_MEDICO;
}

bool CUnidad::EsMaquina() const {
    return DarTipoEspecial() == ESPECIAL_MAQUINA;
}

bool CUnidad::EsEspecial() const {
    return DarTipoEspecial() != -1;
}

bool CUnidad::EsEsquivable() const {
    return definicion && (definicion->flags & FLAG_ESQUIVABLE) != 0;
}

bool CUnidad::EsVoladora() const {
    return definicion && (definicion->flags & FLAG_VOLADORA) != 0;
}

bool CUnidad::EsMarina() const {
    // This flag is kept in flags2; testing it against flags, as the neighbouring methods do, would
    // read an unrelated bit.
    return definicion && (definicion->flags2 & FLAG_MARINA) != 0;
}

bool CUnidad::AtacaADistancia() const {
    return definicion && (definicion->flags & FLAG_ATACA_DISTANCIA) != 0;
}

// --- save and load ---

int CUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The context carries the troop being processed, and SerializarTropa replaces it with this
    // soldier's. It is put back at the end whether or not the transfer worked, so the caller finds
    // its own troop again.
    CTropa* tropaAnterior = contexto->DarTropa();
    // The order of the four stages is the saved layout and also a dependency: the later ones use
    // the troop and definition that the first restores. After a failure the remaining stages are
    // skipped.
    int resultado = SerializarTropa(archivo, contexto);
    if (resultado == 0) {
        resultado = SerializarCampos(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarSubobjetos(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarVida(archivo, contexto);
    }
    contexto->PonerTropa(tropaAnterior);
    return resultado == 0 ? SaltarBloqueArchivo(archivo) : resultado;
}

// The entity, the troop and its formation rows, the definition and the sound emitter.
int CUnidad::SerializarTropa(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool cargando = !archivo->Escribiendo();
    if (cargando) {
        // Loading starts without controller, body, movement, brain or behaviour, because the
        // transfers later overwrite those pointers without freeing them.
        DestruirSubobjetos();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEnte::Serializar(archivo, contexto);
    }
    if (cargando) {
        // The interface marker and the screen box are not saved, so old values must not survive a
        // load.
        marcadorInterfaz = nullptr;
        for (int32_t& valor : cajaPantalla) {
            valor = 0;
        }
    }
    CMundo* mundo = contexto->DarMundo();
    SerializarRefTropa(archivo, contexto, &resultado, &tropa, mundo);
    SerializarRefFilasTropa(archivo, contexto, &resultado, &tropa);
    contexto->PonerTropa(tropa);
    // The registry's records are only read while saving; loading finds them by name.
    auto* leida = const_cast<TDefUnidad*>(definicion);
    SerializarRefDefUnidad(archivo, contexto, &resultado, &leida);
    definicion = leida;
    contexto->PonerUnidad(this);
    SerializarEmisor(archivo, contexto, &resultado);
    return resultado;
}

int CUnidad::SerializarCampos(CArchivo* archivo) {
    // The chain runs left to right and stops at the first failure, so its order is the saved
    // layout; adding, dropping or swapping a term would shift every field after it.
    int resultado = archivo->SerializarEntero32(&flags) || archivo->SerializarMarca() ||
                    archivo->SerializarEntero32(&marcasVista) || archivo->SerializarMarca() ||
                    archivo->SerializarEntero32(&vida) || Pasar16(archivo, &fila) ||
                    Pasar16(archivo, &columna) || Pasar16(archivo, &indicePuesto) ||
                    Pasar8(archivo, &dibujarModelo) || Pasar16(archivo, &numReparadores) ||
                    archivo->SerializarEntero32(&idObstaculo) ||
                    Pasar16(archivo, &posicionDotacion) ||
                    archivo->SerializarEntero32(&idEstructura) ||
                    archivo->SerializarEntero32(&idAmo) ||
                    archivo->SerializarEntero32(&idEstructuraObjetivo) ||
                    archivo->SerializarEntero32(&idTropaObjetivo) ||
                    Pasar16(archivo, &esperaSalida) || archivo->SerializarEntero32(&experiencia) ||
                    Pasar8(archivo, &contadorAura) || Pasar8(archivo, &contadorRegeneracion) ||
                    archivo->SerializarEntero32(&celdaX) || archivo->SerializarEntero32(&celdaZ);
    return resultado ? 1 : 0;
}

// Body, movement, order controller, brain and behaviour, each re-created by its type on load.
void CUnidad::SerializarEmisor(CArchivo* archivo, CContextoSerializacion* contexto,
                               int* resultado) {
    // The entity holds the emitter under a general type, so it is cast for the transfer; an
    // emitter of another kind gives null and is saved as absent. On load the result is handed back
    // to the entity.
    auto* emisorUnidad = dynamic_cast<CEmisorSonidosTropa*>(DarEmisor());
    PasarSubobjeto(archivo, contexto, resultado, &emisorUnidad, CrearEmisorTropa);
    if (!archivo->Escribiendo()) {
        PonerEmisor(emisorUnidad);
    }
}

int CUnidad::SerializarSubobjetos(CArchivo* archivo, CContextoSerializacion* contexto) {
    CMundo* mundo = contexto->DarMundo();
    // Scene and soldier are put into the context before the parts, which take from there what they
    // cannot save themselves.
    contexto->PonerEscenarioVisual(mundo ? mundo->DarEscenarioVisual() : nullptr);
    contexto->PonerUnidad(this);
    int resultado = 0;
    PasarSubobjeto(archivo, contexto, &resultado, &cuerpo, CrearCuerpoUnidad);
    if (resultado == 0 && cuerpo) {
        // A loaded body is a new object, so it is given the address of the drawing flag again, as
        // in CrearSubobjetos.
        cuerpo->PonerReferenciaDibujo(&dibujarModelo);
    }
    contexto->PonerUnidad(this);
    contexto->PonerMundo(mundo);
    // The movement takes its soldier from the context as it loads.
    PasarSubobjeto(archivo, contexto, &resultado, &movimiento, CrearMovimientoSoldado);
    PasarSubobjeto(archivo, contexto, &resultado, &control, CrearControlOrdenesCarga);
    // CrearCerebroCarga is a member, so it is wrapped to fit the plain function of the type that
    // PasarSubobjeto calls.
    PasarSubobjeto(archivo, contexto, &resultado, &cerebro,
                   [this](int32_t tipo) { return CrearCerebroCarga(tipo); });
    // The behaviour takes its soldier from the context as it loads.
    PasarSubobjeto(archivo, contexto, &resultado, &comportamiento, CrearComportamientoUnidad);
    return resultado;
}

// Effects, the aura's troops, the familiar and damage over time.
int CUnidad::SerializarVida(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = SerializarEfectos(archivo, contexto);
    if (resultado == 0 && archivo->SerializarListaEnteros(&tropasEnAura) != 0) {
        resultado = 1;
    }
    CMundo* mundo = contexto->DarMundo();
    contexto->PonerUnidad(this);
    contexto->PonerEscenarioVisual(mundo ? mundo->DarEscenarioVisual() : nullptr);
    if (resultado == 0) {
        resultado = SerializarFamiliar(archivo, contexto);
    }
    return resultado == 0 ? SerializarDanyoPeriodico(archivo) : resultado;
}

// The count, then per record a present byte and its block: flags, ticks left, the ability by
// name.
int CUnidad::SerializarEfectos(CArchivo* archivo, CContextoSerializacion* contexto) {
    const bool cargando = !archivo->Escribiendo();
    int32_t numero = efectos.DarNumElementos();
    // A negative count is refused before the current effects are thrown away.
    if (archivo->SerializarEntero32(&numero) != 0 || numero < 0) {
        return 1;
    }
    if (cargando) {
        VaciarEfectos();
    }
    int resultado = 0;
    for (int32_t i = 0; i < numero && resultado == 0; i++) {
        // The stored record is read only while saving; on load the array has just been emptied and
        // index i would not exist.
        TEfectoHabilidad registro = cargando ? TEfectoHabilidad{} : *efectos[i];
        bool presente = true;
        if (archivo->SerializarBool(&presente) != 0) {
            return 1;
        }
        // An absent record has nothing after its presence byte, so the loaded array can end up
        // shorter than the count.
        if (!presente) {
            continue;
        }
        auto* habilidad = const_cast<TDefHabilidad*>(registro.habilidad);
        resultado = SaltarBloqueArchivo(archivo);
        if (resultado == 0 && (archivo->SerializarEntero32(&registro.flags) != 0 ||
                               archivo->SerializarEntero32(&registro.ticks) != 0)) {
            resultado = 1;
        }
        SerializarRefHabilidad(archivo, contexto, &resultado, &habilidad);
        if (resultado == 0) {
            resultado = SaltarBloqueArchivo(archivo);
        }
        if (resultado == 0 && cargando) {
            registro.habilidad = habilidad;
            auto* nuevo = new (std::nothrow) TEfectoHabilidad(registro);
            // An effect whose ability was not found is refused, since DarExtension follows that
            // pointer without testing it. The array takes the record only if the insertion works;
            // otherwise it is freed here.
            if (!nuevo || !habilidad || efectos.Insertar(nuevo, -1) != 0) {
                delete nuevo;
                resultado = 1;
            }
        }
    }
    return resultado;
}

// Present byte; block step, id, kind; the carried body's present byte, its type and its block
// (made by the body factory on load); block step.
int CUnidad::SerializarFamiliar(CArchivo* archivo, CContextoSerializacion* contexto) {
    const bool cargando = !archivo->Escribiendo();
    bool presente = familiar != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    // The old familiar goes once the presence byte has been read, so a save without one leaves the
    // soldier without one too.
    if (cargando) {
        LiberarFamiliar();
    }
    if (!presente) {
        return 0;
    }
    // The transfer works on a copy. While saving, the copy shares the carried body with the real
    // record, so it must not be freed here.
    TRegistroFamiliar registro = familiar ? *familiar : TRegistroFamiliar{};
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0 && (archivo->SerializarEntero32(&registro.id) != 0 ||
                           archivo->SerializarEntero32(&registro.tipo) != 0)) {
        resultado = 1;
    }
    if (cargando) {
        registro.objeto = nullptr;
    }
    PasarSubobjeto(archivo, contexto, &resultado, &registro.objeto, CrearCuerpoUnidad);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // Until the record exists, the loaded body belongs to this method alone, so a failure has to
    // delete it before returning.
    if (cargando && (resultado != 0 || !PonerRegistroFamiliar(registro.id, registro.tipo))) {
        delete registro.objeto;
        return 1;
    }
    // The body loaded before the record: it moves the carried familiar again from now on.
    if (cargando) {
        familiar->objeto = registro.objeto;
        if (cuerpo) {
            cuerpo->PonerCuerpoFamiliar(registro.objeto);
        }
    }
    return resultado;
}

// Present byte; block step, kind, ticks left, share; block step. A loaded burning counts in the
// troop.
int CUnidad::SerializarDanyoPeriodico(CArchivo* archivo) {
    const bool cargando = !archivo->Escribiendo();
    bool presente = danyoPeriodico != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (cargando) {
        delete danyoPeriodico;
        danyoPeriodico = nullptr;
    }
    if (!presente) {
        return 0;
    }
    // While saving this copies the live record; on load it starts from defaults, and a real one is
    // allocated only after all its fields were read.
    TDanyoPeriodico registro = danyoPeriodico ? *danyoPeriodico : TDanyoPeriodico{};
    if (SaltarBloqueArchivo(archivo) != 0 || archivo->SerializarEntero32(&registro.tipo) != 0 ||
        archivo->SerializarEntero32(&registro.ticks) != 0 ||
        archivo->SerializarFloat(&registro.fraccion) != 0 || SaltarBloqueArchivo(archivo) != 0) {
        return 1;
    }
    if (cargando) {
        danyoPeriodico = new (std::nothrow) TDanyoPeriodico(registro);
        if (!danyoPeriodico) {
            return 1;
        }
        // This depends on the troop having been restored earlier by SerializarTropa; without a
        // troop there is no count to raise.
        if (registro.tipo == DANYO_PERIODICO_FUEGO && tropa) {
            tropa->SumarQuemandose(1);
        }
    }
    return 0;
}

bool CUnidad::PonerRegistroFamiliar(int32_t id, int32_t tipo) {
    // An existing record is reused and its carried body is left alone; only a new one can fail.
    // The flag goes with the record, because Actualizar and DarTipoFamiliar require both.
    if (!familiar) {
        familiar = new (std::nothrow) TRegistroFamiliar;
        if (!familiar) {
            return false;
        }
    }
    familiar->id = id;
    familiar->tipo = tipo;
    flags |= FLAG_UNIDAD_CON_FAMILIAR;
    return true;
}

const TDefUnidad* CUnidad::DarTipoFamiliar() const {
    if (!familiar || (flags & FLAG_UNIDAD_CON_FAMILIAR) == 0) {
        return nullptr;
    }
    // Any kind other than FAMILIAR_LOBO counts as the falcon.
    return BuscarDefUnidad(familiar->tipo == FAMILIAR_LOBO ? "LOBO_SCOUT" : "HALCON");
}

bool CUnidad::FueraDelMapa() const {
    const CMapaLogico* mapa = DarMapa();
    const TVector3& p = DarPosicion3D();
    // The far edges still count as inside: on a map 100 wide, x = 100.0 is in and 100.1 is out.
    // Without a map the soldier counts as outside.
    return !mapa || p.x < 0.0f || p.z < 0.0f || p.x > static_cast<float>(mapa->DarAncho()) ||
           p.z > static_cast<float>(mapa->DarAlto());
}

// Gives the soldier's box on screen as left, top, width and height, from the projected sides, top
// and base of its definition's size. If any point cannot be projected it returns false, and both
// the stored box and caja keep their old contents.
bool CUnidad::DarCajaPantalla(IRenderContext* contexto, int32_t caja[4]) {
    // The body's current position is preferred to the soldier's own, so that the box follows the
    // model as it is drawn.
    const TVector3 p = cuerpo ? cuerpo->DarPosicionActual() : DarPosicion3D();
    const float ancho = definicion ? definicion->ancho : 0.0f;
    const float alto = definicion ? definicion->alto : 0.0f;
    TPuntoPantalla izquierda, arriba, derecha, base;
    if (!contexto ||
        !contexto->ProyectarPunto(CrearVector3(p.x - ancho * 0.5f, p.y, p.z), &izquierda) ||
        !contexto->ProyectarPunto(CrearVector3(p.x, p.y + alto, p.z), &arriba) ||
        !contexto->ProyectarPunto(CrearVector3(p.x + ancho * 0.5f, p.y, p.z), &derecha) ||
        !contexto->ProyectarPunto(p, &base)) {
        return false;
    }
    cajaPantalla[0] = static_cast<int32_t>(izquierda.x);
    cajaPantalla[1] = static_cast<int32_t>(arriba.y);
    // A far-off soldier 4 pixels wide gets a box 10 wide. The left edge is not shifted, so the
    // extra width lies to the right, and the extra height below.
    cajaPantalla[2] = std::max(static_cast<int32_t>(derecha.x - izquierda.x), kLadoMinimoCaja);
    cajaPantalla[3] = std::max(static_cast<int32_t>(izquierda.y - arriba.y), kLadoMinimoCaja);
    for (int i = 0; i < 4; i++) {
        caja[i] = cajaPantalla[i];
    }
    return true;
}

CCerebro* CUnidad::CrearCerebroCarga(int32_t) {
    // With this version no brain is created for any type, so a save that marks a brain as present
    // ends in an error through PasarSubobjeto.
    return nullptr;
}
