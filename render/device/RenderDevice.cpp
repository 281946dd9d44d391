/*
 * Creates a 3D device with its vertex pools in Init and brackets drawing between BeginScene and
 * EndScene, which put the device in a known state. Drawing code takes room with BloquearVertices,
 * gives it back with DesbloquearVertices, and sets states through PonerEstado, which skips the
 * state groups when the flag word matches the cached one. Perder releases the device objects but
 * keeps the records that own them, and Recrear rebuilds them on a new device. During a recording
 * dispositivo points at the record and dispositivoReal holds the true device, so the other methods
 * work unchanged.
 */
#include "render/device/RenderDevice.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <span>

#include "render/device/DisplayDevice.h"
#include "render/device/ServiciosRestauracion.h"
#include "render/device/Superficie.h"

namespace {

using plat::gfxerr::Ok;

// The dynamic pools, in the order they are made: format and vertices of their one buffer.
struct TDefinicionPool {
    uint32_t formato;
    // Also the largest batch BloquearVertices accepts for the format.
    uint32_t vertices;
};
// Entry i describes pools[i], so the number of entries must match kNumPools. Lookups stop at the
// first match, so a format should appear once.
constexpr TDefinicionPool kPools[] = {
    {kFormatoModelo, 2000},        {kFormatoPantalla, 20000},      {kFormatoXyzColorTex, kVerticesPoolXyzColorTex},
    {kFormatoXyzColorTex2, 7000},  {kFormatoPantallaColorTex2, 7000},
    {kFormatoXyzColor, 1000},      {kFormatoPantallaColor, 1000},
};

// Meshes packed in a grouping phase share buffers of at least this many vertices.
constexpr uint32_t kVerticesMinimosAgrupacion = 3000;
// The ambient colour restored with the device: no part of the game lights with more.
constexpr uint32_t kColorAmbiente = 0;

// The groups of a state request are tables of texture stage states and render states.
struct TValorEtapa {
    uint32_t etapa, estado, valor;
};
struct TValorRender {
    uint32_t estado, valor;
};

// One texture modulated by the vertex colour.
constexpr TValorEtapa kEtapasTextura[] = {
    {0, plat::tss::ColorArg1, plat::kArgTexture}, {0, plat::tss::ColorArg2, plat::kArgDiffuse},
    {0, plat::tss::ColorOp, plat::kOpModulate},   {0, plat::tss::AlphaArg1, plat::kArgTexture},
    {0, plat::tss::AlphaArg2, plat::kArgDiffuse}, {0, plat::tss::AlphaOp, plat::kOpModulate},
    {1, plat::tss::ColorOp, plat::kOpDisable},    {1, plat::tss::AlphaOp, plat::kOpDisable},
};
// The first texture modulated by the vertex colour, the second blended over it by vertex alpha.
constexpr TValorEtapa kEtapasDosTexturas[] = {
    {0, plat::tss::ColorArg1, plat::kArgTexture},
    {0, plat::tss::ColorArg2, plat::kArgDiffuse},
    {0, plat::tss::ColorOp, plat::kOpModulate},
    {0, plat::tss::AlphaArg2, plat::kArgDiffuse},
    {0, plat::tss::AlphaOp, plat::kOpSelectArg2},
    {1, plat::tss::ColorArg1, plat::kArgTexture},
    {1, plat::tss::ColorArg2, plat::kArgCurrent},
    {1, plat::tss::ColorOp, plat::kOpBlendDiffuseAlpha},
    {1, plat::tss::AlphaArg1, plat::kArgTexture},
    {1, plat::tss::AlphaOp, plat::kOpSelectArg1},
    {2, plat::tss::ColorOp, plat::kOpDisable},
    {2, plat::tss::AlphaOp, plat::kOpDisable},
};

// The first texture (over) by its alpha times the vertex alpha over the second (under), the sum
// modulated by the vertex colour; the third stage samples nothing.
constexpr TValorEtapa kEtapasCapaEncima[] = {
    {0, plat::tss::ColorArg1, plat::kArgTexture},
    {0, plat::tss::ColorOp, plat::kOpSelectArg1},
    {0, plat::tss::AlphaArg1, plat::kArgTexture},
    {0, plat::tss::AlphaArg2, plat::kArgDiffuse},
    {0, plat::tss::AlphaOp, plat::kOpModulate},
    {1, plat::tss::ColorArg1, plat::kArgCurrent},
    {1, plat::tss::ColorArg2, plat::kArgTexture},
    {1, plat::tss::ColorOp, plat::kOpBlendCurrentAlpha},
    {1, plat::tss::AlphaArg1, plat::kArgCurrent},
    {1, plat::tss::AlphaOp, plat::kOpSelectArg1},
    {2, plat::tss::ColorArg1, plat::kArgCurrent},
    {2, plat::tss::ColorArg2, plat::kArgDiffuse},
    {2, plat::tss::ColorOp, plat::kOpModulate},
    {2, plat::tss::AlphaArg1, plat::kArgCurrent},
    {2, plat::tss::AlphaOp, plat::kOpSelectArg1},
    {3, plat::tss::ColorOp, plat::kOpDisable},
    {3, plat::tss::AlphaOp, plat::kOpDisable},
};
// The setups that sample a second texture. PonerEstado binds stage 1 for these bits alone, and
// PonerFiltro filters stage 1 for them.
constexpr uint32_t kEstadosDosEtapas = kEstadoDosTexturas | kEstadoCapaEncima;

// Every blending table writes ZWriteEnable, so changing from one mode to another leaves no
// depth-write setting behind. The blend factors are left out here because they have no effect
// while blending is off.
constexpr TValorRender kMezclaSinEscrituraZ[] = {
    {plat::rs::AlphaBlendEnable, 0}, {plat::rs::ZWriteEnable, 0}};
constexpr TValorRender kMezclaOpaca[] = {
    {plat::rs::AlphaBlendEnable, 0}, {plat::rs::ZWriteEnable, 1}};
// Result is source times alpha plus destination times one minus alpha: a source of 200 at alpha
// 0.25 over 100 gives 50 + 75 = 125. Depth writes are off, so what is drawn later behind the
// surface is not hidden by it.
constexpr TValorRender kMezclaAlfa[] = {{plat::rs::AlphaBlendEnable, 1},
                                        {plat::rs::SrcBlend, plat::kBlendSrcAlpha},
                                        {plat::rs::DestBlend, plat::kBlendInvSrcAlpha},
                                        {plat::rs::ZWriteEnable, 0}};
// Source and destination are summed and saturate: 200 over 100 gives 255, not 300.
constexpr TValorRender kMezclaAditiva[] = {{plat::rs::AlphaBlendEnable, 1},
                                           {plat::rs::SrcBlend, plat::kBlendOne},
                                           {plat::rs::DestBlend, plat::kBlendOne},
                                           {plat::rs::ZWriteEnable, 0}};
// A pixel with alpha 127 is dropped and one with 128 is kept.
constexpr TValorRender kAlfaTest[] = {{plat::rs::AlphaTestEnable, 1},
                                      {plat::rs::AlphaRef, 0x80},
                                      {plat::rs::AlphaFunc, plat::kCmpGreaterEqual}};
// The reference and the comparison stay as they were; they mean nothing until kAlfaTest writes
// them again along with the enable.
constexpr TValorRender kSinAlfaTest[] = {{plat::rs::AlphaTestEnable, 0}};

// State calls ignore the device's results: a state it refuses leaves the picture a little off,
// never the game.
void Poner(plat::GfxDevice& dispositivo, std::span<const TValorEtapa> valores) {
    for (const TValorEtapa& v : valores) {
        (void)dispositivo.SetTextureStageState(v.etapa, v.estado, v.valor);
    }
}

void Poner(plat::GfxDevice& dispositivo, std::span<const TValorRender> valores) {
    for (const TValorRender& v : valores) {
        (void)dispositivo.SetRenderState(v.estado, v.valor);
    }
}

// The tables write the same stages, so just one may apply; the order of the tests decides which,
// and 0x60 gives kEtapasTextura. Each table disables the stage after its last one, which ends the
// cascade there: after kEtapasCapaEncima, kEtapasTextura switches off stage 1 and whatever stage 2
// still holds is not run.
void PonerEtapas(plat::GfxDevice& dispositivo, uint32_t flags) {
    if (flags & kEstadoTextura) {
        Poner(dispositivo, kEtapasTextura);
    } else if (flags & kEstadoDosTexturas) {
        Poner(dispositivo, kEtapasDosTexturas);
    } else if (flags & kEstadoCapaEncima) {
        Poner(dispositivo, kEtapasCapaEncima);
    }
}

// Sets the minifying and magnifying filters alike. The mip filter is not part of the request;
// PonerValoresEscena chooses it for the scene.
void PonerFiltro(plat::GfxDevice& dispositivo, uint32_t flags) {
    uint32_t filtro = 0;
    if (flags & kEstadoFiltroLineal) {
        filtro = plat::kFilterLinear;
    } else if (flags & kEstadoFiltroPunto) {
        filtro = plat::kFilterPoint;
    } else {
        return;
    }
    // Stage 0 comes first, so that taking the first two entries leaves stage 1 alone.
    const TValorEtapa filtros[] = {{0, plat::tss::MinFilter, filtro},
                                   {0, plat::tss::MagFilter, filtro},
                                   {1, plat::tss::MinFilter, filtro},
                                   {1, plat::tss::MagFilter, filtro}};
    // Repeats the precedence of PonerEtapas: with 0x10060 the one-texture setup wins, so two
    // entries are sent, while 0x10040 sends all four.
    const bool dosEtapas = (flags & kEstadoTextura) == 0 && (flags & kEstadosDosEtapas) != 0;
    Poner(dispositivo, std::span(filtros).first(dosEtapas ? 4 : 2));
}

// The first matching bit wins, so 0x3 draws opaque even though the alpha bit is there too.
void PonerMezcla(plat::GfxDevice& dispositivo, uint32_t flags) {
    if (flags & kEstadoSinEscrituraZ) {
        Poner(dispositivo, kMezclaSinEscrituraZ);
    } else if (flags & kEstadoOpaco) {
        Poner(dispositivo, kMezclaOpaca);
    } else if (flags & kEstadoAlfa) {
        Poner(dispositivo, kMezclaAlfa);
    } else if (flags & kEstadoAditivo) {
        Poner(dispositivo, kMezclaAditiva);
    }
}

// Both branches write to the device, unlike the other groups: a word without the bit turns the
// test off, so a request does not inherit it from the one before.
void PonerAlfaTest(plat::GfxDevice& dispositivo, uint32_t flags) {
    if (flags & kEstadoAlfaTest) {
        Poner(dispositivo, kAlfaTest);
    } else {
        Poner(dispositivo, kSinAlfaTest);
    }
}

// Only stage 0 is addressed here, and clamp wins when both bits are present.
void PonerDireccionamiento(plat::GfxDevice& dispositivo, uint32_t flags) {
    if (flags & kEstadoClamp) {
        (void)dispositivo.SetTextureStageState(0, plat::tss::Address, plat::kAddressClamp);
    } else if (flags & kEstadoWrap) {
        (void)dispositivo.SetTextureStageState(0, plat::tss::Address, plat::kAddressWrap);
    }
}

// Every group whose bits the word holds; a group with none of its bits leaves the device as it is.
void PonerGrupos(plat::GfxDevice& dispositivo, uint32_t flags) {
    // With kEstadoPantalla, 0x10022, this sends the one-texture stages, linear filtering on stage
    // 0, alpha blending without depth writes and alpha test off, and leaves the addressing
    // untouched.
    PonerEtapas(dispositivo, flags);
    PonerFiltro(dispositivo, flags);
    PonerMezcla(dispositivo, flags);
    PonerAlfaTest(dispositivo, flags);
    PonerDireccionamiento(dispositivo, flags);
}

struct TNombreError {
    plat::GfxResult codigo;
    const char* nombre;
};
// Searched from the start for an exact match; the names are string literals, so callers may keep
// the pointer and must not free it.
constexpr TNombreError kNombresError[] = {
    {0x80004001, "DDERR_UNSUPPORTED"},
    {0x80004005, "DDERR_GENERIC"},
    {0x8007000E, "DDERR_OUTOFMEMORY"},
    {0x80070057, "DDERR_INVALIDPARAMS"},
    {0x8876000A, "DDERR_CANNOTATTACHSURFACE"},
    {0x88760037, "DDERR_EXCEPTION"},
    {0x8876005F, "DDERR_INCOMPATIBLEPRIMARY"},
    {0x88760064, "DDERR_INVALIDCAPS"},
    {0x88760082, "DDERR_INVALIDOBJECT"},
    {0x88760091, "DDERR_INVALIDPIXELFORMAT"},
    {0x88760096, "DDERR_INVALIDRECT"},
    {0x887600B4, "DDERR_NOALPHAHW"},
    {0x887600D4, "DDERR_NOCOOPERATIVELEVELSET"},
    {0x887600E1, "DDERR_NOEXCLUSIVEMODE"},
    {0x887600E6, "DDERR_NOFLIPHW"},
    {0x887600FF, "DDERR_NOTFOUND"},
    {0x88760104, "DDERR_NOOVERLAYHW"},
    {0x88760154, "DDERR_NOZBUFFERHW"},
    {0x8876017C, "DDERR_OUTOFVIDEOMEMORY"},
    {0x8876019A, "DDERR_SURFACEALREADYATTACHED"},
    {0x887601AE, "DDERR_SURFACEBUSY"},
    {0x887601C2, "DDERR_SURFACELOST"},
    {0x8876021C, "DDERR_WASSTILLDRAWING"},
    {0x88760233, "DDERR_NODIRECTDRAWHW"},
    {0x88760234, "DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {0x88760235, "DDERR_NOEMULATION"},
    {0x8876023F, "DDERR_NOBLTHW"},
    {0x8876024E, "DDERR_UNSUPPORTEDMODE"},
    {0x8876024F, "DDERR_NOMIPMAPHW"},
    {0x887602F8, "D3DERR_SCENE_IN_SCENE"},
    {0x887602F9, "D3DERR_SCENE_NOT_IN_SCENE"},
    {0x887602FA, "D3DERR_SCENE_BEGIN_FAILED"},
    {0x887602FB, "D3DERR_SCENE_END_FAILED"},
    {0x88760302, "D3DERR_INBEGIN"},
    {0x88760303, "D3DERR_NOTINBEGIN"},
};

// A failed device call, named for whoever reads the program's error output.
void AvisarError(const char* operacion, plat::GfxResult codigo) {
    std::fprintf(stderr, "Render device: %s: %s\n", operacion, NombreErrorDirectDraw(codigo));
}

// Any guid that matches none of the three known ones counts as kDispositivoOtro instead of
// failing. The kind later decides where NuevoCompartido places its buffers.
int32_t TipoDispositivo(const plat::Guid& guid) {
    if (guid == plat::kGuidHalDevice) {
        return kDispositivoHal;
    }
    if (guid == plat::kGuidTnLHalDevice) {
        return kDispositivoTnLHal;
    }
    if (guid == plat::kGuidRefDevice) {
        return kDispositivoRef;
    }
    return kDispositivoOtro;
}

// The off-screen point that closes every scene: pre-transformed position and colour.
struct TPuntoFinEscena {
    // The struct goes to DrawPrimitive as raw memory, so the order and size of its fields must
    // match kFormatoPantallaColor: four floats, then the colour.
    float x = -20.0f, y = -20.0f, z = 0.0f, rhw = 1.0f;
    uint32_t color = 0xFFFFFFFFu;
};

}  // namespace

// Reads the constant table and not the pools, so it answers without a device.
uint32_t VerticesPorBufferPool(uint32_t formato) {
    for (const TDefinicionPool& pool : kPools) {
        if (pool.formato == formato) {
            return pool.vertices;
        }
    }
    return 0;
}

const char* NombreErrorDirectDraw(plat::GfxResult codigo) {
    for (const TNombreError& entrada : kNombresError) {
        if (entrada.codigo == codigo) {
            return entrada.nombre;
        }
    }
    return "Error no enumerado";
}

// Start and end ---------------------------------------------------------------------------------

int32_t CRenderDevice::Init(plat::GfxSystem* sistemaNuevo, const plat::Guid& guid,
                            std::shared_ptr<plat::GfxSurface> superficieNueva,
                            CDisplayDevice* displayDeviceNuevo, uint32_t flagsCalidadNuevos) {
    // A second Init starts by releasing what the first one made. End also drops an open recording
    // and the shared buffers when nothing was started.
    End();
    texturaCache0 = texturaCache1 = nullptr;
    caps = plat::DeviceDesc{};
    superficie = std::move(superficieNueva);
    displayDevice = displayDeviceNuevo;
    modoSubpixel = kSubpixelDX;
    // The index table does not depend on the device, so it is built once here and survives Perder
    // and Recrear.
    ConstruirIndicesQuads();
    flagsCalidad = flagsCalidadNuevos;
    gestionTexturas = (flagsCalidad & kCalidadGestionTexturas) != 0;
    enEscena = false;
    // End leaves before this step when the device was not started, so resources registered earlier
    // are forgotten here as well.
    VaciarRegistro();
    identidad.PonerIdentidad();
    agrupando = false;
    // The pools are made from the device, so they are not attempted when it could not be created.
    if (CrearDispositivo(sistemaNuevo, guid) != 0 || IniciarPools() != 0) {
        // Some pools may exist already when a later one fails; they end before the device they
        // came from is dropped.
        TerminarPools();
        dispositivo.reset();
        return 1;
    }
    (void)dispositivo->GetCaps(caps);  // the caps stay empty when the device gives none
    // Set after the device and all the pools exist, so IsInit does not report a half-built device.
    iniciado = true;
    perdido = false;
    return 0;
}

void CRenderDevice::End() {
    // Has to come before the release: it puts the true device back in dispositivo, so that the
    // reset further down drops that one and not the pointer to the record.
    TerminarGrabacion();
    VaciarCompartidos();
    if (!iniciado) {
        return;
    }
    VaciarRegistro();
    // The pools hold buffers made from the device, so they go first.
    TerminarPools();
    dispositivo.reset();
    superficie.reset();
    sistema = nullptr;
    indicesQuads = {};
    caps = plat::DeviceDesc{};
    enEscena = false;
    iniciado = false;
}

int32_t CRenderDevice::CrearDispositivo(plat::GfxSystem* sistemaNuevo, const plat::Guid& guid) {
    tipoDispositivo = TipoDispositivo(guid);
    sistema = sistemaNuevo;
    if (!sistema) {
        return 1;
    }
    const plat::GfxResult resultado = sistema->CreateDevice(guid, superficie, dispositivo);
    // A success code with no device behind it is treated as a failure too.
    if (resultado != Ok || !dispositivo) {
        AvisarError("CreateDevice", resultado);
        dispositivo.reset();
        return 1;
    }
    return 0;
}

// The four vertices of a quad are taken in order around its edge and split along the diagonal from
// the first to the third. Quad 1 has base 4 and gives 4, 5, 6 and 4, 6, 7. The last quad, 3999,
// ends at index 15999; 16-bit indices would allow at most 16384 quads.
void CRenderDevice::ConstruirIndicesQuads() {
    indicesQuads.resize(kNumIndicesQuads);
    for (int32_t q = 0; q < kNumQuadsIndices; ++q) {
        const auto base = static_cast<uint16_t>(4 * q);
        uint16_t* indices = &indicesQuads[size_t(6 * q)];
        indices[0] = base;
        indices[1] = uint16_t(base + 1);
        indices[2] = uint16_t(base + 2);
        indices[3] = base;
        indices[4] = uint16_t(base + 2);
        indices[5] = uint16_t(base + 3);
    }
}

// Pools -----------------------------------------------------------------------------------------

int32_t CRenderDevice::IniciarPools() {
    for (int i = 0; i < kNumPools; ++i) {
        if (pools[i].Init(sistema, dispositivo.get(), kPools[i].formato, kBufferMemoriaSistema, 1,
                          kPools[i].vertices) != 0) {
            // The pools made so far are left for Init to end.
            return 1;
        }
    }
    return 0;
}

// A pool that ended after a failed restore is made anew, so its format draws again once the
// device is back.
int32_t CRenderDevice::RecrearPools() {
    for (int i = 0; i < kNumPools; ++i) {
        CPoolVertices& pool = pools[i];
        // A pool still initialised kept its own description and just needs its buffers again; one
        // that ended needs the format and size from kPools.
        const int32_t resultado =
            pool.IsInit() ? pool.RecrearBuffers(sistema, dispositivo.get())
                          : pool.Init(sistema, dispositivo.get(), kPools[i].formato,
                                      kBufferMemoriaSistema, 1, kPools[i].vertices);
        if (resultado != 0) {
            return 1;
        }
    }
    return 0;
}

void CRenderDevice::TerminarPools() {
    for (CPoolVertices& pool : pools) {
        pool.End();
    }
}

// Searches kPools and uses the position found there in pools. The pointer refers to a member
// array, so it stays valid as long as this object.
CPoolVertices* CRenderDevice::PoolDe(uint32_t formato) {
    for (int i = 0; i < kNumPools; ++i) {
        if (kPools[i].formato == formato) {
            return &pools[i];
        }
    }
    return nullptr;
}

int32_t CRenderDevice::BloquearVertices(uint32_t formato, uint32_t numVertices, void** datos,
                                        CBufferVertices** buffer) {
    CPoolVertices* pool = PoolDe(formato);
    // A batch larger than the pool's buffer would be written past its end.
    if (!pool || numVertices > pool->DarVerticesPorBuffer()) {
        // The pool for kFormatoModelo holds 2000 vertices, so a batch of 2001 is refused before
        // anything is locked.
        return 1;
    }
    return pool->Bloquear(datos, buffer);
}

int32_t CRenderDevice::DesbloquearVertices(CBufferVertices* buffer,
                                           plat::GfxVertexBuffer** salida) {
    // The buffer carries its format, which is enough to find the pool it came from. A null buffer
    // gives 1.
    CPoolVertices* pool = buffer ? PoolDe(buffer->DarFormato()) : nullptr;
    return pool ? pool->Desbloquear(buffer, salida) : 1;
}

int32_t CRenderDevice::DarBufferVertices(uint32_t formato, plat::GfxVertexBuffer** salida) {
    CPoolVertices* pool = PoolDe(formato);
    return pool ? pool->DarBuffer(salida) : 1;
}

// Shared buffers --------------------------------------------------------------------------------

TBufferCompartido* CRenderDevice::NuevoCompartido(uint32_t numVertices, uint32_t formato) {
    // A T&L device draws static meshes best from its own memory.
    const uint32_t flags = tipoDispositivo == kDispositivoTnLHal ? 0 : kBufferMemoriaSistema;
    // Running out of memory gives null here, so callers have a single failure to test for, whether
    // the record or its buffer could not be made.
    auto* compartido = new (std::nothrow) TBufferCompartido;
    if (compartido &&
        compartido->buffer.Crear(sistema, dispositivo.get(), numVertices, formato, flags) != 0) {
        delete compartido;
        compartido = nullptr;
    }
    return compartido;
}

int32_t CRenderDevice::CrearBufferCompartido(uint32_t numVertices, uint32_t formato,
                                             TBufferCompartido** compartido, uint32_t* inicio) {
    *compartido = nullptr;
    // While grouping, the first open buffer of the same format with enough room is shared. Meshes
    // of 1000, 1500 and 600 vertices start at 0 and 1000 of one 3000-vertex buffer, and then at 0
    // of a second one, because just 500 vertices were left.
    if (agrupando) {
        for (auto* nodo = abiertos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            TBufferCompartido* abierto = nodo->elemento;
            // The subtraction is unsigned and cannot wrap, since usados grows only by what has
            // been found to fit.
            if (abierto->buffer.DarFormato() == formato &&
                abierto->buffer.DarNumVertices() - abierto->usados >= numVertices) {
                // One reference for each mesh placed in the buffer; LiberarBufferCompartido takes
                // them back one at a time.
                abierto->referencias++;
                *inicio = abierto->usados;
                abierto->usados += numVertices;
                *compartido = abierto;
                return 0;
            }
        }
    }
    // While grouping, a mesh of 1200 vertices gets a buffer of 3000 and one of 4500 gets 4500.
    // Outside a grouping phase the buffer fits its mesh exactly and is not shared.
    const uint32_t capacidad =
        agrupando ? std::max(numVertices, kVerticesMinimosAgrupacion) : numVertices;
    TBufferCompartido* nuevo = NuevoCompartido(capacidad, formato);
    if (!nuevo) {
        return 1;
    }
    // Only records in abiertos are searched for room, so a buffer made outside a grouping phase
    // goes straight to the finished list.
    CLista<TBufferCompartido*>& lista = agrupando ? abiertos : compartidos;
    if (!lista.Anyadir(nuevo)) {
        // The lists own the records: one that could not be added would be neither restored nor
        // freed, so it is deleted at once.
        delete nuevo;
        return 1;
    }
    nuevo->referencias = 1;
    nuevo->usados = numVertices;
    *inicio = 0;
    *compartido = nuevo;
    return 0;
}

void CRenderDevice::LiberarBufferCompartido(TBufferCompartido* compartido) {
    // Records still open in a grouping phase, or freed already, are not in the list.
    auto* nodo = compartidos.Buscar(compartido);
    // The search compares pointers, and the count is touched only if the record was found. With
    // three meshes in a buffer, the first two calls just count down and the third frees it. Space
    // given back earlier is not reused, because usados is not lowered.
    if (!nodo || --compartido->referencias > 0) {
        return;
    }
    compartidos.QuitarNodo(nodo);
    delete compartido;
}

void CRenderDevice::EmpezarAgrupacion() {
    agrupando = true;
}

// Optimising waits until the phase ends, when no more meshes will be packed into these buffers.
// The records then move to compartidos, where LiberarBufferCompartido, Perder and
// RecrearCompartidos look for them.
void CRenderDevice::TerminarAgrupacion(bool optimizar) {
    for (auto* nodo = abiertos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (optimizar) {
            (void)nodo->elemento->buffer.Optimizar();  // an unoptimised buffer draws all the same
        }
        compartidos.Anyadir(nodo->elemento);
    }
    // Empties the list but not the records, which now belong to compartidos.
    abiertos.Vaciar();
    agrupando = false;
}

// Deletes the records whatever their reference counts, so pointers that meshes still hold are
// invalid afterwards. Outside TerminarAgrupacion a record is in one list or the other, so none is
// deleted twice.
void CRenderDevice::VaciarCompartidos() {
    for (CLista<TBufferCompartido*>* lista : {&compartidos, &abiertos}) {
        for (auto* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
            delete nodo->elemento;
        }
        lista->Vaciar();
    }
}

// The records themselves stay, with their reference counts and used space, so the record pointers
// and first vertices given to meshes remain valid on the new device.
int32_t CRenderDevice::RecrearCompartidos() {
    for (auto* nodo = compartidos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->buffer.Recrear(sistema, dispositivo.get()) != 0) {
            return 1;
        }
    }
    return 0;
}

