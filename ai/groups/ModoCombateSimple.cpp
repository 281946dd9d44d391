/*
 * Runs a whole combat pass in one call: it registers the group's usable troops, pairs each with
 * the enemy slots, and hands out orders greedily by score. Records and candidates live in two
 * fixed arrays that are refilled from the start on each pass, and the lists hold only pointers
 * into them. Melee troops are paired and ordered first, then ranged troops, so ranged scoring sees
 * the slots as the melee orders left them. Troops still unassigned afterwards go to the follow-up,
 * ranged before melee.
 */
#include "ai/groups/ModoCombateSimple.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "combat/actions/ControlOrdenes.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Scores of a candidate.
constexpr float kPesoCercania = 1.5f;
// Used by the ranged score only. Against the nearness weight of 1.5 it equals a third of the
// normalised distance span, so a troop leaves its present target only for one that is clearly
// nearer or gains from other terms.
constexpr float kTerminoMantener = 0.5f;
constexpr float kTerminoVisible = 0.5f;
constexpr float kTerminoSinCamino = 0.5f;
// More attackers than this many times the enemy's units are refused without a joint attack.
constexpr float kFactorAtacantes = 2.1f;

// A live troop's unit count.
int32_t NumUnidades(const CTropa* tropa) {
    return tropa ? tropa->DarUnidades().DarNumElementos() : 0;
}

// Widens a running range. Callers start the minimum at FLT_MAX, so the first value always replaces
// it.
void Ampliar(float valor, float* minimo, float* maximo) {
    *minimo = std::fmin(*minimo, valor);
    *maximo = std::fmax(*maximo, valor);
}

}  // namespace

// Returns 1 on failure. If the base fails nothing of this class has been reserved yet; if the
// arrays fail, End undoes both the arrays and the base.
int CModoCombateSimple::Init(CBatallon* nuevoGrupo, CCerebroIA* nuevoCerebro) {
    if (CModoCombateGrupo::Init(nuevoGrupo, nuevoCerebro) != 0) {
        return 1;
    }
    if (ReservarArrays() != 0) {
        // The qualified call runs this class's End even if a derived class overrides it.
        CModoCombateSimple::End();
        return 1;
    }
    return 0;
}

void CModoCombateSimple::End() {
    LiberarArrays();
    CModoCombateGrupo::End();
}

// Frees earlier arrays first, so a repeated Init does not leak. When only one allocation succeeds
// it returns 1 and leaves that array in place for End to release.
int CModoCombateSimple::ReservarArrays() {
    LiberarArrays();
    candidatos = new (std::nothrow) TCandidatoAtaque[kMaxCandidatosAtaque];
    registros = new (std::nothrow) TRegistroTropaCombate[kMaxRegistrosCombate];
    registrosMelee.Init();
    registrosDistancia.Init();
    return candidatos && registros ? 0 : 1;
}

// Can be called repeatedly and after a half-failed reservation, since null pointers are skipped or
// harmless to delete[]. The two record lists are emptied before the arrays they point into go
// away.
void CModoCombateSimple::LiberarArrays() {
    registrosMelee.Vaciar();
    registrosDistancia.Vaciar();
    if (registros) {
        // Covers the full capacity rather than numRegistros, because records used by an earlier,
        // larger pass may still hold list nodes.
        for (int32_t i = 0; i < kMaxRegistrosCombate; ++i) {
            registros[i].candidatos.Vaciar();
        }
    }
    delete[] candidatos;
    delete[] registros;
    candidatos = nullptr;
    registros = nullptr;
    numCandidatos = 0;
    numRegistros = 0;
}

// Returns true on every path, as no work is carried over to a later tick. The order of the calls
// matters: each Asignar needs its candidates built and the distance range for its kind complete.
bool CModoCombateSimple::Actualizar(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                                    int32_t numHuecos, uint32_t flagsModo, bool* conOrdenes) {
    CModoCombateGrupo::Actualizar(miembros, huecos, numHuecos, flagsModo, conOrdenes);
    flagsPasada = flagsModo;
    registrosMelee.Vaciar();
    registrosDistancia.Vaciar();
    numCandidatos = 0;
    numRegistros = 0;
    if (!candidatos || !registros || !miembros) {
        return true;
    }
    RegistrarMiembros(miembros, huecos, numHuecos);
    CandidatosMelee(huecos, numHuecos);
    Asignar(&registrosMelee, true);
    CandidatosDistancia(huecos, numHuecos);
    Asignar(&registrosDistancia, false);
    Seguimiento(&registrosDistancia, miembros);
    Seguimiento(&registrosMelee, miembros);
    // Asked after the follow-up, so orders given there count too. The early return above does not
    // reach this, leaving only what the base call may have written.
    if (conOrdenes) {
        *conOrdenes = HayMiembroConOrden(miembros, true);
    }
    return true;
}

