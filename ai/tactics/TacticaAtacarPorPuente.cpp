/*
 * Takes a battalion to a river crossing and moves troops out of it, one per update at most, to
 * work on the structure that stands at the bridge point. Update runs a phase machine: the first
 * call launches the march through Start, arrival opens construction, and a standing bridge leads
 * to the final phase, where the builders rejoin. A troop is held either by the battalion or by the
 * builder list, and queries about the tactic's troops combine both. No structure is created here,
 * so builders get no orders until one exists at that point. Init or a load must come before the
 * updates, since they set the point and the battalion.
 */
#include "ai/tactics/TacticaAtacarPorPuente.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "defs/DefEstructura.h"
#include "defs/DefTipoTerreno.h"
#include "defs/Definiciones.h"
#include "map/FormaColocacion.h"
#include "map/GestorCaminos.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

const char kNombreAtacarPorPuente[] = "CTacticaAtacarPorPuente";

// The builder limit of a bridge without a definition.
constexpr int32_t kMaxConstruirPorDefecto = 30;
// The cell radius of the search for the standing bridge.
constexpr float kRadioBuscarPuente = 1.0f;
// A structure stands on a point when both coordinates match this closely.
constexpr float kToleranciaPosicion = 1e-6f;

// Work capacity is measured in soldiers, not troops: one troop of 12 counts for more than two
// troops of 5.
int32_t NumSoldados(const CTropa* tropa) { return tropa->DarUnidades().DarNumElementos(); }

// A troop changing to light infantry already counts as working, so it is not given a build order
// halfway through and its soldiers are not replaced by yet another troop.
bool EstaTrabajando(const CTropa* tropa) {
    return tropa->EstaConstruyendoAccion() || tropa->EstaTransformandoALigera();
}

// Keeps the candidate whose soldier count lies strictly nearer the wanted count than the best so
// far, so the first of equals wins.
void ConsiderarCandidato(CTropa* tropa, int32_t deseado, CTropa** mejor, int32_t* diferencia) {
    // With 30 wanted, troops of 20, 36 and 24 differ by 10, 6 and 6: the second replaces the
    // first, and the third, being only equal, does not replace the second.
    const int32_t suya = std::abs(NumSoldados(tropa) - deseado);
    if (!*mejor || suya < *diferencia) {
        *mejor = tropa;
        *diferencia = suya;
    }
}

}  // namespace

// The qualified call runs this class's End while its members still exist; once the base destructor
// runs, a virtual call would no longer reach it.
CTacticaAtacarPorPuente::~CTacticaAtacarPorPuente() { CTacticaAtacarPorPuente::End(); }

void CTacticaAtacarPorPuente::End() {
    if (activa) {
        LiberarBatallon();
    }
    CTactica::End();
}

const char* CTacticaAtacarPorPuente::GetName() const { return kNombreAtacarPorPuente; }

// The battalion is ended before it is deleted, and the pointer is cleared so that a second call
// does nothing and the null checks elsewhere stay meaningful.
void CTacticaAtacarPorPuente::LiberarBatallon() {
    if (batallon) {
        batallon->End();
        delete batallon;
        batallon = nullptr;
    }
}

// Both callers run the base step first and fill in their own values afterwards. The phase, the
// reserved value and the wanted worker count are not touched here, so each caller has to set them.
// The civilization is fetched again because it is not part of the save record.
void CTacticaAtacarPorPuente::Reiniciar() {
    civilizacion = DarCivilizacion();
    constructores.Vaciar();
    LiberarBatallon();
    puntoPuente = TVector2D{};
    std::fill(std::begin(reservado), std::end(reservado), uint8_t{0});
    puntoAcceso = TVector2D{};
}

