// Arbitrary bytes read as a civilization's visibility map block of a saved game: the load must
// neither crash nor trip a sanitizer. The world has a 20 x 14 logic map and a visual terrain of
// only 16 x 12 cells, so a map that drives the terrain also has cells the terrain lacks. A map
// that loads ages through a whole cycle of phases and goes through a save and a load, which
// must keep its header and its fading cells.
#include <cstdint>

#include "tests/fuzz/MundoFuzz.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/MapaVisibilidad.h"

namespace {

constexpr int kAncho = 20;
constexpr int kAlto = 14;

bool Desvaneciendo(uint8_t celda) {
    return (celda & kCeldaVistaAhora) == 0 && (celda & kCuentaCelda) != 0;
}

// Cells seen now are not saved, so they come back unseen.
bool Iguales(const CMapaVisibilidad& cargado, const CMapaVisibilidad& otra) {
    if (cargado.DarFase() != otra.DarFase() ||
        cargado.DarFilasPorFase() != otra.DarFilasPorFase() ||
        cargado.DarIndiceCivilizacion() != otra.DarIndiceCivilizacion() ||
        cargado.ControlaTerreno() != otra.ControlaTerreno() ||
        cargado.DarAncho() != otra.DarAncho() || cargado.DarAlto() != otra.DarAlto()) {
        return false;
    }
    for (int z = 0; z < cargado.DarAlto(); z++) {
        for (int x = 0; x < cargado.DarAncho(); x++) {
            const uint8_t celda = cargado.DarCelda(x, z);
            if (otra.DarCelda(x, z) != (Desvaneciendo(celda) ? celda : 0)) {
                return false;
            }
        }
    }
    return true;
}

void Envejecer(CMapaVisibilidad* mapa) {
    for (int i = 0; i < kFasesVisibilidad; i++) {
        mapa->Actualizar(0);
    }
}

// An untouched map, and one driving the terrain with cells seen, fading and just faded, three
// phases on.
void GuardarSemillas(const char* carpeta, const CContextoSerializacion& contexto) {
    CMapaVisibilidad vacia;
    fuzz::Exigir(!vacia.Init(nullptr, kAncho, kAlto, 0, 0), "the seed map is not made");
    fuzz::GuardarSemilla(carpeta, "vacia.sav", &vacia, contexto);

    CMapaVisibilidad vista;
    fuzz::Exigir(!vista.Init(nullptr, kAncho, kAlto, 2, 0), "the seed map is not made");
    vista.PonerControlaTerreno(true);
    vista.PonerCelda(0, 0, kCeldaVistaAhora | 2);
    vista.PonerCelda(5, 3, 40);
    vista.PonerCelda(kAncho - 1, kAlto - 1, 1);
    vista.PonerCelda(17, 13, 7);
    for (int i = 0; i < 3; i++) {
        vista.Actualizar(0);
    }
    fuzz::GuardarSemilla(carpeta, "desvaneciendo.sav", &vista, contexto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    CMundo mundo;
    if (!fuzz::IniciarMundo(&mundo, kAncho, kAlto)) {
        return 0;
    }
    CTerrenoVisualPrueba terreno(16, 12);
    CEscenarioVisualPrueba escenario;
    escenario.terreno = &terreno;
    escenario.cargado = "escenario";
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    contexto.PonerEscenarioVisual(&escenario);
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        GuardarSemillas(carpeta, contexto);
    }
    fuzz::ComprobarCargaGuardado<CMapaVisibilidad>("visibilidad.sav", datos, tamano, contexto,
                                                   Envejecer, Iguales);
    return 0;
}
