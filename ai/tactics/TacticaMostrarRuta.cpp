/*
 * Leads another civilization's troops along a route with a group of its own: it sets off once one
 * of them is close, keeps going while any is within detection range, and can turn back along the
 * route when none is. Each update steps the group, decides whether to flee from troops the brain's
 * memory holds, rescans the guided troops at intervals and then runs the step of the current state
 * on the last scan's results. Init must succeed first; Start then picks the direction, and updates
 * retry it while it is pending.
 */
#include "ai/tactics/TacticaMostrarRuta.h"

#include <strings.h>

#include <cstdio>
#include <new>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/AccionReunirYMover.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/ParamsPareja.h"
#include "ai/tactics/TacticaBatallon.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "script/ValorScript.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

const char kNombreTacticaMostrarRuta[] = "CTacticaMostrarRuta";

namespace {
// The route action's values: the first waypoint, five points of look-ahead, no direct steps,
// and 5-unit steps within a 5-unit budget.
constexpr int32_t kPuntoInicialGuia = 0;
constexpr int32_t kAnticipacionGuia = 5;
constexpr float kPasoRutaGuia = 5.0f;
// The longest civilization name a save holds (its length byte counts the terminator).
constexpr int kTamNombreGuiada = 256;
}  // namespace

// A value without a case gives "Unknown" and not null, so the answer can be printed as it is.
const char* NombreEstadoMostrarRuta(int32_t estado) {
    using G = CTacticaMostrarRuta;
    switch (estado) {
        case G::ST_UNDEFINED: return "ST_UNDEFINED";
        case G::ST_SIN_TROPAS: return "ST_SIN_TROPAS";
        case G::ST_ESPERANDO_APROXIMACION: return "ST_ESPERANDO_APROXIMACION";
        case G::ST_EN_MOVIMIENTO: return "ST_EN_MOVIMIENTO";
        case G::HUYENDO: return "HUYENDO";
        default: return "Unknown";
    }
}

// The tactic owns its group, so destruction releases it without looking at activa, which End does
// check.
CTacticaMostrarRuta::~CTacticaMostrarRuta() { TerminarBatallonPropio(&batallon); }

void CTacticaMostrarRuta::Reiniciar() {
    civilizacion = nullptr;
    ruta = nullptr;
    TerminarBatallonPropio(&batallon);
    estadoGuia = ST_UNDEFINED;
    direccion = false;
    rangoDeteccion = kRangoDeteccionGuia;
    rangoEspera = kRangoEsperaGuia;
    tropasCerca.Vaciar();
    cuentaExploracion = kPeriodoExploracionGuia;
    tiempoRetorno = 0;
    tropaCerca = false;
    puntoCerca = TVector2D{};
    exploradoresAdelantados = true;
    volviendo = false;
    exploradores.Vaciar();
}

int CTacticaMostrarRuta::Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
                              CCerebroIA* nuevoCerebro, CRuta* nuevaRuta,
                              CCivilizacion* guiada) {
    // End comes before the fields are cleared, so a repeated Init first closes what the previous
    // one left active.
    End();
    Reiniciar();
    (void)CTactica::Init(nuevoCerebro);
    // One missing argument leaves the group null, and so does a failed allocation; both end in the
    // return of 1 below. A non-null group therefore also proves that nuevoCerebro is set where its
    // civilization is read.
    batallon = nuevoMundo && nuevaCivilizacion && nuevoCerebro && nuevaRuta && guiada
                   ? new (std::nothrow) CBatallon
                   : nullptr;
    if (!batallon || batallon->Init(nuevoMundo, nuevoCerebro, nuevoCerebro->DarCivilizacion()) != 0) {
        End();
        return 1;
    }
    civilizacion = nuevaCivilizacion;
    ruta = nuevaRuta;
    civilizacionGuiada = guiada;
    // Makes Update call Start, and call it again on later updates for as long as the group has no
    // mean position.
    estadoGuia = ST_INICIO_PENDIENTE;
    hacerLaEstatua = false;
    puedeHuir = true;
    agresivo = false;
    volviendo = false;
    return 0;
}

void CTacticaMostrarRuta::End() {
    if (activa) {
        TerminarBatallonPropio(&batallon);
    }
    CTactica::End();
}