// Registry --------------------------------------------------------------------------------------

int32_t CRenderDevice::RegistrarRecurso(CRecursoDispositivo* recurso) {
    // The address serves as the key: the list is for walking the resources, and the index finds a
    // resource's node without a walk.
    const auto clave = reinterpret_cast<uintptr_t>(recurso);
    if (!recurso || indiceRecursos.Buscar(clave)) {
        return 1;
    }
    auto* nodo = recursos.Anyadir(recurso);
    if (!nodo) {
        return 1;
    }
    if (indiceRecursos.Insertar(clave, nodo) != 0) {
        // Undone so that the list and the index hold the same resources; QuitarRecurso could not
        // find a node missing from the index.
        recursos.QuitarNodo(nodo);
        return 1;
    }
    return 0;
}

int32_t CRenderDevice::QuitarRecurso(CRecursoDispositivo* recurso) {
    CLista<CRecursoDispositivo*>::TNodo* nodo = nullptr;
    // The index hands back the list node while removing the key. A null pointer ends here as well,
    // since RegistrarRecurso refuses it.
    if (indiceRecursos.Quitar(reinterpret_cast<uintptr_t>(recurso), &nodo) != 0) {
        return 1;
    }
    recursos.QuitarNodo(nodo);
    return 0;
}

// Both are emptied together, because the index stores pointers to the nodes of the list.
void CRenderDevice::VaciarRegistro() {
    recursos.Vaciar();
    indiceRecursos.Init();
}

