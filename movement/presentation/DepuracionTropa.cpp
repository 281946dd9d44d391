/*
 * Draws what accompanies a troop in the world: a range ring, a water ring effect, status markers
 * over its soldiers, a mirage mark and a line to its target. Actualizar takes the troop's new
 * position and keeps the water ring going; ActualizarInterpolado then blends the last two
 * positions into posicionDibujo and refreshes the rest from it. The ring and the effects live in
 * the scene and are held here by id or handle, so they must be given back through mundo before
 * that pointer changes. Markers also lend the effects manager the addresses of their points.
 */
#include "movement/presentation/DepuracionTropa.h"

#include <algorithm>
#include <cmath>

#include "base/Archivo.h"
#include "base/Cuaternion.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "movement/presentation/ElementoVisual.h"
#include "movement/presentation/IconosTropa.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IObjetoGrafico.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The values a status marker's effect is set up with; its kind picks the block.
constexpr float kParametrosMarcador[] = {0.18f, 0.8f, 7.0f, 0.5f, 0.55f, 0.0f, 0.0f, 1.0f, 1.0f};
// How far above the drawn position the status markers and the mirage mark stand.
constexpr float kAlturaMarcador = 0.15f;
constexpr float kAlturaMarcaEspejismo = 0.5f;

TVector3 Interpolar(const TVector3& desde, const TVector3& hasta, float f) {
    return CrearVector3(desde.x + (hasta.x - desde.x) * f, desde.y + (hasta.y - desde.y) * f,
                        desde.z + (hasta.z - desde.z) * f);
}

TVector3 Elevado(const TVector3& punto, float altura) {
    return CrearVector3(punto.x, punto.y + altura, punto.z);
}

}  // namespace

// End reaches the scene through mundo, which this class keeps as a plain pointer, so the world
// must still exist when a body that was given one is destroyed.
CDepuracionTropa::~CDepuracionTropa() {
    End();
}

int CDepuracionTropa::Init(CTropa* nuevaTropa, CMundo* nuevoMundo) {
    // Runs before mundo is replaced, because the ids and handles held so far mean something only
    // to the old world's scene.
    End();
    // The body base without a model: a troop has none of its own.
    (void)CCuerpo::Init(nullptr, nuevoMundo ? nuevoMundo->DarEscenarioVisual() : nullptr, false);
    tropa = nuevaTropa;
    mundo = nuevoMundo;
    // All three positions start equal, so the first blended frame stands at the troop instead of
    // sliding in from an old place.
    posicion = tropa ? tropa->DarPosicion3D() : TVector3{};
    posicionAnterior = posicionDibujo = posicion;
    return 0;
}

// The ring, the effects and the markers each reset their id or handle once released, so the
// destructor may call this again after an explicit End without giving the same thing back twice.
// tropa and mundo stay set.
void CDepuracionTropa::End() {
    LiberarOnda();
    QuitarAnillo();
    LiberarMarcadores();
    CCuerpo::LiberarModelo();
}

// Null without a world or a scene. The release methods then still clear their handles but make no
// call on the effects.
IGestorEfectos* CDepuracionTropa::DarGestorEfectos() const {
    IEscenarioVisual* escenario = mundo ? mundo->DarEscenarioVisual() : nullptr;
    return escenario ? escenario->DarGestorEfectos() : nullptr;
}

uint32_t CDepuracionTropa::DarDepuracion() const {
    const IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarFlagsDepuracion() : 0;
}

void CDepuracionTropa::Actualizar() {
    // The old position is kept before the new one is read; in the other order both ends of the
    // blend would be equal and the drawing would jump from step to step. Without a troop the body
    // stays where it is.
    posicionAnterior = posicionDibujo = posicion;
    if (tropa) {
        posicion = tropa->DarPosicion3D();
    }
    ActualizarOnda();
    CCuerpo::Actualizar();
}

void CDepuracionTropa::ActualizarInterpolado(float a, float /*b*/) {
    // Comes first because the ring, the visibility test, the markers and the target line all read
    // posicionDibujo. The fraction is not clamped: with x going from 10 to 12, an a of 0.25 draws
    // at 10.5, and an a above 1 would overshoot.
    posicionDibujo = Interpolar(posicionAnterior, posicion, a);
    ActualizarAnillo();
    MostrarModelo();
    ActualizarMarcadores();
    DibujarLineaObjetivo();
}

