/*
 * Carries out the orders of a single soldier as small step machines, advanced from tick to tick. A
 * start binds the soldier through IniciarEnUnidad, stores what was asked and makes the first
 * request to the soldier's movement or body. Actualizar then runs one step inside PasoUnidad; the
 * step repeats or advances the request and returns true once nothing is left to do. Progress is
 * read back from the soldier's movement, heading and flags; the wait is the exception and counts
 * its own ticks. nPaso tells the stages of the longer walks apart, and its numbers mean different
 * things from class to class.
 */
#include "combat/actions/AccionesUnidad.h"

#include <cmath>

#include "combat/ComportamientoUnidad.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/Danyo.h"
#include "defs/DefUnidad.h"
#include "defs/LecturaDefiniciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/Unidad.h"

namespace {

// A walk has arrived when the soldier stands this close on both axes.
constexpr float kLlegada = 0.000001f;

// The movement the soldier-level walks drive: the walk, or a flying critter's flight. Any other
// flyer has none: it is always quiet and refuses walks.
CMovimiento* MovimientoDeOrdenes(const CUnidad* unidad) {
    // The base movement is looked at only when DarMovimiento gives null; the type test below then
    // keeps out flyers other than critters.
    if (CMovimientoUnidad* andar = unidad->DarMovimiento()) {
        return andar;
    }
    CMovimiento* vuelo = unidad->DarMovimientoBase();
    return vuelo && vuelo->DarTipo() == TIPO_MOVIMIENTO_CRITTER ? vuelo : nullptr;
}

// The soldier state the actions read and the requests they make.
bool Quieta(const CUnidad* unidad) {
    // No movement counts as quiet, so the test passes at once for such a soldier instead of
    // waiting for a stop that cannot come.
    const CMovimiento* movimiento = MovimientoDeOrdenes(unidad);
    return !movimiento || movimiento->DarEstado() == MOVIMIENTO_PARADO;
}

bool Cargada(const CUnidad* unidad) {
    // The loaded mark lives in the behaviour's flags, not in the soldier's own; a soldier without
    // a behaviour reads as unloaded.
    const CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
    return comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA);
}

bool TieneFlag(const CUnidad* unidad, uint32_t flag) { return (unidad->DarFlags() & flag) != 0; }

// The request goes through DarMovimiento and not MovimientoDeOrdenes, so a flying critter is not
// turned here.
void Girar(CUnidad* unidad, float orientacion) {
    if (CMovimientoUnidad* movimiento = unidad->DarMovimiento()) {
        movimiento->Girar(orientacion);
    }
}

// False covers both a soldier with no movement to order and a movement that refuses; the callers
// that look at the result treat the two alike.
bool MoverA(CUnidad* unidad, const TVector2D& punto, int32_t idMuralla) {
    CMovimiento* movimiento = MovimientoDeOrdenes(unidad);
    return movimiento && movimiento->MoverA(punto, idMuralla);
}

// The heading taken at once, marked as a turn of this tick.
void Orientar(CUnidad* unidad, float orientacion) {
    // The angle is written without asking the movement, so a quiet soldier stays quiet. The view
    // mark is added with OR to keep the marks already set.
    unidad->PonerAngulo(orientacion);
    unidad->PonerMarcasVista(unidad->DarMarcasVista() | MARCA_VISTA_MOVIDA);
}

// The body at rest, except for soldiers that keep their weapon drawn while it is ready.
void ReposoSalvoPreparaArma(CUnidad* unidad) {
    const TDefUnidad* definicion = unidad->DarDefUnidad();
    CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
    if (cuerpo && !(definicion && (definicion->flags & FLAG_PREPARA_ARMA))) {
        cuerpo->PonerReposo();
    }
}

TVector2D AjustadoAlMapa(const CUnidad* unidad, const TVector2D& punto) {
    // AjustarPunto edits in place, hence the copy. Without a map the point comes back as it was
    // given.
    TVector2D ajustado = punto;
    if (const CMapaLogico* mapa = unidad->DarMapa()) {
        mapa->AjustarPunto(&ajustado);
    }
    return ajustado;
}

bool EnPunto(const CUnidad* unidad, const TVector2D& punto) {
    const TVector2D aqui = unidad->DarPosicion2D();
    // The axes are tested one by one, not as a distance. For coordinates above 16 neighbouring
    // floats lie about 0.0000019 apart, more than the limit, so there the test amounts to exact
    // equality.
    return std::fabs(aqui.x - punto.x) < kLlegada && std::fabs(aqui.z - punto.z) < kLlegada;
}

