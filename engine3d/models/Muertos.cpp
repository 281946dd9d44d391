/*
 * Keeps the bodies of the dead and draws them, as flat pictures on the ground and as 3D meshes
 * held in their last pose. Init reads the definitions, loads their pictures and builds two fixed
 * pools; until it succeeds, Anyadir and Render do nothing. Pool entries are chained by index
 * through siguiente, which serves both the free list and the list in use. Render marks what is
 * visible and draws the shadows, then the flat pictures fading in, then the 3D bodies fading out,
 * giving back entries that are finished or long unseen. Its ages are measured with tiempoActual
 * and tiempoPrevio.
 */
#include "engine3d/models/Muertos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include "base/LectorDatos.h"
#include "base/Plano.h"
#include "base/SistemaFicheros.h"
#include "base/Texto.h"
#include "defs/LecturaDefiniciones.h"
#include "engine3d/models/InstanciaModelo.h"
#include "engine3d/models/MallasModelo.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/models/ObjetoGrafico.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/device/BufferVertices.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/Vista.h"
#include "render/textures/CacheTexturas.h"

namespace {

// The file table and the unit table draw their ids from this one enum, so an id means the same in
// both reading loops.
enum TPalabraMuertos : int32_t {
    MUE_UNIDAD = 0,
    MUE_TEXTURA_SOMBRAS,
    MUE_MOTOR,
    MUE_TEXTURA,
    MUE_TAM,
    MUE_OFFSET,
    MUE_TAM_SOMBRA,
    MUE_OFFSET_SOMBRA,
    MUE_ID_SOMBRA,
};

// Keywords outside a unit block.
constexpr TPalabraClave kPalabrasFichero[] = {
    {MUE_UNIDAD, "*UNIDAD"},
    {MUE_TEXTURA_SOMBRAS, "*TEXTURA_SOMBRAS"},
};
// Keywords inside a unit block; LeerUnidad has a case for each.
constexpr TPalabraClave kPalabrasUnidad[] = {
    {MUE_MOTOR, "*MOTOR"},           {MUE_TEXTURA, "*TEXTURA"},
    {MUE_TAM, "*TAM"},               {MUE_OFFSET, "*OFFSET"},
    {MUE_TAM_SOMBRA, "*TAM_SOMBRA"}, {MUE_OFFSET_SOMBRA, "*OFFSET_SOMBRA"},
    {MUE_ID_SOMBRA, "*ID_SOMBRA"},
};

// Shadow keywords seen in a block: all three make a shadow.
constexpr uint32_t kVistoTamSombra = 0x1;
constexpr uint32_t kVistoOffsetSombra = 0x2;
constexpr uint32_t kVistoIdSombra = 0x4;
// 0x1 | 0x2 | 0x4 = 0x7; LeerUnidad compares the bits it has gathered with this whole value.
constexpr uint32_t kSombraCompleta = kVistoTamSombra | kVistoOffsetSombra | kVistoIdSombra;

// Blended by source alpha, alpha-tested, linear filtering.
constexpr uint32_t kEstadoMuertos = 0x210022;
// Full alpha: shadow quads are drawn with it unchanged, while the flat bodies have their alpha
// byte replaced as they fade in.
constexpr uint32_t kBlanco = 0xFFFFFFFF;
// A quarter of the texture's side, to go with the four columns: 4 * 0.25 = 1.
constexpr float kLadoCeldaAtlas = 0.25f;
constexpr int32_t kColumnasAtlas = 4;
// A squared distance, compared without a square root: 0.16 is 0.4 units.
constexpr float kDistanciaPlano2 = 0.16f;
// 1 / 2000, so a fade lasts two seconds.
constexpr float kFundidoPorMs = 0.0005f;
// The shadows get the smaller push and the flat bodies the larger one, so a body's picture comes
// out in front of a shadow lying at the same height.
constexpr float kCercaSombras = 0.05f;
constexpr float kCercaPlanos = 0.1f;
constexpr float kMargenVista = 1.0f;
// The bucket for bodies that are not vertex-animated. Buckets are indexed directly, so the first
// such body makes the table grow to 256 entries.
constexpr int32_t kCuboSinTextura = 255;
constexpr uint32_t kVerticesQuad = 4;
constexpr uint32_t kIndicesQuad = 6;
// Positions beyond this are no map point: they get no visibility offset.
constexpr float kMaximaCoordenada = 1.0e6f;

// "FX\<name>" into the path, or false (path left empty) for a name that is too long or would
// climb out of the data root.
bool RutaImagen(const char* nombre, char (&ruta)[kTamRutaMuerto]) {
    ruta[0] = '\0';
    char completa[kTamRutaMuerto];
    char absoluta[1024];
    const int n = std::snprintf(completa, sizeof completa, "FX\\%s", nombre);
    // snprintf returns the length it needed, so n at or above the size means the path was cut.
    // That is tested before RutaBajoRaiz gets to see the cut text.
    if (nombre[0] == '\0' || n < 0 || n >= int(sizeof completa) || EsRutaAbsoluta(nombre) ||
        RutaBajoRaiz(completa, absoluta, sizeof absoluta) != 0) {
        AvisarDefinicion("Def\\muertos.dat: imagen no valida: %s", nombre);
        return false;
    }
    std::memcpy(ruta, completa, size_t(n) + 1);
    return true;
}

// A name that is missing or refused leaves the path empty, and CargarTexturas then passes over
// that picture instead of failing.
void LeerImagen(CLectorDatos& lector, char (&ruta)[kTamRutaMuerto]) {
    char nombre[kTamTokenLector];
    nombre[0] = '\0';
    lector.LeerToken(nombre, sizeof nombre, false);
    (void)RutaImagen(nombre, ruta);
}

// The components start at zero, so one that the reader does not fill counts as 0.
TVector3 LeerVector(CLectorDatos& lector) {
    float v[3] = {0.0f, 0.0f, 0.0f};
    lector.LeerVector3(v);
    return CrearVector3(v[0], v[1], v[2]);
}

void LeerMitades(CLectorDatos& lector, float* ancho, float* fondo) {
    float v[2] = {0.0f, 0.0f};
    lector.LeerVector2(v);
    *ancho = v[0];
    *fondo = v[1];
}

// Fills one definition from its block. The keywords may come in any order, and a repeated one
// overwrites the earlier value.
void LeerUnidad(CLectorDatos& bloque, TDefinicionMuerto* d) {
    uint32_t sombra = 0;
    int32_t id = 0;
    while (bloque.SiguientePalabraClave(&id)) {
        char valor[kTamTokenLector];
        switch (id) {
            case MUE_MOTOR:
                valor[0] = '\0';
                bloque.LeerToken(valor, sizeof valor, false);
                CopiarTextoCortado(d->motor, sizeof d->motor, valor);
                break;
            case MUE_TEXTURA:
                // The number of the first image stands before the picture's name, so the two reads
                // must stay in this order.
                bloque.LeerEntero(&d->primeraImagen, 0);
                LeerImagen(bloque, d->textura);
                break;
            case MUE_TAM: LeerMitades(bloque, &d->mitadAncho, &d->mitadFondo); break;
            case MUE_OFFSET: d->offset = LeerVector(bloque); break;
            case MUE_TAM_SOMBRA:
                LeerMitades(bloque, &d->mitadAnchoSombra, &d->mitadFondoSombra);
                sombra |= kVistoTamSombra;
                break;
            case MUE_OFFSET_SOMBRA:
                d->offsetSombra = LeerVector(bloque);
                sombra |= kVistoOffsetSombra;
                break;
            case MUE_ID_SOMBRA:
                bloque.LeerEntero(&d->idSombra, 0);
                sombra |= kVistoIdSombra;
                break;
            default: break;
        }
    }
    // A size and an id without an offset give 0x5, not 0x7, and the unit has no shadow.
    d->conSombra = sombra == kSombraCompleta;
}

// Replaces the top byte and keeps the colour: white with alpha 63 becomes 0x3FFFFFFF. alfa must
// lie within 0 to 255.
uint32_t ConAlfa(uint32_t color, int32_t alfa) {
    return uint32_t(alfa) << 24 | (color & 0xFFFFFF);
}

// The fraction of the fade that has passed, 0 to 1.
float Fundido(int32_t ahora, int32_t creacion) {
    // Subtracted in 64 bits, so distant times cannot overflow. 500 ms give 0.25; from 2000 ms on
    // the result stays at 1, and a creation time later than now gives 0.
    const float t = float(int64_t(ahora) - int64_t(creacion)) * kFundidoPorMs;
    return std::clamp(t, 0.0f, 1.0f);
}

// Pushes the view's near plane out for a pass and puts it back when the pass ends.
class CEmpujeCerca {
public:
    // A larger near plane lowers the projected depth of the same point, which brings the pass in
    // front of ground at the same place. With the far plane at 100, a point at distance 10 has
    // depth 0.909 for a near plane of 1 and 0.900 for 1.1.
    CEmpujeCerca(CRenderContext* contexto, float delta)
        : vista(contexto->DarVista()), dispositivo(contexto->DarRenderDevice()) {
        cerca = vista->DarCerca();
        lejos = vista->DarLejos();
        Poner(cerca + delta);
    }
    // Puts back the value it read instead of subtracting delta, so no rounding error builds up
    // from frame to frame.
    ~CEmpujeCerca() { Poner(cerca); }
    // A copy would restore the near plane a second time when destroyed, perhaps in the middle of
    // another pass.
    CEmpujeCerca(const CEmpujeCerca&) = delete;
    CEmpujeCerca& operator=(const CEmpujeCerca&) = delete;

private:
    void Poner(float nueva) {
        vista->PonerCercaLejos(nueva, lejos);
        // The device is given the view's projection at each change; changing the view alone would
        // not reach the drawing.
        dispositivo->PonerMatrizProyeccion(vista->DarProyeccion());
    }

