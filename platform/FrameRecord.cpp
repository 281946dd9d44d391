#include "FrameRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "GfxMemory.h"

namespace plat {

namespace {

// An FNV-1a-like sum over 64 bits: a frame of menus sums a few tens of kilobytes.
constexpr uint64_t kSumStart = 0xcbf29ce484222325ull;
constexpr uint64_t kSumPrime = 0x100000001b3ull;

// Call kinds, summed ahead of their arguments so that different calls never sum alike; they also
// name the slots of the states.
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
    Scissor,
};

// Eight bytes a step, the tail byte by byte: a frame's vertices are most of what is summed.
uint64_t Mix(uint64_t sum, const void* data, size_t bytes) {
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
    return sum;
}

uint64_t MixWord(uint64_t sum, uint64_t word) {
    return Mix(sum, &word, sizeof word);
}

uint64_t CallSum(Kind kind) {
    return MixWord(kSumStart, uint64_t(kind));
}

// A state's slot: the kind of call that sets it and which one of them (a render state's number,
// a stage and its state...).
uint64_t Slot(Kind kind, uint64_t which) {
    return uint64_t(kind) << 56 | which;
}

// A state as the sum of the frame's states holds it: states add up whatever order they were set in.
uint64_t StateTerm(uint64_t slot, uint64_t callSum) {
    return MixWord(MixWord(kSumStart, slot), callSum);
}

// Screen vertices land half a pixel off the rasteriser's pixel centres, which covers the pixels
// whose centres lie inside: a draw's box of vertices grows by this much on each side.
constexpr int32_t kMarginBounds = 2;
// Coordinates beyond this are off any target; the bound keeps their conversion defined.
constexpr float kFarCoordinate = 1e9f;

float ReadFloat(const uint8_t* at) {
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Differences of two frames in the middle, after their common ends, are matched in order when
// the table of the matching stays this small; beyond it all of them count as changed.
constexpr size_t kMaxMatchTable = size_t(1) << 16;

// Marks which of before[0, n) and after[0, m) belong to a longest run of equal keys common to
// both in order.
void MatchInOrder(const DrawMark* before, size_t n, const DrawMark* after, size_t m,
                  std::vector<bool>& matchedBefore, std::vector<bool>& matchedAfter) {
    // lengths[i][j]: the longest common run of before[i, n) and after[j, m).
    std::vector<uint32_t> lengths((n + 1) * (m + 1), 0);
    const auto at = [m](size_t i, size_t j) { return i * (m + 1) + j; };
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            lengths[at(i, j)] = before[i].key == after[j].key
                                    ? lengths[at(i + 1, j + 1)] + 1
                                    : std::max(lengths[at(i + 1, j)], lengths[at(i, j + 1)]);
        }
    }
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (before[i].key == after[j].key) {
            matchedBefore[i++] = true;
            matchedAfter[j++] = true;
        } else if (lengths[at(i + 1, j)] >= lengths[at(i, j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
}

// The union of the bounds of the marks not matched.
Rect Unmatched(const DrawMark* marks, const std::vector<bool>& matched, Rect area) {
    for (size_t i = 0; i < matched.size(); ++i) {
        if (!matched[i]) area = Union(area, marks[i].bounds);
    }
    return area;
}

}  // namespace

Rect ChangedArea(const std::vector<DrawMark>& before, const std::vector<DrawMark>& after) {
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head].key == after[head].key) {
        ++head;
    }
    size_t endBefore = before.size(), endAfter = after.size();
    while (endBefore > head && endAfter > head &&
           before[endBefore - 1].key == after[endAfter - 1].key) {
        --endBefore;
        --endAfter;
    }
    const size_t n = endBefore - head, m = endAfter - head;
    std::vector<bool> matchedBefore(n, false), matchedAfter(m, false);
    if (n > 0 && m > 0 && (n + 1) * (m + 1) <= kMaxMatchTable) {
        MatchInOrder(before.data() + head, n, after.data() + head, m, matchedBefore,
                     matchedAfter);
    }
    const Rect area = Unmatched(before.data() + head, matchedBefore, Rect{});
    return Unmatched(after.data() + head, matchedAfter, area);
}

