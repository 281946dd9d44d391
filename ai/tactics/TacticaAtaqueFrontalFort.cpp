/*
 * Runs an assault in three phases: each Update calls the handler of the current fase, and that
 * handler decides when the next phase begins. Init or InitEnPunto must first settle the target,
 * its wall section and the entry, and create the batallon; Start then computes the assault points
 * and orders the march. Role lists hold the troops by task, while the batallon holds those that
 * fight as one group; a troop sent into a tower leaves the batallon and rejoins it once it is out.
 * The list puntosUsados ties the wall orders to the hooks that free a point again.
 */
#include "ai/tactics/TacticaAtaqueFrontalFort.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/TropaEnPosicion.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "base/Cuaternion.h"
#include "base/Geometria.h"
#include "combat/actions/AccionAcoplarTorre.h"
#include "combat/actions/AccionAsaltarMuralla.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefUnidad.h"
#include "defs/TiposTropa.h"
#include "map/Fortaleza.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/PlanificadorGrupos.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

const char kNombreAtaqueFrontalFort[] = "CTacticaAtaqueFrontalFort";

// How far (radians) the search for the entry may turn the offset around the target.
constexpr float kGiroMaximoEntrada = 30.0f;
// A large troop's blocking masks for the entry point.
constexpr TClaseMovimiento kClaseEntrada{0xC1, 0x9CC, 1};
// Two points this close (squared) name the same used assault point.
constexpr float kDistancia2MismoPunto = 0.5f;
// Only a troop this close (squared) to its free point is ever sent.
constexpr float kDistancia2MaximaMuralla = 1000000.0f;

constexpr uint32_t kColorPuntoTorre = 0xFF0000FFu;
constexpr uint32_t kColorPuntoEscala = 0xFFFF0000u;
constexpr float kRadioPuntoTorre = 0.1f;
constexpr float kRadioPuntoEscala = 0.2f;

// The roles placed at the entry point, in the planner's order (not the other troops).
constexpr TRolAsalto kRolesDespliegue[] = {
    ROL_ARIETES,   ROL_TORRES,   ROL_ESCALAS, ROL_MAQUINAS,
    ROL_DISTANCIA, ROL_PIQUEROS, ROL_MELEE,   ROL_CABALLERIA,
};
// The roles whose troops must have arrived before the towers are filled.
constexpr TRolAsalto kRolesEnDestino[] = {
    ROL_ARIETES,   ROL_TORRES,   ROL_ESCALAS,   ROL_MAQUINAS,
    ROL_DISTANCIA, ROL_PIQUEROS, ROL_CABALLERIA,
};
// The planner's row order of the unit bases at the entry point.
const struct {
    const char* base;
    int32_t clave;
} kFilasDespliegue[] = {
    {"PIQUERO", 0},       {"CABALLERIA_PESADA", 4}, {"CABALLERIA_ARQUERA", 4}, {"ARIETE", 2},
    {"TORRE_ASALTO", 2},  {"INFANTERIA_PESADA", 1}, {"ARQUERO", 4},
};
// The groups whose troops stay out of the assault group.
const char* const kGruposFueraDeGrupo[] = {"FORT_ESCALAS", "FORT_TORRE_ASALTO", "FORT_ARIETE"};

// Manhattan distance, with 1 itself excluded: offsets of 0.6 and 0.3 add up to 0.9 and count as
// beside, while 0.6 and 0.6 add up to 1.2 and do not.
bool JuntoA(const TVector2D& a, const TVector2D& b) {
    return std::fabs(a.x - b.x) + std::fabs(a.z - b.z) < 1.0f;
}

// Appends without emptying destino, so several role lists can be joined by calling it once for
// each, in the order wanted.
void AnyadirLista(const CLista<int32_t>& origen, CLista<int32_t>* destino) {
    for (const auto* nodo = origen.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)destino->Anyadir(nodo->elemento);
    }
}

}  // namespace

// End is called by its qualified name because a destructor no longer reaches a derived class's
// override.
CTacticaAtaqueFrontalFort::~CTacticaAtaqueFrontalFort() { CTacticaAtaqueFrontalFort::End(); }

const char* CTacticaAtaqueFrontalFort::GetName() const { return kNombreAtaqueFrontalFort; }

// --- life cycle ---

