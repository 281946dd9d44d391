/*
 * Spreads a battalion's troops over the defence posts of a village and keeps that layout up to
 * date. Paso drives a phase machine: planning runs one step per call (create posts, share
 * percentages, assign troops, compute places), then the battalion is sent, waits in place and is
 * watched while an action is under way. The posts live only during a planning pass; plazas,
 * defensoresTorres and tropasPuestos outlive it, so a later pass can compare and keep the old
 * layout. Enlazar must come first, since the world is reached through the battalion.
 */
#include "ai/tactics/DistribucionPueblo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "defs/DefEstructura.h"
#include "map/PlanificadorGrupos.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaAlturas.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The share weights: a post's weight plus this.
constexpr float kPesoBasePuesto = 15.0f;
// Posts this far above the weakest are left alone.
constexpr float kMargenDescarte = 10000.0f;
// Every post's need is measured below the strongest by this much, so none is zero.
constexpr float kMargenNecesidad = 1000.0f;
// A change of mismatch below this keeps the placements.
constexpr int32_t kCambioDesajuste = 3000;
// The greedy score: distance factor bounds and the speed scale around the slowest walk.
constexpr float kDistanciaCerca = 10.0f;
constexpr float kDistanciaLejos = 30.0f;
// With these two figures the slowness term is 1 at a speed of 0.04 and falls to 0 at about 0.16,
// since 0.12 * 8.333334 is 1.
constexpr float kVelocidadBase = 0.04f;
constexpr float kFactorVelocidad = 8.333334f;
// The group planner's places around a post.
constexpr float kRadioMinimoPuesto = 8.0f;
constexpr float kToleranciaPlanPuesto = 2.5f;
constexpr int32_t kModoPlanPuesto = 31;
// How a troop is tied to a tower it may defend: assigned to it or inside it, whoever owns it.
constexpr uint32_t kFlagsEstructuraDefensor = 15;
// Least bytes of a saved post: its fixed fields and three counts.
constexpr int64_t kBytesPuesto = 63;
// The kind marks of the AI record's four triangle lists: normal, forest, shore, both.
constexpr bool kListaBosque[kNumListasTernasPueblo] = {false, true, false, true};
constexpr bool kListaOrilla[kNumListasTernasPueblo] = {false, false, true, true};

// The planner's row of each troop type: front, ranged, machines and support.
struct TLineaTipo {
    const char* tipo;
    int32_t linea;
};
// Rows are matched to troops by interned type name when a post is planned. A type absent from this
// table reaches the planner without a row from here.
constexpr TLineaTipo kLineasTipos[] = {
    {"PIQUERO", 0}, {"INFANTERIA_PESADA", 0}, {"CABALLERIA_PESADA", 0},
    {"INFANTERIA_LIGERA", 0}, {"GLADIADOR", 0},
    {"CABALLERIA_ARQUERA", 1}, {"ARQUERO", 1}, {"HONDERO", 1},
    {"ARIETE", 2}, {"TORRE_ASALTO", 2}, {"CATAPULTA", 2}, {"BALLESTA_MOVIL", 2},
    {"ESCALA", 2}, {"CENTURION", 2}, {"CENTURION_A_PIE", 2}, {"MEDICO", 2},
};

// A post stands at the third corner of its triangle, not at its centre. Distances, headings and
// the lowest influence point all use that same corner, so they must change together.
TVector2D PosicionPuesto(const TPuestoDefensa& puesto) {
    return CrearVector2D(static_cast<float>(puesto.area.x3), static_cast<float>(puesto.area.y3));
}

// Normal means neither closed forest nor shore. Towers are tied only to such posts, which keeps
// their defenders' power out of the posts with entry limits.
bool EsPuestoNormal(const TPuestoDefensa& puesto) {
    return !puesto.marcaA && !puesto.marcaB;
}

// The influence value under a corner; 0 off the map.
float InfluenciaEn(const CMapaInfluencia* mapa, int32_t x, int32_t y) {
    float valor = 0.0f;
    // A missing map and a point the map refuses give the same 0, so callers can average corners
    // without checking each one.
    if (!mapa ||
        !mapa->DarValorEnPunto(CrearVector2D(static_cast<float>(x), static_cast<float>(y)),
                               &valor)) {
        return 0.0f;
    }
    return valor;
}

// Each mark is a separate demand: a post with both needs a troop able to enter closed forest and
// the shore, while a normal post takes any troop.
bool PuedeTomarPuesto(const TPuestoDefensa& puesto, const CTropa* tropa) {
    return !(puesto.marcaA && !PuedeEntrarBosqueCerrado(tropa)) &&
           !(puesto.marcaB && !PuedeEntrarOrilla(tropa));
}

// The union of the troops' classes: a cell one of them may not stand on is refused.
TClaseMovimiento ClaseUnion(const CLista<int32_t>& handles, CMundo* mundo) {
    // The masks are joined with OR, so adding a troop can only make the search stricter. Handles
    // whose movement class can't be read add nothing.
    TClaseMovimiento unionClases;
    for (const auto* nodo = handles.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TClaseMovimiento clase;
        if (DarClaseMovimientoTropa(BuscarTropaViva(mundo, nodo->elemento), &clase)) {
            unionClases.mascaraCasilla |= clase.mascaraCasilla;
            unionClases.mascaraTerreno |= clase.mascaraTerreno;
            unionClases.variante |= clase.variante;
        }
    }
    return unionClases;
}

