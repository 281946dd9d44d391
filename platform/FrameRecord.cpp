#include "FrameRecord.h"

#include <array>
#include <cstring>
#include <utility>

#include "GfxMemory.h"

namespace plat {

namespace {

// An FNV-1a-like sum over 64 bits: a frame of menus sums a few tens of kilobytes.
constexpr uint64_t kSumStart = 0xcbf29ce484222325ull;
constexpr uint64_t kSumPrime = 0x100000001b3ull;

// Call kinds, summed ahead of their arguments so that different calls never sum alike.
enum class Kind : uint64_t {
    BeginScene = 1,
    EndScene,
    Clear,
    Transform,
    Viewport,
    Material,
    Light,
    LightEnable,
    RenderState,
    StageState,
    Texture,
    Target,
    Draw,
    DrawVB,
    DrawIndexed,
};

}  // namespace

void FrameRecord::Start(std::shared_ptr<GfxDevice> to) {
    device = std::move(to);
    calls.clear();
    copiesUsed = 0;
    target.reset();
    sum = kSumStart;
    blind = false;
    live = false;
    inScene = false;
    // The frame goes where the device draws now: the same calls on a new back buffer are a new
    // frame.
    std::shared_ptr<GfxSurface> current;
    if (device != nullptr && device->GetRenderTarget(current) == gfxerr::Ok) {
        SumSurface(current.get(), false);
    }
}

std::optional<uint64_t> FrameRecord::Signature() const {
    if (blind) return std::nullopt;
    return sum;
}

GfxResult FrameRecord::Play(bool draw) {
    GfxResult first = gfxerr::Ok;
    if (device != nullptr) {
        for (const Recorded& recorded : calls) {
            if (!draw && recorded.draws) continue;
            const GfxResult result = recorded.call(*device);
            if (first == gfxerr::Ok) first = result;
        }
    }
    calls.clear();
    target.reset();
    return first;
}

// The vertices start .. start + count of a buffer, at the same place in a copy of the record's
// own. The copies of a frame are kept for the next, so recording takes no new memory for them.
std::shared_ptr<MemoryVertexBuffer> FrameRecord::CopyVertices(const MemoryVertexBuffer& buffer,
                                                              uint32_t start, uint32_t count) {
    VertexBufferDesc desc = buffer.Desc();
    desc.vertexCount = start + count;
    if (copiesUsed == copies.size()) copies.emplace_back();
    std::shared_ptr<MemoryVertexBuffer>& copy = copies[copiesUsed++];
    if (copy == nullptr || copy->Desc().format != desc.format ||
        copy->Desc().vertexCount < desc.vertexCount) {
        copy = std::make_shared<MemoryVertexBuffer>(desc);
    }
    const size_t size = VertexSize(desc.format);
    void* data = nullptr;
    (void)copy->Lock(0, data, nullptr);
    std::memcpy(static_cast<uint8_t*>(data) + start * size, buffer.Data() + start * size,
                count * size);
    (void)copy->Unlock();
    return copy;
}

GfxResult FrameRecord::Add(bool draws, Call call) {
    if (live) return device != nullptr ? call(*device) : gfxerr::InvalidObject;
    calls.push_back(Recorded{std::move(call), draws});
    return gfxerr::Ok;
}

GfxResult FrameRecord::GoLive() {
    const GfxResult result = Play(true);
    live = true;
    blind = true;
    return result;
}

// Eight bytes a step, the tail byte by byte: a frame's vertices are most of what is summed.
void FrameRecord::Sum(const void* data, size_t bytes) {
    const auto* at = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= bytes; i += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, at + i, sizeof word);
        sum = (sum ^ word) * kSumPrime;
        sum ^= sum >> 29;
    }
    for (; i < bytes; ++i) {
        sum = (sum ^ at[i]) * kSumPrime;
    }
}

void FrameRecord::SumSurface(const GfxSurface* surface, bool content) {
    if (surface == nullptr) {
        SumWord(0);
        return;
    }
    const auto* memory = dynamic_cast<const MemorySurface*>(surface);
    if (memory == nullptr) {
        blind = true;
        return;
    }
    SumWord(content ? memory->Version() : memory->Serial());
}