int CTacticaAtaqueFrontalFort::Init(CCerebroIA* nuevoCerebro, int32_t indice,
                                    int32_t nuevoObjetivo) {
    const int resultado = CTacticaAsaltoFortaleza::Init(nuevoCerebro, indice);
    if (resultado != 0) {
        return resultado;
    }
    // A handle that finds no live structure is not an error: the fortress's own choice takes its
    // place. Init fails here only if that gives no structure either, or no wall section near the
    // target, and PonerObjetivo answers 1 for both cases.
    CEstructura* objetivo = BuscarEstructuraViva(mundo, nuevoObjetivo);
    if (!objetivo) {
        objetivo = ElegirObjetivo();
    }
    if (PonerObjetivo(objetivo) != 0) {
        return 1;
    }
    // An unknown entry does not make Init fail. Desplegar then gives no march orders and
    // EnviarArietes sends no ram back, but the phases still run. Entry and heading are zeroed so
    // that no half-set values stay behind.
    entradaConocida = CalcularEntrada();
    if (!entradaConocida) {
        entrada = TVector2D{};
        rumboEntrada = 0.0f;
    }
    Reiniciar();
    return 0;
}

// The point is taken as the entry as it is, without the search CalcularEntrada makes, so the entry
// always counts as known here.
int CTacticaAtaqueFrontalFort::InitEnPunto(CCerebroIA* nuevoCerebro, int32_t indice,
                                           const TVector2D& punto) {
    const int resultado = CTacticaAsaltoFortaleza::Init(nuevoCerebro, indice);
    if (resultado != 0) {
        return resultado;
    }
    if (PonerObjetivo(ObjetivoMasCercano(punto)) != 0) {
        return 1;
    }
    entrada = punto;
    rumboEntrada = 0.0f;
    entradaConocida = true;
    Reiniciar();
    return 0;
}

// Keeps the handle and a copy of the position, not the pointer: the structure may fall during the
// assault, and ProbarObjetivo looks it up again every time.
int CTacticaAtaqueFrontalFort::PonerObjetivo(const CEstructura* objetivo) {
    if (!objetivo) {
        return 1;
    }
    idObjetivo = objetivo->DarHandle();
    posicionObjetivo = objetivo->DarPosicion2D();
    const CMuralla* muralla = mapa->DarMurallaCercana(posicionObjetivo, false, nullptr);
    if (!muralla) {
        return 1;
    }
    idMuralla = muralla->id;
    return 0;
}

// Empties the assault points as well, so it has to run before Start computes them. Target, wall
// section and entry are left alone. The new group replaces the old one, so troops added earlier do
// not carry over to it.
void CTacticaAtaqueFrontalFort::Reiniciar() {
    objetivoDestruido = false;
    arietesEnviados = false;
    asaltoFinal = false;
    cuentaAtras = kTicksAsaltoFinal;
    puntosTorres.Vaciar();
    puntosEscalas.Vaciar();
    puntosUsados.Vaciar();
    embarcadas.Vaciar();
    LiberarBatallon();
    // A failed allocation or a failed Init both end with batallon null. There is no return value
    // to tell the caller; Update, Desplegar and AddTropa test the pointer instead and do without
    // the group.
    batallon = new (std::nothrow) CBatallon;
    if (batallon && batallon->Init(mundo, cerebro, DarCivilizacion()) != 0) {
        LiberarBatallon();
    }
    fase = FASE_FRONTAL_DESPLIEGUE;
}

// Ends the group before deleting it. Setting the pointer to null makes a second call harmless and
// keeps null as the sign that there is no group.
void CTacticaAtaqueFrontalFort::LiberarBatallon() {
    if (batallon) {
        batallon->End();
        delete batallon;
        batallon = nullptr;
    }
}

// Only the cleanup here depends on activa; the base's End runs in either case.
void CTacticaAtaqueFrontalFort::End() {
    if (activa) {
        LiberarBatallon();
        embarcadas.Vaciar();
        puntosTorres.Vaciar();
        puntosEscalas.Vaciar();
        puntosUsados.Vaciar();
    }
    CTacticaAsaltoFortaleza::End();
}

bool CTacticaAtaqueFrontalFort::Start() {
    // The result is true even when Desplegar could give no orders, for want of an entry, a group
    // or enough places.
    CalcularPuntosAsalto();
    Desplegar();
    return true;
}

// --- troops ---

void CTacticaAtaqueFrontalFort::AddTropa(int32_t idTropa, void* datos) {
    const CTropa* tropa = TropaViva(idTropa);
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    // Only a live troop can join, and one match with an excluded group is enough to keep it out.
    // Without type definitions nothing can be excluded, so any live troop joins. The base gets the
    // troop whatever the outcome.
    bool enGrupo = tropa != nullptr && batallon != nullptr;
    for (const char* grupo : kGruposFueraDeGrupo) {
        enGrupo = enGrupo && !(tipos && tipos->TropaEnGrupo(tropa, grupo));
    }
    if (enGrupo) {
        batallon->AnyadirTropa(idTropa);
    }
    CTacticaAsaltoFortaleza::AddTropa(idTropa, datos);
}