// Splits the members into melee and ranged records. A member handled as a scout gets no record and
// so takes no part in scoring or follow-up; the same holds for troops without a weapon, already
// committed, with a container target, or beyond the record capacity.
void CModoCombateSimple::RegistrarMiembros(CLista<TMiembroEntrada>* miembros,
                                           THuecoEnemigo* huecos, int32_t numHuecos) {
    for (const auto* nodo = miembros->DarCabeza(); nodo; nodo = nodo->siguiente) {
        TMiembroBatallon* miembro = nodo->elemento.miembro;
        CTropa* tropa = miembro ? DarTropa(miembro->idTropa) : nullptr;
        if (!tropa) {
            continue;
        }
        if (AtenderExplorador(miembro, tropa, huecos, numHuecos)) {
            continue;
        }
        if (!TieneArmaTropa(tropa) || EstaTropaComprometida(tropa) ||
            TieneContenedorObjetivo(tropa) || numRegistros >= kMaxRegistrosCombate) {
            continue;
        }
        TRegistroTropaCombate& registro = registros[numRegistros];
        registro.indice = numRegistros++;
        registro.miembro = miembro;
        // The record is reused from the last pass, so its old pointers must go before candidates
        // are added; they would refer to entries now being overwritten.
        registro.candidatos.Vaciar();
        registro.flags = FlagsRegistroNuevo(miembro, tropa);
        (EsTropaDeDistancia(tropa) ? registrosDistancia : registrosMelee).Anyadir(&registro);
    }
}

// Takes the next entry of the shared pool and links it to its record. Null means the pool is full
// or the link failed, and both callers then stop building candidates altogether, so later records
// may have few or none and fall to the follow-up.
TCandidatoAtaque* CModoCombateSimple::NuevoCandidato(TRegistroTropaCombate* registro,
                                                     THuecoEnemigo* hueco) {
    if (numCandidatos >= kMaxCandidatosAtaque) {
        return nullptr;
    }
    TCandidatoAtaque* candidato = &candidatos[numCandidatos++];
    *candidato = TCandidatoAtaque{};
    candidato->hueco = hueco;
    candidato->registro = registro;
    candidato->enemigoVisible = hueco->visible != 0;
    if (!registro->candidatos.Anyadir(candidato)) {
        // Gives the entry back, keeping numCandidatos equal to the number of linked candidates.
        numCandidatos--;
        return nullptr;
    }
    return candidato;
}

// Besides answering for this one enemy, it marks the record as soon as any tested enemy lies
// beyond the leash. The mark stays even if another enemy passes, and is handed to SeguirMiembro if
// the troop ends up unassigned.
bool CModoCombateSimple::PasaCorrea(TCandidatoAtaque* candidato) {
    bool fueraDeCorrea = false;
    const bool pasa = CModoCombateGrupo::PasaCorrea(
        candidato->registro->miembro, candidato->hueco->idEnemigo, candidato->distancia,
        &fueraDeCorrea);
    if (fueraDeCorrea) {
        candidato->registro->flags |= REGISTRO_FUERA_DE_CORREA;
    }
    return pasa;
}

// Builds one candidate for each record and slot, including those that can't be attacked; these
// keep viable false and Asignar skips them. The distance range grows from viable candidates only,
// so an unreachable enemy can't distort the normalised scores.
void CModoCombateSimple::CandidatosMelee(THuecoEnemigo* huecos, int32_t numHuecos) {
    distanciaMeleeMin = FLT_MAX;
    distanciaMeleeMax = FLT_MIN;
    for (auto* nodo = registrosMelee.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TRegistroTropaCombate* registro = nodo->elemento;
        if (registro->flags & REGISTRO_EXCLUIDO) {
            continue;
        }
        CTropa* tropa = DarTropa(registro->miembro->idTropa);
        for (int32_t i = 0; i < numHuecos; ++i) {
            TCandidatoAtaque* candidato = NuevoCandidato(registro, &huecos[i]);
            if (!candidato) {
                return;
            }
            candidato->melee = true;
            CEnte* enemigo = mundo->DarTablaEntes().BuscarHandle(huecos[i].idEnemigo);
            // Without pursuit no melee candidate becomes viable, so the melee troops all go to the
            // follow-up.
            if ((flagsPasada & MODO_GRUPO_SIN_PERSECUCION) || !enemigo || !tropa ||
                !tropa->PuedeAtacar(enemigo)) {
                continue;
            }
            const CCivilizacion* suya = enemigo->DarCivilizacion();
            // An enemy with no civilization has no player to hide from, so the own troop counts as
            // seen.
            candidato->propiaVisible = !suya || tropa->EsVisiblePara(suya->DarJugador());
            bool conCamino = false;
            candidato->distancia = DistanciaCaminoTropa(
                TDistanciaCamino{tropa, enemigo, &mundo->DarMapa(), &conCamino, nullptr});
            candidato->conCamino = conCamino;
            candidato->viable = conCamino && PasaCorrea(candidato);
            if (candidato->viable) {
                Ampliar(candidato->distancia, &distanciaMeleeMin, &distanciaMeleeMax);
            }
        }
    }
}

