/*
 * Loads a map's rivers and draws them as lit, scrolling, rippling meshes. Init reads the file,
 * puts the meshes in shared vertex buffers and registers for device restore. After that,
 * Actualizar marks at most one due ripple texture per call, Preparar decides which rivers are
 * visible and counts the users of each texture, and Dibujar relights, scrolls and draws the
 * visible ones. Actualizar depends on the counts of the last Preparar, and Dibujar on its
 * visibility and on the time Actualizar stored.
 */
#include "engine3d/water/Rios.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/FicheroEntero.h"
#include "engine3d/models/ContadorPoligonos.h"
#include "engine3d/water/LectorAgua.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/textures/TexturaRuido.h"

namespace {

// A chunk header is a 16-bit identifier and a 32-bit size, 6 bytes.
constexpr size_t kTamCabecera = 6;
constexpr size_t kTamVerticeRio = 24;
constexpr size_t kPixelsTexturaRio = 256 * 256;
constexpr uint32_t kIntervaloRefresco = 100;

struct TCabecera {
    uint16_t identificador = 0;
    size_t fin = 0;
};

// A chunk header whose size holds the header and ends inside the bytes.
bool LeerCabecera(CLectorAgua* lector, TCabecera* cabecera) {
    const size_t inicio = lector->DarPosicion();
    uint32_t tamano = 0;
    if (!lector->LeerU16(&cabecera->identificador) || !lector->LeerU32(&tamano)) return false;
    // The size counts the header, which has been read by now, so its 6 bytes are added back to
    // what remains. A header at 10 with size 20 gives fin 30 and needs 14 bytes after it.
    if (tamano < kTamCabecera || tamano > lector->DarRestante() + kTamCabecera) return false;
    cabecera->fin = inicio + tamano;
    return true;
}

// A vertex whose position is not a number is a damaged file: nothing can place or light it.
bool LeerVertice(CLectorAgua* lector, TVerticeRio* v) {
    return lector->LeerFloat(&v->x) && lector->LeerFloat(&v->y) && lector->LeerFloat(&v->z) &&
           lector->LeerU32(&v->color) && lector->LeerFloat(&v->u) && lector->LeerFloat(&v->v) &&
           std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z);
}

// NaN gets its own case because clamp would hand it back unchanged, and the river's scroll would
// turn NaN and stay so.
float Limitar(float flujo) { return std::isnan(flujo) ? 0.0f : std::clamp(flujo, -1.0f, 1.0f); }

// A texture of the ripple's size from a file texture.
std::unique_ptr<CTexturaRio> NuevaTextura(bool altaCalidad, const uint32_t* pixels) {
    std::unique_ptr<CTexturaRio> textura;
    if (altaCalidad) {
        textura = std::make_unique<CTexturaRio256>();
    } else {
        textura = std::make_unique<CTexturaRio128>();
    }
    textura->Init(pixels);
    return textura;
}

// The scroll sits in row 2, which two-coordinate input meets as its constant 1. The row's last
// element only feeds a coordinate two-coordinate output drops; it is 1 so that a back end that
// divides by that coordinate divides by one.
void PonerTransformacionTextura(plat::GfxDevice* gfx, float u, float v) {
    float matriz[16] = {1, 0, 0, 0, 0, 1, 0, 0, u, v, 1, 1, 0, 0, 0, 1};
    (void)gfx->SetTransform(plat::kTransformTexture0, matriz);
}

}  // namespace

CRios::~CRios() { End(); }

int CRios::Init(const char* nuevoNombre, CDisplayDevice* display, int32_t nuevoAncho,
                int32_t nuevoAlto, CTexturaRuido* nuevoRuido) {
    End();
    renderDevice = display ? display->DarRenderDevice() : nullptr;
    directDraw = display ? display->DarDirectDraw() : nullptr;
    ruido = nuevoRuido;
    std::snprintf(nombre, sizeof nombre, "%s", nuevoNombre ? nuevoNombre : "");
    const bool altaCalidad = ruido && ruido->EsAltaCalidad();
    if (Cargar(nombre, nuevoAncho, nuevoAlto, altaCalidad) != 0 || CrearDispositivo() != 0) {
        End();
        return 1;
    }
    // Registration comes last, so a failed load or buffer leaves nothing to unregister. If
    // registration itself fails, End gives the buffers back.
    if (renderDevice) {
        registrado = renderDevice->RegistrarRecurso(this) == 0;
        if (!registrado) return End(), 1;
    }
    return 0;
}

