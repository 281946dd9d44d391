/*
 * Stands in for a real graphics driver: a call is logged as one line of words, then answered from
 * a settable configuration or handed on to the in-memory surface and buffer classes. A call that
 * is both logged and able to fail is logged first, so failed attempts show up too; locks and
 * queries leave no line. Control runs from the backend table to a system, which makes surfaces,
 * vertex buffers and devices. Configuration, log, shown cursor and surface numbers are shared by
 * the whole process and guarded by no lock, so use them from one thread and call Reset between
 * tests.
 */
#include "GfxRecording.h"

#include <cstdio>

namespace plat {

namespace {

// Built on first use from DefaultConfig, which therefore must not call State itself: that would
// re-enter the static's initialisation.
RecordingConfig& State() {
    static RecordingConfig config = RecordingGfx::DefaultConfig();
    return config;
}

// Counts up for the whole process and is not touched by Reset, so a surface's number depends on
// every surface made before it. Compare numbers through RecordingGfx::Name instead of writing them
// out in a test.
uint32_t nextSurfaceId = 1;

// One cursor for the whole backend, not one per system. The shared pointer keeps it alive until
// another SetCursor or a Reset.
std::shared_ptr<Cursor>& Shown() {
    static std::shared_ptr<Cursor> cursor;
    return cursor;
}

// A cursor's log words: its kind and hot spot.
std::string CursorWords(const Cursor* cursor) {
    if (cursor == nullptr) return "none";
    return std::string(cursor->Monochrome() ? "mono " : "color ") + std::to_string(cursor->HotX()) +
           "," + std::to_string(cursor->HotY());
}

// Joins the log line's words: numbers in decimal, unless written as hex by the caller.
template <class... Words>
void Record(const char* operation, const Words&... words) {
    // Every word after the operation gets one space in front: Record("Flip", "#3", "0x1") logs
    // "Flip #3 0x1". Words must already be text, since += on a string would take a bare integer as
    // a single character; pass numbers through Dec, Hex or Fixed.
    std::string line = operation;
    ((line += ' ', line += words), ...);
    RecordingGfx::Log().push_back(std::move(line));
}

// Takes 64 bits unsigned, so a negative int would be widened to a 20-digit number. Callers with
// signed coordinates cast to uint32_t first, which turns -1 into 4294967295.
std::string Dec(uint64_t value) {
    return std::to_string(value);
}

// Lower case without leading zeros, so 255 gives "0xff". The longest result, 0x and eight digits,
// fits the buffer with its terminator.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// A rectangle's log word: left:top:right:bottom, or "none".
std::string Area(const Rect* r) {
    if (r == nullptr) return "none";
    return std::to_string(r->left) + ":" + std::to_string(r->top) + ":" +
           std::to_string(r->right) + ":" + std::to_string(r->bottom);
}

// Up to six significant digits and no trailing zeros: 1.0f gives "1", 0.5f gives "0.5", a third
// gives "0.333333". Values that differ only beyond the sixth digit look the same in the log.
std::string Fixed(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// Only the depth flag and the bit size are filled in; the other fields stay zero.
PixelFormat Depth(uint32_t bits) {
    return PixelFormat{pf::ZBuffer, 0, bits, 0, 0, 0, 0};
}

// A 16-bit mode takes the last of the standard texture formats, so it depends on that list ending
// with R5G6B5. Any other bit count gets the 32-bit display format. The refresh rate is flagged as
// present but keeps the default of SurfaceDesc.
SurfaceDesc Mode(uint32_t width, uint32_t height, uint32_t bits) {
    SurfaceDesc mode;
    mode.flags = sd::Width | sd::Height | sd::PixelFormat | sd::RefreshRate;
    mode.width = width;
    mode.height = height;
    mode.format = bits == 16 ? StandardTextureFormats().back() : DisplayPixelFormat();
    return mode;
}

// Returns the switched result of an operation, or Ok to go on.
GfxResult Switched(const char* operation) {
    // Callers test the result directly in an if, which relies on Ok converting to false and every
    // failure to true.
    return RecordingGfx::Failure(operation);
}

}  // namespace

RecordingConfig RecordingGfx::DefaultConfig() {
    RecordingConfig config;
    FakeDriver primary;
    primary.info.description = "Primary display driver";
    primary.info.name = "display";
    primary.caps.caps2 = kCaps2CanRenderWindowed;
    DeviceDesc device;
    device.description = "Recording T&L HAL device";
    device.name = "Recording";
    // CreateDevice finds a device by this guid, so devices of one driver need different ones; with
    // duplicates the first is used.
    device.guid = kGuidTnLHalDevice;
    device.devCaps = kDevCapsHwRasterization | kDevCapsHwTransformAndLight;
    device.renderBitDepth = kDepth16 | kDepth32;
    device.textureCaps = kTexCapsPerspective | kTexCapsAlpha;
    device.textureFilterCaps =
        kFilterCapsNearest | kFilterCapsLinear | kFilterCapsMipNearest | kFilterCapsMipLinear;
    device.maxTextureWidth = device.maxTextureHeight = 2048;
    // SetLight and LightEnable check their index against this number, so on the default device 0
    // to 7 are accepted and 8 is refused.
    device.maxActiveLights = 8;
    device.maxTextureBlendStages = device.maxSimultaneousTextures = 2;
    primary.devices.push_back(device);
    // Only the first pair names its type, and the others are converted to it. The loops give six
    // modes, ordered by size and then by depth: 640x480 at 16 bits, 640x480 at 32 bits, 800x600 at
    // 16 bits and so on.
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}})
        for (uint32_t bits : {16u, 32u}) primary.modes.push_back(Mode(w, h, bits));
    config.drivers.push_back(primary);
    config.textureFormats = StandardTextureFormats();
    config.zBufferFormats = {Depth(16), Depth(24), Depth(32)};
    return config;
}