bool CTacticaMostrarRuta::Start() {
    TVector2D media{};
    if (!batallon || batallon->NumMiembros(0, false) == 0 ||
        !batallon->DarPosicionMedia(&media, 0, 0, nullptr)) {
        // True does not mean that the guide is running: without members or a mean position the
        // state stays as it was.
        return true;
    }
    float antes = 0.0f;
    float despues = 0.0f;
    LongitudesRutaAntesYDespues(ruta, media, &antes, &despues);
    // Heads for the longer part of the route: 30 units before the group and 70 after give true; 70
    // and 30, or a tie, give false.
    direccion = despues > antes;
    estadoGuia = ST_SIN_TROPAS;
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    volviendo = false;
    return true;
}

void CTacticaMostrarRuta::Update() {
    if (!batallon || batallon->NumMiembros(0, false) == 0) {
        Abortar();
        return;
    }
    batallon->Update();
    // Flight takes precedence over the guide's own states. Huir is ordered only on the update that
    // enters HUYENDO, so the action is not restarted while the danger lasts.
    if (puedeHuir) {
        const bool peligro = HayPeligro();
        if (peligro && estadoGuia != HUYENDO) {
            Huir();
            estadoGuia = HUYENDO;
            volviendo = false;
        } else if (!peligro && estadoGuia == HUYENDO) {
            batallon->Detener();
            (void)batallon->PonerActitud(E_ACTITUD_INAPELABLE);
            // The flight replaced the route order, so the guide resumes from the state whose step
            // gives a new one through Caminar.
            estadoGuia = ST_SIN_TROPAS;
            volviendo = false;
        }
    }
    // The scan countdown stands still during a flight, so the first steps after it may work with
    // results from before it.
    if (estadoGuia != HUYENDO) {
        Explorar();
    }
    switch (estadoGuia) {
        case ST_INICIO_PENDIENTE: (void)Start(); break;
        case ST_SIN_TROPAS: PasoSinTropas(); break;
        case ST_ESPERANDO_APROXIMACION: PasoEsperando(); break;
        case ST_EN_MOVIMIENTO: PasoEnMovimiento(); break;
        default: break;
    }
}

bool CTacticaMostrarRuta::HayPeligro() const {
    const CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    if (!memoria) {
        return false;
    }
    CLista<CTropa*> tropas;
    batallon->DarPunterosTropas(&tropas);
    // Distances are taken from each member and not from the group's mean, so a single exposed
    // troop is enough to put the whole group to flight.
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (memoria->HayTropaVistaCerca(nodo->elemento->DarPosicion2D(), kDistanciaPeligroGuia2)) {
            return true;
        }
    }
    return false;
}

void CTacticaMostrarRuta::Huir() {
    if (hacerLaEstatua) {
        batallon->Esperar(false);
        (void)batallon->PonerActitud(E_ACTITUD_INAPELABLE);
    } else {
        batallon->Escaramuza();
    }
    batallon->IniciarAccion();
}

void CTacticaMostrarRuta::Explorar() {
    // Between scans the state steps see results that are up to kPeriodoExploracionGuia updates
    // old.
    if (--cuentaExploracion > 0) {
        return;
    }
    cuentaExploracion = kPeriodoExploracionGuia;
    TVector2D media{};
    (void)batallon->DarPosicionMedia(&media, 0, 0, nullptr);
    tropasCerca.Vaciar();
    tropaCerca = false;
    puntoCerca = TVector2D{};
    int32_t esperando = 0;
    for (const auto* nodo = civilizacionGuiada ? civilizacionGuiada->DarTropas().DarCabeza()
                                               : nullptr;
         nodo; nodo = nodo->siguiente) {
        const TVector2D posicion = nodo->elemento->DarPosicion2D();
        const float distancia2 = DistanciaPlano2(posicion, media);
        // Both ranges are compared with squared distances. This test comes first, so a troop
        // beyond the detection range does not count as near even if rangoEspera is the larger
        // value.
        if (distancia2 > rangoDeteccion) {
            continue;
        }
        tropasCerca.AnyadirAlFinal(nodo->elemento->DarHandle());
        if (distancia2 <= rangoEspera) {
            tropaCerca = true;
            puntoCerca.x += posicion.x;
            puntoCerca.z += posicion.z;
            esperando++;
        }
    }
    // Turns the sum into the mean position of the near troops: (2, 4) and (6, 8) give (4, 6). With
    // none near, the point stays at (0, 0) and the division by zero is avoided.
    if (esperando > 0) {
        puntoCerca.x /= float(esperando);
        puntoCerca.z /= float(esperando);
    }
}

