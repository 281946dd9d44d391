/*
 * Builds the planner's candidate requests and holds the checks and measures that the request
 * classes share. The generators look for work (villages to take, ground to explore, a front to
 * attack), initialise a request for it and pass it on to be listed, while CrearPeticionPorObjetivo
 * rebuilds a request from a running objective. A request that fails to initialise or repeats a
 * listed one is deleted here, so the list holds distinct requests that can be used. The remaining
 * functions judge whether a village is free to claim, how far a group must travel and how much
 * power an attack needs.
 */
#include "ai/strategies/Peticion.h"

#include <cfloat>
#include <cstdint>
#include <cmath>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/PeticionApoyo.h"
#include "ai/strategies/PeticionAtacarZona.h"
#include "ai/strategies/PeticionConquistaPueblo.h"
#include "ai/strategies/PeticionExploracion.h"
#include "ai/strategies/PeticionRefuerzo.h"
#include "ai/strategies/ReservaTropas.h"
#include "defs/DefUnidad.h"
#include "map/GestorCaminos.h"
#include "map/PlanificadorRegiones.h"
#include "orders/Diplomacia.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Troops of an allied human side heading for a village: more than this many claim it.
constexpr int32_t kMaxTropasAliadasHaciaPueblo = 3;
// Squared, because it is compared with Distancia2, which takes no root: a destination must lie
// less than 15 units from the village centre, since 15 * 15 = 225.
constexpr float kRadio2DestinoAliado = 225.0f;
// Inhabitants a village must be known to have to be worth conquering while nobody owns it.
constexpr int32_t kMinHabitantesCandidato = 63;
// The first float past the int32 range.
constexpr float kPotenciaMaximaFloat = 2147483648.0f;

// A brain without a civilization gives player -1, and EsPuebloCandidato passes that on to the
// queries about what the player has seen.
int32_t Jugador(const CCerebroIA& cerebro) {
    return cerebro.DarCivilizacion() ? cerebro.DarCivilizacion()->DarJugador() : -1;
}

// Stays squared to spare the root, so callers compare it with squared limits or take the root
// themselves.
float Distancia2(const TVector2D& a, const TVector2D& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// The request is made: it joins the candidates unless an equal one is there; else it goes.
void Ofrecer(std::vector<CPeticion*>* candidatas, CPeticion* peticion, int resultadoInit) {
    // The caller's Init has already run by the time this body starts, as its result is an
    // argument. A failed request is thus deleted without being compared, and EsIgual works on
    // initialised data. After this call the caller must not touch the pointer, which may be gone.
    if (resultadoInit != 0 || !AnyadirPeticionUnica(candidatas, peticion, nullptr)) {
        delete peticion;
    }
}

// The human ally holds the village's garrison or sends enough troops towards it.
bool HumanoVaAPueblo(const CCerebroIA* cerebro, CCivilizacion* aliada, const CEstructura& pueblo) {
    const CEstructura* guarnicion = pueblo.DarGuarnicion();
    // Holding the garrison settles it at once, whatever the ally's troops are doing.
    if (guarnicion && guarnicion->DarCivilizacion() == aliada) {
        return true;
    }
    const TVector2D centro = pueblo.DarPosicion2D();
    int32_t cuenta = 0;
    for (auto* nodo = aliada->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = nodo->elemento;
        // Family troops do not count as a move on the village, and neither do troops without
        // power, except centurions, which count even at zero.
        if (!tropa || EsTropaFamiliar(tropa) ||
            (PotenciaTropa(tropa) <= 0 && !EsTropaCenturion(tropa, cerebro))) {
            continue;
        }
        // The counter rises just for troops whose destination is near, because && stops at the
        // first false test. With a limit of 3, the fourth such troop ends the search.
        if (Distancia2(DarDestinoTropa(tropa), centro) < kRadio2DestinoAliado &&
            ++cuenta > kMaxTropasAliadasHaciaPueblo) {
            return true;
        }
    }
    return false;
}

// The allied computer player's memory has a conquest claiming the same village.
bool ComputadoraConquista(const CCivilizacion& aliada, int32_t idEstructura) {
    // Each link of the chain may be missing, and the null is carried down to the last line, where
    // it reads as no claim.
    const CEstrategia* estrategia = aliada.DarEstrategia();
    const CCerebroIA* cerebro = estrategia ? estrategia->DarCerebro() : nullptr;
    const CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    const CElementoMemoria* suyo = memoria ? memoria->DarElemento(idEstructura) : nullptr;
    return suyo && suyo->TieneReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2);
}

}  // namespace