bool CTacticaAtaqueFrontalFort::QuitarTropa(int32_t idTropa) {
    // The answer is the base's alone; whether the group held the troop does not count.
    if (batallon) {
        (void)batallon->QuitarTropa(idTropa);
    }
    return CTacticaAsaltoFortaleza::QuitarTropa(idTropa);
}

// --- target and entry ---

CEstructura* CTacticaAtaqueFrontalFort::ElegirObjetivo() const {
    // Every structure scores alike, so the first one wins.
    CLista<CEstructura*> estructuras;
    if (const CFortaleza* fortaleza = DarFortaleza()) {
        fortaleza->DarEstructuras(&estructuras);
    }
    return estructuras.DarCabeza() ? estructuras.DarCabeza()->elemento : nullptr;
}

// Compares squared distances, which order the same way as real ones and need no root. On a tie the
// structure listed first stays. Null without a fortress or without structures.
CEstructura* CTacticaAtaqueFrontalFort::ObjetivoMasCercano(const TVector2D& punto) const {
    CLista<CEstructura*> estructuras;
    if (const CFortaleza* fortaleza = DarFortaleza()) {
        fortaleza->DarEstructuras(&estructuras);
    }
    CEstructura* mejor = nullptr;
    float mejorDistancia2 = FLT_MAX;
    for (const auto* nodo = estructuras.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const float distancia2 = DistanciaPlano2(nodo->elemento->DarPosicion2D(), punto);
        if (distancia2 < mejorDistancia2) {
            mejor = nodo->elemento;
            mejorDistancia2 = distancia2;
        }
    }
    return mejor;
}

bool CTacticaAtaqueFrontalFort::CalcularEntrada() {
    // The gate itself lies on no plain section: the section found beside the target faces for
    // it.
    const CMuralla* muralla = mapa->BuscarMurallaPorId(idMuralla);
    if (!muralla) {
        return false;
    }
    // The offset points against the section's orientation and is stretched to kDistanciaEntrada.
    // An orientation of pi/2 gives about (0, -1), which becomes (0, -25).
    TVector2D direccion =
        CrearVector2D(-std::cos(muralla->orientacion), -std::sin(muralla->orientacion));
    const float longitud = std::sqrt(direccion.x * direccion.x + direccion.z * direccion.z);
    // Sine and cosine already give a length of about 1; the test only keeps the division away from
    // zero.
    direccion = longitud < 1e-6f ? TVector2D{} : direccion.Escalar(kDistanciaEntrada / longitud);
    if (!BuscarPosicionGirando(posicionObjetivo, direccion, kDistanciaEntrada,
                               kGiroMaximoEntrada, &entrada, kClaseEntrada, *mapa, false)) {
        return false;
    }
    // Turns the offset round so that the troops face the wall. For (0, -25) atan2 gives -pi/2, and
    // adding pi gives pi/2, the section's own orientation. The sum lies between 0 and 2 pi, not
    // between -pi and pi.
    rumboEntrada = std::atan2(direccion.z, direccion.x) + kPi;
    return true;
}

// --- deployment ---

bool CTacticaAtaqueFrontalFort::PlanificarEnEntrada(const CLista<int32_t>& ids,
                                                    const TOpcionesPlan& opciones,
                                                    CLista<TVector2D>* puntos) const {
    CListaPuntosPlan plan;
    (void)mundo->DarPlanificadorGrupos().PlanificarTropas(TDestinoPlan{entrada.x, entrada.z, -1},
                                                          &ids, &plan, &opciones);
    // The planner's return value is ignored and the count decides, because callers pair troops and
    // places by their position in the lists. A short plan would shift that pairing, so it is
    // refused whole and puntos stays as it was.
    if (plan.DarNumElementos() != ids.DarNumElementos()) {
        return false;
    }
    for (const auto* nodo = plan.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)puntos->Anyadir(CrearVector2D(nodo->elemento.x, nodo->elemento.z));
    }
    return true;
}