bool CDepuracionTropa::LocalVeCelda() const {
    const CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    const CMapaVisibilidad* vista = local ? local->DarMapaVisibilidad() : nullptr;
    // Without a local civilisation or a valid visibility map there is nothing to hide behind, so
    // the cell counts as seen.
    if (!vista || !vista->EsValida()) {
        return true;
    }
    // Rounds down before the range test, as a plain cast would turn -0.5 into cell 0. On a map 64
    // cells wide, 63.9 reads cell 63, while 64.0 and -0.5 are outside and count as seen.
    const float fx = std::floor(posicionDibujo.x);
    const float fz = std::floor(posicionDibujo.z);
    if (fx < 0.0f || fz < 0.0f || fx >= static_cast<float>(vista->DarAncho()) ||
        fz >= static_cast<float>(vista->DarAlto())) {
        return true;
    }
    return (vista->DarCelda(static_cast<int>(fx), static_cast<int>(fz)) & kCuentaCelda) != 0;
}

void CDepuracionTropa::MostrarModelo() {
    if (!TieneModelo()) {
        return;
    }
    const uint32_t depuracion = DarDepuracion();
    // Either debug switch shows the model regardless of what the local player sees; the visibility
    // map is consulted when both are off.
    PonerVisible(FlagDepuracion(depuracion, DEPURACION_VER_TODO) ||
                 FlagDepuracion(depuracion, DEPURACION_TERRENO_DESCUBIERTO) || LocalVeCelda());
}

// --- the range ring ---

bool CDepuracionTropa::DecidirAnillo(int32_t* tipo, float* radio) const {
    const IInterfazJuego* interfaz = DarInterfazDe(mundo);
    const TDefUnidad* definicion = tropa ? tropa->DarDefUnidad() : nullptr;
    // The troop's civilisation is tested for null before the comparison, because with no local
    // civilisation two nulls would compare equal and an ownerless troop would pass as the player's
    // own.
    if (!interfaz || !definicion || !interfaz->CamaraEnModoJuego() ||
        (interfaz->DarFlagsInterfaz() & INTERFAZ_SIN_ANILLOS) != 0 || !tropa->DarCivilizacion() ||
        tropa->DarCivilizacion() != mundo->DarCivilizacionLocal()) {
        return false;
    }
    const TDefArma* arma = tropa->DarArma();
    // There are two separate reasons for a ring: Shift held over a selected ranged troop, or a
    // medic or centurion that is selected or has its icons showing.
    const bool alcance = arma && arma->tipo == TIPO_DISTANCIA && interfaz->ShiftPulsado() &&
                         tropa->EstaSeleccionada();
    const bool especial = definicion->tipoEspecial == ESPECIAL_MEDICO ||
                          definicion->tipoEspecial == ESPECIAL_CENTURION;
    const bool vista = tropa->EstaSeleccionada() ||
                       (tropa->DarIconos() && tropa->DarIconos()->EstaVisible());
    if (!alcance && !(especial && vista)) {
        return false;
    }
    // The medic is tested first, so a medic that also meets the range condition still gets the
    // healing ring. A centurion is the other way round: with a ranged weapon, selected and Shift
    // held, it shows the weapon's range, and its action radius otherwise.
    if (definicion->tipoEspecial == ESPECIAL_MEDICO) {
        const TDefHabilidad* regeneracion =
            BuscarDefHabilidad(NombreInterno("RANGO_REGENERACION"));
        *tipo = ANILLO_MEDICO;
        *radio = regeneracion ? regeneracion->rangoMaximo : 0.0f;
    } else if (alcance) {
        *tipo = ANILLO_ALCANCE;
        *radio = arma->rangoMax;
    } else {
        *tipo = ANILLO_CENTURION;
        *radio = definicion->radioAccionCenturion;
    }
    return true;
}

void CDepuracionTropa::ActualizarAnillo() {
    int32_t tipo = 0;
    float radio = 0.0f;
    IEscenarioVisual* escenario = mundo ? mundo->DarEscenarioVisual() : nullptr;
    if (!escenario || !DecidirAnillo(&tipo, &radio)) {
        QuitarAnillo();
        return;
    }
    // Type and radius are fixed when the ring is created, so a change in either means destroying
    // it and making another below; a change of place alone just moves it. Comparing radii exactly
    // works because radioAnillo is a plain copy of the value used.
    if (idAnillo != -1 && (tipo != tipoAnillo || radio != radioAnillo)) {
        QuitarAnillo();
    }
    if (idAnillo == -1) {
        // Decided at creation and not part of the comparison above, so selecting or deselecting
        // the troop does not rebuild a ring whose type and radius stay the same.
        const bool marcado = tipo == ANILLO_ALCANCE || !tropa->EstaSeleccionada();
        idAnillo = escenario->CrearAnillo(posicionDibujo, radio, tipo, marcado);
        tipoAnillo = tipo;
        radioAnillo = radio;
    }
    // The ring lies on the terrain height under the drawn point, not on the troop's own y.
    const float suelo = mundo->DarAlturasTerreno().DarAltura(posicionDibujo.x, posicionDibujo.z);
    escenario->MoverAnillo(idAnillo,
                           CrearVector3(posicionDibujo.x, suelo, posicionDibujo.z));
}