int32_t CRenderDevice::SumarNumTexturas() const {
    int32_t total = 0;
    for (auto* nodo = recursos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        total += nodo->elemento->DarNumTexturas();
    }
    return total;
}

// A resource may unregister itself while it is told: the walk has taken the next node already.
int32_t CRenderDevice::RestaurarRecursos() {
    for (auto* nodo = recursos.DarCabeza(); nodo;) {
        // Only the resource being told may leave the registry during its call; removing the one
        // after it would leave this pointer without a node.
        auto* siguiente = nodo->siguiente;
        if (nodo->elemento->Restaurar(*this, *sistema) != 0) {
            return 1;
        }
        nodo = siguiente;
    }
    return 0;
}

// Loss and restore ------------------------------------------------------------------------------

void CRenderDevice::Perder() {
    // Comes before the check so that the steps below act on the true device and not on a record.
    TerminarGrabacion();
    if (perdido) {
        return;
    }
    // Set before anyone is told, so a BeginScene from here on is refused and a second Perder does
    // nothing.
    perdido = true;
    EsperarDestino();
    // Unbinds the textures while the device still exists, before the resources let go of them.
    ReiniciarEstado();
    for (auto* nodo = compartidos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->buffer.Liberar();
    }
    for (auto* nodo = recursos.DarCabeza(); nodo;) {
        auto* siguiente = nodo->siguiente;
        nodo->elemento->Liberar();
        nodo = siguiente;
    }
    for (CPoolVertices& pool : pools) {
        pool.LiberarBuffers();
    }
    // Last, once everything made from the device has released its part.
    dispositivo.reset();
}