void CTacticaAtaqueFrontalFort::Desplegar() {
    if (!entradaConocida || !batallon) {
        return;
    }
    CLista<int32_t> ids;
    // The lists are joined in the order of kRolesDespliegue, and this order also pairs each troop
    // with its place below. Troops in roles outside that table get no march order here.
    for (TRolAsalto rol : kRolesDespliegue) {
        AnyadirLista(roles[rol], &ids);
    }
    CLista<TClaveFila> filas;
    for (const auto& fila : kFilasDespliegue) {
        (void)filas.Anyadir(TClaveFila{InternarNombre(fila.base), fila.clave});
    }
    TOpcionesPlan opciones;
    opciones.flags = OPCION_PLAN_FILA_POR_CLAVE | OPCION_PLAN_ANCHO_FILA |
                     OPCION_PLAN_TOLERANCIA | OPCION_PLAN_SIN_CENTRAR;
    opciones.clavesFila = &filas;
    opciones.anchoFila = 30.0f;
    opciones.toleranciaAltura = 4.0f;
    opciones.orientacion = 0.0f;
    opciones.escala = 1.0f;
    CLista<TVector2D> puntos;
    // All or nothing: if one troop lacks a place, nobody is sent.
    if (!PlanificarEnEntrada(ids, opciones, &puntos)) {
        return;
    }
    CLista<TTropaEnPosicion> destinos;
    const auto* punto = puntos.DarCabeza();
    // Both lists advance together, and the place moves on even past a dead troop. With troops 7,
    // 8, 9 and places A, B, C, the loss of 8 still leaves C to 9, the place planned for it.
    for (const auto* id = ids.DarCabeza(); id && punto; id = id->siguiente) {
        if (TropaViva(id->elemento)) {
            (void)destinos.Anyadir(TTropaEnPosicion{id->elemento, punto->elemento, rumboEntrada});
        }
        punto = punto->siguiente;
    }
    // The list also names rams, towers and ladders, although AddTropa keeps them out of this
    // group: the whole force marches on a single order.
    batallon->EnviarTropasADestinos(&destinos, nullptr, E_ACTITUD_OFENSIVA);
    batallon->IniciarAccion();
}

// --- the step ---

void CTacticaAtaqueFrontalFort::Update() {
    CTacticaAsaltoFortaleza::Update();
    // The phase handlers use batallon without testing it, so this return is what protects them.
    if (!batallon) {
        return;
    }
    // One handler runs per tick, so a phase change made inside it takes effect on the next tick.
    // The group is stepped afterwards and so already has the orders given in this one.
    switch (fase) {
    case FASE_FRONTAL_DESPLIEGUE: ActualizarDespliegue(); break;
    case FASE_FRONTAL_CONSTRUCCION: ActualizarConstruccion(); break;
    default: ActualizarAsalto(); break;
    }
    batallon->Update();
}

void CTacticaAtaqueFrontalFort::ActualizarDespliegue() {
    // A fight skips the rest of the preparation.
    if (batallon->HayAccionEnMarcha()) {
        fase = FASE_FRONTAL_ASALTO;
    } else if (RolesEnDestino()) {
        EmbarcarEnTorres();
        fase = FASE_FRONTAL_CONSTRUCCION;
    }
    Construir();
}

void CTacticaAtaqueFrontalFort::ActualizarConstruccion() {
    // The phase lasts while builder records remain and no fight is on. Records left over when a
    // fight breaks out are not worked on further, since the assault phase does not call Construir.
    if (datosTropas.DarNumElementos() > 0 && !batallon->HayAccionEnMarcha()) {
        Construir();
    } else {
        fase = FASE_FRONTAL_ASALTO;
    }
}

void CTacticaAtaqueFrontalFort::ActualizarAsalto() {
    // Repeated on each assault tick, so a troop that was busy, or found no free point, gets
    // another chance later.
    ColocarTorres();
    ColocarEscalas();
    RecogerDesembarcados();
    // The rams leave the target only from the tick after it fell.
    const bool destruidoAntes = objetivoDestruido;
    if (!objetivoDestruido) {
        ProbarObjetivo();
    }
    // Called again each tick until EnviarArietes sets its flag, because it holds back while a ram
    // is still busy.
    if (destruidoAntes && !arietesEnviados) {
        EnviarArietes();
    }
    if (!asaltoFinal) {
        // Counts assault ticks only. From 150 the count reaches 0 on the 150th tick, and the final
        // assault starts on that one if nothing has set it off before. When a running fight
        // brought the phase on, it can start on the first tick.
        cuentaAtras--;
        const CFortaleza* fortaleza = DarFortaleza();
        if (cuentaAtras <= 0 || batallon->HayAccionEnMarcha() ||
            (fortaleza && fortaleza->TieneAsalto()) || objetivoDestruido) {
            AsaltoFinal();
        }
    }
}

// Compares with the squared radius, 5 * 5 = 25. Dead troops and empty roles hold nothing up, so a
// force with none of these roles counts as arrived at once. Melee troops are not waited for.
bool CTacticaAtaqueFrontalFort::RolesEnDestino() const {
    const float distancia2 = kDistanciaEnDestino * kDistanciaEnDestino;
    for (TRolAsalto rol : kRolesEnDestino) {
        for (const auto* nodo = roles[rol].DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CTropa* tropa = TropaViva(nodo->elemento);
            if (tropa && !EstaTropaCercaDestino(tropa, distancia2)) {
                return false;
            }
        }
    }
    return true;
}