    CVista* vista;
    CRenderDevice* dispositivo;
    float cerca = 0.0f;
    float lejos = 0.0f;
};

// Draws the quads in batches of kQuadsLoteMuertos with the state already set; a batch that
// cannot be locked is left out.
void DibujarQuads(CRenderDevice* dispositivo, const std::vector<TQuadMuerto>& quads) {
    plat::GfxDevice* gfx = dispositivo->DarDispositivo();
    for (size_t inicio = 0; inicio < quads.size(); inicio += kQuadsLoteMuertos) {
        // The last batch takes what is left over.
        const auto n = uint32_t(std::min(quads.size() - inicio, size_t(kQuadsLoteMuertos)));
        void* datos = nullptr;
        CBufferVertices* bloqueado = nullptr;
        if (dispositivo->BloquearVertices(kFormatoXyzColorTex, n * kVerticesQuad, &datos,
                                          &bloqueado) != 0) {
            continue;
        }
        // Copies whole quads, so TQuadMuerto must be exactly four vertices laid out as
        // kFormatoXyzColorTex, with nothing else in it.
        std::memcpy(datos, &quads[inicio], n * sizeof(TQuadMuerto));
        plat::GfxVertexBuffer* buffer = nullptr;
        // The index list is shared and starts at vertex 0 for each batch, six indices to a quad's
        // four vertices, so it must cover kQuadsLoteMuertos quads.
        if (dispositivo->DesbloquearVertices(bloqueado, &buffer) == 0) {
            (void)gfx->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList, *buffer, 0,
                                              n * kVerticesQuad, dispositivo->DarIndicesQuads(),
                                              n * kIndicesQuad, 0);
        }
    }
}

