/*
 * Drives a troop that builds a structure or a machine, from the walk to the site until it leaves
 * the finished work. Iniciar resolves the target and an access point and gives the first move
 * order; Actualizar then advances the step in nPaso, from approaching through raising or joining a
 * scaffold and placing the soldiers to watching the work and leaving. Scaffold and associated
 * structure are held as handles and looked up when needed, with -1 for none. Salir looks for
 * further work or an exit point, while End gives the troop back its soldiers and formation.
 */
#include "combat/actions/AccionConstruir.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "base/Archivo.h"
#include "base/Texto.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/FormaColocacion.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "movement/Movimiento.h"
#include "movement/MovimientoTropa.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "movement/presentation/ElementoVisual.h"
#include "structures/Andamio.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/EmisorSonidos.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Indexed directly by the step's value in NombrePaso, so a new or moved step needs its name at the
// matching index.
constexpr const char* kNombresPaso[] = {"PASO_INICIO",         "PASO_ACERCAMIENTO",
                                        "PASO_BUSCAR_POSICIONES", "PASO_PONER_ANDAMIO",
                                        "PASO_CONSTRUCCION",   "PASO_SALIR"};
constexpr const char* kHabilidadConstruccion = NombreInterno("CONSTRUCCION");
// The debug switch under which abilities spend no mana.
constexpr uint32_t kDepuracionManaGratis = 0x100000;
// Checks of step 0 and of danger run when more ticks than these have passed.
constexpr uint32_t kIntervaloMovimiento = 10;
// HaPasado compares strictly, so with 10 a gap of 10 ticks is still too short and 11 is enough.
constexpr uint32_t kIntervaloPeligro = 10;
// The troop walks out when more ticks than these passed since the work ended.
constexpr uint32_t kEsperaSalida = 30;
// The boost's hit points are paid at most this often.
constexpr int64_t kIntervaloEsfuerzo = 16;
// Step 0 ends within 4 of the access point; step 1 within 0.7.
constexpr float kCercaAcceso2 = 16.0f;
constexpr float kLlegada2 = 0.49f;
// Radii of the searches round the building point.
constexpr float kRadioSectores = 10.0f;
constexpr int32_t kRadioEstorbos2 = 81;
// Squared, so MarcarEstorbos touches just what lies nearer than 3 units to the building point,
// however much the wider search returns.
constexpr float kDistanciaEstorbo2 = 9.0f;
constexpr float kRadioDespejar = 3.0f;
// The square of the 3 units searched by DespejarLugar; DebeApartarse applies it to where an idle
// troop stands or to where a walking one is going.
constexpr float kDistanciaDespejar2 = 9.0f;
// Apartar tries offsets of -3, 0 and 3 on both axes, nine points in all.
constexpr float kPasoDespejar = 3.0f;
// A pushed troop stands this far beyond its width from the access point.
constexpr float kMargenApartar = 2.0f;
// The exit point lies this far beyond the formation's depth.
constexpr float kMargenSalida = 2.3f;
// A formation wider than this tests passability as a large troop.
constexpr float kAnchoTropaGrande = 2.0f;
// A builder is on its place when both coordinates agree to this.
constexpr float kToleranciaConstructor = 1e-6f;
// A same work within sqrt (3) times the building's size counts as the same site.
constexpr float kFactorMismaObra = 3.0f;
// The headings a builder takes on the four sides of a scaffold.
constexpr float kHaciaMenosX = 3.141592f;
constexpr float kHaciaMasX = 0.0f;
constexpr float kHaciaMenosZ = 4.712388f;
constexpr float kHaciaMasZ = 1.570796f;
// The order a troop gets to build at the next site.
constexpr float kOrientacionSinGiro = -1.0f;

// The subtraction is done unsigned, so it stays defined when the counter wraps. The comparison is
// strict: from tick 14 with an interval of 10, tick 24 gives false and tick 25 gives true. A start
// later than the present wraps to a huge gap and counts as passed.
bool HaPasado(int32_t ahora, int32_t desde, uint32_t intervalo) {
    return static_cast<uint32_t>(ahora) - static_cast<uint32_t>(desde) > intervalo;
}

// Null counts as not alive, so callers can pass the result of a failed look-up.
bool EstaViva(const CUnidad* unidad) { return unidad && unidad->DarVida() > 0; }

bool EstaTrabajando(const CUnidad* unidad) {
    return (unidad->DarFlags() & FLAG_UNIDAD_CONSTRUYENDO) != 0;
}

// Special units do not count as builders here; TieneConstructoresSuficientes relies on this to
// give up when just specials are left.
int32_t SoldadosNormales(const CTropa* tropa) {
    return tropa->DarUnidades().DarNumElementos() - tropa->DarNumEspeciales();
}

// The soldier stops where it is and leaves its work.
void PararSoldado(CUnidad* unidad) {
    // A soldier without a control has nothing to halt, but its working flag must go all the same,
    // since EstaTrabajando would otherwise make ColocarConstructores pass over it.
    if (CControlUnidad* control = unidad->DarControl()) {
        control->Parar();
    }
    unidad->PonerConstruyendo(false);
}

// Gives null for a null entity, for one that is no structure and for a structure that is no
// scaffold. The cast is valid just because EsAndamio was asked first.
CAndamio* ComoAndamio(CEnte* ente) {
    CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    return estructura && estructura->EsAndamio() ? static_cast<CAndamio*>(estructura) : nullptr;
}

bool AndamioPendiente(const CAndamio* andamio) {
    return andamio->DarProgreso() < andamio->DarTrabajoNecesario();
}

// A machine is matched by its definition pointer and the structure is then not looked at; a
// structure is matched by name. With neither given, or with a scaffold that builds no structure,
// the works differ.
bool MismaObra(const CAndamio* andamio, const TDefUnidad* maquina,
               const TDefEstructura* estructura) {
    if (maquina) {
        return andamio->DarObjetivoMaquina() == maquina;
    }
    const TDefEstructura* suya = andamio->DarObjetivoEstructura();
    return estructura && suya && std::strcmp(suya->nombre, estructura->nombre) == 0;
}

const TDefHabilidad* DarHabilidadConstruccion() {
    return BuscarDefHabilidad(kHabilidadConstruccion);
}

// Without a world or a game mode the answer is no, and the mana is charged.
bool ManaGratis(const CMundo* mundo) {
    const IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo && FlagDepuracion(modo->DarFlagsDepuracion(), kDepuracionManaGratis);
}

}  // namespace

