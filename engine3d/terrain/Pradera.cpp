/*
 * Keeps a grid of grass cells, lets them be planted, burnt, saved and restored, and draws them in
 * batches. A cell holds only its state; its vertices live in a block borrowed from a fixed pool,
 * kept as a list in order of use. Changes to a cell rebuild the blocks still held around it,
 * because heights and colours are blended between neighbours, while a cell without a block is
 * built when drawn. Drawing walks the grid as a quadtree, gathers visible cells in lote and
 * indicesLote and sends them when full. Actualizar and Preparar set the sway phase beforehand.
 */
#include "engine3d/terrain/Pradera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Fichero.h"
#include "engine3d/models/MallasModelo.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/models/PistasAnimacion.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/BufferVertices.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/textures/CreadorTexturas.h"

namespace {

// Sinking is added to the vertex heights: 0 is full-grown grass. Above this value a cell counts as
// having visible grass.
constexpr float kHundimientoVisible = -0.79f;
// Sinking at the end of burning. It lies just under the visible limit, so a burnt-out cell no
// longer counts as grass.
constexpr float kHundimientoMaximo = -0.8f;
// Sinking of cells without grass of their own, including the border cells Extender fills in.
constexpr float kHundimientoVacio = -1.0f;
// Quadtree depth from which cells are drawn without another visibility test. On a grid 256 cells
// wide, a node at this depth is 8 cells wide.
constexpr int32_t kProfundidadSinPrueba = 5;
// Alpha test at 128, bilinear filtering, texture times diffuse, no blending, depth writes.
constexpr uint32_t kEstadoHierba = 0x210021;

// The eight neighbours in the order spreading and cleaning visit them.
constexpr int32_t kVecinos[8][2] = {{-1, 0}, {-1, 1}, {-1, -1}, {1, 0},
                                    {1, -1}, {1, 1},  {0, -1},  {0, 1}};
// The cells a rebuild refreshes: the cell first, then its neighbours.
constexpr int32_t kEntorno[9][2] = {{0, 0},  {0, 1},  {0, -1}, {1, -1}, {1, 0},
                                    {1, 1},  {-1, -1}, {-1, 0}, {-1, 1}};

// Passes the ground calls on to the terrain, so the grass code needs only ISueloPradera. The
// terrain is not owned and must outlive this object.
class CSueloTerreno : public ISueloPradera {
public:
    explicit CSueloTerreno(CTerrenoVisual* terreno) : terreno(terreno) {}
    uint32_t DarColorBase(int32_t sx, int32_t sz) const override {
        return terreno->DarColorBase(sx, sz);
    }
    void PonerColorBase(uint32_t color, int32_t sx, int32_t sz) override {
        terreno->PonerColorBase(color, sx, sz);
    }
    uint8_t DarBrillo(int32_t sx, int32_t sz) const override { return terreno->DarBrillo(sx, sz); }

private:
    CTerrenoVisual* terreno;
};

// One grass model from an object of the grass model file; false when it cannot be one.
bool LeerModeloPradera(const CModelo& modelo, int32_t objeto, TModeloPradera* salida) {
    const TObjetoModelo* registro = modelo.DarObjetoModelo(objeto);
    if (!registro || registro->tipo != kMallaAnimada) return false;
    const auto* malla = static_cast<const TMallaAnimada*>(registro->malla.get());
    // Animation 0 must exist; Init checks that before calling. The track and the mesh are read
    // with the same vertex index, so their counts have to match.
    const TPistaVertices* pista = modelo.DarAnimacion(0)->DarPistaVertices(objeto);
    if (!malla || malla->submallas.size() != 1 || !pista || pista->DarNumFrames() < 1 ||
        pista->numVertices != malla->numVertices ||
        malla->colores.size() != static_cast<size_t>(malla->numVertices)) {
        return false;
    }
    const uint8_t* frame = pista->DarFrame(0);
    salida->vertices.resize(static_cast<size_t>(malla->numVertices));
    for (size_t i = 0; i < salida->vertices.size(); i++) {
        TVerticeModeloPradera& v = salida->vertices[i];
        // Positions are stored as one byte per axis: with minimo 0.5 and escala 0.01, a byte of
        // 100 gives 1.5.
        v.x = pista->minimo.x + static_cast<float>(frame[3 * i]) * pista->escala.x;
        v.y = pista->minimo.y + static_cast<float>(frame[3 * i + 1]) * pista->escala.y;
        v.z = pista->minimo.z + static_cast<float>(frame[3 * i + 2]) * pista->escala.z;
        v.u = malla->colores[i].u;
        v.v = malla->colores[i].v;
    }
    salida->indices = malla->submallas[0].indices;
    return true;
}

// Checks a model against the fixed room of a block and its indices against its own vertices.
// Rellenar and DibujarCelda rely on this and do not check again.
bool ModeloCabe(const TModeloPradera& modelo) {
    if (modelo.vertices.size() > static_cast<size_t>(kMaxVerticesModeloPradera) ||
        modelo.indices.size() > static_cast<size_t>(kMaxIndicesModeloPradera)) {
        return false;
    }
    return std::all_of(modelo.indices.begin(), modelo.indices.end(),
                       [&](uint16_t i) { return i < modelo.vertices.size(); });
}

uint8_t Canal(uint32_t color, int desplazamiento) {
    return static_cast<uint8_t>((color >> desplazamiento) & 0xFF);
}

// A bright channel darkened by g, never below 200; channels up to 200 stay.
uint32_t ChamuscarCanal(uint32_t canal, float g) {
    if (canal <= 200) return canal;
    // With g at 0.8, 255 becomes 204, while 230 would become 184 and is held at 200.
    return std::max(200u, static_cast<uint32_t>(static_cast<float>(canal) * g));
}

// Puts the bytes together from the lowest up, so the result does not depend on the byte order or
// alignment of the machine.
uint32_t LeerU32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}