void CTacticaAtaqueFrontalFort::ProbarObjetivo() {
    // The attack order is repeated each tick while the target stands and rams remain. The
    // destruction test does not depend on the rams, so a target brought down by others counts too.
    CEstructura* objetivo = BuscarEstructuraViva(mundo, idObjetivo);
    if (objetivo && roles[ROL_ARIETES].DarNumElementos() > 0) {
        OrdenarArietesAtacar(objetivo);
    }
    if (EstructuraDestruida(objetivo)) {
        objetivoDestruido = true;
    }
}

void CTacticaAtaqueFrontalFort::EnviarArietes() {
    const CLista<int32_t>& arietes = roles[ROL_ARIETES];
    for (const auto* nodo = arietes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* ariete = TropaViva(nodo->elemento);
        // A single live ram that is moving or in an action puts off the order for all of them.
        if (ariete && (!EstaTropaQuieta(ariete) || DarAccionTropa(ariete))) {
            return;
        }
    }
    // Set before the planning, so there is one attempt only: with an unknown entry or too few
    // places the rams stay where they are and the method is not called again.
    arietesEnviados = true;
    TOpcionesPlan opciones;
    opciones.anchoFila = 1.0f;
    opciones.toleranciaAltura = 1.0f;
    opciones.orientacion = 0.0f;
    opciones.escala = 1.0f;
    CLista<TVector2D> puntos;
    if (!entradaConocida || !PlanificarEnEntrada(arietes, opciones, &puntos)) {
        return;
    }
    const auto* punto = puntos.DarCabeza();
    // Troops and places advance in step, as in Desplegar, so a dead ram leaves its place empty.
    for (const auto* nodo = arietes.DarCabeza(); nodo && punto; nodo = nodo->siguiente) {
        if (CTropa* ariete = TropaViva(nodo->elemento)) {
            (void)LlevarTropaA(TLlevarTropa{ariete, punto->elemento, rumboEntrada, true});
        }
        punto = punto->siguiente;
    }
}

// The flag goes up first and ActualizarAsalto tests it, so this runs once per assault. The options
// and the fortress are set before Atacar so that they are in place when the attack is ordered;
// without parameters the group attacks without them.
void CTacticaAtaqueFrontalFort::AsaltoFinal() {
    asaltoFinal = true;
    if (CParejaBandosGrupo* pareja = batallon->DarParametros()) {
        pareja->PonerOpcion(PAREJA_ATAQUE_CONJUNTO | PAREJA_ATACAR_CORRIENDO | PAREJA_CORRER,
                            true);
        pareja->PonerFortaleza(indiceFortaleza);
    }
    batallon->Atacar();
    batallon->IniciarAccion();
}

// --- building ---