// The point moved to the nearest cell the troops may all stand on, then planned for them; each
// place goes to the placements with the heading.
void Planificar(CMundo* mundo, const CLista<int32_t>& handles, TVector2D punto,
                const TOpcionesPlan* opciones, float rumbo, CLista<TTropaEnPosicion>* plazas) {
    // The search rewrites punto, the local copy, so the planner must be called after it and the
    // caller keeps its own position.
    const TClaseMovimiento clase = ClaseUnion(handles, mundo);
    (void)BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                        clase.variante != 0, mundo->DarMapa(), &punto);
    CListaPuntosPlan puntos;
    (void)mundo->DarPlanificadorGrupos().PlanificarTropas(TDestinoPlan{punto.x, punto.z, -1},
                                                          &handles, &puntos, opciones);
    // Places are paired with troops by position in the two lists. If the planner returns fewer
    // points than there are troops, the last troops get no place.
    const auto* plaza = puntos.DarCabeza();
    for (const auto* nodo = handles.DarCabeza(); nodo && plaza;
         nodo = nodo->siguiente, plaza = plaza->siguiente) {
        (void)plazas->Anyadir(TTropaEnPosicion{
            nodo->elemento, CrearVector2D(plaza->elemento.x, plaza->elemento.z), rumbo});
    }
}