// Blits still drawing into the target finish before its device goes.
void CRenderDevice::EsperarDestino() {
    std::shared_ptr<plat::GfxSurface> destino;
    if (!dispositivo || dispositivo->GetRenderTarget(destino) != Ok || !destino) {
        return;
    }
    // An empty busy wait. Any result other than still drawing ends it, errors included, so a
    // failing surface cannot hold the program here.
    while (destino->GetBltStatus(plat::kStatusIsDone) == plat::gfxerr::WasStillDrawing) {
    }
}

int32_t CRenderDevice::Recrear(plat::GfxSystem* sistemaNuevo, const plat::Guid& guid,
                               std::shared_ptr<plat::GfxSurface> superficieNueva) {
    // The wait inside Perder asks the old device for its target, so replacing the member first
    // does not affect it.
    superficie = std::move(superficieNueva);
    Perder();
    // The number of textures the registered resources report, taken before the rebuilding starts.
    EmpezarPantallaRestauracion(SumarNumTexturas());
    // Each step below runs only if the ones before it succeeded. A failure skips ahead instead of
    // returning, so the restoration screen is closed in both outcomes.
    int32_t resultado = CrearDispositivo(sistemaNuevo, guid);
    if (resultado == 0) {
        resultado = RecrearCompartidos();
    }
    if (resultado == 0) {
        AvisarModoAplicacion();
        resultado = RestaurarRecursos();
    }
    if (resultado == 0) {
        resultado = RecrearPools();
    }
    if (resultado == 0) {
        PonerRenderState(plat::rs::Ambient, kColorAmbiente);
    }
    TerminarPantallaRestauracion();
    if (resultado != 0) {
        // perdido is still true here, so scenes stay refused and Recrear may be called again.
        dispositivo.reset();
        return 1;
    }
    // The new device knows nothing of earlier settings, so the depth test, clipping and bitsEstado
    // are brought into agreement.
    PonerEstadosIniciales();
    (void)dispositivo->GetCaps(caps);  // the former caps stay when the device gives none
    perdido = false;
    enEscena = false;
    return 0;
}

