/*
 * Reads patches of fog triangles, ties their vertices to terrain light samples and covers them
 * with a texture animated on the processor. Loading fills the patch list and the boxes. Actualizar
 * then counts ticks, and Interpolar turns them into elapsed time, marks the patches in view and,
 * if there are any, redraws the intensity buffer and uploads it. Dibujar relies on those marks and
 * on the uploaded texture, so Interpolar has to run before it in a frame. The weight tables made
 * in Init must exist before the first animation.
 */
#include "engine3d/atmosphere/Niebla.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/FicheroEntero.h"
#include "engine3d/atmosphere/Clima.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "engine3d/water/LectorAgua.h"
#include "render/AleatorioPresentacion.h"
#include "render/device/BufferVertices.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/textures/CreadorTexturas.h"

namespace {

constexpr float kDosPi = 6.2831853f;
constexpr float kPi = 3.14159265f;
// Bytes of a file vertex {x, y, z, colour} and of the two counts a patch holds at least.
constexpr size_t kTamVerticeFichero = 16;
constexpr size_t kTamMinimoParche = 8;
// Textured, alpha blended by the vertex colour, linear filtering.
constexpr uint32_t kEstadoNiebla = 0x10002;
// The texture repeats every 50 units.
constexpr float kEscalaTextura = 0.02f;
constexpr int32_t kPasosSegundoBase = 15;

// Smooth step: 0 and 1 map to themselves with zero slope there, so blends on both sides of a field
// point join without a crease. Suave(0.25) = 0.1875 - 0.03125 = 0.15625, and Suave(x) + Suave(1 -
// x) = 1.
float Suave(float x) { return 3.0f * x * x - 2.0f * x * x * x; }

// Fixed point with 8 fraction bits, truncated. A weight and its complement therefore add up to 256
// or slightly less, which keeps a blend of two bytes, shifted right by 8, within 255.
int32_t Peso(float x) { return int32_t(x * 256.0f); }

int32_t Byte(float valor) { return int32_t(valor * 255.0f); }

TVector3 Menor(const TVector3& a, const TVector3& b) {
    return CrearVector3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

TVector3 Mayor(const TVector3& a, const TVector3& b) {
    return CrearVector3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

}  // namespace

CNiebla::CNiebla() = default;

// Reset takes the fog off the device's list before its memory goes, so the device keeps no pointer
// to a dead object.
CNiebla::~CNiebla() { Reset(); }

int32_t CNiebla::Init(CListaEfectos* nuevaLista) {
    const int32_t base = CEntidadGrafica::Init(nuevaLista);
    ticks = 0;
    ultimaFraccion = 0.0f;
    IniciarCampo();
    intensidad.fill(0);
    CalcularPesos();
    // The field and the weights are filled before this exit, so they hold valid values even when
    // the base fails.
    if (base != 0) {
        return base;
    }
    QuitarParches();
    CRenderDevice* nuevo = lista ? lista->DarRenderDevice() : nullptr;
    int32_t resultado = CrearTextura(nuevo, lista ? lista->DarDirectDraw() : nullptr);
    if (resultado == 0) {
        resultado = nuevo->RegistrarRecurso(this);
        // Remembered so that Reset withdraws the fog only from a device that accepted it.
        registrada = resultado == 0;
    }
    if (resultado == 1) {
        Reset();
    }
    return resultado;
}

void CNiebla::IniciarCampo() {
    for (TCeldaNiebla& celda : campo) {
        celda.angulo = AleatorioPresentacion01() * kDosPi;
        // A draw of 0.5 gives 0.005 * pi per tick, a full wave in 400 ticks; a draw of 1 gives one
        // in 200. Different speeds keep the cells from pulsing together.
        celda.velocidad = AleatorioPresentacion01() * 0.01f * kPi;
        celda.valor = 0.0f;
    }
}

void CNiebla::CalcularPesos() {
    for (int32_t k = 0; k < kPixelesCeldaNiebla; k++) {
        // For k = 2 of 8, s = 0.15625, so the weights are 40 and 216. At k = 0 they are 0 and 256,
        // which reproduces the starting field point exactly.
        const float s = Suave(float(k) / float(kPixelesCeldaNiebla));
        pesoLinea[size_t(k)] = Peso(s);
        pesoLineaInverso[size_t(k)] = Peso(1.0f - s);
    }
    for (int32_t q = 0; q < kAnillosCeldaNiebla; q++) {
        // Steps between the two lines around ring q: 8, 6 and 4. The inner loop fills 6, 4 and 2
        // entries, exactly those RellenarCelda reads.
        const auto c = float(kPixelesCeldaNiebla - 2 * q);
        for (int32_t m = 0; m + 2 < kPixelesCeldaNiebla - 2 * q; m++) {
            const float s = Suave(float(m + 1) / c);
            pesoAnillo[size_t(q)][size_t(m)] = Peso(s);
            pesoAnilloInverso[size_t(q)][size_t(m)] = Peso(1.0f - s);
        }
        // A ring lies one step from its nearer line, so this is the small weight of the farther
        // one. For q = 1, Suave(1/6) = 0.074 gives 18, and its complement 237; truncation loses
        // one unit here.
        const float s = Suave(1.0f / c);
        pesoBorde[size_t(q)] = Peso(s);
        pesoBordeInverso[size_t(q)] = Peso(1.0f - s);
    }
}

// Shared by Init and Restaurar. A failure leaves the pointer null, which SubirTextura and Dibujar
// test before use. After a restore the field and its phases are untouched, so the drift goes on
// where it was; the new texture gets its pixels from the next AnimarTextura.
int32_t CNiebla::CrearTextura(CRenderDevice* nuevoDispositivo, plat::GfxSystem* sistema) {
    dispositivo = nuevoDispositivo;
    textura = std::make_unique<CTextura>();
    CCreadorTexturas creador;
    if (creador.Init(dispositivo, sistema) != 0 ||
        creador.CrearTextura(kLadoTexturaNiebla, kLadoTexturaNiebla, true, true, false,
                             textura.get(), kTexturaDinamica, 1) != 0) {
        textura.reset();
        return 1;
    }
    return 0;
}

// The fog's own resources go before the base's Reset. The device pointer has to last until the fog
// has been withdrawn from it.
void CNiebla::Reset() {
    if (iniciada) {
        QuitarParches();
        textura.reset();
        if (registrada && dispositivo) {
            (void)dispositivo->QuitarRecurso(this);
        }
        registrada = false;
        dispositivo = nullptr;
    }
    CEntidadGrafica::Reset();
}

void CNiebla::QuitarParches() {
    parches.clear();
    // An inverted box is the neutral start for Menor and Mayor: the first point becomes both
    // corners. With no patches DarCaja hands out this inverted box.
    minimo = CrearVector3(FLT_MAX, FLT_MAX, FLT_MAX);
    maximo = CrearVector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

// --- loading ---

int32_t CNiebla::Cargar(const char* fichero) {
    QuitarParches();
    std::vector<uint8_t> datos;
    if (!fichero || LeerFicheroEntero(fichero, &datos) != 0) {
        return 1;
    }
    return CargarDeMemoria(datos.data(), datos.size());
}

int32_t CNiebla::CargarDeMemoria(const uint8_t* datos, size_t tamano) {
    QuitarParches();
    CLectorAgua lector(datos, tamano);
    // The leading integer is read just to move past it; its value has no effect.
    int32_t sinUso = 0;
    int32_t numParches = 0;
    if (!lector.LeerI32(&sinUso) || !lector.LeerCuenta(&numParches, kTamMinimoParche)) {
        return 1;
    }
    // Patches gather in a local list and replace the member at the end, so a file broken halfway
    // leaves no partial list.
    std::vector<TParcheNiebla> leidos;
    for (int32_t i = 0; i < numParches; i++) {
        TParcheNiebla parche;
        if (!LeerParche(lector, &parche)) {
            return 1;
        }
        // More vertices than the pool's buffer could never be drawn.
        if (parche.vertices.size() <= kVerticesPoolXyzColorTex) {
            // An oversized patch is skipped after its bytes were consumed, so the next one still
            // starts at the right offset, and the skipped one does not grow the box.
            Colocar(&parche);
            leidos.push_back(std::move(parche));
        }
    }
    parches = std::move(leidos);
    return 0;
}

// Layout: a vertex count, the 16-byte vertices, an index count, then 16-bit indices. False means
// the data ran out or an index is out of range; the patch may then be half filled and the caller
// discards it.
bool CNiebla::LeerParche(CLectorAgua& lector, TParcheNiebla* parche) const {
    int32_t n = 0;
    if (!lector.LeerCuenta(&n, kTamVerticeFichero)) {
        return false;
    }
    parche->vertices.resize(size_t(n));
    for (TVerticeNiebla& v : parche->vertices) {
        if (!lector.LeerFloat(&v.x) || !lector.LeerFloat(&v.y) || !lector.LeerFloat(&v.z) ||
            !lector.LeerU32(&v.color)) {
            return false;
        }
        // The channels are split once here so that ColorVertice can scale them on each draw.
        // 0x80FF8040 gives 255, 128 and 64; the alpha 0x80 stays in color.
        v.rojo = int32_t((v.color >> 16) & 0xFF);
        v.verde = int32_t((v.color >> 8) & 0xFF);
        v.azul = int32_t(v.color & 0xFF);
    }
    int32_t m = 0;
    if (!lector.LeerCuenta(&m, sizeof(uint16_t))) {
        return false;
    }
    parche->indices.resize(size_t(m));
    for (uint16_t& indice : parche->indices) {
        // Each index must name a vertex of this patch, since drawing hands the list to the device
        // unchecked. A patch without vertices can thus hold no indices.
        if (!lector.LeerU16(&indice) || indice >= n) {
            return false;
        }
    }
    return true;
}

// The patch's light samples and box, and the fog's box grown by it.
void CNiebla::Colocar(TParcheNiebla* parche) {
    const CTerrenoVisual* terreno = lista ? lista->DarTerreno() : nullptr;
    parche->minimo = CrearVector3(FLT_MAX, FLT_MAX, FLT_MAX);
    parche->maximo = CrearVector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (TVerticeNiebla& v : parche->vertices) {
        // Just the sample's index is stored; its brightness is looked up at draw time. A negative
        // index becomes 0.
        v.luz = terreno ? std::max(terreno->DarIndiceMuestra(v.x, v.z), 0) : 0;
        const TVector3 punto = CrearVector3(v.x, v.y, v.z);
        parche->minimo = Menor(parche->minimo, punto);
        parche->maximo = Mayor(parche->maximo, punto);
    }
    parche->visible = false;
    // A patch without vertices still has its inverted box, which leaves the fog's box unchanged.
    minimo = Menor(minimo, parche->minimo);
    maximo = Mayor(maximo, parche->maximo);
}

void CNiebla::DarCaja(TVector3* nuevoMinimo, TVector3* nuevoMaximo) {
    *nuevoMinimo = minimo;
    *nuevoMaximo = maximo;
}

// --- device resource ---

void CNiebla::Liberar() {
    if (textura) {
        textura->Liberar();
    }
}

int32_t CNiebla::Restaurar(CRenderDevice& nuevoDispositivo, plat::GfxSystem& sistema) {
    return CrearTextura(&nuevoDispositivo, &sistema);
}

// --- steps ---

bool CNiebla::Apagada() const {
    // Without a device or its parameters the flag cannot be read and the mist counts as on.
    const TParametrosMotor* parametros = dispositivo ? dispositivo->DarParametrosTiempo() : nullptr;
    return parametros && (parametros->flagsMotor & kMotorSinAtmosfera) != 0;
}

void CNiebla::Actualizar(uint32_t /*tiempoMs*/) {
    // Ticks are not counted while the mist is off, so it does not leap ahead when it returns.
    if (!Apagada()) {
        ticks++;
    }
}

float CNiebla::Transcurrido(float f) {
    float transcurrido = 0.0f;
    if (ticks > 0) {
        // The rest of the last frame's tick, the whole ticks between and the part of the current
        // one. With 3 ticks, a last factor of 0.25 and f = 0.5: 2 + 0.75 + 0.5 = 3.25. The test
        // above also keeps the unsigned ticks - 1 from wrapping.
        transcurrido = float(ticks - 1) + (1.0f - ultimaFraccion) + f;
        ticks = 0;
    } else if (f > ultimaFraccion) {
        // Two frames within one tick: from 0.25 to 0.75 gives 0.5. A factor that falls without a
        // new tick gives 0, so the drift does not run backwards.
        transcurrido = f - ultimaFraccion;
    }
    ultimaFraccion = f;
    return transcurrido;
}

void CNiebla::Interpolar(void* contexto, float f) {
    if (iniciada && !Apagada()) {
        // Taken even when no patch turns out to be in view: the time is used up and the texture
        // does not jump when the mist comes back into sight.
        const float transcurrido = Transcurrido(f);
        auto* vista = static_cast<CRenderContext*>(contexto);
        bool alguno = false;
        for (TParcheNiebla& parche : parches) {
            parche.visible =
                vista && vista->TestCaja(parche.minimo, parche.maximo) != kVisibleFuera;
            alguno = alguno || parche.visible;
        }
        const auto pasos = int32_t(lista ? lista->DarPasosSegundo() : kPasosSegundoBase);
        if (alguno) {
            // Speeds are set for 15 steps a second. At 30 steps, 2 elapsed ticks count as 1, so
            // the drift per second stays the same.
            AnimarTextura(transcurrido * float(kPasosSegundoBase) / float(pasos));
        }
    }
    interpolada = true;
}

// --- the drifting texture ---

void CNiebla::AnimarTextura(float dt) {
    // The order matters: the lines read the field, the cells read the lines, and the upload reads
    // both. The 8 x 8 cells cover the 64 x 64 texels.
    AvanzarCampo(dt);
    TrazarLineasCampo();
    for (int32_t i = 0; i + 1 < kCeldasCampoNiebla; i++) {
        for (int32_t j = 0; j + 1 < kCeldasCampoNiebla; j++) {
            RellenarCelda(i, j);
        }
    }
    SubirTextura();
}

// The last row and column repeat the first, so the tile meets its copies without a seam.
void CNiebla::AvanzarCampo(float dt) {
    constexpr int32_t n = kCeldasCampoNiebla;
    for (int32_t i = 0; i + 1 < n; i++) {
        for (int32_t j = 0; j + 1 < n; j++) {
            TCeldaNiebla& celda = campo[size_t(i * n + j)];
            celda.angulo += dt * celda.velocidad;
            celda.valor = (std::sin(celda.angulo) + 1.0f) * 0.5f;
        }
    }
    for (int32_t j = 0; j < n; j++) {
        campo[size_t((n - 1) * n + j)].valor = campo[size_t(j)].valor;
    }
    // This pass includes the last row, so the corner (8, 8) ends with the value of (8, 0), which
    // the pass above copied from (0, 0).
    for (int32_t i = 0; i < n; i++) {
        campo[size_t(i * n + n - 1)].valor = campo[size_t(i * n)].valor;
    }
}

// The field's rows and columns of pixels, each blended between its two field points.
void CNiebla::TrazarLineasCampo() {
    constexpr int32_t n = kCeldasCampoNiebla;
    constexpr int32_t p = kPixelesCeldaNiebla;
    const auto valor = [this](int32_t i, int32_t j) {
        return Byte(campo[size_t(i * n + j)].valor);
    };
    // Row 64 and, below, column 64 lie outside the uploaded tile, but the last cells need them as
    // their far lines. With a = 100, b = 200 and k = 2: (40 * 200 + 216 * 100) >> 8 = 115.
    for (int32_t i = 0; i < n; i++) {
        for (int32_t j = 0; j + 1 < n; j++) {
            const int32_t a = valor(i, j);
            const int32_t b = valor(i, j + 1);
            for (int32_t k = 0; k < p; k++) {
                Pixel(p * i, p * j + k) = uint8_t((pesoLinea[size_t(k)] * b +
                                                   pesoLineaInverso[size_t(k)] * a) >> 8);
            }
        }
    }
    for (int32_t j = 0; j < n; j++) {
        for (int32_t i = 0; i + 1 < n; i++) {
            const int32_t a = valor(i, j);
            const int32_t b = valor(i + 1, j);
            // Starts at 1 because the row pass has set the field points in columns 0 to 56; those
            // in column 64 are read neither by RellenarCelda nor by SubirTextura.
            for (int32_t k = 1; k < p; k++) {
                Pixel(p * i + k, p * j) = uint8_t((pesoLinea[size_t(k)] * b +
                                                   pesoLineaInverso[size_t(k)] * a) >> 8);
            }
        }
    }
}

// The 7 x 7 pixels inside a field cell, ring by ring from the lines inward, each the mean of a
// blend across its row and one across its column between the lines around the ring; then the
// centre from its four neighbours.
void CNiebla::RellenarCelda(int32_t i, int32_t j) {
    constexpr int32_t p = kPixelesCeldaNiebla;
    // Outer rings must come first: index -1 and index n of ring q + 1 are pixels of ring q. For q
    // = 0 they are the field lines themselves. The sides n are 7, 5 and 3 pixels.
    for (int32_t q = 0; q < kAnillosCeldaNiebla; q++) {
        const int32_t n = p - 1 - 2 * q;
        const int32_t y0 = p * i + 1 + q;
        const int32_t x0 = p * j + 1 + q;
        const auto en = [&](int32_t y, int32_t x) { return int32_t(Pixel(y0 + y, x0 + x)); };
        const auto poner = [&](int32_t y, int32_t x, int32_t h, int32_t v) {
            Pixel(y0 + y, x0 + x) = uint8_t(((h >> 8) + (v >> 8)) >> 1);
        };
        const int32_t b = pesoBorde[size_t(q)];
        const int32_t bi = pesoBordeInverso[size_t(q)];
        // Each pass writes one pixel on each side, and the sides start at different corners so
        // that no pixel is written twice: 24, 16 and 8 pixels, which with the centre make 49.
        for (int32_t m = 0; m + 2 <= n; m++) {
            const int32_t a = pesoAnillo[size_t(q)][size_t(m)];
            const int32_t ai = pesoAnilloInverso[size_t(q)][size_t(m)];
            // For q = 0 and m = 2 the weights are 81 and 175 along, 11 and 245 across. With 100
            // left and 200 right the row gives 131; with 40 above and 80 below the column gives
            // 41; the pixel is 86.
            poner(0, m, a * en(0, n) + ai * en(0, -1), b * en(n, m) + bi * en(-1, m));
            poner(m, n - 1, b * en(m, -1) + bi * en(m, n), a * en(n, n - 1) + ai * en(-1, n - 1));
            poner(m + 1, 0, b * en(m + 1, n) + bi * en(m + 1, -1), a * en(n, 0) + ai * en(-1, 0));
            poner(n - 1, m + 1, a * en(n - 1, n) + ai * en(n - 1, -1),
                  b * en(-1, m + 1) + bi * en(n, m + 1));
        }
    }
    const int32_t cy = p * i + p / 2;
    const int32_t cx = p * j + p / 2;
    const int32_t vertical = (int32_t(Pixel(cy - 1, cx)) + Pixel(cy + 1, cx)) * 128 >> 8;
    const int32_t horizontal = (int32_t(Pixel(cy, cx - 1)) + Pixel(cy, cx + 1)) * 128 >> 8;
    Pixel(cy, cx) = uint8_t((vertical + horizontal) >> 1);
}

// White texels with the intensity as alpha.
void CNiebla::SubirTextura() {
    // If the lock fails, this frame's upload is skipped; the next animation step tries again.
    if (!textura || textura->Bloquear() != 0) {
        return;
    }
    uint32_t* pixeles = nullptr;
    int32_t paso = 0;
    int32_t bits = 0;
    if (textura->DarPixels(&pixeles, &paso, &bits, 0) == 0) {
        for (int32_t y = 0; y < kLadoTexturaNiebla; y++) {
            // The pitch is in bytes and may be wider than 64 texels, so rows are found through a
            // byte pointer.
            auto* fila = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixeles) +
                                                     ptrdiff_t(y) * paso);
            for (int32_t x = 0; x < kLadoTexturaNiebla; x++) {
                fila[x] = uint32_t(Pixel(y, x)) << 24 | 0xFFFFFFu;
            }
        }
    }
    (void)textura->Desbloquear();
}

// --- drawing ---

void CNiebla::Dibujar(CRenderContext* contexto) {
    CRenderDevice* d = contexto ? contexto->DarRenderDevice() : nullptr;
    if (!iniciada || !textura || !d || !d->DarDispositivo() || Apagada()) {
        return;
    }
    TEstadoRender estado;
    estado.textura0 = textura.get();
    estado.flags = kEstadoNiebla;
    d->PonerEstado(estado);
    // Patch vertices are already in map coordinates, so a matrix left by an earlier object would
    // displace them.
    d->QuitarMatrizMundo();
    (void)d->PonerZBuffer(false);
    for (const TParcheNiebla& parche : parches) {
        // The mark comes from the last Interpolar; a patch loaded since then waits for the next
        // one.
        if (parche.visible && !parche.indices.empty()) {
            DibujarParche(d, parche);
        }
    }
    (void)d->PonerZBuffer(true);
}

void CNiebla::DibujarParche(CRenderDevice* d, const TParcheNiebla& parche) const {
    const auto n = uint32_t(parche.vertices.size());
    void* datos = nullptr;
    CBufferVertices* bloqueado = nullptr;
    // The count fits the pool because CargarDeMemoria dropped larger patches. A failed lock leaves
    // out this patch and the others still draw.
    if (d->BloquearVertices(kFormatoXyzColorTex, n, &datos, &bloqueado) != 0) {
        return;
    }
    auto* salida = static_cast<TVerticeTextura*>(datos);
    // Texture coordinates come from map position, so the pattern runs on across neighbouring
    // patches: x = 25 gives 0.5, x = 100 gives 2.
    for (const TVerticeNiebla& v : parche.vertices) {
        *salida++ = {v.x, v.y, v.z, ColorVertice(v), kEscalaTextura * v.x, kEscalaTextura * v.z};
    }
    plat::GfxVertexBuffer* buffer = nullptr;
    if (d->DesbloquearVertices(bloqueado, &buffer) != 0) {
        return;
    }
    (void)d->DarDispositivo()->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList, *buffer, 0,
                                                      n, parche.indices.data(),
                                                      uint32_t(parche.indices.size()), 0);
}

// The file's colour darkened by the terrain's light at the vertex; the alpha stays the file's.
uint32_t CNiebla::ColorVertice(const TVerticeNiebla& v) const {
    const CTerrenoVisual* terreno = lista ? lista->DarTerreno() : nullptr;
    if (!terreno) {
        return v.color;
    }
    const TMallaTerreno& malla = terreno->DarMalla();
    // Two samples per cell and a closing one along each axis: a 64 x 64 mesh has 129 * 129 =
    // 16,641.
    const auto muestras = size_t(2 * malla.ancho + 1) * size_t(2 * malla.alto + 1);
    // A terrain loaded after the fog may be smaller than the one its samples were taken on.
    if (!malla.brillos || size_t(v.luz) >= muestras) {
        return v.color;
    }
    // Brightness works as a fraction of 256: a red of 200 under a light of 128 becomes 100.
    const int32_t luz = malla.brillos[v.luz];
    return (v.color & 0xFF000000u) | uint32_t((v.rojo * luz) >> 8) << 16 |
           uint32_t((v.verde * luz) >> 8) << 8 | uint32_t((v.azul * luz) >> 8);
}
