/*
 * Loads a map's terrain cells and colours, lights its colour samples from what has been seen and
 * from drifting cloud shadows, and finds where a ray meets the ground. Init must succeed first; it
 * fills the vectors that the shared mesh record points into, and End empties both together.
 * Actualizar moves the clouds once a tick, then PrepararNubes blends between ticks and fixes the
 * weights and shadow table that IluminarCelda reads through DarSombraNubes. Base colours are kept
 * apart from lit ones, so relighting starts from the base each time and never accumulates. Ray
 * queries also need topeListado to have been raised above its starting value.
 */
#include "engine3d/terrain/TerrenoVisual.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/Imagen.h"
#include "base/Plano.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/RenderDevice.h"
#include "world/AlturasTerreno.h"

namespace {

constexpr float kPi = 3.14159265f;
// A topeListado below this marks that there is no usable top height yet. Loading and End both set
// it to -100000, so IntersectarRayo refuses until it is raised.
constexpr float kSinListado = -1000.0f;
// The starting best distance of a ray query, measured in lengths of the direction vector; hits
// farther than this are ignored.
constexpr float kDistanciaMaxima = 1000000.0f;
// The texture set and the caches take two mip levels.
constexpr int32_t kMipsSuelo = 2;

float Componente(const TVector3& v, int eje) {
    return eje == 0 ? v.x : (eje == 1 ? v.y : v.z);
}

// Woo's ray-box test: whether the ray from o along d meets the box [minimo, maximo].
bool CortaCaja(const TVector3& minimo, const TVector3& maximo, const TVector3& o,
               const TVector3& d) {
    bool dentro = true;
    float candidato[3] = {0.0f, 0.0f, 0.0f};
    // An axis keeps -1 when the origin lies within its slab or the ray runs parallel to it, so it
    // can never win over a plane that is really ahead.
    float distancia[3] = {-1.0f, -1.0f, -1.0f};
    for (int eje = 0; eje < 3; eje++) {
        const float p = Componente(o, eje);
        if (p < Componente(minimo, eje)) {
            candidato[eje] = Componente(minimo, eje);
            dentro = false;
        } else if (p > Componente(maximo, eje)) {
            candidato[eje] = Componente(maximo, eje);
            dentro = false;
        } else {
            continue;
        }
        if (Componente(d, eje) != 0.0f) {
            distancia[eje] = (candidato[eje] - p) / Componente(d, eje);
        }
    }
    // An origin inside the box counts as a hit whatever the direction.
    if (dentro) {
        return true;
    }
    // The ray enters the box through the farthest of the candidate planes. With a box from 0 to 1,
    // origin (-1, 0.5, 0.5) and direction (1, 0, 0), the distances are 1, -1, -1, so the x plane
    // is chosen.
    int plano = 0;
    for (int eje = 1; eje < 3; eje++) {
        if (distancia[eje] > distancia[plano]) {
            plano = eje;
        }
    }
    // Negative here means every candidate plane is behind the origin or parallel to the ray.
    if (distancia[plano] < 0.0f) {
        return false;
    }
    for (int eje = 0; eje < 3; eje++) {
        if (eje == plano) {
            continue;
        }
        // The entry point must also lie within the other two slabs. This also rejects a ray that
        // is parallel to a slab and outside it, since its coordinate there never changes.
        const float punto = Componente(o, eje) + distancia[plano] * Componente(d, eje);
        if (punto < Componente(minimo, eje) || punto > Componente(maximo, eje)) {
            return false;
        }
    }
    return true;
}

// Badouel's ray-triangle test: the distance along the ray when it hits nearer than mejor.
bool CortaTriangulo(const TVector3& p0, const TVector3& p1, const TVector3& p2,
                    const TVector3& o, const TVector3& d, float mejor, float* t) {
    const TVector3 e1 = p1.Restar(p0);
    const TVector3 e2 = p2.Restar(p0);
    TVector3 n = e1.ProductoVectorial(e2);
    const float modulo = n.Modulo();
    // A triangle with almost no area gets a zero normal, which makes nd zero and so rejects it
    // below instead of dividing by a tiny length.
    n = modulo < 1e-6f ? TVector3{} : n.Escalar(1.0f / modulo);
    const float nd = n.ProductoEscalar(d);
    // A ray nearly parallel to the triangle's plane is a miss; dividing by nd would give a huge,
    // imprecise distance.
    if (std::fabs(nd) < 0.001f) {
        return false;
    }
    const float distancia = (n.ProductoEscalar(p0) - n.ProductoEscalar(o)) / nd;
    // Written as a negated test so that a NaN distance is rejected too. A distance equal to mejor
    // still passes, and the caller decides ties.
    if (!(distancia > 0.0f && distancia <= mejor)) {
        return false;
    }
    const TVector3 punto = o.Sumar(d.Escalar(distancia));
    // Project on the plane that drops the normal's largest component (x before y before z).
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const int quitado = (ax >= ay && ax >= az) ? 0 : (ay >= az ? 1 : 2);
    // The two axes kept are y and z when x is dropped, x and z when y is, and x and y when z is.
    const int i = quitado == 0 ? 1 : 0;
    const int j = quitado == 2 ? 1 : 2;
    const float u0 = Componente(punto, i) - Componente(p0, i);
    const float v0 = Componente(punto, j) - Componente(p0, j);
    const float u1 = Componente(e1, i), v1 = Componente(e1, j);
    const float u2 = Componente(e2, i), v2 = Componente(e2, j);
    // Apart from sign and scale this is the dropped component of the normal, so dropping the
    // largest keeps the divisions below well conditioned.
    const float det = u1 * v2 - u2 * v1;
    if (det == 0.0f) {
        return false;
    }
    // Cramer's rule for punto = p0 + u * e1 + v * e2 in the projected plane.
    const float u = (u0 * v2 - u2 * v0) / det;
    const float v = (u1 * v0 - u0 * v1) / det;
    // The accepted range is shifted by a thousandth: points just outside the two edges through p0
    // still count, while those within a thousandth of the opposite edge do not.
    if (u < -0.001f || u > 0.999f || v < -0.001f || u + v > 0.999f) {
        return false;
    }
    *t = distancia;
    return true;
}

// Truncated toward zero; a ray almost parallel to the ground meets its planes far away, which
// only needs to stay far off the map.
int32_t Truncar(float valor) {
    // NaN needs its own test because fmin and fmax return their other argument, which would turn
    // it into 1.0e8.
    if (std::isnan(valor)) {
        return 0;
    }
    // The clamp keeps the cast within int32_t and leaves room for callers to add or subtract one
    // without overflow.
    return static_cast<int32_t>(std::fmax(-1.0e8f, std::fmin(1.0e8f, valor)));
}

// Scales red, green and blue by brillo / 256 and keeps alpha. With brillo at most 255 no channel
// spills into the next: 200 at 128 gives 100, and 255 at 255 gives 254, so full light still costs
// a bright channel one level.
uint32_t Iluminar(uint32_t color, uint32_t brillo) {
    const uint32_t r = ((color >> 16 & 0xFF) * brillo) >> 8;
    const uint32_t g = ((color >> 8 & 0xFF) * brillo) >> 8;
    const uint32_t b = ((color & 0xFF) * brillo) >> 8;
    return (color & 0xFF000000u) | r << 16 | g << 8 | b;
}

}  // namespace

