/*
 * Spreads one combat decision of a battalion over many Actualizar calls. The first call gathers
 * the troops around the fight into area, the next ones rebuild its maps, and then the members are
 * sorted, support and ranged troops are placed and melee troops are matched with enemy slots. The
 * matching is greedy: the best candidate is carried out, then the rest are scored again. Records
 * and candidates lie in two fixed arrays and refer to each other by index, so VaciarPasada empties
 * them together, while the formation states outlast the pass. Serializar can store a pass halfway
 * through.
 */
#include "ai/groups/ModoCombateListo.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

#include "ai/analysis/AreaBusqueda.h"
#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/CubetasArea.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/analysis/PlanMovimiento.h"
#include "ai/analysis/PosicionamientoCombateDistancia.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/ColocacionApoyo.h"
#include "ai/groups/GruposContacto.h"
#include "ai/groups/SeguidorCeldas.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/Movimiento.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// The fight area reaches this many cells beyond the troops and enemies, on a grid of 4 cells.
constexpr int32_t kMargenArea = 20;
// The area's corners are rounded down to a multiple of this, except where the map's edge cuts
// them.
constexpr int32_t kRejillaArea = 4;
// Coverage rings of the visible enemies: beyond the inner radius up to the outer one.
constexpr int32_t kRadioCobertura1 = 15;
constexpr int32_t kRadioCobertura2 = 20;
// Inner radius of both rings: an enemy this close adds nothing to the coverage.
constexpr int32_t kRadioHueco = 6;
// Scores.
constexpr float kPesoCercania = 1.5f;
constexpr float kEmparejamiento = 0.3f;
constexpr float kPiquerosContraJinetes = 2.0f;
// Dwarfs the other constants, so a cavalry troop takes pikes only when no other candidate is left.
// The candidate stays viable, and the negative total is what EjecutarFlanco looks for.
constexpr float kJinetesContraPiqueros = -100000.0f;
// Pushes a half-gone structure behind ordinary enemies but leaves it far ahead of pikes for
// cavalry.
constexpr float kPenalMedioRetirada = -20.0f;
constexpr float kFlancoArqueros = 0.8f;
constexpr float kFlancoCenturion = 0.4f;
constexpr float kFlancoMedico = 0.3f;
constexpr float kFlancoJinetes = 0.5f;
// Structure states the mode reads: 2 half gone (a poor target), 3 gone (none).
constexpr uint32_t kEstructuraMedioRetirada = 2;
constexpr uint32_t kEstructuraRetirada = 3;
// Pikes plant against an enemy this close (squared); under fire means no enemy this close.
constexpr float kCercaPiqueros2 = 25.0f;
constexpr float kRadioBajoFuego = 3.0f;
// The movement state in which a troop holds still and cannot plant.
constexpr int32_t kMovimientoRetenido = MOVIMIENTO_ESTADO3;
// A flank route's clearance beyond the troop's radius, and the turn a route must make.
constexpr float kHolguraFlanco = 1.0f;
constexpr float kRutaMinima2 = 0.0001f;
// The edge of a planted formation's reach: one cell beyond both radii, turned up to 10 degrees.
constexpr float kHolguraBorde = 1.0f;
constexpr float kGiroBorde = 10.0f * 3.14159265f / 180.0f;
constexpr float kLejosDeBorde2 = 0.1f;
// Options of a flank run: the combat move, running.
constexpr uint32_t kOpcionesFlanco = kOpcionesMoverCombate | OPCION_CORRER;
// Saved capacities.
constexpr int32_t kBytesCandidato = 33;
// The shortest saved record, one without a member: flags, candidate count, index and a reserved
// word make 16 bytes, and the bool adds one.
constexpr int32_t kBytesRegistro = 17;

bool TieneFormacionConFlag(const CTropa* tropa, uint32_t flag) {
    const CDefFormacion* formacion = tropa->DarFormacion();
    return formacion && (formacion->flags & flag) != 0;
}

// The troop type's first formation with the flag; null without one.
const CDefFormacion* FormacionConFlag(const CTropa* tropa, uint32_t flag) {
    // The lookup only reads the shared definition.
    auto* tipo = const_cast<TDefUnidad*>(tropa->DarDefUnidad());
    return tipo ? tipo->BuscarFormacionConFlags(flag) : nullptr;
}

// Adds up the straight legs: (0,0), (3,4), (3,10) give 5 + 6 = 11. A route of one point or none
// has length 0.
float LongitudRuta(const CLista<TVector2D>& ruta) {
    float longitud = 0.0f;
    for (const auto* nodo = ruta.DarCabeza(); nodo && nodo->siguiente; nodo = nodo->siguiente) {
        longitud += std::sqrt(DistanciaPlano2(nodo->elemento, nodo->siguiente->elemento));
    }
    return longitud;
}

// A path cell names its corner, so half a cell is added to walk through its middle: cell (12, 7)
// becomes (12.5, 7.5).
TVector2D CentroCelda(const TCelda& celda) {
    return CrearVector2D(float(celda.x) + 0.5f, float(celda.z) + 0.5f);
}

// Rounds down for negative values too, where % alone would round towards zero: 10 gives 8, and -3
// gives -3 - 1 = -4. Negative values arise when the margin reaches past the map's edge.
int32_t RedondearRejilla(int32_t valor) {
    return valor - ((valor % kRejillaArea) + kRejillaArea) % kRejillaArea;
}

void Ampliar(float valor, float* minimo, float* maximo) {
    *minimo = std::fmin(*minimo, valor);
    *maximo = std::fmax(*maximo, valor);
}

}  // namespace

CModoCombateListo::CModoCombateListo() = default;

// The call is qualified because virtual dispatch no longer reaches further derived classes in a
// destructor, and the base's own destructor frees nothing of this mode.
CModoCombateListo::~CModoCombateListo() {
    CModoCombateListo::End();
}

// The base goes first, since its Init ends the mode and would free arrays made earlier. If an
// array cannot be made, End releases the other one and leaves the mode inactive.
int CModoCombateListo::Init(CBatallon* nuevoGrupo, CCerebroIA* nuevoCerebro) {
    if (CModoCombateGrupo::Init(nuevoGrupo, nuevoCerebro) != 0) {
        return 1;
    }
    etapa = ETAPA_INACTIVA;
    pasoPreparacion = 0;
    pasoAsignacion = 0;
    if (ReservarArrays() != 0) {
        CModoCombateListo::End();
        return 1;
    }
    return 0;
}

void CModoCombateListo::End() {
    if (area) {
        area->End();
        area.reset();
    }
    if (colocacion) {
        colocacion->End();
        colocacion.reset();
    }
    // Also empties the pass, whose lists point into the arrays. The states are emptied separately
    // because they belong to the mode and not to a pass.
    LiberarArrays();
    estados.Vaciar();
    CModoCombateGrupo::End();
}

int CModoCombateListo::ReservarArrays() {
    // Frees earlier arrays, so a second call does not leak them. On failure nothing is cleaned up
    // here; Init does that through End.
    LiberarArrays();
    candidatos = new (std::nothrow) TCandidatoAtaque[kMaxCandidatos];
    registros = new (std::nothrow) TRegistroTropaCombate[kMaxRegistros];
    registrosMelee.Init();
    if (distancia.Init(0, kPasoVectorDinamico) != 0) {
        return 1;
    }
    return candidatos && registros ? 0 : 1;
}

void CModoCombateListo::LiberarArrays() {
    // Must run before the deletes: it walks both arrays by their counts, and registrosMelee holds
    // pointers into registros.
    VaciarPasada();
    delete[] candidatos;
    delete[] registros;
    candidatos = nullptr;
    registros = nullptr;
    distancia.End();
}

// Ends the life of the records and candidates, which are reused in place: only the lists inside
// the used ones are emptied and the counts set to 0. The null tests let it run before the arrays
// exist. The states and the area are left as they are.
void CModoCombateListo::VaciarPasada() {
    registrosMelee.Vaciar();
    for (int32_t i = 0; registros && i < numRegistros; ++i) {
        registros[i].candidatos.Vaciar();
    }
    for (int32_t i = 0; candidatos && i < numCandidatos; ++i) {
        candidatos[i].ruta.Vaciar();
    }
    numRegistros = 0;
    numCandidatos = 0;
    while (distancia.DarNumElementos() > 0) {
        (void)distancia.QuitarEn(distancia.DarNumElementos() - 1);
    }
    cursorDistancia = 0;
    pasoPreparacion = 0;
    pasoAsignacion = 0;
}

// --- the pass ---

