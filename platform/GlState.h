#pragma once
// The state of one GL context as the graphics layer last sent it, so that a draw sends only the
// states that changed: GL validates its pipeline again after every state call, needed or not,
// which a software renderer pays on each of a frame's thousands of draws. Each context has its
// own (GL state belongs to the context; a context made again starts with a new, empty one).
// Whatever changes GL state behind it must put it back as it found it (the video's image drawer
// does, on GL's own stacks) or forget it here.
#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace plat {

// The states set as one value each: a value is an array of the GL call's arguments.
enum class GlSlot : uint32_t {
    ClipControl,
    Framebuffer,
    DepthMask,
    DepthFunc,
    BlendFunc,
    AlphaFunc,
    Cull,
    ShadeModel,
    PolygonMode,
    Fog,
    LightModel,
    Material,
    Viewport,
    Scissor,
    DepthRange,
    ProjectionMatrix,
    ModelViewMatrix,
    TextureMatrix,
    // One per texture unit: the unit's bound texture and its combiner.
    Texture0,
    TexEnv0 = Texture0 + 8,
    // One per light.
    Light0 = TexEnv0 + 8,
    Count = Light0 + 8,
};

inline GlSlot operator+(GlSlot slot, uint32_t n) {
    return GlSlot(uint32_t(slot) + n);
}

// The switches set with glEnable and glDisable, one per unit for the texture units' own.
enum class GlCap : uint32_t {
    DepthTest,
    Blend,
    AlphaTest,
    CullFace,
    Dither,
    Fog,
    Lighting,
    ColorMaterial,
    Normalize,
    ScissorTest,
    Light0,
    Texture2D0 = Light0 + 8,
    // The client arrays, the texture coordinates' one per unit.
    VertexArray = Texture2D0 + 8,
    ColorArray,
    NormalArray,
    TexCoordArray0,
    Count = TexCoordArray0 + 8,
};

inline GlCap operator+(GlCap cap, uint32_t n) {
    return GlCap(uint32_t(cap) + n);
}

class GlState {
public:
    // The texture units and lights the slots and switches hold.
    static constexpr uint32_t kUnits = 8;
    static constexpr uint32_t kLights = 8;

    // Nothing known: every next set reaches GL.
    void Forget();
    // The units' bound textures unknown, as after a texture was bound or deleted behind it.
    void ForgetTextures();
    void Forget(GlSlot slot) { known[size_t(slot)] = false; }

    // Whether the slot holds another value than this one (or none known); the slot takes it.
    template <class T>
    bool Differs(GlSlot slot, const T& value) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= kSlotBytes);
        auto& held = values[size_t(slot)];
        if (known[size_t(slot)] && std::memcmp(held.data(), &value, sizeof(T)) == 0) return false;
        std::memcpy(held.data(), &value, sizeof(T));
        known[size_t(slot)] = true;
        return true;
    }

    // call(args...) where the slot holds other arguments (each taken as the call's type).
    template <class... P, class... A>
    void Set(GlSlot slot, void (*call)(P...), A... args) {
        static_assert(sizeof...(P) == sizeof...(A));
        std::array<unsigned char, (sizeof(P) + ...)> bytes;
        size_t at = 0;
        ((Put(bytes.data(), at, P(args))), ...);
        if (Differs(slot, bytes)) call(P(args)...);
    }

    // glEnable or glDisable where the switch differs; a unit's texture switch on the active unit,
    // a unit's texture coordinates on the active client unit.
    void Enable(GlCap cap, bool on);
    void ActiveTexture(uint32_t unit);
    void ClientActiveTexture(uint32_t unit);
    // The texture bound to the unit, which becomes the active one.
    void BindTexture(uint32_t unit, unsigned texture);
    // Draws and reads go to that framebuffer.
    void BindFramebuffer(unsigned framebuffer);
    // The matrix of that mode (GL_PROJECTION, GL_MODELVIEW or GL_TEXTURE of unit 0).
    void LoadMatrix(GLenum mode, const std::array<float, 16>& matrix);

private:
    static constexpr size_t kSlotBytes = 160;
    static constexpr int8_t kUnknown = -1;

    void MatrixMode(GLenum mode);
    template <class T>
    static void Put(unsigned char* bytes, size_t& at, T value) {
        std::memcpy(bytes + at, &value, sizeof(T));
        at += sizeof(T);
    }

    std::array<std::array<unsigned char, kSlotBytes>, size_t(GlSlot::Count)> values{};
    std::array<bool, size_t(GlSlot::Count)> known{};
    std::array<int8_t, size_t(GlCap::Count)> caps = Unknown<size_t(GlCap::Count)>();
    int64_t activeTexture = kUnknown;
    int64_t clientActiveTexture = kUnknown;
    int64_t matrixMode = kUnknown;

    template <size_t N>
    static std::array<int8_t, N> Unknown() {
        std::array<int8_t, N> all;
        all.fill(kUnknown);
        return all;
    }
};

}  // namespace plat
