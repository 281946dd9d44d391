// What the selection will do, drawn on the ground while the player drags: the move preview (the
// target sprite at the press point and a sprite at each troop's planned place) and the facing
// arrow of a middle-button drag. Headless there is no scenery to draw into; the planner still
// runs, so the preview's places are the same with or without a window.
#include <algorithm>
#include <cmath>

#include "base/Vector3.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "interface/GestorEventos.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/ResolverEnte.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/PlanificadorGrupos.h"
#include "platform/KeyCodes.h"
#include "render/draw/RenderContext.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Sprites of the scenery's effect textures: the facing arrow, a planned place, the target.
constexpr int32_t kSpriteFlecha = 3;
constexpr int32_t kSpritePuesto = 4;
constexpr int32_t kSpriteObjetivo = 5;
constexpr float kCeldaSprite[4] = {0.0f, 0.0f, 1.0f, 1.0f};
constexpr float kTamanoObjetivo = 1.5f;
constexpr float kTamanoPuesto = 0.8f;
constexpr float kTolerancia = 1e-6f;
constexpr float kEscalaFlecha = 0.005f;
constexpr float kFlechaMinima = 0.35f;
constexpr float kFlechaMaxima = 1.5f;
// The planner's options of a preview: the row width is the interface's parameter; Shift places
// the formations' centres; a facing drag gives the heading.
constexpr int32_t kOpcionesPrevia = OPCION_PLAN_ANCHO_FILA;

CEscenarioVisual* Escenario(CMundo& mundo) {
    return dynamic_cast<CEscenarioVisual*>(mundo.DarEscenarioVisual());
}

void DibujarSprite(CMundo& mundo, CRenderContext* contexto, int32_t sprite,
                   const TVector3& posicion, float tamano, float angulo) {
    CEscenarioVisual* escenario = Escenario(mundo);
    if (escenario == nullptr || contexto == nullptr) return;
    escenario->DibujarMarca(contexto, posicion, kCeldaSprite, tamano, angulo, true,
                            escenario->DarTexturaFX(sprite));
}

bool Distinto(float a, float b) {
    return std::fabs(a - b) > kTolerancia;
}

}  // namespace

// Only while a move or build is dragged over the map with troops the local player owns.
bool CInterfazJuego::PreviaActiva() const {
    CMundo* mundo = DarMundo();
    if (!HayMundo() || gestorEventos == nullptr) return false;
    if ((flags & (IJ_CINEMASCOPE | IJ_PULSACION_ANULADA)) != 0) return false;
    const bool izquierdo = gestorEventos->BotonIzqAbajo() &&
                           (modoOrden == ARMADA_MOVER || modoOrden == ARMADA_CONSTRUIR);
    if (!gestorEventos->BotonDerAbajo() && !izquierdo) return false;
    const TPuntoRaton raton = DarRaton();
    if (PanelContiene(float(raton.x), float(raton.y))) return false;
    if (DepuracionActiva(DEPURACION_VER_OCULTAS)) return true;
    const CCivilizacion* local = mundo->DarCivilizacionLocal();
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    return std::all_of(tropas.begin(), tropas.end(),
                       [&](const CTropa* tropa) { return tropa->DarCivilizacion() == local; });
}

void CInterfazJuego::DibujarPrevia(CRenderContext* contexto) {
    if (!PreviaActiva()) return;
    const TPuntoRaton raton = DarRaton();
    TResultadoPicking bajo;
    DarElementoBajoPunto(float(raton.x), float(raton.y), &bajo);
    float rumbo = 0.0f;
    const bool orientado =
        bajo.valido && ArrastreOrientacion(TVector2D{bajo.punto[0], bajo.punto[1]}, &rumbo);
    const bool enSuelo = resultadoPulsacion.tipo == PICKING_SUELO;
    const size_t numero = seleccion.size();
    if (numero <= 1 && !(orientado && numero == 1) && enSuelo) return;
    PlanificarPrevia(orientado, rumbo);
    CMundo& mundo = *DarMundo();
    const TVector3 pulsado =
        CrearVector3(resultadoPulsacion.punto[0], resultadoPulsacion.punto[2],
                     resultadoPulsacion.punto[1]);
    if (enSuelo && !TodasConMarcaCerebro()) {
        DibujarSprite(mundo, contexto, kSpriteObjetivo, pulsado, kTamanoObjetivo, rumbo);
    }
    if (numero <= 1 && enSuelo) return;
    for (const TPuntoPrevio& puesto : posicionesPrevias) {
        const TVector3 posicion = CrearVector3(puesto.x, AlturaPuesto(puesto), puesto.z);
        DibujarSprite(mundo, contexto, kSpritePuesto, posicion, kTamanoPuesto, rumboPrevio);
    }
}