void CTacticaAtaqueFrontalFort::Construir() {
    for (auto* nodo = datosTropas.DarCabeza(); nodo;) {
        // Taken before the record is worked on, because removing the node would leave nothing to
        // walk on from.
        auto* siguiente = nodo->siguiente;
        if (!ConstruirConDatos(&nodo->elemento)) {
            datosTropas.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// Each call takes one builder one step further; the record carries the progress between ticks.
// With primero A and segundo B, the first idle tick orders A, the next crosses off A and orders B,
// and the one after crosses off B and returns false, which makes Construir drop the record. A dead
// builder's record goes at once.
bool CTacticaAtaqueFrontalFort::ConstruirConDatos(TDatosTropaAsalto* datos) {
    CTropa* tropa = TropaViva(datos->idTropa);
    if (!tropa) {
        return false;
    }
    // A troop that is moving, building or changing form is left to finish. Past this point an idle
    // troop with actual set is taken to have completed that build.
    if (!EstaTropaQuieta(tropa) || tropa->EstaConstruyendoAccion() ||
        tropa->EstaTransformandoALigera()) {
        return true;
    }
    if (tropa->PuedeConstruir()) {
        // The build just finished is crossed off.
        if (datos->actual && datos->actual == datos->primero) {
            datos->primero = nullptr;
        }
        if (datos->actual && datos->actual == datos->segundo) {
            datos->segundo = nullptr;
        }
        // A record whose types all failed goes the tick after the last failure.
        if (!datos->primero && !datos->segundo) {
            return false;
        }
        // Points at the slot itself, so a type that cannot be placed is cleared where it is stored
        // and the other one gets its turn on the next tick.
        TDefUnidad** tipo = datos->primero ? &datos->primero : &datos->segundo;
        if (ConstruirCerca(tropa, *tipo)) {
            datos->actual = *tipo;
        } else {
            *tipo = nullptr;
        }
    } else if (tropa->PuedeTransformarALigera(false)) {
        (void)tropa->TransformarALigera();
    } else {
        // The troop can neither build nor turn light where it stands, so it is sent to an
        // accessible tile nearby. The record is kept and the troop is tried again once it stands
        // still.
        TClaseMovimiento clase;
        (void)DarClaseMovimientoTropa(tropa, &clase);
        TVector2D punto = tropa->DarPosicion2D();
        (void)BuscarCasillaAccesibleCercana(clase.mascaraCasilla,
                                            clase.mascaraTerreno & ~(1u << BOSQUE_CERRADO),
                                            clase.variante != 0, *mapa, &punto);
        (void)tropa->Mover(punto, 0, -1);
    }
    return true;
}

// The result of the search is ignored because PuedeColocarConstruccion has the last word on the
// point, whether the search moved it or not.
bool CTacticaAtaqueFrontalFort::ConstruirCerca(CTropa* tropa, const TDefUnidad* tipo) const {
    TVector2D punto = tropa->DarPosicion2D();
    (void)BuscarPosicionCercanaParaTipo(tipo->tipo, tropa->DarAngulo(), *mapa, &punto);
    if (!tropa->PuedeColocarConstruccion(tipo->tipo, punto)) {
        return false;
    }
    tropa->OrdenConstruir(tipo->tipo, punto, tropa->DarAngulo(), 0);
    return true;
}

// --- the siege towers ---

void CTacticaAtaqueFrontalFort::EmbarcarEnTorres() {
    // A joined copy with melee troops ahead of pikemen, so pikemen board only where melee troops
    // leave room. Being a copy, it does not change if the role lists do.
    CLista<int32_t> candidatas;
    AnyadirLista(roles[ROL_MELEE], &candidatas);
    AnyadirLista(roles[ROL_PIQUEROS], &candidatas);
    // One cursor serves all the towers, so each candidate is offered at most once. One that a
    // tower turns down is not offered to the next.
    const TNodoLista<int32_t>* cursor = candidatas.DarCabeza();
    for (const auto* nodo = roles[ROL_TORRES].DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* torre = TropaViva(nodo->elemento);
        if (torre && torre->DarOcupacion()) {
            LlenarTorre(torre, &cursor);
        }
    }
}

void CTacticaAtaqueFrontalFort::LlenarTorre(CTropa* torre, const TNodoLista<int32_t>** cursor) {
    const COcupacionTorreAsalto* ocupacion = torre->DarOcupacion();
    const int32_t limite = torre->DarDefUnidad() ? torre->DarDefUnidad()->maxTropas : 0;
    // The tally may reach one past the limit: the occupancy's own test bounds it.
    for (int32_t cuenta = ocupacion->DarNumeroTropas(); cuenta <= limite && *cursor;
         *cursor = (*cursor)->siguiente) {
        // An accepted troop leaves the group before it is sent to the tower, so that the group no
        // longer directs it, and goes into embarcadas so that RecogerDesembarcados can bring it
        // back.
        CTropa* candidata = TropaViva((*cursor)->elemento);
        if (candidata && ocupacion->AceptaTropa(candidata) && candidata->PuedeIrATropa()) {
            (void)batallon->QuitarTropa(candidata->DarHandle());
            (void)embarcadas.Anyadir(candidata->DarHandle());
            (void)candidata->IrATropa(torre, 1);
            cuenta++;
        }
    }
}

// Returns to the group the troops that have left their tower or never got in, and forgets the
// dead. Each id leaves embarcadas at that point, so it is added back once.
void CTacticaAtaqueFrontalFort::RecogerDesembarcados() {
    for (auto* nodo = embarcadas.DarCabeza(); nodo;) {
        auto* siguiente = nodo->siguiente;
        const CTropa* tropa = TropaViva(nodo->elemento);
        if (!tropa) {
            embarcadas.QuitarNodo(nodo);
        } else if (!VaEnTorreAsaltoTropa(tropa)) {
            // Neither inside a tower nor on its way into one.
            batallon->AnyadirTropa(nodo->elemento);
            embarcadas.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// --- towers and ladders to the walls ---

void CTacticaAtaqueFrontalFort::ColocarTorres() { ColocarEnMurallas(ROL_TORRES, puntosTorres); }

void CTacticaAtaqueFrontalFort::ColocarEscalas() {
    ColocarEnMurallas(ROL_ESCALAS, puntosEscalas);
}

// A tower must also wait while troops are boarding it; ladders have no such test. A null troop, as
// a lost one gives, is refused before anything else is asked of it.
bool CTacticaAtaqueFrontalFort::PuedeIrAMuralla(const CTropa* tropa, bool torre) const {
    return tropa && !EstaEnAccionDeEntrada(tropa) && !(torre && tropa->EstaEmbarcando()) &&
           tropa->PuedeMoverse();
}

// Greedy matching: each round looks for the closest pair of troop and free point, sends that troop
// and starts over. If two troops both want P from 4 and 10 away, the nearer gets it and the other
// looks again with P taken. Each round removes a troop or returns, so the loop ends; the copy
// keeps the role list intact.
void CTacticaAtaqueFrontalFort::ColocarEnMurallas(TRolAsalto rol,
                                                  const CLista<TVector2D>& puntos) {
    CLista<int32_t> copia;
    AnyadirLista(roles[rol], &copia);
    while (copia.DarNumElementos() > 0) {
        TNodoLista<int32_t>* elegida = nullptr;
        TVector2D puntoElegido{};
        float mejorDistancia2 = kDistancia2MaximaMuralla;
        for (auto* nodo = copia.DarCabeza(); nodo;) {
            auto* siguiente = nodo->siguiente;
            const CTropa* tropa = TropaViva(nodo->elemento);
            TVector2D libre{};
            // A troop without a free point can be dropped for the whole call, because points are
            // only taken during it, never freed.
            if (!PuedeIrAMuralla(tropa, rol == ROL_TORRES) ||
                !BuscarPuntoLibre(tropa, puntos, &libre)) {
                copia.QuitarNodo(nodo);
            } else if (DistanciaPlano2(tropa->DarPosicion2D(), libre) < mejorDistancia2) {
                elegida = nodo;
                puntoElegido = libre;
                mejorDistancia2 = DistanciaPlano2(tropa->DarPosicion2D(), libre);
            }
            nodo = siguiente;
        }
        // Every troop left is out of reach: the squared limit of 1000000 means a distance of 1000.
        if (!elegida) {
            return;
        }
        const CMuralla* muralla = mapa->DarMurallaEnPunto(puntoElegido, false);
        CTropa* tropa = TropaViva(elegida->elemento);
        // Without a wall section at the point there is no order, and the point is not marked as
        // used. The troop still leaves the copy, or the loop would pick it again without end.
        if (muralla && tropa) {
            (void)tropa->OrdenSubirMuralla(puntoElegido, muralla->id, false);
            (void)puntosUsados.Anyadir(puntoElegido);
        }
        copia.QuitarNodo(elegida);
    }
}

bool CTacticaAtaqueFrontalFort::BuscarPuntoLibre(const CTropa* tropa,
                                                 const CLista<TVector2D>& puntos,
                                                 TVector2D* libre) const {
    bool hallado = false;
    float mejorDistancia2 = FLT_MAX;
    const TVector2D posicion = tropa->DarPosicion2D();
    for (const auto* nodo = puntos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D& punto = nodo->elemento;
        const float distancia2 = DistanciaPlano2(posicion, punto);
        // The cheap distance test comes first, so the structures and the used points are walked
        // only for a point that could still win.
        if (distancia2 >= mejorDistancia2 || PuntoJuntoAElemento(punto)) {
            continue;
        }
        bool usado = false;
        for (const auto* u = puntosUsados.DarCabeza(); u && !usado; u = u->siguiente) {
            usado = JuntoA(punto, u->elemento);
        }
        if (!usado) {
            *libre = punto;
            mejorDistancia2 = distancia2;
            hallado = true;
        }
    }
    return hallado;
}

// Without a fortress there are no structures to compare with, and no point is ruled out.
bool CTacticaAtaqueFrontalFort::PuntoJuntoAElemento(const TVector2D& punto) const {
    CLista<CEstructura*> estructuras;
    if (const CFortaleza* fortaleza = DarFortaleza()) {
        fortaleza->DarEstructuras(&estructuras);
    }
    for (const auto* nodo = estructuras.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (JuntoA(punto, nodo->elemento->DarPosicion2D())) {
            return true;
        }
    }
    return false;
}

void CTacticaAtaqueFrontalFort::LiberarPunto(const TVector2D& punto) {
    for (auto* nodo = puntosUsados.DarCabeza(); nodo;) {
        auto* siguiente = nodo->siguiente;
        // The limit is squared, so it stands for a distance of about 0.71. An offset of (0.5, 0.4)
        // gives 0.41 and frees the point; (0.6, 0.5) gives 0.61 and does not. All matches are
        // removed, not just the first.
        if (DistanciaPlano2(nodo->elemento, punto) < kDistancia2MismoPunto) {
            puntosUsados.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

void CTacticaAtaqueFrontalFort::TropaDeTorreDerivada(CTropa* tropa) {
    const CAccion* accion = DarAccionTropa(tropa);
    TVector2D punto = tropa->DarPosicion2D();
    // While docking, the action knows exactly which point was taken. Otherwise the point is sought
    // from the tower's own position, and with no wall beside it nothing is freed. The type test is
    // what makes the cast valid.
    if (accion && accion->DarTipo() == ACCION_ACOPLAR_TORRE) {
        punto = static_cast<const CAccionAcoplarTorre*>(accion)->DarPuntoObjetivo();
    } else {
        int32_t idCercana = -1;
        if (!mapa->BuscarMurallaJunto(&punto, &idCercana)) {
            return;
        }
    }
    LiberarPunto(punto);
}

void CTacticaAtaqueFrontalFort::TropaDeEscalasDerivada(CTropa* tropa) {
    const CAccion* accion = DarAccionTropa(tropa);
    // Only an assault still under way gives its point back; after a finished one the point stays
    // used.
    if (accion && accion->DarTipo() == ACCION_ASALTAR_MURALLA && !accion->HaTerminado()) {
        LiberarPunto(static_cast<const CAccionAsaltarMuralla*>(accion)->DarPuntoObjetivo());
    }
}

// --- the wall reports ---

void CTacticaAtaqueFrontalFort::TorreAcoplada(int32_t /*idTropa*/, int32_t idSeccion) {
    // Reports about sections of other fortresses, or of none, are ignored.
    const CMuralla* muralla = mapa ? mapa->BuscarMurallaPorId(idSeccion) : nullptr;
    if (!muralla || !muralla->fortaleza || muralla->fortaleza->indice != indiceFortaleza) {
        return;
    }
    for (TRolAsalto rol : {ROL_MELEE, ROL_DISTANCIA, ROL_PIQUEROS}) {
        MarcarControlTropas(mundo, &roles[rol]);
    }
}

void CTacticaAtaqueFrontalFort::EscalaColocada(int32_t idTropa, int32_t idSeccion) {
    // Ladders in place have the same effect as a docked tower.
    TorreAcoplada(idTropa, idSeccion);
}

// --- drawing ---

void CTacticaAtaqueFrontalFort::DebugDraw(IRenderContext* contexto) {
    if (!contexto) {
        return;
    }
    if (batallon) {
        batallon->DebugDraw(contexto);
    }
    // Circles are drawn at height 0, whatever the height of the ground. The different radii keep
    // both visible where a tower point and a ladder point coincide.
    const auto dibujar = [&](const CLista<TVector2D>& puntos, float radio, uint32_t color) {
        for (const auto* nodo = puntos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            contexto->DibujarCirculo3D(TVector3{nodo->elemento.x, 0.0f, nodo->elemento.z}, radio,
                                       TCuaternion{}, color);
        }
    };
    dibujar(puntosTorres, kRadioPuntoTorre, kColorPuntoTorre);
    dibujar(puntosEscalas, kRadioPuntoEscala, kColorPuntoEscala);
}

// --- the save record ---

int CTacticaAtaqueFrontalFort::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // Reading and writing share this one sequence, so the order of the fields is the save format:
    // moving, adding or removing one makes existing saves unreadable. The first error stays in
    // resultado and the remaining steps are skipped.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTacticaAsaltoFortaleza::Serialize(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &posicionObjetivo);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &idMuralla);
    SerializarSiOk32(archivo, contexto, &resultado, &idObjetivo);
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &entrada);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&rumboEntrada});
    for (bool* bandera : {&entradaConocida, &objetivoDestruido, &arietesEnviados, &asaltoFinal}) {
        if (resultado == 0) {
            resultado = archivo->SerializarBool(bandera);
        }
    }
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaAtras);
    if (resultado == 0) {
        resultado = SerializarBatallon(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &fase);
    // Update treats any value outside the first two phases as the assault, so a stray number from
    // a damaged record has to be refused here.
    if (resultado == 0 && (fase < FASE_FRONTAL_DESPLIEGUE || fase > FASE_FRONTAL_ASALTO)) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarPuntos(archivo, &puntosUsados);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&embarcadas);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CTacticaAtaqueFrontalFort::SerializarBatallon(CArchivo* archivo,
                                                  CContextoSerializacion* contexto) {
    // A flag ahead of the group says whether one follows, since batallon may be null.
    bool conGrupo = batallon != nullptr;
    if (archivo->SerializarBool(&conGrupo) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // When reading, the present group is freed before the pointer is replaced, even if the
        // record holds none. The new one gets no Init here; its contents come from its own record.
        LiberarBatallon();
        if (conGrupo) {
            batallon = new (std::nothrow) CBatallon;
        }
    }
    int resultado = 0;
    if (conGrupo) {
        SerializarObjetoSiOk(archivo, contexto, &resultado, batallon);
    }
    return resultado;
}