// Replaces the group's orders with a walk along the route in the given sense. The scouts are
// marked once the route action has been ordered and before it starts; the attitude comes last
// because it overrides the defensive one passed to SeguirRuta.
void CTacticaMostrarRuta::Caminar(bool sentido) {
    batallon->ResetearOrdenes();
    (void)batallon->SeguirRuta(ruta, E_ACTITUD_DEFENSIVA, kPuntoInicialGuia, kAnticipacionGuia,
                               false, sentido, kPasoRutaGuia, kPasoRutaGuia);
    if (exploradoresAdelantados) {
        for (const auto* nodo = exploradores.DarCabeza(); nodo; nodo = nodo->siguiente) {
            batallon->MarcarVanguardia(nodo->elemento);
        }
    }
    batallon->IniciarAccion();
    // Being able to flee outranks being aggressive: with both set, the attitude is
    // E_ACTITUD_INAPELABLE.
    const int32_t actitud = puedeHuir ? E_ACTITUD_INAPELABLE
                            : agresivo ? E_ACTITUD_OFENSIVA
                                       : E_ACTITUD_DEFENSIVA;
    (void)batallon->PonerActitud(actitud);
}

void CTacticaMostrarRuta::PasoSinTropas() {
    if (tropasCerca.DarNumElementos() == 0) {
        return;
    }
    // Detection alone is not enough to set off; one troop must also be within the waiting range.
    if (tropaCerca) {
        Caminar(direccion);
        estadoGuia = ST_EN_MOVIMIENTO;
    } else {
        estadoGuia = ST_ESPERANDO_APROXIMACION;
    }
    volviendo = false;
}

void CTacticaMostrarRuta::PasoEsperando() {
    if (tropasCerca.DarNumElementos() == 0) {
        estadoGuia = ST_SIN_TROPAS;
    } else if (tropaCerca) {
        Caminar(direccion);
        estadoGuia = ST_EN_MOVIMIENTO;
    }
    volviendo = false;
}

void CTacticaMostrarRuta::PasoEnMovimiento() {
    if (tropasCerca.DarNumElementos() > 0) {
        // With guided troops detected, an unfinished forward walk simply goes on. A finished walk
        // or one heading back is stopped instead, and the waiting step sets off again in the
        // chosen direction once a troop is near.
        if (!batallon->HaTerminadoAccion() && tiempoRetorno == 0 && !volviendo) {
            return;
        }
        tiempoRetorno = 0;
        batallon->Detener();
        estadoGuia = ST_ESPERANDO_APROXIMACION;
        volviendo = false;
        return;
    }
    // Spaces out the checks after a turn back: from 3, two updates return here and the third
    // reaches 0 and goes on. A value already at 0 goes on at once, so losing the guided troops is
    // acted on without delay.
    if (tiempoRetorno > 0 && --tiempoRetorno > 0) {
        return;
    }
    if (SigueEnLaRuta()) {
        return;
    }
    // Goes against the chosen direction to look for the guided troops; volviendo makes the next
    // detection stop this walk.
    Caminar(!direccion);
    volviendo = true;
    tiempoRetorno = kTiempoRetornoGuia;
}

// Tells whether the present order can stand, so that PasoEnMovimiento does not give it again. The
// type test must precede the cast, since the route and its sense exist only in the route action.
bool CTacticaMostrarRuta::SigueEnLaRuta() const {
    const CAccionBatallon* accion = batallon->DarAccion();
    if (!accion || accion->GetTipo() != ACCION_BATALLON_SEGUIR_RUTA) {
        return false;
    }
    const auto* seguir = static_cast<const CAccionBatallonSeguirRuta*>(accion);
    return seguir->DarRuta() == ruta && !seguir->DarHaciaLaCola() &&
           (!batallon->HaTerminadoAccion() || batallon->EstaEnInicioRuta(ruta));
}

const char* CTacticaMostrarRuta::GetName() const { return kNombreTacticaMostrarRuta; }

int32_t CTacticaMostrarRuta::GetTipo() const { return TACTICA_MOSTRAR_RUTA; }