// The live configuration, not a copy. Changes to driver lists and desktop size reach only systems
// created afterwards, because a system copies those; texture and depth formats, video memory and
// card ids are read at each call.
RecordingConfig& RecordingGfx::Config() {
    return State();
}

std::vector<std::string>& RecordingGfx::Log() {
    static std::vector<std::string> log;
    return log;
}

// Systems, devices and surfaces that already exist are left as they are; a system keeps the driver
// it was created with.
void RecordingGfx::Reset() {
    State() = DefaultConfig();
    Log().clear();
    Shown().reset();
}

const std::shared_ptr<Cursor>& RecordingGfx::ShownCursor() {
    return Shown();
}

// The failure stays in force for every later call until it is set to Ok or Reset runs. Names must
// match the code's own exactly, and two differ from their methods: the vertex buffer's Lock is
// "LockVertexBuffer" and the device's GetCaps is "GetDeviceCaps", while "Lock" and "GetCaps" mean
// the surface and the system.
void RecordingGfx::Fail(const std::string& operation, GfxResult result) {
    if (result == gfxerr::Ok)
        State().failures.erase(operation);
    else
        State().failures[operation] = result;
}

GfxResult RecordingGfx::Failure(const std::string& operation) {
    auto found = State().failures.find(operation);
    return found != State().failures.end() ? found->second : gfxerr::Ok;
}

// A plain text prefix, so "SetTexture" also returns the SetTextureStageState lines; "SetTexture "
// with a trailing space keeps them apart. An empty prefix returns the whole log, and a line
// shorter than the prefix never matches.
std::vector<std::string> RecordingGfx::Calls(const std::string& prefix) {
    std::vector<std::string> calls;
    for (const auto& line : Log())
        if (line.compare(0, prefix.size(), prefix) == 0) calls.push_back(line);
    return calls;
}

// The cast gives null both for a null surface and for one of another class, so either is logged as
// "none". Surface 7 is "#7".
std::string RecordingGfx::Name(const GfxSurface* surface) {
    auto* recorded = dynamic_cast<const RecordingSurface*>(surface);
    return recorded != nullptr ? "#" + Dec(recorded->Id()) : "none";
}

// Backend ------------------------------------------------------------------------------------