GfxResult FrameRecord::BeginScene() {
    if (inScene) return gfxerr::SceneInScene;
    inScene = true;
    SumWord(uint64_t(Kind::BeginScene));
    return Add(false, [](GfxDevice& d) { return d.BeginScene(); });
}

GfxResult FrameRecord::EndScene() {
    if (!inScene) return gfxerr::SceneNotInScene;
    inScene = false;
    SumWord(uint64_t(Kind::EndScene));
    return Add(false, [](GfxDevice& d) { return d.EndScene(); });
}

GfxResult FrameRecord::Clear(const std::vector<Rect>& rects, uint32_t flags, uint32_t color,
                             float z, uint32_t stencil) {
    SumWord(uint64_t(Kind::Clear));
    Sum(rects.data(), rects.size() * sizeof(Rect));
    const uint32_t words[] = {flags, color, stencil};
    Sum(words, sizeof words);
    Sum(&z, sizeof z);
    return Add(true, [=](GfxDevice& d) { return d.Clear(rects, flags, color, z, stencil); });
}

GfxResult FrameRecord::SetTransform(uint32_t state, const float matrix[16]) {
    if (matrix == nullptr) return gfxerr::InvalidParams;
    std::array<float, 16> copy;
    std::memcpy(copy.data(), matrix, sizeof(float) * 16);
    SumWord(uint64_t(Kind::Transform));
    SumWord(state);
    Sum(copy.data(), sizeof(float) * 16);
    return Add(false, [=](GfxDevice& d) { return d.SetTransform(state, copy.data()); });
}

GfxResult FrameRecord::SetViewport(const Viewport& viewport) {
    static_assert(sizeof(Viewport) == 6 * 4, "summed as bytes: no padding");
    SumWord(uint64_t(Kind::Viewport));
    Sum(&viewport, sizeof viewport);
    return Add(false, [=](GfxDevice& d) { return d.SetViewport(viewport); });
}

GfxResult FrameRecord::SetMaterial(const Material& material) {
    static_assert(sizeof(Material) == 17 * 4, "summed as bytes: no padding");
    SumWord(uint64_t(Kind::Material));
    Sum(&material, sizeof material);
    return Add(false, [=](GfxDevice& d) { return d.SetMaterial(material); });
}

GfxResult FrameRecord::SetLight(uint32_t index, const Light& light) {
    static_assert(sizeof(Light) == 26 * 4, "summed as bytes: no padding");
    SumWord(uint64_t(Kind::Light));
    SumWord(index);
    Sum(&light, sizeof light);
    return Add(false, [=](GfxDevice& d) { return d.SetLight(index, light); });
}

GfxResult FrameRecord::LightEnable(uint32_t index, bool enable) {
    SumWord(uint64_t(Kind::LightEnable));
    SumWord(uint64_t(index) << 1 | uint64_t(enable));
    return Add(false, [=](GfxDevice& d) { return d.LightEnable(index, enable); });
}

GfxResult FrameRecord::SetRenderState(uint32_t state, uint32_t value) {
    SumWord(uint64_t(Kind::RenderState));
    SumWord(uint64_t(state) << 32 | value);
    return Add(false, [=](GfxDevice& d) { return d.SetRenderState(state, value); });
}

GfxResult FrameRecord::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
    SumWord(uint64_t(Kind::StageState));
    SumWord(uint64_t(stage) << 32 | state);
    SumWord(value);
    return Add(false, [=](GfxDevice& d) { return d.SetTextureStageState(stage, state, value); });
}

GfxResult FrameRecord::SetTexture(uint32_t stage, std::shared_ptr<GfxSurface> texture) {
    SumWord(uint64_t(Kind::Texture));
    SumWord(stage);
    SumSurface(texture.get(), true);
    return Add(false, [=](GfxDevice& d) { return d.SetTexture(stage, texture); });
}

GfxResult FrameRecord::SetRenderTarget(std::shared_ptr<GfxSurface> to, uint32_t flags) {
    if (to == nullptr) return gfxerr::InvalidParams;
    SumWord(uint64_t(Kind::Target));
    SumSurface(to.get(), false);
    SumWord(flags);
    target = to;
    return Add(false, [=](GfxDevice& d) { return d.SetRenderTarget(to, flags); });
}