// Scenes ----------------------------------------------------------------------------------------

void CRenderDevice::EmpezarGrabacion(plat::FrameRecord& grabacion) {
    // EstaGrabando tests dispositivoReal, so moving the device there is what marks the recording
    // as open. The pointer left in dispositivo owns nothing, so the caller must keep the record
    // alive until TerminarGrabacion.
    if (!dispositivo || EstaGrabando()) {
        return;
    }
    grabacion.Start(dispositivo);
    grabacionActual = &grabacion;
    dispositivoReal = std::move(dispositivo);
    // The record belongs to its caller: the device only points at it.
    dispositivo = std::shared_ptr<plat::GfxDevice>(std::shared_ptr<void>(), &grabacion);
}

void CRenderDevice::TerminarGrabacion() {
    // Does nothing without a recording, so Perder and End can call it freely.
    if (EstaGrabando()) {
        dispositivo = std::move(dispositivoReal);
        dispositivoReal.reset();
        grabacionActual = nullptr;
    }
}

void CRenderDevice::VaciarGrabacion() {
    if (EstaGrabando()) {
        // The recording stays open: calls still pass through the record until TerminarGrabacion.
        static_cast<void>(grabacionActual->GoLive());
    }
}

int32_t CRenderDevice::BeginScene() {
    if (enEscena || perdido || !dispositivo) {
        return 1;
    }
    plat::GfxResult resultado = dispositivo->BeginScene();
    // One retry after closing the scene left open; a second refusal is reported like any other
    // error.
    if (resultado == plat::gfxerr::SceneInScene) {
        (void)dispositivo->EndScene();  // the scene the driver still holds open is dropped
        resultado = dispositivo->BeginScene();
    }
    if (resultado != Ok) {
        AvisarError("BeginScene", resultado);
        return 1;
    }
    // Sent in every scene, so a scene does not depend on what the previous one left set.
    PonerValoresEscena();
    enEscena = true;
    return 0;
}

