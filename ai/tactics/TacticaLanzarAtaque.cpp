/*
 * Sends a group against one target after another, each chosen by the variant's ElegirObjetivo and
 * tested for a path by ElegirAlcanzable. Start gives the first order; from then on Update asks
 * OrdenAgotada whether the current order is spent and, if so, has ElegirDestino pick again. The
 * phase goes from no order, to order given, to action under way, and returns to order given with
 * the next target. One counter, cuenta, serves both as the time limit of an order that has not
 * begun its action and as the wait between attempts once the tactic has finished.
 */
#include "ai/tactics/TacticaLanzarAtaque.h"

#include <cstdint>
#include <memory>
#include <new>
#include <span>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/ParametrosIA.h"
#include "base/Archivo.h"
#include "map/BusquedaCamino.h"
#include "map/MapaLogico.h"
#include "script/ValorScript.h"
#include "world/Mundo.h"

const char kNombreTacticaLanzarAtaquePunto[] = "CTacticaLanzarAtaquePunto";
const char kNombreTacticaLanzarAtaqueMapaInfluencia[] = "CTacticaLanzarAtaqueMapaInfluencia";

// The qualified call names the End that runs here: inside a destructor, virtual dispatch cannot
// reach an override in a derived class.
CTacticaLanzarAtaque::~CTacticaLanzarAtaque() { CTacticaLanzarAtaque::End(); }

int CTacticaLanzarAtaque::Init(CMundo* nuevoMundo, CCivilizacion* civilizacion,
                               CCerebroIA* nuevoCerebro, int32_t nuevoPeriodoAtaque,
                               int32_t nuevoPeriodoEspera) {
    int resultado = CTactica::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    resultado = grupo.Init(nuevoMundo, nuevoCerebro, civilizacion);
    if (resultado != 0) {
        End();
        return resultado;
    }
    fase = E_LANZAR_SIN_ORDEN;
    objetivo = TVector2D{};
    // Periods below 1 are replaced by the defaults, because the countdowns test cuenta-- == 1: a
    // counter starting at 0 would step to -1 and miss the match.
    periodoAtaque = nuevoPeriodoAtaque >= 1 ? nuevoPeriodoAtaque : DarPeriodoAtaque();
    cuenta = periodoAtaque;
    periodoEspera = nuevoPeriodoEspera >= 1 ? nuevoPeriodoEspera : DarPeriodoEspera();
    reintentos = kReintentosLanzarAtaque;
    return 0;
}

void CTacticaLanzarAtaque::End() {
    if (EstaActiva()) {
        grupo.End();
    }
    CTactica::End();
}

bool CTacticaLanzarAtaque::Start() {
    (void)ElegirDestino();
    return true;
}

// Picks a target and orders the group there; true only when an order was given. The group must
// have members, or it returns before the counters are touched. A success restores the full number
// of retries, so only misses in a row add up.
bool CTacticaLanzarAtaque::ElegirDestino() {
    if (grupo.NumMiembros(0, false) == 0) {
        return false;
    }
    TVector2D punto{};
    if (!ElegirObjetivo(&punto)) {
        // The old value is compared: with 3 retries left, two misses bring it to 1 and the third
        // finishes the tactic.
        if (reintentos-- <= 1) {
            Finalizar();
        }
        cuenta = periodoEspera;
        return false;
    }
    cuenta = periodoAtaque;
    reintentos = kReintentosLanzarAtaque;
    fase = E_LANZAR_ORDEN_DADA;
    objetivo = punto;
    grupo.MoverPorRuta(objetivo, E_ACTITUD_OFENSIVA);
    grupo.IniciarAccion();
    return true;
}

// Tells whether the current order is spent. Before the action is seen running, the order ends by
// finishing or by the countdown: with cuenta at 3, successive calls see 3, 2 and 1, and the third
// returns true. Once the action has been seen, the countdown no longer matters and the order lasts
// until the action stops.
bool CTacticaLanzarAtaque::OrdenAgotada() {
    if (fase == E_LANZAR_ORDEN_DADA) {
        if (grupo.HayAccionEnMarcha()) {
            fase = E_LANZAR_EN_MARCHA;
            return false;
        }
        return grupo.HaTerminadoAccion() || cuenta-- == 1;
    }
    return fase == E_LANZAR_EN_MARCHA && !grupo.HayAccionEnMarcha();
}

