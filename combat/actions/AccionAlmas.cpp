/*
 * Heals another troop of the same civilisation by giving up soldiers of the acting one. Iniciar
 * measures the wounds and works out how many sacrifices they need; the steps then walk into range,
 * spend the mana, and sacrifice soldiers one at a time until that number is reached. Each
 * sacrifice spans ticks: a soldier is given lethal damage, and the healing comes once the troop no
 * longer holds it. The counts are fixed at the start, so wounds taken later do not add sacrifices.
 */
#include "combat/actions/AccionAlmas.h"

#include <algorithm>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// A troop joining another troop carries out this action.
constexpr int32_t kAccionUnirTropas = 20;

int32_t VidaDeUnidades(const CTropa* tropa) {
    int32_t vida = 0;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Negative life counts as 0, so an overkilled soldier does not make the wounds look larger
        // than its full life.
        vida += nodo->elemento ? std::max(0, nodo->elemento->DarVida()) : 0;
    }
    return vida;
}

int32_t VidaTipo(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    return tipo ? tipo->vida : 0;
}

}  // namespace

int CAccionAlmas::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    // The code below reads pDefHabilidad without a check and relies on this start having
    // succeeded.
    const int resultado = CAccionHabilidadBase::Iniciar(tropa, objetivo, nombre);
    if (resultado != 0) {
        End();
        return resultado;
    }
    if (!objetivo || objetivo->DarCivilizacion() != tropa->DarCivilizacion() ||
        objetivo == tropa) {
        return 1;
    }
    nTipo = ACCION_ALMAS;
    // Full life of the soldiers still listed less the life they have: ten soldiers of 80 with 350
    // left between them give 450. Soldiers already gone from the troop do not count.
    nDanyo = VidaTipo(objetivo) * objetivo->DarUnidades().DarNumElementos() -
             VidaDeUnidades(objetivo);
    // A definition whose sacrifice restores nothing gives no sacrifice instead of a division
    // by zero.
    const int32_t porSacrificio = VidaTipo(tropa) * pDefHabilidad->factorRecuperacion;
    // Rounds up: 450 wounds at 200 per sacrifice give (450 + 199) / 200 = 3.
    nSacrificios = porSacrificio > 0 ? (nDanyo + porSacrificio - 1) / porSacrificio : 0;
    nIdSacrificado = -1;
    nSacrificados = 0;
    const float rango = pDefHabilidad->rangoMaximo;
    if (Distancia2(objetivo) > rango * rango) {
        const TVector2D destino = objetivo->DarPosicion2D();
        (void)OrdenarMover(tropa, destino, IdMurallaEnPunto(tropa, destino));
        nPaso = 0;
    } else {
        nPaso = 1;
    }
    return 0;
}

bool CAccionAlmas::Interrumpida(const CTropa* objetivo) const {
    const CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
    const CControlTropa& suyo = objetivo->DarControl();
    // The first test is also the normal end: the tick after the last sacrifice finds the counts
    // equal. With no wounds both are 0 and the action finishes on its first tick.
    return nSacrificados == nSacrificios || (comportamiento && comportamiento->TieneObjetivo()) ||
           suyo.DarTipoAccion() == kAccionUnirTropas || suyo.DarSubestado() == 2;
}

bool CAccionAlmas::Actualizar() {
    return Paso([this] {
        if (!pTropa || !pDefHabilidad) {
            return true;
        }
        CTropa* objetivo = DarObjetivo();
        bool terminada = !objetivo;
        if (objetivo) {
            terminada = Interrumpida(objetivo);
            // Avanzar stands first so that its step still runs on the tick in which the action is
            // found to be over.
            terminada = Avanzar(objetivo) || terminada;
        }
        (void)CostesYCondiciones();
        return terminada;
    });
}

bool CAccionAlmas::Avanzar(CTropa* objetivo) {
    const float rango = pDefHabilidad->rangoMaximo;
    switch (nPaso) {
    case 0:
        if (Distancia2(objetivo) < rango * rango) {
            (void)pTropa->DarControl().Parar();
            nPaso = 1;
        }
        break;
    case 1:
        // The cost has a step of its own, left at once, so it is not charged again for each
        // sacrifice.
        GastarManaPuntualTropa();
        nPaso = 2;
        break;
    case 2:
        if (nSacrificados == nSacrificios) {
            nPaso = 3;
        } else {
            Sacrificar(objetivo);
        }
        break;
    default: return true;
    }
    return false;
}

void CAccionAlmas::Sacrificar(CTropa* objetivo) {
    // -1 means that nobody is chosen yet; while an id is held no second soldier is picked.
    if (nIdSacrificado == -1) {
        CUnidad* elegida = pTropa->DarUnidadAleatoria();
        CComportamientoUnidad* comportamiento = elegida ? elegida->DarComportamiento() : nullptr;
        if (!comportamiento) {
            // Nobody the troop can give up: the wounds stay, and the action ends.
            nPaso = 3;
            return;
        }
        nIdSacrificado = elegida->DarHandle();
        comportamiento->RecibirDanyo(elegida->DarVida(), 0, -1);
    }
    // Still in the troop, so the healing waits for a later tick.
    if (nIdSacrificado != -1 && BuscarUnidadPorId(pTropa, nIdSacrificado)) {
        return;
    }
    const int32_t soldados = objetivo->DarUnidades().DarNumElementos();
    // 450 wounds over 3 sacrifices and 10 soldiers heal 15 each time. Both divisions round down,
    // so a few points may stay unhealed. Listed soldiers without life count in the division but
    // receive nothing.
    const int32_t cura = soldados > 0 ? nDanyo / nSacrificios / soldados : 0;
    for (auto* nodo = objetivo->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        if (unidad && unidad->DarVida() > 0) {
            unidad->PonerVida(std::min(unidad->DarVida() + cura, unidad->DarVidaMaxima()));
        }
    }
    nIdSacrificado = -1;
    nSacrificados++;
}

int CAccionAlmas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarSobre(
        archivo, contexto, [&] { return CAccionHabilidadBase::Serializar(archivo, contexto); },
        [this](CArchivo* a, int* resultado) {
            // The victim's id and both counts are saved so that a loaded action waits for the same
            // soldier and goes on with the same share of healing.
            SerializarCampo32(a, resultado, &nDanyo);
            SerializarCampo32(a, resultado, &nSacrificios);
            SerializarCampo32(a, resultado, &nIdSacrificado);
            SerializarCampo32(a, resultado, &nSacrificados);
        });
}