void CDepuracionTropa::QuitarAnillo() {
    IEscenarioVisual* escenario = mundo ? mundo->DarEscenarioVisual() : nullptr;
    if (idAnillo != -1 && escenario) {
        escenario->DestruirAnillo(idAnillo);
    }
    idAnillo = -1;
}

// --- the shared water ring ---

TManejadorEfecto CDepuracionTropa::ObtenerOndaAgua() {
    IGestorEfectos* gestor = DarGestorEfectos();
    if (!gestor) {
        ondaAgua = TManejadorEfecto{};
        return ondaAgua;
    }
    // The stored handle is reused as long as the manager still finds its effect; otherwise a new
    // one is launched. The result can have id 0, when there is no manager or the launch fails, so
    // callers must be ready for that.
    if (ondaAgua.id != 0 && gestor->BuscarEfecto(ondaAgua)) {
        return ondaAgua;
    }
    ondaAgua = gestor->LanzarEfectoPrioridad(kEfectoOndaAgua, posicionAnterior, 0,
                                             kPrioridadEfectoCuerpo);
    cuentaOnda = 0;
    if (ondaAgua.id != 0) {
        gestor->RegistrarManejador(ondaAgua);
    }
    return ondaAgua;
}

void CDepuracionTropa::ActualizarOnda() {
    if (ondaAgua.id == 0) {
        return;
    }
    IGestorEfectos* gestor = DarGestorEfectos();
    // The effect may have ended without this body being told, so the stale handle is dropped and a
    // later ObtenerOndaAgua can launch afresh.
    if (!gestor || !gestor->BuscarEfecto(ondaAgua)) {
        ondaAgua = TManejadorEfecto{};
        cuentaOnda = 0;
    } else if (gestor->EstaActivoEfecto(ondaAgua)) {
        // Follows posicionAnterior, the point the drawn position starts its blend from, and any
        // active update restarts the idle count.
        gestor->ColocarEfecto(ondaAgua, posicionAnterior);
        cuentaOnda = 0;
    } else if (cuentaOnda++ >= kTicksOndaInactiva) {
        // The count is compared before it grows: with a limit of 3, idle updates one to three see
        // 0, 1 and 2 and keep the effect, and the fourth sees 3 and releases it.
        LiberarOnda();
    }
}

void CDepuracionTropa::LiberarOnda() {
    IGestorEfectos* gestor = DarGestorEfectos();
    if (ondaAgua.id != 0 && gestor) {
        gestor->ActivarEfecto(ondaAgua, false);
        gestor->LiberarTrasActualizaciones(ondaAgua, 0);
    }
    ondaAgua = TManejadorEfecto{};
    cuentaOnda = 0;
}

// --- status markers and the mirage mark ---

void CDepuracionTropa::ActualizarMarcadores() {
    IGestorEfectos* gestor = DarGestorEfectos();
    // When this is true, gestor and tropa are both set; the marker methods rely on it and use them
    // without testing again.
    const bool mostrar = gestor && tropa &&
                         (FlagDepuracion(DarDepuracion(), DEPURACION_VER_TODO) || LocalVeCelda());
    for (int32_t tipo = 0; tipo < kNumMarcadoresEstado; tipo++) {
        ActualizarMarcador(gestor, tipo, mostrar);
    }
    ActualizarMarcaEspejismo(gestor, mostrar);
}

bool CDepuracionTropa::CondicionMarcador(int32_t tipo) const {
    switch (tipo) {
        case MARCADOR_CURACION:
            return tropa->DarNumCuraciones() > 0;
        case MARCADOR_ROBO_MANA:
            return tropa->DarNumRobosMana() > 0;
        case MARCADOR_VISION_BLOQUEADA:
            return tropa->TieneVisionBloqueada();
        default:
            return tropa->DarUnidadesApartadas().DarNumElementos() > 0;
    }
}