namespace {

// Appends to the caller's list without clearing it, unlike the system's and device's enumerations,
// which replace theirs.
GfxResult EnumerateDrivers(std::vector<DriverInfo>& out) {
    if (GfxResult failed = Switched("EnumerateDrivers")) return failed;
    for (const auto& driver : State().drivers) out.push_back(driver.info);
    return gfxerr::Ok;
}

// A null guid picks the first driver that has no guid of its own; otherwise the first driver with
// an equal guid is taken. If none fits, the result is NotFound and out is left untouched.
GfxResult CreateSystem(const Guid* guid, std::shared_ptr<GfxSystem>& out) {
    Record("CreateSystem", guid != nullptr ? "secondary" : "primary");
    if (GfxResult failed = Switched("CreateSystem")) return failed;
    for (const auto& driver : State().drivers) {
        const bool primary = !driver.info.hasGuid;
        if ((guid == nullptr && primary) ||
            (guid != nullptr && !primary && driver.info.guid == *guid)) {
            out = std::make_shared<RecordingSystem>(driver);
            return gfxerr::Ok;
        }
    }
    return gfxerr::NotFound;
}

const GfxBackend kRecordingBackend{EnumerateDrivers, CreateSystem};

}  // namespace

const GfxBackend& RecordingGfxBackend() {
    return kRecordingBackend;
}

// Surfaces -----------------------------------------------------------------------------------

RecordingSurface::RecordingSurface(const SurfaceDesc& desc)
    : MemorySurface(desc), id(nextSurfaceId++) {}

// Not logged, so a test sees a lock only through the pixels it changes or through a forced
// failure.
GfxResult RecordingSurface::Lock(const Rect* rect, SurfaceDesc& desc, uint32_t flags) {
    if (GfxResult failed = Switched("Lock")) return failed;
    return MemorySurface::Lock(rect, desc, flags);
}

// The source is "none" for a blit without one, and the destination area is "none" when the whole
// surface is meant. The source rectangle is not logged.
GfxResult RecordingSurface::Blt(const Rect* dest, GfxSurface* source, const Rect* sourceRect,
                                uint32_t flags, uint32_t fillColor) {
    Record("Blt", RecordingGfx::Name(this), RecordingGfx::Name(source), Hex(flags), Hex(fillColor),
           Area(dest));
    if (GfxResult failed = Switched("Blt")) return failed;
    return MemorySurface::Blt(dest, source, sourceRect, flags, fillColor);
}

GfxResult RecordingSurface::Flip(uint32_t flags) {
    Record("Flip", RecordingGfx::Name(this), Hex(flags));
    if (GfxResult failed = Switched("Flip")) return failed;
    return MemorySurface::Flip(flags);
}

GfxResult RecordingSurface::GetFlipStatus(uint32_t flags) {
    if (GfxResult failed = Switched("GetFlipStatus")) return failed;
    return MemorySurface::GetFlipStatus(flags);
}

GfxResult RecordingSurface::GetBltStatus(uint32_t flags) {
    if (GfxResult failed = Switched("GetBltStatus")) return failed;
    return MemorySurface::GetBltStatus(flags);
}

// The name is taken before the surface is moved on. CreateChain comes through here too, so making
// a chain adds one such line for each surface after the first.
GfxResult RecordingSurface::AddAttachedSurface(std::shared_ptr<GfxSurface> surface) {
    Record("AddAttachedSurface", RecordingGfx::Name(this), RecordingGfx::Name(surface.get()));
    if (GfxResult failed = Switched("AddAttachedSurface")) return failed;
    return MemorySurface::AddAttachedSurface(std::move(surface));
}

// Logged, but without a switch: Fail has no effect on this operation, nor on Optimize,
// LoseSurfaces or SetCursor.
GfxResult RecordingSurface::DeleteAttachedSurface(GfxSurface* surface) {
    Record("DeleteAttachedSurface", RecordingGfx::Name(this), RecordingGfx::Name(surface));
    return MemorySurface::DeleteAttachedSurface(surface);
}

GfxResult RecordingVertexBuffer::Lock(uint32_t flags, void*& data, uint32_t* size) {
    if (GfxResult failed = Switched("LockVertexBuffer")) return failed;
    return MemoryVertexBuffer::Lock(flags, data, size);
}

GfxResult RecordingVertexBuffer::Optimize(GfxDevice& device, uint32_t flags) {
    Record("Optimize", Hex(Desc().format), Dec(Desc().vertexCount));
    return MemoryVertexBuffer::Optimize(device, flags);
}

// Device -------------------------------------------------------------------------------------

RecordingDevice::RecordingDevice(DeviceDesc d, std::shared_ptr<GfxSurface> t)
    : desc(std::move(d)), target(std::move(t)) {}