bool CModoCombateListo::Actualizar(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                                   int32_t numHuecos, uint32_t flagsModo, bool* conOrdenes) {
    // Cleared at each call, so the caller can rely on it only when the answer is true.
    if (conOrdenes) {
        *conOrdenes = false;
    }
    // Without arrays there is no pass to run. Answering true keeps the caller from waiting for an
    // end that would never come.
    if (!miembros || !candidatos || !registros) {
        return true;
    }
    // Each call does one step. The starting call is followed by kPasosPreparacion preparation
    // calls and then by the assignment steps, of which the ranged one takes a call per troop. The
    // caller has to hand in members and slots at each call, as candidates keep pointers to the
    // slots until the pass ends.
    switch (etapa) {
        case ETAPA_INACTIVA:
            EmpezarPasada(miembros, huecos, numHuecos, flagsModo);
            etapa = ETAPA_PREPARACION;
            return false;
        case ETAPA_PREPARACION:
            PasoPreparacion();
            if (++pasoPreparacion >= kPasosPreparacion) {
                etapa = ETAPA_ASIGNACION;
                pasoPreparacion = 0;
                pasoAsignacion = ASIGNACION_CLASIFICAR;
            }
            return false;
        default:
            if (!PasoAsignacion(miembros, huecos, numHuecos)) {
                return false;
            }
            if (conOrdenes) {
                *conOrdenes = HayMiembroConOrden(miembros, true);
            }
            // The orders are read from the members' memos before this, but the memos are not part
            // of the pass and survive it. The next call starts a new pass.
            etapa = ETAPA_INACTIVA;
            VaciarPasada();
            return true;
    }
}

void CModoCombateListo::EmpezarPasada(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                                      int32_t numHuecos, uint32_t flagsModo) {
    avisoReinicio = false;
    // Only for the base's pass counter; its answer means nothing here.
    CModoCombateGrupo::Actualizar(miembros, huecos, numHuecos, flagsModo, nullptr);
    flagsPasada = flagsModo;
    // Cleared before the early returns below, so a pass without slots or without an area starts
    // with empty lists as well. Such a pass still runs through its stages, and its melee troops
    // end in Seguimiento.
    VaciarPasada();
    if (numHuecos <= 0 || !huecos) {
        return;
    }
    for (const auto* nodo = miembros->DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = DarTropa(nodo->elemento.idTropa)) {
            // The bit is added to the blocks the troop already has, so that those of others are
            // not lost.
            tropa->PonerBloqueos(tropa->DarBloqueos() | BLOQUEO_ENFRENTAMIENTO);
        }
    }
    const CParejaBandosGrupo* pareja = cerebro ? cerebro->DarParejaBandos() : nullptr;
    // Running round the enemy line is read once here, so a change of the brain's option in the
    // middle of a pass does not mix two ways of choosing.
    flancoActivo = pareja && pareja->TieneOpcion(PAREJA_ATAQUE_SELECTIVO);
    if (!PrepararArea(miembros, huecos, numHuecos)) {
        return;
    }
    RegistrarTropas(miembros, huecos, numHuecos);
    // The support lists are filled again by Clasificar; without this the troops of the last pass
    // would be placed twice.
    colocacion->VaciarListas();
}

bool CModoCombateListo::PrepararArea(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                                     int32_t numHuecos) {
    CMapaLogico& mapa = mundo->DarMapa();
    // The box starts inside out, the minimum at the map's size and the maximum at 0, so the first
    // entity sets both corners.
    TCasilla minimo{mapa.DarAncho(), mapa.DarAlto()};
    TCasilla maximo{0, 0};
    auto incluir = [&](const CEnte* ente) {
        if (!ente) return;
        const TVector2D p = ente->DarPosicion2D();
        minimo.x = std::min(minimo.x, int32_t(p.x));
        minimo.y = std::min(minimo.y, int32_t(p.z));
        maximo.x = std::max(maximo.x, int32_t(p.x));
        maximo.y = std::max(maximo.y, int32_t(p.z));
    };
    uint32_t coberturas = 0;
    for (const auto* nodo = miembros->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento.idTropa);
        incluir(tropa);
        // Coverage is asked for only when someone uses it: the first ring for any ranged troop,
        // the second as well for an area machine.
        if (tropa && EsTropaDeDistancia(tropa)) {
            coberturas |= CAreaCeldas::COBERTURA_1;
            if (EsMaquinaDeArea(tropa)) coberturas |= CAreaCeldas::COBERTURA_2;
        }
    }
    for (int32_t i = 0; i < numHuecos; ++i) {
        incluir(mundo->DarTablaEntes().BuscarHandle(huecos[i].idEnemigo));
    }
    // Rounding comes before clamping, so the far corner can end off the grid. On a map 200 wide,
    // troops from x = 50 to 73 give 30 and 93, rounded to 28 and 92; troops up to 190 give 210,
    // rounded to 208 and cut to 199.
    const auto ajustar = [](int32_t valor, int32_t limite) {
        return std::clamp(RedondearRejilla(valor), 0, std::max(limite - 1, 0));
    };
    const TCasilla desde{ajustar(minimo.x - kMargenArea, mapa.DarAncho()),
                         ajustar(minimo.y - kMargenArea, mapa.DarAlto())};
    const TCasilla hasta{ajustar(maximo.x + kMargenArea, mapa.DarAncho()),
                         ajustar(maximo.y + kMargenArea, mapa.DarAlto())};
    if (!area) area.reset(new (std::nothrow) CAreaCeldas);
    if (!area || area->Init(cerebro, desde, hasta, coberturas) != 0) {
        area.reset();
        return false;
    }
    // The support placement works on the area, so it is set up after it and again at each pass.
    if (!colocacion) colocacion.reset(new (std::nothrow) CColocacionApoyo);
    if (!colocacion || colocacion->Init(area.get(), grupo, mundo) != 0) {
        colocacion.reset();
        return false;
    }
    return true;
}

void CModoCombateListo::RegistrarTropas(CLista<TMiembroEntrada>* miembros,
                                        THuecoEnemigo* huecos, int32_t numHuecos) {
    // A new visit mark lets the three sources overlap: a member can also stand in the group's list
    // and among the allies found, but the marked ones are skipped there.
    mundo->NuevaMarcaVisita();
    const auto registrar = [this](CTropa* tropa) {
        if (tropa && !tropa->EstaVisitado()) {
            (void)area->AnyadirTropa(tropa);
            tropa->MarcarVisitado();
        }
    };
    for (const auto* nodo = miembros->DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = DarTropa(nodo->elemento.idTropa);
        if (tropa) {
            (void)area->AnyadirTropa(tropa);
            tropa->MarcarVisitado();
            // Only the troops handed to this pass get formation states; the rest of the group and
            // the allies are in the area just to be taken into account.
            CrearEstados(tropa);
        }
    }
    for (const auto* nodo = grupo->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        registrar(DarTropa(nodo->elemento->idTropa));
    }
    const TCasilla& desde = area->DarCeldaMin();
    const TCasilla& hasta = area->DarCeldaMax();
    const TVector2D centro = CrearVector2D(float(desde.x + hasta.x) * 0.5f,
                                           float(desde.y + hasta.y) * 0.5f);
    // Half of the longer side: an area from (28, 40) to (92, 80) is searched from (60, 60) with
    // radius 32. The circle covers the longer axis but can leave out the corners.
    const float radio = float(std::max(hasta.x - desde.x, hasta.y - desde.y)) * 0.5f;
    std::vector<CTropa*> aliadas;
    BuscarAliadosEnRadio(civilizacion, centro, radio, &aliadas);
    for (CTropa* aliada : aliadas) {
        registrar(aliada);
    }
    for (int32_t i = 0; i < numHuecos; ++i) {
        (void)area->AnyadirTropa(huecos[i].idEnemigo);
    }
    // After all the additions, so that the refresh covers the allies and enemies too.
    area->Refrescar();
}

// A ranged troop gets only the archer state. The others can have several: pikes get the forest
// state and the raised-lances one, cavalry the forest state alone, heavy infantry the tortoise.
// Without its state a troop never raises its lances or forms a tortoise, since both reactions give
// up when the lookup fails.
void CModoCombateListo::CrearEstados(const CTropa* tropa) {
    const int32_t id = tropa->DarHandle();
    const int32_t tick = mundo->DarTicks();
    if (EsTropaDeDistancia(tropa)) {
        (void)estados.Anyadir(id, ESTADO_FORMACION_ARQUERO, tick);
        return;
    }
    const bool piquero = EsTropaPiquero(tropa, cerebro);
    if (piquero || EsTropaCaballeria(tropa, cerebro)) {
        (void)estados.Anyadir(id, ESTADO_FORMACION_NO_BOSQUE, tick);
    }
    if (piquero) {
        (void)estados.Anyadir(id, ESTADO_FORMACION_LANZAS_LEVANTADAS, tick);
    }
    if (EsTropaInfanteriaPesada(tropa, cerebro)) {
        (void)estados.Anyadir(id, ESTADO_FORMACION_TORTUGA, tick);
    }
}