// The box of the view's ground footprint, x and z.
struct THuella {
    float minimo[2];
    float maximo[2];
};

// The view's ground footprint: the far corners' rays onto the ground plane, the box around
// them. None when a ray runs parallel to the plane (no footprint: everything counts as in view).
std::optional<THuella> Huella(CRenderContext* contexto, const TMallaTerreno& malla) {
    const CVista* vista = contexto->DarVista();
    const TMatriz4& inversa = vista->DarVistaInversa();
    // The translation of the inverse view matrix is the eye's position in the world.
    const TVector3 ojo = CrearVector3(inversa.m[12], inversa.m[13], inversa.m[14]);
    TVector3 esquinas[4];
    vista->DarEsquinasLejanas(esquinas);
    const TPlano suelo{malla.normal, malla.d};
    constexpr float kMayor = std::numeric_limits<float>::max();
    // Starts inside out, so the first point sets all four bounds.
    THuella huella{{kMayor, kMayor}, {-kMayor, -kMayor}};
    for (const TVector3& esquina : esquinas) {
        TVector3 punto;
        if (!suelo.IntersectarRecta(ojo, esquina.Restar(ojo).Normalizado(0.000001f), &punto)) {
            return std::nullopt;
        }
        huella.minimo[0] = std::min(huella.minimo[0], punto.x);
        huella.minimo[1] = std::min(huella.minimo[1], punto.z);
        huella.maximo[0] = std::max(huella.maximo[0], punto.x);
        huella.maximo[1] = std::max(huella.maximo[1], punto.z);
    }
    return huella;
}

// Whether the quad's box meets the footprint grown by a unit.
bool QuadEnHuella(const TQuadMuerto& quad, const THuella& huella) {
    float qmin[2] = {quad.v[0].x, quad.v[0].z}, qmax[2] = {quad.v[0].x, quad.v[0].z};
    for (const TVerticeTextura& v : quad.v) {
        qmin[0] = std::min(qmin[0], v.x);
        qmin[1] = std::min(qmin[1], v.z);
        qmax[0] = std::max(qmax[0], v.x);
        qmax[1] = std::max(qmax[1], v.z);
    }
    for (int eje = 0; eje < 2; eje++) {
        // One axis with a gap is enough to reject. If the footprint begins at x = 10, a quad
        // ending at 8.5 is out, because 9 > 8.5, and one ending at 9.2 stays.
        if (huella.minimo[eje] - kMargenVista > qmax[eje] ||
            huella.maximo[eje] + kMargenVista < qmin[eje]) {
            return false;
        }
    }
    return true;
}

// Where (x, z) lies among the half-cell visibility bytes of a map that wide; -1 off the grid.
int32_t Desplazamiento(const TVector3& posicion, int32_t anchoMapa) {
    // Written as negated ranges so that a NaN, which fails both comparisons, also gives -1 before
    // the conversion to an integer.
    if (anchoMapa <= 0 || !(posicion.x >= 0.0f && posicion.x < kMaximaCoordenada) ||
        !(posicion.z >= 0.0f && posicion.z < kMaximaCoordenada)) {
        return -1;
    }
    // Truncates to the cell and doubles both coordinates to reach its sample. On a map 64 wide a
    // row has 129 samples: (3.7, 2.2) gives (129 * 2 + 3) * 2 = 522, which is row 4, column 6.
    const int64_t valor =
        (int64_t(2 * int64_t(anchoMapa) + 1) * int64_t(posicion.z) + int64_t(posicion.x)) * 2;
    return valor <= std::numeric_limits<int32_t>::max() ? int32_t(valor) : -1;
}

// The body's first texture slots into its mesh's first sub-meshes.
template <class TMalla>
void PonerTexturas(TMalla& malla, const TMuerto3D& muerto, size_t huecos) {
    // Writes into the mesh itself, which other bodies may share, so it has to run just before each
    // draw. huecos must not exceed the size of the body's texture table.
    for (size_t s = 0; s < malla.submallas.size() && s < huecos; s++) {
        malla.submallas[s].estado.textura0 = muerto.texturas[s];
    }
}

}  // namespace

// --- start and end ---