int CRios::Cargar(const char* fichero, int32_t nuevoAncho, int32_t nuevoAlto, bool altaCalidad) {
    Vaciar();
    std::vector<uint8_t> datos;
    if (LeerFicheroEntero(fichero, &datos) != 0) return 1;
    return CargarDeMemoria(datos.data(), datos.size(), nuevoAncho, nuevoAlto, altaCalidad);
}

int CRios::CargarDeMemoria(const uint8_t* datos, size_t tamano, int32_t nuevoAncho,
                           int32_t nuevoAlto, bool altaCalidad) {
    Vaciar();
    ancho = nuevoAncho;
    alto = nuevoAlto;
    CLectorAgua lector(datos, tamano);
    int32_t version = 0;
    TCabecera principal;
    // The tests follow the order of the file. LeerRios relies on what came before it: the map size
    // set above for its light samples, and the textures for checking each river's index.
    if (!lector.LeerI32(&version) || version != kVersionRios || !LeerCabecera(&lector, &principal) ||
        principal.identificador != kBloqueRios || LeerTexturas(&lector, altaCalidad) != 0 ||
        LeerRios(&lector) != 0) {
        Vaciar();
        return 1;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(texturas.size()); i++) ordenRefresco.push_back(i);
    cargado = true;
    return 0;
}

int CRios::LeerTexturas(CLectorAgua* lector, bool altaCalidad) {
    int32_t n = 0;
    if (!lector->LeerCuenta(&n, kTamCabecera + 4 * kPixelsTexturaRio)) return 1;
    std::vector<uint32_t> pixels(kPixelsTexturaRio);
    for (int32_t i = 0; i < n; i++) {
        TCabecera cabecera;
        TTexturaRio registro;
        if (!LeerCabecera(lector, &cabecera)) return 1;
        // RecrearTexturas returns to this offset to read the same pixels again.
        registro.posicionPixels = lector->DarPosicion();
        for (uint32_t& pixel : pixels) {
            if (!lector->LeerU32(&pixel)) return 1;
        }
        if (lector->DarPosicion() > cabecera.fin || !lector->IrA(cabecera.fin)) return 1;
        registro.textura = NuevaTextura(altaCalidad, pixels.data());
        registro.indice = i;
        texturas.push_back(std::move(registro));
    }
    return 0;
}

int CRios::LeerRios(CLectorAgua* lector) {
    int32_t n = 0;
    // The least a river takes is 62 bytes: header 6, name 32, five 4-byte fields and the 4-byte
    // index count.
    if (!lector->LeerCuenta(&n, kTamCabecera + 32 + 5 * 4 + 4)) return 1;
    rios.resize(static_cast<size_t>(n));
    for (TRio& rio : rios) {
        TCabecera cabecera;
        int32_t noUsado = 0;
        int32_t numVertices = 0;
        int32_t numIndices = 0;
        // 16-bit indices reach 0 to 65535, hence the limit of 65536 vertices.
        if (!LeerCabecera(lector, &cabecera) || !lector->Leer(rio.nombre, sizeof(rio.nombre)) ||
            !lector->LeerFloat(&rio.flujoU) || !lector->LeerFloat(&rio.flujoV) ||
            !lector->LeerI32(&noUsado) || !lector->LeerI32(&rio.textura) ||
            !lector->LeerCuenta(&numVertices, kTamVerticeRio) || numVertices > 65536) {
            return 1;
        }
        rio.nombre[sizeof(rio.nombre) - 1] = '\0';
        rio.flujoU = Limitar(rio.flujoU);
        rio.flujoV = Limitar(rio.flujoV);
        // A texture the file does not hold leaves the river untextured.
        if (rio.textura < 0 || rio.textura >= static_cast<int32_t>(texturas.size())) rio.textura = -1;
        rio.posicionVertices = lector->DarPosicion();
        rio.vertices.resize(static_cast<size_t>(numVertices));
        for (TVerticeRio& v : rio.vertices) {
            if (!LeerVertice(lector, &v)) return 1;
        }
        if (!lector->LeerCuenta(&numIndices, 2)) return 1;
        rio.indices.resize(static_cast<size_t>(numIndices));
        for (uint16_t& indice : rio.indices) {
            // Vertices of several rivers share a buffer, so an index past this river's own could
            // draw another's.
            if (!lector->LeerU16(&indice) || indice >= numVertices) return 1;
        }
        if (lector->DarPosicion() > cabecera.fin || !lector->IrA(cabecera.fin)) return 1;
        // The lit copy is what gets drawn. vertices keeps the file's colours, so each relighting
        // starts from those and does not darken an already darkened colour.
        rio.iluminados = rio.vertices;
        rio.luces.resize(rio.vertices.size());
        rio.minimo = rio.maximo = rio.vertices.empty() ? TVector3{} : CrearVector3(rio.vertices[0].x, rio.vertices[0].y, rio.vertices[0].z);
        for (size_t i = 0; i < rio.vertices.size(); i++) {
            const TVerticeRio& v = rio.vertices[i];
            rio.minimo = CrearVector3(std::min(rio.minimo.x, v.x), std::min(rio.minimo.y, v.y), std::min(rio.minimo.z, v.z));
            rio.maximo = CrearVector3(std::max(rio.maximo.x, v.x), std::max(rio.maximo.y, v.y), std::max(rio.maximo.z, v.z));
            // The vertices stay put, so each one's light sample is found once here; a new table
            // for the same map size needs no new search.
            rio.luces[i] = IndiceLuz(v.x, v.z);
        }
    }
    return 0;
}