// Asks the body for a gesture; a soldier without a body asks nothing.
template <class FPeticion>
void Pedir(CUnidad* unidad, FPeticion peticion) {
    if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
        peticion(cuerpo);
    }
}

// The soldier is held by a stance action until its controller sees the action finish.
void MarcarPostura(CUnidad* unidad) {
    // The other bits must survive: FLAG_UNIDAD_AGACHADA and FLAG_UNIDAD_OCULTA share this word,
    // and the stance actions read them to know that they have finished.
    unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_CON_ACCION);
}

}  // namespace

// --- weapon ---

int CAccionArmaUnidad::Iniciar(CUnidad* unidad, bool nuevaCargar) {
    if (IniciarEnUnidad(unidad) != 0) {
        return 1;
    }
    cargar = nuevaCargar;
    // Nothing is asked of a soldier already in the wanted state; the first step then finds the
    // action finished. Unloading also has to ask when the soldier is merely crouched, because
    // HaTerminado wants it unloaded and standing.
    if (cargar && !Cargada(unidad)) {
        Pedir(unidad, [](CCuerpoUnidad* c) { c->Cargar(); });
    } else if (!cargar && (Cargada(unidad) || TieneFlag(unidad, FLAG_UNIDAD_AGACHADA))) {
        Pedir(unidad, [](CCuerpoUnidad* c) { c->Descargar(); });
    }
    MarcarPostura(unidad);
    nPaso = 0;
    nTipo = ACCION_ARMA_UNIDAD;
    return 0;
}

// The request is repeated on each step until the flags agree. Unloading may take two stages: while
// the weapon is loaded the body is asked to unload, and if the soldier is still crouched
// afterwards it is asked to stand up.
bool CAccionArmaUnidad::Actualizar() {
    return PasoUnidad([this] {
        if (HaTerminado()) {
            return true;
        }
        if (cargar) {
            Pedir(pUnidad, [](CCuerpoUnidad* c) { c->Cargar(); });
        } else if (Cargada(pUnidad)) {
            Pedir(pUnidad, [](CCuerpoUnidad* c) { c->Descargar(); });
        } else {
            Pedir(pUnidad, [](CCuerpoUnidad* c) { c->Levantarse(); });
        }
        return false;
    });
}

bool CAccionArmaUnidad::HaTerminado() const {
    if (nPaso != 0 || !pUnidad) {
        return false;
    }
    // Loading looks at the loaded mark alone, whatever the stance. Unloading needs both the loaded
    // mark and the crouched flag clear.
    return cargar ? Cargada(pUnidad)
                  : !Cargada(pUnidad) && !TieneFlag(pUnidad, FLAG_UNIDAD_AGACHADA);
}

int CAccionArmaUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoBool(a, resultado, &cargar);
    });
}

// CControlOrdenes writes this number in front of the action and hands it to CrearAccion on a load,
// so it has to be the number from which the factory builds this class.
int32_t CAccionArmaUnidad::DarTipo() const { return ACCION_ARMA_UNIDAD; }

// --- turn ---

int CAccionGirarUnidad::Iniciar(CUnidad* unidad, float nuevaOrientacion) {
    if (IniciarEnUnidad(unidad) != 0) {
        return 1;
    }
    orientacion = nuevaOrientacion;
    Girar(unidad, orientacion);
    nPaso = 0;
    // The turn and the two walks that end on a final heading set this mark; the other starts leave
    // it as it is.
    bOrdenAutomaticaAlAcabar = true;
    nTipo = ACCION_GIRAR_UNIDAD;
    return 0;
}

// Waits for the movement to stop and does not compare headings, so a turn that was refused or cut
// short finishes too.
bool CAccionGirarUnidad::Actualizar() {
    return PasoUnidad([this] {
        if (!Quieta(pUnidad)) {
            return false;
        }
        ReposoSalvoPreparaArma(pUnidad);
        return true;
    });
}

bool CAccionGirarUnidad::HaTerminado() const { return nPaso == 0 && pUnidad && Quieta(pUnidad); }

int CAccionGirarUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &orientacion);
    });
}

int32_t CAccionGirarUnidad::DarTipo() const { return ACCION_GIRAR_UNIDAD; }

// --- walk, then turn ---

int CAccionAndarUnidad::Iniciar(CUnidad* unidad, const TVector2D& nuevoPunto,
                                float nuevaOrientacionFinal, int32_t idMuralla) {
    if (IniciarEnUnidad(unidad) != 0) {
        return 1;
    }
    // The clamped point is the one stored and saved. The wall id is passed on without being kept,
    // since this action orders its walk once and later steps need just the final heading.
    punto = AjustadoAlMapa(unidad, nuevoPunto);
    orientacionFinal = nuevaOrientacionFinal;
    // A refused walk leaves the soldier quiet, so the action finishes on its own.
    (void)MoverA(unidad, punto, idMuralla);
    nPaso = 0;
    bOrdenAutomaticaAlAcabar = true;
    nTipo = ACCION_ANDAR_UNIDAD;
    return 0;
}