int32_t CRenderDevice::EndScene() {
    if (!enEscena || perdido || !dispositivo) {
        return 1;
    }
    // Forgets the flag word and unbinds both textures, which the untextured point below relies on.
    ReiniciarEstado();
    // A last point, off screen and with no texture bound, so the driver lets go of the frame's
    // last texture before the scene ends.
    const TPuntoFinEscena punto;
    (void)dispositivo->DrawPrimitive(plat::Primitive::PointList, kFormatoPantallaColor, &punto, 1,
                                     0);
    const plat::GfxResult resultado = dispositivo->EndScene();
    if (resultado != Ok) {
        AvisarError("EndScene", resultado);
        return 1;
    }
    enEscena = false;
    return 0;
}

void CRenderDevice::PonerValoresEscena() {
    PonerRenderState(plat::rs::Lighting, 0);
    // With the cache forgotten, the first PonerEstado of the scene sends its groups in full,
    // whatever was set before.
    ReiniciarEstado();
    PonerRenderState(plat::rs::DitherEnable, 1);
    // Worked out again for each scene, so a change made by PonerSinMipmap takes effect at the next
    // BeginScene.
    const uint32_t filtroMip = FiltroMip();
    PonerEstadoEtapa(0, plat::tss::MipFilter, filtroMip);
    PonerEstadoEtapa(1, plat::tss::MipFilter, filtroMip);
    PonerEstadoEtapa(0, plat::tss::MinFilter, plat::kFilterLinear);
    PonerEstadoEtapa(0, plat::tss::MagFilter, plat::kFilterLinear);
    plat::Material material;
    // The material and the two colour states below count only when lighting is switched on: the
    // ambient material then comes from the vertex colour.
    material.ambient = plat::ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    (void)dispositivo->SetMaterial(material);
    PonerRenderState(plat::rs::ColorVertex, 1);
    PonerRenderState(plat::rs::AmbientMaterialSource, plat::kMaterialSourceColor1);
    // Each stage reads its own set of texture coordinates.
    PonerEstadoEtapa(0, plat::tss::TexCoordIndex, 0);
    PonerEstadoEtapa(1, plat::tss::TexCoordIndex, 1);
    PonerEstadosIniciales();
}