// Drops every entry of the troop.
template <class T>
void QuitarEntradasDe(CLista<T>* lista, int32_t idTropa) {
    for (auto* nodo = lista->DarCabeza(); nodo;) {
        // The next node is read before the removal, because the current one may no longer be used
        // afterwards.
        auto* siguiente = nodo->siguiente;
        if (nodo->elemento.idTropa == idTropa) {
            lista->QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// The troops of the list that are still troops, in order.
void HandlesVivos(CMundo* mundo, const CLista<int32_t>& tropas, CLista<int32_t>* vivos) {
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (BuscarTropaViva(mundo, nodo->elemento)) {
            (void)vivos->Anyadir(nodo->elemento);
        }
    }
}

}  // namespace

// Gives the larger share to the posts with the lower value. Two posts with area.valor 0 and values
// 0 and 4000 weigh 15 each, so their parts are 0.5 * -5000 = -2500 and 0.5 * -1000 = -500; of the
// total -3000 they get 83 and 16 percent. Truncation can leave the sum below 100.
void RepartirPorcentajesPuestos(CLista<TPuestoDefensa*>* puestos) {
    if (!puestos->DarCabeza()) {
        return;
    }
    OrdenarListaIA(puestos, [](const TPuestoDefensa* p) { return p->valor; });
    // Relies on the sort leaving the lowest value at the head; the discard test below measures
    // every post from it.
    const float minimo = puestos->DarCabeza()->elemento->valor;
    float maximo = -FLT_MAX;
    float sumaPesos = 0.0f;
    for (auto* nodo = puestos->DarCabeza(); nodo; nodo = nodo->siguiente) {
        TPuestoDefensa* puesto = nodo->elemento;
        puesto->porcentaje = 0;
        // With a lowest value of 500, a post at 10500 still takes part and one at 10501 is
        // discarded. The lowest post itself always passes, so at least one remains.
        puesto->marcaC = puesto->valor - minimo > kMargenDescarte;
        if (!puesto->marcaC) {
            maximo = std::max(maximo, puesto->valor);
            sumaPesos += static_cast<float>(puesto->area.valor) + kPesoBasePuesto;
        }
    }
    // The percentages were already set to 0 in the loop above, so leaving here means that no post
    // asks for troops.
    if (sumaPesos <= 0.0f) {
        return;  // weights that cancel out leave no share to give
    }
    std::vector<float> partes;
    float total = 0.0f;
    for (auto* nodo = puestos->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TPuestoDefensa* puesto = nodo->elemento;
        // The bracket is at most -1000, because no remaining post exceeds maximo. With positive
        // weights the parts and their total are both negative, and dividing one by the other gives
        // a positive percentage.
        const float parte =
            puesto->marcaC ? 0.0f
                           : (static_cast<float>(puesto->area.valor) + kPesoBasePuesto) /
                                 sumaPesos * (puesto->valor - maximo - kMargenNecesidad);
        partes.push_back(parte);
        total += parte;
    }
    if (total == 0.0f) {
        return;
    }
    // partes was filled in list order, discarded posts included, so the index must advance on
    // skipped posts too.
    size_t i = 0;
    for (auto* nodo = puestos->DarCabeza(); nodo; nodo = nodo->siguiente, ++i) {
        if (!nodo->elemento->marcaC) {
            nodo->elemento->porcentaje = static_cast<int32_t>(partes[i] * 100.0f / total);
        }
    }
}

void FijarPotenciasDeseadas(CLista<TPuestoDefensa*>* puestos, int32_t potenciaGrupo) {
    for (auto* nodo = puestos->DarCabeza(); nodo; nodo = nodo->siguiente) {
        TPuestoDefensa* puesto = nodo->elemento;
        // The integer division comes first: a group of 1250 with a 30 percent share gives 12 * 30
        // = 360. It also keeps the product small for large groups.
        puesto->potenciaDeseada = puesto->marcaC ? 0 : potenciaGrupo / 100 * puesto->porcentaje;
    }
}

// Grows from 0 to 1 in two slopes that meet at the bounds: 10 gives 0.7, 20 gives 0.85, and from
// 30 on it is 1, where distance no longer tells candidates apart.
float FactorDistanciaPuesto(float distancia) {
    if (distancia <= kDistanciaCerca) {
        return 0.07f * distancia;
    }
    if (distancia <= kDistanciaLejos) {
        return (distancia - kDistanciaCerca) * 0.015f + 0.7f;
    }
    return 1.0f;
}

// Adds the post's unmet need to a closeness bonus that counts more for slow troops. With 500
// wanted, none sent and a group of 1000, need is 1; a troop of speed 0.04 at distance 10 adds 1 *
// 0.3, for a score of 1.3. A post sent more than it wants has negative need. potenciaGrupo must
// not be zero.
float PuntuarCandidato(const TPuestoDefensa& puesto, float velocidad, float distancia,
                       int32_t potenciaGrupo) {
    const float necesidad = static_cast<float>(puesto.potenciaDeseada - puesto.potenciaEnviada) /
                            static_cast<float>(potenciaGrupo) * 2.0f;
    const float lentitud = 1.0f - (velocidad - kVelocidadBase) * kFactorVelocidad;
    return necesidad + lentitud * (1.0f - FactorDistanciaPuesto(distancia));
}

// --- references and lifecycle ---

void CDistribucionPueblo::Enlazar(IGestorDistribucion* nuevoGestor, CBatallon* nuevoBatallon,
                                  CCerebroIA* nuevoCerebro, int32_t nuevoPueblo,
                                  int32_t nuevoValorDuenyo) {
    gestor = nuevoGestor;
    batallon = nuevoBatallon;
    cerebro = nuevoCerebro;
    idPueblo = nuevoPueblo;
    valorDuenyo = nuevoValorDuenyo;
    // Must come last: the lookup uses idPueblo and reaches the world through the battalion just
    // stored.
    BuscarDatosPueblo(DarMundo());
}

// Starts over with the same links. The countdown is set after End, which resets the whole state;
// with 3, planning begins on the third Paso that reaches the countdown, and with 0 it does not
// begin by itself.
void CDistribucionPueblo::Reiniciar(int32_t cuentaAtras) {
    End();
    estado.cuentaAtras = cuentaAtras;
    BuscarDatosPueblo(DarMundo());
}

// Clears the layout and the state but keeps the manager, battalion, brain and village, which is
// what lets Reiniciar go on without a new Enlazar.
void CDistribucionPueblo::End() {
    LiberarPuestos();
    plazas.Vaciar();
    defensoresTorres.Vaciar();
    sobrantes.Vaciar();
    tropasPuestos.Vaciar();
    estado = TEstadoDistribucion{};
    // Set so that CalcularPlazas builds places unless AsignarTropas decides otherwise.
    distribuyendo = true;
    ultimoDesajuste = 0;
    influenciaMinima = 0.0f;
    puntoMinimo = TVector2D{};
    rehacer = false;
}

// The list holds bare pointers to posts created with new, so each post is deleted before its node
// is dropped.
void CDistribucionPueblo::LiberarPuestos() {
    while (auto* nodo = puestos.DarCabeza()) {
        delete nodo->elemento;
        puestos.QuitarNodo(nodo);
    }
}

CMundo* CDistribucionPueblo::DarMundo() const {
    return batallon ? batallon->DarMundo() : nullptr;
}

// Leaves datosPueblo null when any link of the chain is missing. The record belongs to the map
// data and is only borrowed here, so it is looked up again at each planning pass.
void CDistribucionPueblo::BuscarDatosPueblo(CMundo* mundo) {
    const CDatosIAMision* datosIA = mundo ? mundo->DarDatosIA() : nullptr;
    const CDatosIAMapa* datosMapa = datosIA ? datosIA->DarDatosMapa() : nullptr;
    datosPueblo = datosMapa ? datosMapa->DarDatosPueblo(idPueblo) : nullptr;
}

// The flag makes AsignarTropas redo the layout whatever the mismatch, and the countdown of 1 makes
// the next Paso act on it. While planning or watching, no pass is started by the countdown, but
// the flag stays set until an assignment uses it.
void CDistribucionPueblo::MarcarRehacer() {
    rehacer = true;
    if (estado.fase != FASE_DISTRIBUCION_PARADA) {
        estado.cuentaAtras = 1;
    }
}

// Clears the lists that outlive a planning pass. An entry left in plazas or defensoresTorres would
// be sent to the battalion again whenever a pass keeps the old layout.
void CDistribucionPueblo::QuitarTropa(int32_t idTropa) {
    QuitarEntradasDe(&tropasPuestos, idTropa);
    QuitarEntradasDe(&plazas, idTropa);
    QuitarEntradasDe(&defensoresTorres, idTropa);
}

// --- the phase machine ---

void CDistribucionPueblo::Paso() {
    if (!batallon || !gestor) {
        return;
    }
    batallon->Update();
    if (!gestor->HayTropasGestionadas()) {
        gestor->Abortar();
        return;
    }
    // Only an abort (nobody to manage, the village lost) is undone: a tactic its owner finished
    // stays finished, so that the owner sees it end.
    if (gestor->EstaAbortada()) {
        gestor->Reanudar();
    }
    // The test reads the value before the decrement, so only a countdown of exactly 1 fires; 0 or
    // less keeps falling until something sets it. During planning or watching it is just reloaded,
    // so a pass under way is not restarted.
    if (estado.cuentaAtras-- == 1) {
        if (estado.fase != FASE_DISTRIBUCION_PLANIFICANDO &&
            estado.fase != FASE_DISTRIBUCION_VIGILANDO) {
            EmpezarPlanificacion();
        }
        estado.cuentaAtras = kCuentaAtrasDistribucion;
    }
    // Runs after the countdown, so a pass started just above does its first step in this same
    // call.
    PasoFase();
}

void CDistribucionPueblo::EmpezarPlanificacion() {
    estado.fase = FASE_DISTRIBUCION_PLANIFICANDO;
    estado.paso = PASO_CREAR_PUESTOS;
}

void CDistribucionPueblo::PasoFase() {
    switch (estado.fase) {
        case FASE_DISTRIBUCION_PLANIFICANDO:
            PasoPlanificacion();
            break;
        case FASE_DISTRIBUCION_COLOCANDO:
        case FASE_DISTRIBUCION_COLOCADA:
            PasoColocando();
            break;
        case FASE_DISTRIBUCION_VIGILANDO:
            PasoVigilando();
            break;
        default:
            break;
    }
}

// One step per call spreads the work over several Paso calls. The increment relies on the step
// constants being consecutive in this order; the value after the last one falls to the default,
// which sends the troops.
void CDistribucionPueblo::PasoPlanificacion() {
    switch (estado.paso) {
        case PASO_CREAR_PUESTOS: CrearPuestos(); break;
        case PASO_REPARTIR_PORCENTAJES: RepartirPorcentajes(); break;
        case PASO_ASIGNAR_TROPAS: AsignarTropas(); break;
        case PASO_CALCULAR_PLAZAS: CalcularPlazas(); break;
        default:
            IniciarAccion();
            estado.fase = FASE_DISTRIBUCION_COLOCANDO;
            return;
    }
    estado.paso++;
}

// Sends whatever plazas and defensoresTorres hold. After a pass that kept the layout these are the
// earlier places, so troops that strayed are ordered back to them.
void CDistribucionPueblo::IniciarAccion() {
    batallon->EnviarTropasADestinos(&plazas, &defensoresTorres, 0);
    batallon->IniciarAccion();
}

// Phases 2 and 3: the group engaged means a fight, which the centurion may have to join.
void CDistribucionPueblo::PasoColocando() {
    if (batallon->HayAccionEnMarcha()) {
        if (gestor->DebeAyudarCenturion()) {
            gestor->CenturionAlCombate();
        }
        estado.fase = FASE_DISTRIBUCION_VIGILANDO;
    } else if (estado.fase == FASE_DISTRIBUCION_COLOCANDO && batallon->HaTerminadoAccion()) {
        // Once the troops have arrived, the battalion gets a wait order as a new action. The phase
        // change keeps this from being repeated on each call; the group then stays put until the
        // countdown starts another pass or an action is found under way.
        batallon->Esperar(true);
        batallon->IniciarAccion();
        estado.fase = FASE_DISTRIBUCION_COLOCADA;
    }
}

// Stays here while the action lasts. When it ends, planning starts without waiting for the
// countdown, which is reloaded; the first step runs on the next Paso, as this one has already
// chosen its phase.
void CDistribucionPueblo::PasoVigilando() {
    if (!batallon->HayAccionEnMarcha()) {
        estado.cuentaAtras = kCuentaAtrasDistribucion;
        EmpezarPlanificacion();
        return;
    }
    if (gestor->DebeAyudarCenturion()) {
        gestor->CenturionAlCombate();
    }
    if (!gestor->PuedeTrabajar()) {
        gestor->SoltarConstructores();
        gestor->SoltarReparadores();
    }
    gestor->CenturionProtegido();
}

// --- step 1: posts ---

void CDistribucionPueblo::CrearPuestos() {
    LiberarPuestos();
    BuscarDatosPueblo(DarMundo());
    if (!datosPueblo) {
        return;
    }
    CMapaInfluencia* mapa = cerebro ? cerebro->DarMapaInfluencia() : nullptr;
    // The map is refreshed before it is sampled. Without a map every corner reads 0, so all posts
    // tie.
    if (mapa) {
        mapa->ActualizarConObjetivos(true, std::vector<int32_t>{valorDuenyo});
    }
    // Stays at FLT_MAX when the record has no triangles, and puntoMinimo then keeps its previous
    // value.
    influenciaMinima = FLT_MAX;
    int32_t indice = 0;
    for (int lista = 0; lista < kNumListasTernasPueblo; ++lista) {
        for (const TTernaCasillas& terna : datosPueblo->ternas[lista]) {
            const float influencia = (InfluenciaEn(mapa, terna.x1, terna.y1) +
                                      InfluenciaEn(mapa, terna.x2, terna.y2) +
                                      InfluenciaEn(mapa, terna.x3, terna.y3)) *
                                     0.33333334f;
            if (influencia < influenciaMinima) {
                influenciaMinima = influencia;
                puntoMinimo = CrearVector2D(static_cast<float>(terna.x3),
                                            static_cast<float>(terna.y3));
            }
            auto* puesto = new (std::nothrow) TPuestoDefensa;
            if (!puesto) {
                return;
            }
            // Numbers the posts through the four lists in record order. Sorting moves posts within
            // the list and each pass frees them, so this number, not the position, is what
            // tropasPuestos keeps to recognise the same post later.
            puesto->clave = indice++;
            puesto->area = terna;
            puesto->marcaA = kListaBosque[lista];
            puesto->marcaB = kListaOrilla[lista];
            puesto->valor = influencia;
            (void)puesto->valores.Init(0, kPasoVectorDinamico);
            // The list takes ownership only if the insertion succeeds; otherwise the post is
            // deleted here. Its number is spent either way, so the following posts keep theirs.
            if (!puestos.Anyadir(puesto)) {
                delete puesto;
            }
        }
    }
}

// --- step 2: shares ---

void CDistribucionPueblo::RepartirPorcentajes() {
    RepartirPorcentajesPuestos(&puestos);
}

// --- step 3: assignment ---

std::vector<CTropa*> CDistribucionPueblo::MiembrosVivos() const {
    std::vector<CTropa*> miembros;
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = BuscarTropaViva(DarMundo(), nodo->elemento->idTropa)) {
            miembros.push_back(tropa);
        }
    }
    return miembros;
}