void CModoCombateListo::PasoPreparacion() {
    // Without an area the steps still pass by, so that the stage moves on.
    if (!area) {
        return;
    }
    // One map is rebuilt per call to spread the cost. The default case also takes any step after
    // the third.
    switch (pasoPreparacion) {
        case 0:
            if (area->DarCubetas()) area->DarCubetas()->Reconstruir();
            break;
        case 1:
            for (int i = 0; i < 2; ++i) {
                CSeguidorCeldas* cobertura = area->DarCobertura(i);
                if (!cobertura) continue;
                // The tracker is emptied and given two radii: +1 up to the outer one and -1 up to
                // 6. In the first map an enemy 10 cells away adds 1, and one 4 cells away adds 1 -
                // 1 = 0. Ranged troops thus find cells in reach but not too near.
                cobertura->Limpiar();
                cobertura->Anyadir(i == 0 ? kRadioCobertura1 : kRadioCobertura2, 0, 1, true);
                cobertura->Anyadir(kRadioHueco, 0, -1, true);
            }
            break;
        case 2:
            if (area->DarInfluencia()) area->DarInfluencia()->Reconstruir();
            break;
        default:
            if (area->DarGruposContacto()) area->DarGruposContacto()->Reconstruir();
            break;
    }
}

bool CModoCombateListo::PasoAsignacion(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                                       int32_t numHuecos) {
    // The order matters: the sorting fills the lists that the later steps read, and the follow-up
    // has to come last, as it takes care of melee troops that no earlier step assigned.
    switch (pasoAsignacion) {
        case ASIGNACION_CLASIFICAR:
            Clasificar(miembros, huecos, numHuecos);
            break;
        case ASIGNACION_APOYO:
            if (colocacion) (void)colocacion->Paso(huecos, numHuecos);
            break;
        case ASIGNACION_DISTANCIA:
            // The step does not advance until the list is used up. Three ranged troops take four
            // calls: one for each, and one that finds the end.
            if (!PosicionarDistancia(huecos, numHuecos)) {
                return false;
            }
            break;
        case ASIGNACION_MELEE:
            AsignarMelee(huecos, numHuecos);
            break;
        default:
            Seguimiento(miembros);
            return true;
    }
    pasoAsignacion++;
    return false;
}

void CModoCombateListo::Clasificar(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                                   int32_t numHuecos) {
    for (const auto* nodo = miembros->DarCabeza(); nodo; nodo = nodo->siguiente) {
        TMiembroBatallon* miembro = nodo->elemento.miembro;
        CTropa* tropa = miembro ? DarTropa(miembro->idTropa) : nullptr;
        // The explorer test does work of its own, sending the helper, so its place in the chain
        // matters: a troop without highlight never gets there, but one that is committed or
        // carried does if it is an explorer.
        if (!tropa || (tropa->DarFlags() & FLAG_TROPA_SIN_RESALTE) ||
            AtenderExplorador(miembro, tropa, huecos, numHuecos) ||
            EstaTropaComprometida(tropa) || TieneContenedorObjetivo(tropa)) {
            continue;
        }
        const bool centurion = EsTropaCenturion(tropa, cerebro);
        if (centurion || EsTropaMedico(tropa, cerebro)) {
            // Support troops are placed through their entry in the area. If it is missing they get
            // no order in this pass; they are not turned into fighters.
            TEntradaTropa* entrada = area ? area->BuscarEntrada(miembro->idTropa) : nullptr;
            if (entrada && colocacion) {
                if (centurion) {
                    colocacion->AnyadirCenturion(entrada);
                } else {
                    colocacion->AnyadirMedico(entrada);
                }
            }
        } else if (EsTropaDeDistancia(tropa)) {
            (void)distancia.Insertar(miembro, -1);
        } else {
            AnyadirRegistro(miembro, tropa);
        }
    }
}

void CModoCombateListo::AnyadirRegistro(TMiembroBatallon* miembro, const CTropa* tropa) {
    // A troop beyond the limit gets no record and so neither an enemy nor a follow-up in this
    // pass; it keeps its earlier order.
    if (numRegistros >= kMaxRegistros) {
        return;
    }
    TRegistroTropaCombate& registro = registros[numRegistros];
    // The index is the record's place in the array. Candidates refer to it, and a load checks that
    // both agree.
    registro.indice = numRegistros++;
    registro.miembro = miembro;
    registro.candidatos.Vaciar();
    registro.flags = FlagsRegistroNuevo(miembro, tropa);
    (void)registrosMelee.Anyadir(&registro);
}

bool CModoCombateListo::PosicionarDistancia(THuecoEnemigo* huecos, int32_t numHuecos) {
    // The cursor goes back to 0 for the next pass, and true lets the assignment move on.
    if (cursorDistancia >= distancia.DarNumElementos()) {
        cursorDistancia = 0;
        return true;
    }
    // The cursor advances before the troop is checked, so a dead troop costs one call and cannot
    // hold up the step.
    TMiembroBatallon* miembro = distancia[cursorDistancia++];
    CTropa* tropa = miembro ? DarTropa(miembro->idTropa) : nullptr;
    if (!tropa || !area) {
        return false;
    }
    TEstadoFormacionTropa* estado =
        estados.BuscarEstado(miembro->idTropa, ESTADO_FORMACION_NINGUNO);
    TReservaPosicion reserva;
    TReservaPosicion* conReserva = nullptr;
    // The reservation takes the state's tick and recent positions along, so the choice can take
    // earlier ones into account. A troop without state or data is placed without it.
    if (estado && estado->datos) {
        reserva.ultimoTick = estado->tick;
        reserva.recientes = estado->datos;
        conReserva = &reserva;
    }
    const uint8_t opciones = (flagsPasada & MODO_GRUPO_SIN_PERSECUCION) ? kOpcionSinRadio : 0;
    // This answer is later stored as the kind of the member's instruction, so its codes share the
    // numbers of the INSTRUCCION values. If the helper's Init fails, the value set here is what
    // gets noted.
    int resultado = POSICIONAMIENTO_NADA;
    if (EsMaquinaDeMovimiento(tropa)) {
        CPosicionamientoCombateMaquina maquina;
        if (maquina.Init(cerebro, grupo, miembro->idTropa) == 0) {
            // The machine helper works on its own list made from the slots, so the attackers it
            // enters have to be carried back to the slots afterwards. The infantry helper below
            // takes the slots directly. If the list cannot be made, the count goes in as 0.
            auto objetivos = CandidatosDeHuecos(huecos, numHuecos);
            resultado = maquina.Actualizar(objetivos.get(), objetivos ? numHuecos : 0,
                                           area.get(), opciones, conReserva);
            DevolverAtacantes(objetivos.get(), huecos, numHuecos);
            maquina.End();
        }
    } else {
        CPosicionamientoCombateDistancia tirador;
        if (tirador.Init(cerebro, grupo, miembro->idTropa) == 0) {
            resultado = tirador.Actualizar(huecos, numHuecos, area.get(), opciones, conReserva);
            tirador.End();
        }
    }
    if (conReserva) {
        // Only the tick has to be written back; the positions are reached through the state's own
        // pointer.
        estado->tick = reserva.ultimoTick;
    }
    // The memo keeps where the decision sent the troop, so a later return finds it on its way.
    Anotar(miembro, resultado, -1, DarDestinoTropa(tropa));
    return false;
}

// --- melee candidates ---

CModoCombateListo::TCandidatoAtaque* CModoCombateListo::NuevoCandidato(
    TRegistroTropaCombate* registro, THuecoEnemigo* hueco) {
    // The array is shared by all the records. Once it is full, the remaining pairs are not looked
    // at, and a troop left without candidates goes to the follow-up.
    if (numCandidatos >= kMaxCandidatos) {
        return nullptr;
    }
    TCandidatoAtaque* candidato = &candidatos[numCandidatos];
    candidato->ruta.Vaciar();
    candidato->puntuacion = 0.0f;
    candidato->distancia = 0.0f;
    candidato->hueco = hueco;
    candidato->registro = registro->indice;
    candidato->indice = numCandidatos;
    // A new candidate starts without the viable flag, so each early return in EvaluarCandidato
    // leaves it out of the choice.
    candidato->flags = 0;
    candidato->reaccion = REACCION_NINGUNA;
    // The count goes up only after the record has taken the index. If that fails, the same place
    // is used for the next candidate.
    if (!registro->candidatos.Anyadir(numCandidatos)) {
        return nullptr;
    }
    numCandidatos++;
    return candidato;
}

