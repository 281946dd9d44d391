// The world's weather: the rain state that the terrain configuration's climate sets, and the
// scenery's weather object started or made from the configuration's periods and lightning.
#include "defs/DefTipoTerreno.h"
#include "world/IEscenarioVisual.h"
#include "world/Mundo.h"

namespace {

// Rain states: 0 none yet, then rain, snow and sand storm.
enum : int32_t { LLUVIA_LLUVIA = 1, LLUVIA_NIEVE = 2, LLUVIA_VENTISCA = 3 };

// The configuration gives its lightning amount in hundredths.
constexpr float kEscalaRelampagos = 0.01f;

int32_t EstadoDeClima(int32_t clima) {
    switch (clima) {
        case CLIMA_NIEVE: return LLUVIA_NIEVE;
        case CLIMA_VENTISCA_DESIERTO: return LLUVIA_VENTISCA;
        default: return LLUVIA_LLUVIA;
    }
}

// The scenery's weather mode of a rain state.
int32_t ModoDeEstado(int32_t estado) {
    switch (estado) {
        case LLUVIA_NIEVE: return 1;
        case LLUVIA_VENTISCA: return 2;
        default: return 0;
    }
}

// A world without a terrain configuration takes the climate's defaults.
struct TParametrosLluvia {
    explicit TParametrosLluvia(const TDefTipoTerreno* config) {
        if (!config) {
            return;
        }
        clima = config->clima;
        periodos[0] = config->tiempoMinConLluvia;
        periodos[1] = config->tiempoMaxConLluvia;
        periodos[2] = config->tiempoMinSinLluvia;
        periodos[3] = config->tiempoMaxSinLluvia;
        intensidad = static_cast<float>(config->cantidadRelampagos) * kEscalaRelampagos;
    }

    int32_t clima = CLIMA_LLUVIA;
    int32_t periodos[4] = {};
    float intensidad = 0.0f;
};

}  // namespace

void CMundo::AplicarLluvia() {
    const TParametrosLluvia parametros(configTerreno);
    estadoLluvia = EstadoDeClima(parametros.clima);
    if (escenarioVisual) {
        escenarioVisual->IniciarLluvia(ModoDeEstado(estadoLluvia), parametros.periodos,
                                       parametros.intensidad);
    }
}

void CMundo::CrearLluvia() {
    if (!escenarioVisual || escenarioVisual->DarLluvia()) {
        return;
    }
    const TParametrosLluvia parametros(configTerreno);
    escenarioVisual->CrearLluvia(parametros.clima == CLIMA_NIEVE ? 1 : 0, parametros.periodos,
                                 parametros.intensidad);
    // The sound emitter hears the new weather.
    emisor.PonerLluvia(escenarioVisual->DarLluvia());
}