// Compares squared distances, which gives the same order without a root. On a tie the first in the
// list wins, and the result is null when there are no normal posts.
TPuestoDefensa* CDistribucionPueblo::PuestoNormalMasCercano(const TVector2D& punto) const {
    TPuestoDefensa* mejor = nullptr;
    float mejorDistancia = 0.0f;
    for (auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!EsPuestoNormal(*nodo->elemento)) {
            continue;
        }
        const float d = DistanciaPlano2(PosicionPuesto(*nodo->elemento), punto);
        if (!mejor || d < mejorDistancia) {
            mejor = nodo->elemento;
            mejorDistancia = d;
        }
    }
    return mejor;
}

// Searches by clave because RepartirPorcentajesPuestos has reordered the list.
TPuestoDefensa* CDistribucionPueblo::BuscarPuesto(int32_t indice) const {
    for (auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->clave == indice) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

bool CDistribucionPueblo::EsDefensorTorre(int32_t idTropa) const {
    for (const auto* nodo = defensoresTorres.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.idTropa == idTropa) {
            return true;
        }
    }
    return false;
}

// Adds up, over all posts, the gap between wanted power and the power that the earlier layout
// holds there now. Posts wanting 500 and 300 that hold 400 and 350 give 100 + 50 = 150. Tower
// defenders count for the normal post nearest their tower, as in SumarDefensoresTorres. It also
// removes dead troops from tropasPuestos.
int32_t CDistribucionPueblo::DesajusteActual() {
    CMundo* mundo = DarMundo();
    // Runs parallel to the current order of puestos, which must not change while this function
    // works. A null post passed to sumar matches no entry and adds nothing.
    std::vector<int64_t> colocada(static_cast<size_t>(puestos.DarNumElementos()), 0);
    auto sumar = [&](const TPuestoDefensa* puesto, const CTropa* tropa) {
        size_t i = 0;
        for (auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente, ++i) {
            if (nodo->elemento == puesto) colocada[i] += PotenciaTropa(tropa);
        }
    };
    for (auto* nodo = tropasPuestos.DarCabeza(); nodo;) {
        auto* siguiente = nodo->siguiente;
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento.idTropa);
        if (!tropa) {
            tropasPuestos.QuitarNodo(nodo);
        } else {
            sumar(BuscarPuesto(nodo->elemento.indicePuesto), tropa);
        }
        nodo = siguiente;
    }
    for (const auto* nodo = defensoresTorres.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento.idTropa);
        const CEnte* torre = mundo ? mundo->DarTablaEntes().BuscarHandle(
                                         nodo->elemento.idEstructura)
                                   : nullptr;
        if (tropa && torre) {
            sumar(PuestoNormalMasCercano(torre->DarPosicion2D()), tropa);
        }
    }
    int64_t desajuste = 0;
    size_t i = 0;
    for (auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente, ++i) {
        desajuste += std::llabs(nodo->elemento->potenciaDeseada - colocada[i]);
    }
    // Summed in 64 bits and capped, so that the conversion to 32 bits cannot wrap.
    return static_cast<int32_t>(std::min<int64_t>(desajuste, INT32_MAX));
}