// Derived classes call this before filling in their own data, because it empties the troop list
// and resets the renewal mark and the objective id.
int CPeticion::Init(CCerebroIA* nuevoCerebro, bool sirve, int32_t civilizacion,
                    int32_t nuevoTick) {
    cerebro = nuevoCerebro;
    sirveAOtraCivilizacion = sirve;
    civilizacionServida = civilizacion;
    dominadas.clear();
    tropas.clear();
    marcada = false;
    deObjetivoExistente = false;
    idObjetivo = -1;
    const CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    // The condition groups as (nuevoTick != 0 || !mundo), so a tick of 0 stays 0 when there is no
    // world to ask.
    tick = nuevoTick != 0 || !mundo ? nuevoTick : mundo->DarTicks();
    activo = true;
    return 0;
}

void CPeticion::DarTropas(std::vector<int32_t>* lista) const { *lista = tropas; }

void CPeticion::EntregarTropas(CObjetivo* objetivo, const std::vector<int32_t>& handles) const {
    // The manager moves the troops first and the objective lists them afterwards; without a
    // manager just the second step happens. The brain itself must not be null.
    if (CGestorTropasIA* gestor = cerebro->DarGestorTropas()) {
        gestor->ReasignarTropas(handles, objetivo);
    }
    objetivo->AnyadirTropas(handles);
}

CPeticion* CrearPeticionPorObjetivo(CObjetivo* objetivo, CCerebroIA* cerebro) {
    CPeticion* peticion = nullptr;
    // Starts as a failure, so a request counts as made once its own Init has returned 0.
    int resultado = 1;
    switch (objetivo->GetTipo()) {
        case OBJETIVO_CONQUISTA_PUEBLO2: {
            auto* conquista = new CPeticionConquistaPueblo;
            resultado = conquista->Init(objetivo, cerebro);
            peticion = conquista;
            break;
        }
        case OBJETIVO_ATACAR_ZONA2: {
            auto* ataque = new CPeticionAtacarZona;
            resultado = ataque->Init(objetivo, cerebro);
            peticion = ataque;
            break;
        }
        case OBJETIVO_REFUERZO: {
            auto* refuerzo = new CPeticionRefuerzo;
            resultado = refuerzo->Init(objetivo, cerebro);
            peticion = refuerzo;
            break;
        }
        case OBJETIVO_APOYO: {
            auto* apoyo = new CPeticionApoyo;
            resultado = apoyo->Init(objetivo, cerebro);
            peticion = apoyo;
            break;
        }
        default:
            return nullptr;
    }
    if (resultado != 0) {
        // Ownership has not left this function yet, so a request that could not be initialised is
        // deleted here.
        delete peticion;
        return nullptr;
    }
    // Both marks have to follow Init, which resets them. For the same reason FactorEnCurso gives 1
    // if it is asked during Init, even for a renewal.
    peticion->PonerIdObjetivo(objetivo->DarId());
    peticion->PonerDeObjetivoExistente(true);
    return peticion;
}

bool AnyadirPeticionUnica(std::vector<CPeticion*>* candidatas, CPeticion* peticion,
                          CPeticion** igual) {
    // The search stops at the first equal candidate. When the request is appended, igual is left
    // untouched, so a caller that reads it should set it beforehand.
    for (CPeticion* candidata : *candidatas) {
        if (peticion->EsIgual(*candidata)) {
            if (igual) {
                *igual = candidata;
            }
            return false;
        }
    }
    candidatas->push_back(peticion);
    return true;
}

void GenerarPeticionConquista(CReservaTropas* reserva, CCerebroIA* cerebro,
                              std::vector<CPeticion*>* candidatas) {
    const CMemoriaIA* memoria = cerebro->DarMemoria();
    if (!memoria) {
        return;
    }
    for (CElementoMemoria* elemento : memoria->DarElementos()) {
        // One request is tried per candidate village, so a single pass can add several, all
        // choosing from the same reserve.
        if (EsPuebloCandidato(cerebro, elemento)) {
            auto* peticion = new CPeticionConquistaPueblo;
            Ofrecer(candidatas, peticion, peticion->Init(reserva, elemento, cerebro, false, -1));
        }
    }
}