void CTacticaLanzarAtaque::Update() {
    // Finished after too many misses, it still looks once per retry period.
    if (estado == E_BASE_FINALIZADO && cuenta-- == 1 && ElegirDestino()) {
        estado = E_BASE_RUN;
    }
    if (estado != E_BASE_RUN) {
        return;
    }
    // Phase 0 waits for its owner's Start: an owner gathers troops in a tactic it does not run.
    if (OrdenAgotada()) {
        (void)ElegirDestino();
    }
    // Stepped after the choice of target, so a new order is already acted on in the same update.
    grupo.Update();
    if (grupo.NumTropas() < 1) {
        Abortar();
        viabilidad = E_NO_VIABLE;
    }
}

void CTacticaLanzarAtaque::GetTropas(CLista<int32_t>* lista) const {
    grupo.DarTropas(lista, nullptr, 0, 0, 0, 0);
}

bool CTacticaLanzarAtaque::TieneTropas() const { return grupo.NumTropas() > 0; }

// A group already under orders is halted before the troop joins. Setting cuenta to 1 then makes
// the next countdown test succeed, so a new target is chosen for the enlarged group without
// waiting out the period.
void CTacticaLanzarAtaque::AddTropa(int32_t idTropa, void*) {
    const bool atacando = fase != E_LANZAR_SIN_ORDEN;
    if (atacando) {
        grupo.Detener();
    }
    grupo.AnyadirTropa(idTropa);
    if (atacando) {
        cuenta = 1;
    }
}

bool CTacticaLanzarAtaque::QuitarTropa(int32_t idTropa) { return grupo.QuitarTropa(idTropa); }

bool CTacticaLanzarAtaque::EstaCombatiendo() const { return grupo.HayAccionEnMarcha(); }

int CTacticaLanzarAtaque::SetParam(const CValorScript* valores, int numValores, char*, size_t) {
    // This test comes before valores[1] is read. Other keywords are ignored and still return 0,
    // with no message written.
    if (!EsParamMoverFisico(valores, numValores)) {
        return 0;
    }
    if (CParejaBandosGrupo* pareja = grupo.DarParametros()) {
        pareja->PonerOpcion(PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO, valores[1].DarBool());
    }
    return 0;
}

// The order of the fields is the save format, shared by writing and loading, so moving one makes
// existing records unreadable.
int CTacticaLanzarAtaque::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = grupo.Serializar(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &fase);
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    SerializarSiOk32(archivo, contexto, &resultado, &periodoAtaque);
    SerializarSiOk32(archivo, contexto, &resultado, &periodoEspera);
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &objetivo);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &reintentos);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// --- the choice of target ---

std::vector<TVector2D> CTacticaLanzarAtaque::CandidatosMemoria() const {
    std::vector<TVector2D> candidatos;
    const CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    if (memoria) {
        for (const TInfoTropaVista& vista : memoria->DarTropasVistas()) {
            candidatos.push_back(vista.posicion);
        }
    }
    return candidatos;
}

// Gives the first candidate, in order of distance from the group, that the group can walk to. The
// vector is taken by value because it is sorted here, and punto is written only on success.
bool CTacticaLanzarAtaque::ElegirAlcanzable(std::vector<TVector2D> candidatos,
                                            TVector2D* punto) const {
    // The start is the group's centre on a cell its whole class may stand on.
    TVector2D inicio{};
    if (candidatos.empty() || !mundo || !grupo.DarPosicionAccesible(&inicio, nullptr)) {
        return false;
    }
    uint32_t casillas = 0;
    uint32_t terrenos = 0;
    bool grande = false;
    grupo.DarMovimiento(&casillas, &terrenos, &grande, nullptr);
    const CMapaLogico& mapa = mundo->DarMapa();
    // The squared distance orders points just as the distance would, without a root: a candidate 3
    // by 4 away has the key 25.
    OrdenarListaIA(std::span<TVector2D>(candidatos),
                   [&inicio](const TVector2D& c) { return c.Diferencia(inicio).ModuloCuadrado(); });
    CBusquedaCamino busqueda;
    if (busqueda.Init(&mapa) != 0) {
        return false;
    }
    // Each candidate is a copy, since the search for an accessible cell may move it; the moved
    // point is the one tested and returned. The search's result is ignored because ExisteCamino
    // decides in either case.
    for (TVector2D candidato : candidatos) {
        (void)BuscarCasillaAccesibleCercana(casillas, terrenos, grande, mapa, &candidato);
        if (busqueda.ExisteCamino(inicio, candidato, casillas, terrenos, grande ? 1 : 0,
                                  UINT32_MAX, nullptr, 0)) {
            *punto = candidato;
            return true;
        }
    }
    return false;
}

