/*
 * Attacks one target at a time from a list with the objective's troops split into several fronts.
 * Update advances a plan kept in paso: choose a target, analyse the ground around it, share the
 * troops out over the accesses found, then attack. Separately, fase tells whether fronts are in
 * action, so existing fronts go on fighting while a new plan is worked out. Troops outside the
 * fronts belong to one holding tactic, and they pass between it and the fronts as plans start and
 * end. A front goes first to its access point and, when that attack ends, is sent on to the target
 * itself.
 */
#include "ai/objectives/ObjetivoAtacarVariosFrentes.h"

#include <new>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/objectives/TacticaPropia.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "troops/Civilizacion.h"
#include "map/IRenderContext.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Where the target stands is analysed from the nearest cell a large troop could stand on,
// without walls, deep water or blocked ground.
constexpr uint32_t kMascaraCasillaObjetivo = 193;
constexpr uint32_t kMascaraTerrenoObjetivo = 2436;
// A target further than this (squared) from where the plan was made gets a new plan.
constexpr float kDesvioReplanificar2 = 225.0f;
// The least bytes of a saved front: its presence and re-sent bytes.
constexpr int64_t kBytesFrenteAtaque = 2;

}  // namespace

// Leaves the objective with a target list but no target: Comenzar or the first Update chooses one.
// The holding tactic starts without troops, which come in through TropaAnyadida. If it cannot be
// allocated or initialised, End undoes the set-up and the error is returned.
int CObjetivoAtacarVariosFrentes::Init(CCerebroIA* nuevoCerebro,
                                       const std::vector<int32_t>& nuevosObjetivos) {
    int resultado = CObjetivo::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    objetivos.Vaciar();
    for (int32_t handle : nuevosObjetivos) {
        (void)objetivos.Anyadir(handle);
    }
    objetivo = -1;
    puntoObjetivo = TVector2D{};
    analisis.reset();
    distribuidor.reset();
    // Targets out of the civilisation's sight are accepted until this is cleared; see Aceptado.
    objetivosNoVistos = true;
    fase = FASE_SIN_FRENTES;
    paso = FRENTES_ELEGIR;
    frentes.clear();
    mantener.reset(new (std::nothrow) CTacticaMantenerPosicion);
    resultado = mantener ? mantener->Init(nuevoCerebro, nullptr, 0, false) : 1;
    if (resultado != 0) {
        End();
    }
    return resultado;
}

// Does nothing on an inactive objective. Otherwise the fronts, the holding tactic and the
// unfinished plan are released before the base ends.
void CObjetivoAtacarVariosFrentes::End() {
    if (!EstaActivo()) {
        return;
    }
    frentes.clear();
    mantener.reset();
    analisis.reset();
    distribuidor.reset();
    objetivos.Vaciar();
    CObjetivo::End();
}

void CObjetivoAtacarVariosFrentes::Comenzar() {
    if (mantener) {
        static_cast<void>(mantener->Start());
    }
    ElegirObjetivo();
}

// A new troop starts in the holding tactic, even while fronts are fighting. It can join a front
// when a later distribution begins, because the distributor gets the troop list at its start.
bool CObjetivoAtacarVariosFrentes::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    if (mantener) {
        mantener->AddTropa(idTropa, nullptr);
    }
    return true;
}

// The troop may be in the holding tactic or in a front, so it is taken out of all of them. A front
// left empty here stays in the list until ActualizarFrentes drops it.
void CObjetivoAtacarVariosFrentes::TropaQuitada(int32_t idTropa) {
    if (mantener) {
        static_cast<void>(mantener->QuitarTropa(idTropa));
    }
    for (auto& frente : frentes) {
        static_cast<void>(frente->tactica->QuitarTropa(idTropa));
    }
}

// --- the target ---

bool CObjetivoAtacarVariosFrentes::Aceptado(const CTropa* tropa) const {
    // While unseen targets are allowed the civilisation does not matter; otherwise a brain without
    // one accepts no target.
    const CCivilizacion* propia = DarCerebro()->DarCivilizacion();
    return objetivosNoVistos || (propia && tropa->EsVisiblePara(propia->DarJugador()));
}