// A forced failure returns before inScene changes, so the device still counts as outside a scene
// and an EndScene after it gives SceneNotInScene. Clears and draws do not look at inScene.
GfxResult RecordingDevice::BeginScene() {
    Record("BeginScene");
    if (GfxResult failed = Switched("BeginScene")) return failed;
    if (inScene) return gfxerr::SceneInScene;
    inScene = true;
    return gfxerr::Ok;
}

GfxResult RecordingDevice::EndScene() {
    Record("EndScene");
    if (GfxResult failed = Switched("EndScene")) return failed;
    if (!inScene) return gfxerr::SceneNotInScene;
    inScene = false;
    return gfxerr::Ok;
}

// Writes a log line and leaves the target's pixels alone; the stencil value is not logged.
// Rectangles are joined by commas into a single word, as in "0:0:64:64,64:0:128:64", and an empty
// list is logged as "all".
GfxResult RecordingDevice::Clear(const std::vector<Rect>& rects, uint32_t flags, uint32_t color,
                                 float z, uint32_t) {
    std::string areas;
    for (const Rect& r : rects) {
        if (!areas.empty()) {
            areas += ',';
        }
        areas += Dec(r.left) + ":" + Dec(r.top) + ":" + Dec(r.right) + ":" + Dec(r.bottom);
    }
    Record("Clear", areas.empty() ? "all" : areas, Hex(flags), Hex(color), Fixed(z));
    return Switched("Clear");
}

// The sixteen values form one comma-separated word in array order, so the line has the same number
// of words for any matrix. The matrix itself is not kept.
GfxResult RecordingDevice::SetTransform(uint32_t state, const float matrix[16]) {
    std::string values;
    for (int i = 0; i < 16; ++i) {
        if (i > 0) {
            values += ',';
        }
        values += Fixed(matrix[i]);
    }
    Record("SetTransform", Dec(state), values);
    return Switched("SetTransform");
}

GfxResult RecordingDevice::SetViewport(const Viewport& v) {
    Record("SetViewport", Dec(v.x), Dec(v.y), Dec(v.width), Dec(v.height), Fixed(v.minZ),
           Fixed(v.maxZ));
    return Switched("SetViewport");
}

GfxResult RecordingDevice::SetScissor(const Rect* r) {
    Record("SetScissor", Area(r));
    return Switched("SetScissor");
}

// Only the ambient colour and the power are logged; changes to the material's other parts do not
// show.
GfxResult RecordingDevice::SetMaterial(const Material& m) {
    Record("SetMaterial", Fixed(m.ambient.r), Fixed(m.ambient.g), Fixed(m.ambient.b),
           Fixed(m.ambient.a), Fixed(m.power));
    return Switched("SetMaterial");
}

// The range check comes before the switched result, so a bad index gives InvalidParams even when
// another failure is set. Of the light only its type is logged, and nothing is stored.
GfxResult RecordingDevice::SetLight(uint32_t index, const Light& light) {
    Record("SetLight", Dec(index), Dec(light.type));
    if (index >= desc.maxActiveLights) return gfxerr::InvalidParams;
    return Switched("SetLight");
}

GfxResult RecordingDevice::LightEnable(uint32_t index, bool enable) {
    Record("LightEnable", Dec(index), Dec(enable));
    if (index >= desc.maxActiveLights) return gfxerr::InvalidParams;
    return Switched("LightEnable");
}

// The value is stored before the switched result is returned, so RenderState reports it even after
// a forced failure. SetTextureStageState and SetTexture work the same way.
GfxResult RecordingDevice::SetRenderState(uint32_t state, uint32_t value) {
    Record("SetRenderState", Dec(state), Dec(value));
    if (state >= rs::Count) return gfxerr::InvalidParams;
    renderStates[state] = value;
    return Switched("SetRenderState");
}

GfxResult RecordingDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
    Record("SetTextureStageState", Dec(stage), Dec(state), Dec(value));
    // The stage limit is kMaxStages, the size of the textures array, not the blend stage count in
    // the device's description.
    if (stage >= kMaxStages || state >= tss::Count) return gfxerr::InvalidParams;
    stageStates[{stage, state}] = value;
    return Switched("SetTextureStageState");
}

GfxResult RecordingDevice::SetTexture(uint32_t stage, std::shared_ptr<GfxSurface> texture) {
    Record("SetTexture", Dec(stage), RecordingGfx::Name(texture.get()));
    if (stage >= kMaxStages) return gfxerr::InvalidParams;
    // The device now shares ownership, so a bound texture lives at least until its stage is set
    // again or the device goes. A null texture empties the stage.
    textures[stage] = std::move(texture);
    return Switched("SetTexture");
}