int CTerrenoVisual::Init(const char* nombre, const CAlturasTerreno* nuevasAlturas,
                         CRenderDevice* dispositivo, plat::GfxSystem* directDraw,
                         uint32_t nuevasOpciones) {
    // Starting from a clean state allows Init to be called again on a loaded terrain. Each failure
    // below also goes through End, so no half-loaded terrain remains.
    End();
    opciones = nuevasOpciones;
    // The device's quality setting can force reduced textures on, but never turns off a reduction
    // the caller asked for.
    if ((dispositivo->DarFlagsCalidad() & 0x8) != 0) {
        opciones |= kTerrenoTexturasReducidas;
    }
    const int32_t reduccion = (opciones & kTerrenoTexturasReducidas) != 0 ? 1 : 0;
    // 256 normally, 128 when reduced.
    tamTextura = 256 >> reduccion;
    // Kept as a plain pointer and read by later height and ray queries, so the heights must
    // outlive this object or its End. It must be set before LeerFichero, which checks it.
    alturas = nuevasAlturas;
    // The order matters: paleta.Init reads from ficheroPaleta, which IniciarPaleta has just
    // opened.
    if (LeerFichero(nombre) != 0 || IniciarPaleta(nombre) != 0 ||
        paleta.Init(&ficheroPaleta, dispositivo, directDraw, reduccion, kMipsSuelo, true) != 0) {
        End();
        return 1;
    }
    IniciarVelocidadNubes();
    ConstruirOrientaciones();
    nodos.reserve(kNodosCeldas);
    const int32_t codigos = ficheroPaleta.DarNumTexturas() * 16;
    for (CCacheSuelo& cache : caches) {
        if (cache.Init(kTexturasCacheSuelo, codigos, dispositivo, directDraw, reduccion,
                       kMipsSuelo) != 0) {
            End();
            return 1;
        }
    }
    if (CargarNubes() != 0) {
        End();
        return 1;
    }
    marco = 0;
    // Set last, because the sample accessors and ray queries answer with their empty values until
    // it is true.
    iniciado = true;
    return 0;
}