void CDepuracionTropa::ActualizarMarcador(IGestorEfectos* gestor, int32_t tipo, bool mostrar) {
    TMarcadorTropa& marcador = marcadores[tipo];
    if (!mostrar) {
        LiberarMarcador(gestor, &marcador);
        return;
    }
    // A met condition refills the wait on each pass and an unmet one uses it up, so a marker does
    // not flicker when its condition drops out briefly. With a wait of 1, the first pass without
    // the condition lowers it to 0 and still refreshes the marker, and the second releases it.
    if (CondicionMarcador(tipo)) {
        if (marcador.efecto.id == 0) {
            CrearMarcador(gestor, tipo);
        }
        marcador.espera = tipo == MARCADOR_APARTADAS ? 1 : kEsperaMarcador;
    } else if (marcador.espera >= 1) {
        marcador.espera--;
    } else {
        LiberarMarcador(gestor, &marcador);
        return;
    }
    if (marcador.efecto.id != 0) {
        RefrescarMarcador(gestor, tipo);
    }
}

void CDepuracionTropa::CrearMarcador(IGestorEfectos* gestor, int32_t tipo) {
    TMarcadorTropa& marcador = marcadores[tipo];
    marcador.efecto = gestor->LanzarEfectoPrioridad(kEfectoMarcadorEstado, posicionDibujo, 0,
                                                    kPrioridadEfectoCuerpo);
    // A failed launch leaves id 0, so nothing is configured or refreshed, and the next pass that
    // meets the condition tries again.
    if (marcador.efecto.id == 0) {
        return;
    }
    TParametrosEfecto parametros;
    std::copy(std::begin(kParametrosMarcador), std::end(kParametrosMarcador), parametros.valores);
    parametros.numero = static_cast<int>(std::size(kParametrosMarcador));
    gestor->ConfigurarEfecto(marcador.efecto, tipo, parametros);
    gestor->RegistrarManejador(marcador.efecto);
}

// An id of -1 means no unit, and a handle that no longer resolves, or resolves to something other
// than a unit, also gives null. Callers can therefore hold ids of soldiers that have gone.
CUnidad* CDepuracionTropa::BuscarUnidad(int32_t id) const {
    CEnte* ente = mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoUnidad() : nullptr;
}

void CDepuracionTropa::RefrescarMarcador(IGestorEfectos* gestor, int32_t tipo) {
    TMarcadorTropa& marcador = marcadores[tipo];
    gestor->ColocarEfecto(marcador.efecto, Elevado(posicionDibujo, kAlturaMarcador));
    // Gathers one point per soldier to be marked. The pushed-aside marker keeps those that still
    // exist and are paralysed, so five listed with two paralysed give two points; the other kinds
    // mark the whole troop.
    std::vector<TVector3> sobre;
    if (tipo == MARCADOR_APARTADAS) {
        // Only the soldiers held where they stand.
        for (const CLista<int32_t>::TNodo* nodo = tropa->DarUnidadesApartadas().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            const CUnidad* unidad = BuscarUnidad(nodo->elemento);
            if (unidad && unidad->EstaParalizada()) {
                sobre.push_back(unidad->DarPosicion3D());
            }
        }
    } else {
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
            sobre.push_back(it.DarElemento()->DarPosicion3D());
        }
    }
    ColocarPuntos(gestor, &marcador, sobre);
}

void CDepuracionTropa::ColocarPuntos(IGestorEfectos* gestor, TMarcadorTropa* marcador,
                                     const std::vector<TVector3>& sobre) {
    // The effect holds the points' addresses: they leave it before the storage changes.
    if (marcador->puntos.size() != sobre.size()) {
        for (TPuntoEfecto& punto : marcador->puntos) {
            gestor->QuitarPuntoEfecto(marcador->efecto.id, &punto);
        }
        marcador->puntos.assign(sobre.size(), TPuntoEfecto{});
        for (TPuntoEfecto& punto : marcador->puntos) {
            gestor->AnyadirPuntoEfecto(marcador->efecto.id, &punto);
        }
    }
    for (size_t i = 0; i < sobre.size(); i++) {
        marcador->puntos[i].posicion = Elevado(sobre[i], kAlturaMarcador);
    }
}

void CDepuracionTropa::LiberarMarcador(IGestorEfectos* gestor, TMarcadorTropa* marcador) {
    if (marcador->efecto.id != 0 && gestor) {
        // The points are withdrawn before the list is cleared at the end, or the effect would be
        // left with addresses of freed storage.
        for (TPuntoEfecto& punto : marcador->puntos) {
            gestor->QuitarPuntoEfecto(marcador->efecto.id, &punto);
        }
        gestor->ActivarEfecto(marcador->efecto, false);
        gestor->LiberarTrasActualizaciones(marcador->efecto, 0);
    }
    marcador->efecto = TManejadorEfecto{};
    marcador->espera = 0;
    marcador->puntos.clear();
}