// Inside the destructor this runs this class's End, so the troop gets its soldiers back even when
// the action is deleted halfway.
CAccionConstruir::~CAccionConstruir() { End(); }

// A value outside the table, negative ones included, yields a fixed text instead of reading past
// the array.
const char* CAccionConstruir::NombrePaso(int32_t paso) {
    return paso >= 0 && paso < static_cast<int32_t>(std::size(kNombresPaso)) ? kNombresPaso[paso]
                                                                              : "Unknown";
}

int32_t CAccionConstruir::DarTipo() const { return ACCION_CONSTRUIR; }

// --- start ---

int CAccionConstruir::Iniciar(CTropa* tropa, const char* nombre, const char* nombreAndamio,
                              const TVector2D& punto, float orientacion, bool maquina,
                              int32_t idEstructura, int32_t idAndamioExistente) {
    // The same object can be started again, so what it still holds of an earlier run is released
    // before the fields are overwritten.
    End();
    if (IniciarEnTropa(tropa) != 0 || !tropa || !tropa->DarMundo()) {
        End();
        return 1;
    }
    // The look-up goes through pTropa, so it has to follow IniciarEnTropa. A handle that is -1,
    // unknown or of another kind of structure leaves andamio null, and the troop sets out to raise
    // a new scaffold.
    CEstructura* existente = BuscarEstructura(idAndamioExistente);
    const CAndamio* andamio = existente && existente->EsAndamio()
                                  ? static_cast<const CAndamio*>(existente)
                                  : nullptr;
    // The target comes before the access point because BuscarAcceso passes the shape of the chosen
    // structure to the map.
    ElegirObjetivo(andamio, nombre);
    if (!BuscarAcceso(punto, orientacion)) {
        End();
        return 1;
    }
    fOrientacion = orientacion;
    nPaso = PASO_INICIO;
    nTicks = nTickMovimiento = nTickPeligro = 0;
    nTipo = ACCION_CONSTRUIR;
    // Snaps the site to the middle of its map cell: 12.8 becomes 12.5, and -3.2 becomes -3.5
    // because floor rounds downwards. The access point was already searched from the unsnapped
    // point.
    vPunto = CrearVector2D(std::floor(punto.x) + 0.5f, std::floor(punto.z) + 0.5f);
    // The handle is kept just when it proved to be a scaffold. Actualizar reads an id other than
    // -1 without a scaffold behind it as a lost site and would leave at once.
    nIdAndamio = andamio ? idAndamioExistente : -1;
    bUnidad = maquina ? 1 : 0;
    nIdPueblo = idEstructura;
    const CEstructura* pueblo = BuscarEstructura(idEstructura);
    fOrientacionSalida = pueblo ? std::atan2(vPunto.z - pueblo->DarPosicion2D().z,
                                             vPunto.x - pueblo->DarPosicion2D().x)
                                : kOrientacionSalidaLibre;
    nTickSalida = 0;
    bConstruccionRapida = false;
    nIdSoldadoEsfuerzo = -1;
    CopiarTextoCortado(sNombre, sizeof sNombre, nombreAndamio ? nombreAndamio : "");
    if (andamio && !PuedeUnirseA(andamio)) {
        End();
        return 1;
    }
    // Placed after the last check that can refuse the start, so a refused one neither changes the
    // brain's setting nor sends the troop walking.
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->PonerSinEnfrentamiento(true);
    }
    (void)tropa->DarControl().OrdenMover(vPuntoAcceso, -1, false, 0, 0);
    // The result of the move order does not decide the start: PasoInicio gives the order again
    // while the troop stands idle far from the access point.
    return 0;
}

// An existing scaffold decides what is built and overrides the name passed in; a null name counts
// as empty text.
void CAccionConstruir::ElegirObjetivo(const CAndamio* andamio, const char* nombre) {
    const char* objetivo = nombre ? nombre : "";
    if (andamio && andamio->DarObjetivoEstructura()) {
        objetivo = andamio->DarObjetivoEstructura()->nombre;
    } else if (andamio && andamio->DarObjetivoMaquina()) {
        objetivo = andamio->DarObjetivoMaquina()->tipo;
    }
    // Both kinds are looked up under the same text, and bUnidad later tells which of the two
    // definitions the other methods use.
    pDefEstructura = BuscarDefEstructura(objetivo);
    pDefUnidad = BuscarDefUnidad(objetivo);
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    // The search by race is a fallback: it runs when neither direct look-up found anything and the
    // troop has a definition to take the race from.
    if (pDefEstructura || pDefUnidad || !tipo) {
        return;
    }
    // The interface names what a race builds by its identifier or its kind.
    pDefUnidad = BuscarDefUnidadPorIdentificador(objetivo, tipo->raza);
    pDefEstructura = BuscarDefEstructuraDeRaza(InternarNombre(objetivo), tipo->raza);
}

// Writes vPuntoAcceso and reports whether the map found one. A troop without movement passes no
// planner, and a target without a structure definition, such as a machine, passes no shape.
bool CAccionConstruir::BuscarAcceso(const TVector2D& punto, float orientacion) {
    CMundo* mundo = pTropa->DarMundo();
    const CMovimientoTropa* movimiento = pTropa->DarMovimiento();
    CPlanificadorRegiones* planificador =
        movimiento ? mundo->DarGestorCaminos().DarPlanificadorTropa(movimiento->DarClase(false))
                   : nullptr;
    const TFormaColocacion forma = DarFormaColocacion(pDefEstructura);
    return mundo->DarMapa().DarPuntoAcceso(punto, orientacion, &vPuntoAcceso,
                                           pTropa->DarHandle(), pDefEstructura ? &forma : nullptr,
                                           planificador);
}

// A scaffold that takes builders can be joined when nobody works on it, or while its life is still
// below kVidaMaximaUnirse. One that already has builders and has reached that life is refused.
bool CAccionConstruir::PuedeUnirseA(const CAndamio* andamio) const {
    return andamio->AdmiteConstructores() &&
           (andamio->DarConstructores().DarNumElementos() == 0 ||
            andamio->DarVidaVista(-1) < kVidaMaximaUnirse);
}

// --- the step machine ---

