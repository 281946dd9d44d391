/*
 * Gives ability actions their common ground: the definition found by name, the target kept as a
 * handle, the mana charges and the throws held by the soldiers' behaviours. On its own an action
 * charges the continuous costs every tick and ends when a special soldier it needs is missing. The
 * one-off costs and the launch helpers are left for derived actions to call. End takes the ability
 * back from the troop's control, where PonerEnCurso put it.
 */
#include "combat/actions/AccionHabilidadBase.h"

#include <algorithm>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/Danyo.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The troop's mana base of a value block's origin; per soldier times the soldiers when asked.
float BaseMana(const CTropa* tropa, int32_t origen, int32_t unidades) {
    // Any other origin gives a base of 0. The soldier count matters only for the per soldier
    // origin: 5 mana each and 10 soldiers give 50.
    switch (origen) {
    case ORIGEN_MAXIMO_MANA_TROPA: return static_cast<float>(tropa->DarManaMaximo());
    case ORIGEN_MAXIMO_MANA_TROPA_ENTERA:
        return static_cast<float>(tropa->DarManaMaximoCompleto());
    case ORIGEN_MAXIMO_MANA_UNIDAD:
        return static_cast<float>(tropa->DarManaPorUnidad()) * static_cast<float>(unidades);
    default: return 0.0f;
    }
}

// The next node is read after the call, so the callback must not take its soldier out of the list.
template <class FAccion>
void CadaUnidadViva(CTropa* tropa, FAccion accion) {
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento && nodo->elemento->DarVida() > 0) {
            accion(nodo->elemento);
        }
    }
}

}  // namespace

int32_t ContarUnidadesVivas(const CTropa* tropa) {
    int32_t vivas = 0;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        vivas += nodo->elemento && nodo->elemento->DarVida() > 0 ? 1 : 0;
    }
    return vivas;
}

CAccionHabilidadBase::~CAccionHabilidadBase() { CAccionHabilidadBase::End(); }

void CAccionHabilidadBase::End() {
    // Done before the base End, while bInicializada and pTropa still describe this run.
    if (bInicializada && pTropa) {
        pTropa->DarControl().PonerHabilidadEnCurso(nullptr);
    }
    CAccion::End();
}

int CAccionHabilidadBase::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    End();
    const int resultado = IniciarEnTropa(tropa);
    if (resultado != 0) {
        return resultado;
    }
    pDefHabilidad = nombre ? BuscarDefHabilidad(InternarNombre(nombre)) : nullptr;
    // A null or unknown name fails with 1. The base start has already succeeded by then, so End
    // has to undo it.
    if (!pDefHabilidad) {
        End();
        return 1;
    }
    // Step 1 means ready to launch; CAccionHabilidad puts it back to 0 to walk first.
    nPaso = 1;
    nIdObjetivo = objetivo ? objetivo->DarHandle() : -1;
    CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    const bool automatica = (pDefHabilidad->flagsTipo & FLAG_EJECUCION_AUTOMATICA) != 0;
    // An automatic ability starts an attack only when there is none, so a target already held is
    // not replaced.
    if (automatica && comportamiento && !comportamiento->TieneObjetivo()) {
        comportamiento->Atacar(nIdObjetivo, false);
    }
    bHabilidad = true;
    return 0;
}

// Without a definition there is nothing to forbid the interruption.
bool CAccionHabilidadBase::EsInterrumpible() const {
    return !pDefHabilidad || (pDefHabilidad->flagsTipo & FLAG_NO_ABORTABLE) == 0;
}

// Returns the computed cost even when the troop's abilities are free and nothing was taken.
int32_t CAccionHabilidadBase::CobrarMana(const TValorHabilidad& bloque) {
    const int32_t coste = bloque.Calcular(BaseMana(pTropa, bloque.origen, 1));
    Pagar(coste);
    return coste;
}

void CAccionHabilidadBase::Pagar(int32_t coste) {
    if (!pTropa->HabilidadesGratis()) {
        // The payment is never refused: 20 mana and a cost of 30 leave 0. Whether the troop can
        // afford the ability has to be settled before.
        pTropa->PonerMana(std::max(0, pTropa->DarMana() - coste));
    }
}