void FrameRecord::Start(std::shared_ptr<GfxDevice> to) {
    device = std::move(to);
    calls.clear();
    marks.clear();
    states.clear();
    copiesUsed = 0;
    target.reset();
    sum = kSumStart;
    stateSum = 0;
    blind = false;
    boundless = false;
    live = false;
    inScene = false;
    whole = Rect{0, 0, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
    // The frame goes where the device draws now: the same calls on a new back buffer are a new
    // frame.
    std::shared_ptr<GfxSurface> current;
    if (device != nullptr && device->GetRenderTarget(current) == gfxerr::Ok) {
        Note(SurfaceStamp(current.get(), false));
        SurfaceDesc desc;
        if (current != nullptr && current->GetSurfaceDesc(desc) == gfxerr::Ok) {
            whole = Rect{0, 0, int32_t(desc.width), int32_t(desc.height)};
        }
    }
}

std::optional<uint64_t> FrameRecord::Signature() const {
    if (blind) return std::nullopt;
    return sum;
}

GfxResult FrameRecord::Carry(const Rect* area) {
    GfxResult first = gfxerr::Ok;
    if (device != nullptr) {
        for (const Recorded& recorded : calls) {
            if (recorded.mark != kNoMark && area != nullptr &&
                IsEmpty(Intersection(marks[size_t(recorded.mark)].bounds, *area)))
                continue;
            const GfxResult result = recorded.call(*device);
            if (first == gfxerr::Ok) first = result;
        }
    }
    calls.clear();
    target.reset();
    return first;
}

GfxResult FrameRecord::Play(bool draw) {
    const Rect nowhere{};
    return Carry(draw ? nullptr : &nowhere);
}

GfxResult FrameRecord::PlayWithin(const Rect& area) {
    if (device == nullptr) return Carry(&area);
    const GfxResult scissor = device->SetScissor(&area);
    // Without the scissor the frame is drawn whole, which shows the same picture.
    const GfxResult played = Carry(scissor == gfxerr::Ok ? &area : nullptr);
    const GfxResult lifted = scissor == gfxerr::Ok ? device->SetScissor(nullptr) : gfxerr::Ok;
    return played != gfxerr::Ok ? played : lifted;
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

GfxResult FrameRecord::Add(int32_t mark, Call call) {
    if (live) return device != nullptr ? call(*device) : gfxerr::InvalidObject;
    calls.push_back(Recorded{std::move(call), mark});
    return gfxerr::Ok;
}

GfxResult FrameRecord::GoLive() {
    const GfxResult result = Play(true);
    live = true;
    blind = true;
    return result;
}

void FrameRecord::Note(uint64_t callSum) {
    sum = MixWord(sum, callSum);
}

// A frame sets a few tens of slots, most of them more than once: a short list searched from its
// end, kept from frame to frame, costs less than a tree that allocates its nodes every frame.
void FrameRecord::NoteState(uint64_t slot, uint64_t callSum) {
    Note(callSum);
    const auto at = std::find_if(states.rbegin(), states.rend(),
                                 [slot](const SlotState& state) { return state.slot == slot; });
    if (at != states.rend()) {
        stateSum ^= StateTerm(slot, at->callSum);
        at->callSum = callSum;
    } else {
        states.push_back(SlotState{slot, callSum});
    }
    stateSum ^= StateTerm(slot, callSum);
}

int32_t FrameRecord::NoteDraw(uint64_t callSum, const Rect& bounds) {
    Note(callSum);
    marks.push_back(DrawMark{MixWord(stateSum, callSum), Intersection(bounds, whole)});
    return int32_t(marks.size() - 1);
}

// Screen vertices (with rhw) are where they land, whatever they make of them: triangles, lines
// or points (of one pixel: the devices have no point size). Other vertices may land anywhere on
// the target.
Rect FrameRecord::DrawBounds(uint32_t format, const uint8_t* vertices, uint32_t count) const {
    if ((format & fvf::PositionMask) != fvf::XyzRhw) return whole;
    if (count == 0) return Rect{};
    const size_t size = VertexSize(format);
    float left = kFarCoordinate, top = kFarCoordinate;
    float right = -kFarCoordinate, bottom = -kFarCoordinate;
    for (uint32_t i = 0; i < count; ++i) {
        const float x = ReadFloat(vertices + i * size);
        const float y = ReadFloat(vertices + i * size + sizeof(float));
        if (!std::isfinite(x) || !std::isfinite(y)) return whole;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    const auto pixel = [](float at) {
        return int32_t(std::clamp(at, -kFarCoordinate, kFarCoordinate));
    };
    return Rect{pixel(std::floor(left)) - kMarginBounds, pixel(std::floor(top)) - kMarginBounds,
                pixel(std::ceil(right)) + kMarginBounds, pixel(std::ceil(bottom)) + kMarginBounds};
}

uint64_t FrameRecord::SurfaceStamp(const GfxSurface* surface, bool content) {
    if (surface == nullptr) return 0;
    const auto* memory = dynamic_cast<const MemorySurface*>(surface);
    if (memory == nullptr) {
        blind = true;
        return 0;
    }
    return content ? memory->Version() : memory->Serial();
}

GfxResult FrameRecord::BeginScene() {
    if (inScene) return gfxerr::SceneInScene;
    inScene = true;
    Note(CallSum(Kind::BeginScene));
    return Add(kNoMark, [](GfxDevice& d) { return d.BeginScene(); });
}

GfxResult FrameRecord::EndScene() {
    if (!inScene) return gfxerr::SceneNotInScene;
    inScene = false;
    Note(CallSum(Kind::EndScene));
    return Add(kNoMark, [](GfxDevice& d) { return d.EndScene(); });
}

GfxResult FrameRecord::Clear(const std::vector<Rect>& rects, uint32_t flags, uint32_t color,
                             float z, uint32_t stencil) {
    uint64_t call = Mix(CallSum(Kind::Clear), rects.data(), rects.size() * sizeof(Rect));
    const uint32_t words[] = {flags, color, stencil};
    call = Mix(Mix(call, words, sizeof words), &z, sizeof z);
    // No rectangle clears the viewport, which lies on the target.
    Rect bounds = rects.empty() ? whole : Rect{};
    for (const Rect& r : rects) bounds = Union(bounds, r);
    const int32_t mark = NoteDraw(call, bounds);
    return Add(mark, [=](GfxDevice& d) { return d.Clear(rects, flags, color, z, stencil); });
}

GfxResult FrameRecord::SetTransform(uint32_t state, const float matrix[16]) {
    if (matrix == nullptr) return gfxerr::InvalidParams;
    std::array<float, 16> copy;
    std::memcpy(copy.data(), matrix, sizeof(float) * 16);
    NoteState(Slot(Kind::Transform, state),
              Mix(MixWord(CallSum(Kind::Transform), state), copy.data(), sizeof(float) * 16));
    return Add(kNoMark, [=](GfxDevice& d) { return d.SetTransform(state, copy.data()); });
}

GfxResult FrameRecord::SetViewport(const Viewport& viewport) {
    static_assert(sizeof(Viewport) == 6 * 4, "summed as bytes: no padding");
    NoteState(Slot(Kind::Viewport, 0), Mix(CallSum(Kind::Viewport), &viewport, sizeof viewport));
    return Add(kNoMark, [=](GfxDevice& d) { return d.SetViewport(viewport); });
}

GfxResult FrameRecord::SetScissor(const Rect* rect) {
    const std::optional<Rect> scissor =
        rect != nullptr ? std::optional<Rect>(*rect) : std::nullopt;
    const uint64_t call = MixWord(CallSum(Kind::Scissor), rect != nullptr);
    NoteState(Slot(Kind::Scissor, 0), rect != nullptr ? Mix(call, rect, sizeof(Rect)) : call);
    boundless = true;
    return Add(kNoMark, [=](GfxDevice& d) {
        return d.SetScissor(scissor.has_value() ? &*scissor : nullptr);
    });
}

GfxResult FrameRecord::SetMaterial(const Material& material) {
    static_assert(sizeof(Material) == 17 * 4, "summed as bytes: no padding");
    NoteState(Slot(Kind::Material, 0), Mix(CallSum(Kind::Material), &material, sizeof material));
    return Add(kNoMark, [=](GfxDevice& d) { return d.SetMaterial(material); });
}

GfxResult FrameRecord::SetLight(uint32_t index, const Light& light) {
    static_assert(sizeof(Light) == 26 * 4, "summed as bytes: no padding");
    NoteState(Slot(Kind::Light, index),
              Mix(MixWord(CallSum(Kind::Light), index), &light, sizeof light));
    return Add(kNoMark, [=](GfxDevice& d) { return d.SetLight(index, light); });
}

GfxResult FrameRecord::LightEnable(uint32_t index, bool enable) {
    NoteState(Slot(Kind::LightEnable, index),
              MixWord(CallSum(Kind::LightEnable), uint64_t(index) << 1 | uint64_t(enable)));
    return Add(kNoMark, [=](GfxDevice& d) { return d.LightEnable(index, enable); });
}

GfxResult FrameRecord::SetRenderState(uint32_t state, uint32_t value) {
    NoteState(Slot(Kind::RenderState, state),
              MixWord(CallSum(Kind::RenderState), uint64_t(state) << 32 | value));
    return Add(kNoMark, [=](GfxDevice& d) { return d.SetRenderState(state, value); });
}

GfxResult FrameRecord::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
    const uint64_t which = uint64_t(stage) << 32 | state;
    NoteState(Slot(Kind::StageState, which),
              MixWord(MixWord(CallSum(Kind::StageState), which), value));
    return Add(kNoMark,
               [=](GfxDevice& d) { return d.SetTextureStageState(stage, state, value); });
}

GfxResult FrameRecord::SetTexture(uint32_t stage, std::shared_ptr<GfxSurface> texture) {
    NoteState(Slot(Kind::Texture, stage),
              MixWord(MixWord(CallSum(Kind::Texture), stage), SurfaceStamp(texture.get(), true)));
    return Add(kNoMark, [=](GfxDevice& d) { return d.SetTexture(stage, texture); });
}

GfxResult FrameRecord::SetRenderTarget(std::shared_ptr<GfxSurface> to, uint32_t flags) {
    if (to == nullptr) return gfxerr::InvalidParams;
    NoteState(Slot(Kind::Target, 0),
              MixWord(MixWord(CallSum(Kind::Target), SurfaceStamp(to.get(), false)), flags));
    boundless = true;
    target = to;
    return Add(kNoMark, [=](GfxDevice& d) { return d.SetRenderTarget(to, flags); });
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
    uint64_t call = MixWord(CallSum(Kind::Draw), uint64_t(type) << 32 | format);
    call = Mix(MixWord(call, uint64_t(count) << 32 | flags), copy.data(), copy.size());
    const int32_t mark = NoteDraw(call, DrawBounds(format, copy.data(), count));
    return Add(mark, [=, copy = std::move(copy)](GfxDevice& d) {
        return d.DrawPrimitive(type, format, copy.data(), count, flags);
    });
}

GfxResult FrameRecord::DrawPrimitiveVB(Primitive type, GfxVertexBuffer& buffer, uint32_t start,
                                       uint32_t count, uint32_t flags) {
    auto* memory = dynamic_cast<MemoryVertexBuffer*>(&buffer);
    if (memory == nullptr) return gfxerr::InvalidObject;
    if (GfxResult bad = memory->CheckDraw(start, count)) return bad;
    const uint32_t format = buffer.Desc().format;
    const uint8_t* drawn = memory->Data() + size_t(start) * VertexSize(format);
    uint64_t call = MixWord(CallSum(Kind::DrawVB), uint64_t(type) << 32 | format);
    call = MixWord(MixWord(call, uint64_t(start) << 32 | count), flags);
    call = Mix(call, drawn, size_t(count) * VertexSize(format));
    const int32_t mark = NoteDraw(call, DrawBounds(format, drawn, count));
    auto copy = CopyVertices(*memory, start, count);
    return Add(mark, [=](GfxDevice& d) {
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
    const uint8_t* drawn = memory->Data() + size_t(start) * VertexSize(format);
    std::vector<uint16_t> indexCopy(indices, indices + indexCount);
    uint64_t call = MixWord(CallSum(Kind::DrawIndexed), uint64_t(type) << 32 | format);
    call = MixWord(MixWord(call, uint64_t(start) << 32 | vertexCount),
                   uint64_t(indexCount) << 32 | flags);
    call = Mix(call, drawn, size_t(vertexCount) * VertexSize(format));
    call = Mix(call, indexCopy.data(), indexCopy.size() * sizeof(uint16_t));
    // The box of all the vertices holds those the indices pick.
    const int32_t mark = NoteDraw(call, DrawBounds(format, drawn, vertexCount));
    auto copy = CopyVertices(*memory, start, vertexCount);
    return Add(mark, [=, indexCopy = std::move(indexCopy)](GfxDevice& d) {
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