int CRios::CrearDispositivo() {
    if (!renderDevice || !renderDevice->DarDispositivo()) return 0;
    if (CrearTexturasDispositivo() != 0) return 1;
    // The meshes are packed together into the shared static buffers.
    renderDevice->EmpezarAgrupacion();
    int resultado = 0;
    for (TRio& rio : rios) {
        if (rio.vertices.empty()) continue;
        if (renderDevice->CrearBufferCompartido(static_cast<uint32_t>(rio.vertices.size()),
                                                kFormatoXyzColorTex, &rio.compartido,
                                                &rio.inicio) != 0 ||
            EscribirBuffer(rio) != 0) {
            resultado = 1;
            // Leaves the loop rather than the method, so the grouping opened above is closed on
            // failure as well.
            break;
        }
    }
    renderDevice->TerminarAgrupacion(false);
    return resultado;
}

int CRios::CrearTexturasDispositivo() {
    for (TTexturaRio& registro : texturas) {
        if (registro.textura->IniciarDispositivo(renderDevice, directDraw) != 0) return 1;
    }
    return 0;
}

int CRios::EscribirBuffer(const TRio& rio) const {
    if (!rio.compartido) return 0;
    void* datos = nullptr;
    if (rio.compartido->buffer.Bloquear(0, &datos) != 0) return 1;
    // inicio counts vertices, not bytes, so the cast has to come before the sum.
    auto* destino = static_cast<TVerticeRio*>(datos) + rio.inicio;
    std::copy(rio.iluminados.begin(), rio.iluminados.end(), destino);
    return rio.compartido->buffer.Desbloquear();
}

void CRios::Vaciar() {
    cargado = false;
    for (TRio& rio : rios) {
        // Needs the device, which is why End calls this method before it clears renderDevice.
        if (rio.compartido && renderDevice) renderDevice->LiberarBufferCompartido(rio.compartido);
    }
    rios.clear();
    texturas.clear();
    ordenRefresco.clear();
    // The light table is forgotten too, so PonerLuz has to follow a new load; until then the
    // rivers show their file colours.
    luz = nullptr;
    tamanoLuz = 0;
    tiempoActual = 0;
}

void CRios::End() {
    Vaciar();
    if (registrado && renderDevice) (void)renderDevice->QuitarRecurso(this);
    registrado = false;
    renderDevice = nullptr;
    directDraw = nullptr;
    ruido = nullptr;
    nombre[0] = '\0';
}

// Gives the table index of the light sample nearest to a point. Samples lie half a cell apart, and
// the loop compares the 3 x 3 samples of the point's cell. On a 4 x 4 map a row has 9 samples; x
// 1.6 and z 2.1 fall in column 1, row 2, and the nearest sample is at 1.5 and 2.0. That makes i 1
// and j 0, and the index 36 + 2 + 0 + 1 = 39.
int32_t CRios::IndiceLuz(float x, float z) const {
    // Far past the map a point takes the edge's light; the cell index must still fit its type.
    constexpr float kLejos = 1073741824.0f;
    x = std::clamp(x, -kLejos, kLejos);
    z = std::clamp(z, -kLejos, kLejos);
    const auto c = static_cast<int32_t>(x);
    const auto r = static_cast<int32_t>(z);
    int32_t mejorI = 0;
    int32_t mejorJ = 0;
    float mejor = 0.0f;
    for (int32_t k = 0; k < 9; k++) {
        const int32_t i = k / 3;
        const int32_t j = k % 3;
        const float dx = static_cast<float>(c) + static_cast<float>(i) * 0.5f - x;
        const float dz = static_cast<float>(r) + static_cast<float>(j) * 0.5f - z;
        const float d = dx * dx + dz * dz;
        if (k == 0 || d < mejor) {
            mejor = d;
            mejorI = i;
            mejorJ = j;
        }
    }
    const int32_t s = 2 * ancho + 1;
    // Cells outside the map take the nearest border cell. On the far side the base is the last
    // cell's first sample, so the two further rows and columns that may be added still end inside
    // the table: on a 4 x 4 map at most 54 + 6 + 18 + 2 = 80, the last of 81 entries.
    const int32_t fila = r < 0 ? 0 : (r >= alto ? (2 * alto - 2) * s : 2 * r * s);
    const int32_t columna = c < 0 ? 0 : (c >= ancho ? 2 * ancho - 2 : 2 * c);
    return fila + columna + mejorJ * s + mejorI;
}

