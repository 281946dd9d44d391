// The scenery's weather: made once when the mission or a script asks for it, stepped after the
// wind every tick, moved with the camera every frame and drawn in two places of the frame.
#include "engine3d/atmosphere/Clima.h"
#include "engine3d/atmosphere/Viento.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "render/device/DisplayDevice.h"
#include "world/ConsultaAgua.h"

namespace {

TParamsClima ParamsDe(const int32_t (&periodos)[4], float intensidad) {
    return TParamsClima{periodos[0], periodos[1], periodos[2], periodos[3], intensidad};
}

}  // namespace

// The weather that CrearClima made, or null before it has succeeded and after QuitarClima; the
// scenery keeps the ownership.
ILluvia* CEscenarioVisual::DarLluvia() { return clima.get(); }

void CEscenarioVisual::CrearClima(int32_t tipo, const TParamsClima& params) {
    // The weather already there wins: a second call changes neither its kind nor its periods until
    // QuitarClima has removed it.
    if (clima || !iniciado) {
        return;
    }
    TEntornoClima entorno;
    entorno.lista = efectos.get();
    entorno.parametros = display ? display->DarParametrosMotor() : nullptr;
    entorno.dispositivo = DarRenderDevice();
    entorno.sistema = DarDirectDraw();
    // The lambda reads consultaAgua anew at each call, so a query set or cleared later still takes
    // effect; without one, every cell counts as dry.
    entorno.consultaAgua = [this](int32_t fila, int32_t columna) {
        return consultaAgua && consultaAgua->EsAgua(fila, columna);
    };
    auto nuevo = std::make_unique<CClima>();
    // Only an Init that gives 0 is kept. After a failure clima stays null, so a later call can try
    // again.
    if (nuevo->Init(tipo, std::move(entorno), params) == 0) {
        clima = std::move(nuevo);
    }
}

void CEscenarioVisual::IniciarLluvia(int32_t modo, const int32_t (&periodos)[4],
                                     float intensidad) {
    CrearClima(modo, ParamsDe(periodos, intensidad));
}

void CEscenarioVisual::CrearLluvia(int32_t modo, const int32_t (&periodos)[4],
                                   float intensidad) {
    CrearClima(modo, ParamsDe(periodos, intensidad));
}

void CEscenarioVisual::ActualizarLluvia(const TVector3& posicionCamara,
                                        const TVector3& direccionCamara, float a, float) {
    if (clima) {
        clima->Posicionar(posicionCamara, direccionCamara);
        clima->Animar(a);
    }
}

void CEscenarioVisual::ActualizarVientoYClima() {
    if (viento) {
        // The wind's phase runs faster with more rain or snow.
        const float cantidad = clima ? float(clima->DarCantidad()) : 0.0f;
        // The amount is read before the weather's own step below, so the wind follows the previous
        // tick's rain or snow. The pointer is to a local and holds only for this call.
        viento->Actualizar(clima ? &cantidad : nullptr);
    }
    if (!clima) {
        return;
    }
    clima->Actualizar();
    TVector3 rafaga;
    if (efectos) {
        // When the weather gives no gust the effects get a zero wind, so that the last gust does
        // not go on blowing them.
        efectos->PonerViento(clima->DarViento(&rafaga) ? rafaga : TVector3{});
    }
}

void CEscenarioVisual::DibujarClimaSuelo(CRenderContext* contexto) {
    if (clima) {
        clima->DibujarSuelo(contexto);
    }
}

void CEscenarioVisual::DibujarClima(CRenderContext* contexto) {
    if (clima) {
        clima->Dibujar(contexto);
    }
}

// The effects' wind is zeroed here because ActualizarVientoYClima returns early without weather
// and would leave the last gust in place. The water query goes too, and must be set again for the
// next weather.
void CEscenarioVisual::QuitarClima() {
    consultaAgua = nullptr;
    if (efectos) {
        efectos->PonerViento(TVector3{});
    }
    clima.reset();
}