// With nPaso 0 a quiet soldier has ended its walk, wherever it stopped. If the heading differs,
// the turn is ordered and nPaso becomes 1; the next quiet step then ends the action. If it does
// not differ, the action ends in this same step.
bool CAccionAndarUnidad::Actualizar() {
    return PasoUnidad([this] {
        if (!Quieta(pUnidad)) {
            return false;
        }
        if (nPaso != 0) {
            return true;
        }
        if (DifiereOrientacion(pUnidad->DarAngulo(), orientacionFinal)) {
            Girar(pUnidad, orientacionFinal);
            nPaso = 1;
            return false;
        }
        // The heading already counts as equal, so the exact value is written directly and no turn
        // has to be waited for.
        Orientar(pUnidad, orientacionFinal);
        ReposoSalvoPreparaArma(pUnidad);
        return true;
    });
}

// True only during the final turn's stage. When the soldier arrives already facing the right way
// nPaso is still 0, and the end is told by the step's true result instead.
bool CAccionAndarUnidad::HaTerminado() const { return nPaso == 1 && pUnidad && Quieta(pUnidad); }

// The same calls write and read, so their order is the layout of the record: swapping two fields
// would make earlier saves load wrong values.
int CAccionAndarUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &orientacionFinal);
        SerializarCampoPunto(a, resultado, &punto);
    });
}

int32_t CAccionAndarUnidad::DarTipo() const { return ACCION_ANDAR_UNIDAD; }

// --- walk or run ---

int CAccionMoverUnidad::Iniciar(CUnidad* unidad, const TVector2D& nuevoPunto, bool nuevoCorrer,
                                int32_t idMuralla) {
    if (IniciarEnUnidad(unidad) != 0) {
        return 1;
    }
    punto = AjustadoAlMapa(unidad, nuevoPunto);
    correr = nuevoCorrer;
    (void)MoverA(unidad, punto, idMuralla);
    // The running mark is set even if the walk was refused. It exists on CMovimientoUnidad, so a
    // flying critter is ordered to the point without it.
    if (CMovimientoUnidad* movimiento = unidad->DarMovimiento()) {
        movimiento->PonerCorrer(correr);
    }
    nPaso = 0;
    nTipo = ACCION_MOVER_UNIDAD;
    return 0;
}

// Being quiet is enough: the step does not check the arrival, so a refused or interrupted walk
// also ends the action.
bool CAccionMoverUnidad::Actualizar() {
    return PasoUnidad([this] { return Quieta(pUnidad); });
}

bool CAccionMoverUnidad::HaTerminado() const { return nPaso == 0 && pUnidad && Quieta(pUnidad); }

int CAccionMoverUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoBool(a, resultado, &correr);
        SerializarCampoPunto(a, resultado, &punto);
    });
}

int32_t CAccionMoverUnidad::DarTipo() const { return ACCION_MOVER_UNIDAD; }

// --- turn, then walk ---

int CAccionGirarYAndarUnidad::Iniciar(CUnidad* unidad, float nuevaOrientacion,
                                      const TVector2D& nuevoPunto, int32_t nuevaMuralla) {
    if (IniciarEnUnidad(unidad) != 0) {
        return 1;
    }
    orientacion = nuevaOrientacion;
    // The point is kept as given, without the clamping of the two walks above. The wall id is
    // stored because later steps order the walk again.
    punto = nuevoPunto;
    idMuralla = nuevaMuralla;
    // Here nPaso 0 means turning and 1 means walking. A soldier that already faces the right way
    // skips the first stage and walks from the start.
    if (DifiereOrientacion(unidad->DarAngulo(), orientacion)) {
        Girar(unidad, orientacion);
        nPaso = 0;
    } else {
        Orientar(unidad, orientacion);
        (void)MoverA(unidad, punto, idMuralla);
        nPaso = 1;
    }
    nTipo = ACCION_GIRAR_Y_ANDAR_UNIDAD;
    return 0;
}