void CDistribucionPueblo::AsignarTropas() {
    if (!puestos.DarCabeza()) {
        return;
    }
    const int32_t potenciaGrupo = batallon->DarPotencia();
    FijarPotenciasDeseadas(&puestos, potenciaGrupo);
    // Must precede the test below: it drops dead troops from tropasPuestos, so a layout whose
    // troops have all died counts as empty and is redone.
    const int32_t desajuste = DesajusteActual();
    // The mismatch is compared with the one left by the last layout, not with zero, since a layout
    // seldom fits exactly. If that one was 2000, a present value of 4999 keeps the places and 5000
    // redoes them.
    distribuyendo = rehacer || !tropasPuestos.DarCabeza() ||
                    std::abs(desajuste - ultimoDesajuste) >= kCambioDesajuste;
    if (!distribuyendo) {
        return;
    }
    plazas.Vaciar();
    rehacer = false;
    const std::vector<CTropa*> miembros = MiembrosVivos();
    // Towers come first: their defenders are left out of the candidates below, and their power
    // must already count in the posts before candidates are scored.
    AsignarTorres(miembros);
    SumarDefensoresTorres();
    std::vector<CTropa*> candidatos;
    for (CTropa* tropa : miembros) {
        if (EsDefensorTorre(tropa->DarHandle())) {
            continue;
        }
        // A troop without power can't reduce any post's need, so it goes straight to the gathering
        // point with the leftovers.
        if (PotenciaTropa(tropa) == 0) {
            (void)sobrantes.Anyadir(tropa->DarHandle());
        } else {
            candidatos.push_back(tropa);
        }
    }
    RepartirCandidatos(candidatos, potenciaGrupo);
}