bool CAccionConstruir::Actualizar() {
    // The lambda's result tells Paso whether the action is over. An action that has no troop ends
    // at once.
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        // Looked up again on each update, because the scaffold may have been destroyed since the
        // last one.
        CAndamio* andamio = DarAndamio();
        bool salir = DebeSalir();
        // An id of -1 just means that no scaffold exists yet, whereas a set id that finds nothing
        // means it was lost. If DebeSalir asked to leave, salir stays true through PASO_SALIR and
        // the action ends in this same call; a lost scaffold alone goes through the wait.
        if ((salir || (nIdAndamio != -1 && !andamio)) && nPaso != PASO_SALIR) {
            nPaso = PASO_SALIR;
            // The troop waits before it walks out, as after finished work.
            nTickSalida = nTicks;
        }
        switch (nPaso) {
        case PASO_INICIO: PasoInicio(andamio); break;
        case PASO_ACERCAMIENTO: PasoAcercamiento(andamio); break;
        case PASO_PONER_ANDAMIO: PasoPonerAndamio(andamio); break;
        case PASO_BUSCAR_POSICIONES: PasoBuscarPosiciones(DarAndamio()); break;
        case PASO_CONSTRUCCION: PasoConstruccion(andamio, &salir); break;
        // With nTickSalida at 100 the action ends at tick 131, the first with a gap above 30.
        case PASO_SALIR: salir = salir || HaPasado(nTicks, nTickSalida, kEsperaSalida); break;
        default: break;
        }
        // The boost must not be paid while leaving: PagarVida stamps nTickSalida, the same field
        // the exit wait counts from, and would keep putting the end off.
        if (bConstruccionRapida && nPaso != PASO_SALIR) {
            PagarImpulso();
        }
        if (salir) {
            Salir(DarAndamio());
        }
        return salir;
    });
}

// The number of builders is tested on each call, while the map searches of HayPeligro run at
// intervals. Danger found there is acted on at once, as the result is not stored.
bool CAccionConstruir::DebeSalir() {
    bool salir = !TieneConstructoresSuficientes(DarAndamio());
    if (HaPasado(nTicks, nTickPeligro, kIntervaloPeligro)) {
        salir = HayPeligro() || salir;
        nTickPeligro = nTicks;
    }
    return salir;
}

void CAccionConstruir::PasoInicio(CAndamio* andamio) {
    // Until the interval has passed nothing is tested, not even arrival, so this step takes more
    // than 10 ticks even for a troop that starts beside the site.
    if (!HaPasado(nTicks, nTickMovimiento, kIntervaloMovimiento)) {
        return;
    }
    nTickMovimiento = nTicks;
    if (pTropa->DarPosicion2D().Diferencia(vPuntoAcceso).ModuloCuadrado() >= kCercaAcceso2) {
        // The order is repeated just for a troop that is idle in state and substate and has no
        // target; a troop that is walking or fighting is not interrupted.
        const CControlTropa& control = pTropa->DarControl();
        const CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
        if (control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO &&
            (!comportamiento || !comportamiento->TieneObjetivo())) {
            (void)pTropa->DarControl().OrdenMover(vPuntoAcceso, -1, false, 0, 0);
        }
        return;
    }
    // Within 4 units the number of builders is settled before the last stretch, so that surplus
    // soldiers stop here.
    AjustarConstructores(andamio);
    // An existing scaffold already occupies its place; other troops are sent off just where a new
    // one is to be raised.
    if (!andamio) {
        DespejarLugar();
    }
    nPaso = PASO_ACERCAMIENTO;
}

// No move order is given here: the troop is still carried by the one from Iniciar or PasoInicio.
// Meanwhile other builders may join the scaffold, so the surplus is worked out again while
// walking.
void CAccionConstruir::PasoAcercamiento(CAndamio* andamio) {
    // At offsets 0.5 and 0.4 the square is 0.41 and the troop stops; at 0.5 and 0.5 it is 0.50 and
    // it walks on.
    if (pTropa->DarPosicion2D().Diferencia(vPuntoAcceso).ModuloCuadrado() < kLlegada2) {
        (void)pTropa->DarControl().Parar();
        nPaso = PASO_PONER_ANDAMIO;
    } else if (andamio) {
        AjustarConstructores(andamio);
    }
}

void CAccionConstruir::PasoPonerAndamio(CAndamio* andamio) {
    if (andamio) {
        // The scaffold's own position replaces the point that was asked for, because the exit
        // point is later measured from vPunto.
        vPunto = vPuntoAcceso = andamio->DarPosicion2D();
        // The surplus is set aside before the troop joins, so the room is measured against the
        // builders already there.
        AjustarConstructores(andamio);
        andamio->AnyadirConstructor(pTropa);
        pTropa->PonerConstruccion(andamio->DarHandle());
        RefrescarSeleccion();
    } else {
        LevantarAndamio();
    }
    nPaso = PASO_BUSCAR_POSICIONES;
}

// Repeats on each update until ColocarConstructores reports that nobody is still on the way to a
// place.
void CAccionConstruir::PasoBuscarPosiciones(CAndamio* andamio) {
    if (!andamio || !ColocarConstructores(andamio)) {
        return;
    }
    // Everyone may count as placed although no soldier was fit to build, since those are passed
    // over; then there is no work to watch.
    if (pTropa->ContarUnidadesConstruyendo() == 0) {
        nPaso = PASO_SALIR;
        return;
    }
    // The cast gives null for a missing emitter or one of another type, and the work then starts
    // without its sound.
    if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(pTropa->DarEmisor())) {
        emisor->Construir();
    }
    nPaso = PASO_CONSTRUCCION;
}

// This step adds no progress itself. It watches the scaffold for its end and fills places that
// become free.
void CAccionConstruir::PasoConstruccion(CAndamio* andamio, bool* salir) {
    // Gone, destroyed and finished scaffolds are treated alike: the wait begins at this tick, and
    // the action goes on until it is over.
    if (!andamio || andamio->DarVida() <= 0 || !AndamioPendiente(andamio)) {
        nPaso = PASO_SALIR;
        nTickSalida = nTicks;
        *salir = false;
        return;
    }
    // At most one soldier returns per call. LiberarUnAparte sets the step back to the search for
    // places so that the newcomer walks to its own, while those at work are left alone.
    if (andamio->AdmiteConstructores() && pTropa->DarUnidadesApartadas().DarNumElementos() > 0) {
        LiberarUnAparte();
    }
}