bool CObjetivoAtacarVariosFrentes::ObjetivoVivo() const {
    return objetivo != -1 && BuscarTropaViva(DarMundo(), objetivo) != nullptr;
}

// The real position counts if the target is alive and accepted; otherwise the brain's memory of
// where it was seen is used. With neither, the result is false and the point is left as it was.
// Memory can also answer for a dead target, so callers that need a living one ask ObjetivoVivo as
// well.
bool CObjetivoAtacarVariosFrentes::PuntoActual(TVector2D* punto) const {
    const CTropa* tropa = objetivo != -1 ? BuscarTropaViva(DarMundo(), objetivo) : nullptr;
    if (tropa && Aceptado(tropa)) {
        *punto = tropa->DarPosicion2D();
        return true;
    }
    const CMemoriaIA* memoria = DarCerebro()->DarMemoria();
    const TInfoTropaVista* vista = memoria && objetivo != -1 ? memoria->DarTropaVista(objetivo)
                                                             : nullptr;
    if (vista) {
        *punto = vista->posicion;
    }
    return vista != nullptr;
}

// Takes the first living, accepted troop in list order. Dead troops are removed on the way, while
// living ones that are not accepted stay, since they may come into sight later. If none qualifies,
// paso is unchanged and the next Update in the choosing step tries again.
void CObjetivoAtacarVariosFrentes::ElegirObjetivo() {
    const CTropa* elegida = nullptr;
    auto* nodo = objetivos.DarCabeza();
    while (nodo && !elegida) {
        // Read before the node can be removed, as the walk could not go on from a removed node.
        auto* siguiente = nodo->siguiente;
        const CTropa* tropa = BuscarTropaViva(DarMundo(), nodo->elemento);
        if (!tropa) {
            objetivos.QuitarNodo(nodo);
        } else if (Aceptado(tropa)) {
            elegida = tropa;
        }
        nodo = siguiente;
    }
    if (!elegida) {
        return;
    }
    CMundo* mundo = DarMundo();
    puntoObjetivo = elegida->DarPosicion2D();
    (void)BuscarCasillaAccesibleCercana(kMascaraCasillaObjetivo, kMascaraTerrenoObjetivo, true,
                                        mundo->DarMapa(), &puntoObjetivo);
    objetivo = elegida->DarHandle();
    // A fresh analysis replaces that of an earlier plan. Its first part is done here and the rest
    // in later Updates, which spreads the work over several steps.
    analisis = std::make_unique<CAnalisisPueblo>();
    (void)analisis->Init(mundo, &mundo->DarMapa(), &mundo->DarAlturasTerreno());
    analisis->AvanzarParcial(puntoObjetivo);
    paso = FRENTES_ANALIZAR;
}

// --- the step ---

void CObjetivoAtacarVariosFrentes::Update() {
    CObjetivo::Update();
    if (DarTropas().empty()) {
        Abortar();
    }
    TVector2D actual;
    switch (paso) {
        // The list shrinks as ElegirObjetivo meets dead targets, so once the last one is gone the
        // next pass through here finishes the objective.
        case FRENTES_ELEGIR:
            if (objetivos.DarCabeza()) {
                ElegirObjetivo();
            } else {
                Finalizar();
            }
            break;
        case FRENTES_ANALIZAR:
            // A target that dies during the analysis makes the plan pointless, so everything
            // starts again from the choice.
            if (!ObjetivoVivo() || !analisis) {
                Reiniciar();
                break;
            }
            analisis->AvanzarParcial(puntoObjetivo);
            if (analisis->DarEstado() == kEstadoFinAnalisisPueblo) {
                paso = FRENTES_REPARTIR;
            }
            break;
        case FRENTES_REPARTIR:
            // Stays in this step until the distributor has finished. Only then do the new fronts
            // exist and fase switch on their updates.
            if (Repartir()) {
                fase = FASE_HACIA_ACCESOS;
                paso = FRENTES_ATACAR;
            }
            break;
        default:
            // The distance is squared, so the limit is 15 units: a target 16 away gives 256, above
            // 225, and brings a new plan, while one exactly 15 away does not. A lost position also
            // brings one. Only paso changes here, so the present fronts keep attacking until the
            // new distribution replaces them.
            if (!PuntoActual(&actual) ||
                DistanciaPlano2(actual, puntoObjetivo) > kDesvioReplanificar2) {
                paso = FRENTES_ELEGIR;
            }
            break;
    }
    // An empty group would abort the holding tactic while every troop is in a front.
    if (mantener && mantener->TieneTropas()) {
        mantener->Update();
    }
    // Runs whatever the planning step is, so fronts of the previous plan are still updated during
    // the next analysis. When the target is dead they are dissolved instead.
    if (fase != FASE_SIN_FRENTES) {
        if (!ObjetivoVivo()) {
            Reiniciar();
            return;
        }
        ActualizarFrentes();
    }
}