// While nPaso is 0, each stop of the movement compares the heading again, and a turn that fell
// short is ordered anew. The walk starts once the heading agrees. From then on, each stop away
// from the point orders the walk again, and a refusal is what ends those attempts.
bool CAccionGirarYAndarUnidad::Actualizar() {
    return PasoUnidad([this] {
        if (!Quieta(pUnidad)) {
            return false;
        }
        if (nPaso == 0) {
            if (DifiereOrientacion(pUnidad->DarAngulo(), orientacion)) {
                Girar(pUnidad, orientacion);
            } else {
                (void)MoverA(pUnidad, punto, idMuralla);
                // The result of this first walk is not looked at: if it was refused the soldier is
                // quiet at the next step, which asks again and ends the action on a second
                // refusal.
                nPaso = 1;
            }
            return false;
        }
        // Stopped short: walk again until the movement refuses.
        return EnPunto(pUnidad, punto) || !MoverA(pUnidad, punto, idMuralla);
    });
}

bool CAccionGirarYAndarUnidad::HaTerminado() const {
    return nPaso == 1 && pUnidad && Quieta(pUnidad);
}

int CAccionGirarYAndarUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &orientacion);
        SerializarCampoPunto(a, resultado, &punto);
        SerializarCampo32(a, resultado, &idMuralla);
    });
}

int32_t CAccionGirarYAndarUnidad::DarTipo() const { return ACCION_GIRAR_Y_ANDAR_UNIDAD; }

// --- face, walk, turn ---

int CAccionEncararYAndarUnidad::Iniciar(CUnidad* unidad, const TVector2D& nuevoPunto,
                                        float nuevaOrientacionFinal, int32_t nuevaMuralla) {
    if (IniciarEnUnidad(unidad) != 0) {
        return 1;
    }
    punto = nuevoPunto;
    orientacionFinal = nuevaOrientacionFinal;
    idMuralla = nuevaMuralla;
    const TVector2D aqui = unidad->DarPosicion2D();
    // The angle runs from +x towards +z. From (2, 3) to (7, 3) it is atan2(0, 5) = 0, and from (2,
    // 3) to (2, 8) it is atan2(5, 0), about 1.571. A soldier standing exactly on the point gets
    // atan2(0, 0) = 0 and so faces heading 0.
    orientacionEncarar = std::atan2(punto.z - aqui.z, punto.x - aqui.x);
    if (DifiereOrientacion(unidad->DarAngulo(), orientacionEncarar)) {
        Girar(unidad, orientacionEncarar);
        nPaso = 0;
    } else {
        Orientar(unidad, orientacionEncarar);
        (void)MoverA(unidad, punto, idMuralla);
        nPaso = 1;
    }
    bOrdenAutomaticaAlAcabar = true;
    nTipo = ACCION_ENCARAR_Y_ANDAR_UNIDAD;
    return 0;
}

// Stages by nPaso: 0 facing the point, 1 walking, 2 the final turn. Stage 0 does not check the
// heading again; the walk is ordered as soon as the soldier is quiet.
bool CAccionEncararYAndarUnidad::Actualizar() {
    return PasoUnidad([this] {
        if (!Quieta(pUnidad)) {
            return false;
        }
        switch (nPaso) {
        case 0:
            // A refused walk ends the action where the soldier stands, without the final turn.
            if (!MoverA(pUnidad, punto, idMuralla)) {
                return true;
            }
            nPaso = 1;
            return false;
        case 1:
            if (DifiereOrientacion(pUnidad->DarAngulo(), orientacionFinal)) {
                Girar(pUnidad, orientacionFinal);
                nPaso = 2;
                return false;
            }
            Orientar(pUnidad, orientacionFinal);
            return true;
        // Stage 2 comes here once the last turn has stopped; a number outside the known stages
        // finishes as well instead of waiting for ever.
        default:
            return true;
        }
    });
}

// True only after the final turn. A refused walk, or an arrival with the final heading already
// taken, leaves nPaso at 0 or 1 and is told by the step's result.
bool CAccionEncararYAndarUnidad::HaTerminado() const {
    return nPaso == 2 && pUnidad && Quieta(pUnidad);
}

int CAccionEncararYAndarUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &orientacionEncarar);
        SerializarCampo32(a, resultado, &orientacionFinal);
        SerializarCampo32(a, resultado, &idMuralla);
        SerializarCampoPunto(a, resultado, &punto);
    });
}

int32_t CAccionEncararYAndarUnidad::DarTipo() const { return ACCION_ENCARAR_Y_ANDAR_UNIDAD; }

// --- planted stance ---