// Reads one record: width and height as 4 bytes each, then 4 bytes per pixel. Both sizes are
// checked before anything is allocated.
int LeerRegistroTextura(CFichero* fichero, int32_t posicion, TTexturaPradera* salida) {
    const int64_t tamano = fichero->DarTamano();
    uint8_t cabecera[8];
    if (posicion < 0 || tamano < int64_t(posicion) + 8 ||
        fichero->Posicionar(posicion, FICHERO_DESDE_INICIO) ||
        fichero->Leer(cabecera, 1, sizeof(cabecera)) != sizeof(cabecera)) {
        return 1;
    }
    const auto ancho = static_cast<int32_t>(LeerU32(cabecera));
    const auto alto = static_cast<int32_t>(LeerU32(cabecera + 4));
    if (ancho < 1 || alto < 1 || ancho > kLadoMaximoTexturaPradera ||
        alto > kLadoMaximoTexturaPradera) {
        return 1;
    }
    const size_t numPixels = size_t(ancho) * size_t(alto);
    // The pixels must fit in what follows the 8-byte header: 64 by 64 needs 16384 more bytes.
    if (int64_t(numPixels) * 4 > tamano - int64_t(posicion) - 8) return 1;
    std::vector<uint8_t> bytes(numPixels * 4);
    if (fichero->Leer(bytes.data(), 1, bytes.size()) != bytes.size()) return 1;
    salida->ancho = ancho;
    salida->alto = alto;
    salida->pixels.resize(numPixels);
    for (size_t i = 0; i < numPixels; i++) salida->pixels[i] = LeerU32(&bytes[4 * i]);
    return 0;
}

}  // namespace

int LeerTexturaPradera(const char* fichero, int32_t posicion, TTexturaPradera* salida) {
    if (!fichero || !salida) return 1;
    // Read into a local first, so salida keeps its former contents when the read fails.
    TTexturaPradera leida;
    const int resultado = LeerConFichero(fichero, [&](CFichero* abierto) {
        return LeerRegistroTextura(abierto, posicion, &leida);
    });
    if (resultado == 0) *salida = std::move(leida);
    return resultado;
}

int CPradera::Init(CModelo* modelo, int32_t nuevoAncho, int32_t nuevoAlto,
                   CTerrenoVisual* terreno) {
    End();
    if (!modelo || modelo->DarNumAnimaciones() < 1 || modelo->DarNumObjetos() < 1) return 1;
    std::vector<TModeloPradera> leidos(static_cast<size_t>(modelo->DarNumObjetos()));
    for (int32_t i = 0; i < modelo->DarNumObjetos(); i++) {
        // Every object of the file has to be a usable grass model; a single bad one rejects the
        // whole set, which keeps model numbers equal to object numbers.
        if (!LeerModeloPradera(*modelo, i, &leidos[static_cast<size_t>(i)])) return 1;
    }
    const TSubmalla* submalla = modelo->DarSubmalla(0, 0);
    // Stored in a member because suelo is only a plain pointer to it and is used for as long as
    // the grass lives.
    sueloTerreno.reset(terreno ? new CSueloTerreno(terreno) : nullptr);
    return IniciarModelos(std::move(leidos), submalla ? submalla->estado.textura0 : nullptr,
                          nuevoAncho, nuevoAlto, sueloTerreno.get());
}