// Textures are refreshed in turn: the first due one with a visible user is marked and moved to the
// back of the list, so the others come first in later calls and the work is spread out.
void CRios::Actualizar(uint32_t tiempo) {
    for (auto it = ordenRefresco.begin(); it != ordenRefresco.end(); ++it) {
        TTexturaRio& registro = texturas[static_cast<size_t>(*it)];
        const uint32_t pasado = tiempo - registro.ultimoRefresco;
        if (registro.usuarios < 1 || pasado < kIntervaloRefresco) continue;
        registro.textura->MarcarCambio();
        // Keeps the 100 ms rhythm instead of restarting it: with the last refresh at 800 and the
        // time at 1050, 250 have passed and 1000 is stored.
        registro.ultimoRefresco = tiempo - pasado % kIntervaloRefresco;
        ordenRefresco.splice(ordenRefresco.end(), ordenRefresco, it);
        break;
    }
    tiempoActual = tiempo;
}

void CRios::Preparar(const std::vector<bool>& visibles, const int32_t* ondulacion) {
    PrepararCon(visibles, [&](CTexturaRio* textura) { textura->Actualizar(ondulacion); });
}

void CRios::Preparar(CRenderContext* contexto) {
    std::vector<bool> visibles(rios.size());
    for (size_t i = 0; i < rios.size(); i++) {
        visibles[i] = contexto->TestCaja(rios[i].minimo, rios[i].maximo) != kVisibleFuera;
    }
    PrepararCon(visibles, [&](CTexturaRio* textura) { (void)textura->Actualizar(ruido); });
}

// Counts the users afresh on each call. A river past the end of visibles is hidden, and an
// untextured one can be visible without counting for a texture. When two visible rivers share a
// texture, actualizar runs for it twice.
template <class FSalida>
void CRios::PrepararCon(const std::vector<bool>& visibles, FSalida actualizar) {
    for (TTexturaRio& registro : texturas) registro.usuarios = 0;
    for (size_t i = 0; i < rios.size(); i++) {
        TRio& rio = rios[i];
        rio.visible = i < visibles.size() && visibles[i];
        if (!rio.visible || rio.textura < 0) continue;
        TTexturaRio& registro = texturas[static_cast<size_t>(rio.textura)];
        registro.usuarios++;
        actualizar(registro.textura.get());
    }
}

void CRios::PonerLuz(const uint8_t* tabla, size_t tamano) {
    // Keeps the pointer, not a copy: the table must live as long as it is set here, and changed
    // bytes show only after another call. Each river is relit when it is next drawn, so hidden
    // ones wait until they are seen.
    luz = tabla;
    tamanoLuz = tamano;
    for (TRio& rio : rios) rio.pendienteLuz = true;
}

void CRios::PrepararDibujo(TRio* rio) {
    if (rio->pendienteLuz && luz) Iluminar(rio);
    // A long gap (a pause, a load) advances the flow by its remainder of a second only.
    const uint32_t dt = (tiempoActual - rio->ultimoFlujo) % 1000u;
    // A gap of 2300 ms counts as 300, so a flujoU of 0.5 moves the scroll by 0.15.
    rio->desplazamientoU += static_cast<float>(dt) * 0.001f * rio->flujoU;
    rio->desplazamientoV += static_cast<float>(dt) * 0.001f * rio->flujoV;
    rio->ultimoFlujo = tiempoActual;
}