// Updates the fronts and drops those without troops. The index advances only when a front stays:
// after erasing front 1 of 3, the former front 2 is at index 1 and is handled next.
void CObjetivoAtacarVariosFrentes::ActualizarFrentes() {
    for (size_t i = 0; i < frentes.size();) {
        TFrenteAtaque& frente = *frentes[i];
        frente.tactica->Update();
        if (!frente.tactica->TieneTropas()) {
            frentes.erase(frentes.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (frente.tactica->HaTerminadoAccion()) {
            Reenviar(&frente);
            // Reenviar leaves no tactic when a new attack could not be made. Such a front must go
            // at once, because other methods use the tactic of a stored front without checking it.
            if (!frente.tactica) {
                frentes.erase(frentes.begin() + std::ptrdiff_t(i));
                continue;
            }
            frente.reenviado = true;
            fase = FASE_REENVIADOS;
        }
        i++;
    }
}

// Replaces a finished attack with one on the target's current position, for the same troops. With
// no position known the old tactic is kept.
void CObjetivoAtacarVariosFrentes::Reenviar(TFrenteAtaque* frente) {
    TVector2D actual;
    if (!ObjetivoVivo() || !PuntoActual(&actual)) {
        return;
    }
    CLista<int32_t> tropasFrente;
    // The troops are copied out first, since the tactic that lists them is destroyed before its
    // successor is made.
    frente->tactica->GetTropas(&tropasFrente);
    frente->tactica.reset();
    frente->tactica = NuevoAtaque(actual, &tropasFrente);
    if (!frente->tactica && mantener) {
        // Without an attack to go on with, the troops wait with the others.
        mantener->AnyadirTropas(&tropasFrente, nullptr);
    }
}

// --- fronts ---

bool CObjetivoAtacarVariosFrentes::Repartir() {
    if (!distribuidor) {
        distribuidor = std::make_unique<CDistribuidorFrentes>();
        (void)distribuidor->Init(DarMundo(), DarTropas());
    }
    const TAccesosFrentes accesos = analisis ? AccesosDeAnalisis(*analisis) : TAccesosFrentes{};
    if (!distribuidor->Paso(accesos)) {
        return false;
    }
    // The old fronts fought on while the distribution was worked out. Their troops now go back to
    // the holding tactic, from which CrearFrente takes them for the new fronts.
    DevolverFrentes();
    for (const auto& frente : distribuidor->DarFrentes()) {
        CrearFrente(frente->punto, frente->tropas);
    }
    // Dropped so that the next plan distributes the troops the objective has by then.
    distribuidor.reset();
    return true;
}

void CObjetivoAtacarVariosFrentes::DevolverFrentes() {
    for (auto& frente : frentes) {
        CLista<int32_t> tropasFrente;
        frente->tactica->GetTropas(&tropasFrente);
        frente->tactica.reset();
        if (mantener) {
            mantener->AnyadirTropas(&tropasFrente, nullptr);
        }
    }
    frentes.clear();
}

void CObjetivoAtacarVariosFrentes::CrearFrente(const TVector2D& punto,
                                               const CLista<int32_t>& tropasFrente) {
    CLista<int32_t> propias;
    for (auto* nodo = tropasFrente.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The distribution may have taken several steps, and a troop that left the objective
        // meanwhile must not be sent to a front.
        if (TieneTropa(nodo->elemento)) {
            (void)propias.Anyadir(nodo->elemento);
        }
    }
    std::unique_ptr<CTacticaAtacarPunto> ataque = NuevoAtaque(punto, &propias);
    // This also covers a front whose troops have all left. Nobody has been taken from the holding
    // tactic yet, so on failure the troops simply go on waiting there.
    if (!ataque) {
        return;
    }
    // The troops leave the holding tactic once their attack exists; staying in both would have two
    // tactics commanding the same troop.
    for (auto* nodo = propias.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (mantener) {
            static_cast<void>(mantener->QuitarTropa(nodo->elemento));
        }
    }
    auto frente = std::make_unique<TFrenteAtaque>();
    frente->tactica = std::move(ataque);
    frentes.push_back(std::move(frente));
}

// Returns a started attack with at least one troop, or null. The troops go in before Start, and an
// attack that accepted none of them is discarded.
std::unique_ptr<CTacticaAtacarPunto> CObjetivoAtacarVariosFrentes::NuevoAtaque(
    const TVector2D& punto, CLista<int32_t>* tropasAtaque) const {
    auto ataque = std::make_unique<CTacticaAtacarPunto>();
    if (ataque->Init(punto, DarCerebro()) != 0) {
        return nullptr;
    }
    ataque->AnyadirTropas(tropasAtaque, nullptr);
    if (!ataque->TieneTropas()) {
        return nullptr;
    }
    static_cast<void>(ataque->Start());
    return ataque;
}

// Gives up the current target and plan but keeps the target list, so the next Update chooses from
// it again.
void CObjetivoAtacarVariosFrentes::Reiniciar() {
    objetivo = -1;
    puntoObjetivo = TVector2D{};
    if (analisis) {
        CMundo* mundo = DarMundo();
        (void)analisis->Init(mundo, &mundo->DarMapa(), &mundo->DarAlturasTerreno());
    }
    // A distribution under way belongs to the plan that ends here.
    distribuidor.reset();
    paso = FRENTES_ELEGIR;
    // Must be read before DevolverFrentes empties the list. The holding tactic is started again
    // only if fronts have just handed troops back to it.
    const bool habiaFrentes = !frentes.empty();
    DevolverFrentes();
    if (habiaFrentes && mantener) {
        static_cast<void>(mantener->Start());
    }
    fase = FASE_SIN_FRENTES;
}

// --- the record ---

int CObjetivoAtacarVariosFrentes::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CObjetivo::Serializar(archivo, contexto);
    if (resultado == 0) resultado = SerializarPropio(archivo, contexto);
    // A failed load ends the objective, so that it does not run on a half-read state, and any load
    // error is reported as 1. An error while saving is returned as it came.
    if (resultado != 0 && !archivo->Escribiendo()) {
        End();
        return 1;
    }
    return resultado;
}

// The same sequence serves saving and loading, so changing the order of the fields or of the block
// skips changes the record's format. After the first error the remaining steps are passed over.
int CObjetivoAtacarVariosFrentes::SerializarPropio(CArchivo* archivo,
                                                   CContextoSerializacion* contexto) {
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = archivo->SerializarListaEnteros(&objetivos);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &objetivo);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    SerializarFinitosSiOk(archivo, &resultado, {&puntoObjetivo.x, &puntoObjetivo.z});
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarTacticaPropia(archivo, contexto, &mantener);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarFrentes(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &paso);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &fase);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = archivo->SerializarBool(&objetivosNoVistos);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarPlan(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // Loaded state numbers must lie within their enumerations. Without this check an unknown paso
    // would run as the attacking step, the default of Update's switch.
    if (resultado == 0 && !archivo->Escribiendo() &&
        (paso < FRENTES_ELEGIR || paso > FRENTES_ATACAR || fase < FASE_SIN_FRENTES ||
         fase > FASE_REENVIADOS)) {
        resultado = 1;
    }
    return resultado;
}