// Common start for both ways of setting up: takes over the models and builds the block list and an
// empty grid. The texture and the ground are borrowed. On failure everything is released through
// End.
int CPradera::IniciarModelos(std::vector<TModeloPradera> nuevos, CSuperficie* nuevaTextura,
                             int32_t nuevoAncho, int32_t nuevoAlto, ISueloPradera* nuevoSuelo) {
    // A model larger than a block would write past it and past the batch's index room.
    if (nuevoAncho <= 0 || nuevoAlto <= 0 || nuevos.empty() ||
        !std::all_of(nuevos.begin(), nuevos.end(), ModeloCabe)) {
        End();
        return 1;
    }
    SoltarTexturaPropia();
    modelos = std::move(nuevos);
    textura = nuevaTextura;
    suelo = nuevoSuelo;
    ancho = nuevoAncho;
    alto = nuevoAlto;
    // Blocks 0 and 1 are fixed ends of the list and never hold geometry; the others are chained
    // between them. Cells and links point into this vector, so it must not change size while the
    // grass is in use.
    bloques.assign(kBloquesPradera, TBloquePradera{});
    cabeza = &bloques[0];
    cola = &bloques[1];
    TBloquePradera* anterior = cabeza;
    for (size_t i = 2; i < bloques.size(); i++) {
        anterior->siguiente = &bloques[i];
        bloques[i].anterior = anterior;
        anterior = &bloques[i];
    }
    anterior->siguiente = cola;
    cola->anterior = anterior;
    celdas.assign(static_cast<size_t>(ancho) * static_cast<size_t>(alto), TCeldaPradera{});
    // Pointing at the head spares a null test: no cell is ever made its owner, so the ownership
    // comparison fails and a block is taken at the first draw.
    for (TCeldaPradera& celda : celdas) celda.bloque = cabeza;
    lote.resize(kVerticesLote);
    indicesLote.resize(kIndicesLote);
    iniciada = true;
    return 0;
}

int CPradera::IniciarConTextura(std::vector<TModeloPradera> nuevos, const char* fichero,
                                int32_t posicion, int32_t nuevoAncho, int32_t nuevoAlto,
                                ISueloPradera* nuevoSuelo, CRenderDevice* nuevoDispositivo,
                                plat::GfxSystem* nuevoSistema) {
    End();
    if (!fichero || posicion < 0 ||
        IniciarModelos(std::move(nuevos), nullptr, nuevoAncho, nuevoAlto, nuevoSuelo) != 0) {
        return 1;
    }
    // Set only after IniciarModelos, which calls SoltarTexturaPropia and would clear these fields
    // again.
    ficheroTextura = fichero;
    posicionTextura = posicion;
    dispositivo = nuevoDispositivo;
    sistema = nuevoSistema;
    texturaPropia = std::make_unique<CTextura>();
    textura = texturaPropia.get();
    // Without a device this still reads the file, so a bad texture record fails here and not at a
    // later restore.
    if (CargarTexturaPropia() != 0) {
        End();
        return 1;
    }
    if (dispositivo) {
        if (dispositivo->RegistrarRecurso(this) != 0) {
            End();
            return 1;
        }
        registrada = true;
    }
    return 0;
}

// Used by both the first load and Restaurar. The pixels are read from the file each time and no
// copy is kept in memory.
int CPradera::CargarTexturaPropia() {
    TTexturaPradera leida;
    if (LeerTexturaPradera(ficheroTextura.c_str(), posicionTextura, &leida) != 0) return 1;
    // The record was readable but there is nothing to create it on yet: the texture object stays
    // empty and the call succeeds.
    if (!dispositivo || !dispositivo->DarDispositivo() || !sistema) return 0;
    CCreadorTexturas creador;
    const auto ancho = uint32_t(leida.ancho);
    const auto alto = uint32_t(leida.alto);
    if (creador.Init(dispositivo, sistema) != 0 ||
        creador.CrearTextura(ancho, alto, true, true, false, texturaPropia.get(), 0, 1) != 0) {
        return 1;
    }
    return creador.CargarPixeles(ancho, alto, 32, leida.pixels.data(), texturaPropia.get());
}

void CPradera::Liberar() {
    // A texture borrowed through Init belongs to the model and is left alone.
    if (texturaPropia) texturaPropia->Liberar();
}

int32_t CPradera::Restaurar(CRenderDevice& renderDevice, plat::GfxSystem& nuevoSistema) {
    // With a borrowed texture there is nothing to reload, which counts as success.
    if (!texturaPropia) return 0;
    dispositivo = &renderDevice;
    sistema = &nuevoSistema;
    return CargarTexturaPropia();
}

void CPradera::SoltarTexturaPropia() {
    // Leaves the device's list before the texture goes and the device pointer is cleared.
    if (registrada && dispositivo) (void)dispositivo->QuitarRecurso(this);
    registrada = false;
    texturaPropia.reset();
    ficheroTextura.clear();
    posicionTextura = -1;
    dispositivo = nullptr;
    sistema = nullptr;
}

// Can be called in any state, also before a first start or twice in a row; the start methods use
// it to clean up after a failure.
void CPradera::End() {
    SoltarTexturaPropia();
    iniciada = false;
    celdas.clear();
    bloques.clear();
    modelos.clear();
    lote.clear();
    indicesLote.clear();
    cabeza = cola = nullptr;
    textura = nullptr;
    suelo = nullptr;
    sueloTerreno.reset();
    ancho = alto = 0;
}

// Cells are stored row by row: with ancho 100, column 3 of row 2 is cell 203. There is no range
// check, so callers test Dentro first or pass clamped coordinates.
TCeldaPradera* CPradera::Celda(int32_t c, int32_t r) {
    return &celdas[static_cast<size_t>(r) * static_cast<size_t>(ancho) + static_cast<size_t>(c)];
}