GfxResult FrameRecord::GetRenderTarget(std::shared_ptr<GfxSurface>& out) {
    if (target != nullptr) {
        out = target;
        return gfxerr::Ok;
    }
    if (device == nullptr) return gfxerr::InvalidObject;
    return device->GetRenderTarget(out);
}

GfxResult FrameRecord::GetCaps(DeviceDesc& desc) {
    if (device == nullptr) return gfxerr::InvalidObject;
    return device->GetCaps(desc);
}

GfxResult FrameRecord::EnumTextureFormats(std::vector<PixelFormat>& out) {
    if (device == nullptr) return gfxerr::InvalidObject;
    return device->EnumTextureFormats(out);
}

GfxResult FrameRecord::DrawPrimitive(Primitive type, uint32_t format, const void* vertices,
                                     uint32_t count, uint32_t flags) {
    const size_t size = VertexSize(format);
    if (vertices == nullptr || size == 0) return gfxerr::InvalidParams;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    std::vector<uint8_t> copy(bytes, bytes + size * count);
    SumWord(uint64_t(Kind::Draw));
    SumWord(uint64_t(type) << 32 | format);
    SumWord(uint64_t(count) << 32 | flags);
    Sum(copy.data(), copy.size());
    return Add(true, [=, copy = std::move(copy)](GfxDevice& d) {
        return d.DrawPrimitive(type, format, copy.data(), count, flags);
    });
}

GfxResult FrameRecord::DrawPrimitiveVB(Primitive type, GfxVertexBuffer& buffer, uint32_t start,
                                       uint32_t count, uint32_t flags) {
    auto* memory = dynamic_cast<MemoryVertexBuffer*>(&buffer);
    if (memory == nullptr) return gfxerr::InvalidObject;
    if (GfxResult bad = memory->CheckDraw(start, count)) return bad;
    const uint32_t format = buffer.Desc().format;
    SumWord(uint64_t(Kind::DrawVB));
    SumWord(uint64_t(type) << 32 | format);
    SumWord(uint64_t(start) << 32 | count);
    SumWord(flags);
    Sum(memory->Data() + size_t(start) * VertexSize(format), size_t(count) * VertexSize(format));
    auto copy = CopyVertices(*memory, start, count);
    return Add(true, [=](GfxDevice& d) {
        return d.DrawPrimitiveVB(type, *copy, start, count, flags);
    });
}

GfxResult FrameRecord::DrawIndexedPrimitiveVB(Primitive type, GfxVertexBuffer& buffer,
                                              uint32_t start, uint32_t vertexCount,
                                              const uint16_t* indices, uint32_t indexCount,
                                              uint32_t flags) {
    auto* memory = dynamic_cast<MemoryVertexBuffer*>(&buffer);
    if (memory == nullptr) return gfxerr::InvalidObject;
    if (GfxResult bad = memory->CheckDraw(start, vertexCount)) return bad;
    if (GfxResult bad = CheckIndices(indices, indexCount, vertexCount)) return bad;
    const uint32_t format = buffer.Desc().format;
    std::vector<uint16_t> indexCopy(indices, indices + indexCount);
    SumWord(uint64_t(Kind::DrawIndexed));
    SumWord(uint64_t(type) << 32 | format);
    SumWord(uint64_t(start) << 32 | vertexCount);
    SumWord(uint64_t(indexCount) << 32 | flags);
    Sum(memory->Data() + size_t(start) * VertexSize(format),
        size_t(vertexCount) * VertexSize(format));
    Sum(indexCopy.data(), indexCopy.size() * sizeof(uint16_t));
    auto copy = CopyVertices(*memory, start, vertexCount);
    return Add(true, [=, indexCopy = std::move(indexCopy)](GfxDevice& d) {
        return d.DrawIndexedPrimitiveVB(type, *copy, start, vertexCount, indexCopy.data(),
                                        indexCount, flags);
    });
}

GfxResult FrameRecord::Load(GfxSurface& dest, const Point* destPoint, GfxSurface& source,
                            const Rect* sourceRect, uint32_t flags) {
    if (device == nullptr) return gfxerr::InvalidObject;
    return device->Load(dest, destPoint, source, sourceRect, flags);
}

}  // namespace plat