int32_t CMuertos::Init(const char* fichero, CCacheTexturas* cache) {
    // Starting again drops the earlier bodies first. The definitions must be read before their
    // textures are loaded, and a failure in either step ends in the same empty state as End, with
    // 1 returned.
    End();
    if (!cache || LeerFichero(fichero) != 0 || CargarTexturas(cache) != 0) {
        End();
        return 1;
    }
    CrearPools();
    tiempoPrevio = -1;
    tiempoActual = -1;
    iniciado = true;
    return 0;
}

// The definitions and the bodies go together, because 3D bodies hold pointers into definiciones.
// The pictures came from the cache and are just forgotten here.
void CMuertos::End() {
    definiciones.clear();
    planos.clear();
    muertos3D.clear();
    libresPlanos = libres3D = -1;
    usadosPlanos = usados3D = 0;
    listasHuecos.clear();
    texturasHuecos.clear();
    cubos.clear();
    cubosUsados.clear();
    texturaSombras = nullptr;
    rutaSombras[0] = '\0';
    iniciado = false;
}

int32_t CMuertos::LeerFichero(const char* fichero) {
    CLectorDatos lector;
    if (!fichero || lector.Abrir(fichero, false) != 0 ||
        !lector.RegistrarPalabrasClave(kPalabrasFichero, int(std::size(kPalabrasFichero)))) {
        return 1;
    }
    int32_t id = 0;
    while (lector.SiguientePalabraClave(&id)) {
        if (id == MUE_TEXTURA_SOMBRAS) {
            LeerImagen(lector, rutaSombras);
            continue;
        }
        if (id != MUE_UNIDAD) {
            continue;
        }
        CLectorDatos bloque;
        // The block reader works on top of the outer one, so the unit's keywords are registered
        // apart from the file's.
        if (bloque.AbrirBloque(&lector) != 0 ||
            !bloque.RegistrarPalabrasClave(kPalabrasUnidad, int(std::size(kPalabrasUnidad)))) {
            return 1;
        }
        // Definitions past the table's room are read over and dropped.
        TDefinicionMuerto definicion;
        LeerUnidad(bloque, &definicion);
        bloque.Cerrar(true);
        if (int32_t(definiciones.size()) < kMaxDefinicionesMuerto) {
            definiciones.push_back(definicion);
        }
    }
    lector.Cerrar(false);
    return 0;
}

// Each distinct picture takes the next texture slot; a picture that does not load fails the
// start. The shadow picture is optional.
int32_t CMuertos::CargarTexturas(CCacheTexturas* cache) {
    for (TDefinicionMuerto& d : definiciones) {
        if (d.textura[0] == '\0') {
            continue;
        }
        if (cache->CargarTextura(d.textura, false, false, &d.imagen, false) != 0) {
            return 1;
        }
        // Equal pictures share a slot: A, B, A give 0, 1, 0. For a new picture the search ends at
        // the current size, which is the very index that push_back fills next.
        const auto it = std::find(texturasHuecos.begin(), texturasHuecos.end(), d.imagen);
        d.hueco = int32_t(it - texturasHuecos.begin());
        if (it == texturasHuecos.end()) {
            texturasHuecos.push_back(d.imagen);
        }
    }
    // One empty list per slot, parallel to texturasHuecos.
    listasHuecos.assign(texturasHuecos.size(), -1);
    if (rutaSombras[0] != '\0' &&
        cache->CargarTextura(rutaSombras, false, false, &texturaSombras, false) != 0) {
        // With a null texture AnyadirMuerto3D gives its bodies no shadow, so the rest works
        // without the picture.
        texturaSombras = nullptr;
    }
    return 0;
}

void CMuertos::CrearPools() {
    // The pools get their full size here and do not grow afterwards, so references and indices to
    // entries stay good while bodies are added and removed.
    planos.assign(size_t(kTamPoolMuertos), TMuertoPlano{});
    muertos3D.assign(size_t(kTamPoolMuertos), TMuerto3D{});
    for (int32_t i = 0; i < kTamPoolMuertos; i++) {
        // Chains the entries into the free list: a pool of three would hold 1, 2, -1, with the
        // head at 0.
        const int32_t siguiente = i + 1 < kTamPoolMuertos ? i + 1 : -1;
        planos[size_t(i)].siguiente = siguiente;
        muertos3D[size_t(i)].siguiente = siguiente;
    }
    libresPlanos = 0;
    libres3D = 0;
    usadosPlanos = 0;
    usados3D = 0;
    cubos.clear();
    cubosUsados.clear();
}

// The match is exact, upper and lower case included, and the first definition wins if a name is
// repeated. The pointer holds until the next Init or End.
const TDefinicionMuerto* CMuertos::BuscarDefinicion(const char* motor) const {
    if (!motor) {
        return nullptr;
    }
    for (const TDefinicionMuerto& d : definiciones) {
        if (std::strcmp(d.motor, motor) == 0) {
            return &d;
        }
    }
    return nullptr;
}

// --- adding ---

