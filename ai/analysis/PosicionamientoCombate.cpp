/*
 * Picks one troop's next combat step: walk to a better cell, attack a target, or approach an enemy
 * that is out of reach. Init binds the troop, its battalion member and the distance weights, and
 * Actualizar does nothing until a troop and a member are bound. Actualizar scores the reachable
 * cells first, scores the targets if no move was ordered, and tries the approaches if that gave no
 * attack either. The ramming machine's variant looks for its attack before the cells. Decisions
 * affect each other through the marks in the area's buckets, the attacker lists of the candidates
 * and the record of recently chosen cells.
 */
#include "ai/analysis/PosicionamientoCombate.h"

#include <algorithm>
#include <vector>

#include "ai/analysis/AlcanceArea.h"
#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/CubetasArea.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/HuecoEnemigo.h"
#include "ai/groups/SeguidorCeldas.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/ObjetivoMaquina.h"
#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/AccesoFortaleza.h"
#include "map/EnteCasilla.h"
#include "map/ZonaPradera.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// The largest finite float, meaning no radius limit. CandidatoCercano squares it, which gives
// infinity, so no finite distance is turned away there.
constexpr float kSinLimite = 3.4028235e38f;
// Cells along one side of a bucket. CubetaDeCelda divides by it, so it has to agree with the way
// the area's bucket grid is laid out.
constexpr int32_t kLadoCubeta = 4;
// A target nearer than this scores 0.3 for nearness and less.
constexpr float kProximidadReferencia = 25.0f;
// The far approach only walks to targets beyond 30 cells.
constexpr float kDistanciaLejana2 = 900.0f;
// An approach point keeps at most this many cells from the allies' destinations.
constexpr float kMaxSeparacionAliados = 4.0f;
// The cell search's discouragement of a cell chosen lately.
constexpr float kPenalReciente = 0.5f;
// A burning target of the troop's player is not worth more fire.
constexpr float kPenalArdiendo = -20.0f;
// No allied troop may stand this near (squared, in cells) to grass set on fire.
constexpr int32_t kHierbaAliados2 = 4;
// A troop farther than 2 cells from its chosen cell goes there; one whose destination lies
// within a cell of it is on its way.
constexpr float kCercaCelda2 = 4.0f;
constexpr float kEnCamino2 = 1.0f;

// The cell's whole coordinates are the point itself; no half-cell offset is added.
TVector2D PuntoCelda(int32_t x, int32_t y) {
    return CrearVector2D(static_cast<float>(x), static_cast<float>(y));
}

int NumeroPradera(const CTropa* tropa) {
    // Meadows number the civilizations from 1.
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    // Player 0 becomes 1, which leaves 0 for a troop without a civilization.
    return civilizacion ? civilizacion->DarJugador() + 1 : 0;
}

// Gives -1 when the troop has no civilization, so callers can tell that case from player 0.
int JugadorDe(const CTropa* tropa) {
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    return civilizacion ? civilizacion->DarJugador() : -1;
}

// The age of an entry is not looked at: a cell counts as recent until OlvidarCeldasViejas takes it
// off the list.
bool EstaEnRecientes(const TCeldasRecientes& recientes, int32_t x, int32_t y) {
    for (auto* nodo = recientes.celdas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.x == x && nodo->elemento.y == y) {
            return true;
        }
    }
    return false;
}

// Choosing a cell again renews its tick instead of adding a second entry, so its age runs from the
// latest choice and one removal is enough to forget it.
void RecordarCelda(TCeldasRecientes* recientes, int32_t x, int32_t y, int32_t tick) {
    for (auto* nodo = recientes->celdas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.x == x && nodo->elemento.y == y) {
            nodo->elemento.tick = tick;
            return;
        }
    }
    (void)recientes->celdas.Anyadir({tick, x, y});
}

