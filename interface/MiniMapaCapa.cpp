// The minimap's layer: fog over the cells the local civilization does not see and the troops as
// coloured 2 x 2 dots, drawn into the layer texture when the map panel asks.
#include <cmath>

#include "combat/ComportamientoTropa.h"
#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "interface/MiniMapa.h"
#include "orders/Diplomacia.h"
#include "render/device/Textura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// The four passes over the sides, later ones drawn on top.
enum TPasadaBandos : int32_t { PASADA_NEUTRALES, PASADA_ALIADOS, PASADA_ENEMIGOS, PASADA_PROPIOS };

// A side also counts as own when it reports itself local, even if its pointer differs from the one
// passed in; bando must not be null.
bool EsPropio(const CCivilizacion* bando, const CCivilizacion* local) {
    return bando == local || bando->EsLocal();
}

// The order of the tests decides: a neutral side stays neutral even if it is also own or allied,
// and the alliance is only looked up for sides that are neither.
int32_t PasadaDe(const CCivilizacion* bando, const CCivilizacion* local) {
    if (bando->EsNeutral()) return PASADA_NEUTRALES;
    if (EsPropio(bando, local)) return PASADA_PROPIOS;
    return CivilizacionesAliadas(bando, local) ? PASADA_ALIADOS : PASADA_ENEMIGOS;
}

// Being attacked is enough on its own, but attacking needs both a target and the attacking flag. A
// troop without a behaviour is never in combat.
bool EnCombate(const CTropa& tropa) {
    const CComportamientoTropa* comportamiento = tropa.DarComportamiento();
    if (comportamiento == nullptr) return false;
    const bool atacando = comportamiento->TieneObjetivo() &&
                          (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0;
    return atacando || comportamiento->EstaSiendoAtacada();
}

}  // namespace

// A layer that cannot be locked is left for the next frame.
void CMiniMapa::RedibujarCapa() {
    if (textura == nullptr || textura->Bloquear() != 0) return;
    uint32_t* pixeles = nullptr;
    int32_t pitch = 0;
    int32_t bits = 0;
    if (textura->DarPixels(&pixeles, &pitch, &bits, 0) == 0 && pixeles != nullptr) {
        const CCivilizacion* local = mundo->DarCivilizacionLocal();
        // The fog writes every pixel of the layer and so wipes the previous drawing; the dots must
        // come after it or they would be lost.
        DibujarNiebla(pixeles, pitch, local);
        DibujarTropas(pixeles, pitch, local);
    }
    // Leaving here keeps redibujar set, so a failed unlock is tried again like a failed lock.
    if (textura->Desbloquear() != 0) return;
    redibujar = false;
}

// pitch is in bytes. Cells step in 16.16 fixed point across the layer.
void CMiniMapa::DibujarNiebla(uint32_t* pixeles, int32_t pitch, const CCivilizacion* local) const {
    const CMapaVisibilidad* mapa = local != nullptr ? local->DarMapaVisibilidad() : nullptr;
    const bool verTodo = DepuracionVerTodo();
    // Init refuses layers under 2 pixels, so the divisor is at least 1. With 101 cells over 51
    // pixels the step is 100 / 50 = 2.0, and pixel 50 reads cell 100; rounding down means the last
    // cell is never passed.
    const int64_t pasoX = (int64_t(anchoCeldas - 1) << 16) / (anchoCapa - 1);
    const int64_t pasoZ = (int64_t(altoCeldas - 1) << 16) / (altoCapa - 1);
    for (int32_t j = 0; j < altoCapa; j++) {
        uint32_t* fila = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixeles) +
                                                     int64_t(j) * pitch);
        // Rows run from the highest z at the top down to 0, the same flip PuntoTropa applies to
        // the dots.
        const int32_t z = altoCeldas - 1 - int32_t((int64_t(j) * pasoZ) >> 16);
        for (int32_t i = 0; i < anchoCapa; i++) {
            const int32_t cx = int32_t((int64_t(i) * pasoX) >> 16);
            // Fog is the default, so without a local civilization or its visibility map the whole
            // layer is fogged unless everything is shown.
            uint32_t color = kColorNiebla;
            if (verTodo) {
                color = 0;
            } else if (local != nullptr && mapa != nullptr) {
                const bool fuera = !mapa->Contiene(cx, z);
                // Cells outside the visibility map stay clear, and testing that first keeps
                // DarCelda from being asked about them.
                color = fuera || (mapa->DarCelda(cx, z) & kCuentaCelda) != 0 ? 0 : kColorNiebla;
            }
            fila[i] = color;
        }
    }
}

