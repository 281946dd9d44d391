/*
 * Heals a troop one wounded soldier at a time, with two nested step machines. Avanzar uses nPaso
 * to bring the healer up to the troop, heal and step back; during the healing step Curar uses
 * nPasoPaciente to choose a patient, reach him and finish the treatment, then start over with the
 * next. Mana is charged on reaching the patient, while hit points are added only when the
 * treatment time has passed. A result of true from Curar ends the healing, and one from PasoActual
 * ends the whole action.
 */
#include "combat/actions/AccionCuracionRapida.h"

#include <algorithm>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionCuracion.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

constexpr const char* kNombre = "CURACION_RAPIDA";
// Squared distances: near enough to heal, to stand by the troop, to stand by the patient, and
// the farthest the target may be from a troop the healer protects.
constexpr float kCerca2 = 42.25f;
// As plain distances the four limits are 6.5, 0.5, 0.2 and 5, in the order they are declared.
constexpr float kJunto2 = 0.25f;
constexpr float kJuntoPaciente2 = 0.04f;
constexpr float kProteccion2 = 25.0f;

}  // namespace

int32_t CAccionCuracionRapida::DarTipo() const { return ACCION_CURACION_RAPIDA; }

const char* CAccionCuracionRapida::DarNombre() const { return kNombre; }

bool CAccionCuracionRapida::PuedeAtender(const CTropa* objetivo) const {
    return PuedeCurarse(pTropa, objetivo);
}

int CAccionCuracionRapida::Iniciar(CTropa* tropa, CTropa* objetivo, int32_t espera) {
    const int resultado = IniciarCuracion(tropa, objetivo, espera, kCerca2);
    if (resultado != 0) {
        return resultado;
    }
    nIdPaciente = -1;
    nPasoPaciente = 0;
    // IniciarCuracion has already refused an ability without a definition, so the pointer is not
    // null here.
    nTiempoCuracion = HabilidadCuracion(kNombre)->tiempoDuracionEfecto;
    nVidaACurar = 0;
    nTipo = ACCION_CURACION_RAPIDA;
    if (espera == 0) {
        // Without a wait the action begins in step 1, so the first walk order is given here.
        MoverSanadora(tropa, objetivo);
    }
    return 0;
}

bool CAccionCuracionRapida::PasoActual(CTropa* objetivo) {
    // The protection test runs after the step and ends the action at once, without the step back.
    // The null check matters because the final step can run without a target.
    return Avanzar(objetivo) || (objetivo && FueraDeProteccion(objetivo));
}

bool CAccionCuracionRapida::Avanzar(CTropa* objetivo) {
    switch (nPaso) {
    case 0: Esperar(); return false;
    case 1:
    case 2:
        // Both walking steps share this code and differ in the limit: step 1 ends nearer than 6.5,
        // step 2 nearer than 0.5. A call advances one step at most, so a healer already 0.4 away
        // still needs two calls to reach step 3.
        if (DistanciaPlano2(pTropa, objetivo) < (nPaso == 1 ? kCerca2 : kJunto2)) {
            nPaso++;
        } else {
            MoverSiToca(objetivo);
        }
        return false;
    case 3:
        if (objetivo->TieneVidaMaxima() || Curar(objetivo)) {
            nPaso = 4;
        }
        return false;
    default:
        if (objetivo) {
            // The action finishes in this same call, so it does not wait for the step back to be
            // completed.
            RetrocederDe(pTropa, objetivo);
        }
        return true;
    }
}

bool CAccionCuracionRapida::FueraDeProteccion(const CTropa* objetivo) const {
    const CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
    const CTropa* protegida =
        comportamiento ? BuscarTropaPorId(pTropa, comportamiento->DarIdTropaProtegida()) : nullptr;
    // A healer that protects no troop, or whose protected troop is gone, has no limit here.
    return protegida && DistanciaPlano2(objetivo, protegida) > kProteccion2;
}

bool CAccionCuracionRapida::Curar(CTropa* objetivo) {
    switch (nPasoPaciente) {
    case 0: return ElegirPaciente(objetivo);
    case 1: return LlegarAPaciente(objetivo);
    default: TerminarPaciente(objetivo); return false;
    }
}