// Here the failure is checked first, so a forced failure or a null target leaves the old target in
// place. Together with the null check in CreateDevice this keeps GetRenderTarget from handing out
// null.
GfxResult RecordingDevice::SetRenderTarget(std::shared_ptr<GfxSurface> t, uint32_t) {
    Record("SetRenderTarget", RecordingGfx::Name(t.get()));
    if (GfxResult failed = Switched("SetRenderTarget")) return failed;
    if (t == nullptr) return gfxerr::InvalidParams;
    target = std::move(t);
    return gfxerr::Ok;
}

GfxResult RecordingDevice::GetRenderTarget(std::shared_ptr<GfxSurface>& out) {
    out = target;
    return gfxerr::Ok;
}

GfxResult RecordingDevice::GetCaps(DeviceDesc& out) {
    if (GfxResult failed = Switched("GetDeviceCaps")) return failed;
    out = desc;
    return gfxerr::Ok;
}

GfxResult RecordingDevice::EnumTextureFormats(std::vector<PixelFormat>& out) {
    if (GfxResult failed = Switched("EnumTextureFormats")) return failed;
    out = State().textureFormats;
    return gfxerr::Ok;
}

// Neither the vertex contents nor the count is checked. A null pointer or a format whose vertex
// size comes out as 0 is refused before any switched result.
GfxResult RecordingDevice::DrawPrimitive(Primitive type, uint32_t format, const void* vertices,
                                         uint32_t count, uint32_t) {
    Record("DrawPrimitive", Dec(uint32_t(type)), Hex(format), Dec(count));
    if (vertices == nullptr || VertexSize(format) == 0) return gfxerr::InvalidParams;
    return Switched("DrawPrimitive");
}

GfxResult RecordingDevice::DrawPrimitiveVB(Primitive type, GfxVertexBuffer& buffer, uint32_t start,
                                           uint32_t count, uint32_t) {
    Record("DrawPrimitiveVB", Dec(uint32_t(type)), Hex(buffer.Desc().format), Dec(start),
           Dec(count));
    // The cast is unchecked: the buffer must come from a backend built on MemoryVertexBuffer.
    // CheckDraw refuses a locked buffer or a range past its end.
    if (GfxResult bad = static_cast<MemoryVertexBuffer&>(buffer).CheckDraw(start, count))
        return bad;
    return Switched("DrawPrimitiveVB");
}

GfxResult RecordingDevice::DrawIndexedPrimitiveVB(Primitive type, GfxVertexBuffer& buffer,
                                                  uint32_t start, uint32_t vertexCount,
                                                  const uint16_t* indices, uint32_t indexCount,
                                                  uint32_t) {
    Record("DrawIndexedPrimitiveVB", Dec(uint32_t(type)), Hex(buffer.Desc().format), Dec(start),
           Dec(vertexCount), Dec(indexCount));
    auto& memory = static_cast<MemoryVertexBuffer&>(buffer);
    if (GfxResult bad = memory.CheckDraw(start, vertexCount)) return bad;
    // Indices count from start, not from the beginning of the buffer, so they are checked against
    // vertexCount: with start 100 and vertexCount 4, only 0 to 3 are valid.
    if (GfxResult bad = CheckIndices(indices, indexCount, vertexCount)) return bad;
    return Switched("DrawIndexedPrimitiveVB");
}

GfxResult RecordingDevice::Load(GfxSurface& dest, const Point* destPoint, GfxSurface& source,
                                const Rect* sourceRect, uint32_t) {
    // With both a point and a rectangle the line gives the rectangle's width and height, not its
    // right and bottom edges: left 16, right 48 is logged as 16 and 32. Otherwise only the two
    // surfaces are named, even if one of the two was passed.
    if (destPoint != nullptr && sourceRect != nullptr) {
        Record("Load", RecordingGfx::Name(&dest), Dec(uint32_t(destPoint->x)),
               Dec(uint32_t(destPoint->y)), RecordingGfx::Name(&source),
               Dec(uint32_t(sourceRect->left)), Dec(uint32_t(sourceRect->top)),
               Dec(uint32_t(sourceRect->right - sourceRect->left)),
               Dec(uint32_t(sourceRect->bottom - sourceRect->top)));
    } else {
        Record("Load", RecordingGfx::Name(&dest), RecordingGfx::Name(&source));
    }
    if (GfxResult failed = Switched("Load")) return failed;
    // The pixels really are copied, through every mip level, so a test can read the result from
    // dest.
    return LoadLevels(dest, destPoint, source, sourceRect);
}