void CAccionHabilidadBase::GastarManaContinuoTropa() {
    // An ability whose conditions call for a target costs nothing while none was given. The test
    // is on the handle, so a target that has since gone still counts.
    if (nIdObjetivo == -1 && (pDefHabilidad->condiciones & kCondicionesConObjetivo) != 0) {
        return;
    }
    CobrarMana(pDefHabilidad->gastoManaContinuoTropa);
}

void CAccionHabilidadBase::GastarManaPuntualTropa() {
    CobrarMana(pDefHabilidad->gastoManaPuntualTropa);
}

void CAccionHabilidadBase::GastarManaContinuoUnidad() {
    const int32_t vivas = ContarUnidadesVivas(pTropa);
    if (vivas == 0) {
        return;
    }
    const TValorHabilidad& bloque = pDefHabilidad->gastoManaContinuoUnidad;
    // The cost is worked out for one soldier and then multiplied: 3 living soldiers at 2 each pay
    // 6.
    Pagar(vivas * bloque.Calcular(BaseMana(pTropa, bloque.origen, 1)));
}

void CAccionHabilidadBase::GastarManaPuntualUnidad() {
    const int32_t vivas = ContarUnidadesVivas(pTropa);
    if (nIdObjetivo == -1 || vivas == 0) {
        return;
    }
    const TValorHabilidad& bloque = pDefHabilidad->gastoManaPuntualUnidad;
    // Here the soldiers enter through the mana base and not as a factor on the result, so the
    // block is calculated once for the whole troop.
    Pagar(bloque.Calcular(BaseMana(pTropa, bloque.origen, vivas)));
}

bool CAccionHabilidadBase::Actualizar() {
    // The tests run left to right, so costs are touched only with both a troop and a definition
    // present.
    return Paso([this] { return !pTropa || !pDefHabilidad || CostesYCondiciones(); });
}

bool CAccionHabilidadBase::CostesYCondiciones() {
    // Charged before the conditions are looked at, so the tick that ends the action is paid for
    // too.
    GastarManaContinuoTropa();
    GastarManaContinuoUnidad();
    const uint32_t condiciones = pDefHabilidad->condiciones;
    const bool sinCenturion = (condiciones & FLAG_CONDICION_NECESITA_CENTURION) != 0 &&
                              !pTropa->DarUnidadEspecial(ESPECIAL_CENTURION);
    const bool sinMedico = (condiciones & FLAG_CONDICION_NECESITA_MEDICO) != 0 &&
                           !pTropa->DarUnidadEspecial(ESPECIAL_MEDICO);
    return sinCenturion || sinMedico;
}

int CAccionHabilidadBase::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [&](CArchivo* a, int* resultado) {
        // The definition goes through the context as a reference, since a pointer would mean
        // nothing in a later run.
        SerializarRefHabilidad(a, contexto, resultado, &pDefHabilidad);
        SerializarCampo32(a, resultado, &nIdObjetivo);
    });
}

void CAccionHabilidadBase::DarBonificacionDefensa(const TDanyo& defensa,
                                                  TDanyo* bonificacion) const {
    // Each kind of damage is computed from the same kind in the given defence, which is left
    // unchanged; the result goes to the separate bonus record.
    const TValoresDanyo& incremento = pDefHabilidad->incrementoDefensa;
    bonificacion->melee = incremento.melee.Calcular(static_cast<float>(defensa.melee));
    bonificacion->proyectil = incremento.proyectil.Calcular(static_cast<float>(defensa.proyectil));
    bonificacion->incendio = incremento.incendio.Calcular(static_cast<float>(defensa.incendio));
    bonificacion->golpe = incremento.golpe.Calcular(static_cast<float>(defensa.golpe));
    bonificacion->edificio = incremento.edificio.Calcular(static_cast<float>(defensa.edificio));
}