void CMuertos::ConstruirQuad(const TMatriz4& matriz, float mitadAncho, float mitadFondo,
                             const TVector3& offset, int32_t imagen, TQuadMuerto* quad) {
    // The corners go round the quad in order, in the body's own space at height 0. The offset is
    // added before the matrix, so it turns with the body.
    const float esquinas[4][2] = {{-mitadAncho, mitadFondo},
                                  {mitadAncho, mitadFondo},
                                  {mitadAncho, -mitadFondo},
                                  {-mitadAncho, -mitadFondo}};
    // The picture is a grid of four columns counted by rows: image 6 is column 2, row 1, and
    // covers u from 0.5 to 0.75 and v from 0.25 to 0.5.
    const float u = float(imagen % kColumnasAtlas) * kLadoCeldaAtlas;
    const float v = float(imagen / kColumnasAtlas) * kLadoCeldaAtlas;
    const float us[4] = {u, u + kLadoCeldaAtlas, u + kLadoCeldaAtlas, u};
    const float vs[4] = {v, v, v + kLadoCeldaAtlas, v + kLadoCeldaAtlas};
    for (int k = 0; k < 4; k++) {
        TVector3 punto;
        CrearVector3(esquinas[k][0], 0.0f, esquinas[k][1]).Sumar(offset).TransformarPunto(matriz,
                                                                                          &punto);
        quad->v[k] = TVerticeTextura{punto.x, punto.y, punto.z, kBlanco, us[k], vs[k]};
    }
}

// Returns 1 when the system is not started or the motor has no definition. A full pool, or a flat
// body already close by, still returns 0 though nothing is added.
int32_t CMuertos::Anyadir(const char* motor, int32_t variante, const TCuaternion& orientacion,
                          const TVector3& posicion, CObjetoGrafico* objeto, int32_t anchoMapa) {
    const TDefinicionMuerto* definicion = BuscarDefinicion(motor);
    if (!iniciado || !definicion) {
        return 1;
    }
    // With an object the body takes its pose and place from the instance, and the orientacion and
    // posicion arguments are not used.
    if (objeto) {
        const TVector3 punto = objeto->DarInstancia().DarTransformacion().posicion;
        AnyadirMuerto3D(*definicion, variante, objeto, Desplazamiento(punto, anchoMapa));
        return 0;
    }
    if (definicion->hueco >= 0 && !PlanoCerca(posicion)) {
        TMatriz4 matriz;
        matriz.DesdeCuaternion(orientacion, posicion);
        AnyadirPlano(*definicion, matriz, definicion->primeraImagen + variante, posicion,
                     Desplazamiento(posicion, anchoMapa), nullptr);
    }
    return 0;
}

void CMuertos::AnyadirMuerto3D(const TDefinicionMuerto& definicion, int32_t variante,
                               CObjetoGrafico* objeto, int32_t desplazamiento) {
    if (libres3D < 0) {
        return;
    }
    const int32_t indice = libres3D;
    TMuerto3D& muerto = muertos3D[size_t(indice)];
    // The free list's next link is read before the entry is reset, since the reset wipes it.
    libres3D = muerto.siguiente;
    usados3D++;
    muerto = TMuerto3D{};
    LlenarMuerto3D(muerto, objeto);
    muerto.variante = variante;
    muerto.definicion = &definicion;
    muerto.creacion = tiempoActual;
    // The time out of sight counts from the last drawn frame, so a new body has the whole delay
    // before it can be dropped.
    muerto.ultimoVisto = tiempoPrevio;
    muerto.desplazamiento = desplazamiento;
    const CInstanciaModelo& instancia = objeto->DarInstancia();
    // Vertex-animated bodies are grouped by the index of their first texture, moved up by one: an
    // index of -1 goes to bucket 0. The maximum keeps a lower value from becoming a negative
    // index.
    const int32_t cubo = muerto.tipo == kMallaAnimada
                             ? std::max(instancia.DarIndiceHueco(0) + 1, 0)
                             : kCuboSinTextura;
    MeterEnCubo(indice, cubo);
    // Made before the flat picture, because AnyadirPlano copies the shadow from this entry. The
    // flat body thus keeps it after the 3D one has gone.
    if (texturaSombras && definicion.conSombra) {
        ConstruirQuad(muerto.matriz, definicion.mitadAnchoSombra, definicion.mitadFondoSombra,
                      definicion.offsetSombra, definicion.idSombra, &muerto.sombra);
        muerto.conSombra = true;
    }
    // If another flat body lies close to the centre, this one gets no picture and leaves nothing
    // behind once it has faded.
    if (definicion.hueco >= 0 && !PlanoCerca(muerto.centro)) {
        AnyadirPlano(definicion, muerto.matriz, definicion.primeraImagen, muerto.centro,
                     desplazamiento, &muerto);
    }
}