// Cells and colours from the file; heights from the world's grid, which must be the file's.
int CTerrenoVisual::LeerFichero(const char* nombre) {
    CFicheroTerreno fichero;
    if (fichero.Abrir(nombre) != 0 || !alturas) {
        return 1;
    }
    const TCabeceraTerreno& cabecera = fichero.DarCabecera();
    // Cells and samples are indexed alike in both sources, so a grid of another size would pair
    // heights with the wrong cells.
    if (alturas->DarAncho() != cabecera.ancho || alturas->DarAlto() != cabecera.alto) {
        return 1;
    }
    const auto numCeldas = static_cast<size_t>(fichero.DarNumCeldas());
    const auto numMuestras = static_cast<size_t>(fichero.DarNumMuestras());
    celdas.resize(numCeldas);
    coloresBase.resize(numMuestras);
    if (fichero.LeerCeldas(celdas.data()) != 0 || fichero.LeerColores(coloresBase.data()) != 0) {
        return 1;
    }
    // Until the first relighting the lit colours equal the base ones, matching the brightness of
    // 255 set for every sample.
    coloresIluminados = coloresBase;
    brillos.assign(numMuestras, 255);
    luces.assign(numCeldas, TLuzCelda());
    for (TCeldaTerreno& celda : celdas) {
        celda.flags |= kCeldaTerrenoVista;  // every cell starts seen
    }
    // The mesh record borrows the vectors' storage, so they must not be resized after this without
    // taking the pointers again.
    malla.ancho = cabecera.ancho;
    malla.alto = cabecera.alto;
    // The negated lowest height, the same plane constant IntersectarRayo uses for its base plane.
    malla.d = -alturas->DarMinH();
    malla.celdas = celdas.data();
    malla.coloresBase = coloresBase.data();
    malla.coloresIluminados = coloresIluminados.data();
    malla.brillos = brillos.data();
    topeListado = -100000.0f;
    return 0;
}

// "<directory>TEXTURAS\<name without its directory and last four characters>.pte".
int CTerrenoVisual::IniciarPaleta(const char* nombre) {
    const char* barra = std::strrchr(nombre, '\\');
    // Counts the backslash too. "A\isla.xyz" gives a directory of 2 characters and a name of 8,
    // and so the path "A\TEXTURAS\isla.pte". Without a backslash the directory is empty.
    const size_t directorio = barra ? static_cast<size_t>(barra - nombre) + 1 : 0;
    const size_t longitud = std::strlen(nombre + directorio);
    // A shorter name would give a negative precision, which snprintf treats as absent, so the
    // whole name would be printed.
    if (longitud < 4) {
        return 1;
    }
    char ruta[512];
    const int escritos = std::snprintf(ruta, sizeof ruta, "%.*sTEXTURAS\\%.*s.pte",
                                       static_cast<int>(directorio), nombre,
                                       static_cast<int>(longitud - 4), nombre + directorio);
    // A path cut short by the buffer is refused rather than opened as some other file.
    if (escritos < 0 || static_cast<size_t>(escritos) >= sizeof ruta) {
        return 1;
    }
    return ficheroPaleta.Abrir(ruta);
}