// Finds a target of any entity kind, while DarObjetivo looks only among troops. Null without a
// troop, a world or a handle.
CEnte* CAccionHabilidadBase::DarEnteObjetivo() const {
    CMundo* mundo = pTropa ? pTropa->DarMundo() : nullptr;
    return mundo && nIdObjetivo != -1 ? mundo->DarTablaEntes().BuscarHandle(nIdObjetivo) : nullptr;
}

CTropa* CAccionHabilidadBase::DarObjetivo() const {
    return nIdObjetivo == -1 ? nullptr : BuscarTropaPorId(pTropa, nIdObjetivo);
}

void CAccionHabilidadBase::PonerEnCurso() {
    pTropa->DarControl().PonerHabilidadEnCurso(pDefHabilidad);
}

bool CAccionHabilidadBase::EmpezarLanzamiento(const CTropa* objetivo) {
    const CDefFormacion* formacion = objetivo ? objetivo->DarFormacion() : nullptr;
    // Refuses a missing target, one whose formation is a tortoise, and an ability the troop may
    // not use now. Nothing has been changed at that point.
    if (!objetivo || (formacion && formacion->tortuga) ||
        !pTropa->PuedeUsarHabilidadPorNombre(pDefHabilidad->nombre, -1)) {
        return false;
    }
    PonerEnCurso();
    // The attack goes to nIdObjetivo and not to the argument, so callers must pass the troop of
    // that handle. The troop must have an attack behaviour.
    pTropa->DarComportamiento()->Atacar(nIdObjetivo, false);
    nPaso = 2;
    return true;
}

// From 2 the calls give false, then true, and true again while the count rests at 0. A negative
// count is left as it is and gives false.
bool CAccionHabilidadBase::Descontar(int32_t* cuenta) {
    if (*cuenta > 0) {
        (*cuenta)--;
    }
    return *cuenta == 0;
}

void CAccionHabilidadBase::ReposarUnidades() {
    CadaUnidadViva(pTropa, [](CUnidad* unidad) {
        if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
            cuerpo->PonerReposo();
        }
    });
}

// The ability stored in the soldier's behaviour is what TieneLanzamiento later reads to tell
// whether the throw is still pending.
void CAccionHabilidadBase::DarLanzamiento(CUnidad* unidad) const {
    if (CComportamientoUnidad* comportamiento = unidad ? unidad->DarComportamiento() : nullptr) {
        comportamiento->PonerHabilidad(pDefHabilidad);
    }
}

void CAccionHabilidadBase::QuitarLanzamientos() {
    // Goes through the dead as well, unlike CadaUnidadViva, so no soldier in the list keeps a
    // throw.
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CComportamientoUnidad* comportamiento =
            nodo->elemento ? nodo->elemento->DarComportamiento() : nullptr;
        if (comportamiento) {
            comportamiento->PonerHabilidad(nullptr);
        }
    }
}

bool CAccionHabilidadBase::TieneLanzamiento(const CUnidad* unidad) {
    const CComportamientoUnidad* comportamiento = unidad ? unidad->DarComportamiento() : nullptr;
    return comportamiento && comportamiento->DarHabilidad();
}

void CAccionHabilidadBase::OrdenAtaqueObjetivo() {
    CTropa* objetivo = DarObjetivo();
    const CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
    if (!objetivo) {
        return;
    }
    // The order is skipped when the behaviour already holds this very target, so a running attack
    // is not ordered again.
    if (!comportamiento || !comportamiento->TieneObjetivo() ||
        comportamiento->DarIdObjetivoActual() != nIdObjetivo) {
        (void)pTropa->DarControl().Atacar(objetivo, false);
    }
}

float CAccionHabilidadBase::Distancia2(const CEnte* ente) const {
    return DistanciaPlano2(pTropa, ente);
}

// The weapon is looked up by troop type and ability name together. Null is an ordinary result, and
// callers fall back on the ability's own ranges or on a minimum of 0.
const TDefArma* CAccionHabilidadBase::ArmaHabilidad() const {
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    return tipo && pDefHabilidad ? BuscarDefArma(tipo->tipo, pDefHabilidad->nombre) : nullptr;
}
