#pragma once
// The 3D device of the display: scenes, clears, transforms, a cache of render and stage states
// behind one call, the dynamic vertex pools and shared vertex buffers, the quad index table, and
// the registry of device resources, which are told to let go of their device objects when the
// device is lost and to build them again when it comes back.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Lista.h"
#include "base/Matriz4.h"
#include "base/TablaHashEnteros.h"
#include "platform/FrameRecord.h"
#include "platform/Gfx.h"
#include "render/device/BufferVertices.h"
#include "render/device/PoolVertices.h"
#include "render/device/RecursoDispositivo.h"

class CDisplayDevice;
class CSuperficie;
struct TParametrosMotor;

// Flag word of a state request. Groups: stage setup (0x20 wins over 0x40, 0x40 over 0x80),
// filtering of the stages the setup samples (0x10000 wins), blending (the first present of 8, 1,
// 2, 4 wins), alpha test, addressing of stage 0 (0x1000000 wins). A group whose bits are all
// absent leaves the device as it was.
constexpr uint32_t kEstadoOpaco = 0x1;         // no blending, depth writes
constexpr uint32_t kEstadoAlfa = 0x2;          // source-alpha blending, no depth writes
constexpr uint32_t kEstadoAditivo = 0x4;       // one-one blending, no depth writes
constexpr uint32_t kEstadoSinEscrituraZ = 0x8;  // no blending, no depth writes
// The blending group's bits.
constexpr uint32_t kEstadosMezcla =
    kEstadoOpaco | kEstadoAlfa | kEstadoAditivo | kEstadoSinEscrituraZ;
constexpr uint32_t kEstadoTextura = 0x20;      // one texture modulated by the vertex colour
constexpr uint32_t kEstadoDosTexturas = 0x40;  // second texture blended by vertex alpha
// The first texture over the second by its alpha times the vertex alpha, the sum modulated by the
// vertex colour: in one pass what 0x21 with the second and then 0x22 with the first draw.
constexpr uint32_t kEstadoCapaEncima = 0x80;
constexpr uint32_t kEstadoFiltroLineal = 0x10000;
constexpr uint32_t kEstadoFiltroPunto = 0x20000;
constexpr uint32_t kEstadoAlfaTest = 0x200000;  // alpha test at 0x80 or more
constexpr uint32_t kEstadoClamp = 0x1000000;
constexpr uint32_t kEstadoWrap = 0x2000000;
// The default of the screen-space drawing: textured, alpha blended, linear filtering.
constexpr uint32_t kEstadoPantalla = 0x10022;

// Vertices of the world-space pool's one buffer (format 0x142): more cannot be drawn at once.
constexpr uint32_t kVerticesPoolXyzColorTex = 20000;

// A state request: the textures of stages 0 and 1 (the second only with 0x40 or 0x80) and the
// flag word.
struct TEstadoRender {
    CSuperficie* textura0 = nullptr;
    CSuperficie* textura1 = nullptr;
    uint32_t flags = 0;
};

// Device kinds, from the device's guid.
constexpr int32_t kDispositivoHal = 1;
constexpr int32_t kDispositivoTnLHal = 2;
constexpr int32_t kDispositivoOtro = 3;
constexpr int32_t kDispositivoRef = 4;

// Quality flags.
constexpr uint32_t kCalidadGestionTexturas = 0x1;  // given to Init: managed textures
constexpr uint32_t kCalidadMipmap = 0x2;           // generated mip levels painted green
constexpr uint32_t kCalidadMapmip = 0x4;           // read by the ground texture set
constexpr uint32_t kCalidadTexturasBajas = 0x8;    // reduced terrain tile textures
constexpr uint32_t kCalidadSinMipmap = 0x10;       // no mip filter, single-level textures

// State bits: the depth test and clipping are on.
constexpr uint32_t kBitZBuffer = 0x1;
constexpr uint32_t kBitClipping = 0x2;

// Sub-pixel modes: how far screen vertices move to meet the rasteriser's pixel centres.
constexpr int32_t kSubpixelDX = 1;       // half a pixel
constexpr int32_t kSubpixelOpenGL = 2;   // none
constexpr int32_t kSubpixelFSAA = 3;     // a quarter pixel

// Cull kinds of PonerModoCull.
constexpr int32_t kCullHorario = 1;
constexpr int32_t kCullAntihorario = 2;
constexpr int32_t kCullNinguno = 3;

// The quad index table: two triangles over each four consecutive vertices.
constexpr int32_t kNumQuadsIndices = 4000;
constexpr int32_t kNumIndicesQuads = 6 * kNumQuadsIndices;

// Vertices in one buffer of the dynamic pool of a format; 0 for a format without a pool.
uint32_t VerticesPorBufferPool(uint32_t formato);