// Cells chosen more than 75 ticks ago go, once the world has run that long.
void OlvidarCeldasViejas(TCeldasRecientes* recientes, int32_t tick) {
    if (tick <= kTicksCeldaReciente) {
        return;
    }
    auto* nodo = recientes->celdas.DarCabeza();
    while (nodo) {
        // Read before the node can be removed, because the walk cannot go on from a node that has
        // left the list.
        auto* siguiente = nodo->siguiente;
        // The comparison is strict: with a limit of 75, a cell chosen at tick 100 is still
        // remembered at 175 and goes at 176.
        if (tick - nodo->elemento.tick > kTicksCeldaReciente) {
            recientes->celdas.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// The weight one side of the member's pair gives the troop, else the group pair's same side.
float PesoLado(const CParejaBandosTropa* miembro, const CParejaBandosGrupo* grupo, bool proteger,
               const CTropa* tropa) {
    // Prioridades passes null here when the enemy is not attacking a live troop; such an enemy
    // earns no protection weight.
    if (!tropa) {
        return 0.0f;
    }
    bool encontrado = false;
    const float peso = proteger ? miembro->DarPesoProteger(tropa, &encontrado)
                                : miembro->DarPesoAtacar(tropa, &encontrado);
    // An entry found in the member's pair wins even if its weight is 0; the group is asked only
    // when the member has no entry for the troop.
    if (encontrado || !grupo) {
        return peso;
    }
    return proteger ? grupo->DarPesoProteger(tropa, nullptr) : grupo->DarPesoAtacar(tropa, nullptr);
}

// The cell's terrain term: cover from the shares of enemy power the ground blocks.
float Terreno(const CAreaCeldas& area, int32_t banderas) {
    // The first matching flag decides. A bucket flagged both as forest and as shore gets the
    // common share plus the forest share, without the shore share, and a meadow's -1 applies only
    // when neither of the two is set.
    if (banderas & CUBETA_BOSQUE) {
        return area.DarCuotaAmbos() + area.DarCuotaBosque();
    }
    if (banderas & CUBETA_ORILLA) {
        return area.DarCuotaAmbos() + area.DarCuotaOrilla();
    }
    return (banderas & CUBETA_PRADERA) ? -1.0f : 0.0f;
}

}  // namespace

float PesoDistancia(float velocidad, const TParamsDistancia& params) {
    return (velocidad - 0.04f) * (params.distMultMin - params.distMultMax) * 9.090908f +
           params.distMultMax;
}

// Returns null for a missing area, an invalid grid or a cell outside the area, so callers must
// test the result. The pointer refers to the area's own bucket and must not outlive it.
const TCubeta* CubetaDeCelda(const CAreaCeldas* area, int32_t x, int32_t y) {
    const CCubetasArea* cubetas = area ? area->DarCubetas() : nullptr;
    if (!cubetas || !cubetas->EsValido() || !area->Contiene(x, y)) {
        return nullptr;
    }
    const TCasilla& minimo = area->DarCeldaMin();
    // Buckets are counted from the area's lowest corner: with minimo.x at 10, cells 10 to 13 fall
    // in column 0 and cell 17 in column 1. Contiene has to pass first, since a cell below the
    // corner would give a wrong index.
    const int32_t i = (x - minimo.x) / kLadoCubeta;
    const int32_t j = (y - minimo.y) / kLadoCubeta;
    // The area's bounds and the bucket grid are separate limits; a cell inside the first can still
    // lie past the last column or row.
    if (i >= cubetas->DarColumnas() || j >= cubetas->DarFilas()) {
        return nullptr;
    }
    return &cubetas->DarCubetaEn(i, j);
}

// Builds one candidate for each slot at the same index, an alignment DevolverAtacantes depends on.
// The caller owns the array; without slots the result is null.
std::unique_ptr<TCandidatoObjetivo[]> CandidatosDeHuecos(const THuecoEnemigo* huecos,
                                                         int32_t numHuecos) {
    if (!huecos || numHuecos <= 0) {
        return nullptr;
    }
    auto candidatos = std::make_unique<TCandidatoObjetivo[]>(static_cast<size_t>(numHuecos));
    for (int32_t i = 0; i < numHuecos; ++i) {
        const THuecoEnemigo& hueco = huecos[i];
        TCandidatoObjetivo& candidato = candidatos[i];
        candidato.reservado = hueco.indice;
        candidato.id = hueco.idEnemigo;
        // The slot's ids go in first and in order, so that whatever a decision appends later sits
        // behind them.
        for (auto* nodo = hueco.entes.DarCabeza(); nodo; nodo = nodo->siguiente) {
            (void)candidato.atacantes.Anyadir(nodo->elemento);
        }
        candidato.marcaA = hueco.visible;
        candidato.marcaB = hueco.combatiendo;
    }
    return candidatos;
}

// The return half of CandidatosDeHuecos: it carries the newly assigned attackers back to the
// slots. Both arrays must have the same order and length; if either is null nothing happens.
void DevolverAtacantes(const TCandidatoObjetivo* candidatos, THuecoEnemigo* huecos,
                       int32_t numHuecos) {
    for (int32_t i = 0; candidatos && huecos && i < numHuecos; ++i) {
        // A decision only appends: the ids past the slot's own count are new.
        int32_t posicion = 0;
        // Counted before the walk because adding to the slot makes its list longer. With 2 ids in
        // the slot and 3 in the candidate, positions 0 and 1 are skipped and position 2 is added.
        const int32_t propios = huecos[i].entes.DarNumElementos();
        for (auto* nodo = candidatos[i].atacantes.DarCabeza(); nodo;
             nodo = nodo->siguiente, ++posicion) {
            if (posicion >= propios) {
                (void)huecos[i].entes.Anyadir(nodo->elemento);
            }
        }
    }
}

// --- life cycle ---

int CPosicionamientoCombate::Init(CCerebroIA* nuevoCerebro, CBatallon* nuevoBatallon,
                                  int32_t idTropa) {
    // Cleared first, so that a failed Init leaves the object idle even if an earlier one had
    // succeeded.
    tropa = nullptr;
    CMundo* mundo = nuevoBatallon  ? nuevoBatallon->DarMundo()
                    : nuevoCerebro ? nuevoCerebro->DarMundo()
                                   : nullptr;
    CTropa* encontrada = BuscarTropaViva(mundo, idTropa);
    if (!encontrada) {
        // Nonzero means failure; the other fields keep their former values, and the null troop is
        // what stops Actualizar.
        return 1;
    }
    cerebro = nuevoCerebro;
    batallon = nuevoBatallon;
    tropa = encontrada;
    // The approaches measure their radius from this point and not from where the troop is now, so
    // repeated approaches cannot stretch the permitted distance step by step.
    posicionInicial = tropa->DarPosicion2D();
    // Null without a battalion. Init still reports success in that case, but Actualizar will order
    // nothing.
    miembro = batallon ? batallon->DarMiembro(idTropa) : nullptr;
    const float rango = DarRangoMaxTropa(tropa);
    rangoMax2 = rango * rango;
    const CParejaBandosGrupo* grupo = batallon ? batallon->DarParametros() : nullptr;
    const CParejaBandosGrupo* general = cerebro ? cerebro->DarParejaBandos() : nullptr;
    // The group's own distance weights win when its bit says it has them, then come the brain's
    // general ones, and the defaults last.
    if (grupo && (grupo->DarBitsReserva() & PAREJA_GRUPO_PARAMS_DISTANCIA)) {
        params = grupo->DarParamsDistancia();
    } else if (general) {
        params = general->DarParamsDistancia();
    } else {
        params.Init();
    }
    // With a battalion its option alone decides, even if the brain's general pair says otherwise;
    // the general pair counts only when there is no battalion.
    const bool corriendo = batallon ? batallon->TieneOpcion(PAREJA_ATACAR_CORRIENDO)
                                    : general && general->TieneOpcion(PAREJA_ATACAR_CORRIENDO);
    // Bit 0 carries the choice just made and 16 is set in both cases. Direct and queued orders
    // share this value.
    opcionesOrden = 16u | (corriendo ? 1u : 0u);
    return 0;
}

// Tells whether a troop was bound, so a second call returns false. Only the troop is cleared,
// which is enough to make Actualizar idle.
bool CPosicionamientoCombate::End() {
    const bool habia = tropa != nullptr;
    tropa = nullptr;
    return habia;
}

CMundo* CPosicionamientoCombate::DarMundo() const {
    return tropa ? tropa->DarMundo() : nullptr;
}

// Null when the troop's type has no formation with FLAG_PLANTADA; DebePlantarse reads that as a
// troop that cannot plant itself.
const CDefFormacion* CPosicionamientoCombate::FormacionPlantada() const {
    // The lookup only reads the shared definition.
    auto* tipo = const_cast<TDefUnidad*>(tropa->DarDefUnidad());
    return tipo ? tipo->BuscarFormacionConFlags(FLAG_PLANTADA) : nullptr;
}

bool CPosicionamientoCombate::EstaPlantada() const {
    const CDefFormacion* formacion = tropa->DarFormacion();
    return formacion && (formacion->flags & FLAG_PLANTADA) != 0;
}

// --- the decision ---

int CPosicionamientoCombate::Actualizar(TCandidatoObjetivo* candidatos, int32_t numCandidatos,
                                        CAreaCeldas* area, uint8_t opciones,
                                        TReservaPosicion* reserva) {
    // The scoring methods use the troop and the member without testing them again, so this check
    // has to come first.
    if (!tropa || !miembro) {
        return POSICIONAMIENTO_NADA;
    }
    // Worked out anew for each decision: it selects the coverage layer in DescribirCelda and turns
    // on the wall test in PuntuarObjetivo.
    esMaquinaDeArea = EsMaquinaDeArea(tropa);
    enCeldaMarcada = EstaEnCeldaMarcada(tropa);
    // The troop must not weigh its own presence when it judges the danger of a cell.
    CMapaInfluenciaArea* influencia = area ? area->DarInfluencia() : nullptr;
    const int32_t id = tropa->DarHandle();
    if (influencia) {
        influencia->QuitarTropa(id);
    }
    // Used when the caller keeps no record, so the code below needs no null tests. Whatever is
    // written to it is lost on return, including the flag that holds back the next cell search.
    TCeldasRecientes sinRegistro;
    TCeldasRecientes* recientes = reserva && reserva->recientes ? reserva->recientes : &sinRegistro;
    if (reserva) {
        const int32_t tick = DarMundo()->DarTicks();
        OlvidarCeldasViejas(recientes, tick);
        reserva->ultimoTick = tick;
    }
    // Zero turns off both the cell search and the approaches. The approaches use the full radius
    // while the cell search is capped: an unlimited radius still searches only kRadioMaxCeldas.
    const float radio = (opciones & kOpcionSinRadio) ? 0.0f : DarRadioBusqueda();
    const float radioCeldas = std::min(radio, kRadioMaxCeldas);
    bool movido = false;
    bool atacado = false;
    // The flag is set by a previous approach. Without it a fresh cell search could call the troop
    // back before it gets anywhere.
    if (radioCeldas > 0.0f && area && !recientes->bloqueada) {
        movido = BuscarPosicion(area, radioCeldas, recientes);
    }
    // A move just ordered takes precedence: an attack order given now would compete with the walk.
    if (!movido) {
        atacado = ElegirObjetivo(candidatos, numCandidatos, area, radioCeldas);
    }
    // Must be cleared before Acercarse, which may set it again; clearing it afterwards would wipe
    // out the hold on the next cell search.
    recientes->bloqueada = 0;
    if (!movido && !atacado && radio > 0.0f) {
        movido = Acercarse(candidatos, numCandidatos, radio, area, recientes);
    }
    // Puts back what was taken out above. There is no return between the two steps, and one added
    // there would leave the troop missing from the influence map for later decisions.
    if (influencia) {
        influencia->AnyadirTropa(id);
    }
    if (movido) {
        return POSICIONAMIENTO_MOVIMIENTO;
    }
    return atacado ? POSICIONAMIENTO_ATAQUE : POSICIONAMIENTO_NADA;
}

bool CPosicionamientoCombate::Acercarse(const TCandidatoObjetivo* candidatos,
                                        int32_t numCandidatos, float radio,
                                        CAreaCeldas* area, TCeldasRecientes* recientes) {
    // The far approach is tried only when the near one finds no point.
    if (AcercarseAObjetivo(candidatos, numCandidatos, radio, area) ||
        AcercarseAObjetivoLejano(candidatos, numCandidatos, radio, area)) {
        // The walk goes on next time before the troop looks for cells again.
        recientes->bloqueada = 1;
        return true;
    }
    return false;
}

// A troop that cannot move gets 0. Otherwise the smaller of the limits set in the member's own
// pair applies: 20 and 12 give 12, and with neither set the radius is kSinLimite.
float CPosicionamientoCombate::DarRadioBusqueda() const {
    if (!tropa || !tropa->PuedeMoverse()) {
        return 0.0f;
    }
    const CParejaBandosTropa* pareja = miembro ? miembro->parametros : nullptr;
    float radio = kSinLimite;
    // The bit has to be tested because it says whether the pair sets this limit itself; without it
    // the stored distance is not used.
    if (pareja && (pareja->DarBitsPropios() & PAREJA_TROPA_DISTANCIA_ENEMIGO)) {
        radio = std::min(radio, pareja->DarDistanciaMaxEnemigo());
    }
    if (pareja && (pareja->DarBitsPropios() & PAREJA_TROPA_MOVIMIENTO_LIMITADO)) {
        radio = std::min(radio, pareja->DarMaxMovimiento());
    }
    return radio;
}

// --- targets ---

int32_t CPosicionamientoCombate::HombresAtacando(const TCandidatoObjetivo& candidato) const {
    // Adds up the ranged men already assigned to the target, for the crowding test in
    // PuntuarObjetivo. Two ranged troops of 20 and 10 men and one ranged machine make 31.
    int32_t hombres = 0;
    for (auto* nodo = candidato.atacantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The troop may be on the list from an earlier decision; counting itself could make it
        // give up its own target as overcrowded.
        if (nodo->elemento == tropa->DarHandle()) {
            continue;
        }
        // Ids of troops that are no longer alive may remain on the list and add nothing.
        const CTropa* otra = BuscarTropaViva(DarMundo(), nodo->elemento);
        if (otra && EsTropaDeDistancia(otra)) {
            hombres += TieneMaquinaTropa(otra) ? 1 : otra->DarNumUnidadesFormacion();
        }
    }
    return hombres;
}

// Extra score from the pair's weights, for troop targets only. The two options add up, so an enemy
// can earn weight both for whom it attacks and for what it is.
float CPosicionamientoCombate::Prioridades(const CEnte* objetivo) const {
    const CParejaBandosTropa* pareja = miembro->parametros;
    if (!pareja || objetivo->DarTipo() != TIPO_TROPA) {
        return 0.0f;
    }
    const auto* tropaObjetivo = static_cast<const CTropa*>(objetivo);
    const CParejaBandosGrupo* grupo = batallon ? batallon->DarParametros() : nullptr;
    float total = 0.0f;
    if (pareja->TieneOpcion(PAREJA_PROTEGE_TROPA)) {
        // The protection weight belongs to the troop under attack, not to the enemy: an enemy
        // scores here because it is hitting a troop worth protecting.
        const CTropa* atacada = BuscarTropaViva(DarMundo(), DarObjetivoAtaqueTropa(tropaObjetivo));
        total += PesoLado(pareja, grupo, true, atacada);
    }
    if (pareja->TieneOpcion(PAREJA_MIEMBRO)) {
        total += PesoLado(pareja, grupo, false, tropaObjetivo);
    }
    return total;
}

// False means the target is not eligible now, and then neither output is written. Eligibility is
// tested before any scoring, so a high score cannot make up for a target out of range or out of
// sight.
bool CPosicionamientoCombate::PuntuarObjetivo(TCandidatoObjetivo* candidato, float* puntuacion,
                                              float* d2) const {
    CMundo* mundo = DarMundo();
    const CEnte* objetivo = mundo->DarTablaEntes().BuscarHandle(candidato->id);
    if (!objetivo || !tropa->PuedeAtacar(objetivo)) {
        return false;
    }
    // Only area machines are held back by walls here; for other troops the range test below is the
    // next filter.
    if (esMaquinaDeArea && MurallaBloqueaDisparo(tropa, objetivo, &mundo->DarMapa())) {
        return false;
    }
    bool enRango = false;
    const float distancia2 = EstaEnRangoTropaConAltura(tropa, objetivo, &enRango, nullptr);
    if (!enRango) {
        return false;
    }
    const CTropa* tropaObjetivo =
        objetivo->DarTipo() == TIPO_TROPA ? static_cast<const CTropa*>(objetivo) : nullptr;
    const int jugador = JugadorDe(tropa);
    // A troop inside a structure is passed over even if it is visible.
    if ((tropaObjetivo && TieneEstructuraContenedor(tropaObjetivo)) ||
        !objetivo->EsVisiblePara(jugador)) {
        return false;
    }
    float danyo = 0.0f;
    if (tropaObjetivo) {
        // Twice as many ranged men as the target has is the most allowed: a target of 10 men still
        // accepts this troop with 20 others on it, but not with 21.
        if (tropaObjetivo->DarNumUnidadesFormacion() * 2 < HombresAtacando(*candidato)) {
            return false;
        }
        // Capped at 1 so that the damage term stays within its factor, like the other terms scaled
        // by params.
        danyo = std::min(DanyoEstimadoTropa(tropa, tropaObjetivo), 1.0f);
    }
    const CCivilizacion* suya = objetivo->DarCivilizacion();
    const float meHaVisto = suya && tropa->EsVisiblePara(suya->DarJugador()) ? 1.0f : 0.0f;
    // Both arguments are squared distances, so the reference of 25 corresponds to 5 cells.
    const float proximidad = 1.0f - CurvaProporcion(distancia2, kProximidadReferencia);
    // The bonus for the target already under attack keeps the troop from switching between targets
    // of nearly equal score.
    const float seguir = DarObjetivoAtaqueTropa(tropa) == candidato->id ? 1.0f : 0.0f;
    float estructura = 0.0f;
    // The same factor works both ways: it favours these targets for a troop with a machine and
    // counts against them for one without.
    if (objetivo->DarTipo() == TIPO_EA) {
        estructura = TieneMaquinaTropa(tropa) ? 1.0f : -1.0f;
    }
    // A fixed amount that no factor scales, so the group's weights cannot tune it away.
    const float ardiendo =
        EsEstructuraOMaquina(objetivo) && EstaEnLlamasAlMaximo(objetivo, jugador) ? kPenalArdiendo
                                                                                  : 0.0f;
    *puntuacion = estructura * params.factorEstructura + seguir * params.factorSeguir +
                  meHaVisto * params.factorMeHaVisto + proximidad * params.factorProximo +
                  danyo * params.factorDanyo + ardiendo + Prioridades(objetivo);
    *d2 = distancia2;
    return true;
}

// Returns true whenever a target is chosen, even if OrdenarAtaque finds the troop already on it
// and gives no new order. Actualizar then does not try the approaches.
bool CPosicionamientoCombate::ElegirObjetivo(TCandidatoObjetivo* candidatos,
                                             int32_t numCandidatos, CAreaCeldas* area,
                                             float radio) {
    int32_t mejor = -1;
    float mejorPuntuacion = 0.0f;
    float d2Minima = 0.0f;
    for (int32_t i = 0; i < numCandidatos; ++i) {
        float puntuacion = 0.0f;
        float d2 = 0.0f;
        if (!PuntuarObjetivo(&candidatos[i], &puntuacion, &d2)) {
            continue;
        }
        // The smallest distance over all eligible targets, not that of the chosen one: a close
        // enemy must keep the troop from planting itself even when it fires at a distant one.
        if (mejor < 0 || d2 < d2Minima) {
            d2Minima = d2;
        }
        // The first eligible target is taken whatever its score, so a negative score can win. On a
        // tie the earlier candidate stays.
        if (mejor < 0 || puntuacion > mejorPuntuacion) {
            mejor = i;
            mejorPuntuacion = puntuacion;
        }
    }
    if (mejor < 0) {
        // With no radius no approach will follow, so the troop halts here; otherwise it is left as
        // it is for Acercarse.
        if (radio <= 0.0f) {
            DetenerTropa(tropa);
        }
        return false;
    }
    TCandidatoObjetivo& elegido = candidatos[mejor];
    // Added once only. This appended id is what DevolverAtacantes later copies to the slot, and it
    // lets the next troops count this one as an attacker.
    if (!elegido.atacantes.Buscar(tropa->DarHandle())) {
        (void)elegido.atacantes.Anyadir(tropa->DarHandle());
    }
    const bool plantar = DebePlantarse(area, d2Minima);
    // The order matters: the troop halts, changes formation, and the attack is then queued behind
    // the change instead of being given directly.
    if (plantar) {
        DetenerTropa(tropa);
        tropa->CambiarFormacion(FormacionPlantada());
    }
    OrdenarAtaque(DarMundo()->DarTablaEntes().BuscarHandle(elegido.id), area, plantar);
    return true;
}

// Planting needs a suitable formation, all eligible targets at distMinPlant2 or beyond, no path
// under way and no structure around the troop. A troop already planted gets false, so its attack
// is ordered directly.
bool CPosicionamientoCombate::DebePlantarse(CAreaCeldas* area, float d2Minima) const {
    if (!FormacionPlantada() || d2Minima < params.distMinPlant2 || EstaPlantada() ||
        tropa->TieneCamino() ||
        DarEstructuraDeTropa(tropa, DarMundo(), RELACION_ESTRUCTURA_CUALQUIERA)) {
        return false;
    }
    TCasilla casilla;
    CasillaDePunto(tropa->DarPosicion2D(), &casilla);
    const TCubeta* cubeta = CubetaDeCelda(area, casilla.x, casilla.y);
    // The meadow flag covers a whole bucket, so a troop a few cells from the grass may be refused
    // too. Where there is no bucket nothing forbids planting.
    return !(cubeta && (cubeta->banderas & CUBETA_PRADERA));
}

// Decides whether to set fire to the grass under the target instead of attacking it. The three
// outputs are written only when the result is true.
bool CPosicionamientoCombate::DebeQuemarHierba(const CEnte* objetivo, CAreaCeldas* area,
                                               TVector2D* celda, int32_t* indicePradera,
                                               int32_t* idHierba) const {
    TCasilla casilla;
    CasillaDePunto(objetivo->DarPosicion2D(), &casilla);
    const TCubeta* cubeta = CubetaDeCelda(area, casilla.x, casilla.y);
    // A bucket can come only from a non-null area, which is why the loop below uses the area
    // without testing it.
    if (!cubeta || !(cubeta->banderas & CUBETA_PRADERA)) {
        return false;
    }
    const int numero = NumeroPradera(tropa);
    CZonaPradera* pradera = DarMundo()->DarZonaPraderaEnPunto(objetivo->DarPosicion2D(), numero);
    if (!pradera) {
        return false;
    }
    for (int32_t e = 0; e < area->DarNumEntradas(); ++e) {
        const TEntradaTropa& entrada = area->DarEntrada(e);
        const int32_t dx = entrada.casilla.x - casilla.x;
        const int32_t dy = entrada.casilla.y - casilla.y;
        // An ally 2 cells away in a straight line gives 4 and forbids the fire; one at 2 and 1
        // cells gives 5 and does not.
        if ((entrada.banderas & ENTRADA_ALIADA) && dx * dx + dy * dy <= kHierbaAliados2) {
            return false;
        }
    }
    const CEnteCasilla* hierba = pradera->DarEnteCasillaEn(casilla.x, casilla.y, numero);
    // Grass already alight needs no second fire, so the attack goes to the target itself.
    if (hierba && hierba->EstaArdiendo()) {
        return false;
    }
    *celda = PuntoCelda(casilla.x, casilla.y);
    *indicePradera = pradera->DarIndice();
    *idHierba = hierba ? hierba->DarHandle() : -1;
    return true;
}

// Gives an order only when it would change something: repeating the current target returns early
// and leaves the running order alone. encolar is set when the troop has just been told to plant
// itself.
void CPosicionamientoCombate::OrdenarAtaque(const CEnte* objetivo, CAreaCeldas* area,
                                            bool encolar) {
    const int32_t actual = DarObjetivoAtaqueTropa(tropa);
    TVector2D celda{};
    int32_t indicePradera = -1;
    int32_t idHierba = -1;
    if (DebeQuemarHierba(objetivo, area, &celda, &indicePradera, &idHierba)) {
        // A cell without a grass entity yet is nobody's target: the troop is sent at it.
        if (idHierba != -1 && idHierba == actual) {
            return;
        }
        if (encolar) {
            EncolarOrden(OT_ATACAR_PRADERA, celda, indicePradera);
        } else {
            (void)tropa->AtacarPradera(indicePradera, celda, opcionesOrden, 0);
        }
        return;
    }
    if (objetivo->DarHandle() == actual) {
        return;
    }
    if (encolar) {
        EncolarOrden(OT_ATACAR, TVector2D{}, objetivo->DarHandle());
    } else {
        (void)tropa->OrdenAtacar(objetivo, opcionesOrden, 0);
    }
}

// valor depends on codigo: the handle of the target or structure, the meadow's index, or -1 for a
// plain route point. The options match those of the direct orders, so queued and direct orders
// behave alike.
void CPosicionamientoCombate::EncolarOrden(int32_t codigo, const TVector2D& punto,
                                           int32_t valor) const {
    TOrdenTropa orden = CControlTropa::Registro(codigo, punto, valor);
    orden.extra = -1.0f;  // no heading
    orden.tipoAccion = -1;
    orden.opciones = opcionesOrden;
    tropa->DarControl().EncolarOrden(orden);
}

// --- cells ---

bool CPosicionamientoCombate::BuscarPosicion(CAreaCeldas* area, float radio,
                                             TCeldasRecientes* recientes) {
    // Without reach data or buckets no cell can be judged, and Actualizar goes on to the targets.
    CAlcanceArea* alcance = area->DarAlcance();
    CCubetasArea* cubetas = area->DarCubetas();
    if (!alcance || !cubetas) {
        return false;
    }
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(tropa, &clase);
    TCasilla propia;
    CasillaDePunto(tropa->DarPosicion2D(), &propia);
    std::vector<TPuntoCoste> celdas;
    // Only a first guess at the capacity, about 100 cells for a radius of 16. The radius arrives
    // capped, so the product stays finite.
    celdas.reserve(static_cast<size_t>(radio * radio * kPi / 8.0f));
    alcance->BuscarAlcance(TCelda{propia.x, propia.y}, &celdas, clase.mascaraCasilla,
                           clase.mascaraTerreno, radio);
    const float multDistancia = PesoDistancia(DarVelocidadTropa(tropa), params);
    // The cell whose bucket is taken to hold the troop's mark. It starts at the troop's own
    // position and moves if the loop finds the mark elsewhere.
    TCasilla actual = propia;
    int32_t mejor = -1;
    float mejorPuntuacion = 0.0f;
    for (size_t i = 0; i < celdas.size(); ++i) {
        TCeldaCandidata celda;
        float puntuacion = 0.0f;
        // Inside the loop this name is the flag for the troop's own mark and hides the cell of the
        // same name declared outside.
        bool propia = false;
        if (!DescribirCelda(*area, celdas[i], &celda) ||
            !PuntuarCelda(*area, celda, multDistancia, *recientes, &puntuacion, &propia)) {
            continue;
        }
        if (propia) {
            actual = TCasilla{celdas[i].x, celdas[i].y};
        }
        // On equal scores the cell found earlier stays.
        if (mejor < 0 || puntuacion > mejorPuntuacion) {
            mejor = static_cast<int32_t>(i);
            mejorPuntuacion = puntuacion;
        }
    }
    if (mejor < 0) {
        return false;
    }
    const TPuntoCoste& elegida = celdas[static_cast<size_t>(mejor)];
    // The mark moves to the chosen cell's bucket so that other troops see it as reserved. This is
    // done before IrACelda, so the reservation holds even if no walk turns out to be needed.
    if (elegida.x != actual.x || elegida.y != actual.y) {
        cubetas->QuitarMarca(actual.x, actual.y, tropa->DarHandle());
        cubetas->AnyadirMarca(elegida.x, elegida.y, tropa->DarHandle(), 0,
                              tropa->EsCategoriaCarga0() ? ENTRADA_CARGA_0 : 0);
    }
    // False here means the troop is close enough or already on its way, which leaves Actualizar
    // free to pick a target.
    return IrACelda(elegida.x, elegida.y, recientes);
}

// Collects what PuntuarCelda needs. A cell without a bucket is refused, because the scoring reads
// the bucket without testing it.
bool CPosicionamientoCombate::DescribirCelda(const CAreaCeldas& area, const TPuntoCoste& punto,
                                             TCeldaCandidata* celda) const {
    celda->cubeta = CubetaDeCelda(&area, punto.x, punto.y);
    if (!celda->cubeta) {
        return false;
    }
    celda->x = punto.x;
    celda->y = punto.y;
    celda->coste = punto.coste;
    celda->influencia = area.DarInfluenciaCelda(punto.x, punto.y);
    // Layer 1 is for area machines and layer 0 for the rest; with no layer the cell counts 0
    // enemies and is still scored.
    const CSeguidorCeldas* cobertura = area.DarCobertura(esMaquinaDeArea ? 1 : 0);
    celda->enemigos = cobertura ? static_cast<float>(cobertura->DarValor(
                                      static_cast<float>(punto.x), static_cast<float>(punto.y)))
                                : 0.0f;
    return true;
}

// False rules the cell out. propia may then be left unwritten, so the caller has to set it to
// false beforehand.
bool CPosicionamientoCombate::PuntuarCelda(const CAreaCeldas& area, const TCeldaCandidata& celda,
                                           float multDistancia,
                                           const TCeldasRecientes& recientes, float* puntuacion,
                                           bool* propia) const {
    const TCubeta& cubeta = *celda.cubeta;
    if (cubeta.banderas & CUBETA_HIERBA) {
        return false;
    }
    float valorInfluencia = celda.influencia;
    if (valorInfluencia < 0.0f) {
        // Enemy ground is no place to stand, except by a bridge, which the fight is about.
        if (!(cubeta.banderas & CUBETA_PUENTE)) {
            return false;
        }
        // Raised to 0 so that the bridge cell is neither rejected nor charged for the enemy's
        // influence.
        valorInfluencia = 0.0f;
    }
    *propia = false;
    float reserva = 0.0f;
    // Each mark of another troop costs penalReserva and the troop's own earns bonifReserva: its
    // own beside two others gives bonifReserva - 2 * penalReserva. The penalty for recent cells
    // applies only to buckets without marks, so a cell the troop still holds is not discouraged
    // for having been chosen lately.
    if (cubeta.marcas.DarNumElementos() > 0) {
        for (int32_t m = 0; m < cubeta.marcas.DarNumElementos(); ++m) {
            if (cubeta.marcas[m].id != tropa->DarHandle()) {
                reserva -= params.penalReserva;
                continue;
            }
            reserva += params.bonifReserva;
            // A troop that is attacking or planted gets a further reason to stay, which keeps
            // small score differences from breaking off its attack.
            if (TieneObjetivoTropa(tropa) || EstaPlantada()) {
                reserva += params.bonifSeguirAtacando;
            }
            *propia = true;
        }
    } else if (EstaEnRecientes(recientes, celda.x, celda.y)) {
        reserva = -kPenalReciente;
    }
    const float torres = (cubeta.banderas & CUBETA_PUENTE) ? Torres(cubeta, celda.x, celda.y) : 0.0f;
    const float altura = (cubeta.banderas & CUBETA_ALTA) ? 1.0f : 0.0f;
    // The path cost is first scaled by the weight for the troop's speed, so the same cell can
    // count as nearer or farther for different troops.
    const float distancia = CurvaProporcion(multDistancia * celda.coste, params.dist70);
    *puntuacion = reserva + CurvaProporcion(celda.enemigos, params.enemigos70) * params.factorEnemigos +
                  cubeta.ocultacion * params.factorMeVen + altura * params.factorAltura +
                  (1.0f - distancia) * params.factorDist +
                  Terreno(area, cubeta.banderas) * params.factorTerreno +
                  torres * params.factorTorres +
                  CurvaProporcion(valorInfluencia, params.influencia70) * params.factorInfluencia;
    return true;
}

// Values a position in a structure: 0 if there is none that can be occupied or it threatens the
// brain's side, -1 for a troop outside the category that EsCategoriaCarga0 tests, and 1 for one
// inside it unless another has a claim.
float CPosicionamientoCombate::Torres(const TCubeta& cubeta, int32_t x, int32_t y) const {
    CMundo* mundo = DarMundo();
    const CEstructura* estructura = mundo->DarMapa().DarEstructuraBajoPunto(PuntoCelda(x, y), -1);
    if (!estructura || !estructura->DarOcupacion()) {
        return 0.0f;
    }
    if (estructura->EsAmenazaPara(cerebro ? cerebro->DarCivilizacion() : nullptr)) {
        return 0.0f;
    }
    if (!tropa->EsCategoriaCarga0()) {
        return -1.0f;
    }
    bool otraConCarga = false;
    // Looks for another troop of the same category in the bucket; its mark carries
    // ENTRADA_CARGA_0, which BuscarPosicion sets when it reserves a cell.
    for (int32_t m = 0; m < cubeta.marcas.DarNumElementos(); ++m) {
        otraConCarga = otraConCarga || (cubeta.marcas[m].id != tropa->DarHandle() &&
                                        (cubeta.marcas[m].tipo & ENTRADA_CARGA_0) != 0);
    }
    const bool dentro =
        estructura == DarEstructuraDeTropa(tropa, mundo, RELACION_ESTRUCTURA_CUALQUIERA);
    // A rival's mark cancels the bonus only while this troop is outside, so a troop already in the
    // structure is not driven out by a later reservation.
    return otraConCarga && !dentro ? 0.0f : 1.0f;
}

// Returns true only when a move was really ordered.
bool CPosicionamientoCombate::IrACelda(int32_t x, int32_t y, TCeldasRecientes* recientes) {
    CMundo* mundo = DarMundo();
    const TVector2D punto = PuntoCelda(x, y);
    const CEstructura* estructura = mundo->DarMapa().DarEstructuraBajoPunto(punto, -1);
    bool debeIr = false;
    bool enCamino = false;
    if (estructura) {
        // With a structure at the cell, distance says nothing about being inside it. The troop
        // goes unless it already has an occupation target and is not boarding; belonging to this
        // same structure counts as having arrived.
        debeIr = !(tropa->DarOcupacionObjetivo() && !tropa->EstaEmbarcando());
        enCamino =
            estructura == DarEstructuraDeTropa(tropa, mundo, RELACION_ESTRUCTURA_CUALQUIERA);
    } else {
        debeIr = DistanciaPlano2(tropa->DarPosicion2D(), punto) > kCercaCelda2;
        enCamino = DistanciaPlano2(DarDestinoTropa(tropa), punto) <= kEnCamino2;
    }
    if (!debeIr || enCamino) {
        return false;
    }
    // Recorded only when the order goes out, so a cell where the troop simply stays does not gain
    // a recent entry.
    RecordarCelda(recientes, x, y, mundo->DarTicks());
    MoverAPosicion(punto, estructura);
    return true;
}

// --- approaches ---

bool CPosicionamientoCombate::CandidatoCercano(const TCandidatoObjetivo* candidatos,
                                               int32_t numCandidatos, float radio,
                                               bool marcados, TVector2D* punto) const {
    // Finds the nearest walkable candidate position within the radius. marcados chooses the group:
    // true takes the candidates with marcaA set, false those without, so the two approaches never
    // compete for the same candidate.
    CMundo* mundo = DarMundo();
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(tropa, &clase);
    const float radio2 = radio * radio;
    bool hay = false;
    bool mejorConMarcaB = false;
    float mejorD2 = 0.0f;
    for (int32_t i = 0; i < numCandidatos; ++i) {
        const TCandidatoObjetivo& candidato = candidatos[i];
        const CEnte* ente = mundo->DarTablaEntes().BuscarHandle(candidato.id);
        if ((candidato.marcaA != 0) != marcados || !ente) {
            continue;
        }
        TVector2D posicion{};
        int idMuralla = -1;
        ente->DarPosicion(tropa, &posicion, &idMuralla);
        const float d2 = DistanciaPlano2(posicion, posicionInicial);
        // The radius itself is excluded. Points this troop's movement class cannot cross are
        // dropped before the comparison, or an unreachable nearest one would hide a usable one
        // farther off.
        if (d2 >= radio2 || !mundo->DarMapa().EsPuntoTransitable(posicion, clase.mascaraCasilla,
                                                                  clase.mascaraTerreno,
                                                                  clase.variante != 0)) {
            continue;
        }
        // Only the near approach prefers what the group movement marked with MarcaB.
        const bool conMarcaB = !marcados && candidato.marcaB != 0;
        // marcaB outranks distance: a marked candidate at a squared distance of 100 beats an
        // unmarked one at 9. Between equals the nearer wins, and a tie keeps the earlier.
        const bool gana = !hay || (conMarcaB && !mejorConMarcaB) ||
                          (conMarcaB == mejorConMarcaB && d2 < mejorD2);
        if (gana) {
            hay = true;
            mejorConMarcaB = conMarcaB;
            mejorD2 = d2;
            *punto = posicion;
        }
    }
    return hay;
}

// True means a point was found, even if MoverSiLejos gives no order because the troop is already
// heading there. Actualizar therefore reports movement for as long as the walk lasts.
bool CPosicionamientoCombate::AcercarseAObjetivo(const TCandidatoObjetivo* candidatos,
                                                 int32_t numCandidatos, float radio,
                                                 CAreaCeldas* area) {
    TVector2D punto{};
    if (!CandidatoCercano(candidatos, numCandidatos, radio, false, &punto)) {
        return false;
    }
    ApartarDeAliados(area, &punto);
    MoverSiLejos(punto);
    return true;
}

bool CPosicionamientoCombate::AcercarseAObjetivoLejano(const TCandidatoObjetivo* candidatos,
                                                       int32_t numCandidatos, float radio,
                                                       CAreaCeldas* area) {
    TVector2D punto{};
    // Only the nearest candidate is tested: if it lies within 30 cells of the initial position the
    // approach fails, even when others are farther away.
    if (!CandidatoCercano(candidatos, numCandidatos, radio, true, &punto) ||
        DistanciaPlano2(punto, posicionInicial) <= kDistanciaLejana2) {
        return false;
    }
    ApartarDeAliados(area, &punto);
    MoverSiLejos(punto);
    return true;
}

// Two troops sent to one spot would pile on it: the point keeps the troop's own radius (one cell
// at least, a few at most) from where the area's other allies are heading.
void CPosicionamientoCombate::ApartarDeAliados(CAreaCeldas* area, TVector2D* punto) const {
    if (!area) {
        return;
    }
    // The troop's own destination is handed over separately so that it can be told apart from
    // those of its allies; without an entry null is passed.
    const TEntradaTropa* propia = area->BuscarEntrada(tropa->DarHandle());
    const TVector2D destinoPropio =
        propia ? CrearVector2D(propia->destinoX, propia->destinoZ) : TVector2D{};
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(tropa, &clase);
    // A radius of 0.4 is raised to 1 and one of 6 is cut to 4.
    const float separacion = std::clamp(DarRadioTropa(tropa), 1.0f, kMaxSeparacionAliados);
    (void)ApartarDeDestinosAliados(area->DarDestinosAliados(), propia ? &destinoPropio : nullptr,
                                   separacion, clase, DarMundo()->DarMapa(), punto);
}

void CPosicionamientoCombate::MoverSiLejos(const TVector2D& punto) {
    // Skips the order when the troop's destination is already within a cell of the point, so
    // repeated decisions do not restart the walk.
    if (DistanciaPlano2(DarDestinoTropa(tropa), punto) >= 1.0f) {
        MoverAPosicion(punto, nullptr);
    }
}

// A structure gets an enter order and open ground a walk, each of them given directly or queued
// depending on whether the troop had to be re-formed.
void CPosicionamientoCombate::MoverAPosicion(const TVector2D& punto,
                                             const CEstructura* estructura) {
    // A planted troop cannot walk: it is re-formed and the order waits in its queue.
    const bool plantada = EstaPlantada();
    // The test was stored beforehand because the branches below must know how the troop stood
    // before it was re-formed.
    if (plantada) {
        DetenerTropa(tropa);
        tropa->VolverFormacionEstandar();
    }
    if (estructura) {
        if (plantada) {
            EncolarOrden(OT_ENTRAR_ESTRUCTURA, TVector2D{}, estructura->DarHandle());
        } else {
            (void)tropa->OrdenEntrar(estructura, opcionesOrden);
        }
        return;
    }
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(tropa, &clase);
    // The point is moved to a nearby cell this movement class can use. The search result is not
    // checked: the order goes out with whatever destino then holds.
    TVector2D destino = punto;
    (void)BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                        clase.variante != 0, DarMundo()->DarMapa(), &destino);
    if (plantada) {
        EncolarOrden(OT_PUNTO_RUTA, destino, -1);
    } else {
        (void)tropa->Mover(destino, opcionesOrden, -1);
    }
}

// --- the ramming machine ---

int CPosicionamientoCombateMaquina::Init(CCerebroIA* nuevoCerebro, CBatallon* nuevoBatallon,
                                         int32_t idTropa) {
    // -1 until the first decision, so that no target is left over from a troop bound earlier.
    objetivoInicial = -1;
    return CPosicionamientoCombate::Init(nuevoCerebro, nuevoBatallon, idTropa);
}

// The order of choices differs from the base class: the attack is tried first, and cells and
// approaches are considered only when it finds nothing.
int CPosicionamientoCombateMaquina::Actualizar(TCandidatoObjetivo* candidatos,
                                               int32_t numCandidatos, CAreaCeldas* area,
                                               uint8_t opciones, TReservaPosicion* reserva) {
    if (!tropa || !miembro) {
        return POSICIONAMIENTO_NADA;
    }
    // Read before any order is given, since the orders below may change the troop's target.
    objetivoInicial = DarObjetivoAtaqueTropa(tropa);
    TCeldasRecientes sinRegistro;
    TCeldasRecientes* recientes = reserva && reserva->recientes ? reserva->recientes : &sinRegistro;
    if (reserva) {
        reserva->ultimoTick = DarMundo()->DarTicks();
    }
    // Makes DescribirCelda read coverage layer 0 for this machine.
    esMaquinaDeArea = false;
    enCeldaMarcada = EstaEnCeldaMarcada(tropa);
    // This early return leaves the bloqueada flag as it was, so the cell search after an approach
    // stays held back until a decision gets past this point.
    if (ElegirObjetivoMaquinaMovimiento(tropa, candidatos, numCandidatos, opcionesOrden)) {
        return POSICIONAMIENTO_ATAQUE;
    }
    const float radio = (opciones & kOpcionSinRadio) ? 0.0f : DarRadioBusqueda();
    const float radioCeldas = std::min(radio, kRadioMaxCeldas);
    bool movido = false;
    if (radioCeldas > 0.0f && area && !recientes->bloqueada) {
        movido = BuscarPosicion(area, radioCeldas, recientes);
    }
    // Cleared after the search has read it and before Acercarse may set it for the next decision.
    recientes->bloqueada = 0;
    if (movido || (radio > 0.0f && Acercarse(candidatos, numCandidatos, radio, area, recientes))) {
        return POSICIONAMIENTO_MOVIMIENTO;
    }
    return POSICIONAMIENTO_NADA;
}