void CModoCombateListo::AsignarMelee(THuecoEnemigo* huecos, int32_t numHuecos) {
    distanciaMin = FLT_MAX;
    // FLT_MIN is the smallest positive normal float and not a negative number. It serves because
    // path lengths are not negative: if all are 0, the range stays below the limit of
    // LejaniaCandidato and all count as equally near.
    distanciaMax = FLT_MIN;
    for (auto* nodo = registrosMelee.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TRegistroTropaCombate* registro = nodo->elemento;
        CTropa* tropa = DarTropa(registro->miembro->idTropa);
        // An excluded troop gets no candidates but stays unassigned, so the follow-up still
        // handles it.
        if ((registro->flags & REGISTRO_EXCLUIDO) || !tropa) {
            continue;
        }
        for (int32_t i = 0; i < numHuecos; ++i) {
            TCandidatoAtaque* candidato = NuevoCandidato(registro, &huecos[i]);
            if (!candidato) {
                break;
            }
            EvaluarCandidato(candidato, tropa, huecos, numHuecos);
        }
    }
    // All candidates are evaluated before the first is scored, as the nearness depends on the
    // whole range of distances. Each round then assigns one troop: Ejecutar clears its unassigned
    // flag, so the loop ends after as many rounds as there are records at most.
    for (;;) {
        TCandidatoAtaque* mejor = nullptr;
        for (auto* nodo = registrosMelee.DarCabeza(); nodo; nodo = nodo->siguiente) {
            TRegistroTropaCombate* registro = nodo->elemento;
            if ((registro->flags & REGISTRO_SIN_ASIGNAR) == 0) {
                continue;
            }
            for (auto* c = registro->candidatos.DarCabeza(); c; c = c->siguiente) {
                TCandidatoAtaque* candidato = &candidatos[c->elemento];
                if ((candidato->flags & CANDIDATO_VIABLE) == 0) {
                    continue;
                }
                // Scored again in each round, because the last assignment added units to a slot
                // and may have changed its numbers term or closed it. Puntuar can take the viable
                // flag away, hence the second test; a flag lost here does not come back in this
                // pass.
                candidato->puntuacion = Puntuar(candidato);
                // Only a strictly higher score wins, so in a tie the earlier record, and within it
                // the earlier slot, is taken.
                if ((candidato->flags & CANDIDATO_VIABLE) &&
                    (!mejor || candidato->puntuacion > mejor->puntuacion)) {
                    mejor = candidato;
                }
            }
        }
        if (!mejor) {
            return;
        }
        Ejecutar(mejor);
    }
}

void CModoCombateListo::EvaluarCandidato(TCandidatoAtaque* candidato, CTropa* tropa,
                                         THuecoEnemigo* huecos, int32_t numHuecos) {
    CEnte* enemigo = mundo->DarTablaEntes().BuscarHandle(candidato->hueco->idEnemigo);
    if (!enemigo) {
        return;
    }
    TMiembroBatallon* miembro = registros[candidato->registro].miembro;
    CTropa* tropaEnemiga = enemigo->ComoTropa();
    // Troops that do not fight in forest leave an enemy in closed forest alone. The change to the
    // member's pair outlasts the pass and takes effect in SeguirMiembro, where the troop may now
    // fall back from a threat.
    if (tropaEnemiga && EnBosqueCerrado(tropaEnemiga) && EsTropaMeleeNoBosque(tropa, cerebro)) {
        if (miembro->parametros) {
            miembro->parametros->PonerBitsPropios(PAREJA_TROPA_PUEDE_HUIR, true);
        }
        return;
    }
    const CEstructura* estructura = enemigo->ComoEstructura();
    if (estructura && estructura->DarEstado() == kEstructuraRetirada) {
        return;
    }
    if (tropaEnemiga) {
        // The reaction is worked out before it is known whether the enemy can be attacked. It only
        // marks the candidate, and nothing is carried out unless this candidate is chosen, but the
        // ticks of the state can be renewed here.
        if (EsTropaPiquero(tropa, cerebro)) {
            ReaccionPiqueros(candidato, tropa, tropaEnemiga);
        } else if (EsTropaInfanteriaPesada(tropa, cerebro)) {
            ReaccionTortuga(candidato, tropa);
        }
    }
    bool evitarTodos = false;
    // Only cavalry goes round, and only when other enemies stand in the corridor to its target.
    // For archers, centurions and medics the route keeps clear of all other enemies; for the rest
    // only of pikes.
    if (flancoActivo && tropaEnemiga && !TieneEstructuraContenedor(tropaEnemiga) &&
        EsTropaCaballeria(tropa, cerebro) &&
        !PasilloLibreEntreTropas(tropa, tropaEnemiga, huecos, numHuecos, mundo)) {
        candidato->flags |= CANDIDATO_FLANCO | CANDIDATO_CORRER_FLANCO;
        evitarTodos = EsTropaArqueros(tropaEnemiga, cerebro) ||
                      EsTropaCenturion(tropaEnemiga, cerebro) ||
                      EsTropaMedico(tropaEnemiga, cerebro);
    }
    // In the mode without pursuit no melee candidate ever becomes viable, so all melee troops are
    // left to the follow-up.
    if ((flagsPasada & MODO_GRUPO_SIN_PERSECUCION) || !tropa->PuedeAtacar(enemigo)) {
        return;
    }
    if (candidato->flags & CANDIDATO_FLANCO) {
        if (!BuscarRutaFlanco(candidato, tropa, tropaEnemiga, huecos, numHuecos, evitarTodos)) {
            return;
        }
        // The nearness is scored on the way round, which is what the troop will walk, and not on
        // the shorter direct path.
        candidato->distancia = LongitudRuta(candidato->ruta);
    } else {
        bool conCamino = false;
        candidato->distancia = DistanciaCaminoTropa(
            TDistanciaCamino{tropa, enemigo, &mundo->DarMapa(), &conCamino, nullptr});
        if (!conCamino) {
            return;
        }
    }
    // An enemy without civilization has no player to ask, so the troop counts as seen.
    const CCivilizacion* suya = enemigo->DarCivilizacion();
    if (!suya || tropa->EsVisiblePara(suya->DarJugador())) {
        candidato->flags |= CANDIDATO_PROPIA_VISIBLE;
    }
    if (candidato->hueco->visible) {
        candidato->flags |= CANDIDATO_ENEMIGO_VISIBLE;
    }
    candidato->flags |= CANDIDATO_EVALUADO;
    // Only distances that pass the leash widen the range; an enemy out of reach would otherwise
    // make the remaining ones look closer together.
    if (PasaCorrea(candidato, tropa, enemigo)) {
        candidato->flags |= CANDIDATO_VIABLE;
        Ampliar(candidato->distancia, &distanciaMin, &distanciaMax);
    }
}

bool CModoCombateListo::PasaCorrea(TCandidatoAtaque* candidato, CTropa* /*tropa*/,
                                   CEnte* /*enemigo*/) {
    TRegistroTropaCombate& registro = registros[candidato->registro];
    bool fueraDeCorrea = false;
    const bool pasa = CModoCombateGrupo::PasaCorrea(registro.miembro, candidato->hueco->idEnemigo,
                                                    candidato->distancia, &fueraDeCorrea);
    // The flag is set on the record and not on the candidate: one enemy beyond the leash is enough
    // to send the troop back, provided no other candidate is carried out for it.
    if (fueraDeCorrea) {
        registro.flags |= REGISTRO_FUERA_DE_CORREA;
    }
    return pasa;
}

bool CModoCombateListo::EnBosqueCerrado(const CTropa* tropa) const {
    const CMapaLogico& mapa = mundo->DarMapa();
    const TVector2D p = tropa->DarPosicion2D();
    const int32_t x = int32_t(p.x);
    const int32_t y = int32_t(p.z);
    // A position off the map has no terrain word to read and counts as open ground.
    if (!mapa.ContieneCasilla(x, y)) {
        return false;
    }
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(tropa, &clase);
    // The terrain is read from the map layer of the troop's own movement class, since a cell's
    // word can differ between the two.
    return DarTipoTerreno(mapa.DarPalabra(x, y, clase.variante != 0)) == BOSQUE_CERRADO;
}

// Shot at from afar and otherwise left alone: not in melee contact, at least one ranged attacker,
// and no enemy within 3 cells. Raised lances or a tortoise would hinder the troop once enemies are
// near.
bool CModoCombateListo::BajoFuego(const CTropa* tropa) const {
    if (ContactoCuerpoACuerpo(tropa) || NumAtacantesDistanciaTropa(tropa, true) < 1) {
        return false;
    }
    std::vector<CTropa*> cerca;
    BuscarEnemigosEnRadio(tropa->DarPosicion2D(), kRadioBajoFuego, mundo, civilizacion, &cerca);
    return cerca.empty();
}

// The tick holds the last moment at which the formation suited the situation. A change is allowed
// only when it has not suited it for kTicksEnfriamiento ticks, so a short volley does not make the
// troop switch to and fro.
bool CModoCombateListo::PermiteCambio(TEstadoFormacionTropa* estado, bool deseado) const {
    const int32_t ahora = mundo->DarTicks();
    if (estado->EstaActivo() == deseado) {
        estado->tick = ahora;
        return true;
    }
    return ahora - estado->tick >= kTicksEnfriamiento;
}