const TCeldaPradera* CPradera::DarCelda(int32_t c, int32_t r) const {
    if (!iniciada || !Dentro(c, r)) return nullptr;
    return &celdas[static_cast<size_t>(r) * static_cast<size_t>(ancho) + static_cast<size_t>(c)];
}

bool CPradera::TieneHierbaVisible(int32_t c, int32_t r) const {
    const TCeldaPradera* celda = DarCelda(c, r);
    // Having a model is not enough: border cells have one too, but at sinking -1 they do not
    // count.
    return celda && celda->modelo != kSinHierba && celda->hundimiento > kHundimientoVisible;
}

// Row and column 0 never count as neighbours.
bool CPradera::VecinoConHierba(int32_t c, int32_t r) const {
    for (const auto& d : kVecinos) {
        const int32_t vc = c + d[0];
        const int32_t vr = r + d[1];
        if (vc >= 1 && vr >= 1 && TieneHierbaVisible(vc, vr)) return true;
    }
    return false;
}

void CPradera::TomarColoresTerreno(int32_t c, int32_t r, TCeldaPradera* celda) const {
    for (int32_t i = 0; i < 4; i++) {
        // The ground has two colour samples per cell side: cell (3, 5) takes (6, 10), (7, 10), (6,
        // 11) and (7, 11). Chamuscar later darkens from these stored values.
        celda->coloresTerreno[i] = suelo ? suelo->DarColorBase(2 * c + (i & 1), 2 * r + (i >> 1)) : 0;
    }
}

// Colours and ground samples stay as they were; Quemar still needs the samples after this call.
void CPradera::Vaciar(TCeldaPradera* celda) {
    celda->hundimiento = kHundimientoVacio;
    celda->alturaBase = 0.0f;
    celda->modelo = kSinHierba;
}

// Plants a cell at full height, or removes its grass when modelo is kSinHierba. Coordinates
// outside the grid and unknown model numbers are ignored.
void CPradera::PonerCelda(int32_t c, int32_t r, uint8_t modelo, float alturaBase, uint8_t azul,
                          uint8_t verde, uint8_t rojo, bool extender) {
    if (!iniciada || !Dentro(c, r)) return;
    if (modelo != kSinHierba && modelo >= modelos.size()) return;
    // Nothing visible to remove. A border cell also ends here and keeps its model, since it
    // belongs to the edge of its neighbours' grass.
    if (!TieneHierbaVisible(c, r) && modelo == kSinHierba) return;
    TCeldaPradera* celda = Celda(c, r);
    celda->modelo = modelo;
    celda->color[0] = celda->colorOriginal[0] = azul;
    celda->color[1] = celda->colorOriginal[1] = verde;
    celda->color[2] = celda->colorOriginal[2] = rojo;
    celda->alturaBase = alturaBase;
    celda->hundimiento = 0.0f;
    TomarColoresTerreno(c, r, celda);
    if (modelo == kSinHierba) {
        celda->hundimiento = kHundimientoVacio;
        celda->alturaBase = 0.0f;
        // The cell must already be marked empty, because LimpiarVecinos decides by looking at
        // visible grass around each neighbour.
        LimpiarVecinos(c, r);
        return;
    }
    // Geometry already built for the cell's former grass would be drawn again as it was.
    if (celda->bloque->propietario == celda) Rellenar(c, r);
    if (extender && alturaBase > kHundimientoMaximo) Extender(c, r, *celda);
}

// Surrounds a planted cell with copies of its grass sunk to -1, so that the grass slopes down to
// the ground at its edge. Neighbours with visible grass keep their own.
void CPradera::Extender(int32_t c, int32_t r, const TCeldaPradera& origen) {
    for (const auto& d : kVecinos) {
        const int32_t vc = c + d[0];
        const int32_t vr = r + d[1];
        // The outermost ring of the grid is left out: with ancho 10, only columns 1 to 8 are
        // filled.
        if (vc < 1 || vr < 1 || vc > ancho - 2 || vr > alto - 2 || TieneHierbaVisible(vc, vr)) {
            continue;
        }
        TCeldaPradera* vecina = Celda(vc, vr);
        vecina->modelo = origen.modelo;
        std::memcpy(vecina->color, origen.color, 3);
        std::memcpy(vecina->colorOriginal, origen.colorOriginal, 3);
        vecina->alturaBase = origen.alturaBase;
        vecina->hundimiento = kHundimientoVacio;
        TomarColoresTerreno(vc, vr, vecina);
        InvalidarEntorno(vc, vr);
    }
}