// Only outsiders take up room. A battalion troop already inside is not subtracted, because
// ElegirDefensor can choose it for that place: with room for 3, one outsider and one member
// inside, 2 places are returned. The troop boarding at the moment is counted by the same rule.
int32_t CDistribucionPueblo::PlazasLibresTorre(const CEstructura& torre) const {
    const TDefEstructura* definicion = torre.DarDefEstructura();
    int32_t libres = definicion ? definicion->maxTropas : 0;
    const COcupacion* ocupacion = torre.DarOcupacion();
    if (!ocupacion) {
        return libres;
    }
    for (const auto* nodo = ocupacion->DarOcupantes().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento && !batallon->ContieneTropa(nodo->elemento->idTropa)) {
            libres--;
        }
    }
    const int32_t embarcando = ocupacion->DarIdEmbarcando();
    if (BuscarTropaViva(DarMundo(), embarcando) && !batallon->ContieneTropa(embarcando)) {
        libres--;
    }
    return libres;
}

// The troop kept from the previous pass, else a member tied to the tower, else the nearest
// free ranged member that fits inside.
CTropa* CDistribucionPueblo::ElegirDefensor(const CEstructura& torre,
                                            const std::vector<CTropa*>& miembros,
                                            const CLista<TTropaEnEstructura>& anteriores) const {
    // Reads defensoresTorres as it grows, so a troop chosen for one place is not chosen again for
    // the next.
    auto libre = [&](const CTropa* tropa) { return !EsDefensorTorre(tropa->DarHandle()); };
    for (const auto* nodo = anteriores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.idEstructura != torre.DarHandle()) {
            continue;
        }
        for (CTropa* tropa : miembros) {
            if (tropa->DarHandle() == nodo->elemento.idTropa && libre(tropa)) {
                return tropa;
            }
        }
    }
    for (CTropa* tropa : miembros) {
        if (libre(tropa) && DarEstructuraDeTropa(tropa, DarMundo(), kFlagsEstructuraDefensor) ==
                                &torre) {
            return tropa;
        }
    }
    CTropa* mejor = nullptr;
    float mejorDistancia = 0.0f;
    for (CTropa* tropa : miembros) {
        if (!libre(tropa) || !EsTropaDeDistancia(tropa) || !tropa->EsCategoriaCarga0()) {
            continue;
        }
        const float d = DistanciaPlano2(tropa->DarPosicion2D(), torre.DarPosicion2D());
        if (!mejor || d < mejorDistancia) {
            mejor = tropa;
            mejorDistancia = d;
        }
    }
    return mejor;
}

void CDistribucionPueblo::AsignarTorres(const std::vector<CTropa*>& miembros) {
    // The previous pass's pairs are kept aside: a tower keeps its defenders from pass to pass.
    CLista<TTropaEnEstructura> anteriores;
    for (const auto* nodo = defensoresTorres.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)anteriores.Anyadir(nodo->elemento);
    }
    // Emptied only after the copy, since ElegirDefensor treats anyone in this list as taken.
    defensoresTorres.Vaciar();
    estado.torresSinLlenar = 0;
    CLista<CEstructura*> torres;
    gestor->ListarTorres(&torres);
    OrdenarListaIA(&torres, [this](const CEstructura* torre) {
        const TPuestoDefensa* puesto = PuestoNormalMasCercano(torre->DarPosicion2D());
        // The clamp keeps the float within the range of int32_t before the conversion. With no
        // normal post, every tower gets the same key, 0.
        return puesto ? static_cast<int32_t>(std::clamp(puesto->valor, -2.0e9f, 2.0e9f)) : 0;
    });
    const int32_t numTorres = torres.DarNumElementos();
    int32_t indice = 0;
    for (const auto* nodo = torres.DarCabeza(); nodo; nodo = nodo->siguiente, ++indice) {
        const CEstructura& torre = *nodo->elemento;
        for (int32_t plaza = PlazasLibresTorre(torre); plaza > 0; --plaza) {
            const CTropa* defensor = ElegirDefensor(torre, miembros, anteriores);
            if (!defensor) {
                // Counts the tower being filled and those after it: running out of defenders at
                // index 3 of 5 towers gives 2. Defenders already paired with the current tower
                // stay.
                estado.torresSinLlenar = numTorres - indice;
                return;
            }
            (void)defensoresTorres.Anyadir(
                TTropaEnEstructura{defensor->DarHandle(), torre.DarHandle()});
        }
    }
}

// Credits each defender's power to the normal post nearest its tower, which lowers that post's
// need in PuntuarCandidato.
void CDistribucionPueblo::SumarDefensoresTorres() {
    CMundo* mundo = DarMundo();
    for (const auto* nodo = defensoresTorres.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento.idTropa);
        const CEnte* torre = mundo->DarTablaEntes().BuscarHandle(nodo->elemento.idEstructura);
        TPuestoDefensa* puesto = torre ? PuestoNormalMasCercano(torre->DarPosicion2D()) : nullptr;
        if (tropa && puesto) {
            puesto->potenciaEnviada += PotenciaTropa(tropa);
        }
    }
}