void CModoCombateListo::ReaccionPiqueros(TCandidatoAtaque* candidato, CTropa* tropa,
                                         const CTropa* enemigo) {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // A troop that is held still cannot plant, and planting is not done against machines or
    // cavalry.
    const bool puedePlantar = !(movimiento && movimiento->DarEstado() == kMovimientoRetenido) &&
                              !TieneMaquinaTropa(enemigo) && !EsTropaCaballeria(enemigo, cerebro);
    const bool seAcerca = TropaSeAcercaA(tropa, enemigo);
    const bool cerca = Distancia2Tropas(tropa, enemigo) <= kCercaPiqueros2;
    const bool combatiendo = EstaTropaCombatiendo(tropa);
    auto reaccionar = [candidato](int32_t codigo) {
        candidato->reaccion = codigo;
        candidato->flags |= CANDIDATO_REACCION;
    };
    if (TieneFormacionConFlag(tropa, FLAG_PLANTADA)) {
        // With an approaching enemy it could plant against, the distance decides, otherwise the
        // fighting. The limit is 5 cells: infantry coming on at 4 cells (16) keeps the pikes
        // planted, at 6 cells (36) they are taken up again.
        const bool dejar = (seAcerca && puedePlantar) ? !cerca : !combatiendo;
        if (dejar) reaccionar(REACCION_DESPLANTAR);
    } else if (combatiendo ? puedePlantar : (seAcerca && puedePlantar && cerca)) {
        reaccionar(REACCION_PLANTAR);
    }
    // Looked at after the planting, and a candidate holds one reaction, so a change of the lances
    // replaces a planting chosen above.
    TEstadoFormacionTropa* estado =
        estados.BuscarEstado(tropa->DarHandle(), ESTADO_FORMACION_LANZAS_LEVANTADAS);
    if (!estado) {
        return;
    }
    const bool bajoFuego = BajoFuego(tropa);
    const bool levantadas = estado->EstaActivo();
    if (levantadas && !bajoFuego) {
        // Melee contact lowers the lances at once, without waiting for the cooldown.
        if (ContactoCuerpoACuerpo(tropa) || PermiteCambio(estado, false)) {
            reaccionar(REACCION_BAJAR_ARMAS);
        }
    } else if (!levantadas && bajoFuego) {
        if (PermiteCambio(estado, true)) reaccionar(REACCION_LEVANTAR_ARMAS);
    } else {
        // The lances suit the situation, so the waiting time starts again from now.
        estado->tick = mundo->DarTicks();
    }
}

// Follows the same rules as the lances: melee contact breaks the tortoise up at once, other
// changes wait for the cooldown, and the tick is renewed while the formation suits the fire.
void CModoCombateListo::ReaccionTortuga(TCandidatoAtaque* candidato, const CTropa* tropa) {
    TEstadoFormacionTropa* estado =
        estados.BuscarEstado(tropa->DarHandle(), ESTADO_FORMACION_NINGUNO);
    if (!estado) {
        return;
    }
    const bool bajoFuego = BajoFuego(tropa);
    int32_t reaccion = REACCION_NINGUNA;
    if (estado->EstaActivo()) {
        if (!bajoFuego && (ContactoCuerpoACuerpo(tropa) || PermiteCambio(estado, false))) {
            reaccion = REACCION_DEJAR_TORTUGA;
        } else if (bajoFuego) {
            estado->tick = mundo->DarTicks();
        }
    } else if (bajoFuego) {
        if (PermiteCambio(estado, true)) reaccion = REACCION_TORTUGA;
    } else {
        estado->tick = mundo->DarTicks();
    }
    if (reaccion != REACCION_NINGUNA) {
        candidato->reaccion = reaccion;
        candidato->flags |= CANDIDATO_REACCION;
    }
}

bool CModoCombateListo::BuscarRutaFlanco(TCandidatoAtaque* candidato, CTropa* tropa,
                                         const CTropa* enemigo, THuecoEnemigo* huecos,
                                         int32_t numHuecos, bool evitarTodos) {
    CMapaLogico* mapa = &mundo->DarMapa();
    const TVector2D desde = tropa->DarPosicion2D();
    const TVector2D hasta = enemigo->DarPosicion2D();
    TVentanaPlan ventana;
    // The search is limited to a window around both troops. If none can be made, the candidate
    // fails and is not turned into a direct attack.
    if (!CalcularVentanaRodeo(&ventana, desde, hasta, *mapa)) {
        return false;
    }
    CPlanEvitarTropas plan;
    CAreaBusqueda busqueda;
    if (plan.Init(mundo, nullptr, ventana) != 0 || busqueda.Init(mapa) != 0) {
        return false;
    }
    // The clearance includes the troop's own radius, because the path is searched for its centre.
    plan.PonerMargen(DarRadioTropa(tropa) + kHolguraFlanco);
    for (int32_t i = 0; i < numHuecos; ++i) {
        const CTropa* otro = DarTropa(huecos[i].idEnemigo);
        // The target is left out of the obstacles; with it among them the route could not end
        // there.
        if (otro && otro != enemigo && (evitarTodos || EsTropaPiquero(otro, cerebro))) {
            plan.AnyadirTropa(huecos[i].idEnemigo);
        }
    }
    (void)plan.Reconstruir();
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(tropa, &clase);
    // Walls are closed to the route in both ways a cell can show them, by its flag and by its
    // terrain, so a run round does not lead over one.
    clase.mascaraCasilla |= FLAG_MURALLA_IMPASABLE;
    clase.mascaraTerreno &= ~(1u << MURALLA);
    CLista<TCelda> camino;
    const TCelda inicio{int32_t(desde.x), int32_t(desde.z)};
    const TCelda meta{int32_t(hasta.x), int32_t(hasta.z)};
    if (!busqueda.Buscar(inicio, meta, &plan, clase, &camino, false)) {
        return false;
    }
    candidato->ruta.Vaciar();
    for (const auto* nodo = camino.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)candidato->ruta.Anyadir(CentroCelda(nodo->elemento));
    }
    const int32_t puntos = candidato->ruta.DarNumElementos();
    // A route has to lead somewhere: three points are enough, while two must lie more than 0.01
    // cells apart. One point or none is refused.
    return puntos > 2 ||
           (puntos == 2 && DistanciaPlano2(candidato->ruta.DarCabeza()->elemento,
                                           candidato->ruta.DarCola()->elemento) > kRutaMinima2);
}

// --- score, selection and execution ---