// The planner runs again only when the press point, the heading or the tick changed.
void CInterfazJuego::PlanificarPrevia(bool orientado, float rumbo) {
    const float x = resultadoPulsacion.punto[0];
    const float z = resultadoPulsacion.punto[1];
    if (!Distinto(x, puntoPrevio[0]) && !Distinto(z, puntoPrevio[1]) &&
        !Distinto(rumbo, rumboPrevio) && tickPrevio == int32_t(tick)) {
        return;
    }
    CListaMiembros miembros;
    for (const TRefEnte* ref : seleccion) {
        if (ref->tipo == REF_ESTRUCTURA) continue;
        static_cast<void>(miembros.Anyadir(
            TMiembroGrupo{ref->id, ref->tipo == REF_TROPA ? MIEMBRO_TROPA : MIEMBRO_UNIDAD}));
    }
    TOpcionesPlan opciones;
    opciones.flags = kOpcionesPrevia | (ShiftPulsado() ? OPCION_PLAN_CENTRO_FORMACION : 0) |
                     (orientado ? OPCION_PLAN_ORIENTACION : 0);
    opciones.orientacion = orientado ? rumbo : 0.0f;
    opciones.anchoFila = parametroPlanificador;
    const auto* muralla = static_cast<const CMuralla*>(resultadoPulsacion.muralla);
    const TDestinoPlan destino{x, z, muralla != nullptr ? muralla->id : -1};
    CListaPuntosPlan puntos;
    CPlanificadorGrupos& planificador = DarMundo()->DarPlanificadorGrupos();
    planificador.PonerListaLlamador(&miembros);
    rumboPrevio = planificador.EstaInicializado()
                      ? planificador.Planificar(destino, &puntos, &opciones)
                      : 0.0f;
    planificador.PonerListaLlamador(nullptr);
    posicionesPrevias.clear();
    for (auto* nodo = puntos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        posicionesPrevias.push_back(
            TPuntoPrevio{nodo->elemento.x, nodo->elemento.z, nodo->elemento.etiqueta});
    }
    puntoPrevio[0] = x;
    puntoPrevio[1] = z;
    tickPrevio = int32_t(tick);
}

// Every selection entry is a troop (a soldier gives its troop) whose brain has its standing
// mark; a structure answers false.
bool CInterfazJuego::TodasConMarcaCerebro() const {
    if (seleccion.empty()) return false;
    return std::all_of(seleccion.begin(), seleccion.end(), [this](const TRefEnte* ref) {
        const CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        return tropa != nullptr && tropa->DarCerebro() != nullptr &&
               tropa->DarCerebro()->EstaDetenido();
    });
}

// A place on a wall section stands at its walk's height, any other on the terrain.
float CInterfazJuego::AlturaPuesto(const TPuntoPrevio& puesto) const {
    CMundo* mundo = DarMundo();
    if (puesto.idMuralla != -1) {
        if (const CMuralla* muralla = mundo->DarMapa().DarMurallaPorId(puesto.idMuralla)) {
            return muralla->alturaPaseo;
        }
    }
    return mundo->DarAlturasTerreno().DarAltura(puesto.x, puesto.z);
}

void CInterfazJuego::PonerArrastreCentral(const TVector2D& inicio, const TVector2D& vector) {
    inicioArrastreCentral = inicio;
    vectorArrastreCentral = vector;
}

// The arrow of a middle-button drag starts at the drag's start and points along the drag, as
// large as the drag is long within its bounds.
void CInterfazJuego::DibujarFlechaOrientacion(CRenderContext* contexto) {
    if (!flechaOrientacion || gestorEventos == nullptr || !gestorEventos->BotonCentralAbajo() ||
        !CamaraEnModoJuego() || !MuestraPantallaJuego() || !HayMundo() || contexto == nullptr) {
        return;
    }
    const TVector2D vector = vectorArrastreCentral;
    const float largo = std::sqrt(vector.x * vector.x + vector.z * vector.z);
    const TVector2D unidad =
        largo < kTolerancia ? TVector2D{} : TVector2D{vector.x / largo, vector.z / largo};
    CMundo& mundo = *DarMundo();
    const TVector2D inicio = inicioArrastreCentral;
    const TVector3 desde = CrearVector3(
        inicio.x, mundo.DarAlturasTerreno().DarAltura(inicio.x, inicio.z), inicio.z);
    const TVector3 hasta = CrearVector3(inicio.x + unidad.x, desde.y, inicio.z + unidad.z);
    TPuntoPantalla a;
    TPuntoPantalla b;
    if (!contexto->ProyectarPunto(desde, &a) || !contexto->ProyectarPunto(hasta, &b)) return;
    if (!Distinto(a.x, b.x) && !Distinto(a.y, b.y)) return;
    const float tamano = std::clamp(largo * kEscalaFlecha, kFlechaMinima, kFlechaMaxima);
    DibujarSprite(mundo, contexto, kSpriteFlecha, desde, tamano, std::atan2(b.y - a.y, b.x - a.x));
}