// Unlike the melee version, it tests the enemy before taking a pool entry, so targets that can't
// be attacked use up no capacity.
void CModoCombateSimple::CandidatosDistancia(THuecoEnemigo* huecos, int32_t numHuecos) {
    distanciaDistMin = FLT_MAX;
    distanciaDistMax = FLT_MIN;
    distancia2DistMin = FLT_MAX;
    distancia2DistMax = FLT_MIN;
    for (auto* nodo = registrosDistancia.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TRegistroTropaCombate* registro = nodo->elemento;
        if (registro->flags & REGISTRO_EXCLUIDO) {
            continue;
        }
        CTropa* tropa = DarTropa(registro->miembro->idTropa);
        for (int32_t i = 0; i < numHuecos; ++i) {
            CEnte* enemigo = mundo->DarTablaEntes().BuscarHandle(huecos[i].idEnemigo);
            if (!enemigo || !tropa || !tropa->PuedeAtacar(enemigo)) {
                continue;
            }
            TCandidatoAtaque* candidato = NuevoCandidato(registro, &huecos[i]);
            if (!candidato) {
                return;
            }
            const CCivilizacion* suya = enemigo->DarCivilizacion();
            candidato->propiaVisible = !suya || tropa->EsVisiblePara(suya->DarJugador());
            bool enRango = false;
            candidato->distancia2 = EstaEnRangoTropa(tropa, enemigo, &enRango);
            candidato->enRango = enRango;
            // Without pursuit a ranged troop may still shoot at what it already reaches; only
            // targets that need a walk are dropped.
            if (!enRango && (flagsPasada & MODO_GRUPO_SIN_PERSECUCION)) {
                continue;
            }
            bool conCamino = false;
            candidato->distancia = DistanciaCaminoTropa(
                TDistanciaCamino{tropa, enemigo, &mundo->DarMapa(), &conCamino, nullptr});
            candidato->conCamino = conCamino;
            // In range, no path is needed. Out of range the troop needs a path and must have no
            // container target, and the tests below add the leash and the ability to move. For
            // example, an immobile troop with an enemy in range stays viable without any path.
            bool viable = (conCamino || enRango) && !(conCamino && !enRango &&
                                                      TieneContenedorObjetivo(tropa));
            if (viable && !enRango) {
                viable = PasaCorrea(candidato);
            }
            viable = viable && (tropa->PuedeMoverse() || enRango) && candidato->enemigoVisible;
            const CTropa* enemigoTropa = enemigo->ComoTropa();
            // Enemy troops that have a container target themselves are not shot at.
            viable = viable && !(enemigoTropa && TieneContenedorObjetivo(enemigoTropa));
            candidato->viable = viable;
            if (viable) {
                Ampliar(candidato->distancia, &distanciaDistMin, &distanciaDistMax);
                Ampliar(candidato->distancia2, &distancia2DistMin, &distancia2DistMax);
            }
        }
    }
}

// May also withdraw the candidate: when TerminosMelee refuses, viable goes false for the rest of
// the pass and the 0 returned is not compared.
float CModoCombateSimple::PuntuarMelee(TCandidatoAtaque* candidato) {
    TTerminosMelee terminos;
    if (!TerminosMelee(candidato->registro->miembro, candidato->hueco, &terminos)) {
        candidato->viable = false;
        return 0.0f;
    }
    // The distance is placed within this pass's melee range and inverted, so nearer scores higher:
    // t = 0.25 gives 0.75 * 1.5 = 1.125.
    const float t = LejaniaCandidato(candidato->distancia, distanciaMeleeMin, distanciaMeleeMax);
    return terminos.mantener + (1.0f - t) * kPesoCercania + terminos.ataque +
           terminos.protegido + terminos.defensa + terminos.numeros;
}