// The name of a graphics result code, for diagnostics; "Error no enumerado" for an unknown one.
const char* NombreErrorDirectDraw(plat::GfxResult codigo);

class CRenderDevice {
public:
    CRenderDevice() = default;
    virtual ~CRenderDevice() { End(); }
    CRenderDevice(const CRenderDevice&) = delete;
    CRenderDevice& operator=(const CRenderDevice&) = delete;

    // Creates the device of that guid on the surface and the vertex pools; 0 on success, 1 when
    // the device or a pool cannot be created (nothing is then kept).
    [[nodiscard]] int32_t Init(plat::GfxSystem* sistema, const plat::Guid& guid,
                               std::shared_ptr<plat::GfxSurface> superficie,
                               CDisplayDevice* displayDevice, uint32_t flagsCalidad);
    // Releases everything; registered resources are forgotten without being told.
    void End();

    // Device loss: every shared buffer, registered resource and pool lets go of its device
    // objects, then the device is released. Nothing when already lost.
    void Perder();
    // Device restore on the surface: a new device, the shared buffers, every registered resource
    // and the pools made again, with the loading screen's restoration progress. 0 on success;
    // 1 leaves the device lost.
    [[nodiscard]] int32_t Recrear(plat::GfxSystem* sistema, const plat::Guid& guid,
                                  std::shared_ptr<plat::GfxSurface> superficie);

    // 1 without a device call when already in a scene (or not in one), or lost.
    [[nodiscard]] int32_t BeginScene();
    [[nodiscard]] int32_t EndScene();
    // Clears the rectangle (target and/or depth), then makes it the viewport; 0 or 1.
    [[nodiscard]] int32_t Clear(bool limpiarDestino, uint32_t color, bool limpiarZ, float z,
                                const plat::Rect& rect);

    void PonerMatrizMundo(const TMatriz4& matriz);
    void PonerMatrizVista(const TMatriz4& matriz);
    void PonerMatrizProyeccion(const TMatriz4& matriz);
    void QuitarMatrizMundo();

    // Applies a state request; a request with the cached flag word only compares textures.
    void PonerEstado(const TEstadoRender& estado);
    // Forgets the cache and unbinds both stages' textures.
    void ReiniciarEstado();
    // Depth test and clipping on or off; both give the state bits afterwards.
    uint32_t PonerZBuffer(bool activo);
    uint32_t PonerClipping(bool activo);
    // kCullHorario, kCullAntihorario or kCullNinguno; any other kind sets nothing.
    void PonerModoCull(int32_t tipo);

    // 0, or 1 when already registered.
    [[nodiscard]] int32_t RegistrarRecurso(CRecursoDispositivo* recurso);
    // 0, or 1 when not registered.
    int32_t QuitarRecurso(CRecursoDispositivo* recurso);

    // Room for numVertices vertices of the format in its pool, locked, from the buffer's first
    // vertex. 1 for a format without a pool, a count above the pool's buffer, or a failed lock.
    [[nodiscard]] int32_t BloquearVertices(uint32_t formato, uint32_t numVertices, void** datos,
                                           CBufferVertices** buffer);
    // Unlocks what BloquearVertices gave and gives the buffer to draw from; 0 or 1.
    [[nodiscard]] int32_t DesbloquearVertices(CBufferVertices* buffer,
                                              plat::GfxVertexBuffer** salida);
    // The format's next pool buffer, unlocked; 1 for a format without a pool.
    [[nodiscard]] int32_t DarBufferVertices(uint32_t formato, plat::GfxVertexBuffer** salida);

    // Room for a static mesh in a shared buffer: its record and first vertex. 0 or 1.
    [[nodiscard]] int32_t CrearBufferCompartido(uint32_t numVertices, uint32_t formato,
                                                TBufferCompartido** compartido, uint32_t* inicio);
    // Drops one reference; the last one frees the buffer.
    void LiberarBufferCompartido(TBufferCompartido* compartido);
    // Between these two, meshes of one format are packed into buffers of at least 3000 vertices.
    void EmpezarAgrupacion();
    void TerminarAgrupacion(bool optimizar);

    // Moves screen vertices for the sub-pixel mode.
    void AjustarSubpixel(TVerticePantalla* vertices, int32_t numVertices) const;

    void PonerOpcionMipmap(bool activo);
    void PonerOpcionMapmip(bool activo);
    void PonerTexturasBajaCalidad(bool activo);
    void PonerSinMipmap(bool activo);
    void PonerModoSubpixel(int32_t modo) { modoSubpixel = modo; }
    void PonerGestionTexturas(bool activo) { gestionTexturas = activo; }