float CModoCombateListo::Puntuar(TCandidatoAtaque* candidato) {
    const TMiembroBatallon* miembro = registros[candidato->registro].miembro;
    const CTropa* tropa = DarTropa(miembro->idTropa);
    const THuecoEnemigo* hueco = candidato->hueco;
    CEnte* enemigo = mundo->DarTablaEntes().BuscarHandle(hueco->idEnemigo);
    TTerminosMelee terminos;
    // The troop or enemy may have died in an earlier call, or the slot may have its fill of
    // attackers. The viable flag is removed, and the 0 returned must not be read as a score.
    if (!tropa || !enemigo || !TerminosMelee(miembro, hueco, &terminos)) {
        candidato->flags &= ~uint32_t(CANDIDATO_VIABLE);
        return 0.0f;
    }
    const CTropa* tropaEnemiga = enemigo->ComoTropa();
    const bool jinetes = EsTropaCaballeria(tropa, cerebro);
    // One value holds for the pairing: 2.0 for pikes against cavalry, -100000 for cavalry against
    // pikes, 0.3 for the rest.
    float emparejamiento = kEmparejamiento;
    if (tropaEnemiga && EsTropaPiquero(tropa, cerebro) &&
        EsTropaCaballeria(tropaEnemiga, cerebro)) {
        emparejamiento = kPiquerosContraJinetes;
    } else if (tropaEnemiga && jinetes && EsTropaPiquero(tropaEnemiga, cerebro)) {
        emparejamiento = kJinetesContraPiqueros;
    }
    // Turned round so that the nearest gives 1. With a range from 10 to 30, an enemy at 15 has
    // 0.75, which weighs 0.75 * 1.5 = 1.125.
    float cercania = 1.0f - LejaniaCandidato(candidato->distancia, distanciaMin, distanciaMax);
    float flanco = 0.0f;
    if ((candidato->flags & CANDIDATO_FLANCO) && tropaEnemiga) {
        // The first type that fits counts. A run round against any other troop gets no bonus and
        // is scored with its real terms.
        if (EsTropaArqueros(tropaEnemiga, cerebro)) {
            flanco = kFlancoArqueros;
        } else if (EsTropaCenturion(tropaEnemiga, cerebro)) {
            flanco = kFlancoCenturion;
        } else if (EsTropaMedico(tropaEnemiga, cerebro)) {
            flanco = kFlancoMedico;
        }
    }
    if (flanco > 0.0f) {
        // A weak target behind the lines: the run round is all that counts.
        flanco += jinetes ? kFlancoJinetes : 0.0f;
        // All the terms are replaced by 1, even those of the pairs. Cavalry going round against
        // archers thus scores 1.5 + 1.3 + 0.3 + 5 = 8.1, whatever the distance.
        terminos = TTerminosMelee{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        cercania = 1.0f;
    }
    const CEstructura* estructura = enemigo->ComoEstructura();
    const float retirada =
        estructura && estructura->DarEstado() == kEstructuraMedioRetirada ? kPenalMedioRetirada
                                                                          : 0.0f;
    // An infantry troop on its present target, at nearness 0.75, with good numbers and no pair
    // weights, gets 1.125 + 0.3 + 0.5 + 0.4 = 2.325. A half-gone structure takes 20 from such a
    // sum.
    return retirada + cercania * kPesoCercania + flanco + emparejamiento + terminos.mantener +
           terminos.ataque + terminos.protegido + terminos.defensa + terminos.numeros;
}

// A reaction goes before a run round, and that before the plain attack. If the reaction can no
// longer be done, the troop walks up to the enemy.
void CModoCombateListo::Ejecutar(TCandidatoAtaque* candidato) {
    TRegistroTropaCombate& registro = registros[candidato->registro];
    TMiembroBatallon* miembro = registro.miembro;
    CTropa* tropa = DarTropa(miembro->idTropa);
    if (tropa) {
        if (candidato->flags & CANDIDATO_REACCION) {
            if (!EjecutarReaccion(candidato, miembro, tropa)) {
                Aproximar(miembro, tropa, candidato->hueco->idEnemigo);
            }
        } else if (candidato->flags & CANDIDATO_FLANCO) {
            EjecutarFlanco(candidato, miembro, tropa);
        } else {
            EjecutarAtaque(miembro, tropa, candidato->hueco);
        }
    }
    // Cleared even when the troop is gone or no order was given. AsignarMelee relies on it to end
    // its loop, and the attacker's id lets the next scores count its units.
    registro.flags &= ~uint32_t(REGISTRO_SIN_ASIGNAR);
    ApuntarAtacante(candidato->hueco, miembro->idTropa);
}

void CModoCombateListo::EjecutarAtaque(TMiembroBatallon* miembro, CTropa* tropa,
                                       const THuecoEnemigo* hueco) {
    // An enemy out of sight cannot be attacked yet; the troop goes to where it stands, and a later
    // pass can attack.
    if (hueco->visible) {
        OrdenarAtaque(miembro, hueco, false, TieneOpcionGrupo(PAREJA_ATACAR_CORRIENDO));
    } else {
        Aproximar(miembro, tropa, hueco->idEnemigo);
    }
}

void CModoCombateListo::Aproximar(TMiembroBatallon* miembro, const CTropa* tropa,
                                  int32_t idEnemigo) {
    // A troop whose target is its carrier is not sent off on foot.
    if (!TieneContenedorObjetivo(tropa)) {
        OrdenarAproximacion(miembro, idEnemigo);
    }
}

void CModoCombateListo::LuegoAtacar(TMiembroBatallon* miembro, CTropa* tropa,
                                    const THuecoEnemigo* hueco) {
    // The attack is queued and not given at once, since an immediate order would cut off the
    // change of formation that has just begun.
    if (hueco->visible) {
        OrdenarAtaque(miembro, hueco, true, true);
    } else {
        Aproximar(miembro, tropa, hueco->idEnemigo);
    }
}

bool CModoCombateListo::EjecutarReaccion(TCandidatoAtaque* candidato, TMiembroBatallon* miembro,
                                         CTropa* tropa) {
    const THuecoEnemigo* hueco = candidato->hueco;
    const int32_t reaccion = candidato->reaccion;
    CControlTropa& control = tropa->DarControl();
    if (reaccion == REACCION_PLANTAR) {
        const CDefFormacion* plantada = FormacionConFlag(tropa, FLAG_PLANTADA);
        // Checked again because time has passed since the evaluation: the enemy must be visible,
        // and the troop must know the formation and not be in it yet. False makes Ejecutar
        // approach instead.
        if (!hueco->visible || !plantada || TieneFormacionConFlag(tropa, FLAG_PLANTADA)) {
            return false;
        }
        // The attack is ended before the formation changes, here and in the other reactions. No
        // new attack follows a planting: the pikes wait for the enemy.
        control.TerminarAtaque(false);
        tropa->CambiarFormacion(plantada);
        Anotar(miembro, kInstruccionFormacion, hueco->idEnemigo, TVector2D{});
        return true;
    }
    if (reaccion == REACCION_DESPLANTAR) {
        control.TerminarAtaque(false);
        tropa->VolverFormacionEstandar();
        LuegoAtacar(miembro, tropa, hueco);
        return true;
    }
    // The four remaining reactions share one path: the pair of codes picks the flag and the state,
    // and entrar picks the direction. The tortoise state is looked up with the same kind as in
    // ReaccionTortuga, so both work on the same entry.
    const bool tortuga = reaccion == REACCION_TORTUGA || reaccion == REACCION_DEJAR_TORTUGA;
    const uint32_t flag = tortuga ? FLAG_TORTUGA : FLAG_ARMAS_LEVANTADAS;
    TEstadoFormacionTropa* estado = estados.BuscarEstado(
        tropa->DarHandle(),
        tortuga ? ESTADO_FORMACION_NINGUNO : ESTADO_FORMACION_LANZAS_LEVANTADAS);
    const bool entrar = reaccion == REACCION_TORTUGA || reaccion == REACCION_LEVANTAR_ARMAS;
    if (entrar) {
        const CDefFormacion* formacion = FormacionConFlag(tropa, flag);
        // All the refusals come before the first change, so a false answer leaves the troop, its
        // attack and its state untouched.
        if (TieneFormacionConFlag(tropa, flag) || !formacion ||
            !tropa->FormacionPermitida(formacion)) {
            return false;
        }
        control.TerminarAtaque(false);
        tropa->CambiarFormacion(formacion);
    } else {
        control.TerminarAtaque(false);
        tropa->VolverFormacionEstandar();
    }
    // Written only after the change was ordered, which starts the cooldown. Both fields go
    // together, as PermiteCambio compares the active flag and counts from the tick.
    if (estado) {
        estado->PonerActivo(entrar);
        estado->tick = mundo->DarTicks();
    }
    LuegoAtacar(miembro, tropa, hueco);
    if (entrar) {
        // The change is what the troop does now; the attack waits in its queue.
        Anotar(miembro, kInstruccionFormacion, hueco->idEnemigo, TVector2D{});
    }
    return true;
}

void CModoCombateListo::EjecutarFlanco(TCandidatoAtaque* candidato, TMiembroBatallon* miembro,
                                       CTropa* tropa) {
    const THuecoEnemigo* hueco = candidato->hueco;
    if (!hueco->visible) {
        Aproximar(miembro, tropa, hueco->idEnemigo);
        return;
    }
    const bool yaAtaca = DarObjetivoAtaqueTropa(tropa) == hueco->idEnemigo;
    // A cavalry troop already on its target is not sent round again, which would break off its
    // charge. A negative score goes on to the pikes test below.
    if (yaAtaca && candidato->puntuacion >= 0.0f) {
        return;
    }
    const CTropa* enemigo = DarTropa(hueco->idEnemigo);
    if (candidato->puntuacion < 0.0f && enemigo && EsTropaPiquero(enemigo, cerebro) &&
        TieneFormacionConFlag(enemigo, FLAG_PLANTADA)) {
        // Cavalry does not run into planted pikes: an attack under way is stopped, otherwise the
        // troop takes a place at the edge of their reach. Pikes that are not planted are still
        // attacked by the route.
        if (yaAtaca) {
            OrdenarDetener(miembro);
        } else {
            TomarBordeAlcance(miembro, tropa, enemigo);
        }
        return;
    }
    const auto* primero = candidato->ruta.DarCabeza();
    if (!primero) {
        return;
    }
    (void)tropa->Mover(primero->elemento, kOpcionesFlanco, -1);
    // The first leg is given as a new move, the other points are added behind it, and the attack
    // is queued last. The memo is written here because EncolarAtaque leaves none.
    for (const auto* nodo = primero->siguiente; nodo; nodo = nodo->siguiente) {
        (void)tropa->IrA(nodo->elemento, -1);
    }
    EncolarAtaque(tropa, hueco->idEnemigo, kOpcionesFlanco);
    Anotar(miembro, INSTRUCCION_ATACAR, hueco->idEnemigo, TVector2D{});
}

void CModoCombateListo::TomarBordeAlcance(TMiembroBatallon* miembro, CTropa* tropa,
                                          const CTropa* enemigo) {
    const TVector2D centro = enemigo->DarPosicion2D();
    const TVector2D desdeEnemigo = tropa->DarPosicion2D().Diferencia(centro);
    const float largo = desdeEnemigo.Modulo();
    // The distance of the centres is both radii plus one cell. Pikes at (10, 10) with radius 2 and
    // a troop with radius 1 at (10, 20) give 4, so the point is (10, 14), on the troop's own side.
    const float alcance = DarRadioTropa(enemigo) + DarRadioTropa(tropa) + kHolguraBorde;
    // If both stand on the same spot there is no direction to scale, and dividing by the length
    // would fail; the x axis is taken then.
    const TVector2D desplazamiento =
        largo > 0.0f ? desdeEnemigo.Escalar(alcance / largo) : CrearVector2D(alcance, 0.0f);
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(tropa, &clase);
    TVector2D punto = centro.Sumar(desplazamiento);
    // When that point is not free, others are tried by turning round the enemy. Without a point,
    // or when the troop is already within about 0.32 cells of it, no order is given and the memo
    // stays.
    if (!BuscarPosicionGirando(centro, desplazamiento, alcance, kGiroBorde, &punto, clase,
                               mundo->DarMapa(), false) ||
        DistanciaPlano2(punto, tropa->DarPosicion2D()) <= kLejosDeBorde2) {
        return;
    }
    (void)tropa->Mover(punto, kOpcionesMoverCombate, -1);
    tropa->DarControl().EncolarOrden(CControlTropa::Registro(OT_ORIENTAR, punto, -1));
    Anotar(miembro, INSTRUCCION_APROXIMAR, enemigo->DarHandle(), punto);
}

void CModoCombateListo::Seguimiento(CLista<TMiembroEntrada>* miembros) {
    // Taken once before the loop, because SeguirMiembro changes the memos; otherwise the answer
    // would depend on the order of the records.
    const bool enzarzado = HayMiembroConOrden(miembros, false);
    for (auto* nodo = registrosMelee.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TRegistroTropaCombate* registro = nodo->elemento;
        // Troops that got an enemy are done; only the rest are followed up.
        if ((registro->flags & REGISTRO_SIN_ASIGNAR) == 0) {
            continue;
        }
        const CTropa* tropa = DarTropa(registro->miembro->idTropa);
        // A troop inside a structure cannot be moved by the follow-up orders, so it is only let
        // out and gets no order in this pass.
        if (CEstructura* estructura = tropa ? DarEstructuraContenedor(tropa) : nullptr) {
            // The structure lets the troop go; it will fight from the next pass.
            estructura->QuitarTropa(tropa->DarHandle());
            continue;
        }
        SeguirMiembro(registro->miembro, (registro->flags & REGISTRO_FUERA_DE_CORREA) != 0,
                      enzarzado);
    }
}

// Can come in the middle of a pass, so the id is removed from every list that a later step would
// read: the support placement, the melee list and the ranged list.
void CModoCombateListo::QuitarTropa(int32_t idTropa) {
    if (colocacion) {
        colocacion->QuitarTropa(idTropa);
    }
    for (auto* nodo = registrosMelee.DarCabeza(); nodo;) {
        // The next node is read first, since removing the current one makes its link unusable.
        auto* siguiente = nodo->siguiente;
        if (nodo->elemento->miembro && nodo->elemento->miembro->idTropa == idTropa) {
            registrosMelee.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    for (int32_t i = 0; i < distancia.DarNumElementos();) {
        if (distancia[i] && distancia[i]->idTropa == idTropa) {
            (void)distancia.QuitarEn(i);
            // The list closes up, so a cursor beyond the gap moves back with it: at 3, removing
            // entry 1 moves it to 2 and no troop is skipped. The index stays, because the next
            // entry is now at i.
            if (cursorDistancia > i) cursorDistancia--;
        } else {
            ++i;
        }
    }
    for (int32_t i = 0; i < numRegistros; ++i) {
        if (registros[i].miembro && registros[i].miembro->idTropa == idTropa) {
            // The record keeps its place, as candidates refer to records by index, and only loses
            // its member. The assignment does not reach it any more, because it walks
            // registrosMelee.
            registros[i].miembro = nullptr;
        }
    }
}

// --- save ---

namespace {

// Takes any 32-bit field by its address, so the caller must not pass anything smaller. Once an
// error is set, the rest of a sequence does nothing, which lets callers chain the steps and test
// once.
void Pasar32(CArchivo* archivo, int* resultado, void* valor) {
    if (*resultado == 0 && archivo->SerializarEntero32(valor) != 0) *resultado = 1;
}

void PasarFloat(CArchivo* archivo, int* resultado, float* valor) {
    if (*resultado == 0 && SerializarFinito(archivo, valor) != 0) *resultado = 1;
}

void PasarBool(CArchivo* archivo, int* resultado, bool* valor) {
    if (*resultado == 0 && archivo->SerializarBool(valor) != 0) *resultado = 1;
}

// A count read back is refused past the limit or past what the bytes left can hold.
bool PasarCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta, int32_t limite,
                 int64_t bytesPorElemento) {
    Pasar32(archivo, resultado, cuenta);
    if (*resultado == 0 && !archivo->Escribiendo() &&
        (*cuenta > limite || !CuentaLegible(archivo, *cuenta, bytesPorElemento))) {
        *resultado = 1;
    }
    // On a save the limit is not tested; the answer then tells only whether the writing has worked
    // so far.
    return *resultado == 0;
}

// A list of indices below the limit.
void PasarIndices(CArchivo* archivo, int* resultado, CLista<int32_t>* lista, int32_t limite) {
    int32_t cuenta = lista->DarNumElementos();
    if (!PasarCuenta(archivo, resultado, &cuenta, limite, 4)) {
        return;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
            Pasar32(archivo, resultado, &nodo->elemento);
        }
        return;
    }
    // Loaded indices are later used on the arrays without a further test, so each must lie in [0,
    // limite): with a limit of 5, both -1 and 5 make the load fail.
    lista->Init();
    for (int32_t i = 0; i < cuenta && *resultado == 0; ++i) {
        int32_t indice = -1;
        Pasar32(archivo, resultado, &indice);
        if (*resultado == 0 && (indice < 0 || indice >= limite || !lista->Anyadir(indice))) {
            *resultado = 1;
        }
    }
}

}  // namespace

int CModoCombateListo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // On a load the base runs Init through virtual dispatch, which makes the arrays tested here.
    // That is why it has to come before anything of this mode.
    if (CModoCombateGrupo::Serializar(archivo, contexto) != 0 || !candidatos || !registros) {
        return 1;
    }
    int resultado = SerializarObjetos(archivo, contexto);
    int32_t reservado = 0;
    PasarFloat(archivo, &resultado, &distanciaMin);
    PasarFloat(archivo, &resultado, &distanciaMax);
    for (int i = 0; i < 4; ++i) {
        // Four reserved words: 0 is written, and what is read is dropped. They must stay, or the
        // fields after them would shift.
        Pasar32(archivo, &resultado, &reservado);
    }
    int32_t cuentaCandidatos = numCandidatos;
    int32_t cuentaRegistros = numRegistros;
    Pasar32(archivo, &resultado, &cuentaCandidatos);
    Pasar32(archivo, &resultado, &cuentaRegistros);
    // Both counts are needed before the tables: a candidate is checked against the number of
    // records, and a record's indices against the number of candidates. They are also what
    // VaciarPasada clears by, so values out of range must not get in.
    if (resultado != 0 || cuentaCandidatos < 0 || cuentaCandidatos > kMaxCandidatos ||
        cuentaRegistros < 0 || cuentaRegistros > kMaxRegistros) {
        return 1;
    }
    numCandidatos = cuentaCandidatos;
    numRegistros = cuentaRegistros;
    resultado = SerializarCandidatos(archivo, contexto);
    if (resultado == 0) resultado = SerializarRegistros(archivo);
    if (resultado == 0) resultado = SerializarListasPasada(archivo);
    if (resultado == 0) resultado = estados.Serializar(archivo, contexto);
    Pasar32(archivo, &resultado, &flagsPasada);
    PasarBool(archivo, &resultado, &avisoReinicio);
    PasarBool(archivo, &resultado, &flancoActivo);
    Pasar32(archivo, &resultado, &etapa);
    Pasar32(archivo, &resultado, &pasoPreparacion);
    Pasar32(archivo, &resultado, &pasoAsignacion);
    Pasar32(archivo, &resultado, &cursorDistancia);
    // The stage and the steps decide where the next call continues, so values outside their ranges
    // are refused. The cursor may equal the number of ranged troops: that is the state just before
    // the step ends.
    if (resultado == 0 && !archivo->Escribiendo() &&
        (etapa < ETAPA_INACTIVA || etapa > ETAPA_ASIGNACION || pasoPreparacion < 0 ||
         pasoPreparacion >= kPasosPreparacion || pasoAsignacion < 0 ||
         pasoAsignacion > ASIGNACION_SEGUIMIENTO || cursorDistancia < 0 ||
         cursorDistancia > distancia.DarNumElementos())) {
        resultado = 1;
    }
    return resultado;
}