int CTacticaAtacarPorPuente::Init(CCerebroIA* nuevoCerebro, const TVector2D& nuevoPunto) {
    int resultado = CTactica::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    Reiniciar();
    // This must follow Reiniciar, which sets the point to zero.
    puntoPuente = nuevoPunto;
    trabajadoresDeseados = kTrabajadoresPuente;
    batallon = new (std::nothrow) CBatallon;
    // A failed allocation gives error 1, the same path as a battalion that cannot initialise.
    resultado = batallon ? batallon->Init(mundo, cerebro, civilizacion) : 1;
    if (resultado != 0) {
        End();
        return resultado;
    }
    valorReservado = 2;
    fase = FASE_PUENTE_SIN_EMPEZAR;
    return 0;
}

// --- troops ---

void CTacticaAtacarPorPuente::GetTropas(CLista<int32_t>* salida) const {
    if (!salida) {
        return;
    }
    // The list is emptied first, so the caller's old contents are lost. The battalion fills it and
    // the builders are appended.
    salida->Init();
    if (batallon) {
        batallon->DarTropas(salida, nullptr, 0, 0, 0, 0);
    }
    for (const auto* nodo = constructores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)salida->Anyadir(nodo->elemento);
    }
}

// Builders are matched by id alone, so one that has died still counts as contained until
// GestionarConstructores drops it; TieneTropas asks for a living builder instead.
bool CTacticaAtacarPorPuente::ContieneTropa(int32_t idTropa) const {
    return (batallon && batallon->ContieneTropa(idTropa)) || EstaEnLista(idTropa, &constructores);
}

bool CTacticaAtacarPorPuente::TieneTropas() const {
    return (batallon && batallon->NumTropas() > 0) || HayTropaViva(&constructores, mundo);
}

void CTacticaAtacarPorPuente::AddTropa(int32_t idTropa, void* /*datos*/) {
    if (!BuscarTropaViva(mundo, idTropa) || !batallon) {
        return;
    }
    batallon->AnyadirTropa(idTropa);
    // Members present on arrival get these limits when the march ends, so a troop that joins later
    // must receive them here. It becomes a builder only if ElegirConstructor picks it.
    if (fase == FASE_PUENTE_CONSTRUCCION) {
        PonerOpcionesConstruccion(idTropa);
    }
    if (estado != E_BASE_RUN) {
        (void)Reanudar();
    }
}

// The battalion must exist; both callers check it first. An id that has no member record is
// ignored.
void CTacticaAtacarPorPuente::PonerOpcionesConstruccion(int32_t idTropa) const {
    CParejaBandosTropa* propios = batallon->DarDatosMiembro(idTropa);
    if (!propios) {
        return;
    }
    propios->PonerDistanciaMaxEnemigo(kDistanciaEnemigoConstructor);
    propios->PonerBitsPropios(PAREJA_TROPA_DISTANCIA_ENEMIGO, true);
    propios->PonerBitsPropios(PAREJA_TROPA_PUEDE_HUIR, true);
}

// The troop only supplies a movement class and a handle for the access point search. The fallback
// to the civilization lets Start look for that point even while the battalion has no usable
// member.
CTropa* CTacticaAtacarPorPuente::TropaDeReferencia() const {
    if (batallon) {
        for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            if (CTropa* tropa = batallon->DarTropa(nodo->elemento)) {
                return tropa;
            }
        }
    }
    const auto* primera = civilizacion ? civilizacion->DarTropas().DarCabeza() : nullptr;
    return primera ? primera->elemento : nullptr;
}

// --- the bridge ---

const char* CTacticaAtacarPorPuente::DarNombrePuente() const {
    const TDefTipoTerreno* terreno = mundo ? mundo->DarConfigTerreno() : nullptr;
    return terreno ? terreno->tipoPuente : nullptr;
}

const TDefEstructura* CTacticaAtacarPorPuente::DarDefPuente() const {
    const char* nombre = DarNombrePuente();
    return nombre ? BuscarDefEstructura(nombre) : nullptr;
}