// One normal soldier is enough for a structure. A machine needs its standard formation's minimum
// less one: with a minimum of 9, eight soldiers will do. A smaller troop may go on if the scaffold
// counts more than eight builders.
bool CAccionConstruir::TieneConstructoresSuficientes(const CAndamio* andamio) const {
    const int32_t n = SoldadosNormales(pTropa);
    if (n <= 0) {
        return false;
    }
    if (!bUnidad) {
        return true;
    }
    const CDefFormacion* estandar = pDefUnidad ? pDefUnidad->formacionEstandar : nullptr;
    const int32_t necesarios = estandar ? estandar->minimoUnidades - 1 : 0;
    return n >= necesarios || (andamio && andamio->DarNumeroConstructores() > necesarios);
}

// Tests the site while the scaffold is still to come. The comparison relies on the numeric order
// of the steps, so renumbering them changes when danger is looked for.
bool CAccionConstruir::HayPeligro() const {
    if (nPaso > PASO_PONER_ANDAMIO) {
        return false;
    }
    const float radio = DarRadioObra();
    return bUnidad ? HayMaquinaEnPeligro(radio) : HayEstructuraEnPeligro(radio);
}

// A missing definition counts as width 0, which leaves just the other object's width in the danger
// tests.
float CAccionConstruir::DarRadioObra() const {
    if (bUnidad) {
        return pDefUnidad ? pDefUnidad->anchoRodeo : 0.0f;
    }
    return pDefEstructura ? pDefEstructura->anchoRodeo : 0.0f;
}

// The distances below are squared and compared with plain radii, as the site has always been
// tested.
bool CAccionConstruir::HayEstructuraEnPeligro(float radio) const {
    // The player decides which life is seen below; -1 stands for a troop without a civilisation.
    const CCivilizacion* civilizacion = pTropa->DarCivilizacion();
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    CListaEntes lista;
    pTropa->DarMapa()->BuscarEstructurasEnRadio(vPunto, &lista, -1, kRadioSectores);
    bool peligro = false;
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado() && !peligro; it.Siguiente()) {
        const CEstructura* otra = it.DarElemento()->ComoEstructura();
        if (!otra || otra->EsAndamio() || otra->DarHandle() == nIdAndamio) {
            continue;
        }
        const float suyo = otra->DarDefEstructura() ? otra->DarDefEstructura()->anchoRodeo : 0.0f;
        // With widths 4 and 5 the sum is 9, so another structure is too near when closer than 3
        // units, not 9. It must also show life to this player, so one that he sees without life
        // does not stop the work.
        peligro = otra->DarPosicion2D().Diferencia(vPunto).ModuloCuadrado() < radio + suyo &&
                  otra->DarVidaVista(jugador) > 0;
    }
    lista.Init();
    return peligro;
}

// Troops are searched here instead of structures, and just those with a machine unit and a
// definition count. What the player can see plays no part.
bool CAccionConstruir::HayMaquinaEnPeligro(float radio) const {
    CListaEntes lista;
    pTropa->DarMapa()->BuscarTropasEnRadio(vPunto, &lista, kRadioSectores);
    bool peligro = false;
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado() && !peligro; it.Siguiente()) {
        const CTropa* otra = it.DarElemento()->ComoTropa();
        if (!otra || !otra->DarUnidadEspecial(UNIDAD_MAQUINA) || !otra->DarDefUnidad()) {
            continue;
        }
        peligro = otra->DarPosicion2D().Diferencia(vPunto).ModuloCuadrado() <
                  radio + otra->DarDefUnidad()->anchoRodeo;
    }
    lista.Init();
    return peligro;
}

// --- builders ---

void CAccionConstruir::AjustarConstructores(const CAndamio* andamio) {
    // The cost per soldier divides the free room below, so a type without a positive cost is left
    // as it is.
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    if (!tipo || tipo->pcu <= 0) {
        return;
    }
    // A scaffold holds as many builders as what it builds.
    const int32_t capacidad = andamio          ? andamio->DarMaxConstruir()
                              : bUnidad        ? (pDefUnidad ? pDefUnidad->maxConstruir : 0)
                              : pDefEstructura ? pDefEstructura->maxConstruir
                                               : 0;
    const int32_t usados = andamio ? andamio->DarPuntosConstructores() : 0;
    // With room for 20, 8 points taken and a cost of 3 per soldier, 12 / 3 leaves 4 builders; a
    // troop of 10 then has 6 too many. The division drops the remainder, so the room is not
    // exceeded.
    const int32_t quedan = (capacidad - usados) / tipo->pcu;
    int32_t sobran = pTropa->DarUnidades().DarNumElementos() - quedan;
    // Soldiers are set aside from the front of the list. Dead ones are skipped without lowering
    // the count, so the full surplus comes from the living.
    for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado() && sobran > 0;
         it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        if (!EstaViva(unidad)) {
            continue;
        }
        sobran--;
        (void)pTropa->ApartarUnidad(unidad);
        PararSoldado(unidad);
        unidad->PonerFlags(unidad->DarFlags() & ~FLAG_UNIDAD_CON_ACCION);
    }
}

// The list holds handles, so a soldier may be gone by now; missing, dead and special ones are
// passed over. It returns after the first success, as taking the soldier back may change the list
// being walked.
void CAccionConstruir::LiberarUnAparte() {
    for (const TNodoLista<int32_t>* nodo = pTropa->DarUnidadesApartadas().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        CEnte* ente = pTropa->DarMundo()->DarTablaEntes().BuscarHandle(nodo->elemento);
        CUnidad* unidad = ente ? ente->ComoUnidad() : nullptr;
        if (EstaViva(unidad) && !unidad->EsEspecial()) {
            (void)pTropa->ReincorporarUnidad(unidad);
            nPaso = PASO_BUSCAR_POSICIONES;
            return;
        }
    }
}