// Picks a random drift of 32 to 64 units a tick in a random direction. A unit is 1/256 of a cloud
// texel, so the clouds move an eighth to a quarter of a texel each tick.
void CTerrenoVisual::IniciarVelocidadNubes() {
    const int32_t r = 15;  // the engine's steps per second
    const int32_t minimo = 480 / r;
    const int32_t maximo = 960 / r;
    // Presentation's own numbers: the clouds' drift is only shown, so it must never move the
    // game's lock-step sequence.
    const float velocidad = static_cast<float>(minimo) +
                            static_cast<float>(AleatorioPresentacion()) *
                                static_cast<float>(maximo - minimo) /
                                static_cast<float>(kMaxAleatorioPresentacion);
    const float angulo = static_cast<float>(AleatorioPresentacion()) * kPi * 2.0f /
                         static_cast<float>(kMaxAleatorioPresentacion);
    velocidadNubes[0] = static_cast<int32_t>(velocidad * std::cos(angulo));
    velocidadNubes[1] = static_cast<int32_t>(velocidad * std::sin(angulo));
}

// The blue byte of every pixel of a 256 x 256, 24-bit picture.
int CTerrenoVisual::CargarNubes() {
    int32_t ancho = 0, alto = 0, bits = 0;
    // The exact size matters because DarSombraNubes wraps coordinates with a mask of 255 and a row
    // stride of 256.
    if (LeerInfoImagen("FX\\nubes.tga", ancho, alto, bits) != 0 || ancho != kLadoNubes ||
        alto != kLadoNubes || bits != 24) {
        return 1;
    }
    std::vector<uint8_t> pixeles(static_cast<size_t>(kLadoNubes) * kLadoNubes * 3);
    if (LeerPixelesImagen("FX\\nubes.tga", pixeles.data()) != 0) {
        return 1;
    }
    mapaNubes.resize(static_cast<size_t>(kLadoNubes) * kLadoNubes);
    for (size_t i = 0; i < mapaNubes.size(); i++) {
        mapaNubes[i] = pixeles[3 * i];
    }
    // Makes the table valid for the current intensity even before the first PrepararNubes.
    ConstruirTablaSombras();
    return 0;
}

void CTerrenoVisual::End() {
    ficheroPaleta.Cerrar();
    paleta.End();
    for (CCacheSuelo& cache : caches) {
        cache.End();
    }
    celdas.clear();
    coloresBase.clear();
    coloresIluminados.clear();
    brillos.clear();
    luces.clear();
    mapaNubes.clear();
    // Drops the pointers into the vectors cleared above, which would otherwise dangle.
    malla = TMallaTerreno();
    alturas = nullptr;
    peticionIluminar = coloresCambiados = nubesDibujadas = false;
    std::fill(std::begin(desplazamientoNubes), std::end(desplazamientoNubes), 0);
    std::fill(std::begin(desplazamientoPrevio), std::end(desplazamientoPrevio), 0);
    std::fill(std::begin(desplazamientoDibujado), std::end(desplazamientoDibujado), 0);
    intensidadObjetivo = intensidadPrevia = intensidadActual = 255;
    topeListado = -100000.0f;
    iniciado = false;
}

void CTerrenoVisual::PonerCeldaVisible(int x, int z, bool revelada) {
    if (!DentroMapa(x, z)) {
        return;
    }
    TCeldaTerreno& celda = celdas[static_cast<size_t>(z) * malla.ancho + x];
    // The seen bit shares the flags with the four low bits that choose each quadrant's triangles,
    // so only that bit is changed. A light already cached for the current marco stays as it was
    // until marco changes.
    celda.flags = revelada ? celda.flags | kCeldaTerrenoVista
                           : static_cast<uint16_t>(celda.flags & ~kCeldaTerrenoVista);
}

float CTerrenoVisual::DarAltura(float x, float z) const {
    return alturas ? alturas->DarAltura(x, z) : 0.0f;
}

// Does no bounds check; callers must pass a cell inside the map.
const TCeldaTerreno& CTerrenoVisual::DarCelda(int32_t c, int32_t r) const {
    return celdas[static_cast<size_t>(r) * malla.ancho + c];
}