// The radius search only gathers nearby structures for this side; the decision is whether the
// bridge's rectangle covers the cell. The rectangle is x, y, width and height with the far edges
// excluded: {4, 7, 3, 2} covers x 4 to 6 and y 7 to 8. A point outside the map's cells or a
// missing world means no bridge.
bool CTacticaAtacarPorPuente::PuenteConstruido() const {
    TCasilla casilla{-1, -1};
    if (!mundo || !civilizacion || !CasillaDePunto(puntoPuente, &casilla)) {
        return false;
    }
    CListaEntes cercanas;
    mundo->DarMapa().BuscarEstructurasEnRadioCasilla(casilla, &cercanas,
                                                     civilizacion->DarIndice(),
                                                     kRadioBuscarPuente);
    for (const auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEstructura* estructura = nodo->elemento->ComoEstructura();
        const int32_t* r = estructura->DarRectangulo();
        if (estructura->DarTipoEstructura() == PUENTE && casilla.x >= r[0] &&
            casilla.x < r[0] + r[2] && casilla.y >= r[1] && casilla.y < r[1] + r[3]) {
            return true;
        }
    }
    return false;
}

// The match is by position only, whatever the structure's type. The tolerance just absorbs
// rounding: a structure 0.001 away is not found, so the work has to be placed with the same
// coordinates as the bridge point.
CEstructura* CTacticaAtacarPorPuente::BuscarEstructuraEnPuntoPuente() const {
    if (!mundo) {
        return nullptr;
    }
    CVectorDinamico<CEstructura*>& estructuras = mundo->DarMapa().DarEstructuras();
    for (int i = 0; i < estructuras.DarNumElementos(); i++) {
        const TVector2D posicion = estructuras[i]->DarPosicion2D();
        if (std::fabs(posicion.x - puntoPuente.x) <= kToleranciaPosicion &&
            std::fabs(posicion.z - puntoPuente.z) <= kToleranciaPosicion) {
            return estructuras[i];
        }
    }
    return nullptr;
}

bool CTacticaAtacarPorPuente::SinConstructores() const {
    // Any entry in the builder list is enough to answer false, even if that troop is idle at the
    // moment.
    if (constructores.DarNumElementos() > 0) {
        return false;
    }
    for (const auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const CTropa* tropa = batallon->DarTropa(nodo->elemento);
        if (tropa && (tropa->PuedeConstruir() || tropa->PuedeTransformarALigera(false))) {
            return false;
        }
    }
    return true;
}

// Idle and dead builders add nothing: with one troop of 6 working and one of 8 idle the result is
// 6.
int32_t CTacticaAtacarPorPuente::TrabajadoresActivos() const {
    int32_t trabajadores = 0;
    for (const auto* nodo = constructores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (tropa && EstaTrabajando(tropa)) {
            trabajadores += NumSoldados(tropa);
        }
    }
    return trabajadores;
}

// --- the step ---

bool CTacticaAtacarPorPuente::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    CTropa* tropa = TropaDeReferencia();
    const TDefEstructura* definicion = DarDefPuente();
    // The angle stays at zero if there is no world to ask for the water's orientation.
    float angulo = 0.0f;
    if (mundo) {
        (void)mundo->DarMapa().DarOrientacionAgua(puntoPuente, &angulo);
    }
    if (tropa && mundo) {
        // The shape is passed on only when the bridge has a definition; otherwise the search
        // receives null in its place.
        const TFormaColocacion forma = DarFormaColocacion(definicion);
        const CMovimientoTropa* movimiento = tropa->DarMovimiento();
        CPlanificadorRegiones* planificador =
            movimiento
                ? mundo->DarGestorCaminos().DarPlanificadorTropa(movimiento->DarClase(false))
                : nullptr;
        // Without a way to either end the group still heads for the site, not for the map's
        // corner.
        if (!mundo->DarMapa().DarPuntoAcceso(puntoPuente, angulo, &puntoAcceso,
                                             tropa->DarHandle(), definicion ? &forma : nullptr,
                                             planificador)) {
            puntoAcceso = puntoPuente;
        }
    }
    if (batallon) {
        batallon->MoverPorRuta(puntoAcceso, E_ACTITUD_DEFENSIVA);
        batallon->IniciarAccion();
    }
    // The phase advances even without a battalion or a reference troop, so Update does not call
    // Start again on each step.
    fase = FASE_PUENTE_MARCHA;
    return true;
}