// Uses find so that asking does not add an entry. A state never set reads as 0, the same as one
// set to 0; StageState does likewise.
uint32_t RecordingDevice::RenderState(uint32_t state) const {
    auto found = renderStates.find(state);
    return found != renderStates.end() ? found->second : 0;
}

uint32_t RecordingDevice::StageState(uint32_t stage, uint32_t state) const {
    auto found = stageStates.find({stage, state});
    return found != stageStates.end() ? found->second : 0;
}

const GfxSurface* RecordingDevice::Texture(uint32_t stage) const {
    return stage < kMaxStages ? textures[stage].get() : nullptr;
}

// System -------------------------------------------------------------------------------------

RecordingSystem::RecordingSystem(const FakeDriver& d)
    : driver(d), width(State().desktopWidth), height(State().desktopHeight) {}

// Only the hardware side comes from the driver; the emulation side is overwritten with default
// values.
GfxResult RecordingSystem::GetCaps(DriverCaps& hardware, DriverCaps& emulation) {
    if (GfxResult failed = Switched("GetCaps")) return failed;
    hardware = driver.caps;
    emulation = DriverCaps{};
    return gfxerr::Ok;
}

// The requested kind of memory is ignored, and total and free are the same configured number, so
// creating surfaces does not lower it.
GfxResult RecordingSystem::GetAvailableVidMem(uint32_t, uint32_t& total, uint32_t& free) {
    if (GfxResult failed = Switched("GetAvailableVidMem")) return failed;
    total = free = State().videoMemory;
    return gfxerr::Ok;
}

GfxResult RecordingSystem::GetDeviceIdentifier(DriverIdentifier& out) {
    if (GfxResult failed = Switched("GetDeviceIdentifier")) return failed;
    // Starts from an empty identifier, so fields not set below do not keep what the caller had in
    // them.
    out = DriverIdentifier{};
    out.driver = driver.info.name;
    out.description = driver.info.description;
    out.vendorId = State().vendorId;
    out.deviceId = State().deviceId;
    return gfxerr::Ok;
}

GfxResult RecordingSystem::EnumDisplayModes(std::vector<SurfaceDesc>& out) {
    if (GfxResult failed = Switched("EnumDisplayModes")) return failed;
    out = driver.modes;
    return gfxerr::Ok;
}

GfxResult RecordingSystem::EnumDevices(std::vector<DeviceDesc>& out) {
    if (GfxResult failed = Switched("EnumDevices")) return failed;
    out = driver.devices;
    return gfxerr::Ok;
}

GfxResult RecordingSystem::EnumZBufferFormats(const Guid&, std::vector<PixelFormat>& out) {
    if (GfxResult failed = Switched("EnumZBufferFormats")) return failed;
    out = State().zBufferFormats;
    return gfxerr::Ok;
}

GfxResult RecordingSystem::SetCooperativeLevel(SDL_Window*, uint32_t flags) {
    Record("SetCooperativeLevel", Hex(flags));
    return Switched("SetCooperativeLevel");
}

// Any size from 1 to kMaxSurfaceSide is taken, whether or not the driver lists it as a mode. The
// size is kept because CreateSurface uses it as the default, so it must stay within what a surface
// may have; on failure the old size stays.
GfxResult RecordingSystem::SetDisplayMode(uint32_t w, uint32_t h, uint32_t bits, uint32_t refresh,
                                          uint32_t flags) {
    Record("SetDisplayMode", Dec(w), Dec(h), Dec(bits), Dec(refresh), Hex(flags));
    if (GfxResult failed = Switched("SetDisplayMode")) return failed;
    if (w == 0 || h == 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide)
        return gfxerr::InvalidParams;
    width = w;
    height = h;
    return gfxerr::Ok;
}

// Ok unless a failure is set. LoseSurfaces does not change it, so a test that plays a lost display
// has to set both.
GfxResult RecordingSystem::TestCooperativeLevel() {
    return Switched("TestCooperativeLevel");
}

