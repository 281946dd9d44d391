// The world's visibility maps: one per civilization index, aged every tick, and the reset of all
// vision at the start of play.
#include "troops/Civilizacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

void CMundo::CrearMapasVisibilidad(bool enlazar, int numero) {
    LiberarMapasVisibilidad();
    // An empty vector takes no block, so this cannot fail.
    (void)mapasVisibilidad.Init(0, kPasoVectorDinamico);
    ITerrenoVisual* terreno = escenarioVisual ? escenarioVisual->DarTerreno() : nullptr;
    uint32_t depuracion = DarPalabraDepuracion();
    for (int indice = 0; indice < numero; indice++) {
        CMapaVisibilidad* mapaVisibilidad = new CMapaVisibilidad;
        // A map that cannot be made leaves its civilization without one.
        if (mapaVisibilidad->Init(terreno, mapa.DarAncho(), mapa.DarAlto(), indice, depuracion) ||
            mapasVisibilidad.Insertar(mapaVisibilidad, -1) != 0) {
            delete mapaVisibilidad;
            continue;
        }
        if (enlazar && indice < civilizaciones.DarNumElementos()) {
            civilizaciones[indice]->PonerMapaVisibilidad(mapaVisibilidad);
        }
    }
    if (enlazar && civilizaciones.DarNumElementos() == 0) {
        mapa.MarcarVisibilidadTerreno(true);
    }
}

CMapaVisibilidad* CMundo::DarMapaVisibilidad(int32_t indice) const {
    for (int i = 0; i < mapasVisibilidad.DarNumElementos(); i++) {
        if (mapasVisibilidad[i]->DarIndiceCivilizacion() == indice) {
            return mapasVisibilidad[i];
        }
    }
    return nullptr;
}

void CMundo::ReiniciarVisibilidad(bool ocultar, bool soloZonas) {
    bool verTodo = FlagDepuracionActivo(DEPURACION_VER_TODO);
    if (!ocultar || !verTodo) {
        for (int i = 0; i < mapasVisibilidad.DarNumElementos(); i++) {
            mapasVisibilidad[i]->Reiniciar(ocultar);
        }
    }
    if (!verTodo && !FlagDepuracionActivo(DEPURACION_TERRENO_DESCUBIERTO)) {
        mapa.MarcarVisibilidadTerreno(!ocultar);
    }
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        civilizaciones[i]->RehacerVision(ocultar, false, soloZonas);
    }
}