// One phase is handled per call, so a phase change takes effect on the next update. The quiet
// phase and unknown values fall to the default and do nothing.
void CTacticaAtacarPorPuente::Update() {
    switch (fase) {
        case FASE_PUENTE_SIN_EMPEZAR: (void)Start(); break;
        case FASE_PUENTE_MARCHA: ActualizarMarcha(); break;
        case FASE_PUENTE_CONSTRUCCION: ActualizarConstruccion(); break;
        case FASE_PUENTE_TERMINADO: ActualizarTerminado(); break;
        default: break;
    }
}

void CTacticaAtacarPorPuente::ActualizarMarcha() {
    if (!batallon) {
        return;
    }
    batallon->Update();
    // This is tested before arrival, so a bridge that already stands skips construction
    // altogether.
    if (PuenteConstruido()) {
        fase = FASE_PUENTE_TERMINADO;
        return;
    }
    // One troop near the access point is enough, so stragglers do not delay the work. The limit is
    // squared: 144 means 12 units, so offsets of 10 and 6 (136) are within it and 12 and 1 (145)
    // are not. A finished action also counts, which keeps a group that stopped short from waiting
    // here forever.
    if (!batallon->HaTerminadoAccion() &&
        batallon->NumTropasCerca(puntoAcceso, kDistancia2AccesoPuente) < 1) {
        return;
    }
    fase = FASE_PUENTE_CONSTRUCCION;
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        PonerOpcionesConstruccion(nodo->elemento->idTropa);
    }
}

void CTacticaAtacarPorPuente::ActualizarConstruccion() {
    if (!batallon) {
        return;
    }
    batallon->Update();
    // The march may still be running, because one early troop is enough to open this phase. It is
    // replaced by a wait so the group holds at the site; other kinds of action are left alone.
    if (batallon->DarTipoAccion() == ACCION_BATALLON_MOVER_POR_RUTA) {
        batallon->Detener();
        batallon->Esperar(true);
        batallon->IniciarAccion();
    }
    GestionarConstructores();
}

void CTacticaAtacarPorPuente::ActualizarTerminado() {
    if (!batallon) {
        return;
    }
    batallon->Update();
    // An empty builder list means the handover is already done, so the steps below run once per
    // set of builders.
    if (constructores.DarNumElementos() == 0) {
        return;
    }
    batallon->AnyadirTropas(&constructores);
    // The list is emptied only after the battalion has taken the troops; otherwise they would be
    // held twice and GetTropas would report them twice. The protection list is cleared next, as
    // there is no one left to guard.
    constructores.Vaciar();
    if (CParejaBandosGrupo* pareja = batallon->DarParametros()) {
        (void)pareja->DarProteger().Init();
    }
}

// The battalion must exist, which ActualizarConstruccion checks. Existing builders are put to work
// before a new one is drawn, so the group loses no more troops than needed.
void CTacticaAtacarPorPuente::GestionarConstructores() {
    if (PuenteConstruido()) {
        fase = FASE_PUENTE_TERMINADO;
        return;
    }
    CEstructura* obra = BuscarEstructuraEnPuntoPuente();
    if (!obra) {
        return;
    }
    int32_t trabajadores = TrabajadoresActivos();
    if (trabajadores >= trabajadoresDeseados) {
        return;
    }
    const TDefEstructura* definicion = DarDefPuente();
    const int32_t limite = definicion ? definicion->maxConstruir : kMaxConstruirPorDefecto;
    const char* nombre = DarNombrePuente();
    auto* nodo = constructores.DarCabeza();
    while (nodo) {
        // The next node is taken first because the current one may be removed from the list below.
        auto* siguiente = nodo->siguiente;
        CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (!tropa) {
            constructores.QuitarNodo(nodo);
        } else if (!EstaTrabajando(tropa) && tropa->PuedeConstruirTipo(nombre)) {
            (void)tropa->OrdenConstruirEstructura(obra->DarHandle(), 0);
            // Soldiers just ordered count at once. With 10 wanted, 6 at work and an idle troop of
            // 5 give 11, so no further troop is drawn in this update.
            trabajadores += NumSoldados(tropa);
        }
        nodo = siguiente;
    }
    // No troop is pulled out while the battalion has an action under way; the choice waits for a
    // later update.
    if (trabajadores >= trabajadoresDeseados || batallon->HayAccionEnMarcha()) {
        return;
    }
    bool ligera = false;
    CTropa* elegida = ElegirConstructor(limite, &ligera);
    if (!elegida) {
        return;
    }
    (void)batallon->QuitarTropa(elegida->DarHandle());
    (void)constructores.Anyadir(elegida->DarHandle());
    // No build order is given here. The loop above gives it on a later update, once the troop is
    // no longer transforming and can build the bridge.
    if (ligera) {
        (void)elegida->TransformarALigera();
    }
    ProtegerConstructores();
}