// Called after a cell has lost its grass: border cells around it that no longer touch visible
// grass are emptied, the others stay.
void CPradera::LimpiarVecinos(int32_t c, int32_t r) {
    for (const auto& d : kVecinos) {
        const int32_t vc = c + d[0];
        const int32_t vr = r + d[1];
        if (vc < 1 || vr < 1 || !Dentro(vc, vr)) continue;
        if (!TieneHierbaVisible(vc, vr) && !VecinoConHierba(vc, vr)) Vaciar(Celda(vc, vr));
        // Done even for neighbours that keep their grass, since their vertices blend in the
        // sinking of the changed cell.
        InvalidarEntorno(vc, vr);
    }
}

// Loads a stored cell. PonerCelda does the checks and the spreading but resets the sinking to 0,
// so the stored values are written over it afterwards. Blocks are not rebuilt after those writes;
// RestaurarEstadoCelda does that.
void CPradera::CargarCelda(int32_t c, int32_t r, uint8_t modelo, float hundimiento,
                           float alturaBase, const uint8_t colorActual[3],
                           const uint8_t colorOriginal[3]) {
    if (!iniciada || !Dentro(c, r) || modelo == kSinHierba) return;
    PonerCelda(c, r, modelo, hundimiento, colorActual[0], colorActual[1], colorActual[2],
               hundimiento > kHundimientoVisible);
    TCeldaPradera* celda = Celda(c, r);
    // PonerCelda refused the model number, so the cell keeps what it had.
    if (celda->modelo != modelo) return;
    std::memcpy(celda->colorOriginal, colorOriginal, 3);
    std::memcpy(celda->color, colorOriginal, 3);
    celda->hundimiento = hundimiento;
    celda->alturaBase = alturaBase;
}

void CPradera::Quemar(int32_t c, int32_t r, float parte) {
    if (!iniciada || !TieneHierbaVisible(c, r)) return;
    TCeldaPradera* celda = Celda(c, r);
    celda->hundimiento = kHundimientoMaximo * parte;
    const float f = 1.0f - 0.5f * parte;
    for (int i = 0; i < 3; i++) {
        celda->color[i] =
            static_cast<uint8_t>(static_cast<float>(celda->colorOriginal[i]) * f);
    }
    // The second test is met from a parte of 0.9875, where the sinking reaches -0.79 and the grass
    // stops counting as visible.
    if (parte >= 1.0f || celda->hundimiento <= kHundimientoVisible) {
        // While a neighbour still has grass the cell keeps its model, now serving as that
        // neighbour's border.
        if (!VecinoConHierba(c, r)) Vaciar(celda);
        Chamuscar(*celda, c, r, f);
        LimpiarVecinos(c, r);
    }
    InvalidarEntorno(c, r);
}

// Bright ground under burnt-out grass darkens a little, with a random touch per sample.
void CPradera::Chamuscar(const TCeldaPradera& celda, int32_t c, int32_t r, float f) {
    if (!suelo) return;
    for (int32_t i = 0; i < 4; i++) {
        // At the end of burning f is about 0.5: a random value of 0.4 gives 0.5 + 0.1 + 0.2 = 0.8,
        // within the limits.
        const float g = std::clamp(f + AleatorioPresentacion01() * 0.25f + 0.2f, 0.75f, 0.85f);
        const uint32_t color = celda.coloresTerreno[i];
        const uint32_t rojo = ChamuscarCanal(Canal(color, 16), g);
        const uint32_t verde = ChamuscarCanal(Canal(color, 8), g);
        const uint32_t azul = ChamuscarCanal(Canal(color, 0), g);
        suelo->PonerColorBase((color & 0xFF000000u) | (rojo << 16) | (verde << 8) | azul,
                              2 * c + (i & 1), 2 * r + (i >> 1));
    }
}

// Rebuilds at once the blocks that this cell and its neighbours still own. Cells whose block went
// to another are skipped, as DarVerticesCelda builds them again when drawn.
void CPradera::InvalidarEntorno(int32_t c, int32_t r) {
    if (!iniciada) return;
    for (const auto& d : kEntorno) {
        const int32_t vc = c + d[0];
        const int32_t vr = r + d[1];
        if (!Dentro(vc, vr)) continue;
        TCeldaPradera* celda = Celda(vc, vr);
        if (celda->modelo != kSinHierba && celda->bloque->propietario == celda) Rellenar(vc, vr);
    }
}