// The object's last pose: the vertex track and frame of a vertex-animated mesh, the bone
// matrices of an animated bone skin, its transform, textures and centre.
void CMuertos::LlenarMuerto3D(TMuerto3D& muerto, CObjetoGrafico* objeto) {
    CInstanciaModelo& instancia = objeto->DarInstancia();
    const TAnimacion* animacion = instancia.DarAnimacion();
    // The pose is worked out first, because the bone matrices copied below come from it.
    if (animacion) {
        instancia.CalcularPose();
    }
    const TObjetoModelo* mostrado = instancia.DarObjetoMostrado();
    muerto.tipo = instancia.DarTipoObjeto();
    // The mesh is borrowed from the model's object, which must stay in memory for as long as the
    // body is in the pool.
    muerto.malla = mostrado ? mostrado->malla.get() : nullptr;
    if (animacion && muerto.tipo == kMallaAnimada) {
        muerto.pista = animacion->DarPistaVertices(instancia.DarObjeto());
    }
    muerto.frame = animacion ? animacion->numFrames : 0;
    const TTransformacion& transformacion = instancia.DarTransformacion();
    muerto.matriz.DesdeTransformacion(transformacion);
    // Copied here so that later texture changes on the object do not reach the body.
    for (int32_t hueco = 0; hueco < kHuecosTextura; hueco++) {
        muerto.texturas[hueco] = instancia.DarTexturaHueco(hueco);
    }
    const bool conCentro = muerto.malla &&
                           (muerto.tipo == kMallaAnimada || muerto.tipo == kMallaHuesos);
    // These two kinds use the mesh's centre, carried into the world, for the visibility sphere and
    // for the flat picture's distance test. The others fall back to the object's position.
    if (conCentro) {
        muerto.malla->centro.Transformar(transformacion, &muerto.centro);
    } else {
        muerto.centro = transformacion.posicion;
    }
    if (animacion && muerto.tipo == kMallaHuesos) {
        // The matrices are already in world space, so the body can be drawn without the instance.
        // A skin without an animation keeps this list empty.
        muerto.huesos.resize(size_t(instancia.DarNumHuesos()));
        for (int32_t i = 0; i < instancia.DarNumHuesos(); i++) {
            muerto.huesos[size_t(i)].DesdeTransformacion(instancia.DarMundoHueso(i));
        }
    }
}

bool CMuertos::PlanoCerca(const TVector3& punto) const {
    // Looks through the lists of every picture, since two different pictures may not overlap
    // either. Height counts as well: 0.3 in x and 0.2 in z give 0.13, which is under 0.16 and
    // therefore close.
    for (int32_t cabeza : listasHuecos) {
        for (int32_t i = cabeza; i >= 0; i = planos[size_t(i)].siguiente) {
            if (planos[size_t(i)].posicion.Restar(punto).ModuloCuadrado() <= kDistanciaPlano2) {
                return true;
            }
        }
    }
    return false;
}

// Takes the head of the free list, or gives -1 when the pool is used up. The entry's siguiente
// still points into the free list until the caller links it elsewhere.
int32_t CMuertos::TomarPlano() {
    const int32_t indice = libresPlanos;
    if (indice >= 0) {
        libresPlanos = planos[size_t(indice)].siguiente;
        usadosPlanos++;
    }
    return indice;
}

// Puts the entry at the head, so a list runs from newest to oldest.
void CMuertos::EnlazarPlano(int32_t indice, int32_t hueco) {
    planos[size_t(indice)].siguiente = listasHuecos[size_t(hueco)];
    listasHuecos[size_t(hueco)] = indice;
}

// The definition must have a texture slot; both callers check that hueco is not negative. When the
// pool is full the picture is left out without notice.
void CMuertos::AnyadirPlano(const TDefinicionMuerto& definicion, const TMatriz4& matriz,
                            int32_t imagen, const TVector3& posicion, int32_t desplazamiento,
                            const TMuerto3D* origen) {
    const int32_t indice = TomarPlano();
    if (indice < 0) {
        return;
    }
    TMuertoPlano& plano = planos[size_t(indice)];
    plano = TMuertoPlano{};
    ConstruirQuad(matriz, definicion.mitadAncho, definicion.mitadFondo, definicion.offset, imagen,
                  &plano.quad);
    // A flat body added without a 3D one has no origin, and so no shadow.
    if (origen) {
        plano.sombra = origen->sombra;
        plano.conSombra = origen->conSombra;
    }
    plano.posicion = posicion;
    plano.ultimoDibujo = tiempoPrevio;
    plano.creacion = tiempoActual;
    plano.desplazamiento = desplazamiento;
    // Linked last: the reset above would have wiped the link.
    EnlazarPlano(indice, definicion.hueco);
}

void CMuertos::MeterEnCubo(int32_t indice, int32_t cubo) {
    // Grows the table on demand. The reference to the bucket is taken afterwards, as growing may
    // move the buckets.
    if (size_t(cubo) >= cubos.size()) {
        cubos.resize(size_t(cubo) + 1);
    }
    TCubo& destino = cubos[size_t(cubo)];
    // An empty bucket enters the used list and remembers its place there, so QuitarMuerto3D can
    // take it out without a search.
    if (destino.primero < 0) {
        destino.posicionUsado = int32_t(cubosUsados.size());
        cubosUsados.push_back(cubo);
    }
    muertos3D[size_t(indice)].siguiente = destino.primero;
    muertos3D[size_t(indice)].cubo = cubo;
    destino.primero = indice;
}