bool CAccionConstruir::ColocarConstructores(CAndamio* andamio) {
    // The soldiers are about to stand round the scaffold instead of in rows; IrASalida and End set
    // the flag again.
    pTropa->PonerFlags(pTropa->DarFlags() & ~FLAG_TROPA_EN_FORMACION);
    const int32_t huecos = andamio->DarHuecoConstructores(pTropa->DarDefUnidad());
    if (pTropa->DarIdConstruccion() == -1) {
        pTropa->PonerConstruccion(andamio->DarHandle());
    }
    const int32_t limite = pTropa->DarUnidades().DarNumElementos() + huecos;
    bool colocados = true;
    int32_t i = 0;
    for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado();
         it.Siguiente(), i++) {
        CUnidad* unidad = it.DarElemento();
        // A soldier already at work keeps its place, so calling this again after one has returned
        // does not disturb the rest. It still advances the index.
        if (EstaTrabajando(unidad)) {
            continue;
        }
        const TDefUnidad* tipo = unidad->DarDefUnidad();
        const bool participa = i <= limite && tipo && (tipo->flags & FLAG_PUEDE_CONSTRUIR) != 0 &&
                               !pTropa->EstaApartada(unidad);
        // Soldiers that take no part are halted but do not clear colocados, or the step would wait
        // for them for ever.
        if (!participa) {
            PararSoldado(unidad);
            continue;
        }
        TVector2D puesto;
        andamio->DarPosicion(unidad, &puesto, nullptr);
        const TVector2D aqui = unidad->DarPosicion2D();
        // The tolerance is tiny, so a soldier has to stand practically on its place. The order is
        // given when its movement is in state 0 or missing, so that one under way is not restarted
        // on each update.
        if (std::fabs(aqui.x - puesto.x) >= kToleranciaConstructor ||
            std::fabs(aqui.z - puesto.z) >= kToleranciaConstructor) {
            const CMovimiento* movimiento = unidad->DarMovimientoBase();
            if (!movimiento || movimiento->DarEstado() == 0) {
                (void)unidad->OrdenMover(puesto, 0);
            }
            colocados = false;
            continue;
        }
        // Facing is set once the soldier has arrived, as it is worked out from where it stands.
        EncararAndamio(unidad, andamio);
        unidad->PonerConstruyendo(true);
    }
    // True also when nobody could take part, which is why PasoBuscarPosiciones counts the working
    // soldiers afterwards.
    return colocados;
}

void CAccionConstruir::EncararAndamio(CUnidad* unidad, const CAndamio* andamio) const {
    // The vector runs from the scaffold to the soldier, so its negative points at the work. On a
    // bridge the soldier faces the centre directly; elsewhere it takes one of four fixed headings
    // according to its side.
    const TVector2D desde = unidad->DarPosicion2D().Diferencia(andamio->DarPosicion2D());
    float orientacion;
    if (andamio->ConstruyePuente()) {
        orientacion = std::atan2(-desde.z, -desde.x);
    } else {
        const TVector2D local = desde.Rotar(-andamio->DarAngulo());
        const TVector2D mitad = andamio->DarMitadesObjetivo(0.0f);
        // Compares the gaps to the edges in the scaffold's own axes. With halves 3 and 2 and a
        // soldier at (3, 0.5), the gap is 0 on x and 1.5 on z, so it stands on an x side; as x is
        // positive it gets the heading towards negative x.
        if (mitad.z - std::fabs(local.z) > mitad.x - std::fabs(local.x)) {
            orientacion = local.x > 0.0f ? kHaciaMenosX : kHaciaMasX;
        } else {
            orientacion = local.z > 0.0f ? kHaciaMenosZ : kHaciaMasZ;
        }
    }
    unidad->PonerAngulo(orientacion);
    unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_EN_PUESTO);
}

// --- the scaffold ---

void CAccionConstruir::LevantarAndamio() {
    CMundo* mundo = pTropa->DarMundo();
    const CEstructura* asociada = BuscarEstructura(nIdPueblo);
    const TVector3 posicion =
        CrearVector3(vPunto.x, mundo->DarAlturasTerreno().DarAltura(vPunto.x, vPunto.z), vPunto.z);
    // An associated structure imposes its own angle, and the one passed to Iniciar counts just
    // when there is none.
    const float angulo = asociada ? asociada->DarAngulo() : fOrientacion;
    // Where the associated structure has a garrison no new scaffold is created; the troop can then
    // just join one that is already near.
    const bool nuevo = !asociada || !asociada->DarGuarnicion();
    (void)pTropa->DarControl().Parar();
    // Looking for a scaffold of the same work first lets several troops sent to one site share it
    // instead of raising one each.
    CAndamio* andamio = BuscarAndamioCercano();
    // Has to run before CrearAndamio: a new scaffold has no builders yet, and would itself be
    // taken for an abandoned one and lose its life.
    MarcarEstorbos(posicion, andamio);
    if (andamio) {
        AjustarConstructores(andamio);
    } else if (nuevo) {
        andamio = CrearAndamio(posicion, angulo, asociada);
    }
    if (!andamio) {
        return;
    }
    UnirseAAndamio(andamio);
    CEstructura* pueblo = BuscarEstructura(nIdPueblo);
    if (pueblo && !pueblo->DarGuarnicion()) {
        pueblo->PonerIdEnlazada(andamio->DarHandle());
    }
}

// Of the troop's own side's scaffolds for the same work, takes the nearest one in reach. With a
// structure 4 wide the limit is 3 * 16 = 48, a little under 7 units; for larger works the search
// radius of 10 also limits it.
CAndamio* CAccionConstruir::BuscarAndamioCercano() const {
    const float tamano2 =
        bUnidad ? (pDefUnidad ? pDefUnidad->radioRodeoX * pDefUnidad->radioRodeoX +
                                    pDefUnidad->radioRodeoY * pDefUnidad->radioRodeoY
                              : 0.0f)
                : (pDefEstructura ? pDefEstructura->anchoRodeo * pDefEstructura->anchoRodeo
                                  : 0.0f);
    const TDefUnidad* maquina = bUnidad ? pDefUnidad : nullptr;
    CListaEntes lista;
    pTropa->DarMapa()->BuscarEstructurasEnRadio(vPunto, &lista, -1, kRadioSectores);
    CAndamio* mejor = nullptr;
    float mejor2 = 0.0f;
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado(); it.Siguiente()) {
        CAndamio* andamio = ComoAndamio(it.DarElemento());
        if (!andamio || andamio->DarCivilizacion() != pTropa->DarCivilizacion() ||
            !MismaObra(andamio, maquina, pDefEstructura)) {
            continue;
        }
        const float d2 = andamio->DarPosicion2D().Diferencia(vPunto).ModuloCuadrado();
        if (d2 < kFactorMismaObra * tamano2 && (!mejor || d2 < mejor2)) {
            mejor = andamio;
            mejor2 = d2;
        }
    }
    lista.Init();
    return mejor;
}