    // The display device's engine parameters.
    TParametrosMotor* DarParametrosTiempo() const;
    // The next present waits for the previous one.
    void PedirEspera();

    bool IsInit() const { return iniciado; }
    bool IsPerdido() const { return perdido; }
    bool IsEnEscena() const { return enEscena; }
    // Until TerminarGrabacion every call meant for the device, this class's and its users', goes
    // into the record, which keeps them for it: a frame can be drawn there first to learn whether
    // it would change the screen. Nothing without a device or while recording.
    void EmpezarGrabacion(plat::FrameRecord& grabacion);
    void TerminarGrabacion();
    bool EstaGrabando() const { return dispositivoReal != nullptr; }
    // Whoever reads the frame's target before the frame ends sees what it drew so far: the record
    // is carried out up to here and the rest of the frame goes straight to the device.
    void VaciarGrabacion();

    // The device to draw with (null while lost or not started; the record while recording).
    plat::GfxDevice* DarDispositivo() const { return dispositivo.get(); }
    const plat::DeviceDesc& DarCaps() const { return caps; }
    int32_t DarTipoDispositivo() const { return tipoDispositivo; }
    uint32_t DarFlagsCalidad() const { return flagsCalidad; }
    bool DarGestionTexturas() const { return gestionTexturas; }
    int32_t DarModoSubpixel() const { return modoSubpixel; }
    uint32_t DarBitsEstado() const { return bitsEstado; }
    const uint16_t* DarIndicesQuads() const { return indicesQuads.data(); }
    int32_t DarNumIndicesQuads() const { return static_cast<int32_t>(indicesQuads.size()); }
    const std::shared_ptr<plat::GfxSurface>& DarSuperficie() const { return superficie; }
    CDisplayDevice* DarDisplayDevice() const { return displayDevice; }

private:
    static constexpr int kNumPools = 7;
    static constexpr uint32_t kEstadoDesconocido = 0xFFFFFFFFu;

    [[nodiscard]] int32_t CrearDispositivo(plat::GfxSystem* sistemaNuevo, const plat::Guid& guid);
    void ConstruirIndicesQuads();
    [[nodiscard]] int32_t IniciarPools();
    [[nodiscard]] int32_t RecrearPools();
    void TerminarPools();
    // The pool of a format, or null.
    CPoolVertices* PoolDe(uint32_t formato);
    [[nodiscard]] TBufferCompartido* NuevoCompartido(uint32_t numVertices, uint32_t formato);
    void VaciarCompartidos();
    [[nodiscard]] int32_t RecrearCompartidos();
    void VaciarRegistro();
    int32_t SumarNumTexturas() const;
    [[nodiscard]] int32_t RestaurarRecursos();
    void EsperarDestino();
    void PonerValoresEscena();
    uint32_t FiltroMip() const;
    void PonerEstadosIniciales();
    void PonerTransformacion(uint32_t tipo, const TMatriz4& matriz);
    void PonerRenderState(uint32_t estado, uint32_t valor);
    void PonerEstadoEtapa(uint32_t etapa, uint32_t estado, uint32_t valor);
    void EnlazarTextura(uint32_t etapa, CSuperficie* textura, CSuperficie*& enlazada);
    uint32_t PonerBitEstado(uint32_t bit, uint32_t estado, bool activo);
    void PonerFlagCalidad(uint32_t flag, bool activo);

    bool iniciado = false;
    bool perdido = false;
    std::shared_ptr<plat::GfxDevice> dispositivo;
    // The device itself while its calls go into a record.
    std::shared_ptr<plat::GfxDevice> dispositivoReal;
    plat::FrameRecord* grabacionActual = nullptr;
    plat::GfxSystem* sistema = nullptr;
    bool enEscena = false;

    uint32_t estadoCache = kEstadoDesconocido;
    CSuperficie* texturaCache0 = nullptr;
    CSuperficie* texturaCache1 = nullptr;

    CLista<CRecursoDispositivo*> recursos;
    CTablaHashEnteros<CLista<CRecursoDispositivo*>::TNodo*> indiceRecursos;

    TMatriz4 identidad;
    int32_t tipoDispositivo = kDispositivoOtro;
    CPoolVertices pools[kNumPools];
    bool agrupando = false;
    uint32_t flagsCalidad = 0;
    bool gestionTexturas = false;
    std::vector<uint16_t> indicesQuads;
    uint32_t bitsEstado = 0;
    std::shared_ptr<plat::GfxSurface> superficie;
    plat::DeviceDesc caps;
    int32_t modoSubpixel = kSubpixelDX;
    CLista<TBufferCompartido*> compartidos;
    CLista<TBufferCompartido*> abiertos;
    CDisplayDevice* displayDevice = nullptr;
};