void CMiniMapa::DibujarTropas(uint32_t* pixeles, int32_t pitch, const CCivilizacion* local) const {
    const bool verTodo = DepuracionVerTodo();
    if (local == nullptr && !verTodo) return;
    const bool colorJugador = DarConfiguracion()->SHOW_CIVILIZATION_COLORS;
    CVectorDinamico<CCivilizacion*>& bandos = mundo->DarCivilizaciones();
    // Without a local civilization there is nobody to compare with, so every side falls into the
    // first pass and the others are skipped.
    const int32_t ultimaPasada = local != nullptr ? PASADA_PROPIOS : PASADA_NEUTRALES;
    for (int32_t pasada = PASADA_NEUTRALES; pasada <= ultimaPasada; pasada++) {
        for (int b = 0; b < bandos.DarNumElementos(); b++) {
            CCivilizacion* bando = bandos[b];
            const int32_t suya = local != nullptr ? PasadaDe(bando, local) : PASADA_NEUTRALES;
            if (suya != pasada) continue;
            for (CIteradorLista<CTropa*> it(&bando->DarTropas()); !it.Terminado(); it.Siguiente()) {
                const CTropa& tropa = *it.DarElemento();
                // local can be null here only when verTodo is true, and that test coming first
                // keeps local from being dereferenced.
                const bool mostrada = verTodo || (tropa.DarFlags() & FLAG_TROPA_EN_MINIMAPA) != 0 ||
                                      tropa.EsVisiblePara(local->DarJugador());
                if (mostrada) PuntoTropa(pixeles, pitch, tropa, ColorTropa(tropa, local, colorJugador));
            }
        }
    }
}

void CMiniMapa::PuntoTropa(uint32_t* pixeles, int32_t pitch, const CTropa& tropa,
                           uint32_t color) const {
    const TVector2D punto = tropa.DarPosicion2D();
    // On a layer of 90 x 90 and a map of 200 x 200, the point (100, 150) gives px = 45 and pz = 50
    // * 90 / 200 = 22.5, cut to 22.
    int32_t px = int32_t(float(anchoCapa) * punto.x / anchoMapa);
    int32_t pz = int32_t(std::fabs(punto.z - altoMapa) * float(altoCapa) / altoMapa);
    // The limit is the size less 2 because the dot also covers the next column and row; a troop on
    // or past the map's edge still gets a whole dot.
    px = px < 0 ? 0 : (px > anchoCapa - 2 ? anchoCapa - 2 : px);
    pz = pz < 0 ? 0 : (pz > altoCapa - 2 ? altoCapa - 2 : pz);
    for (int32_t fila = pz; fila < pz + 2; fila++) {
        uint32_t* linea = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixeles) +
                                                      int64_t(fila) * pitch);
        linea[px] = color;
        linea[px + 1] = color;
    }
}

// Null and neutral sides are white even in player colours. Otherwise PasadaDe picks the colour, so
// it agrees with the order in which DibujarTropas stacks the sides.
uint32_t CMiniMapa::ColorBando(const CCivilizacion* bando, const CCivilizacion* local,
                               bool colorJugador) const {
    if (bando == nullptr || bando->EsNeutral()) return kColorNeutral;
    if (colorJugador) return DarServiciosShell()->DarColorJugador(bando->DarIndiceColor());
    if (local == nullptr) return kColorEnemigo;
    switch (PasadaDe(bando, local)) {
        case PASADA_PROPIOS:
            return kColorPropio;
        case PASADA_ALIADOS:
            return kColorAliado;
        default:
            return kColorEnemigo;
    }
}

// A troop in combat blinks with the world's ticks: red on odd ticks, or in player colours red,
// then white, then its own colour.
uint32_t CMiniMapa::ColorTropa(const CTropa& tropa, const CCivilizacion* local,
                               bool colorJugador) const {
    // A colour set on the troop itself wins over its side's colour, and is also what the blinking
    // returns to.
    uint32_t color = (tropa.DarFlags() & FLAG_TROPA_COLOR_MINIMAPA) != 0
                         ? tropa.DarColorMinimapa()
                         : ColorBando(tropa.DarCivilizacion(), local, colorJugador);
    if (!EnCombate(tropa)) return color;
    const int32_t ticks = mundo->DarTicks();
    // Both cycles still change when redraws come five ticks apart, as 5 is a multiple of neither 2
    // nor 3: in player colours ticks 15, 20 and 25 give red, own colour and white.
    if (!colorJugador) return (ticks & 1) != 0 ? kColorCombate : color;
    if (ticks % 3 == 0) return kColorCombate;
    return ticks % 3 == 1 ? kColorNeutral : color;
}