int CObjetivoAtacarVariosFrentes::SerializarFrentes(CArchivo* archivo,
                                                    CContextoSerializacion* contexto) {
    const int resultado = SerializarVectorRegistros(
        archivo, &frentes, kBytesFrenteAtaque, [&](TFrenteAtaque* frente) {
            // A front always runs an attack.
            const int paso = SerializarTacticaPropia(archivo, contexto, &frente->tactica);
            // A front without a tactic is an error, which lets the rest of the class use the
            // tactic unchecked. Here paso is the local result, not the planning step.
            return paso != 0 || !frente->tactica ? 1 : archivo->SerializarBool(&frente->reenviado);
        });
    if (resultado != 0) {
        frentes.clear();
    }
    return resultado;
}

int CObjetivoAtacarVariosFrentes::SerializarPlan(CArchivo* archivo,
                                                 CContextoSerializacion* contexto) {
    // On load the context is given the objective's world before the analysis and the distributor
    // read their records with it.
    if (!archivo->Escribiendo() && DarMundo()) {
        contexto->PonerMundo(DarMundo());
    }
    // Analysis and distributor are optional, so a presence flag precedes each. On load the flag
    // decides whether an empty object is created to read into, and a failed allocation counts as
    // an error.
    bool conAnalisis = analisis != nullptr;
    int resultado = archivo->SerializarBool(&conAnalisis);
    if (resultado == 0 && !archivo->Escribiendo()) {
        analisis.reset(conAnalisis ? new (std::nothrow) CAnalisisPueblo : nullptr);
        resultado = conAnalisis && !analisis ? 1 : 0;
    }
    if (resultado == 0 && analisis) resultado = analisis->Serializar(archivo, contexto);
    bool conDistribuidor = distribuidor != nullptr;
    if (resultado == 0) resultado = archivo->SerializarBool(&conDistribuidor);
    if (resultado == 0 && !archivo->Escribiendo()) {
        distribuidor.reset(conDistribuidor ? new (std::nothrow) CDistribuidorFrentes : nullptr);
        resultado = conDistribuidor && !distribuidor ? 1 : 0;
    }
    if (resultado == 0 && distribuidor) resultado = distribuidor->Serializar(archivo, contexto);
    return resultado;
}