// Greedy assignment: each round scores every free candidate against every post in use and gives
// the best pair its place. Scores are worked out anew each round, because the power just sent
// lowers that post's need. It ends when no score is above zero, and those left over go to
// sobrantes.
void CDistribucionPueblo::RepartirCandidatos(const std::vector<CTropa*>& candidatos,
                                             int32_t potenciaGrupo) {
    for (auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TPuestoDefensa* puesto = nodo->elemento;
        if (puesto->marcaC) {
            continue;
        }
        // Distances are stored in the order of candidatos, so the same index serves both lists
        // later. A negative value marks a post the troop may not enter, which no real distance can
        // be.
        for (const CTropa* tropa : candidatos) {
            const float d = PuedeTomarPuesto(*puesto, tropa)
                                ? std::sqrt(DistanciaPlano2(tropa->DarPosicion2D(),
                                                            PosicionPuesto(*puesto)))
                                : -1.0f;
            (void)puesto->valores.Insertar(d, -1);
        }
    }
    std::vector<TPuntoCasilla> puntosDistancia;
    if (datosPueblo) {
        // A copy, because AsignarAPuesto removes points as they are used and the village record
        // must stay whole for later passes.
        puntosDistancia = datosPueblo->puntos[PUNTOS_ALTURAS_CERCANAS];
    }
    std::vector<bool> asignado(candidatos.size(), false);
    // The guard also protects the division by potenciaGrupo in PuntuarCandidato.
    while (potenciaGrupo > 0) {
        TPuestoDefensa* mejorPuesto = nullptr;
        size_t mejor = 0;
        // Starting at 0 makes a positive score a condition: a candidate whose closeness doesn't
        // make up for a post's surplus is not sent there.
        float mejorPuntos = 0.0f;
        for (auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            TPuestoDefensa* puesto = nodo->elemento;
            for (size_t i = 0; !puesto->marcaC && i < candidatos.size(); ++i) {
                const float d = i < static_cast<size_t>(puesto->valores.DarNumElementos())
                                    ? puesto->valores[static_cast<int>(i)]
                                    : -1.0f;
                if (asignado[i] || d < 0.0f) {
                    continue;
                }
                const float puntos = PuntuarCandidato(*puesto, DarVelocidadTropa(candidatos[i]), d,
                                                      potenciaGrupo);
                if (puntos > mejorPuntos) {
                    mejorPuntos = puntos;
                    mejorPuesto = puesto;
                    mejor = i;
                }
            }
        }
        if (!mejorPuesto) {
            break;
        }
        AsignarAPuesto(mejorPuesto, candidatos[mejor], &puntosDistancia);
        asignado[mejor] = true;
    }
    for (size_t i = 0; i < candidatos.size(); ++i) {
        if (!asignado[i]) {
            (void)sobrantes.Anyadir(candidatos[i]->DarHandle());
        }
    }
}

// Ranged troops take a raised point near the post when one is found; the others join the list that
// the planner places around it. The power counts for the post in both cases.
void CDistribucionPueblo::AsignarAPuesto(TPuestoDefensa* puesto, CTropa* tropa,
                                         std::vector<TPuntoCasilla>* puntosDistancia) {
    puesto->potenciaEnviada += PotenciaTropa(tropa);
    int32_t indice = -1;
    if (EsTropaDeDistancia(tropa) &&
        CTacticaGestionPueblo2::BuscarPuntoElevadoEnVector(
            CMapaAlturas::DelMundo(DarMundo()), *puntosDistancia, puesto->area, &indice)) {
        const TPuntoCasilla punto = (*puntosDistancia)[static_cast<size_t>(indice)];
        (*puntosDistancia)[static_cast<size_t>(indice)] = puntosDistancia->back();
        puntosDistancia->pop_back();
        // The heading runs from the post's corner towards the raised point. A post at (50, 50) and
        // a point at (60, 50) give atan2(0, 10) = 0.
        const float rumbo = std::atan2(static_cast<float>(punto.y - puesto->area.y3),
                                       static_cast<float>(punto.x - puesto->area.x3));
        (void)puesto->tropasEnPunto.Anyadir(TTropaEnPosicion{
            tropa->DarHandle(),
            CrearVector2D(static_cast<float>(punto.x), static_cast<float>(punto.y)), rumbo});
        return;
    }
    (void)puesto->tropas.Anyadir(tropa->DarHandle());
}

// --- step 4: places ---

TVector2D CDistribucionPueblo::DarPosicionPueblo() const {
    CMundo* mundo = DarMundo();
    const CEnte* pueblo = mundo ? mundo->DarTablaEntes().BuscarHandle(idPueblo) : nullptr;
    return pueblo ? pueblo->DarPosicion2D() : TVector2D{};
}

// Turns the assignment into places and records which post each troop belongs to. If the layout is
// kept, plazas and tropasPuestos stay untouched. The posts and leftovers are freed either way, as
// the next pass builds them again.
void CDistribucionPueblo::CalcularPlazas() {
    if (distribuyendo) {
        tropasPuestos.Vaciar();
        ultimoDesajuste = 0;
        const TVector2D pueblo = DarPosicionPueblo();
        for (auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            TPuestoDefensa* puesto = nodo->elemento;
            // Stores the gap this layout leaves, discarded posts included, as the reference that
            // AsignarTropas compares with next time.
            ultimoDesajuste += std::abs(puesto->potenciaEnviada - puesto->potenciaDeseada);
            if (puesto->tropas.DarCabeza() || puesto->tropasEnPunto.DarCabeza()) {
                PlanificarPuesto(puesto, pueblo);
            }
        }
        PlanificarSobrantes();
    }
    LiberarPuestos();
    sobrantes.Vaciar();
}