// Finds the four cells whose centres surround a point, with bilinear weights that add up to 1. Bit
// 0 of the position selects the other column and bit 1 the other row. For x 3.25 and z 2.5,
// columns 3 and 2 weigh 0.75 and 0.25 in row 2, and row 3 weighs 0.
void CPradera::Vecindad(float x, float z, int32_t columnas[4], int32_t filas[4],
                        float pesos[4]) const {
    const int32_t c = std::clamp(static_cast<int32_t>(std::floor(x)), 0, ancho - 1);
    const int32_t r = std::clamp(static_cast<int32_t>(std::floor(z)), 0, alto - 1);
    // Model vertices may reach past the grid; such points count as lying on its edge.
    const float fx = std::clamp(x - static_cast<float>(c), 0.0f, 1.0f);
    const float fz = std::clamp(z - static_cast<float>(r), 0.0f, 1.0f);
    const int32_t otraC = fx < 0.5f ? c - 1 : c + 1;
    const int32_t otraR = fz < 0.5f ? r - 1 : r + 1;
    for (int32_t i = 0; i < 4; i++) {
        const int32_t vc = (i & 1) ? otraC : c;
        const int32_t vr = (i >> 1) ? otraR : r;
        const float dx = std::fabs(fx + static_cast<float>(c - vc) - 0.5f);
        const float dz = std::fabs(fz + static_cast<float>(r - vr) - 0.5f);
        pesos[i] = (1.0f - dx) * (1.0f - dz);
        // A neighbour past the grid's edge lends the cell its own values.
        columnas[i] = std::clamp(vc, 0, ancho - 1);
        filas[i] = std::clamp(vr, 0, alto - 1);
    }
}

// Builds the block's vertices in grid coordinates, where a cell is one unit wide. The cell must
// have grass and own its block.
void CPradera::Rellenar(int32_t c, int32_t r) {
    TCeldaPradera* celda = Celda(c, r);
    const TModeloPradera& modelo = modelos[celda->modelo];
    TBloquePradera* bloque = celda->bloque;
    for (size_t i = 0; i < modelo.vertices.size(); i++) {
        const TVerticeModeloPradera& mv = modelo.vertices[i];
        TVerticeBloquePradera& v = bloque->vertices[i];
        v.x = static_cast<float>(c) + mv.x;
        v.z = static_cast<float>(r) + mv.z;
        int32_t columnas[4], filas[4];
        float pesos[4];
        Vecindad(v.x, v.z, columnas, filas, pesos);
        float hundimiento = 0.0f;
        // Blending the sinking makes neighbouring cells meet: halfway between the centres of a
        // cell at 0 and one at -1, both get -0.5.
        for (int32_t k = 0; k < 4; k++) hundimiento += pesos[k] * Celda(columnas[k], filas[k])->hundimiento;
        v.y = mv.y + celda->alturaBase + hundimiento;
    }
    // Comes after the positions, since the sway and the colour blend depend on each vertex's x and
    // z.
    ColorearBloque(*celda);
    bloquesReconstruidos++;
}

// Colours and sway of a cell's block: sway moves only the model's own height, so grass on raised
// ground does not rise and fall with its altitude.
void CPradera::ColorearBloque(const TCeldaPradera& celda) {
    const TModeloPradera& modelo = modelos[celda.modelo];
    for (size_t i = 0; i < modelo.vertices.size(); i++) {
        TVerticeBloquePradera& v = celda.bloque->vertices[i];
        // Only vertices higher than 0.5 in the model sway, so the roots stay put. The position
        // shifts the phase, which makes the movement run across the field as a wave.
        v.balanceo = modelo.vertices[i].y > 0.5f
                         ? 1.0f + amplitud * std::sin(frecuencia * (pesoX * v.x + pesoZ * v.z) +
                                                      faseDibujo)
                         : 1.0f;
        int32_t columnas[4], filas[4];
        float pesos[4];
        Vecindad(v.x, v.z, columnas, filas, pesos);
        float canales[3] = {0.0f, 0.0f, 0.0f};
        for (int32_t k = 0; k < 4; k++) {
            const TCeldaPradera* vecina = DarCelda(columnas[k], filas[k]);
            const float brillo =
                suelo ? static_cast<float>(suelo->DarBrillo(2 * columnas[k], 2 * filas[k])) / 255.0f
                      : 1.0f;
            for (int j = 0; j < 3; j++) {
                canales[j] += static_cast<float>(vecina->color[j]) * pesos[k] * brillo;
            }
        }
        // Grass that dips gets darker, at 0.9 to 90 percent, but grass that rises is not
        // brightened.
        const float luz = std::min(1.0f, v.balanceo);
        uint32_t color = 0xFF000000u;
        for (int j = 0; j < 3; j++) {
            const auto canal = static_cast<uint32_t>(std::clamp(canales[j] * luz, 0.0f, 255.0f));
            // Channel 0 is blue and goes in the lowest byte, below green, red and a full alpha.
            color |= canal << (8 * j);
        }
        v.color = color;
    }
}

// The least recently used block, next to the tail; its former cell rebuilds when next drawn.
void CPradera::TomarBloque(TCeldaPradera* celda) {
    // The former owner still points at this block, but propietario no longer matches it, which is
    // how it learns that its geometry is gone.
    TBloquePradera* bloque = cola->anterior;
    Quitar(bloque);
    bloque->propietario = celda;
    celda->bloque = bloque;
}

// The fixed ends guarantee a neighbour on both sides. The cleared links tell MoverAlFrente that
// the block is outside the list.
void CPradera::Quitar(TBloquePradera* bloque) {
    bloque->anterior->siguiente = bloque->siguiente;
    bloque->siguiente->anterior = bloque->anterior;
    bloque->anterior = bloque->siguiente = nullptr;
}