void CDepuracionTropa::ActualizarMarcaEspejismo(IGestorEfectos* gestor, bool mostrar) {
    const CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    const CCivilizacion* propia = tropa ? tropa->DarCivilizacion() : nullptr;
    // The mark is for the troop's own side: players who are not allied with its civilisation get
    // no hint that it is a mirage.
    if (!mostrar || !local || !propia || !CivilizacionesAliadas(propia, local) ||
        (tropa->DarFlags() & FLAG_TROPA_ESPEJISMO) == 0) {
        LiberarMarcador(gestor, &marcaEspejismo);
        return;
    }
    TManejadorEfecto& efecto = marcaEspejismo.efecto;
    if (efecto.id == 0) {
        efecto = gestor->LanzarEfectoPrioridad(kEfectoMarcadorEspejismo, posicionDibujo, 0,
                                               kPrioridadEfectoCuerpo);
        if (efecto.id == 0) {
            return;
        }
        TParametrosEfecto tamanyo;
        // The larger side of the formation sets the size, so 6 wide by 4 deep gives 6. It is
        // passed once, when the effect is created; later passes just move the mark.
        tamanyo.valores[0] = std::max(tropa->DarAnchoFormacion(), tropa->DarFondoFormacion());
        tamanyo.numero = 1;
        gestor->ConfigurarEfecto(efecto, 0, tamanyo);
        gestor->RegistrarManejador(efecto);
    }
    gestor->ColocarEfecto(efecto, Elevado(posicionDibujo, kAlturaMarcaEspejismo));
}

void CDepuracionTropa::LiberarMarcadores() {
    IGestorEfectos* gestor = DarGestorEfectos();
    for (TMarcadorTropa& marcador : marcadores) {
        LiberarMarcador(gestor, &marcador);
    }
    LiberarMarcador(gestor, &marcaEspejismo);
}

// The line to the troop its attack behaviour fights, while the player holds Shift.
void CDepuracionTropa::DibujarLineaObjetivo() {
    IEscenarioVisual* escenario = mundo ? mundo->DarEscenarioVisual() : nullptr;
    const IInterfazJuego* interfaz = DarInterfazDe(mundo);
    const CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
    // A scene implies a world and a behaviour implies a troop, so the code below uses mundo and
    // tropa without testing them.
    if (!escenario || !interfaz || !comportamiento || !interfaz->ShiftPulsado()) {
        return;
    }
    const CCivilizacion* local = mundo->DarCivilizacionLocal();
    const bool propia = tropa->DarCivilizacion() && tropa->DarCivilizacion() == local;
    // Another player's troop shows its line under the debug switch alone, and even then the
    // visibility test below still applies.
    if (!propia && !FlagDepuracion(DarDepuracion(), DEPURACION_VER_OCULTAS)) {
        return;
    }
    if (local && !tropa->EsVisiblePara(local->DarJugador())) {
        return;
    }
    // The target is held by id and looked up on each draw, so one that has disappeared or is not a
    // troop simply yields no line.
    CEnte* ente = mundo->DarTablaEntes().BuscarHandle(comportamiento->DarIdObjetivoActual());
    const CTropa* objetivo = ente ? ente->ComoTropa() : nullptr;
    const CDepuracionTropa* cuerpo = objetivo ? objetivo->DarCuerpoDepuracion() : nullptr;
    if (!cuerpo) {
        return;
    }
    // Both ends use drawn positions, so the line meets the troops where they appear on screen and
    // not at their latest simulated place.
    const TVector3 puntos[2] = {posicionDibujo, cuerpo->DarPosicionDibujo()};
    escenario->DibujarLineaRuta(puntos, 2, false, !tropa->EstaSeleccionada());
}

// --- save and load ---

int CDepuracionTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The block skips and fields must keep the same order for saving and loading. A failure
    // returns here, before any pointer is replaced or any effect released.
    if (SaltarBloqueArchivo(archivo) != 0 || CCuerpo::Serializar(archivo, contexto) != 0 ||
        archivo->SerializarVector3(&posicion) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // What this body showed belongs to the world it showed it in.
        LiberarOnda();
        QuitarAnillo();
        LiberarMarcadores();
        // Replaced after the releases above, which still need the old mundo to reach the scene
        // that holds the ring and effects.
        tropa = contexto->DarTropa();
        mundo = contexto->DarMundo();
        // The file holds a single position, so the other two are set from it and the first frame
        // after loading does not slide.
        posicionAnterior = posicionDibujo = posicion;
        if (IObjetoGrafico* grafico = DarGrafico()) {
            grafico->PonerTransformacion(TCuaternion{}, posicion);
        }
    }
    return SaltarBloqueArchivo(archivo);
}