void CAccionConstruir::MarcarEstorbos(const TVector3& posicion, const CAndamio* propio) const {
    const CCivilizacion* civilizacion = pTropa->DarCivilizacion();
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    const TVector2D punto = CrearVector2D(posicion.x, posicion.z);
    CListaEntes lista;
    pTropa->DarMundo()->DarEstructurasEnRadio(punto, kRadioEstorbos2, &lista);
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado(); it.Siguiente()) {
        CEstructura* estructura = it.DarElemento()->ComoEstructura();
        if (!estructura || estructura == propio ||
            estructura->DarPosicion2D().Diferencia(punto).ModuloCuadrado() >=
                kDistanciaEstorbo2) {
            continue;
        }
        // Life as the player sees it, not the real one: a structure hidden from him can still be
        // alive and stand in the way.
        const bool invisible = estructura->DarVidaVista(jugador) <= 0;
        const CAndamio* abandonado = ComoAndamio(estructura);
        // What the player sees alive is left alone, except a scaffold without builders.
        if (!invisible && !(abandonado && abandonado->DarConstructores().DarNumElementos() == 0)) {
            continue;
        }
        estructura->PonerOculta(true);
        // Asked again after hiding: what still shows life, such as an abandoned scaffold, is
        // brought to 0, while a structure that shows none keeps its real life.
        if (estructura->DarVidaVista(jugador) > 0) {
            estructura->PonerVida(0);
        }
    }
    lista.Init();
}

// Returns null when memory, Init or the map fails, and the caller then joins nothing. The
// associated structure is optional.
CAndamio* CAccionConstruir::CrearAndamio(const TVector3& posicion, float angulo,
                                         const CEstructura* asociada) {
    CMundo* mundo = pTropa->DarMundo();
    auto* andamio = new (std::nothrow) CAndamio;
    if (!andamio) {
        return nullptr;
    }
    const char* objetivo = bUnidad ? (pDefUnidad ? pDefUnidad->tipo : "")
                                   : (pDefEstructura ? pDefEstructura->nombre : "");
    // The map is asked just after Init has succeeded. If either refuses, nobody else has taken the
    // scaffold and it is deleted here; once the map has it, this action no longer frees it.
    if (andamio->Init(posicion, angulo, objetivo, sNombre, mundo, pTropa->DarCivilizacion(),
                      bUnidad ? kObjetivoMaquina : kObjetivoEstructura) != 0 ||
        mundo->DarMapa().AnyadirAndamio(andamio) < 0) {
        delete andamio;
        return nullptr;
    }
    if (asociada) {
        andamio->PonerEstructuraAsociada(asociada->DarHandle());
    }
    // A failure to register the obstacle is not reported, so the scaffold stays and can be built
    // even without one.
    RegistrarObstaculo(andamio);
    return andamio;
}

// Troops walk round the site as round any standing structure.
void CAccionConstruir::RegistrarObstaculo(const CAndamio* andamio) const {
    CMundo* mundo = pTropa->DarMundo();
    auto* obstaculo = new (std::nothrow) CObstaculo;
    if (!obstaculo) {
        return;
    }
    obstaculo->tipo = OBSTACULO_CIRCULO;
    obstaculo->centro = andamio->DarCentro();
    obstaculo->radio = andamio->DarRadio();
    obstaculo->angulo = andamio->DarAngulo();
    obstaculo->duenyo = andamio->DarHandle();
    obstaculo->PonerTablaEntes(&mundo->DarTablaEntes());
    CTablaIds<CObstaculo>& tabla = mundo->DarTablaObstaculos();
    obstaculo->id = tabla.DarSiguienteId();
    // Until the table has accepted the obstacle it belongs to this method and is deleted here.
    // After that it is removed by its id through the world, and must not be deleted directly.
    if (tabla.Insertar(obstaculo->id, obstaculo) != 0) {
        delete obstaculo;
        return;
    }
    if (mundo->AnyadirObstaculo(obstaculo) < 0) {
        mundo->QuitarObstaculo(obstaculo->id);
        return;
    }
    // The scaffold learns the id just when both table and world hold the obstacle, so it does not
    // refer to one that was refused.
    const_cast<CAndamio*>(andamio)->PonerIdObstaculo(obstaculo->id);
    mundo->RefrescarObstaculosCercanos(obstaculo->centro, -1);
}

// Ties both sides together: the scaffold lists the troop, and troop and action keep its handle.
// From here on Actualizar treats a handle that finds nothing as a lost site.
void CAccionConstruir::UnirseAAndamio(CAndamio* andamio) {
    andamio->AnyadirConstructor(pTropa);
    nIdAndamio = andamio->DarHandle();
    pTropa->PonerConstruccion(nIdAndamio);
    RefrescarSeleccion();
}

// --- clearing the place ---

void CAccionConstruir::DespejarLugar() const {
    CListaEntes lista;
    pTropa->DarMapa()->BuscarTropasEnRadio(vPuntoAcceso, &lista, kRadioDespejar);
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado(); it.Siguiente()) {
        CTropa* otra = it.DarElemento()->ComoTropa();
        if (otra && otra != pTropa && DebeApartarse(otra)) {
            Apartar(otra);
        }
    }
    lista.Init();
}

// Builders are never sent away. An idle troop must stand within 3 units of the access point; one
// in another state must be heading there with no action, no exploring and no target, so that
// nobody is pulled out of a fight.
bool CAccionConstruir::DebeApartarse(const CTropa* otra) const {
    const CControlTropa& control = otra->DarControl();
    if (otra->DarIdConstruccion() != -1 || control.EstaConstruyendo()) {
        return false;
    }
    if (control.DarEstado() == ESTADO_QUIETO) {
        return otra->DarPosicion2D().Diferencia(vPuntoAcceso).ModuloCuadrado() <
               kDistanciaDespejar2;
    }
    const CComportamientoTropa* comportamiento = otra->DarComportamiento();
    const CMovimientoTropa* movimiento = otra->DarMovimiento();
    return !control.DarAccion() && (otra->DarFlags() & FLAG_TROPA_EXPLORANDO) == 0 &&
           (!comportamiento || !comportamiento->TieneObjetivo()) && movimiento &&
           movimiento->DarDestino()->Diferencia(vPuntoAcceso).ModuloCuadrado() <
               kDistanciaDespejar2;
}