int CModoCombateListo::SerializarObjetos(CArchivo* archivo, CContextoSerializacion* contexto) {
    const bool leyendo = !archivo->Escribiendo();
    int resultado = 0;
    bool conArea = area != nullptr;
    PasarBool(archivo, &resultado, &conArea);
    if (resultado == 0 && conArea) {
        if (leyendo) area.reset(new (std::nothrow) CAreaCeldas);
        resultado = area ? area->Serializar(archivo, contexto) : 1;
        // Handed to the context before the placement is read, so that objects loaded after the
        // area can find it.
        if (resultado == 0) contexto->PonerAreaCeldas(area.get());
    }
    // Each object is preceded by a bool that tells whether it follows, as a pass may not have made
    // it yet. A load makes the object first and then lets it read itself.
    bool conColocacion = colocacion != nullptr;
    PasarBool(archivo, &resultado, &conColocacion);
    if (resultado == 0 && conColocacion) {
        if (leyendo) colocacion.reset(new (std::nothrow) CColocacionApoyo);
        resultado = colocacion ? colocacion->Serializar(archivo, contexto) : 1;
    }
    return resultado;
}

int CModoCombateListo::SerializarCandidatos(CArchivo* archivo,
                                            CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = numCandidatos;
    int32_t capacidad = kMaxCandidatos;
    // The 33 bytes are a candidate with its slot: eight 32-bit values and a bool, the route's
    // points not included.
    if (!PasarCuenta(archivo, &resultado, &cuenta, kMaxCandidatos, kBytesCandidato)) {
        return 1;
    }
    Pasar32(archivo, &resultado, &capacidad);
    // The count is stored a second time in front of the table, and both have to agree. The
    // capacity after it is read only to move on and changes nothing.
    if (resultado != 0 || cuenta != numCandidatos) {
        return 1;
    }
    CMovimientoGrupo* control = contexto->DarControlMovimientoGrupo();
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        resultado = SerializarCandidato(archivo, control, &candidatos[i]);
    }
    return resultado;
}

