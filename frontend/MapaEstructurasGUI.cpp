/*
 * Loads a map file's size, structures and picture, and draws a marker over the picture for each
 * village, barracks and bridge. Cargar reads the file, keeps the structures that have a marker
 * type and ends by computing the box that encloses the map once it is turned by 45 degrees.
 * PosicionMarca turns a marker the same way and scales it from that box to the control's pixels,
 * so its results hold only after Cargar has run. Dibujar draws the static control first and the
 * markers after it, with the texture of a style taken in Init and given back in End.
 */
#include "frontend/MapaEstructurasGUI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/LectorDatos.h"
#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "render/device/Textura.h"

namespace {

// The -45 degrees in radians, about -0.785; its cosine is about 0.707 and its sine about -0.707.
constexpr float kAngulo = -45.0f * 2.0f * std::numbers::pi_v<float> / 360.0f;
constexpr uint32_t kColorMarca = 0xFFFFFFFF;
constexpr float kMitadAltoMarca = 4.5f;
// The widest and deepest map a file may give, in cells: its turned box must fit the pixels'
// integers.
constexpr float kLadoMaximoMapa = 65536.0f;

// isfinite turns away NaN and infinity, which must not reach the integer casts in CalcularCaja.
// Zero is accepted: it gives an empty box, which PosicionMarca handles. At the limit a square
// map's turned box is about 92682 wide, well inside an int32_t.
bool LadoValido(float lado) {
    return std::isfinite(lado) && lado >= 0.0f && lado <= kLadoMaximoMapa;
}

// The marker type of a structure definition's type word; -1 for one without a marker.
int32_t TipoMarca(const char* definicion) {
    // The lookup is by definition name, but the marker depends on the definition's type word, so
    // differently named definitions of one type share a marker. An unknown name and a definition
    // without a type both give -1.
    const TDefEstructura* def = BuscarDefEstructura(definicion);
    if (def == nullptr || def->tipo == nullptr) {
        return -1;
    }
    if (CompararSinMayusculas(def->tipo, "PUEBLO") == 0) {
        return MARCA_PUEBLO;
    }
    if (CompararSinMayusculas(def->tipo, "BARRACON") == 0) {
        return MARCA_BARRACON;
    }
    return CompararSinMayusculas(def->tipo, "PUENTE") == 0 ? MARCA_PUENTE : -1;
}

// One "*ESTRUCTURA" block: its position and definition; false for a structure without a marker.
bool LeerMarca(CLectorDatos& lector, TMarcaEstructura* marca) {
    // The child reader walks the structure's own block, and the lines may come in either order. If
    // a keyword is repeated, the later one overwrites the earlier.
    CLectorDatos bloque;
    if (bloque.AbrirBloque(&lector) != 0) {
        return false;
    }
    char token[256];
    char definicion[256] = {};
    while (bloque.LeerToken(token, sizeof token, true)) {
        if (CompararSinMayusculas(token, "*POSICION") == 0) {
            float posicion[3] = {};
            bloque.LeerVector3(posicion);
            // Only the first and third components are kept: the marker lies on the x-z plane and
            // the middle one plays no part.
            marca->x = posicion[0];
            marca->z = posicion[2];
        } else if (CompararSinMayusculas(token, "*DEFINICION") == 0) {
            bloque.LeerToken(definicion, sizeof definicion, false);
        }
    }
    bloque.Cerrar(true);
    // The type is decided after the whole block has been read. Cargar drops the marker when this
    // is negative, so each entry in marcas has one of the three valid types.
    marca->tipo = TipoMarca(definicion);
    return marca->tipo >= 0;
}

}  // namespace

int32_t CMapaEstructurasGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                                  const char* parametros) {
    if (CStaticGUI::Init(desc, nuevosFlags, parametros) != 0) {
        return 1;
    }
    marcas.clear();
    marcas.reserve(32);
    CGestorRecursosGUI* gestor = DarGestor();
    // A missing manager or style does not make Init fail: the control still works as a static one,
    // and Dibujar leaves the markers out.
    estiloMarcas = gestor != nullptr ? gestor->DarEstilo(kEstiloMarcas) : nullptr;
    return 0;
}

void CMapaEstructurasGUI::End() {
    marcas.clear();
    if (estiloMarcas != nullptr && DarGestor() != nullptr) {
        DarGestor()->LiberarEstilo(estiloMarcas);
    }
    // Clearing the pointer keeps a second End from releasing the style again and makes Dibujar
    // skip the markers.
    estiloMarcas = nullptr;
    CStaticGUI::End();
}

void CMapaEstructurasGUI::Cargar(const char* fichero) {
    CLectorDatos lector;
    if (fichero == nullptr || fichero[0] == '\0' || lector.Abrir(fichero, false) != 0) {
        return;
    }
    // Cleared only once the file is open, so a failed load leaves the previous map's markers and
    // box as they were.
    marcas.clear();
    float malla[2] = {};
    lector.Rebobinar();
    // A size out of range is passed over, as a missing one is.
    if (lector.LeerVector2EnRuta("*ESCENARIO *MALLA", malla) && LadoValido(malla[0]) &&
        LadoValido(malla[1])) {
        // Both sides are taken or neither. When they are not, the size from the previous load
        // stays, or 0 if there was none.
        anchoMapa = malla[0];
        fondoMapa = malla[1];
    }
    // Each search starts again from the top, so the size, the structures and the picture may stand
    // in any order in the file.
    lector.Rebobinar();
    while (lector.BuscarPalabra("*ESTRUCTURA")) {
        TMarcaEstructura marca;
        if (LeerMarca(lector, &marca)) {
            marcas.push_back(marca);
        }
    }
    char minimapa[256] = {};
    lector.Rebobinar();
    if (lector.LeerValorEnRuta("*ESCENARIO *MINIMAPA", minimapa, sizeof minimapa) &&
        DarGestor() != nullptr && DarNombreEstilo() != nullptr) {
        // Redefines the style this control is named after with the map's picture, so it needs both
        // a manager and a style name; without them the markers are still loaded.
        CGestorRecursosGUI::DefinirEstiloGUI(DarGestor(), DarNombreEstilo(), minimapa);
    }
    // Must follow the reading of the size, as the box and the centre used by Girar come from it.
    CalcularCaja();
}