void CAccionConstruir::Apartar(CTropa* otra) const {
    const TVector2D direccion = otra->DarPosicion2D().Diferencia(vPuntoAcceso);
    const float longitud = direccion.Modulo();
    // A troop exactly on the access point has no direction to be pushed in; the test avoids a
    // division by zero and leaves a zero vector.
    const TVector2D unitaria =
        longitud > 0.0f ? direccion.Escalar(1.0f / longitud) : TVector2D{};
    // A troop 2 units away along z with a formation 3 wide is sent 3 + 2 = 5 units out in that
    // same direction.
    TVector2D destino =
        vPuntoAcceso.Sumar(unitaria.Escalar(otra->DarAnchoFormacion() + kMargenApartar));
    const CDefFormacion* formacion = otra->DarFormacion();
    if (formacion && (formacion->flags & FLAG_PLANTADA) != 0) {
        otra->VolverFormacionEstandar();
    }
    // When the direct way out is closed, the nine grid points round the access point are tried in
    // turn and the first that is reachable and free of a wall wins. If none is, the access point
    // itself remains the destination.
    if (!otra->PuedeIrA(destino, 0, -1)) {
        destino = vPuntoAcceso;
        bool hallado = false;
        for (float a = -kPasoDespejar; a <= kPasoDespejar && !hallado; a += kPasoDespejar) {
            for (float c = -kPasoDespejar; c <= kPasoDespejar && !hallado; c += kPasoDespejar) {
                const TVector2D intento = vPuntoAcceso.Sumar(CrearVector2D(a, c));
                hallado = !otra->DarMapa()->DarMurallaEnPunto(intento, false) &&
                          otra->PuedeIrA(intento, 0, -1);
                destino = hallado ? intento : destino;
            }
        }
    }
    if (CCerebroTropa* cerebro = otra->DarCerebro()) {
        cerebro->QuitarFlagOrden();
    }
    (void)otra->DarControl().OrdenMover(destino, -1, false, 0, 0);
}

// --- the boost ---

float CAccionConstruir::FactorConstruccion(float ritmo) const {
    // A rate of 2 with an increase of 50 gives 2 + 2 * 50 * 0.01 = 3. Without the boost, or
    // without its definition, the rate comes back unchanged.
    const TDefHabilidad* habilidad = bConstruccionRapida ? DarHabilidadConstruccion() : nullptr;
    // The value counts as a percentage however the definition wrote it.
    return habilidad ? ritmo + ritmo * habilidad->incrementoConstruccion.valor * 0.01f : ritmo;
}

void CAccionConstruir::PagarImpulso() {
    const TDefHabilidad* habilidad = DarHabilidadConstruccion();
    if (!habilidad) {
        return;
    }
    // Life is paid before mana because PagarVida picks its cost by whether the troop still has
    // mana, which the charge below may use up.
    PagarVida(habilidad);
    if (!ManaGratis(pTropa->DarMundo())) {
        const int32_t coste = habilidad->gastoManaContinuoUnidad.Calcular(
            static_cast<float>(pTropa->DarManaMaximo()));
        // Mana stops at 0 when the cost is higher than what is left.
        pTropa->PonerMana(std::max(0, pTropa->DarMana() - coste));
    }
    if (pTropa->TieneHabilidad(habilidad) && !pTropa->PuedeSeguirHabilidad(habilidad)) {
        bConstruccionRapida = false;
    }
}

void CAccionConstruir::PagarVida(const TDefHabilidad* habilidad) {
    // While the work lasts nTickSalida holds the tick of the last payment, not of leaving. A
    // payment at 100 allows the next at 116. The difference is taken in 64 bits so that it cannot
    // overflow.
    if (static_cast<int64_t>(nTicks) - nTickSalida < kIntervaloEsfuerzo) {
        return;
    }
    CUnidad* soldado = DarSoldadoEsfuerzo();
    // Returns without a new stamp, so the next update looks again as soon as somebody is working.
    if (!soldado) {
        return;
    }
    if ((soldado->DarFlags() & FLAG_UNIDAD_MUERTA) != 0) {
        if (CCuerpoUnidad* cuerpo = soldado->DarCuerpo()) {
            cuerpo->Morir();
        }
    } else if (EstaTrabajando(soldado)) {
        // The cost is a share of the soldier's maximum life, with separate values for a troop with
        // mana and one that has run out. A cost of 0 deals no damage, yet the interval starts
        // again.
        const TValorHabilidad& gasto =
            pTropa->DarMana() > 0 ? habilidad->gastoVidaConMana : habilidad->gastoVidaSinMana;
        const int32_t coste = gasto.Calcular(static_cast<float>(soldado->DarVidaMaxima()));
        CComportamientoUnidad* comportamiento = soldado->DarComportamiento();
        if (coste > 0 && comportamiento) {
            comportamiento->RecibirDanyo(coste, 0, -1);
        }
    }
    pTropa->PonerFlags(pTropa->DarFlags() | FLAG_TROPA_CON_BAJAS);
    nTickSalida = nTicks;
}

// Keeps drawing on the same soldier until it dies and then picks the first living one at work. The
// kept one may have stopped working since, which is why PagarVida asks again.
CUnidad* CAccionConstruir::DarSoldadoEsfuerzo() {
    CEnte* ente = pTropa->DarMundo()->DarTablaEntes().BuscarHandle(nIdSoldadoEsfuerzo);
    CUnidad* soldado = ente ? ente->ComoUnidad() : nullptr;
    if (EstaViva(soldado)) {
        return soldado;
    }
    for (CIteradorLista<CUnidad*> it(&pTropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        if (EstaViva(unidad) && EstaTrabajando(unidad)) {
            nIdSoldadoEsfuerzo = unidad->DarHandle();
            return unidad;
        }
    }
    return nullptr;
}

// --- leaving ---

void CAccionConstruir::Salir(CAndamio* andamio) {
    if (andamio) {
        andamio->QuitarTropa(pTropa->DarHandle());
    }
    // The troop is released from the old site before new work is sought, whether or not the
    // scaffold still exists.
    pTropa->PonerConstruccion(-1);
    RefrescarSeleccion();
    if (SeguirEnOtroAndamio(andamio)) {
        return;
    }
    // Orders already waiting in the queue come first; the walk to the exit is for a troop with
    // nothing else to do.
    if (pTropa->DarControl().DarNumOrdenesEnCola() == 0) {
        IrASalida();
    }
}

// Takes the first unfinished scaffold of its side that lies within both the search radius and the
// troop's sight, not the nearest. Returns true once a building order is queued, and Salir then
// skips the exit.
bool CAccionConstruir::SeguirEnOtroAndamio(const CAndamio* propio) {
    const float radio = static_cast<float>(pTropa->DarRadioVision());
    const TVector2D aqui = pTropa->DarPosicion2D();
    CListaEntes lista;
    pTropa->DarMapa()->BuscarEstructurasEnRadio(aqui, &lista, -1, kRadioSectores);
    const CAndamio* otro = nullptr;
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado() && !otro; it.Siguiente()) {
        const CAndamio* andamio = ComoAndamio(it.DarElemento());
        if (andamio && andamio->DarCivilizacion() == pTropa->DarCivilizacion() &&
            AndamioPendiente(andamio) &&
            andamio->DarPosicion2D().Diferencia(aqui).ModuloCuadrado() < radio * radio) {
            otro = andamio;
        }
    }
    lista.Init();
    // The checks here apply to the one scaffold found; if it fails them no other is tried and the
    // troop goes to its exit.
    if (!otro || otro == propio || !otro->AdmiteConstructores() ||
        (otro->DarEstado() & kEstadoEstructuraRetirada) != 0) {
        return false;
    }
    TOrdenTropa orden;
    orden.codigo = OT_CONSTRUIR;
    orden.valor = otro->DarHandle();
    orden.tipoAccion = ACCION_CONSTRUIR;
    orden.extra = kOrientacionSinGiro;
    pTropa->DarControl().EncolarOrden(orden);
    return true;
}