// Takes the best mip filter the device offers, linear before nearest. Empty caps, as when GetCaps
// gave nothing after Init, mean no mip filtering.
uint32_t CRenderDevice::FiltroMip() const {
    if (flagsCalidad & kCalidadSinMipmap) {
        return plat::kMipNone;
    }
    if (caps.textureFilterCaps & plat::kFilterCapsMipLinear) {
        return plat::kMipLinear;
    }
    if (caps.textureFilterCaps & plat::kFilterCapsMipNearest) {
        return plat::kMipPoint;
    }
    return plat::kMipNone;
}

// Writes both states without looking at bitsEstado, which may not describe the device at this
// point, and then sets the bits to match.
void CRenderDevice::PonerEstadosIniciales() {
    PonerRenderState(plat::rs::ZEnable, 1);
    PonerRenderState(plat::rs::Clipping, 1);
    bitsEstado = kBitZBuffer | kBitClipping;
}

int32_t CRenderDevice::Clear(bool limpiarDestino, uint32_t color, bool limpiarZ, float z,
                             const plat::Rect& rect) {
    if (!dispositivo) {
        return 1;
    }
    const uint32_t flags =
        (limpiarDestino ? plat::kClearTarget : 0) | (limpiarZ ? plat::kClearZBuffer : 0);
    // With neither target nor depth asked for there is no clear, but the viewport is still set.
    if (flags != 0 && dispositivo->Clear({rect}, flags, color, z, 0) != Ok) {
        return 1;
    }
    // A rectangle from (100, 50) to (740, 530) gives a 640 by 480 viewport at (100, 50). The edges
    // must be in order and not negative, because the sizes become unsigned.
    plat::Viewport viewport;
    viewport.x = static_cast<uint32_t>(rect.left);
    viewport.y = static_cast<uint32_t>(rect.top);
    viewport.width = static_cast<uint32_t>(rect.right - rect.left);
    viewport.height = static_cast<uint32_t>(rect.bottom - rect.top);
    return dispositivo->SetViewport(viewport) == Ok ? 0 : 1;
}

// Transforms ------------------------------------------------------------------------------------

void CRenderDevice::PonerMatrizMundo(const TMatriz4& matriz) {
    PonerTransformacion(plat::kTransformWorld, matriz);
}

void CRenderDevice::PonerMatrizVista(const TMatriz4& matriz) {
    PonerTransformacion(plat::kTransformView, matriz);
}

void CRenderDevice::PonerMatrizProyeccion(const TMatriz4& matriz) {
    PonerTransformacion(plat::kTransformProjection, matriz);
}

void CRenderDevice::QuitarMatrizMundo() {
    // Init fills identidad, so this depends on it having run.
    PonerTransformacion(plat::kTransformWorld, identidad);
}

// State calls go to the device when there is one; like the state groups, they ignore its results.
void CRenderDevice::PonerTransformacion(uint32_t tipo, const TMatriz4& matriz) {
    if (dispositivo) {
        (void)dispositivo->SetTransform(tipo, matriz.m);
    }
}