bool CAccionCuracionRapida::ElegirPaciente(const CTropa* objetivo) {
    const CUnidad* medico = pTropa->DarUnidadEspecial(ESPECIAL_MEDICO);
    const TVector2D desde = medico ? medico->DarPosicion2D() : pTropa->DarPosicion2D();
    const CUnidad* elegida = nullptr;
    float mejor = 0.0f;
    for (auto* nodo = objetivo->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        if (!unidad || unidad->DarVida() <= 0 || unidad->DarVida() >= unidad->DarVidaMaxima()) {
            continue;
        }
        const float d2 = DistanciaPlano2(desde, unidad->DarPosicion2D());
        // The strict comparison keeps the first soldier in the list when two are equally near. The
        // test on elegida lets the first candidate in whatever his distance, since mejor starts at
        // 0.
        if (!elegida || d2 < mejor) {
            elegida = unidad;
            mejor = d2;
        }
    }
    nPasoPaciente = 1;
    if (!elegida) {
        return true;
    }
    nIdPaciente = elegida->DarHandle();
    return false;
}

bool CAccionCuracionRapida::LlegarAPaciente(CTropa* objetivo) {
    const CUnidad* paciente = BuscarUnidadPorId(pTropa, nIdPaciente);
    // A patient lost on the way has cost nothing yet; going back to 0 chooses another on the next
    // call.
    if (!paciente) {
        nIdPaciente = -1;
        nPasoPaciente = 0;
        return false;
    }
    if (DistanciaPlano2(pTropa, paciente) >= kJuntoPaciente2) {
        if (nTicks - nTickOrden > kTicksNuevaOrdenCuracion) {
            MoverSanadoraAUnidad(pTropa, paciente);
            nTickOrden = nTicks;
        }
        return false;
    }
    (void)pTropa->DarControl().Parar();
    int32_t coste = 0;
    const bool fin = CalcularCoste(paciente, &coste);
    pTropa->PonerMana(std::max(0, pTropa->DarMana() - coste));
    nPasoPaciente = 2;
    ContarCuracion(objetivo, &bContado, true);
    // From here the stamp marks the start of the treatment instead of the last walk order, and
    // TerminarPaciente measures from it.
    nTickOrden = nTicks;
    return fin;
}

void CAccionCuracionRapida::TerminarPaciente(CTropa* objetivo) {
    CUnidad* paciente = BuscarUnidadPorId(pTropa, nIdPaciente);
    if (paciente) {
        if (nTicks - nTickOrden <= nTiempoCuracion) {
            return;
        }
        // The amount was fixed on arrival, so the cap matters if the patient has recovered
        // meanwhile: 40 points for a soldier who was at 60 of 100 and is now at 70 give 100, not
        // 110.
        paciente->PonerVida(std::min(paciente->DarVida() + nVidaACurar, paciente->DarVidaMaxima()));
    }
    // Reached also when the patient has vanished: the mana stays spent, and the next call looks
    // for another soldier.
    nIdPaciente = -1;
    nPasoPaciente = 0;
    ContarCuracion(objetivo, &bContado, false);
}

bool CAccionCuracionRapida::CalcularCoste(const CUnidad* paciente, int32_t* coste) {
    const TDefHabilidad* habilidad = HabilidadCuracion(kNombre);
    // A definition that restores nothing per payment can heal nothing: it charges nothing and
    // ends rather than divide by 0 or heal for free.
    if (!habilidad || habilidad->vidaRecuperada <= 0) {
        *coste = 0;
        nVidaACurar = 0;
        return true;
    }
    // Payments are whole and rounded up: 25 missing points at 10 per payment take (25 + 9) / 10 =
    // 3 payments, which at 4 mana each cost 12. When the mana covers that, the patient is due the
    // 25 points he lacks, not 30.
    const int32_t falta = paciente->DarVidaMaxima() - paciente->DarVida();
    const int32_t porPago = habilidad->vidaRecuperada;
    // Valued on the maximum mana, so the price of a payment does not fall as the healer's mana
    // runs down.
    const int32_t disparo = habilidad->gastoManaPorDisparo.Calcular(
        static_cast<float>(pTropa->DarManaMaximo()));
    *coste = disparo * ((falta + porPago - 1) / porPago);
    const int32_t mana = pTropa->DarMana();
    if (*coste > mana) {
        nVidaACurar = mana * porPago;
        *coste = mana;
        return true;
    }
    nVidaACurar = falta;
    return mana < pTropa->DarManaMinimo(habilidad);
}

int CAccionCuracionRapida::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        // The patient's step, stamp and amount are stored, as is bContado, so a treatment under
        // way can continue and its raised count can still be taken back once.
        SerializarCampo32(a, resultado, &nIdObjetivo);
        SerializarCampo32(a, resultado, &nIdPaciente);
        SerializarCampo32(a, resultado, &nPasoPaciente);
        SerializarCampo32(a, resultado, &nTickOrden);
        SerializarCampo32(a, resultado, &nTiempoCuracion);
        SerializarCampo32(a, resultado, &nVidaACurar);
        SerializarCampo32(a, resultado, &nEsperaInicial);
        SerializarCampoBool(a, resultado, &bContado);
    });
}