// Samples outside the map, or asked for before Init, read as 0, as in the two accessors below.
uint32_t CTerrenoVisual::DarColorBase(int32_t sx, int32_t sz) const {
    return iniciado && DentroMuestras(sx, sz) ? coloresBase[IndiceMuestra(sx, sz)] : 0;
}

uint32_t CTerrenoVisual::DarColorIluminado(int32_t sx, int32_t sz) const {
    return iniciado && DentroMuestras(sx, sz) ? coloresIluminados[IndiceMuestra(sx, sz)] : 0;
}

uint8_t CTerrenoVisual::DarBrillo(int32_t sx, int32_t sz) const {
    return iniciado && DentroMuestras(sx, sz) ? brillos[IndiceMuestra(sx, sz)] : 0;
}

int32_t CTerrenoVisual::DarIndiceMuestra(float x, float z) const {
    return iniciado && alturas ? alturas->DarIndiceMuestra(x, z) : -1;
}

void CTerrenoVisual::PonerColorBase(uint32_t color, int32_t sx, int32_t sz) {
    if (!iniciado || !DentroMuestras(sx, sz)) {
        return;
    }
    uint32_t& base = coloresBase[IndiceMuestra(sx, sz)];
    // Only the base colour changes here, with its alpha kept. The lit colour follows when the
    // sample is next lit, and coloresCambiados records that a change is pending.
    base = (base & 0xFF000000u) | (color & 0x00FFFFFFu);
    coloresCambiados = true;
}

void CTerrenoVisual::PonerColoresBloque(int32_t c0, int32_t r0, int32_t filas, int32_t columnas,
                                        const uint32_t* colores) {
    coloresCambiados = true;
    // The input has two samples per cell plus a closing one in each row. With two columns a row
    // holds 5.
    const int32_t paso = 2 * columnas + 1;
    for (int32_t i = 0; i < filas; i++) {
        for (int32_t j = 0; j < columnas; j++) {
            if (!DentroMapa(c0 + j, r0 + i)) {
                continue;
            }
            // Writes the cell's 3 x 3 samples, edges included; neighbours share an edge and write
            // the same input there. With two columns, j = 1, i = 0 and k = 5 give a = 2, b = 1 and
            // read colores[9].
            for (int32_t k = 0; k < 9; k++) {
                const int32_t a = k % 3, b = k / 3;
                PonerColorBase(colores[(2 * j + a) + (2 * i + b) * paso], 2 * (c0 + j) + a,
                               2 * (r0 + i) + b);
            }
        }
    }
}

// --- lighting ---

float CTerrenoVisual::DarLuzCelda(int32_t c, int32_t r) {
    TLuzCelda& luz = luces[static_cast<size_t>(r) * malla.ancho + c];
    // The light is worked out at most once per cell for each value of marco, since up to four
    // cells ask for it around a sample.
    if (luz.marca == marco) {
        return luz.valor;
    }
    // Only cells on the map's edge need their neighbours bounds-checked.
    const bool borde = c <= 0 || c >= malla.ancho - 1 || r <= 0 || r >= malla.alto - 1;
    int32_t suma = 0;
    int32_t peso = 0;
    for (int32_t dz = -1; dz <= 1; dz++) {
        for (int32_t dx = -1; dx <= 1; dx++) {
            if (borde && !DentroMapa(c + dx, r + dz)) {
                continue;
            }
            // The cell and its diagonals weigh 2, its sides 1.
            const int32_t w = (dx == 0) != (dz == 0) ? 1 : 2;
            const bool vista = (DarCelda(c + dx, r + dz).flags & kCeldaTerrenoVista) != 0;
            suma += vista ? w : 0;
            peso += w;
        }
    }
    // Maps the seen share onto 0.5 to 1, so unseen ground is dimmed to half and not to black.
    // Inside the map the weights add up to 14: if only the cell itself is seen, the result is (2 /
    // 14 + 1) / 2, about 0.57.
    luz.valor = (static_cast<float>(suma) / static_cast<float>(peso) + 1.0f) * 0.5f;
    luz.marca = marco;
    return luz.valor;
}