void CPradera::MoverAlFrente(TBloquePradera* bloque) {
    // A block fresh from TomarBloque is already unlinked, and unlinking it again would follow null
    // pointers.
    if (bloque->anterior) Quitar(bloque);
    bloque->siguiente = cabeza->siguiente;
    bloque->anterior = cabeza;
    cabeza->siguiente->anterior = bloque;
    cabeza->siguiente = bloque;
}

// Fills in the state that RestaurarEstadoCelda takes back, slot by slot in the same order. Outside
// the grid, estado is left untouched.
void CPradera::DarEstadoCelda(int x, int z, TEstadoCeldaPradera* estado) {
    const TCeldaPradera* celda = DarCelda(x, z);
    if (!celda || !estado) return;
    estado->estado = celda->modelo;
    // The float's bits are copied without conversion, so the value comes back exactly the same.
    std::memcpy(&estado->valores[0], &celda->hundimiento, sizeof(float));
    std::memcpy(&estado->valores[1], &celda->alturaBase, sizeof(float));
    std::memcpy(estado->primeros, celda->color, 3);
    std::memcpy(estado->segundos, celda->colorOriginal, 3);
}

void CPradera::RestaurarEstadoCelda(int x, int z, const TEstadoCeldaPradera& estado) {
    float hundimiento = 0.0f;
    float alturaBase = 0.0f;
    std::memcpy(&hundimiento, &estado.valores[0], sizeof(float));
    std::memcpy(&alturaBase, &estado.valores[1], sizeof(float));
    CargarCelda(x, z, estado.estado, hundimiento, alturaBase, estado.primeros, estado.segundos);
    // CargarCelda writes the sinking after its own rebuilds, so the blocks around the cell are
    // built once more with the final value.
    InvalidarEntorno(x, z);
}

void CPradera::Actualizar(int32_t tiempo) {
    faseAnterior = fase;
    // The factor 0.001 makes velocidadFase a rate per thousand units of tiempo: a step of 50 at
    // speed 2 adds 0.1.
    fase += static_cast<float>(tiempo - ultimoTiempo) * 0.001f * velocidadFase;
    ultimoTiempo = tiempo;
}

// Blends the last two updates for drawing between them: t 0 gives the previous phase and t 1 the
// current one.
void CPradera::Preparar(float t) { faseDibujo = (1.0f - t) * faseAnterior + t * fase; }

// Writes a cell's finished vertices to salida, which needs room for its whole model, and returns
// their number, 0 when there is no grass.
int32_t CPradera::DarVerticesCelda(int32_t c, int32_t r, TVerticeTextura* salida) {
    if (!iniciada || !Dentro(c, r)) return 0;
    TCeldaPradera* celda = Celda(c, r);
    if (celda->modelo == kSinHierba) return 0;
    if (celda->bloque->propietario != celda) {
        TomarBloque(celda);
        Rellenar(c, r);
    }
    // Marks the block as the most recently used, and puts it back in the list after TomarBloque
    // took it out.
    MoverAlFrente(celda->bloque);
    // Repeated at every draw, even for a block that was kept, because the sway phase and the
    // ground brightness may have changed.
    ColorearBloque(*celda);
    const TModeloPradera& modelo = modelos[celda->modelo];
    for (size_t i = 0; i < modelo.vertices.size(); i++) {
        const TVerticeBloquePradera& v = celda->bloque->vertices[i];
        const float propia = modelo.vertices[i].y;
        // Sway scales only the model's own height: a vertex of height 1.0 with balanceo 1.1 rises
        // by 0.1. The block's stored height is not changed, so the movement does not build up.
        salida[i] = {v.x, v.y + propia * (v.balanceo - 1.0f), v.z, v.color, modelo.vertices[i].u,
                     modelo.vertices[i].v};
    }
    return static_cast<int32_t>(modelo.vertices.size());
}

void CPradera::Dibujar(CRenderContext* contexto) {
    if (!iniciada || !contexto) return;
    CRenderDevice* dispositivo = contexto->DarRenderDevice();
    if (dispositivo) {
        // The vertices already hold their final positions, so no world matrix may be applied.
        dispositivo->QuitarMatrizMundo();
        dispositivo->PonerEstado({textura, nullptr, kEstadoHierba});
    }
    DibujarCeldas(contexto);
}

void CPradera::DibujarCeldas(CRenderContext* contexto) {
    numVerticesLote = 0;
    numIndicesLote = 0;
    DibujarNodo(contexto, 0, 0, ancho, alto, 0);
    // Sends the last batch, which as a rule has not reached its limits.
    EnviarPendiente(contexto);
}