void CTacticaMostrarRuta::GetTropas(CLista<int32_t>* tropas) const {
    if (batallon && tropas) {
        batallon->DarTropas(tropas, nullptr, 0, 0, 0, 0);
    }
}

bool CTacticaMostrarRuta::TieneTropas() const { return batallon && batallon->NumTropas() > 0; }

void CTacticaMostrarRuta::AddTropa(int32_t idTropa, void*) {
    if (!batallon) {
        return;
    }
    batallon->AnyadirTropa(idTropa);
    // Scouts are also listed by id, because Caminar marks them as vanguard anew for every walk;
    // one that joins during a walk is marked at the next.
    if (exploradoresAdelantados && EsTropaExplorador(BuscarTropaViva(mundo, idTropa), cerebro)) {
        exploradores.AnyadirAlFinal(idTropa);
    }
}

bool CTacticaMostrarRuta::QuitarTropa(int32_t idTropa) {
    // Dropped from the scouts too, or Caminar would go on marking a troop that has left the group.
    exploradores.QuitarNodo(exploradores.Buscar(idTropa));
    return batallon && batallon->QuitarTropa(idTropa);
}

bool CTacticaMostrarRuta::EstaCombatiendo() const {
    return batallon && batallon->HayAccionEnMarcha();
}

TVector2D CTacticaMostrarRuta::GetPosicion() const {
    TVector2D punto{};
    float rumbo = 0.0f;
    if (batallon) {
        (void)batallon->DarPosicionAccesible(&punto, &rumbo);
    }
    return punto;
}

int CTacticaMostrarRuta::SetParam(const CValorScript* valores, int cuenta, char*, size_t) {
    if (cuenta >= 2 && valores && EsTextoScript(valores[0]) &&
        strcasecmp(valores[0].DarTexto(), "RangoDeteccionTropas") == 0 &&
        EsFloatScript(valores[1])) {
        // Squared once here to match the comparison in Explorar: a script value of 20 is kept as
        // 400. The waiting range does not change.
        const float rango = valores[1].DarFloat();
        rangoDeteccion = rango * rango;
    }
    return 0;
}

int CTacticaMostrarRuta::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTactica::Serialize(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        // The civilization is not in the record; it comes from the brain, so the base record has
        // to be read before this.
        civilizacion = cerebro ? cerebro->DarCivilizacion() : nullptr;
    }
    SerializarRefRuta(archivo, contexto, &resultado, &ruta, mundo);
    if (resultado == 0) {
        resultado = SerializarBatallonPropio(archivo, contexto, &batallon);
    }
    if (resultado == 0 && archivo->SerializarListaEnteros(&tropasCerca) != 0) {
        resultado = 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &estadoGuia);
    if (resultado == 0 && archivo->SerializarBool(&direccion) != 0) {
        resultado = 1;
    }
    for (float* campo : {&rangoDeteccion, &rangoEspera}) {
        if (resultado == 0) {
            resultado = SerializarFinito(archivo, campo);
        }
    }
    for (int32_t* campo : {&cuentaExploracion, &tiempoRetorno}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0 && archivo->SerializarBool(&tropaCerca) != 0) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &puntoCerca);
    }
    for (bool* campo : {&exploradoresAdelantados, &volviendo, &hacerLaEstatua, &puedeHuir,
                        &agresivo}) {
        if (resultado == 0 && archivo->SerializarBool(campo) != 0) {
            resultado = 1;
        }
    }
    if (resultado == 0 && archivo->SerializarListaEnteros(&exploradores) != 0) {
        resultado = 1;
    }
    // The guided civilization is saved by name, since a pointer means nothing in a later session.
    // Names longer than 255 characters are cut to fit the buffer with its terminator.
    char nombre[kTamNombreGuiada] = {};
    if (archivo->Escribiendo() && civilizacionGuiada) {
        std::snprintf(nombre, sizeof nombre, "%s", civilizacionGuiada->DarNombre());
    }
    if (resultado == 0 && archivo->SerializarTexto(nombre, sizeof nombre) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        // A load fails when the world has no object of that name or the state is out of range,
        // because Explorar and the switch in Update depend on both.
        civilizacionGuiada = mundo ? mundo->BuscarObjetoPorNombre(nombre) : nullptr;
        if (!civilizacionGuiada || estadoGuia < ST_UNDEFINED || estadoGuia > HUYENDO) {
            resultado = 1;
        }
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