// --- debug view ---

namespace {

// One colour per access list, then the excluded cells' colour.
constexpr uint32_t kColoresAccesos[kNumTiposAccesoFrente] = {0xffff0000u, 0xff00ff00u,
                                                             0xff0000ffu, 0xffffff00u};
constexpr uint32_t kColorCasillasExcluidas = 0xffff00ffu;
constexpr float kRadioCasillaExcluida = 0.5f;

// Cell coordinates are corners, so half a cell is added; the cell's y becomes the world's z. Cell
// (3, 5) gives (3.5, 0, 5.5).
TVector3 CentroCasilla(int32_t x, int32_t y) {
    return TVector3{static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(y) + 0.5f};
}

// The accesses the fronts are spread over, each as the two segments of its triple of cells,
// and the cells the paths go round.
void DibujarAccesos(IRenderContext* contexto, const TAccesosFrentes& accesos) {
    for (int tipo = 0; tipo < kNumTiposAccesoFrente; tipo++) {
        for (const TTernaCasillas& terna : *accesos.accesos[tipo]) {
            const TVector3 medio = CentroCasilla(terna.x2, terna.y2);
            contexto->DibujarLinea3D(CentroCasilla(terna.x1, terna.y1), medio,
                                     kColoresAccesos[tipo]);
            contexto->DibujarLinea3D(medio, CentroCasilla(terna.x3, terna.y3),
                                     kColoresAccesos[tipo]);
        }
    }
    for (const TPuntoCasilla& casilla : *accesos.evitar) {
        contexto->DibujarCirculo3D(CentroCasilla(casilla.x, casilla.y), kRadioCasillaExcluida,
                                   TCuaternion{}, kColorCasillasExcluidas);
    }
}

}  // namespace

void CObjetivoAtacarVariosFrentes::DebugDraw(IRenderContext* contexto) {
    // The accesses are drawn only from a completed analysis, while the fronts below are drawn at
    // any stage.
    if (contexto && analisis && analisis->DarEstado() == kEstadoFinAnalisisPueblo) {
        // The village's reach under its accesses, in the link class of the influence view.
        analisis->DarRejilla().DibujarDepuracion(contexto);
        DibujarAccesos(contexto, AccesosDeAnalisis(*analisis));
    }
    for (const auto& frente : frentes) {
        if (frente->tactica) {
            frente->tactica->DebugDraw(contexto);
        }
    }
}
