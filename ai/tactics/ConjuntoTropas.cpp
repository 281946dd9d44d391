/*
 * Looks troops up by id in the world each time they are needed, so an id whose troop is gone is
 * passed over. The listing sizes the arrays, files one record per troop in the array its type and
 * machines choose, then sorts if asked. Centre and spread come from two walks over the same ids.
 * The speed comparison stands apart and uses no set.
 */
#include "ai/tactics/ConjuntoTropas.h"

#include <span>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "defs/DefUnidad.h"
#include "troops/Tropa.h"

namespace {

constexpr int kPasoArrayPotencia = 32;

// A troop's type is ranged when its soldiers attack from afar.
constexpr uint32_t kFlagTipoDistancia = FLAG_ATACA_DISTANCIA;

// The order of the tests decides: a type without power goes last even with a machine, and a
// machine outranks the ranged flag.
int ArrayDe(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if (!tipo || tipo->potenciaTropa == 0) {
        return TROPAS_SIN_POTENCIA;
    }
    if (TieneMaquinaTropa(tropa)) {
        return TROPAS_MAQUINA;
    }
    return (tipo->flags & kFlagTipoDistancia) != 0 ? TROPAS_DISTANCIA : TROPAS_CUERPO_A_CUERPO;
}

// A type power of 5 with 40 soldiers gives 200. Without a type, power and soldier size are 0.
TTropaPotencia RegistroDe(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    TTropaPotencia registro;
    registro.idTropa = tropa->DarHandle();
    // Both factors are small (a type's power, a troop's soldiers); the product is kept in 64 bits
    // so a data file with a huge power cannot overflow it.
    const int64_t potencia = int64_t(tipo ? tipo->potenciaTropa : 0) *
                             int64_t(tropa->DarUnidades().DarNumElementos());
    registro.potencia = potencia > INT32_MAX ? INT32_MAX : int32_t(potencia);
    registro.radioVision = tropa->DarRadioVision();
    registro.anchoFormacion = tropa->DarAnchoFormacion();
    registro.fondoFormacion = tropa->DarFondoFormacion();
    registro.anchoTipo = tipo ? tipo->ancho : 0.0f;
    registro.altoTipo = tipo ? tipo->alto : 0.0f;
    registro.formacionAncha = tropa->DarAnchoFormacion() > 2.0f ? 1 : 0;
    return registro;
}

}  // namespace

int CConjuntoTropas::ListarTropasPorPotencia(CArrayTropasPotencia arrays[kNumArraysPotencia],
                                             bool ordenar) const {
    const int capacidad = tropas.DarNumElementos();
    for (int i = 0; i < kNumArraysPotencia; ++i) {
        if (arrays[i].Init(capacidad, kPasoArrayPotencia) != 0) {
            return 1;
        }
    }
    for (auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (!tropa || tropa->DarContenedorObjetivo()) {
            continue;
        }
        if (arrays[ArrayDe(tropa)].Insertar(RegistroDe(tropa), -1) != 0) {
            return 1;
        }
    }
    if (ordenar) {
        // Stops before TROPAS_SIN_POTENCIA, whose records all have power 0, so sorting would
        // change nothing.
        for (int i = 0; i < TROPAS_SIN_POTENCIA; ++i) {
            OrdenarListaIA(std::span(arrays[i].DarElementos(), size_t(arrays[i].DarNumElementos())),
                           [](const TTropaPotencia& r) { return r.potencia; }, std::greater<>());
        }
    }
    return 0;
}

void CConjuntoTropas::CentroYRadioTropas(TVector2D* centro, float* radio) const {
    TVector2D suma = CrearVector2D(0.0f, 0.0f);
    int32_t vivas = 0;
    for (auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento)) {
            suma = suma.Sumar(tropa->DarPosicion2D());
            vivas++;
        }
    }
    // With no live troop the sum is still (0, 0) and is used as it stands, which avoids dividing
    // by zero.
    const TVector2D media = vivas > 0 ? suma.Escalar(1.0f / float(vivas)) : suma;
    float mayor = 0.0f;
    // A second walk is needed because distances can only be measured once the mean is known.
    for (auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento)) {
            const float distancia = tropa->DarPosicion2D().Diferencia(media).Modulo();
            mayor = distancia > mayor ? distancia : mayor;
        }
    }
    if (centro) {
        *centro = media;
    }
    if (radio) {
        *radio = mayor;
    }
}

int32_t CompararTropasPorVelocidad(const CTropa* p, const CTropa* q) {
    if (!p || !q) {
        return 0;
    }
    const float velocidadP = p->DarVelocidadAndar();
    const float velocidadQ = q->DarVelocidadAndar();
    if (velocidadQ < velocidadP) {
        return -1;
    }
    if (velocidadQ > velocidadP) {
        return 1;
    }
    // With p at 300 and q at 200 this gives -100, so p goes first.
    return PotenciaTropa(q) - PotenciaTropa(p);
}
