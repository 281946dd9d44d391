// Sends a GL call only when the requested state differs from the recorded one. Switches are
// compared in caps, the active units and matrix mode in their own fields, and the framebuffer,
// textures and matrices as bytes through Differs, which records the new value while comparing. A
// true result must therefore be followed by the GL call, or record and context drift apart.
#define GL_GLEXT_PROTOTYPES 1
#include "GlState.h"

#include <GL/glext.h>

namespace plat {

namespace {

// The GL name of a switch; the unit's texture switches and coordinate arrays share one name.
GLenum CapName(GlCap cap) {
    // Indexed by GlCap, so the order must match the enumerators before Light0.
    static constexpr GLenum kNames[] = {GL_DEPTH_TEST, GL_BLEND,     GL_ALPHA_TEST,
                                        GL_CULL_FACE,  GL_DITHER,    GL_FOG,
                                        GL_LIGHTING,   GL_COLOR_MATERIAL, GL_NORMALIZE,
                                        GL_SCISSOR_TEST};
    const auto index = uint32_t(cap);
    if (index < uint32_t(GlCap::Light0)) return kNames[index];
    // Light0 is 10, so switch 13 gives GL_LIGHT0 + 3.
    if (index < uint32_t(GlCap::Texture2D0)) return GL_LIGHT0 + (index - uint32_t(GlCap::Light0));
    if (index < uint32_t(GlCap::VertexArray)) return GL_TEXTURE_2D;
    if (cap == GlCap::VertexArray) return GL_VERTEX_ARRAY;
    if (cap == GlCap::ColorArray) return GL_COLOR_ARRAY;
    if (cap == GlCap::NormalArray) return GL_NORMAL_ARRAY;
    return GL_TEXTURE_COORD_ARRAY;
}

bool IsClientArray(GlCap cap) {
    return uint32_t(cap) >= uint32_t(GlCap::VertexArray);
}

}  // namespace

void GlState::Forget() {
    // The old bytes stay in values; Differs ignores them while known is false.
    known.fill(false);
    caps.fill(kUnknown);
    activeTexture = clientActiveTexture = matrixMode = kUnknown;
}

void GlState::ForgetTextures() {
    // The units' TexEnv0 slots stay known.
    for (uint32_t unit = 0; unit < kUnits; ++unit) Forget(GlSlot::Texture0 + unit);
}

void GlState::Enable(GlCap cap, bool on) {
    int8_t& held = caps[size_t(cap)];
    // kUnknown is -1, equal to neither 0 nor 1, so the first call after Forget always goes
    // through.
    if (held == int8_t(on)) return;
    held = int8_t(on);
    const GLenum name = CapName(cap);
    if (IsClientArray(cap))
        on ? glEnableClientState(name) : glDisableClientState(name);
    else
        on ? glEnable(name) : glDisable(name);
}

void GlState::ActiveTexture(uint32_t unit) {
    if (activeTexture == int64_t(unit)) return;
    activeTexture = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
}

void GlState::ClientActiveTexture(uint32_t unit) {
    if (clientActiveTexture == int64_t(unit)) return;
    clientActiveTexture = unit;
    glClientActiveTexture(GL_TEXTURE0 + unit);
}

void GlState::BindTexture(uint32_t unit, unsigned texture) {
    // Needed even when the texture is already bound, since callers may rely on this unit being
    // active afterwards.
    ActiveTexture(unit);
    if (Differs(GlSlot::Texture0 + unit, texture)) glBindTexture(GL_TEXTURE_2D, texture);
}

void GlState::BindFramebuffer(unsigned framebuffer) {
    if (Differs(GlSlot::Framebuffer, framebuffer)) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GlState::MatrixMode(GLenum mode) {
    if (matrixMode == int64_t(mode)) return;
    matrixMode = mode;
    glMatrixMode(mode);
}

void GlState::LoadMatrix(GLenum mode, const std::array<float, 16>& matrix) {
    const GlSlot slot = mode == GL_PROJECTION ? GlSlot::ProjectionMatrix
                        : mode == GL_MODELVIEW ? GlSlot::ModelViewMatrix
                                               : GlSlot::TextureMatrix;
    // GL keeps a texture matrix per unit, while TextureMatrix is a single slot, so unit 0 is
    // selected first.
    if (mode == GL_TEXTURE) ActiveTexture(0);
    if (!Differs(slot, matrix)) return;
    MatrixMode(mode);
    glLoadMatrixf(matrix.data());
}

}  // namespace plat