void CRios::Iluminar(TRio* rio) const {
    for (size_t i = 0; i < rio->vertices.size(); i++) {
        const auto indice = static_cast<size_t>(rio->luces[i]);
        // A sample outside the table counts as full brightness. Each colour channel is multiplied
        // by the light and shifted down by 8 bits: 200 under light 128 becomes 100, and 255 under
        // 255 becomes 254. Alpha is kept.
        const uint32_t l = indice < tamanoLuz ? luz[indice] : 255u;
        const uint32_t c = rio->vertices[i].color;
        const uint32_t rojo = (((c >> 16) & 0xFF) * l) >> 8;
        const uint32_t verde = (((c >> 8) & 0xFF) * l) >> 8;
        const uint32_t azul = ((c & 0xFF) * l) >> 8;
        rio->iluminados[i].color = (c & 0xFF000000u) | (rojo << 16) | (verde << 8) | azul;
    }
    // A buffer that cannot be locked keeps its colours and tries again next frame.
    rio->pendienteLuz = EscribirBuffer(*rio) != 0;
}

void CRios::Dibujar(CRenderContext* contexto) {
    CRenderDevice* dispositivo = contexto ? contexto->DarRenderDevice() : nullptr;
    plat::GfxDevice* gfx = dispositivo ? dispositivo->DarDispositivo() : nullptr;
    if (!gfx) return;
    dispositivo->QuitarMatrizMundo();
    (void)gfx->SetTextureStageState(0, plat::tss::TextureTransformFlags, plat::kTexTransformCount2);
    PonerTransformacionTextura(gfx, 0.0f, 0.0f);
    for (TRio& rio : rios) {
        if (!rio.visible) continue;
        PrepararDibujo(&rio);
        // fmod passes on only the fraction and keeps its sign: 3.25 becomes 0.25 and -3.25 becomes
        // -0.25.
        PonerTransformacionTextura(gfx, std::fmod(rio.desplazamientoU, 1.0f),
                                   std::fmod(rio.desplazamientoV, 1.0f));
        CTextura* textura =
            rio.textura < 0 ? nullptr : texturas[static_cast<size_t>(rio.textura)].textura->Actualizar(ruido);
        dispositivo->PonerEstado({textura, nullptr, kEstadoPantalla});
        plat::GfxVertexBuffer* buffer = rio.compartido ? rio.compartido->buffer.DarBuffer() : nullptr;
        // A river without vertices was given no shared buffer and is passed over here.
        if (!buffer) continue;
        (void)gfx->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList, *buffer, rio.inicio,
                                          static_cast<uint32_t>(rio.vertices.size()),
                                          rio.indices.data(),
                                          static_cast<uint32_t>(rio.indices.size()), 0);
        SumarPoligonosFrame(static_cast<uint32_t>(rio.indices.size() / 3));
    }
    (void)gfx->SetTextureStageState(0, plat::tss::TextureTransformFlags, plat::kTexTransformDisable);
}

// Replaces the textures with ones of the new noise's quality, reading their pixels from the file
// again at the offsets kept at load; the rivers and their buffers stay as they are. It returns 0
// even when the file cannot be read, and the old textures then stay in use.
int CRios::RecrearTexturas(CTexturaRuido* nuevoRuido, CDisplayDevice* display) {
    ruido = nuevoRuido;
    renderDevice = display ? display->DarRenderDevice() : renderDevice;
    directDraw = display ? display->DarDirectDraw() : directDraw;
    std::vector<uint8_t> datos;
    if (LeerFicheroEntero(nombre, &datos) != 0) return 0;
    const bool altaCalidad = ruido && ruido->EsAltaCalidad();
    std::vector<uint32_t> pixels(kPixelsTexturaRio);
    for (TTexturaRio& registro : texturas) {
        CLectorAgua lector(datos.data(), datos.size());
        if (!lector.IrA(registro.posicionPixels)) return 0;
        for (uint32_t& pixel : pixels) {
            if (!lector.LeerU32(&pixel)) return 0;
        }
        std::unique_ptr<CTexturaRio> nueva = NuevaTextura(altaCalidad, pixels.data());
        // The replacement is finished before the old texture is let go, so one that cannot be set
        // up on the device leaves the old one in place.
        if (renderDevice && renderDevice->DarDispositivo() &&
            nueva->IniciarDispositivo(renderDevice, directDraw) != 0) {
            continue;
        }
        registro.textura = std::move(nueva);
    }
    return 0;
}

// The shared buffers come back empty: every river's drawn vertices go in again, lit as they
// were.
int32_t CRios::Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) {
    renderDevice = &dispositivo;
    directDraw = &sistema;
    for (TRio& rio : rios) {
        // A failed write is marked as pending, so with a light table set PrepararDibujo lights and
        // writes the river again at its next draw.
        if (EscribirBuffer(rio) != 0) rio.pendienteLuz = true;
    }
    return 0;
}