int CModoCombateListo::SerializarCandidato(CArchivo* archivo, CMovimientoGrupo* control,
                                           TCandidatoAtaque* candidato) {
    const bool leyendo = !archivo->Escribiendo();
    int resultado = 0;
    PasarFloat(archivo, &resultado, &candidato->puntuacion);
    PasarFloat(archivo, &resultado, &candidato->distancia);
    // A pointer means nothing in a saved game, so the slot goes as its index, and only if there is
    // one. On a load it is looked up again among the slots in use; an index outside them fails.
    bool conHueco = candidato->hueco != nullptr;
    int32_t indiceHueco = conHueco ? candidato->hueco->indice : -1;
    PasarBool(archivo, &resultado, &conHueco);
    if (conHueco) Pasar32(archivo, &resultado, &indiceHueco);
    if (resultado == 0 && leyendo) {
        candidato->hueco = nullptr;
        if (conHueco) {
            const bool valido = control && indiceHueco >= 0 &&
                                indiceHueco < control->DarHuecosUsados();
            candidato->hueco = valido ? control->DarHueco(indiceHueco) : nullptr;
            if (!candidato->hueco) resultado = 1;
        }
    }
    Pasar32(archivo, &resultado, &candidato->registro);
    Pasar32(archivo, &resultado, &candidato->indice);
    Pasar32(archivo, &resultado, &candidato->flags);
    Pasar32(archivo, &resultado, &candidato->reaccion);
    if (resultado == 0 && leyendo &&
        (candidato->registro < -1 || candidato->registro >= numRegistros)) {
        resultado = 1;
    }
    int32_t puntos = candidato->ruta.DarNumElementos();
    // Routes have no fixed limit, so a load is held only by the bytes left, at 8 per point.
    if (!PasarCuenta(archivo, &resultado, &puntos, INT32_MAX, 8)) {
        return 1;
    }
    if (leyendo) {
        // The array is reused, so the route starts empty before the points are added.
        candidato->ruta.Init();
        for (int32_t i = 0; i < puntos && resultado == 0; ++i) {
            TVector2D punto;
            resultado = SerializarPunto(archivo, &punto);
            if (resultado == 0 && !candidato->ruta.Anyadir(punto)) resultado = 1;
        }
        return resultado;
    }
    for (auto* nodo = candidato->ruta.DarCabeza(); nodo && resultado == 0;
         nodo = nodo->siguiente) {
        resultado = SerializarPunto(archivo, &nodo->elemento);
    }
    return resultado;
}

int CModoCombateListo::SerializarRegistros(CArchivo* archivo) {
    const bool leyendo = !archivo->Escribiendo();
    int resultado = 0;
    int32_t cuenta = numRegistros;
    int32_t capacidad = kMaxRegistros;
    if (!PasarCuenta(archivo, &resultado, &cuenta, kMaxRegistros, kBytesRegistro)) {
        return 1;
    }
    Pasar32(archivo, &resultado, &capacidad);
    if (resultado != 0 || cuenta != numRegistros) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        TRegistroTropaCombate& registro = registros[i];
        Pasar32(archivo, &resultado, &registro.flags);
        if (resultado == 0) PasarIndices(archivo, &resultado, &registro.candidatos, numCandidatos);
        bool conMiembro = registro.miembro != nullptr;
        int32_t idTropa = conMiembro ? registro.miembro->idTropa : -1;
        PasarBool(archivo, &resultado, &conMiembro);
        if (conMiembro) Pasar32(archivo, &resultado, &idTropa);
        if (resultado == 0 && leyendo) {
            // The member is found again by its troop id in the group, which therefore has to be
            // loaded already. A record without member is valid, since QuitarTropa leaves such ones
            // behind; an id that is not in the group is an error.
            registro.miembro = conMiembro ? grupo->DarMiembro(idTropa) : nullptr;
            if (conMiembro && !registro.miembro) resultado = 1;
        }
        int32_t reservado = 0;
        Pasar32(archivo, &resultado, &registro.indice);
        Pasar32(archivo, &resultado, &reservado);
        // The stored index must be the record's own place, because candidates and the melee list
        // rely on it.
        if (resultado == 0 && leyendo && registro.indice != i) resultado = 1;
    }
    return resultado;
}

int CModoCombateListo::SerializarListasPasada(CArchivo* archivo) {
    const bool leyendo = !archivo->Escribiendo();
    int resultado = 0;
    // The melee list holds pointers into registros, so it is saved as indices, and a load turns
    // them back into pointers. The records have to be read before.
    CLista<int32_t> indices;
    indices.Init();
    for (auto* nodo = registrosMelee.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)indices.Anyadir(nodo->elemento->indice);
    }
    PasarIndices(archivo, &resultado, &indices, numRegistros);
    if (resultado == 0 && leyendo) {
        registrosMelee.Init();
        for (auto* nodo = indices.DarCabeza(); nodo && resultado == 0; nodo = nodo->siguiente) {
            if (!registrosMelee.Anyadir(&registros[nodo->elemento])) resultado = 1;
        }
    }
    int32_t cuenta = distancia.DarNumElementos();
    if (!PasarCuenta(archivo, &resultado, &cuenta, INT32_MAX, 4)) {
        return 1;
    }
    // Ranged troops have no record; their members are saved by troop id and looked up in the group
    // again.
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        int32_t idTropa = leyendo ? -1 : (distancia[i] ? distancia[i]->idTropa : -1);
        Pasar32(archivo, &resultado, &idTropa);
        if (resultado == 0 && leyendo) {
            TMiembroBatallon* miembro = grupo->DarMiembro(idTropa);
            if (!miembro || distancia.Insertar(miembro, -1) != 0) resultado = 1;
        }
    }
    return resultado;
}

void CModoCombateListo::DibujarDebug(IRenderContext* contexto) {
    // The area outlives the pass, so between two passes the maps of the last one are drawn. Parts
    // that it does not have are skipped.
    if (!contexto || !area) {
        return;
    }
    if (const CMapaInfluenciaArea* influencia = area->DarInfluencia()) {
        influencia->DibujarDepuracion(contexto);
    }
    if (const CCubetasArea* cubetas = area->DarCubetas()) {
        cubetas->DibujarDepuracion(contexto);
    }
    if (const CGruposContacto* contactos = area->DarGruposContacto()) {
        contactos->DibujarDebug(contexto);
    }
    for (int indice = 0; indice < 2; ++indice) {
        if (const CSeguidorCeldas* cobertura = area->DarCobertura(indice)) {
            cobertura->DibujarDebug(contexto);
        }
    }
}