void CRenderDevice::PonerRenderState(uint32_t estado, uint32_t valor) {
    if (dispositivo) {
        (void)dispositivo->SetRenderState(estado, valor);
    }
}

void CRenderDevice::PonerEstadoEtapa(uint32_t etapa, uint32_t estado, uint32_t valor) {
    if (dispositivo) {
        (void)dispositivo->SetTextureStageState(etapa, estado, valor);
    }
}

// State cache -----------------------------------------------------------------------------------

void CRenderDevice::PonerEstado(const TEstadoRender& estado) {
    if (!dispositivo) {
        return;  // lost: the next scene starts from a forgotten cache
    }
    // A zero word names no group: it only unbinds the textures and makes the next request apply.
    if (estado.flags != estadoCache && estado.flags != 0) {
        PonerGrupos(*dispositivo, estado.flags);
    }
    // Two requests in a row with 0x10022 and different textures send the groups once and then just
    // the new texture. States changed directly on the device are not noticed; ReiniciarEstado
    // makes the next request send everything.
    estadoCache = estado.flags;
    EnlazarTextura(0, estado.textura0, texturaCache0);
    // Other setups leave the stage 1 texture bound, and texturaCache1 still describes it correctly
    // for the next two-texture request.
    if (estado.flags & kEstadosDosEtapas) {
        EnlazarTextura(1, estado.textura1, texturaCache1);
    }
}

void CRenderDevice::EnlazarTextura(uint32_t etapa, CSuperficie* textura, CSuperficie*& enlazada) {
    // Compares the CSuperficie pointers and not the surfaces inside them: if one gets a new
    // surface while bound, it is not bound again until the cache is reset. The caller has already
    // checked that there is a device.
    if (textura != enlazada) {
        (void)dispositivo->SetTexture(etapa, textura ? textura->DarSuperficie() : nullptr);
        enlazada = textura;
    }
}

void CRenderDevice::ReiniciarEstado() {
    // The cache is forgotten even without a device, so nothing from the old one is taken as set on
    // the next.
    estadoCache = kEstadoDesconocido;
    texturaCache0 = texturaCache1 = nullptr;
    if (dispositivo) {
        (void)dispositivo->SetTexture(0, nullptr);
        (void)dispositivo->SetTexture(1, nullptr);
    }
}

uint32_t CRenderDevice::PonerZBuffer(bool activo) {
    return PonerBitEstado(kBitZBuffer, plat::rs::ZEnable, activo);
}

uint32_t CRenderDevice::PonerClipping(bool activo) {
    return PonerBitEstado(kBitClipping, plat::rs::Clipping, activo);
}

uint32_t CRenderDevice::PonerBitEstado(uint32_t bit, uint32_t estado, bool activo) {
    // The device is called only on a change, and flipping the bit is then enough: with both bits
    // on the word is 3, and switching the depth test off gives 2. This holds as long as these two
    // states are changed through here or PonerEstadosIniciales.
    if (((bitsEstado & bit) != 0) != activo) {
        PonerRenderState(estado, activo ? 1 : 0);
        bitsEstado ^= bit;
    }
    return bitsEstado;
}

void CRenderDevice::PonerModoCull(int32_t tipo) {
    // The cull mode is not cached, so each valid kind reaches the device.
    switch (tipo) {
        case kCullHorario: PonerRenderState(plat::rs::CullMode, plat::kCullCw); break;
        case kCullAntihorario: PonerRenderState(plat::rs::CullMode, plat::kCullCcw); break;
        case kCullNinguno: PonerRenderState(plat::rs::CullMode, plat::kCullNone); break;
        default: break;
    }
}

// Settings --------------------------------------------------------------------------------------

void CRenderDevice::AjustarSubpixel(TVerticePantalla* vertices, int32_t numVertices) const {
    // In kSubpixelDX a vertex at x = 100 moves to 99.5, in kSubpixelFSAA to 99.75. The vertices
    // are changed in place, so a second call on the same ones would move them again.
    float desplazamiento = 0.0f;
    if (modoSubpixel == kSubpixelDX) {
        desplazamiento = 0.5f;
    } else if (modoSubpixel == kSubpixelFSAA) {
        desplazamiento = 0.25f;
    } else {
        // kSubpixelOpenGL and any unknown mode leave the vertices as they are.
        return;
    }
    for (int32_t i = 0; i < numVertices; ++i) {
        vertices[i].x -= desplazamiento;
        vertices[i].y -= desplazamiento;
    }
}

void CRenderDevice::PonerOpcionMipmap(bool activo) {
    PonerFlagCalidad(kCalidadMipmap, activo);
}

void CRenderDevice::PonerOpcionMapmip(bool activo) {
    PonerFlagCalidad(kCalidadMapmip, activo);
}

void CRenderDevice::PonerTexturasBajaCalidad(bool activo) {
    PonerFlagCalidad(kCalidadTexturasBajas, activo);
}

void CRenderDevice::PonerSinMipmap(bool activo) {
    PonerFlagCalidad(kCalidadSinMipmap, activo);
}

// Only stores the bit; nothing is sent to the device. gestionTexturas is a separate copy taken in
// Init and does not follow later changes of the flags.
void CRenderDevice::PonerFlagCalidad(uint32_t flag, bool activo) {
    flagsCalidad = activo ? (flagsCalidad | flag) : (flagsCalidad & ~flag);
}

TParametrosMotor* CRenderDevice::DarParametrosTiempo() const {
    // Null when Init was given no display device, so callers must be ready for it.
    return displayDevice ? displayDevice->DarParametrosMotor() : nullptr;
}

void CRenderDevice::PedirEspera() {
    if (displayDevice) {
        displayDevice->PedirEspera();
    }
}