void CMapaEstructurasGUI::Girar(float px, float pz, float* gx, float* gz) const {
    const float c = std::cos(kAngulo);
    const float s = std::sin(kAngulo);
    *gx = (px - centroX) * c - (pz - centroZ) * s;
    *gz = (px - centroX) * s + (pz - centroZ) * c;
}

void CMapaEstructurasGUI::CalcularCaja() {
    // The centre is set before the loop because Girar subtracts it. For a 100 by 100 map it is
    // (50, 50), and the turned corners lie about 70.71 from it along the axes.
    centroX = anchoMapa / 2.0f;
    centroZ = fondoMapa / 2.0f;
    const float esquinas[4][2] = {{0, 0}, {anchoMapa, 0}, {0, fondoMapa}, {anchoMapa, fondoMapa}};
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    for (int i = 0; i < 4; i++) {
        float gx = 0.0f, gz = 0.0f;
        Girar(esquinas[i][0], esquinas[i][1], &gx, &gz);
        // Girar's result is relative to the centre; adding it back gives map coordinates. This
        // shifts the box's origin but not its size.
        gx += centroX;
        gz += centroZ;
        // The first corner sets the limits, so the initial zeros never count as a point of the
        // box.
        minX = i == 0 ? gx : std::min(minX, gx);
        maxX = i == 0 ? gx : std::max(maxX, gx);
        minZ = i == 0 ? gz : std::min(minZ, gz);
        maxZ = i == 0 ? gz : std::max(maxZ, gz);
    }
    // The casts cut toward zero: the 100 by 100 map spans about -20.71 to 120.71 on both axes,
    // which gives an origin of -20, -20 and a size of 141 by 141.
    caja[0] = int32_t(minX);
    caja[1] = int32_t(minZ);
    caja[2] = int32_t(std::fabs(maxX - minX));
    caja[3] = int32_t(std::fabs(maxZ - minZ));
    // Halved from the cut size, not from the exact one, so that the map's centre falls exactly in
    // the middle of the control in PosicionMarca.
    mitadAnchoCaja = float(caja[2]) / 2.0f;
    mitadFondoCaja = float(caja[3]) / 2.0f;
}

void CMapaEstructurasGUI::PosicionMarca(const TMarcaEstructura& marca, int32_t dx, int32_t dy,
                                        float* px, float* py) const {
    float gx = 0.0f, gz = 0.0f;
    Girar(marca.x, marca.z, &gx, &gz);
    const int32_t ancho = marca.tipo == MARCA_PUENTE ? kAnchoMarcaPuente : kAnchoMarcaPueblo;
    // A box with no width or depth, as before a map is loaded, divides by 1 instead of 0.
    const float anchoCaja = caja[2] > 0 ? float(caja[2]) : 1.0f;
    const float fondoCaja = caja[3] > 0 ? float(caja[3]) : 1.0f;
    *px = float(DarX() + dx) + (gx + mitadAnchoCaja) * float(DarAncho()) / anchoCaja -
          float(ancho) / 2.0f;
    *py = float(DarY() + dy + DarAlto()) - (gz + mitadFondoCaja) * float(DarAlto()) / fondoCaja -
          kMitadAltoMarca;
}

void CMapaEstructurasGUI::DibujarMarca(CRenderContext* contexto, const TMarcaEstructura& marca,
                                       int32_t dx, int32_t dy) const {
    float px = 0.0f, py = 0.0f;
    // The position is rounded here, not in PosicionMarca. In a control 200 wide at x 0, a village
    // at the map's centre gets 100 - 4.5 = 95.5 and is drawn at 96.
    PosicionMarca(marca, dx, dy, &px, &py);
    const bool puente = marca.tipo == MARCA_PUENTE;
    const int32_t rect[4] = {int32_t(std::lround(px)), int32_t(std::lround(py)),
                             puente ? kAnchoMarcaPuente : kAnchoMarcaPueblo, kAltoMarca};
    DibujarTextura(contexto, rect, kColorMarca, estiloMarcas->textura, puente ? 9 : 0, 0, 0,
                   false, true);
}

void CMapaEstructurasGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    CStaticGUI::Dibujar(contexto, dx, dy);
    // The test comes after the base drawing, so a missing marker texture costs only the markers,
    // not the picture.
    if (TieneFlags(F_HIDDEN) || estiloMarcas == nullptr || estiloMarcas->textura == nullptr) {
        return;
    }
    // Bridges first: villages and barracks are drawn over them.
    for (int pasada = 0; pasada < 2; pasada++) {
        for (const TMarcaEstructura& marca : marcas) {
            if ((marca.tipo == MARCA_PUENTE) == (pasada == 0)) {
                DibujarMarca(contexto, marca, dx, dy);
            }
        }
    }
}
