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

float Distancia2(const CEnte* a, const CEnte* b) {
    return DistanciaPlano2(a->DarPosicion2D(), b->DarPosicion2D());
}

}  // namespace

bool PuedeCurarseKit(const CTropa* sanadora, const CTropa* tropa) {
    const bool algo = tropa->TieneVisionBloqueada() || AlgunaUnidad(tropa, Envenenada) ||
                      AlgunaUnidad(tropa, Paralizada);
    return algo && !ImpedimentoCuracion(sanadora, tropa);
}

CAccionKitCuracionExtra::~CAccionKitCuracionExtra() { CAccionKitCuracionExtra::End(); }

int32_t CAccionKitCuracionExtra::DarTipo() const { return ACCION_KIT_CURACION_EXTRA; }

int CAccionKitCuracionExtra::Iniciar(CTropa* tropa, CTropa* objetivo, int32_t espera) {
    End();
    int resultado = IniciarEnTropa(tropa);
    const TDefHabilidad* habilidad = HabilidadCuracion(kNombre);
    if (resultado == 0 && (!objetivo || !habilidad || ImpedimentoCuracion(tropa, objetivo) ||
                           (Distancia2(tropa, objetivo) < kCerca2 &&
                            !PuedeCurarseKit(tropa, objetivo)))) {
        resultado = 1;
    }
    if (resultado != 0) {
        End();
        return resultado;
    }
    nIdObjetivo = objetivo->DarHandle();
    nSinUso = -1;
    nTickOrden = 0;
    bContado = false;
    nTiempoEfecto = habilidad->tiempoDuracionEfecto;
    nEsperaInicial = espera;
    nTipo = ACCION_KIT_CURACION_EXTRA;
    nPaso = espera != 0 ? 0 : 1;
    if (espera == 0) {
        if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
            cerebro->QuitarFlagOrden();
        }
        MoverSanadora(tropa, objetivo);
    }
    return 0;
}

void CAccionKitCuracionExtra::End() {
    if (bInicializada && pTropa) {
        ContarCuracion(BuscarTropaPorId(pTropa, nIdObjetivo), &bContado, false);
    }
    CAccion::End();
}

bool CAccionKitCuracionExtra::Actualizar() {
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        CTropa* objetivo = BuscarTropaPorId(pTropa, nIdObjetivo);
        const bool detener = !objetivo || (nPaso >= 2 && !PuedeCurarseKit(pTropa, objetivo));
        if (detener && Detener(objetivo)) {
            return true;
        }
        return PasoActual(objetivo);
    });
}

bool CAccionKitCuracionExtra::Detener(CTropa* objetivo) {
    if (nPaso <= 1 && objetivo) {
        (void)pTropa->DarControl().Parar();
        return true;
    }
    nPaso = 3;
    return false;
}

bool CAccionKitCuracionExtra::PasoActual(CTropa* objetivo) {
    const TDefHabilidad* habilidad = HabilidadCuracion(kNombre);
    const float rango = habilidad ? habilidad->rangoMaximo : 0.0f;
    switch (nPaso) {
    case 0:
        if (nTicks - nTickOrden > nEsperaInicial) {
            nTickOrden = nTicks;
            nPaso = 1;
        }
        return false;
    case 1:
        if (Distancia2(pTropa, objetivo) < rango * rango) {
            ContarCuracion(objetivo, &bContado, true);
            (void)pTropa->DarControl().Parar();
            nPaso = 2;
        } else if (nTicks - nTickOrden > kTicksNuevaOrdenCuracion) {
            MoverSanadora(pTropa, objetivo);
            nTickOrden = nTicks;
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
