// The scenery's rivers and shore waves: loaded from the map's files, stepped each tick, blended
// each frame and drawn in their places of the frame, rivers before effects pass 0 and the waves
// after it.
#include "engine3d/scenery/EscenarioVisual.h"

#include "engine3d/terrain/TerrenoVisual.h"
#include "engine3d/water/Olas.h"
#include "engine3d/water/Rios.h"
#include "render/device/DisplayDevice.h"

namespace {

TLuzTerreno LuzTerreno(const CTerrenoVisual& terreno) {
    const TMallaTerreno& malla = terreno.DarMalla();
    return {malla.ancho, malla.alto, malla.brillos};
}

size_t TamanoLuz(const TMallaTerreno& malla) {
    return static_cast<size_t>(2 * malla.ancho + 1) * static_cast<size_t>(2 * malla.alto + 1);
}

}  // namespace

int CEscenarioVisual::CargarMapaRios(const char* fichero) {
    rios.reset();
    if (!terreno) return 1;
    auto nuevos = std::make_unique<CRios>();
    const int resultado = nuevos->Init(fichero, display, terreno->DarColumnas(),
                                       terreno->DarFilas(), ruido.get());
    if (resultado == 0) rios = std::move(nuevos);
    return resultado;
}

int CEscenarioVisual::CargarMapaOlas(const char* fichero) {
    if (!olas) olas = std::make_unique<COlas>();
    const TParametrosMotor* parametros = display ? display->DarParametrosMotor() : nullptr;
    int resultado = olas->Init(display);
    if (resultado == 0) resultado = olas->Cargar(fichero, parametros ? parametros->pasosPorSegundo : 15);
    // Only a file that cannot be used takes the waves away; any other failure keeps them.
    if (resultado == 1) olas.reset();
    return resultado;
}

void CEscenarioVisual::ActualizarAgua(uint32_t milisegundos) {
    if (rios) rios->Actualizar(milisegundos);
    if (olas) olas->Actualizar();
}

void CEscenarioVisual::PrepararAgua(CRenderContext* contexto, float nuevaInterpolacion) {
    if (rios) rios->Preparar(contexto);
    if (olas) olas->Interpolar(nuevaInterpolacion);
}

// The rivers take the terrain's light when it changed, or when the terrain itself changed
// under them; without a terrain they keep the file's colours.
void CEscenarioVisual::DibujarRios(CRenderContext* contexto) {
    if (!rios) return;
    if (!terreno) {
        if (rios->DarLuz()) rios->PonerLuz(nullptr, 0);
    } else if (terreno->DarPeticionIluminar() || rios->DarLuz() != terreno->DarMalla().brillos) {
        rios->PonerLuz(terreno->DarMalla().brillos, TamanoLuz(terreno->DarMalla()));
    }
    if (riosMostrados) rios->Dibujar(contexto);
}

void CEscenarioVisual::DibujarOlas(CRenderContext* contexto) {
    if (!olas) return;
    if (terreno) olas->CalcularVisibles(LuzTerreno(*terreno), contexto);
    if (olasMostradas) olas->Dibujar(contexto);
}

void CEscenarioVisual::QuitarAgua() {
    rios.reset();
    olas.reset();
}