// Scores a ranged candidate, or withdraws it when other ranged troops on the slot already
// outnumber the enemy too far. The troop itself is left out of that count, so its own entry there
// can't block it.
float CModoCombateSimple::PuntuarDistancia(TCandidatoAtaque* candidato) {
    const TMiembroBatallon* miembro = candidato->registro->miembro;
    const CTropa* tropa = DarTropa(miembro->idTropa);
    const THuecoEnemigo* hueco = candidato->hueco;
    const CTropa* enemigo = DarTropa(hueco->idEnemigo);
    int32_t atacantes = 0;
    for (const auto* nodo = hueco->entes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* otra = DarTropa(nodo->elemento);
        if (otra && otra != tropa && EsTropaDeDistancia(otra)) {
            // A troop with a machine counts as one attacker whatever its unit count.
            atacantes += TieneMaquinaTropa(otra) ? 1 : NumUnidades(otra);
        }
    }
    // Only the group's own pair answers for a joint attack here, not the brain's.
    const CParejaBandosGrupo* propia = grupo ? grupo->DarParametros() : nullptr;
    // The limit is cut to a whole number: 25 enemy units give 52.5, so 52 other attackers are
    // still accepted and 53 refuse the candidate. It applies only when the target is a troop.
    if (enemigo && int32_t(float(NumUnidades(enemigo)) * kFactorAtacantes) < atacantes &&
        !(propia && propia->TieneOpcion(PAREJA_ATAQUE_CONJUNTO))) {
        candidato->viable = false;
        return 0.0f;
    }
    const float camino = candidato->conCamino ? 0.0f : kTerminoSinCamino;
    const float visible = candidato->enemigoVisible ? kTerminoVisible : 0.0f;
    // A member without parameters gets neither side term.
    const uint32_t lados = miembro->parametros ? miembro->parametros->DarOpciones() : 0;
    const float protegido =
        (lados & PAREJA_PROTEGE_TROPA) ? ValorLadoProtegido(miembro, enemigo) : 0.0f;
    const float ataque = (lados & PAREJA_MIEMBRO) ? ValorLadoAtaque(miembro, enemigo) : 0.0f;
    const float mantener =
        DarObjetivoAtaqueTropa(tropa) == hueco->idEnemigo ? kTerminoMantener : 0.0f;
    const float t = LejaniaCandidato(candidato->distancia, distanciaDistMin, distanciaDistMax);
    return mantener + (1.0f - t) * kPesoCercania + ataque + protegido + visible + camino;
}

// Each round scores every viable candidate of the unassigned records and executes the best one.
// Scores are recomputed each time because an execution adds an attacker to its slot, which can
// change or withdraw the remaining candidates. The strict comparison keeps the first of equal
// scores, so list order decides ties.
void CModoCombateSimple::Asignar(CLista<TRegistroTropaCombate*>* lista, bool melee) {
    for (;;) {
        TCandidatoAtaque* mejor = nullptr;
        for (auto* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
            TRegistroTropaCombate* registro = nodo->elemento;
            if ((registro->flags & REGISTRO_SIN_ASIGNAR) == 0) {
                continue;
            }
            for (auto* c = registro->candidatos.DarCabeza(); c; c = c->siguiente) {
                TCandidatoAtaque* candidato = c->elemento;
                if (!candidato->viable) {
                    continue;
                }
                candidato->puntuacion =
                    melee ? PuntuarMelee(candidato) : PuntuarDistancia(candidato);
                if (candidato->viable && (!mejor || candidato->puntuacion > mejor->puntuacion)) {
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

// Attacks a visible enemy and approaches an unseen one. Ranged candidates must be visible to be
// viable, so the approach serves melee troops.
void CModoCombateSimple::Ejecutar(TCandidatoAtaque* candidato) {
    TRegistroTropaCombate* registro = candidato->registro;
    TMiembroBatallon* miembro = registro->miembro;
    THuecoEnemigo* hueco = candidato->hueco;
    const CTropa* tropa = DarTropa(miembro->idTropa);
    if (hueco->visible) {
        OrdenarAtaque(miembro, hueco, false, false);
    } else if (tropa && !TieneContenedorObjetivo(tropa)) {
        OrdenarAproximacion(miembro, hueco->idEnemigo);
    }
    // Cleared even when neither order was given. Asignar relies on this to end: each round removes
    // one record from the search.
    registro->flags &= ~uint32_t(REGISTRO_SIN_ASIGNAR);
    ApuntarAtacante(hueco, miembro->idTropa);
}

void CModoCombateSimple::Seguimiento(CLista<TRegistroTropaCombate*>* lista,
                                     CLista<TMiembroEntrada>* miembros) {
    // Read once before the loop, so orders given to the first members don't change how the later
    // ones in this list are treated. The second call, for melee, reads it afresh.
    const bool enzarzado = HayMiembroConOrden(miembros, false);
    for (auto* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
        TRegistroTropaCombate* registro = nodo->elemento;
        // Covers records without a viable candidate as well as those whose candidates were all
        // withdrawn during scoring.
        if (registro->flags & REGISTRO_SIN_ASIGNAR) {
            SeguirMiembro(registro->miembro, (registro->flags & REGISTRO_FUERA_DE_CORREA) != 0,
                          enzarzado);
        }
    }
}