void GenerarPeticionExploracion(CReservaTropas* reserva, CCerebroIA* cerebro,
                                std::vector<CPeticion*>* candidatas) {
    const CEstrategia* estrategia = cerebro->DarEstrategia();
    // One exploration at a time: while such an objective exists, no other is proposed.
    if (!estrategia || estrategia->TieneObjetivoDeTipo(OBJETIVO_EXPLORACION)) {
        return;
    }
    CLista<int32_t> handles;
    reserva->DarTropas(&handles);
    std::vector<int32_t> exploradores;
    for (auto* nodo = handles.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // A handle can outlast its troop, so it is looked up again and skipped when no live troop
        // answers.
        const CTropa* tropa = BuscarTropaViva(cerebro->DarMundo(), nodo->elemento);
        const TDefUnidad* unidad = tropa ? tropa->DarDefUnidad() : nullptr;
        if (unidad && (unidad->flags & FLAG_EXPLORADOR) != 0) {
            exploradores.push_back(nodo->elemento);
        }
    }
    // All the explorers found go into a single request; with none there is nothing to offer.
    if (!exploradores.empty()) {
        auto* peticion = new CPeticionExploracion;
        Ofrecer(candidatas, peticion, peticion->Init(cerebro, exploradores));
    }
}

void GenerarPeticionAtaque(CCerebroIA* cerebro, CReservaTropas* reserva,
                           std::vector<CPeticion*>* candidatas) {
    const CEstrategia* estrategia = cerebro->DarEstrategia();
    CMapaInfluencia* mapa = cerebro->DarMapaInfluencia();
    // The map is tested before its front is read. An empty front leaves nothing to attack, and a
    // running zone attack rules out a second one.
    if (!estrategia || estrategia->TieneObjetivoDeTipo(OBJETIVO_ATACAR_ZONA2) || !mapa ||
        mapa->DarFrente().DarNumElementos() == 0) {
        return;
    }
    auto* peticion = new CPeticionAtacarZona;
    Ofrecer(candidatas, peticion, peticion->Init(cerebro, reserva));
}

bool EsPuebloCandidato(CCerebroIA* cerebro, const CElementoMemoria* elemento) {
    const CEstructura* estructura = elemento->DarEstructura();
    // The class test comes first for a reason: the cast to CEstructuraEntrenamiento further down
    // relies on it.
    if (!estructura || estructura->DarClaseEstructura() != kCodigoClasePueblo ||
        estructura->DarVidaVista(Jugador(*cerebro)) <= 0) {
        return false;
    }
    const CCivilizacion* duenyo = elemento->DarDuenyoActivo();
    // A null owner passes this test, so unowned villages go on to the inhabitants check, while
    // those of the own side or of a friend stop here.
    if (duenyo && !SonCivilizacionesEnemigas(duenyo, cerebro->DarCivilizacion())) {
        return false;
    }
    // The own claim is looked up first, which spares the walk through every civilization and its
    // troops when it already decides.
    if (elemento->TieneReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2) ||
        AliadoConquistaPueblo(cerebro, elemento)) {
        return false;
    }
    const auto* pueblo = static_cast<const CEstructuraEntrenamiento*>(estructura);
    // An enemy village qualifies whatever its population. An unowned one needs more than 63 known
    // inhabitants: 63 is refused and 64 accepted.
    return duenyo || pueblo->DarHabitantesVistos(Jugador(*cerebro)) > kMinHabitantesCandidato;
}

bool AliadoConquistaPueblo(CCerebroIA* cerebro, const CElementoMemoria* elemento) {
    CMundo* mundo = cerebro->DarMundo();
    const CCivilizacion* propia = cerebro->DarCivilizacion();
    const CEstructura* pueblo = elemento->DarEstructura();
    if (!mundo || !propia || !pueblo) {
        return false;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int32_t i = 0; i < civilizaciones.DarNumElementos(); ++i) {
        CCivilizacion* otra = civilizaciones[i];
        if (!otra || otra == propia || !CivilizacionesAliadas(propia, otra)) {
            continue;
        }
        // A human ally that fails this test still goes through the next one, which gives false if
        // it has no strategy.
        if (otra->EsHumana() && HumanoVaAPueblo(cerebro, otra, *pueblo)) {
            return true;
        }
        if (ComputadoraConquista(*otra, elemento->DarIdEstructura())) {
            return true;
        }
    }
    return false;
}

