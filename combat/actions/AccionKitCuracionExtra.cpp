#include "combat/actions/AccionKitCuracionExtra.h"

#include <algorithm>

#include "combat/actions/AccionCuracion.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefHabilidad.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

constexpr const char* kNombre = "KIT_CURACION_EXTRA";
// Nearer than this a target with nothing to cure is refused (squared).
constexpr float kCerca2 = 20.25f;

bool Envenenada(const CUnidad* unidad) {
    const TDanyoPeriodico* registro = unidad->DarRegistroDanyoPeriodico();
    return registro && registro->tipo == DANYO_PERIODICO_VENENO;
}

bool Paralizada(const CUnidad* unidad) { return unidad->EstaParalizada(); }

template <class FTest>
bool AlgunaUnidad(const CTropa* tropa, FTest test) {
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento && test(nodo->elemento)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool PuedeCurarseKit(const CTropa* sanadora, const CTropa* tropa) {
    const bool algo = tropa->TieneVisionBloqueada() || AlgunaUnidad(tropa, Envenenada) ||
                      AlgunaUnidad(tropa, Paralizada);
    return algo && !ImpedimentoCuracion(sanadora, tropa);
}

int32_t CAccionKitCuracionExtra::DarTipo() const { return ACCION_KIT_CURACION_EXTRA; }

const char* CAccionKitCuracionExtra::DarNombre() const { return kNombre; }

bool CAccionKitCuracionExtra::PuedeAtender(const CTropa* objetivo) const {
    return PuedeCurarseKit(pTropa, objetivo);
}

int CAccionKitCuracionExtra::Iniciar(CTropa* tropa, CTropa* objetivo, int32_t espera) {
    const int resultado = IniciarCuracion(tropa, objetivo, espera, kCerca2);
    if (resultado != 0) {
        return resultado;
    }
    nSinUso = -1;
    nTiempoEfecto = HabilidadCuracion(kNombre)->tiempoDuracionEfecto;
    nTipo = ACCION_KIT_CURACION_EXTRA;
    if (espera == 0) {
        if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
            cerebro->QuitarFlagOrden();
        }
        MoverSanadora(tropa, objetivo);
    }
    return 0;
}

bool CAccionKitCuracionExtra::PasoActual(CTropa* objetivo) {
    const TDefHabilidad* habilidad = HabilidadCuracion(kNombre);
    const float rango = habilidad ? habilidad->rangoMaximo : 0.0f;
    switch (nPaso) {
    case 0: Esperar(); return false;
    case 1:
        if (DistanciaPlano2(pTropa, objetivo) < rango * rango) {
            ContarCuracion(objetivo, &bContado, true);
            (void)pTropa->DarControl().Parar();
            nPaso = 2;
        } else {
            MoverSiToca(objetivo);
        }
        return false;
    case 2:
        if (!PuedeCurarseKit(pTropa, objetivo) || !Curar(objetivo)) {
            nPaso = 3;
        }
        return false;
    default:
        if (objetivo) {
            RetrocederDe(pTropa, objetivo);
            ContarCuracion(objetivo, &bContado, false);
        }
        return true;
    }
}

bool CAccionKitCuracionExtra::Curar(CTropa* objetivo) {
    if (objetivo->TieneVisionBloqueada()) {
        objetivo->QuitarHabilidadPorNombre("CEGAR_TROPA");
    } else if (AlgunaUnidad(objetivo, Envenenada)) {
        for (auto* nodo = objetivo->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento && Envenenada(nodo->elemento)) {
                nodo->elemento->QuitarDanyoPeriodico(DANYO_PERIODICO_VENENO);
            }
        }
    } else if (AlgunaUnidad(objetivo, Paralizada)) {
        for (auto* nodo = objetivo->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento && Paralizada(nodo->elemento)) {
                nodo->elemento->QuitarEfectosParalizantes();
            }
        }
    } else {
        return false;
    }
    Pagar();
    return true;
}

void CAccionKitCuracionExtra::Pagar() {
    const int32_t coste = pTropa->DarCosteActivacion(HabilidadCuracion(kNombre));
    pTropa->PonerMana(std::max(0, pTropa->DarMana() - coste));
}

int CAccionKitCuracionExtra::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &nIdObjetivo);
        SerializarCampo32(a, resultado, &nSinUso);
        SerializarCampo32(a, resultado, &nTickOrden);
        SerializarCampo32(a, resultado, &nTiempoEfecto);
        SerializarCampo32(a, resultado, &nEsperaInicial);
        SerializarCampoBool(a, resultado, &bContado);
    });
}