void CDistribucionPueblo::PlanificarPuesto(TPuestoDefensa* puesto, const TVector2D& pueblo) {
    CMundo* mundo = DarMundo();
    CLista<int32_t> vivos;
    // Troops may have died since the assignment, which ran in an earlier Paso, so they are looked
    // up again before being recorded or planned.
    HandlesVivos(mundo, puesto->tropas, &vivos);
    for (const auto* nodo = vivos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)tropasPuestos.Anyadir(TTropaEnPuesto{nodo->elemento, puesto->clave});
    }
    for (const auto* nodo = puesto->tropasEnPunto.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (BuscarTropaViva(mundo, nodo->elemento.idTropa)) {
            (void)tropasPuestos.Anyadir(TTropaEnPuesto{nodo->elemento.idTropa, puesto->clave});
        }
    }
    if (vivos.DarCabeza()) {
        const TVector2D posicion = PosicionPuesto(*puesto);
        // The troops face outwards, along the line from the village through the post. A village at
        // (100, 100) and a post at (100, 140) give atan2(40, 0), a quarter turn.
        const float rumbo = std::atan2(posicion.z - pueblo.z, posicion.x - pueblo.x);
        // The radius is the length of the side between the first two corners, with a floor of 8:
        // corners (10, 10) and (13, 14) are 5 apart, so 8 is used.
        const float radio = std::max(
            std::sqrt(DistanciaPlano2(
                CrearVector2D(static_cast<float>(puesto->area.x1),
                              static_cast<float>(puesto->area.y1)),
                CrearVector2D(static_cast<float>(puesto->area.x2),
                              static_cast<float>(puesto->area.y2)))),
            kRadioMinimoPuesto);
        CLista<TClaveFila> lineas;
        for (const TLineaTipo& linea : kLineasTipos) {
            (void)lineas.Anyadir(TClaveFila{InternarNombre(linea.tipo), linea.linea});
        }
        const TOpcionesPlan opciones{kModoPlanPuesto, &lineas, radio, kToleranciaPlanPuesto,
                                     nullptr, rumbo, 1.0f};
        Planificar(mundo, vivos, posicion, &opciones, rumbo, &plazas);
    }
    // These troops keep the point and heading chosen in AsignarAPuesto and skip the planner, which
    // would move them off their raised ground.
    for (const auto* nodo = puesto->tropasEnPunto.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)plazas.Anyadir(nodo->elemento);
    }
}

// Gathers the troops without a post around the single point given by the village record, with no
// row options and heading 0. Without a record they get no place.
void CDistribucionPueblo::PlanificarSobrantes() {
    CLista<int32_t> vivos;
    HandlesVivos(DarMundo(), sobrantes, &vivos);
    if (!vivos.DarCabeza() || !datosPueblo) {
        return;
    }
    const TVector2D reunion = CrearVector2D(static_cast<float>(datosPueblo->valor1),
                                            static_cast<float>(datosPueblo->valor2));
    Planificar(DarMundo(), vivos, reunion, nullptr, 0.0f, &plazas);
}

// --- the record ---

int CDistribucionPueblo::SerializarPuestos(CArchivo* archivo, CContextoSerializacion* contexto) {
    int32_t cuenta = puestos.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = puestos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (SerializarPuestoDefensa(nodo->elemento, archivo, contexto) != 0) {
                return 1;
            }
        }
        return 0;
    }
    LiberarPuestos();
    if (!CuentaLegible(archivo, cuenta, kBytesPuesto)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        auto* puesto = new (std::nothrow) TPuestoDefensa;
        if (!puesto || SerializarPuestoDefensa(puesto, archivo, contexto) != 0 ||
            !puestos.Anyadir(puesto)) {
            // The post is not in the list yet at this point, so it is deleted here; those read
            // before it stay in the list, which owns them.
            delete puesto;
            return 1;
        }
    }
    return 0;
}

// Every troop post names a post of the village: one of the posts held, or of its record.
bool CDistribucionPueblo::TropasPuestosValidas() const {
    // Posts are freed at the end of each pass, so often none are held and the record sets the
    // bound. With lists of 10, 4, 2 and 0 triangles, indices 0 to 15 are valid.
    int32_t limite = puestos.DarNumElementos();
    if (datosPueblo) {
        int32_t ternas = 0;
        for (const auto& lista : datosPueblo->ternas) {
            ternas += static_cast<int32_t>(lista.size());
        }
        limite = std::max(limite, ternas);
    }
    for (const auto* nodo = tropasPuestos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.indicePuesto < 0 || nodo->elemento.indicePuesto >= limite) {
            return false;
        }
    }
    return true;
}

// Reads or writes the fields in one fixed sequence, which is the saved format: reordering the
// calls breaks existing records. After the first failure resultado stops the later steps. The
// links and estado are not part of this sequence, and idPueblo must be set before reading because
// the final check looks up the village by it.
int CDistribucionPueblo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SerializarPuestos(archivo, contexto);
    SerializarListaRegistros(archivo, &resultado, &plazas, kBytesTropaEnPosicion,
                             [&](TTropaEnPosicion* plaza) {
                                 return SerializarTropaEnPosicion(plaza, archivo, contexto);
                             });
    SerializarListaRegistros(archivo, &resultado, &defensoresTorres, kBytesParEnBloque,
                             [archivo](TTropaEnEstructura* par) {
                                 return SerializarParEnBloque(archivo, &par->idTropa,
                                                              &par->idEstructura);
                             });
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&sobrantes);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&distribuyendo);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &ultimoDesajuste);
    if (resultado == 0) {
        resultado = SerializarFinito(archivo, &influenciaMinima);
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &puntoMinimo);
    }
    SerializarListaRegistros(archivo, &resultado, &tropasPuestos, kBytesParEnBloque,
                             [archivo](TTropaEnPuesto* par) {
                                 return SerializarParEnBloque(archivo, &par->idTropa,
                                                              &par->indicePuesto);
                             });
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&rehacer);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        // Uses the context's world, so the lookup does not depend on the battalion. It must come
        // before the check, which takes its bound from the record.
        BuscarDatosPueblo(contexto->DarMundo());
        resultado = TropasPuestosValidas() ? 0 : 1;
    }
    return resultado;
}