GfxResult RecordingSystem::FlipToGDISurface() {
    Record("FlipToGDISurface");
    return Switched("FlipToGDISurface");
}

GfxResult RecordingSystem::CreateSurface(const SurfaceDesc& request,
                                         std::shared_ptr<GfxSurface>& out) {
    Record("CreateSurface", Hex(request.caps), Dec(request.width), Dec(request.height),
           Dec(request.format.bitCount));
    out.reset();
    if (GfxResult failed = Switched("CreateSurface")) return failed;
    SurfaceDesc desc;
    if (GfxResult bad = MemorySurface::Resolve(request, width, height, desc)) return bad;
    // The function runs once per level or back buffer, so each one is remembered and can be marked
    // lost. Three mip levels numbered 1 to 3 log the CreateSurface line, then "AddAttachedSurface
    // #1 #2" and "AddAttachedSurface #2 #3", as each level is attached to the one before it.
    auto first = MemorySurface::CreateChain(desc, [this](const SurfaceDesc& level) {
        auto surface = std::make_shared<RecordingSurface>(level);
        Remember(surfaces, surface);
        return surface;
    });
    out = first;
    return gfxerr::Ok;
}

GfxResult RecordingSystem::CreateDevice(const Guid& guid, std::shared_ptr<GfxSurface> target,
                                        std::shared_ptr<GfxDevice>& out) {
    Record("CreateDevice", RecordingGfx::Name(target.get()));
    out.reset();
    if (GfxResult failed = Switched("CreateDevice")) return failed;
    if (target == nullptr) return gfxerr::InvalidParams;
    for (const auto& device : driver.devices) {
        if (device.guid == guid) {
            // Moving the target inside the loop is fine only because the function returns straight
            // after.
            out = std::make_shared<RecordingDevice>(device, std::move(target));
            return gfxerr::Ok;
        }
    }
    return gfxerr::NotFound;
}

GfxResult RecordingSystem::CreateVertexBuffer(const VertexBufferDesc& desc,
                                              std::shared_ptr<GfxVertexBuffer>& out) {
    Record("CreateVertexBuffer", Hex(desc.format), Dec(desc.vertexCount), Hex(desc.caps));
    out.reset();
    if (GfxResult failed = Switched("CreateVertexBuffer")) return failed;
    if (GfxResult bad = MemoryVertexBuffer::Check(desc)) return bad;
    out = std::make_shared<RecordingVertexBuffer>(desc);
    return gfxerr::Ok;
}

// Surfaces already destroyed fail to lock and are skipped. The list is then emptied, so a second
// call reaches only surfaces created since the first.
void RecordingSystem::LoseSurfaces() {
    Record("LoseSurfaces");
    for (const auto& held : surfaces)
        if (auto surface = held.lock()) surface->MarkLost();
    surfaces.clear();
}

// The pixels are not logged, only the hot spot. On a forced failure out keeps its old value, while
// CreateSurface, CreateDevice and CreateVertexBuffer clear it first.
GfxResult RecordingSystem::CreateColorCursor(const uint32_t* argb, int hotX, int hotY,
                                             std::shared_ptr<Cursor>& out) {
    Record("CreateColorCursor", Dec(uint32_t(hotX)), Dec(uint32_t(hotY)));
    if (GfxResult failed = Switched("CreateColorCursor")) return failed;
    out = Cursor::FromArgb(argb, hotX, hotY);
    return gfxerr::Ok;
}

GfxResult RecordingSystem::CreateMonochromeCursor(const uint8_t* andPlane,
                                                  const uint8_t* xorPlane, int hotX, int hotY,
                                                  std::shared_ptr<Cursor>& out) {
    Record("CreateMonochromeCursor", Dec(uint32_t(hotX)), Dec(uint32_t(hotY)));
    if (GfxResult failed = Switched("CreateMonochromeCursor")) return failed;
    out = Cursor::FromPlanes(andPlane, xorPlane, hotX, hotY);
    return gfxerr::Ok;
}

void RecordingSystem::SetCursor(std::shared_ptr<Cursor> cursor) {
    // The words must be read before the pointer is moved into the shared slot. A null cursor logs
    // "none" and leaves no cursor shown.
    Record("SetCursor", CursorWords(cursor.get()));
    Shown() = std::move(cursor);
}

}  // namespace plat