float DistanciaTropasAPunto(CCerebroIA* cerebro, const std::vector<int32_t>& handles,
                            const TVector2D& punto) {
    CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    if (!mundo) {
        return FLT_MAX;
    }
    TClaseMovimiento clase;
    TVector2D media{};
    int32_t vivas = 0;
    for (int32_t handle : handles) {
        const CTropa* tropa = BuscarTropaViva(mundo, handle);
        if (!tropa) {
            continue;
        }
        // The masks are merged with OR, and one large troop makes the whole group large, so the
        // route is sought for the combined class and not for one troop's.
        clase.mascaraCasilla |= DarMascaraCasillaTropa(tropa);
        clase.mascaraTerreno |= DarMascaraTerrenoTropa(tropa);
        clase.variante |= EsTropaGrande(tropa) ? 1 : 0;
        const TVector2D posicion = tropa->DarPosicion2D();
        media.x += posicion.x;
        media.z += posicion.z;
        ++vivas;
    }
    // Leaves before the divisions below, which would otherwise divide by zero.
    if (vivas == 0) {
        return FLT_MAX;
    }
    media.x /= static_cast<float>(vivas);
    media.z /= static_cast<float>(vivas);
    // The mean of scattered troops can fall where none of them could stand, so media is passed by
    // address to be moved. The result is dropped, and the route starts from whatever position
    // media then holds.
    static_cast<void>(BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                                    clase.variante != 0, mundo->DarMapa(),
                                                    &media));
    CPlanificadorRegiones* planificador =
        mundo->DarGestorCaminos().DarPlanificadorTropa(clase);
    if (!planificador) {
        // The root turns the squared value into a length comparable with a route's: offsets of 3
        // and 4 give 25, then 5.
        return std::sqrt(Distancia2(media, punto));
    }
    bool encontrado = false;
    const float distancia = planificador->DistanciaCamino(media, punto, &encontrado);
    // FLT_MAX stands for unreachable, and CPeticionApoyo::CalcularValor tests for exactly that
    // value, so the two must change together.
    return encontrado ? distancia : FLT_MAX;
}

int32_t PotenciaHandles(CCerebroIA* cerebro, const std::vector<int32_t>& handles) {
    // The power routine takes a CLista, hence the copy. A null brain is passed on as a null world.
    CLista<int32_t> lista;
    for (int32_t handle : handles) {
        lista.Anyadir(handle);
    }
    return PotenciaListaHandles(&lista, cerebro ? cerebro->DarMundo() : nullptr);
}

float FactorEnCurso(const CPeticion& peticion) {
    CCerebroIA* cerebro = peticion.DarCerebro();
    // The attitude is read just for renewals, and it must exist then.
    return peticion.DarDeObjetivoExistente() && cerebro
               ? cerebro->DarActitud()->evalVentajaEnCurso
               : 1.0f;
}

void CalcularPotenciasAtaque(CCerebroIA* cerebro, int32_t* minima, int32_t* deseada) {
    const TActitudIA* actitud = cerebro->DarActitud();
    const CMemoriaIA* memoria = cerebro->DarMemoria();
    // Without a memory the remembered power is 0, and both results fall back to the attitude's
    // floor.
    const float recordada = memoria ? static_cast<float>(memoria->DarPotenciaRecordada()) : 0.0f;
    const auto potencia = [&](float ventaja) {
        // An attitude file's advantage over a large remembered power must not overflow.
        const float producto = ventaja * recordada;
        // Converting a float of 2147483648 or more to int32_t is undefined in C++, so such
        // products are capped before the cast. The limit is tested with >= because INT32_MAX
        // itself has no exact float.
        const int32_t valor = producto >= kPotenciaMaximaFloat ? INT32_MAX
                                                               : static_cast<int32_t>(producto);
        // With 200 remembered and an advantage of 1.5 the product is 300; a floor of 400 raises it
        // to 400, a floor of 250 leaves it at 300.
        return valor < actitud->potMinLanzarAtaque ? actitud->potMinLanzarAtaque : valor;
    };
    if (minima) {
        *minima = potencia(actitud->ventajaMinimaAtaque);
    }
    if (deseada) {
        *deseada = potencia(actitud->ventajaDeseadaAtaque);
    }
}