// A troop that can already build the bridge wins over one that must first turn light, whatever
// their sizes. Builders are compared with the bridge's builder limit, light candidates with the
// number of workers wanted: for a target of 10, a troop of 12 beats one of 20.
CTropa* CTacticaAtacarPorPuente::ElegirConstructor(int32_t limite, bool* ligera) const {
    const char* nombre = DarNombrePuente();
    CTropa* constructora = nullptr;
    CTropa* candidataLigera = nullptr;
    int32_t diferenciaConstructora = 0;
    int32_t diferenciaLigera = 0;
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = batallon->DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        if (tropa->PuedeConstruirTipo(nombre)) {
            ConsiderarCandidato(tropa, limite, &constructora, &diferenciaConstructora);
        } else if (tropa->PuedeTransformarALigera(false)) {
            ConsiderarCandidato(tropa, trabajadoresDeseados, &candidataLigera, &diferenciaLigera);
        }
    }
    *ligera = !constructora && candidataLigera;
    return constructora ? constructora : candidataLigera;
}

void CTacticaAtacarPorPuente::ProtegerConstructores() {
    CParejaBandosGrupo* pareja = batallon->DarParametros();
    if (!pareja) {
        return;
    }
    (void)pareja->DarProteger().Init();
    // The list was just emptied, so it is rebuilt from the current builders and holds no troop
    // that has left them.
    for (const auto* nodo = constructores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        pareja->AnyadirTropaProteger(nodo->elemento, 1.0f);
    }
}

// --- the save record ---

int CTacticaAtacarPorPuente::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTactica::Serialize(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    // When loading, the old battalion and builders are discarded before any field is read, so
    // nothing from the previous state survives beside the loaded one.
    if (!archivo->Escribiendo()) {
        Reiniciar();
    }
    // Reading and writing share this sequence, so the order of the fields is the save format:
    // moving, adding or dropping one makes existing saves unreadable. After the first error the
    // remaining fields are skipped.
    resultado = SerializarBatallon(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &fase);
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &puntoPuente);
    }
    if (resultado == 0 && archivo->SerializarBytes(reservado, 1, int(sizeof(reservado))) != 0) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &puntoAcceso);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&constructores);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &valorReservado);
    SerializarSiOk32(archivo, contexto, &resultado, &trabajadoresDeseados);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CTacticaAtacarPorPuente::SerializarBatallon(CArchivo* archivo,
                                                CContextoSerializacion* contexto) {
    // When writing, the flag records whether a battalion follows; when reading, the saved value
    // replaces it and decides whether one is created.
    bool conGrupo = batallon != nullptr;
    if (archivo->SerializarBool(&conGrupo) != 0) {
        return 1;
    }
    if (!conGrupo) {
        return 0;
    }
    // Reiniciar has already freed any earlier battalion, so this assignment loses none.
    if (!archivo->Escribiendo()) {
        batallon = new (std::nothrow) CBatallon;
    }
    int resultado = 0;
    SerializarObjetoSiOk(archivo, contexto, &resultado, batallon);
    return resultado;
}