const char* CTacticaLanzarAtaquePunto::GetName() const { return kNombreTacticaLanzarAtaquePunto; }

int32_t CTacticaLanzarAtaquePunto::GetTipo() const { return TACTICA_LANZAR_ATAQUE_PUNTO; }

bool CTacticaLanzarAtaquePunto::ElegirObjetivo(TVector2D* punto) {
    return ElegirAlcanzable(CandidatosMemoria(), punto);
}

const char* CTacticaLanzarAtaqueMapaInfluencia::GetName() const {
    return kNombreTacticaLanzarAtaqueMapaInfluencia;
}

int32_t CTacticaLanzarAtaqueMapaInfluencia::GetTipo() const {
    return TACTICA_LANZAR_ATAQUE_MAPA_INFLUENCIA;
}

// The remembered troops serve only when there is no influence map or its front is empty. If a
// front exists but none of its sectors can be reached, the attempt counts as a miss.
bool CTacticaLanzarAtaqueMapaInfluencia::ElegirObjetivo(TVector2D* punto) {
    const CMapaInfluencia* mapa = cerebro ? cerebro->DarMapaInfluencia() : nullptr;
    if (!mapa || mapa->DarFrente().DarNumElementos() == 0) {
        return ElegirAlcanzable(CandidatosMemoria(), punto);
    }
    // Each front cell stands for its sector's centre.
    const int32_t lado = mapa->tamCelda;
    std::vector<TVector2D> candidatos;
    for (int32_t i = 0; i < mapa->DarFrente().DarNumElementos(); i++) {
        const TCelda& celda = mapa->DarFrente()[i];
        // With sectors of side 8 and an origin of 100, front cell 3 gives 3 * 8 + 100 + 4 = 128,
        // the middle of the stretch from 124 to 132.
        candidatos.push_back(
            CrearVector2D(static_cast<float>(celda.x * lado + mapa->origenX + lado / 2),
                          static_cast<float>(celda.z * lado + mapa->origenY + lado / 2)));
    }
    return ElegirAlcanzable(std::move(candidatos), punto);
}

// The caller owns the object. Null means an unknown variant or a failed allocation.
CTacticaLanzarAtaque* CrearTacticaLanzarAtaque(int32_t variante) {
    switch (variante) {
    case VARIANTE_LANZAR_MAPA_INFLUENCIA:
        return new (std::nothrow) CTacticaLanzarAtaqueMapaInfluencia;
    case VARIANTE_LANZAR_PUNTO:
        return new (std::nothrow) CTacticaLanzarAtaquePunto;
    default:
        return nullptr;
    }
}

// Writes or loads a tactic that may be absent: a presence flag, then the variant, then the
// tactic's own record. The variant has to come first, because loading needs it to create the right
// class before that class can read itself.
int SerializarTacticaLanzarAtaque(CArchivo* archivo, CContextoSerializacion* contexto,
                                  CTacticaLanzarAtaque** tactica) {
    if (!archivo || !contexto || !tactica) {
        return 1;
    }
    bool presente = *tactica != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // On loading, the old tactic is deleted once the flag has been read, so any later failure
        // leaves the pointer null.
        delete *tactica;
        *tactica = nullptr;
    }
    if (!presente) {
        return 0;
    }
    int32_t variante = *tactica ? (*tactica)->DarVariante() : -1;
    if (archivo->SerializarEntero32(&variante) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        return (*tactica)->Serialize(archivo, contexto);
    }
    // The new tactic stays in the unique_ptr until its record has loaded whole, so a failed load
    // frees it and the caller never receives a half-read one.
    std::unique_ptr<CTacticaLanzarAtaque> nueva(CrearTacticaLanzarAtaque(variante));
    const int resultado = nueva ? nueva->Serialize(archivo, contexto) : 1;
    if (resultado == 0) {
        *tactica = nueva.release();
    }
    return resultado;
}
