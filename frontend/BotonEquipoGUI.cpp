/*
 * Draws a team's markers and number over an ordinary button, taking both pictures from the grid of
 * a second style. Init looks that style up by the name held in the button's own style, Dibujar
 * uses it, and End gives it back to the manager. Without the style or its texture, only the plain
 * button appears.
 */
#include "frontend/BotonEquipoGUI.h"

#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "render/device/Textura.h"

namespace {

constexpr uint32_t kColorCelda = 0xFFFFFFFF;
constexpr int32_t kColumnasNumeros = 4;
constexpr int32_t kMaxIndiceEquipo = 7;

}  // namespace

int32_t CBotonEquipoGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                              const char* parametros) {
    if (CBotonGUI::Init(desc, nuevosFlags, parametros) != 0) {
        return 1;
    }
    equipo = 0;
    jugadoresEquipo = 0;
    CGestorRecursosGUI* gestor = DarGestor();
    const CEstiloGUI* propio = DarEstilo();
    if (gestor != nullptr && propio != nullptr && propio->estiloComplementario[0] != '\0') {
        estiloMarcas = gestor->BuscarEstilo(propio->estiloComplementario);
    }
    return 0;
}

void CBotonEquipoGUI::End() {
    // The style is given back before the base class ends, and the pointer is then cleared so that
    // a second End does not release it again.
    if (estiloMarcas != nullptr && DarGestor() != nullptr) {
        DarGestor()->LiberarEstilo(estiloMarcas);
    }
    estiloMarcas = nullptr;
    CBotonGUI::End();
}

void CBotonEquipoGUI::CeldaNumero(int32_t numero, int32_t* columna, int32_t* fila) {
    int32_t t = numero - 1;
    // Numbers outside 1 to 8 are clamped. Team 6 gives t = 5, so column 1, row 1; team 0 shows the
    // picture of team 1.
    t = t < 0 ? 0 : (t > kMaxIndiceEquipo ? kMaxIndiceEquipo : t);
    *columna = t % kColumnasNumeros;
    *fila = t / kColumnasNumeros;
}

void CBotonEquipoGUI::DibujarCelda(CRenderContext* contexto, int32_t px, int32_t py,
                                   int32_t columna, int32_t fila) const {
    // The cell is drawn at a fixed size, while its place in the texture follows the style's block
    // size. The caller must have checked that estiloMarcas is set.
    const int32_t rect[4] = {px, py, kLadoCelda, kLadoCelda};
    DibujarTextura(contexto, rect, kColorCelda, estiloMarcas->textura,
                   columna * estiloMarcas->anchoBloque, fila * estiloMarcas->altoBloque, 0, false,
                   true);
}

void CBotonEquipoGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    CBotonGUI::Dibujar(contexto, dx, dy);
    if (!Inicializado() || TieneFlags(F_HIDDEN) || estiloMarcas == nullptr ||
        estiloMarcas->textura == nullptr) {
        return;
    }
    const int32_t hundido = DarEstado() == ST_PUSHED ? 1 : 0;
    const int32_t x0 = DarX() + dx + hundido;
    const int32_t y0 = DarY() + dy + hundido + estiloMarcas->padY;
    // Markers are 16 wide but only 6 apart, so each overlaps the one before: three players take 28
    // pixels.
    for (int32_t i = 0; i < jugadoresEquipo; i++) {
        DibujarCelda(contexto, x0 + estiloMarcas->padX + i * kSeparacionMarcas, y0, kColumnaMarca,
                     kFilaMarca);
    }
    int32_t columna = 0, fila = 0;
    CeldaNumero(equipo, &columna, &fila);
    // Placed from the right edge inwards: a button 100 wide with a padX of 4 puts the number at
    // 80.
    DibujarCelda(contexto, x0 + DarAncho() - estiloMarcas->padX - kLadoCelda, y0, columna, fila);
}