// Unlinks the corpse from its bucket (an emptied bucket leaves the used list, its last entry
// taking the place) and frees it.
void CMuertos::QuitarMuerto3D(int32_t indice) {
    TMuerto3D& muerto = muertos3D[size_t(indice)];
    TCubo& cubo = cubos[size_t(muerto.cubo)];
    // Follows the address of the link itself, so the first entry and a later one are removed in
    // the same way. The body must be in its bucket, or the walk would not end properly.
    int32_t* enlace = &cubo.primero;
    while (*enlace != indice) {
        enlace = &muertos3D[size_t(*enlace)].siguiente;
    }
    *enlace = muerto.siguiente;
    if (cubo.primero < 0) {
        const int32_t ultimo = cubosUsados.back();
        // With used buckets 3, 7, 9, emptying bucket 3 leaves 9, 7 and gives bucket 9 position 0.
        // If the emptied bucket is itself the last, it is written over itself, and so its position
        // becomes -1 only after the removal.
        cubosUsados[size_t(cubo.posicionUsado)] = ultimo;
        cubos[size_t(ultimo)].posicionUsado = cubo.posicionUsado;
        cubosUsados.pop_back();
        cubo.posicionUsado = -1;
    }
    // The reset also releases the bone matrices. The link to the free list has to be written after
    // it.
    muerto = TMuerto3D{};
    muerto.siguiente = libres3D;
    libres3D = indice;
    usados3D--;
}

// --- drawing ---

bool CMuertos::Visto(int32_t desplazamiento, const TMallaTerreno& malla) const {
    // A body with offset -1, or a terrain without visibility bytes, counts as unseen, so such a
    // body is dropped after its hidden time. A map of 64 by 64 has 129 * 129 = 16641 samples.
    const int64_t muestras = int64_t(2 * malla.ancho + 1) * int64_t(2 * malla.alto + 1);
    return malla.brillos && desplazamiento >= 0 && desplazamiento < muestras &&
           malla.brillos[desplazamiento] > kUmbralVisibleMuerto;
}

void CMuertos::Render(CRenderContext* contexto, const TMallaTerreno& malla, int32_t opciones) {
    if (!iniciado || !contexto || !contexto->DarRenderDevice() || !contexto->DarVista()) {
        return;
    }
    if (usadosPlanos == 0 && usados3D == 0) {
        // The clock moves on with nothing to draw, too. Otherwise the next body would start from
        // an old time and could be taken at once for one long out of sight.
        tiempoPrevio = tiempoActual;
        return;
    }
    // Both drawing passes read the visible flags, so the marking goes first. tiempoPrevio is moved
    // last because the passes still measure against the previous frame.
    MarcarVisibles(contexto, malla, opciones);
    DibujarPlanos(contexto);
    DibujarMuertos3D(contexto);
    tiempoPrevio = tiempoActual;
}

// Sets every corpse's visible flag for this frame and draws the shadows of the visible ones.
void CMuertos::MarcarVisibles(CRenderContext* contexto, const TMallaTerreno& malla,
                              int32_t opciones) {
    const std::optional<THuella> huella =
        (opciones & kMuertosSinTestVista) == 0 ? Huella(contexto, malla) : std::nullopt;
    std::vector<TQuadMuerto> sombras;
    for (int32_t cabeza : listasHuecos) {
        for (int32_t i = cabeza; i >= 0; i = planos[size_t(i)].siguiente) {
            TMuertoPlano& plano = planos[size_t(i)];
            const bool enVista = !huella || QuadEnHuella(plano.quad, *huella);
            plano.visible = enVista && Visto(plano.desplazamiento, malla);
            if (plano.visible && plano.conSombra) {
                sombras.push_back(plano.sombra);
            }
        }
    }
    for (int32_t cubo : cubosUsados) {
        for (int32_t i = cubos[size_t(cubo)].primero; i >= 0; i = muertos3D[size_t(i)].siguiente) {
            TMuerto3D& muerto = muertos3D[size_t(i)];
            // A 3D body is tested by its bounding sphere instead of the footprint; one without a
            // mesh is not visible.
            const bool enVista =
                muerto.malla &&
                contexto->TestEsfera(muerto.centro, muerto.malla->radio) != kVisibleFuera;
            muerto.visible = enVista && Visto(muerto.desplazamiento, malla);
            if (muerto.visible && muerto.conSombra) {
                sombras.push_back(muerto.sombra);
            }
        }
    }
    if (sombras.empty()) {
        return;
    }
    CRenderDevice* dispositivo = contexto->DarRenderDevice();
    dispositivo->PonerEstado({texturaSombras, nullptr, kEstadoMuertos});
    // The push lasts until the function returns, so the shadows have to be drawn inside this
    // scope.
    CEmpujeCerca empuje(contexto, kCercaSombras);
    // The quads' corners are already in world space, so no world matrix may be applied to them.
    dispositivo->QuitarMatrizMundo();
    DibujarQuads(dispositivo, sombras);
}