int CAccionPlantarUnidad::Iniciar(CUnidad* unidad, bool nuevoPlantar) {
    if (IniciarEnUnidad(unidad) != 0) {
        return 1;
    }
    plantar = nuevoPlantar;
    // The request is made even when the soldier is already in that stance; the first step then
    // finds the flag as wanted and finishes.
    if (plantar) {
        Pedir(unidad, [](CCuerpoUnidad* c) { c->Agacharse(); });
    } else {
        Pedir(unidad, [](CCuerpoUnidad* c) { c->Levantarse(); });
    }
    MarcarPostura(unidad);
    nPaso = 0;
    nTipo = ACCION_PLANTAR_UNIDAD;
    return 0;
}

// The start's request stands until the body has done it.
bool CAccionPlantarUnidad::Actualizar() {
    return PasoUnidad([this] { return HaTerminado(); });
}

bool CAccionPlantarUnidad::HaTerminado() const {
    // One comparison serves both directions: leaving the stance finishes on false == false, once
    // the flag is clear. It depends on TieneFlag giving a bool, because the raw masked bits need
    // not equal 1.
    return nPaso == 0 && pUnidad && TieneFlag(pUnidad, FLAG_UNIDAD_AGACHADA) == plantar;
}

int CAccionPlantarUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoBool(a, resultado, &plantar);
    });
}

int32_t CAccionPlantarUnidad::DarTipo() const { return ACCION_PLANTAR_UNIDAD; }

// --- ambush ---

namespace {

// Shared by the start and the step, so that a repeated request is the same as the first.
void PedirEmboscada(CUnidad* unidad, bool emboscar) {
    if (emboscar) {
        Pedir(unidad, [](CCuerpoUnidad* c) { c->Ocultarse(); });
    } else {
        Pedir(unidad, [](CCuerpoUnidad* c) { c->Descubrirse(); });
    }
}

}  // namespace

int CAccionEmboscarUnidad::Iniciar(CUnidad* unidad, bool nuevoEmboscar) {
    if (IniciarEnUnidad(unidad) != 0) {
        return 1;
    }
    emboscar = nuevoEmboscar;
    PedirEmboscada(unidad, emboscar);
    MarcarPostura(unidad);
    nPaso = 0;
    nTipo = ACCION_EMBOSCAR_UNIDAD;
    return 0;
}

// Unlike the planted stance, the request is made again on each step until the hidden flag matches.
bool CAccionEmboscarUnidad::Actualizar() {
    return PasoUnidad([this] {
        if (HaTerminado()) {
            return true;
        }
        PedirEmboscada(pUnidad, emboscar);
        return false;
    });
}

bool CAccionEmboscarUnidad::HaTerminado() const {
    return nPaso == 0 && pUnidad && TieneFlag(pUnidad, FLAG_UNIDAD_OCULTA) == emboscar;
}

int CAccionEmboscarUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoBool(a, resultado, &emboscar);
    });
}

int32_t CAccionEmboscarUnidad::DarTipo() const { return ACCION_EMBOSCAR_UNIDAD; }

// --- wait ---

int CAccionEsperarUnidad::Iniciar(CUnidad* unidad, float segundos, const char* animacion) {
    if (IniciarEnUnidad(unidad) != 0) {
        return 1;
    }
    // A negative or unreadable time waits nothing.
    const int32_t ticks = TruncarAEntero(segundos * static_cast<float>(kTicksPorSegundo));
    // With 15 ticks a second, 2 seconds give 30 ticks; -3 seconds give a negative count, which is
    // stored as 0.
    ticksRestantes = ticks > 0 ? ticks : 0;
    // Capturing the bare pointer is enough because Pedir calls the lambda before it returns. The
    // name is not stored, so a loaded wait goes on counting without asking for the animation
    // again.
    if (animacion && animacion[0] != '\0') {
        Pedir(unidad, [animacion](CCuerpoUnidad* c) {
            c->ReproducirPorNombre(animacion, false, false, false, false);
        });
    }
    // nPaso is not set here, since the count alone holds the progress of a wait.
    nTipo = ACCION_ESPERAR_UNIDAD;
    return 0;
}

// A count loaded below 0 finishes as well, and is never lowered past it.
bool CAccionEsperarUnidad::Actualizar() {
    return PasoUnidad([this] {
        // The test comes before the decrement: a count of 2 gives false twice, going to 1 and then
        // 0, and true on the third step.
        if (ticksRestantes <= 0) {
            return true;
        }
        ticksRestantes--;
        return false;
    });
}

// Depends on the count alone, with no soldier or stage needed, so it turns true one step before
// Actualizar's step says so.
bool CAccionEsperarUnidad::HaTerminado() const { return ticksRestantes <= 0; }

int CAccionEsperarUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &ticksRestantes);
    });
}

int32_t CAccionEsperarUnidad::DarTipo() const { return ACCION_ESPERAR_UNIDAD; }