void CAccionConstruir::IrASalida() {
    // A formation 4 deep goes 6.3 units from the site's centre, so that its rows have room to
    // clear the building.
    const float distancia = pTropa->DarFondoFormacion() + kMargenSalida;
    const TVector2D salida = CrearVector2D(vPunto.x + distancia * std::cos(fOrientacionSalida),
                                           vPunto.z - distancia * std::sin(fOrientacionSalida));
    pTropa->PonerFlags(pTropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
    const CMovimientoTropa* movimiento = pTropa->DarMovimiento();
    const bool grande = pTropa->DarIdMaquina() != -1 ||
                        pTropa->DarAnchoFormacion() > kAnchoTropaGrande;
    CMapaLogico* mapa = pTropa->DarMapa();
    // An exit that cannot be walked on, or a troop without movement, makes the troop form up where
    // it is.
    if (movimiento && mapa->EsPuntoTransitable(salida, movimiento->DarMascaraCasillas(),
                                               movimiento->DarMascaraTerrenos(), grande)) {
        const CMuralla* muralla = mapa->DarMurallaEnPunto(salida, false);
        (void)pTropa->DarControl().OrdenMover(salida, muralla ? muralla->id : -1, false, 0, 0);
    } else {
        pTropa->DarControl().Formar(false);
    }
}

// The interface is told just when the player has this troop selected; for others there is nothing
// on show to refresh.
void CAccionConstruir::RefrescarSeleccion() const {
    IInterfazJuego* interfaz = pTropa->EstaSeleccionada() ? DarInterfazDe(pTropa->DarMundo())
                                                          : nullptr;
    if (interfaz) {
        interfaz->RefrescarSeleccion();
    }
}

void CAccionConstruir::End() {
    // A troop being destroyed has already lost its soldiers and sub-objects.
    const uint32_t flags = pTropa ? pTropa->DarFlags() : 0;
    // Touches the troop just while it is fully alive and this action was properly started. That
    // also makes a second End harmless to it, as after a failed start or in the destructor.
    if (bInicializada && (flags & FLAG_TROPA_INICIALIZADA) != 0 &&
        (flags & FLAG_TROPA_DESTRUYENDOSE) == 0) {
        if (CEmisorSonidos* emisor = pTropa->DarEmisor()) {
            emisor->Parar();
        }
        // Soldiers set aside come back before the rows are assigned, or they would be left without
        // a place in the formation.
        pTropa->ReincorporarTodas();
        pTropa->AsignarFilasUnidades();
        pTropa->PonerFlags(pTropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
        if (pTropa->DarIdConstruccion() != -1) {
            pTropa->PonerConstruccion(-1);
        }
        RefrescarSeleccion();
        // Finding the scaffold needs pTropa, so the troop is taken off it before the base class
        // ends the action.
        if (CAndamio* andamio = DarAndamio()) {
            andamio->QuitarTropa(pTropa->DarHandle());
        }
    }
    CAccion::End();
}

// --- look-ups ---

CEstructura* CAccionConstruir::BuscarEstructura(int32_t id) const {
    // A missing troop, a missing world, an id of -1 and an entity of another kind all give null,
    // so callers need just one test.
    CMundo* mundo = pTropa ? pTropa->DarMundo() : nullptr;
    CEnte* ente = mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoEstructura() : nullptr;
}

// No pointer is kept between updates; a scaffold destroyed in the meantime comes back as null
// instead of a stale address.
CAndamio* CAccionConstruir::DarAndamio() const {
    CEstructura* estructura = BuscarEstructura(nIdAndamio);
    return estructura && estructura->EsAndamio() ? static_cast<CAndamio*>(estructura) : nullptr;
}

// --- save ---

int CAccionConstruir::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The same list of fields serves reading and writing, so its order is the saved layout:
    // moving, adding or removing one makes existing saves unreadable unless handled.
    const int resultado = SerializarConCampos(archivo, contexto, [&](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &nTickMovimiento);
        SerializarCampo32(a, resultado, &nTickPeligro);
        SerializarCampo32(a, resultado, &nIdAndamio);
        SerializarCampo32(a, resultado, &nIdPueblo);
        SerializarCampo32(a, resultado, &bUnidad);
        SerializarCampo32(a, resultado, &fOrientacionSalida);
        SerializarCampo32(a, resultado, &fOrientacion);
        SerializarCampoPunto(a, resultado, &vPunto);
        SerializarCampoPunto(a, resultado, &vPuntoAcceso);
        SerializarCampo32(a, resultado, &nIdSoldadoEsfuerzo);
        SerializarRefDefEstructura(a, contexto, resultado, &pDefEstructura);
        SerializarRefDefUnidad(a, contexto, resultado, &pDefUnidad);
        *resultado = SaltarBloqueSiOk(a, *resultado);
        SerializarBloque(a, contexto, resultado, sNombre, kLongitudNombreAndamio);
        *resultado = SaltarBloqueSiOk(a, *resultado);
        SerializarCampo32(a, resultado, &nTickSalida);
        SerializarCampoBool(a, resultado, &bConstruccionRapida);
    });
    // A half-read action must not undo anything on the troop when it is thrown away.
    if (resultado != 0 && archivo && !archivo->Escribiendo()) {
        // End, which the destructor also calls, tests this flag before it goes near the troop or
        // the scaffold.
        bInicializada = false;
    }
    return resultado;
}