// The average light of the listed cells that lie inside the map.
float CTerrenoVisual::LuzMedia(const int32_t (*vecinas)[2], int n) {
    float suma = 0.0f;
    int dentro = 0;
    for (int i = 0; i < n; i++) {
        if (DentroMapa(vecinas[i][0], vecinas[i][1])) {
            suma += DarLuzCelda(vecinas[i][0], vecinas[i][1]);
            dentro++;
        }
    }
    return dentro > 0 ? suma / static_cast<float>(dentro) : 1.0f;
}

void CTerrenoVisual::IluminarMuestra(int32_t sx, int32_t sz, float luz, bool conNubes) {
    if (!DentroMuestras(sx, sz)) {
        return;
    }
    // The light is at most 1, so brillo fits a byte. A light of 0.5 gives 127, and a cloud shade
    // of 200 then lowers it to 99.
    uint32_t brillo = static_cast<uint32_t>(luz * 255.0f);
    if (conNubes) {
        brillo = (DarSombraNubes(sx, sz) * brillo) >> 8;
    }
    const size_t i = IndiceMuestra(sx, sz);
    coloresIluminados[i] = Iluminar(coloresBase[i], brillo);
    brillos[i] = static_cast<uint8_t>(brillo);
}

void CTerrenoVisual::CopiarMuestra(int32_t sx, int32_t sz, int32_t desdeX, int32_t desdeZ) {
    if (!DentroMuestras(sx, sz) || !DentroMuestras(desdeX, desdeZ)) {
        return;
    }
    coloresIluminados[IndiceMuestra(sx, sz)] = coloresIluminados[IndiceMuestra(desdeX, desdeZ)];
    brillos[IndiceMuestra(sx, sz)] = brillos[IndiceMuestra(desdeX, desdeZ)];
}

void CTerrenoVisual::IluminarCelda(int32_t c, int32_t r, bool conNubes, bool primeraFila) {
    if (!iniciado || !DentroMapa(c, r)) {
        return;
    }
    // A cell lights the four samples at columns 2c + 1 and 2c + 2 and rows 2r and 2r + 1. Each
    // takes the average of the cells that meet there, four at a corner and two on a side, which
    // smooths the steps between seen and unseen cells.
    const int32_t esquina[4][2] = {{c + 1, r}, {c, r}, {c + 1, r - 1}, {c, r - 1}};
    const int32_t abajo[2][2] = {{c, r}, {c, r - 1}};
    const int32_t lado[2][2] = {{c + 1, r}, {c, r}};
    const float propia = DarLuzCelda(c, r);
    IluminarMuestra(2 * c + 2, 2 * r, LuzMedia(esquina, 4), conNubes);
    IluminarMuestra(2 * c + 1, 2 * r, LuzMedia(abajo, 2), conNubes);
    IluminarMuestra(2 * c + 2, 2 * r + 1, LuzMedia(lado, 2), conNubes);
    IluminarMuestra(2 * c + 1, 2 * r + 1, propia, conNubes);
    const bool borde = c <= 0 || c >= malla.ancho - 1 || r <= 0 || r >= malla.alto - 1;
    // Column 0 belongs to no cell on its left, so the first column of cells lights it.
    if (c == 0) {
        IluminarMuestra(0, 2 * r, propia, conNubes);
        IluminarMuestra(0, 2 * r + 1, propia, conNubes);
    }
    // Likewise the map's closing row of samples has no further cell to light it.
    if (r == malla.alto - 1) {
        for (int32_t i = 0; i < 3; i++) {
            IluminarMuestra(2 * c + i, 2 * r + 2, propia, conNubes);
        }
    }
    // Row 2r + 2 normally belongs to the cell at r + 1. With primeraFila it is filled from this
    // cell's row 2r + 1, so it must come after those samples are lit; lighting the cell at r + 1
    // later replaces the copies.
    if (!borde && primeraFila) {
        CopiarMuestra(2 * c, 2 * r + 2, 2 * c + 1, 2 * r + 1);
        CopiarMuestra(2 * c + 1, 2 * r + 2, 2 * c + 1, 2 * r + 1);
        CopiarMuestra(2 * c + 2, 2 * r + 2, 2 * c + 2, 2 * r + 1);
    }
}

// --- clouds ---