int32_t CPradera::ProbarRectangulo(CRenderContext* contexto, int32_t c0, int32_t r0, int32_t c1,
                                   int32_t r1) {
    // The rectangle is tested as a flat one at height 0.
    const TVector3 esquinas[4] = {
        CrearVector3(static_cast<float>(c0), 0.0f, static_cast<float>(r0)),
        CrearVector3(static_cast<float>(c1), 0.0f, static_cast<float>(r0)),
        CrearVector3(static_cast<float>(c0), 0.0f, static_cast<float>(r1)),
        CrearVector3(static_cast<float>(c1), 0.0f, static_cast<float>(r1))};
    return contexto->TestPuntos(4, esquinas);
}

void CPradera::DibujarNodo(CRenderContext* contexto, int32_t c0, int32_t r0, int32_t c1,
                           int32_t r1, int32_t profundidad) {
    // Halving a side of one cell leaves an empty half: from 3 to 4 the middle is 3, and the first
    // half ends here.
    if (c0 >= c1 || r0 >= r1) return;
    if (profundidad >= kProfundidadSinPrueba) {
        DibujarRectangulo(contexto, c0, r0, c1, r1);
        return;
    }
    const int32_t prueba = ProbarRectangulo(contexto, c0, r0, c1, r1);
    // Entirely inside, so its cells need no further tests; a partly visible node is split in four,
    // and one outside draws nothing.
    if (prueba == kVisibleDentro) {
        DibujarRectangulo(contexto, c0, r0, c1, r1);
    } else if (prueba == kVisibleCorta) {
        const int32_t cm = (c0 + c1) / 2;
        const int32_t rm = (r0 + r1) / 2;
        DibujarNodo(contexto, c0, r0, cm, rm, profundidad + 1);
        DibujarNodo(contexto, cm, r0, c1, rm, profundidad + 1);
        DibujarNodo(contexto, c0, rm, cm, r1, profundidad + 1);
        DibujarNodo(contexto, cm, rm, c1, r1, profundidad + 1);
    }
}

void CPradera::DibujarRectangulo(CRenderContext* contexto, int32_t c0, int32_t r0, int32_t c1,
                                 int32_t r1) {
    for (int32_t r = r0; r < r1; r++) {
        for (int32_t c = c0; c < c1; c++) DibujarCelda(contexto, c, r);
    }
}

void CPradera::DibujarCelda(CRenderContext* contexto, int32_t c, int32_t r) {
    const TCeldaPradera* celda = Celda(c, r);
    if (celda->modelo == kSinHierba) return;
    const TModeloPradera& modelo = modelos[celda->modelo];
    // A batch is sent before the cell would pass the vertex room.
    if (numVerticesLote + static_cast<int32_t>(modelo.vertices.size()) > kVerticesLote) {
        EnviarPendiente(contexto);
    }
    // Read after the possible send above, which sets the count back to 0.
    const int32_t base = numVerticesLote;
    numVerticesLote += DarVerticesCelda(c, r, lote.data() + base);
    for (uint16_t indice : modelo.indices) {
        // Model indices start at 0, so they are moved to where this cell's vertices begin in the
        // batch.
        indicesLote[static_cast<size_t>(numIndicesLote++)] = static_cast<uint16_t>(base + indice);
    }
    // The indices are checked after adding the cell, so they can pass the limit by one model at
    // most, whose size ModeloCabe has bounded.
    if (numIndicesLote > kIndicesPendientesMaximos) EnviarPendiente(contexto);
}

// Sends what is gathered and starts an empty batch. Without indices nothing is sent, but the
// counts are still reset.
void CPradera::EnviarPendiente(CRenderContext* contexto) {
    if (numIndicesLote > 0) {
        EnviarLote(contexto, lote.data(), numVerticesLote, indicesLote.data(), numIndicesLote);
        lotesEnviados++;
    }
    numVerticesLote = 0;
    numIndicesLote = 0;
}

void CPradera::EnviarLote(CRenderContext* contexto, const TVerticeTextura* vertices,
                          int32_t numVertices, const uint16_t* indices, int32_t numIndices) {
    CRenderDevice* dispositivo = contexto->DarRenderDevice();
    plat::GfxDevice* gfx = dispositivo ? dispositivo->DarDispositivo() : nullptr;
    void* datos = nullptr;
    CBufferVertices* buffer = nullptr;
    if (!gfx || dispositivo->BloquearVertices(kFormatoXyzColorTex,
                                               static_cast<uint32_t>(numVertices), &datos,
                                               &buffer) != 0) {
        // Without a device or a vertex buffer the batch is dropped without an error, and drawing
        // goes on with the next one.
        return;
    }
    // A plain byte copy, so TVerticeTextura has to match the layout of kFormatoXyzColorTex.
    std::memcpy(datos, vertices, sizeof(TVerticeTextura) * static_cast<size_t>(numVertices));
    plat::GfxVertexBuffer* salida = nullptr;
    // The buffer must be unlocked before it is drawn from, and this call also supplies the buffer
    // to draw.
    if (dispositivo->DesbloquearVertices(buffer, &salida) != 0) return;
    (void)gfx->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList, *salida, 0,
                                      static_cast<uint32_t>(numVertices), indices,
                                      static_cast<uint32_t>(numIndices), 0);
}
