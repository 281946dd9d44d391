// A troop bound to a centurion's area ability or regenerating from a medic's range, its
// wounded soldiers healed, and its count of burning soldiers.
#include <algorithm>

#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Asked every step: the name is interned once.
const TDefHabilidad* RangoRegeneracion() {
    constexpr const char* kRango = NombreInterno("RANGO_REGENERACION");
    return BuscarDefHabilidad(kRango);
}

}  // namespace

void CTropa::SumarQuemandose(int32_t cambio) {
    soldadosQuemandose = std::clamp(soldadosQuemandose + cambio, 0,
                                    std::max(unidades.DarNumElementos(), soldadosQuemandose));
}

// The centurion's level names the ability its area gives; a level without an ability of that
// name binds nothing.
void CTropa::VincularAUnidad(const CUnidad* unidad) {
    const CCivilizacion* suya = unidad->DarCivilizacion();
    const char* nombre = suya ? suya->TipoCenturion(unidad) : nullptr;
    const TDefHabilidad* habilidad = nombre ? BuscarDefHabilidad(nombre) : nullptr;
    if (!habilidad) {
        return;
    }
    flags |= FLAG_TROPA_VINCULADA;
    idUnidadVinculada = unidad->DarHandle();
    ActivarHabilidad(habilidad, nullptr);
}

void CTropa::RegenerarDesde(const CUnidad* unidad) {
    const TDefHabilidad* rango = RangoRegeneracion();
    if (!rango) {
        return;
    }
    flags |= FLAG_TROPA_REGENERANDO;
    idFuenteRegeneracion = unidad->DarHandle();
    ActivarHabilidad(rango, nullptr);
}

void CTropa::ActualizarRegeneracion() {
    const TDefHabilidad* rango = RangoRegeneracion();
    if ((flags & FLAG_TROPA_REGENERANDO) == 0 || !rango || TieneVidaMaxima() || idMaquina != -1) {
        return;
    }
    if (static_cast<int32_t>(ticks - tickRegeneracion) > rango->tiempoActivacion) {
        CurarUnidades(rango->vidaRecuperada);
        tickRegeneracion = ticks;
    }
}

void CTropa::CurarUnidades(int32_t cantidad) {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        if (unidad->EstaHerida()) {
            unidad->PonerVida(std::min(unidad->DarVida() + cantidad, unidad->DarVidaMaxima()));
        }
    }
}