// The visible flat corpses fading in, slot by slot; one out of sight for too long is freed.
void CMuertos::DibujarPlanos(CRenderContext* contexto) {
    CRenderDevice* dispositivo = contexto->DarRenderDevice();
    CEmpujeCerca empuje(contexto, kCercaPlanos);
    dispositivo->QuitarMatrizMundo();
    std::vector<TQuadMuerto> quads;
    for (size_t hueco = 0; hueco < listasHuecos.size(); hueco++) {
        quads.clear();
        // Holds the address of the link that leads to the current entry, so an entry can be
        // unlinked without knowing the one before it.
        int32_t* enlace = &listasHuecos[hueco];
        while (*enlace >= 0) {
            const int32_t i = *enlace;
            TMuertoPlano& plano = planos[size_t(i)];
            if (plano.visible) {
                // 500 ms after creation the alpha is int(0.25 * 255) = 63, and from two seconds on
                // it is 255.
                const auto alfa = int32_t(Fundido(tiempoActual, plano.creacion) * 255.0f);
                // The colour is changed on a copy; the stored quad stays white.
                TQuadMuerto quad = plano.quad;
                for (TVerticeTextura& v : quad.v) {
                    v.color = ConAlfa(v.color, alfa);
                }
                quads.push_back(quad);
                plano.ultimoDibujo = tiempoPrevio;
            } else if (int64_t(tiempoPrevio) - plano.ultimoDibujo >= kMsMuertoPlanoOculto) {
                *enlace = plano.siguiente;
                // The list has already been joined past this entry, so its own link is free to
                // lead into the free list.
                plano.siguiente = libresPlanos;
                libresPlanos = i;
                usadosPlanos--;
                // The link now leads to the next entry. Going through this entry's siguiente
                // instead would wander into the free list.
                continue;
            }
            enlace = &plano.siguiente;
        }
        if (!quads.empty()) {
            // One texture per slot, so a single state covers all its quads.
            dispositivo->PonerEstado({texturasHuecos[hueco], nullptr, kEstadoMuertos});
            DibujarQuads(dispositivo, quads);
        }
    }
}

void CMuertos::DibujarMuertos3D(CRenderContext* contexto) {
    // Removing may reorder the used list: walk a copy.
    const std::vector<int32_t> usados = cubosUsados;
    for (int32_t cubo : usados) {
        int32_t i = cubos[size_t(cubo)].primero;
        while (i >= 0) {
            TMuerto3D& muerto = muertos3D[size_t(i)];
            // Read before the body can be removed, because QuitarMuerto3D points siguiente at the
            // free list.
            const int32_t siguiente = muerto.siguiente;
            bool quitar = false;
            if (muerto.visible) {
                quitar = DibujarMuerto3D(contexto, muerto);
                muerto.ultimoVisto = tiempoPrevio;
            }
            // A body seen in this frame has just had its time renewed, so it goes when it has
            // faded. One out of sight goes by elapsed time, whether it has faded or not.
            if (quitar || int64_t(tiempoPrevio) - muerto.ultimoVisto > kMsMuerto3DOculto) {
                QuitarMuerto3D(i);
            }
            i = siguiente;
        }
    }
}

// Draws a visible 3D corpse fading out; true once it has faded. A bone skin fades as a
// vertex-animated body does: left whole, a lying body would stay over its flat picture for as long
// as the player looks, at the cost of a standing soldier.
bool CMuertos::DibujarMuerto3D(CRenderContext* contexto, TMuerto3D& muerto) {
    CRenderDevice* dispositivo = contexto->DarRenderDevice();
    // The reverse of the flat picture's fade: at 500 ms the alpha is int(0.75 * 255) = 191. It
    // reaches 0 at about 1993 ms, a little before the full two seconds, as the fraction is cut
    // off.
    const auto alfa = int32_t((1.0f - Fundido(tiempoActual, muerto.creacion)) * 255.0f);
    // The renderers take the alpha as a colour word's top byte.
    if (muerto.tipo == kMallaAnimada) {
        auto& malla = *static_cast<TMallaAnimada*>(muerto.malla);
        dispositivo->PonerMatrizMundo(muerto.matriz);
        PonerTexturas(malla, muerto, 2);
        malla.DibujarTransparente(contexto, kFiltroTodas, muerto.frame, muerto.pista,
                                  uint32_t(alfa) << 24);
        return alfa == 0;
    }
    if (muerto.tipo == kMallaHuesos && !muerto.huesos.empty()) {
        auto& malla = *static_cast<TMallaHuesos*>(muerto.malla);
        // The bone matrices carry the vertices into the world by themselves; a world matrix would
        // move the body twice.
        dispositivo->QuitarMatrizMundo();
        PonerTexturas(malla, muerto, size_t(kHuecosTextura));
        malla.DibujarTransparente(contexto, kFiltroTodas, muerto.huesos.data(),
                                  uint32_t(alfa) << 24);
        return alfa == 0;
    }
    // Other kinds, and a skin with no bone matrices, draw nothing here and stay in the pool until
    // they have been out of sight long enough.
    return false;
}

// --- for the tests ---

std::vector<const TMuertoPlano*> CMuertos::DarPlanos(int32_t hueco) const {
    std::vector<const TMuertoPlano*> lista;
    if (hueco < 0 || size_t(hueco) >= listasHuecos.size()) {
        return lista;
    }
    for (int32_t i = listasHuecos[size_t(hueco)]; i >= 0; i = planos[size_t(i)].siguiente) {
        lista.push_back(&planos[size_t(i)]);
    }
    return lista;
}

// Goes bucket by bucket in the order of the used list, which a removal can change, so the result
// is not in order of age.
std::vector<const TMuerto3D*> CMuertos::DarMuertos3D() const {
    std::vector<const TMuerto3D*> lista;
    for (int32_t cubo : cubosUsados) {
        for (int32_t i = cubos[size_t(cubo)].primero; i >= 0; i = muertos3D[size_t(i)].siguiente) {
            lista.push_back(&muertos3D[size_t(i)]);
        }
    }
    return lista;
}