void CTerrenoVisual::Actualizar() {
    for (int eje = 0; eje < 2; eje++) {
        // 65536 units are 256 texels, one full turn of the cloud map, so the wrap cannot be seen.
        // Only the previous offset is wrapped: 65530 plus 40 stays 65570 for this tick, so
        // blending between the two keeps moving forward.
        desplazamientoPrevio[eje] = desplazamientoNubes[eje] & 0xFFFF;
        // The offset grows by the speed's magnitude; PrepararNubes applies the sign.
        desplazamientoNubes[eje] = desplazamientoPrevio[eje] + std::abs(velocidadNubes[eje]);
    }
    intensidadPrevia = intensidadObjetivo;
}

void CTerrenoVisual::ConstruirTablaSombras() {
    for (int32_t i = 0; i < 256; i++) {
        // Cloud values are lifted toward full light as the intensity falls. At 255 the table
        // returns i itself, at 100 a value of 50 becomes 205, and at 0 every entry is 255.
        tablaSombras[i] = static_cast<uint8_t>(std::min(255, 255 - intensidadActual + i));
    }
}

void CTerrenoVisual::PrepararNubes(float t, bool sinNubes) {
    intensidadActual = static_cast<uint8_t>(static_cast<int32_t>(
        static_cast<float>(intensidadPrevia) * (1.0f - t) +
        static_cast<float>(intensidadObjetivo) * t));
    if (intensidadActual == 0 || sinNubes) {
        // One last relighting is requested when the clouds go away, to remove the shadows still in
        // the lit colours; after that nothing is asked for.
        if (nubesDibujadas) {
            nubesDibujadas = false;
            peticionIluminar = true;
        }
        return;
    }
    ConstruirTablaSombras();
    for (int eje = 0; eje < 2; eje++) {
        const auto dibujado = static_cast<int32_t>(
            static_cast<float>(desplazamientoPrevio[eje]) * (1.0f - t) +
            static_cast<float>(desplazamientoNubes[eje]) * t);
        // For a negative speed the offset is mirrored as its bitwise complement, so both the whole
        // texel and the fraction run backward. 300 becomes -301, which splits into texel -2 and
        // fraction 211.
        desplazamientoDibujado[eje] = velocidadNubes[eje] < 0 ? -dibujado - 1 : dibujado;
    }
    const int32_t fx = desplazamientoDibujado[0] & 255;
    const int32_t fz = desplazamientoDibujado[1] & 255;
    auto distancia = [](int32_t a, int32_t b) {
        return std::min(255, static_cast<int32_t>(std::sqrt(static_cast<float>(a * a + b * b))));
    };
    // Each of the four surrounding texels weighs 255 less its distance from the sampling point,
    // cut off at 255. At fraction (0, 0) the weights are 255, 0, 0, 0; at (128, 128) they are 74,
    // 75, 75, 76.
    pesos[0] = 255 - distancia(fx, fz);
    pesos[1] = 255 - distancia(255 - fx, fz);
    pesos[2] = 255 - distancia(fx, 255 - fz);
    pesos[3] = 255 - distancia(255 - fx, 255 - fz);
    // The sum varies with the fraction, 255 and 300 in those two cases, so the filter has to
    // divide by it.
    pesos[4] = pesos[0] + pesos[1] + pesos[2] + pesos[3];
    peticionIluminar = true;
    nubesDibujadas = true;
}

uint8_t CTerrenoVisual::DarSombraNubes(int32_t sx, int32_t sz) const {
    // Full light when there is no map or no weights yet, which also avoids a division by zero.
    if (mapaNubes.empty() || pesos[4] == 0) {
        return 255;
    }
    // One cloud texel covers one colour sample, and the mask repeats the map across the terrain in
    // both directions, negative offsets included.
    const int32_t tx = (sx + (desplazamientoDibujado[0] >> 8)) & 255;
    const int32_t tz = (sz + (desplazamientoDibujado[1] >> 8)) & 255;
    auto texel = [this](int32_t x, int32_t z) {
        return static_cast<int32_t>(mapaNubes[static_cast<size_t>((x & 255) + 256 * (z & 255))]);
    };
    const int32_t filtrado = (pesos[0] * texel(tx, tz) + pesos[1] * texel(tx + 1, tz) +
                              pesos[2] * texel(tx, tz + 1) + pesos[3] * texel(tx + 1, tz + 1)) /
                             pesos[4];
    return tablaSombras[filtrado & 255];
}

// --- ray query ---

bool CTerrenoVisual::IntersectarCelda(int32_t c, int32_t r, const TVector3& origen,
                                      const TVector3& direccion, float* mejor,
                                      TVector3* punto) const {
    const float cf = static_cast<float>(c), rf = static_cast<float>(r);
    // A cheap box test rejects most cells before nine heights are read and eight triangles tried.
    if (!CortaCaja(CrearVector3(cf, alturas->DarMinH(), rf),
                   CrearVector3(cf + 1.0f, alturas->DarAlturaCasilla(c, r), rf + 1.0f), origen,
                   direccion)) {
        return false;
    }
    TVector3 v[9];
    for (int32_t k = 0; k < 9; k++) {
        // The vertices run along z first and then along x, half a cell apart; the triangle indices
        // rely on this order.
        const int32_t i = k / 3, j = k % 3;
        v[k] = CrearVector3(cf + 0.5f * static_cast<float>(i),
                            alturas->DarAlturaMuestra(2 * c + i, 2 * r + j),
                            rf + 0.5f * static_cast<float>(j));
    }
    const uint16_t giros = DarCelda(c, r).flags;
    bool tocado = false;
    for (int cuadrante = 0; cuadrante < 4; cuadrante++) {
        // Each quadrant has two possible triangulations, and its own bit in the flags picks one,
        // so the query meets the same split the cell records.
        const int* t = kTriangulosCeldaTerreno[cuadrante][(giros >> cuadrante) & 1];
        for (int k = 0; k < 6; k += 3) {
            float distancia = 0.0f;
            if (CortaTriangulo(v[t[k]], v[t[k + 1]], v[t[k + 2]], origen, direccion, *mejor,
                               &distancia) &&
                distancia < *mejor) {
                *mejor = distancia;
                *punto = origen.Sumar(direccion.Escalar(distancia));
                tocado = true;
            }
        }
    }
    return tocado;
}

bool CTerrenoVisual::IntersectarRayo(const TVector3& origen, const TVector3& direccion,
                                     TVector3* punto, int32_t* columna, int32_t* fila) const {
    if (!iniciado || topeListado < kSinListado) {
        return false;
    }
    // The ground lies between these two horizontal planes, so the ray can only touch cells under
    // the stretch between its two crossings.
    TPlano base{CrearVector3(0.0f, 1.0f, 0.0f), -alturas->DarMinH()};
    TPlano techo{CrearVector3(0.0f, 1.0f, 0.0f), -topeListado};
    TVector3 p, q;
    if (!base.IntersectarRecta(origen, direccion, &p) ||
        !techo.IntersectarRecta(origen, direccion, &q)) {
        return false;
    }
    // The extra cell on each side covers truncation and rounding. Crossings at x = 3.2 and 7.9
    // search columns 2 to 8.
    const int32_t c0 = Truncar(std::min(p.x, q.x)) - 1;
    const int32_t c1 = Truncar(std::max(p.x, q.x)) + 1;
    const int32_t r0 = Truncar(std::min(p.z, q.z)) - 1;
    const int32_t r1 = Truncar(std::max(p.z, q.z)) + 1;
    float mejor = kDistanciaMaxima;
    TVector3 mejorPunto;
    int32_t mejorColumna = -1, mejorFila = -1;
    // Clamping to the map keeps the loops short even when a nearly level ray crosses the planes
    // far away.
    for (int32_t r = std::max(r0, 0); r <= std::min(r1, malla.alto - 1); r++) {
        for (int32_t c = std::max(c0, 0); c <= std::min(c1, malla.ancho - 1); c++) {
            // The best distance carries over from cell to cell, so a later cell counts only if it
            // is hit nearer and the scan order does not matter.
            if (IntersectarCelda(c, r, origen, direccion, &mejor, &mejorPunto)) {
                mejorColumna = c;
                mejorFila = r;
            }
        }
    }
    if (mejorColumna < 0) {
        return false;
    }
    // Each output may be null, and none is written on a miss.
    if (punto) {
        *punto = mejorPunto;
    }
    if (columna) {
        *columna = mejorColumna;
    }
    if (fila) {
        *fila = mejorFila;
    }
    return true;
}
