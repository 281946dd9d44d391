// Implements the graphics services on fixed-function OpenGL in an SDL window. GlSystem makes the
// GL context, which SetCooperativeLevel must have done before surfaces can be created. Surfaces
// keep a system-memory copy beside their GL object, and dirty and gpuNewer tell which side holds
// the newer pixels. GlDevice's setters record state; a draw sends target, states, stages, lights
// and transforms through the context's shared GlState, then the vertices. Presenting blits a back
// buffer to the window or moves it in, after which draws go straight there until LeaveWindow
// copies the picture back.
#define GL_GLEXT_PROTOTYPES 1
#include "GfxGl.h"
#include "GfxGlx.h"
#include "GlDriver.h"
#include "GraphicsCard.h"
#include "Screen.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// Upper bound for the texture side reported to callers, and the value reported when no context can
// be asked.
constexpr uint32_t kMaxTexture = 2048;
// Size of the device's light tables. GL guarantees at least eight lights, so GL_LIGHT0 + index
// stays valid for the indices below it.
constexpr uint32_t kMaxLights = 8;

using Matrix = std::array<float, 16>;

constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Row-major product a × b, as row vectors use it.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    // Zeroed because the loops add into it. With row vectors the left matrix acts first:
    // Multiply(world, view) takes a point through world, then view. GL's column-major layout reads
    // the same 16 floats as the same transform, so nothing is transposed.
    Matrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                out[size_t(r * 4 + c)] += a[size_t(r * 4 + k)] * b[size_t(k * 4 + c)];
    return out;
}

// Depth from 0..1 to GL's -1..1 (z' = 2z - w), and y negated: framebuffer rows run top-down.
constexpr Matrix kToGl{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};

// The draw calls refuse other values with ValidPrimitive before they get here; the return after
// the switch covers a number cast into the enum.
GLenum PrimitiveMode(Primitive type) {
    switch (type) {
        case Primitive::PointList: return GL_POINTS;
        case Primitive::LineList: return GL_LINES;
        case Primitive::LineStrip: return GL_LINE_STRIP;
        case Primitive::TriangleList: return GL_TRIANGLES;
        case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
        case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_POINTS;
}

// The primitives a draw of count vertices or indices makes.
uint64_t PrimitiveCount(Primitive type, uint32_t count) {
    // Leftover vertices make no primitive: 7 vertices give 2 triangles as a list and 5 as a strip
    // or fan. The guards keep the unsigned subtractions from wrapping when there are too few
    // vertices.
    switch (type) {
        case Primitive::PointList: return count;
        case Primitive::LineList: return count / 2;
        case Primitive::LineStrip: return count > 0 ? count - 1 : 0;
        case Primitive::TriangleList: return count / 3;
        case Primitive::TriangleStrip:
        case Primitive::TriangleFan: return count > 1 ? count - 2 : 0;
    }
    return 0;
}

// Checks the number behind the enum, which a caller may have cast from anything. It relies on
// PointList and TriangleFan being the lowest and highest values.
bool ValidPrimitive(Primitive type) {
    return uint32_t(type) >= uint32_t(Primitive::PointList) &&
           uint32_t(type) <= uint32_t(Primitive::TriangleFan);
}

// The table follows the order of the state values, which start at 1, hence value - 1. A value out
// of range becomes GL_ALWAYS, so the test rejects nothing.
GLenum CompareFunc(uint32_t value) {
    static constexpr GLenum kFuncs[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value >= kCmpNever && value <= kCmpAlways ? kFuncs[value - 1] : GL_ALWAYS;
}

// Indexed like CompareFunc's table; a value out of range becomes GL_ONE, which leaves the colour
// unweighted.
GLenum BlendFactor(uint32_t value) {
    static constexpr GLenum kFactors[] = {GL_ZERO,      GL_ONE,
                                          GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                          GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                          GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                          GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
    return value >= kBlendZero && value <= kBlendInvDestColor ? kFactors[value - 1] : GL_ONE;
}

// Splits an ARGB word into the red, green, blue, alpha order GL takes: 0x80FF0000 becomes (1, 0,
// 0, 0.502).
void ColorOf(uint32_t argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

void Vec4(const ColorValue& c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// A stage argument as a GL combiner source and operand.
void CombineArgument(uint32_t arg, bool alpha, GLenum& source, GLenum& operand) {
    // The default covers the current colour. On the first unit GL_PREVIOUS means the primary
    // colour, so there the current argument is the vertex colour.
    switch (arg & kArgSelectMask) {
        case kArgTexture: source = GL_TEXTURE; break;
        case kArgDiffuse: source = GL_PRIMARY_COLOR; break;
        case kArgTFactor: source = GL_CONSTANT; break;
        default: source = GL_PREVIOUS; break;
    }
    const bool complement = (arg & kArgComplement) != 0;
    // GL's alpha combiner accepts alpha operands only, so the alpha half uses them whether or not
    // replication is asked for; the colour half does so only when it is.
    if (alpha || (arg & kArgAlphaReplicate) != 0)
        operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// The argument whose alpha weighs a blending operation.
uint32_t BlendAlphaSource(uint32_t op) {
    // The default serves kOpBlendCurrentAlpha, the third operation Combine sends here.
    switch (op) {
        case kOpBlendDiffuseAlpha: return kArgDiffuse;
        case kOpBlendTextureAlpha: return kArgTexture;
        default: return kArgCurrent;
    }
}

// Whether a stage operation over (arg1, arg2) reads the stage's texture.
bool ReadsTexture(uint32_t op, uint32_t arg1, uint32_t arg2) {
    const auto texture = [](uint32_t arg) { return (arg & kArgSelectMask) == kArgTexture; };
    // A texture named in an argument the operation ignores does not count. Blending by texture
    // alpha reads the texture through its weight, even when neither argument names it.
    switch (op) {
        case kOpDisable: return false;
        case kOpSelectArg1: return texture(arg1);
        case kOpSelectArg2: return texture(arg2);
        case kOpBlendTextureAlpha: return true;
        default: return texture(arg1) || texture(arg2);
    }
}

// One stage operation as a GL combine function over (arg1, arg2); the interpolation's third
// source is the vertex or texture alpha.
void Combine(uint32_t op, uint32_t arg1, uint32_t arg2, bool alpha) {
    // Colour and alpha are two independent halves of a GL combiner; the flag picks which half's
    // names the rest of the function writes to.
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
    const GLenum srcA[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
    const GLenum opd[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
    const GLenum opdA[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    // Writes one source slot of whichever texture unit is active, so the caller has to make the
    // stage's unit active first.
    auto argument = [&](int slot, uint32_t arg) {
        GLenum source, operand;
        CombineArgument(arg, alpha, source, operand);
        glTexEnvi(GL_TEXTURE_ENV, alpha ? srcA[slot] : src[slot], GLint(source));
        glTexEnvi(GL_TEXTURE_ENV, alpha ? opdA[slot] : opd[slot], GLint(operand));
    };
    // Plain modulation is the starting point: the 2x and 4x forms change the scale alone, and an
    // operation without a case ends up as modulation too. With 2x, 0.5 and 0.75 give 0.5 * 0.75 *
    // 2 = 0.75.
    GLenum function = GL_MODULATE;
    GLfloat scale = 1.0f;
    switch (op) {
        case kOpSelectArg1:
            function = GL_REPLACE;
            argument(0, arg1);
            break;
        case kOpSelectArg2:
            function = GL_REPLACE;
            argument(0, arg2);
            break;
        case kOpAdd: function = GL_ADD; break;
        case kOpSubtract: function = GL_SUBTRACT; break;
        case kOpModulate2x: scale = 2.0f; break;
        case kOpModulate4x: scale = 4.0f; break;
        case kOpBlendDiffuseAlpha:
        case kOpBlendTextureAlpha:
        case kOpBlendCurrentAlpha:
            // GL_INTERPOLATE computes slot0 * slot2 + slot1 * (1 - slot2), so the weight belongs
            // in slot 2; replication makes the colour half use its alpha as well. A weight of 0.25
            // over arguments 1.0 and 0.0 gives 0.25.
            function = GL_INTERPOLATE;
            argument(2, BlendAlphaSource(op) | kArgAlphaReplicate);
            break;
        default: break;
    }
    // GL_REPLACE reads slot 0 alone, which the selecting cases have filled already, possibly from
    // arg2.
    if (function != GL_REPLACE) {
        argument(0, arg1);
        argument(1, arg2);
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, GLint(function));
    // Sent even when it is 1, because the unit would otherwise keep the scale of the operation it
    // ran before.
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// Clamping to the edge keeps linear filtering from mixing in the border colour. An address mode
// without a case repeats.
GLint Wrap(uint32_t address) {
    switch (address) {
        case kAddressClamp: return GL_CLAMP_TO_EDGE;
        case kAddressMirror: return GL_MIRRORED_REPEAT;
        default: return GL_REPEAT;
    }
}

// GL folds the choice of mip level into the minifying filter, so the two old states are combined
// here: linear with point mips on a texture of 4 levels gives GL_LINEAR_MIPMAP_NEAREST. With a
// single level the mip state is ignored, and a mip value of 0 counts as none.
GLint MinFilter(uint32_t min, uint32_t mip, uint32_t levels) {
    const bool linear = min == kFilterLinear;
    if (levels <= 1 || mip == kMipNone || mip == 0) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == kMipPoint) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// Copied byte by byte because a position inside packed vertex data need not be aligned for a
// float.
float ReadFloat(const uint8_t* at) {
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The window's rows run bottom-up.
void TurnRowsOver(std::vector<uint32_t>& pixels, uint32_t width) {
    // bottom is one past the lower row of the pair. With 5 rows, 0 swaps with 4 and 1 with 3, and
    // the middle row stays. A width of 0 gives no rows instead of a division by zero.
    const size_t rows = width > 0 ? pixels.size() / width : 0;
    for (size_t top = 0, bottom = rows; top + 1 < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + ptrdiff_t(top * width),
                         pixels.begin() + ptrdiff_t((top + 1) * width),
                         pixels.begin() + ptrdiff_t((bottom - 1) * width));
}

// Rows of ARGB words (memory order B, G, R, A) of a surface, top row first.
std::vector<uint32_t> ArgbRows(const MemorySurface& surface) {
    const SurfaceDesc& d = surface.Described();
    // Widened before multiplying, so a large surface's pixel count does not wrap in 32 bits.
    std::vector<uint32_t> rows(size_t(d.width) * d.height);
    surface.ReadArgbPixels(rows.data());
    return rows;
}

}  // namespace

GlCounters& GlDrawCounters() {
    // One set for the whole process, shared by all contexts. Callers get the counters themselves,
    // not a copy, so draws and uploads add to them in place.
    static GlCounters counters;
    return counters;
}

// Context ------------------------------------------------------------------------------------

GlContext::~GlContext() {
    // Surfaces share ownership of their context, so this runs after the last of them has deleted
    // its GL names, which may be long after the GlSystem has moved to another context.
    SDL_GL_DeleteContext(context);
}

int GlContext::WindowDepthBits() {
    // Asked once and kept for the context's life. GL_DEPTH_BITS describes the bound framebuffer,
    // so the window's is bound first, and it stays bound afterwards.
    if (!windowDepthBits.has_value()) {
        GLint bits = 0;
        state.BindFramebuffer(0);
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        windowDepthBits = bits;
    }
    return *windowDepthBits;
}

// Clip control turns the window's rows over together with the polygons' facing and the rule for
// pixels on an edge, so a picture drawn there is pixel for pixel the framebuffer object's. The
// target's depth moves with it, which takes the depth buffers' bits to match.
bool GlContext::WindowTakesTargets() {
    if (!windowTakesTargets.has_value()) {
        // GL refuses a depth blit between different formats, and GlSurface makes depth buffers of
        // 24 or 32 bits, so other window depths are turned down. CanCopyWindowRect is needed
        // because a swap would leave the window's back buffer undefined while the target still
        // lives there. The extension string may be null.
        const int bits = WindowDepthBits();
        const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        windowTakesTargets = (bits == 24 || bits == 32) && extensions != nullptr &&
                             ListsExtension(extensions, "GL_ARB_clip_control") &&
                             CanCopyWindowRect();
    }
    return *windowTakesTargets;
}

// Surfaces -----------------------------------------------------------------------------------

GlSurface::GlSurface(const SurfaceDesc& desc, Kind k, std::shared_ptr<GlContext> c,
                     std::weak_ptr<GlSurface> r)
    : MemorySurface(desc), kind(k), context(std::move(c)), root(std::move(r)) {
    const auto w = GLsizei(desc.width), h = GLsizei(desc.height);
    if (kind == Kind::Texture || kind == Kind::Target) {
        // A mip count of 0 still makes one level, since MAX_LEVEL below is levels - 1.
        levels = (desc.caps & caps::MipMap) != 0 ? std::max(desc.mipMapCount, 1u) : 1;
        glGenTextures(1, &texture);
        // The bind that follows goes around the state cache, and GL may hand out the number of a
        // deleted texture again, so a remembered binding of that number proves nothing.
        context->State().ForgetTextures();
        glBindTexture(GL_TEXTURE_2D, texture);
        // A mipmapped filter needs the levels up to this one to exist. GL's default limit is far
        // higher and would leave a shorter chain incomplete, hence not sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
        // Sides halve from level to level but stop at 1: level 7 of a 256 x 64 texture is 2 x 1,
        // as 64 >> 7 is 0. The null pointer allocates storage without filling it; Upload brings
        // the pixels.
        for (uint32_t i = 0; i < levels; ++i)
            glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_RGBA8, std::max(w >> i, 1),
                         std::max(h >> i, 1), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    }
    if (kind == Kind::Target) {
        // The framebuffer object draws into the surface's own texture, so a target can later be
        // sampled without a copy.
        glGenFramebuffers(1, &framebuffer);
        context->State().BindFramebuffer(framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    if (kind == Kind::Depth) {
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        // The window's depth, so that a back buffer's depth can move there with it.
        const bool deep = context != nullptr && context->WindowDepthBits() == 32;
        // A window depth other than 32 leads to 24 bits here, and WindowTakesTargets keeps targets
        // out of windows whose depth is neither.
        glRenderbufferStorage(GL_RENDERBUFFER, deep ? GL_DEPTH_COMPONENT32 : GL_DEPTH_COMPONENT24,
                              w, h);
    }
}

// GL names belong to the context that made them. A surface can outlive the graphics system that
// made it (a back buffer still held when a mode change makes a new one): its names are deleted in
// its own context, never in whichever context is current by then.
GlSurface::~GlSurface() {
    // The context holds a bare pointer to the surface drawn in its window and must drop it before
    // the surface is gone. Nothing is copied back, as the pixels end with the surface.
    if (InWindow()) context->SetInWindow(nullptr);
    // Kinds that own no GL name end here, without a context switch.
    if (framebuffer == 0 && renderbuffer == 0 && texture == 0) return;
    SDL_Window* currentWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    // The current window and context are noted above and put back at the end, so the caller's GL
    // work goes on where it was. The switch is skipped when the surface's own context is already
    // current.
    const bool other = context != nullptr && context->Handle() != current;
    if (other) SDL_GL_MakeCurrent(context->Window(), context->Handle());
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        // GL binds the window's in place of a deleted one, and hands its name out again.
        context->State().Forget(GlSlot::Framebuffer);
    }
    if (renderbuffer != 0) glDeleteRenderbuffers(1, &renderbuffer);
    if (texture != 0) glDeleteTextures(1, &texture);
    if (other) SDL_GL_MakeCurrent(currentWindow, current);
}

void GlSurface::Changed() {
    // A mip level has no GL texture of its own, so the change is noted on the top surface, whose
    // next Sync sends the whole chain. The link is weak: a level that outlives its texture changes
    // nothing there.
    if (kind == Kind::MipLevel) {
        // A level is part of its texture's content.
        if (auto top = root.lock()) {
            top->dirty = true;
            top->Restamp();
        }
        return;
    }
    dirty = true;
}

// Render targets hand their pixels back from the framebuffer, whose rows are top-down.
void GlSurface::Fetch() {
    // There is something to read back only for a target whose GL picture is the newer one. The
    // flag is cleared at the end, so repeated calls cost nothing until GL draws again.
    if (kind != Kind::Target || !gpuNewer) return;
    const SurfaceDesc& d = Described();
    std::vector<uint32_t> rows(size_t(d.width) * d.height);
    State().BindFramebuffer(Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(d.width), GLsizei(d.height), GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    if (InWindow()) TurnRowsOver(rows, d.width);
    WriteArgbPixels(rows.data());
    // Both copies now agree. Leaving dirty set would make the next Sync send the same pixels back
    // to GL.
    gpuNewer = false;
    dirty = false;
}

void GlSurface::Upload() {
    // The texture is bound directly to the active unit, whatever the cache remembers there, so the
    // remembered bindings are dropped first.
    State().ForgetTextures();
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Holds the attached level that the bare pointer below refers to while its pixels are read.
    std::shared_ptr<GfxSurface> next;
    const MemorySurface* level = this;
    // Walks from this surface down the attached mip levels, and stops early when the next one is
    // missing or of another class.
    for (uint32_t i = 0; i < levels && level != nullptr; ++i) {
        const SurfaceDesc& d = level->Described();
        std::vector<uint32_t> rows = ArgbRows(*level);
        GlDrawCounters().uploadedBytes += uint64_t(rows.size()) * sizeof(uint32_t);
        // Replaces pixels within the storage the constructor allocated, so a level's size must
        // match the halved size chosen there.
        glTexSubImage2D(GL_TEXTURE_2D, GLint(i), 0, 0, GLsizei(d.width), GLsizei(d.height), GL_BGRA,
                        GL_UNSIGNED_BYTE, rows.data());
        (void)const_cast<MemorySurface*>(level)->GetAttachedSurface(caps::MipMap, next);
        level = dynamic_cast<const MemorySurface*>(next.get());
    }
}

// Brings the GL texture up to date with the system copy and returns its name, or 0 for a kind that
// has none. A nonzero result is what ApplyStages takes as a usable texture.
unsigned GlSurface::Sync() {
    if (kind != Kind::Texture && kind != Kind::Target) return 0;
    // When GL holds the newer picture it wins, and the system copy is not sent. A target living in
    // the window needs a second step, because its texture is not what gets shown; its colour is
    // copied on, while the depth there stays as drawn.
    if (dirty && !gpuNewer) {
        Upload();
        if (InWindow()) (void)CopyWindow(true, false);
    }
    dirty = false;
    return texture;
}

// The four values are wrap S, wrap T, magnifying and minifying filter. They stay with the texture
// object, so the surface remembers what it was last given and skips equal settings. The bind comes
// first because glTexParameteri acts on the bound texture, and sampling needs it in any case.
void GlSurface::BindSampled(uint32_t unit, const std::array<GLint, 4>& wanted) {
    State().BindTexture(unit, texture);
    if (sampler == wanted) return;
    sampler = wanted;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wanted[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wanted[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted[3]);
}

// Leaves this surface's framebuffer bound with its current depth surface attached, and tells
// whether there is one. BindTarget relies on the binding as well as on the attachment.
bool GlSurface::AttachDepth() {
    std::shared_ptr<GfxSurface> depth;
    unsigned depthBuffer = 0;
    if (GetAttachedSurface(caps::ZBuffer, depth) == gfxerr::Ok)
        depthBuffer = static_cast<GlSurface&>(*depth).Renderbuffer();
    State().BindFramebuffer(framebuffer);
    // Compares owners, not addresses, so a new depth surface placed where a destroyed one stood is
    // not taken for it. Two empty pointers count as the same, which covers a target that still has
    // no depth.
    const auto same = [&](const std::weak_ptr<GfxSurface>& held) {
        return !held.owner_before(depth) && !depth.owner_before(held);
    };
    // An unset value means nothing was decided yet, unlike a remembered empty pointer, which means
    // no depth. A renderbuffer of 0 detaches the previous one.
    if (!attachedDepth.has_value() || !same(*attachedDepth)) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
        attachedDepth = depth;
    }
    return depthBuffer != 0;
}

// The whole picture, rows turned over, in one blit; false when GL refused it (depth buffers that
// differ), which leaves both as they were.
bool GlSurface::CopyWindow(bool intoWindow, bool withDepth) {
    // Depth joins the copy only when asked for and present. AttachDepth is also what puts the
    // buffer on the framebuffer, so it has to run before the blit.
    const GLbitfield mask =
        GL_COLOR_BUFFER_BIT | (withDepth && AttachDepth() ? GL_DEPTH_BUFFER_BIT : 0u);
    // Reading and drawing get different framebuffers below, which one remembered binding cannot
    // describe.
    State().Forget(GlSlot::Framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, intoWindow ? framebuffer : 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, intoWindow ? 0 : framebuffer);
    // A scissor box left by a draw or clear would cut the blit short.
    State().Enable(GlCap::ScissorTest, false);
    // Empties GL's error queue, so the check at the end speaks of this blit alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    const auto w = GLint(Described().width), h = GLint(Described().height);
    // The destination runs from h to 0, which turns the rows over during the copy. Nearest
    // filtering is the one GL allows when depth is included.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, mask, GL_NEAREST);
    State().BindFramebuffer(0);
    return glGetError() == GL_NO_ERROR;
}

// The picture must fit pixel for pixel. A target that can also serve as a texture stays out, since
// its content has to be in the texture. WindowTakesTargets comes last because its first call has
// to query GL.
bool GlSurface::CanMoveIntoWindow(int windowWidth, int windowHeight) {
    const SurfaceDesc& d = Described();
    return kind == Kind::Target && (d.caps & caps::Texture) == 0 &&
           int64_t(d.width) == windowWidth && int64_t(d.height) == windowHeight &&
           context->WindowTakesTargets();
}

// The window holds one target at a time, so an earlier one takes its picture back first. The new
// one is recorded only after its copy succeeded; on failure it goes on living in its framebuffer
// object, and Present blits it instead.
bool GlSurface::MoveIntoWindow() {
    if (GlSurface* other = context->InWindow()) other->LeaveWindow();
    if (!CopyWindow(true, true)) return false;
    context->SetInWindow(this);
    return true;
}

// Does nothing for a surface that is not in the window, so callers need not check. The copy comes
// before the pointer is cleared, as until then the current picture and depth are in the window.
void GlSurface::LeaveWindow() {
    if (!InWindow()) return;
    (void)CopyWindow(false, true);
    context->SetInWindow(nullptr);
}

// Compares with the drawable size in pixels, which can differ from the window size on high-density
// displays. It is asked anew because the window may have been resized since the surface moved in.
bool GlSurface::FitsWindow() const {
    int windowW = 0, windowH = 0;
    SDL_GL_GetDrawableSize(context->Window(), &windowW, &windowH);
    return int64_t(Described().width) == windowW && int64_t(Described().height) == windowH;
}

// A part of the window is copied to the screen alone where the window system can; elsewhere the
// whole back buffer goes, since after a swap the window's own back buffer holds nothing known.
GfxResult GlSurface::Present(GlSurface& back, const Rect* dest, const Rect* sourceRect,
                             bool vsync) {
    const SurfaceDesc& b = back.Described();
    const Rect whole{0, 0, int32_t(b.width), int32_t(b.height)};
    int windowW = 0, windowH = 0;
    SDL_GL_GetDrawableSize(context->Window(), &windowW, &windowH);
    const Rect window{0, 0, windowW, windowH};
    // Null rectangles stand for the whole back buffer and the whole window; when their sizes
    // differ the blit scales.
    Rect from = sourceRect != nullptr ? *sourceRect : whole;
    Rect to = dest != nullptr ? *dest : window;
    const bool part = to != window && CanCopyWindowRect();
    if (to != window && !part) {
        from = whole;
        to = window;
    }
    // Pixels written through the system copy must reach GL before the picture is shown.
    back.Sync();
    // A back buffer drawn in the window is shown where it stands.
    if (back.InWindow() && (from != to || !back.FitsWindow())) back.LeaveWindow();
    if (!back.InWindow()) {
        if (GlSurface* other = context->InWindow()) other->LeaveWindow();
        // Moving in requires the whole picture, unscaled, over the whole window: a 1024 x 768 back
        // buffer in a 1024 x 768 window qualifies, while in a 1280 x 960 window it is blitted.
        // From then on presenting needs no blit.
        const bool moved = !part && from == whole && to == window &&
                           back.CanMoveIntoWindow(windowW, windowH) && back.MoveIntoWindow();
        if (!moved) {
            // Source and destination framebuffers differ here, so the remembered binding is
            // dropped. In a window 600 high, target rows 100 to 200 land on GL's rows 500 down to
            // 400, which also turns the picture over.
            State().Forget(GlSlot::Framebuffer);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, back.Framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            State().Enable(GlCap::ScissorTest, false);
            // The window's rows run bottom-up.
            glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left,
                              windowH - to.top, to.right, windowH - to.bottom,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            State().BindFramebuffer(0);
        }
    }
    // Waits once the picture is ready in the window's back buffer, so that just the copy or swap
    // is left to do when the refresh comes.
    if (vsync) WaitForRefresh();
    // A copy, unlike a swap, keeps the window's back buffer, which the target drawn there needs.
    if (part || back.InWindow())
        CopyWindowRect(to.left, windowH - to.bottom, to.right - to.left, to.bottom - to.top);
    else
        SDL_GL_SwapWindow(context->Window());
    return gfxerr::Ok;
}

GfxResult GlSurface::Blt(const Rect* dest, GfxSurface* source, const Rect* sourceRect,
                         uint32_t flags, uint32_t fillColor) {
    // Null for a missing source as well as for a surface of another class; both then take the
    // system-memory path.
    auto* from = dynamic_cast<GlSurface*>(source);
    // Copying a render target onto the primary surface means showing it. Fills and other sources
    // are handled by MemorySurface on the system copy.
    if (kind == Kind::Primary && (flags & kBltColorFill) == 0 && from != nullptr &&
        from->kind == Kind::Target) {
        if (GfxResult lost = IsLost()) return lost;
        // A window's present is shown at the display's refresh, as a compositor shows it.
        return Present(*from, dest, sourceRect, true);
    }
    return MemorySurface::Blt(dest, source, sourceRect, flags, fillColor);
}

// Shows the attached back buffer without exchanging surfaces: the same object stays the back
// buffer and keeps its picture, as GetCaps reports.
GfxResult GlSurface::Flip(uint32_t flags) {
    if (GfxResult lost = IsLost()) return lost;
    std::shared_ptr<GfxSurface> back;
    if (GetAttachedSurface(caps::BackBuffer, back) != gfxerr::Ok) return gfxerr::NotFound;
    auto* target = dynamic_cast<GlSurface*>(back.get());
    if (target == nullptr || target->kind != Kind::Target) return gfxerr::InvalidObject;
    return Present(*target, nullptr, nullptr, (flags & kFlipNoVSync) == 0);
}

// The display's refresh may change with the mode, so it is read at each wait.
void GlSurface::WaitForRefresh() {
    // SDL reports a rate of 0 when it does not know one, and either query can fail; the pacer is
    // then given 0.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(context->Window());
    const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0;
    context->Pacer().SetRefresh(known && mode.refresh_rate > 0 ? uint32_t(mode.refresh_rate) : 0);
    context->Pacer().WaitForRefresh();
}

// Device -------------------------------------------------------------------------------------

GlDevice::GlDevice(DeviceDesc d, std::shared_ptr<GlSurface> t)
    : desc(std::move(d)),
      target(std::move(t)),
      world(kIdentity),
      view(kIdentity),
      projection(kIdentity),
      texture0(kIdentity),
      lights(kMaxLights),
      lightsOn(kMaxLights, false) {
    // The states a new device starts with.
    renderStates[rs::ZEnable] = 1;
    renderStates[rs::ZWriteEnable] = 1;
    renderStates[rs::ZFunc] = kCmpLessEqual;
    renderStates[rs::CullMode] = kCullCcw;
    renderStates[rs::SrcBlend] = kBlendOne;
    renderStates[rs::DestBlend] = kBlendZero;
    renderStates[rs::AlphaFunc] = kCmpAlways;
    renderStates[rs::ShadeMode] = kShadeGouraud;
    renderStates[rs::FillMode] = kFillSolid;
    renderStates[rs::Lighting] = 1;
    renderStates[rs::Clipping] = 1;
    renderStates[rs::ColorVertex] = 1;
    renderStates[rs::DiffuseMaterialSource] = kMaterialSourceColor1;
    // States holding a float are stored as its bits, since the table is made of 32-bit words;
    // ApplyFog turns them back with BitsFloat.
    renderStates[rs::FogEnd] = FloatBits(1.0f);
    renderStates[rs::FogDensity] = FloatBits(1.0f);
    // The first stage multiplies the texture by the current colour, which there is the vertex
    // colour, and takes its alpha from the texture alone. The other stages start switched off, so
    // ApplyStages stops after the first until a caller enables more.
    for (uint32_t s = 0; s < kMaxStages; ++s) {
        auto& stage = stageStates[s];
        stage[tss::ColorOp] = s == 0 ? kOpModulate : kOpDisable;
        stage[tss::AlphaOp] = s == 0 ? kOpSelectArg1 : kOpDisable;
        stage[tss::ColorArg1] = stage[tss::AlphaArg1] = kArgTexture;
        stage[tss::ColorArg2] = stage[tss::AlphaArg2] = kArgCurrent;
        // A stage starts out reading the coordinate set of its own number; Emit looks this up when
        // it sets the arrays.
        stage[tss::TexCoordIndex] = s;
        stage[tss::AddressU] = stage[tss::AddressV] = kAddressWrap;
        stage[tss::MagFilter] = stage[tss::MinFilter] = kFilterPoint;
        stage[tss::MipFilter] = kMipNone;
    }
    const SurfaceDesc& size = target->Described();
    viewport = Viewport{0, 0, size.width, size.height, 0.0f, 1.0f};
}

// The flag guards the pairing of BeginScene and EndScene; the draws and clears of this class do
// not look at it.
GfxResult GlDevice::BeginScene() {
    if (inScene) return gfxerr::SceneInScene;
    inScene = true;
    return gfxerr::Ok;
}

GfxResult GlDevice::EndScene() {
    if (!inScene) return gfxerr::SceneNotInScene;
    inScene = false;
    // Hands the queued commands to the driver without waiting for them to finish.
    glFlush();
    return gfxerr::Ok;
}

// A target in the window draws into the window's buffers, its rows top-down there too.
void GlDevice::BindTarget() {
    // The window may have been resized since the target moved in, and then it has to leave before
    // more is drawn. Sync follows, so pixels written by the processor are in place before GL draws
    // over them.
    if (target->InWindow() && !target->FitsWindow()) target->LeaveWindow();
    target->Sync();
    const bool inWindow = target->InWindow();
    // Clip control is touched only where WindowTakesTargets has found the extension; a target in
    // the window has passed that check already. The upper-left origin turns the window's rows
    // over, so the same matrices serve both places.
    if (inWindow || target->Context()->WindowTakesTargets())
        State().Set(GlSlot::ClipControl, glClipControl, inWindow ? GL_UPPER_LEFT : GL_LOWER_LEFT,
                    GL_NEGATIVE_ONE_TO_ONE);
    // In the window its own depth buffer serves. Otherwise AttachDepth binds the target's
    // framebuffer as well as its depth, so its result is not needed.
    if (inWindow)
        State().BindFramebuffer(0);
    else
        (void)target->AttachDepth();
}

// Viewport and scissor boxes count from the bottom of the window, even with clip control. At
// height 480, rows 10 to 50 become 430 to 470. A framebuffer object already stores its rows
// top-down and keeps the rectangle as it is.
Rect GlDevice::GlRows(const Rect& rect) const {
    if (!target->InWindow()) return rect;
    const auto height = int32_t(target->Described().height);
    return Rect{rect.left, height - rect.bottom, rect.right, height - rect.top};
}

GfxResult GlDevice::Clear(const std::vector<Rect>& rects, uint32_t flags, uint32_t color, float z,
                          uint32_t) {
    BindTarget();
    float c[4];
    ColorOf(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(double(z));
    // GL's write masks apply to clears too: with depth writes switched off by an earlier draw, the
    // depth buffer would keep its content.
    State().Set(GlSlot::DepthMask, glDepthMask, GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear ignores the viewport but obeys the scissor, so the rectangles are applied as scissor
    // boxes.
    State().Enable(GlCap::ScissorTest, true);
    // The clear's scissor boxes are not the draws'.
    State().Forget(GlSlot::Scissor);
    // Bits other than target and z-buffer are ignored here, as is the stencil value.
    const GLbitfield mask = ((flags & kClearTarget) != 0 ? GL_COLOR_BUFFER_BIT : 0u) |
                            ((flags & kClearZBuffer) != 0 ? GL_DEPTH_BUFFER_BIT : 0u);
    for (const Rect& r : rects.empty() ? std::vector<Rect>{ViewportRect()} : rects) {
        const Rect area = Scissored(r);
        // An intersection without area could carry a negative size, which glScissor rejects,
        // leaving the previous box in force for the clear.
        if (IsEmpty(area)) continue;
        const Rect rows = GlRows(area);
        glScissor(rows.left, rows.top, rows.right - rows.left, rows.bottom - rows.top);
        glClear(mask);
    }
    target->Rendered();
    return gfxerr::Ok;
}

GfxResult GlDevice::SetTransform(uint32_t state, const float matrix[16]) {
    // Stored here and loaded by ApplyTransforms at the next draw; the view also reaches GL through
    // ApplyLight. An unknown state or a null matrix is refused before anything changes.
    Matrix* slot = state == kTransformWorld        ? &world
                   : state == kTransformView       ? &view
                   : state == kTransformProjection ? &projection
                   : state == kTransformTexture0   ? &texture0
                                                   : nullptr;
    if (slot == nullptr || matrix == nullptr) return gfxerr::InvalidParams;
    std::copy(matrix, matrix + 16, slot->begin());
    return gfxerr::Ok;
}

GfxResult GlDevice::SetViewport(const Viewport& v) {
    const SurfaceDesc& size = target->Described();
    // Added in 64 bits so the sum cannot wrap: x = 0xFFFFFFFF with width 2 would come to 1 in 32
    // bits and pass. The limits are those of the present target, which is why SetRenderTarget
    // resets the viewport.
    if (v.width == 0 || v.height == 0 || uint64_t(v.x) + v.width > size.width ||
        uint64_t(v.y) + v.height > size.height)
        return gfxerr::InvalidParams;
    viewport = v;
    return gfxerr::Ok;
}

GfxResult GlDevice::SetScissor(const Rect* rect) {
    // Copied, so the caller's rectangle need not outlive the call. It may reach outside the target
    // or viewport, as Scissored intersects it at use.
    scissor = rect != nullptr ? std::optional<Rect>(*rect) : std::nullopt;
    return gfxerr::Ok;
}

Rect GlDevice::ViewportRect() const {
    return Rect{int32_t(viewport.x), int32_t(viewport.y), int32_t(viewport.x + viewport.width),
                int32_t(viewport.y + viewport.height)};
}

// The intersection can be empty. Clear skips such an area, and ApplyTransforms turns it into a box
// of size zero.
Rect GlDevice::Scissored(const Rect& rect) const {
    return scissor.has_value() ? Intersection(rect, *scissor) : rect;
}

GfxResult GlDevice::SetMaterial(const Material& m) {
    material = m;
    return gfxerr::Ok;
}

GfxResult GlDevice::SetLight(uint32_t index, const Light& light) {
    // The index later selects GL_LIGHT0 + index as well as the table entry. Describing a light
    // does not switch it on; LightEnable does that.
    if (index >= kMaxLights) return gfxerr::InvalidParams;
    lights[index] = light;
    return gfxerr::Ok;
}

GfxResult GlDevice::LightEnable(uint32_t index, bool enable) {
    if (index >= kMaxLights) return gfxerr::InvalidParams;
    lightsOn[index] = enable;
    return gfxerr::Ok;
}

GfxResult GlDevice::SetRenderState(uint32_t state, uint32_t value) {
    // The number is checked but the value is not: CompareFunc, BlendFactor and the like choose a
    // fallback when a draw reads it.
    if (state >= rs::Count) return gfxerr::InvalidParams;
    renderStates[state] = value;
    return gfxerr::Ok;
}

// The old single address state sets both directions.
GfxResult GlDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
    if (stage >= kMaxStages || state >= tss::Count) return gfxerr::InvalidParams;
    // The combined address state is stored under its own number too, but ApplyStage reads just the
    // two directions, so whichever call came last decides them.
    stageStates[stage][state] = value;
    if (state == tss::Address)
        stageStates[stage][tss::AddressU] = stageStates[stage][tss::AddressV] = value;
    return gfxerr::Ok;
}

GfxResult GlDevice::SetTexture(uint32_t stage, std::shared_ptr<GfxSurface> texture) {
    if (stage >= kMaxStages) return gfxerr::InvalidParams;
    // A null texture empties the stage. Checking the class and kind here is what lets ApplyStages
    // use a plain static_cast.
    if (texture != nullptr) {
        auto* gl = dynamic_cast<GlSurface*>(texture.get());
        if (gl == nullptr ||
            (gl->GetKind() != GlSurface::Kind::Texture && gl->GetKind() != GlSurface::Kind::Target))
            return gfxerr::InvalidObject;
        // Sampled from its texture, whose content the window holds meanwhile.
        gl->LeaveWindow();
    }
    textures[stage] = std::move(texture);
    return gfxerr::Ok;
}

GfxResult GlDevice::SetRenderTarget(std::shared_ptr<GfxSurface> t, uint32_t) {
    auto gl = std::dynamic_pointer_cast<GlSurface>(t);
    // A wrong object leaves the old target and viewport in place. A null target fails here too, so
    // the device keeps a target throughout.
    if (gl == nullptr || gl->GetKind() != GlSurface::Kind::Target) return gfxerr::InvalidObject;
    target = std::move(gl);
    const SurfaceDesc& size = target->Described();
    viewport = Viewport{0, 0, size.width, size.height, 0.0f, 1.0f};
    return gfxerr::Ok;
}

GfxResult GlDevice::GetRenderTarget(std::shared_ptr<GfxSurface>& out) {
    out = target;
    return gfxerr::Ok;
}

GfxResult GlDevice::GetCaps(DeviceDesc& out) {
    out = desc;
    return gfxerr::Ok;
}

GfxResult GlDevice::EnumTextureFormats(std::vector<PixelFormat>& out) {
    out = StandardTextureFormats();
    return gfxerr::Ok;
}

void GlDevice::ApplyRenderStates() {
    const auto& s = renderStates;
    GlState& gl = State();
    std::shared_ptr<GfxSurface> depth;
    const bool hasDepth = target->GetAttachedSurface(caps::ZBuffer, depth) == gfxerr::Ok;
    // A target without a depth surface is not tested, even when it is drawn in the window, whose
    // own depth buffer would otherwise take part.
    gl.Enable(GlCap::DepthTest, hasDepth && s[rs::ZEnable] != 0);
    gl.Set(GlSlot::DepthMask, glDepthMask, s[rs::ZWriteEnable] != 0 ? GL_TRUE : GL_FALSE);
    gl.Set(GlSlot::DepthFunc, glDepthFunc, CompareFunc(s[rs::ZFunc]));
    gl.Enable(GlCap::Blend, s[rs::AlphaBlendEnable] != 0);
    gl.Set(GlSlot::BlendFunc, glBlendFunc, BlendFactor(s[rs::SrcBlend]),
           BlendFactor(s[rs::DestBlend]));
    gl.Enable(GlCap::AlphaTest, s[rs::AlphaTestEnable] != 0);
    // The low eight bits become GL's 0 to 1 reference: 0x80 gives 128 / 255, about 0.502.
    gl.Set(GlSlot::AlphaFunc, glAlphaFunc, CompareFunc(s[rs::AlphaFunc]),
           float(s[rs::AlphaRef] & 0xFF) / 255.0f);
    // Rows run top-down, which mirrors the winding: the old clockwise is GL's counter-clockwise;
    // the front face is always GL's default, counter-clockwise.
    gl.Enable(GlCap::CullFace, s[rs::CullMode] == kCullCw || s[rs::CullMode] == kCullCcw);
    // Faces to cull are named from GL's side: the old counter-clockwise is GL's clockwise, hence
    // the back face. With culling off the value has no effect.
    gl.Set(GlSlot::Cull, glCullFace, s[rs::CullMode] == kCullCw ? GL_FRONT : GL_BACK);
    gl.Set(GlSlot::ShadeModel, glShadeModel, s[rs::ShadeMode] == kShadeFlat ? GL_FLAT : GL_SMOOTH);
    gl.Set(GlSlot::PolygonMode, glPolygonMode, GL_FRONT_AND_BACK,
           s[rs::FillMode] == kFillPoint       ? GL_POINT
           : s[rs::FillMode] == kFillWireframe ? GL_LINE
                                               : GL_FILL);
    gl.Enable(GlCap::Dither, s[rs::DitherEnable] != 0);
    ApplyFog();
}

void GlDevice::ApplyFog() {
    const auto& s = renderStates;
    // The table mode wins when both are set; either way it becomes GL's one fog mode.
    const uint32_t fogMode =
        s[rs::FogTableMode] != kFogNone ? s[rs::FogTableMode] : s[rs::FogVertexMode];
    State().Enable(GlCap::Fog, s[rs::FogEnable] != 0 && fogMode != kFogNone);
    // Mode, colour, start, end and density.
    std::array<float, 8> fog{};
    // The mode travels as a float so that one array can be compared at once. GL's enum numbers are
    // small enough for a float to hold exactly.
    fog[0] = float(fogMode == kFogExp ? GL_EXP : fogMode == kFogExp2 ? GL_EXP2 : GL_LINEAR);
    ColorOf(s[rs::FogColor], &fog[1]);
    fog[5] = BitsFloat(s[rs::FogStart]);
    fog[6] = BitsFloat(s[rs::FogEnd]);
    fog[7] = BitsFloat(s[rs::FogDensity]);
    if (!State().Differs(GlSlot::Fog, fog)) return;
    glFogi(GL_FOG_MODE, GLint(fog[0]));
    glFogfv(GL_FOG_COLOR, &fog[1]);
    glFogf(GL_FOG_START, fog[5]);
    glFogf(GL_FOG_END, fog[6]);
    glFogf(GL_FOG_DENSITY, fog[7]);
}

void GlDevice::ApplyStage(uint32_t stage, GlSurface& texture) {
    const auto& st = stageStates[stage];
    // Sampler state belongs to the texture in GL: it keeps what it was last given.
    texture.BindSampled(stage, {Wrap(st[tss::AddressU]), Wrap(st[tss::AddressV]),
                                st[tss::MagFilter] == kFilterLinear ? GL_LINEAR : GL_NEAREST,
                                MinFilter(st[tss::MinFilter], st[tss::MipFilter],
                                          texture.Levels())});
    // A stage with alpha disabled must still pass the incoming alpha on, while GL always runs the
    // alpha half of the combiner. Selecting the second argument, set to the current value, does
    // that.
    const bool alphaOff = st[tss::AlphaOp] == kOpDisable;
    const std::array<uint32_t, 7> combiner{st[tss::ColorOp],
                                           st[tss::ColorArg1],
                                           st[tss::ColorArg2],
                                           alphaOff ? kOpSelectArg2 : st[tss::AlphaOp],
                                           st[tss::AlphaArg1],
                                           alphaOff ? kArgCurrent : st[tss::AlphaArg2],
                                           renderStates[rs::TextureFactor]};
    // The seven values determine the whole combiner, texture factor included, so the calls are
    // skipped when none has changed. They act on the active unit, which ApplyStages has set.
    if (State().Differs(GlSlot::TexEnv0 + stage, combiner)) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        float factor[4];
        ColorOf(combiner[6], factor);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        Combine(combiner[0], combiner[1], combiner[2], false);
        Combine(combiner[3], combiner[4], combiner[5], true);
    }
    State().Enable(GlCap::Texture2D0 + stage, true);
}

// Stages run until the first disabled one. A stage without a texture passes its input on,
// unless it reads none: GL skips a unit without a texture, so it gets a blank one to run.
// Uploading binds the texture to the active unit, so each stage's unit is made active first.
void GlDevice::ApplyStages() {
    bool running = true;
    for (uint32_t stage = 0; stage < kMaxStages; ++stage) {
        const auto& st = stageStates[stage];
        // Once false it stays false, so an enabled stage after a disabled one does not run.
        running = running && st[tss::ColorOp] != kOpDisable;
        State().ActiveTexture(stage);
        auto* gl = static_cast<GlSurface*>(textures[stage].get());
        // Sync uploads pending pixels and gives 0 when the surface has no texture, in which case
        // the stage is treated as empty.
        if (running && gl != nullptr && gl->Sync() != 0) {
            ApplyStage(stage, *gl);
            continue;
        }
        GlSurface* blankTexture = nullptr;
        // Both halves are checked, since a stage whose colour ignores the texture may still take
        // its alpha from it. A stage that reads a texture it does not have is switched off, and
        // its input passes on unchanged.
        if (running && !ReadsTexture(st[tss::ColorOp], st[tss::ColorArg1], st[tss::ColorArg2]) &&
            !ReadsTexture(st[tss::AlphaOp], st[tss::AlphaArg1], st[tss::AlphaArg2]) &&
            (blankTexture = BlankTexture()) != nullptr) {
            ApplyStage(stage, *blankTexture);
            continue;
        }
        State().ActiveTexture(stage);
        State().Enable(GlCap::Texture2D0 + stage, false);
    }
    // Whoever draws between the device's draws finds the first unit active, as GL starts.
    State().ActiveTexture(0);
}

GlSurface* GlDevice::BlankTexture() {
    // Made at first need, as a single white pixel, and kept by the device. Null when it cannot be
    // made, and the stage is then switched off.
    if (blank == nullptr) {
        SurfaceDesc request;
        request.flags = sd::Caps | sd::Width | sd::Height | sd::PixelFormat;
        request.width = request.height = 1;
        request.caps = caps::Texture | caps::VideoMemory;
        request.format = StandardTextureFormats()[0];
        SurfaceDesc desc;
        if (MemorySurface::Resolve(request, 1, 1, desc) != gfxerr::Ok) return nullptr;
        blank = std::make_shared<GlSurface>(desc, GlSurface::Kind::Texture, target->Context(),
                                            std::weak_ptr<GlSurface>());
        (void)blank->Blt(nullptr, nullptr, nullptr, kBltColorFill, 0xFFFFFFFF);
    }
    return blank->Sync() != 0 ? blank.get() : nullptr;
}

// The material goes with the colour material's switch and mode: where the vertex colour stands
// for a part of the material, GL may have overwritten that part since.
void GlDevice::ApplyLights() {
    GlState& gl = State();
    const bool on = renderStates[rs::Lighting] != 0;
    gl.Enable(GlCap::Lighting, on);
    // With lighting off the material and lights are not sent; their recorded values wait for the
    // next lit draw.
    if (!on) return;
    std::array<float, 4> ambient;
    ColorOf(renderStates[rs::Ambient], ambient.data());
    if (gl.Differs(GlSlot::LightModel, ambient))
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    const bool fromVertex = renderStates[rs::ColorVertex] != 0;
    // Names the material parts the vertex colour replaces: diffuse alone, or ambient with it. It
    // takes effect only while ColorMaterial is enabled.
    const GLenum tracked = renderStates[rs::AmbientMaterialSource] == kMaterialSourceColor1
                               ? GL_AMBIENT_AND_DIFFUSE
                               : GL_DIFFUSE;
    // Four colours of four floats, then power, switch and mode: 16 + 3 = 19 values compared in one
    // go.
    std::array<float, 19> m;
    Vec4(material.diffuse, &m[0]);
    Vec4(material.ambient, &m[4]);
    Vec4(material.specular, &m[8]);
    Vec4(material.emissive, &m[12]);
    // GL accepts a shininess from 0 to 128 and raises an error for others, keeping the old value.
    m[16] = std::clamp(material.power, 0.0f, 128.0f);
    m[17] = fromVertex ? 1.0f : 0.0f;
    m[18] = float(tracked);
    if (gl.Differs(GlSlot::Material, m)) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m[0]);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m[4]);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m[8]);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m[12]);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m[16]);
        gl.Enable(GlCap::ColorMaterial, fromVertex);
        glColorMaterial(GL_FRONT_AND_BACK, tracked);
    }
    // Scaling in the world matrix changes the length of normals and with it the brightness; GL
    // restores unit length when this is on.
    gl.Enable(GlCap::Normalize, renderStates[rs::NormalizeNormals] != 0);
    for (uint32_t i = 0; i < kMaxLights; ++i) ApplyLight(i);
}

// Lights are placed in world space: with the view alone on the stack when sent.
void GlDevice::ApplyLight(uint32_t index) {
    GlState& gl = State();
    gl.Enable(GlCap::Light0 + index, lightsOn[index]);
    // A light that is off is not sent. Changes made to it meanwhile show up in the comparison when
    // it is switched on again.
    if (!lightsOn[index]) return;
    const Light& l = lights[index];
    const bool directional = l.type == kLightDirectional;
    // The view, diffuse, ambient, specular, position and the three attenuations.
    std::array<float, 35> sent;
    // GL transforms a light's position at the moment it is given. The view is therefore part of
    // what is compared: a moved camera means sending the light again, even if the light itself is
    // unchanged.
    std::copy(view.begin(), view.end(), sent.begin());
    Vec4(l.diffuse, &sent[16]);
    Vec4(l.ambient, &sent[20]);
    Vec4(l.specular, &sent[24]);
    // GL wants the direction towards a distant light, the opposite of the way it shines: (0, -1,
    // 0) becomes (0, 1, 0). The w of 0 set next marks it as a direction, where 1 marks a place.
    for (int axis = 0; axis < 3; ++axis)
        sent[size_t(28 + axis)] = directional ? -l.direction[axis] : l.position[axis];
    sent[31] = directional ? 0.0f : 1.0f;
    sent[32] = l.attenuation0;
    sent[33] = l.attenuation1;
    sent[34] = l.attenuation2;
    if (!gl.Differs(GlSlot::Light0 + index, sent)) return;
    // Replaces the model-view matrix, so ApplyTransforms has to run afterwards to put world and
    // view back for the vertices.
    gl.LoadMatrix(GL_MODELVIEW, view);
    const GLenum id = GL_LIGHT0 + index;
    glLightfv(id, GL_DIFFUSE, &sent[16]);
    glLightfv(id, GL_AMBIENT, &sent[20]);
    glLightfv(id, GL_SPECULAR, &sent[24]);
    glLightfv(id, GL_POSITION, &sent[28]);
    glLightf(id, GL_CONSTANT_ATTENUATION, sent[32]);
    glLightf(id, GL_LINEAR_ATTENUATION, sent[33]);
    glLightf(id, GL_QUADRATIC_ATTENUATION, sent[34]);
}

void GlDevice::ApplyTransforms(bool pretransformed) {
    GlState& gl = State();
    const float vx = float(viewport.x), vy = float(viewport.y);
    const float vw = float(viewport.width), vh = float(viewport.height);
    const Rect port = GlRows(ViewportRect());
    gl.Set(GlSlot::Viewport, glViewport, port.left, port.top, viewport.width, viewport.height);
    gl.Enable(GlCap::ScissorTest, true);
    // The viewport limits drawing too, because GL's viewport alone does not clip what wide lines,
    // points or clears cover.
    const Rect area = GlRows(Scissored(ViewportRect()));
    // An empty intersection may have negative sides, which GL refuses; with size 0 the draw
    // touches no pixel.
    gl.Set(GlSlot::Scissor, glScissor, area.left, area.top, std::max(area.right - area.left, 0),
           std::max(area.bottom - area.top, 0));
    gl.Set(GlSlot::DepthRange, glDepthRange, viewport.minZ, viewport.maxZ);
    // The target's rows run top-down, so y is not negated. At width 800 and viewport x 0, pixel 0
    // maps to 1 / 800 - 1 = -0.99875, the centre of the first column. Depth 0 to 1 becomes -1 to
    // 1.
    if (pretransformed) {
        // Screen pixels to the viewport's clip space; +0.5 puts the old pixel centres on GL's.
        const Matrix screen{2 / vw,
                            0,
                            0,
                            0,
                            0,
                            2 / vh,
                            0,
                            0,
                            0,
                            0,
                            2,
                            0,
                            (2 * (0.5f - vx)) / vw - 1,
                            (2 * (0.5f - vy)) / vh - 1,
                            -1,
                            1};
        gl.LoadMatrix(GL_PROJECTION, screen);
        gl.LoadMatrix(GL_MODELVIEW, kIdentity);
    } else {
        // The conversion to GL comes last, after the caller's projection: a depth of 0.5 with w =
        // 1 becomes 2 * 0.5 - 1 = 0.
        gl.LoadMatrix(GL_PROJECTION, Multiply(projection, kToGl));
        gl.LoadMatrix(GL_MODELVIEW, Multiply(world, view));
    }
    // Just the first stage has a texture matrix. It goes to the active unit, and ApplyStages has
    // left the first one active.
    if (stageStates[0][tss::TextureTransformFlags] == kTexTransformDisable) {
        gl.LoadMatrix(GL_TEXTURE, kIdentity);
    } else {
        // Two coordinates enter as (u, v, 1, 0) there and as (s, t, 0, 1) here: rows 2 and 3 swap.
        Matrix m = texture0;
        // The old convention keeps a 2D translation in the third row, elements 8 to 11. GL
        // supplies 1 as the fourth coordinate, so that row has to become the fourth to take
        // effect.
        std::swap_ranges(m.begin() + 8, m.begin() + 12, m.begin() + 12);
        gl.LoadMatrix(GL_TEXTURE, m);
    }
}

// The draw's vertices go to GL as arrays read in place, so the driver transforms each vertex of
// an indexed draw once instead of once per index. Pre-transformed positions are first turned
// into clip coordinates: dividing by rhw keeps the texture perspective-correct. A vertex without
// a colour is white.
void GlDevice::Emit(Primitive type, uint32_t format, const uint8_t* vertices,
                    uint32_t vertexCount, const uint16_t* indices, uint32_t count) {
    // Also keeps vertexCount - 1 below from wrapping around.
    if (vertexCount == 0 || count == 0) return;
    GlCounters& counters = GlDrawCounters();
    counters.draws++;
    counters.vertices += vertexCount;
    counters.primitives += PrimitiveCount(type, count);
    const auto stride = GLsizei(VertexSize(format));
    const bool rhw = (format & fvf::PositionMask) == fvf::XyzRhw;
    // Offsets follow the order position, normal, diffuse, specular, coordinates, and must agree
    // with VertexSize. Xyz with Normal, Diffuse and one set puts the normal at 12, diffuse at 24
    // and coordinates at 28, in a stride of 36. Specular is stepped over, not sent.
    const uint32_t normalAt = rhw ? 16 : 12;
    const uint32_t diffuseAt = normalAt + ((format & fvf::Normal) != 0 ? 12 : 0);
    const uint32_t specularAt = diffuseAt + ((format & fvf::Diffuse) != 0 ? 4 : 0);
    const uint32_t texAt = specularAt + ((format & fvf::Specular) != 0 ? 4 : 0);
    const uint32_t sets = (format & fvf::TexCountMask) >> fvf::TexCountShift;
    GlState& gl = State();
    gl.Enable(GlCap::VertexArray, true);
    if (rhw) {
        // GL reads this buffer during the draw call itself, so it can be a member reused from draw
        // to draw, and it must not be resized before that call.
        clipPositions.resize(size_t(vertexCount) * 4);
        for (uint32_t i = 0; i < vertexCount; ++i) {
            const uint8_t* v = vertices + size_t(i) * size_t(stride);
            const float r = ReadFloat(v + 12);
            // With rhw = 0.5, w is 2 and x = 100 becomes 200; GL's division by w brings back 100
            // while the coordinates are interpolated in perspective. An rhw of 0 is taken as w = 1
            // instead of dividing by zero.
            const float w = r != 0.0f ? 1.0f / r : 1.0f;
            float* out = clipPositions.data() + size_t(i) * 4;
            out[0] = ReadFloat(v) * w;
            out[1] = ReadFloat(v + 4) * w;
            out[2] = ReadFloat(v + 8) * w;
            out[3] = w;
        }
        glVertexPointer(4, GL_FLOAT, 0, clipPositions.data());
    } else {
        glVertexPointer(3, GL_FLOAT, stride, vertices);
    }
    // The colour word's bytes in memory run blue, green, red, alpha.
    const bool colours = (format & fvf::Diffuse) != 0;
    gl.Enable(GlCap::ColorArray, colours);
    // Without a colour array GL uses its current colour, which may be left over from an earlier
    // draw, so it is set to white.
    if (colours)
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, vertices + diffuseAt);
    else
        glColor4ub(0xFF, 0xFF, 0xFF, 0xFF);
    const bool normals = (format & fvf::Normal) != 0;
    gl.Enable(GlCap::NormalArray, normals);
    if (normals) glNormalPointer(GL_FLOAT, stride, vertices + normalAt);
    for (uint32_t stage = 0; stage < 2; ++stage) {
        // The low 16 bits give the number of the coordinate set. Two stages may share a set; one
        // asking for a set the vertices lack gets no array, as reading it would run past the
        // vertex.
        const uint32_t set = stageStates[stage][tss::TexCoordIndex] & 0xFFFF;
        gl.ClientActiveTexture(stage);
        gl.Enable(GlCap::TexCoordArray0 + stage, set < sets);
        if (set < sets) glTexCoordPointer(2, GL_FLOAT, stride, vertices + texAt + 8 * set);
    }
    // Client arrays have a selected unit of their own, apart from the active texture unit, and it
    // too is put back to the first.
    gl.ClientActiveTexture(0);
    // Indices count from the vertices pointer, which the caller has already moved to the start
    // vertex. The range 0 to vertexCount - 1 is a promise to GL, backed by the CheckIndices call
    // in DrawIndexedPrimitiveVB.
    if (indices != nullptr)
        glDrawRangeElements(PrimitiveMode(type), 0, vertexCount - 1, GLsizei(count),
                            GL_UNSIGNED_SHORT, indices);
    else
        glDrawArrays(PrimitiveMode(type), 0, GLsizei(count));
}

// Every draw first brings the target, the cached states and the transforms up to date;
// pre-transformed vertices are never lit.
void GlDevice::PrepareDraw(uint32_t format) {
    // The order matters. BindTarget comes first, as it can take the target out of the window,
    // which changes what GlRows returns. ApplyStages leaves the first unit active for the texture
    // matrix. ApplyLights may load the view alone, so the transforms come last.
    BindTarget();
    ApplyRenderStates();
    ApplyStages();
    const bool rhw = (format & fvf::PositionMask) == fvf::XyzRhw;
    if (rhw)
        State().Enable(GlCap::Lighting, false);
    else
        ApplyLights();
    ApplyTransforms(rhw);
}

GfxResult GlDevice::DrawPrimitive(Primitive type, uint32_t format, const void* vertices,
                                  uint32_t count, uint32_t) {
    // A stride of 0 means the format has no known position type, so the vertices could not be
    // walked.
    if (vertices == nullptr || VertexSize(format) == 0 || !ValidPrimitive(type))
        return gfxerr::InvalidParams;
    PrepareDraw(format);
    // Without indices the number of vertices is also the number of elements drawn.
    Emit(type, format, static_cast<const uint8_t*>(vertices), count, nullptr, count);
    target->Rendered();
    return gfxerr::Ok;
}

GfxResult GlDevice::DrawPrimitiveVB(Primitive type, GfxVertexBuffer& buffer, uint32_t start,
                                    uint32_t count, uint32_t flags) {
    // The cast relies on the buffer coming from this system's CreateVertexBuffer, which makes
    // MemoryVertexBuffer objects.
    auto& memory = static_cast<MemoryVertexBuffer&>(buffer);
    // Checked before the address is formed. The start is then turned into bytes: vertex 10 of a
    // 32-byte format lies at 320.
    if (GfxResult bad = memory.CheckDraw(start, count)) return bad;
    const uint32_t format = buffer.Desc().format;
    return DrawPrimitive(type, format, memory.Data() + size_t(start) * VertexSize(format), count,
                         flags);
}

GfxResult GlDevice::DrawIndexedPrimitiveVB(Primitive type, GfxVertexBuffer& buffer, uint32_t start,
                                           uint32_t vertexCount, const uint16_t* indices,
                                           uint32_t indexCount, uint32_t) {
    auto& memory = static_cast<MemoryVertexBuffer&>(buffer);
    if (GfxResult bad = memory.CheckDraw(start, vertexCount)) return bad;
    // Indices are relative to start and checked against vertexCount, not against the whole buffer.
    // This has to precede Emit, which passes the same range on to GL.
    if (GfxResult bad = CheckIndices(indices, indexCount, vertexCount)) return bad;
    if (!ValidPrimitive(type)) return gfxerr::InvalidParams;
    const uint32_t format = buffer.Desc().format;
    PrepareDraw(format);
    Emit(type, format, memory.Data() + size_t(start) * VertexSize(format), vertexCount, indices,
         indexCount);
    target->Rendered();
    return gfxerr::Ok;
}

// The texture takes the pixels of the source's system copy; it is uploaded when next drawn.
GfxResult GlDevice::Load(GfxSurface& dest, const Point* destPoint, GfxSurface& source,
                         const Rect* sourceRect, uint32_t) {
    return LoadLevels(dest, destPoint, source, sourceRect);
}

// System -------------------------------------------------------------------------------------

namespace {

GfxResult EnumerateDrivers(std::vector<DriverInfo>& out) {
    DriverInfo primary;
    primary.description = "Primary display driver";
    primary.name = "display";
    out.push_back(primary);
    return gfxerr::Ok;
}

GfxResult CreateSystem(const Guid* driver, std::shared_ptr<GfxSystem>& out) {
    // The one driver listed above is asked for with null, so a GUID names nothing here. The new
    // system has no GL context until SetCooperativeLevel.
    if (driver != nullptr) return gfxerr::NotFound;
    out = std::make_shared<GlSystem>();
    return gfxerr::Ok;
}

const GfxBackend kGlBackend{EnumerateDrivers, CreateSystem};

PixelFormat ModeFormat(uint32_t bits) {
    // Relies on the standard texture formats ending with the one a 16-bit mode should report.
    return bits == 16 ? StandardTextureFormats().back() : DisplayPixelFormat();
}

}  // namespace

const GfxBackend& GlGfxBackend() {
    return kGlBackend;
}

DeviceDesc GlSystem::TnLDevice() {
    DeviceDesc device;
    device.description = "OpenGL T&L HAL device";
    device.name = "OpenGL";
    device.guid = kGuidTnLHalDevice;
    device.devCaps = kDevCapsHwRasterization | kDevCapsHwTransformAndLight;
    device.renderBitDepth = kDepth16 | kDepth32;
    device.textureCaps = kTexCapsPerspective | kTexCapsAlpha;
    device.textureFilterCaps = kFilterCapsNearest | kFilterCapsLinear | kFilterCapsMipNearest |
                               kFilterCapsMipLinear | kFilterCapsLinearMipLinear;
    GLint max = 0;
    // Enumeration may happen before a context exists; GL cannot be asked then and the full limit
    // is reported. A driver allowing 16384 is still reported as 2048.
    if (SDL_GL_GetCurrentContext() != nullptr) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    device.maxTextureWidth = device.maxTextureHeight =
        max > 0 ? std::min(uint32_t(max), kMaxTexture) : kMaxTexture;
    device.maxActiveLights = kMaxLights;
    // The fixed-function texture units, one per stage.
    GLint units = 0;
    if (SDL_GL_GetCurrentContext() != nullptr) glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // Capped at the stages the device keeps states for; two are assumed when GL cannot be asked.
    device.maxTextureBlendStages = device.maxSimultaneousTextures =
        units > 0 ? std::min(uint32_t(units), uint32_t(kMaxStages)) : 2;
    return device;
}

GfxResult GlSystem::GetCaps(DriverCaps& hardware, DriverCaps& emulation) {
    // The back buffer is a framebuffer of ours, which presenting only reads.
    hardware = DriverCaps{0, kCaps2CanRenderWindowed | kCaps2FlipKeepsBackBuffer};
    emulation = DriverCaps{};
    return gfxerr::Ok;
}

GfxResult GlSystem::GetAvailableVidMem(uint32_t, uint32_t& total, uint32_t& free) {
    // The requested surface kind is not considered: the same figures answer for all of them.
    const GlMemoryInfo memory = QueryGlMemory();
    total = memory.total;
    free = memory.free;
    return gfxerr::Ok;
}

GfxResult GlSystem::GetDeviceIdentifier(DriverIdentifier& out) {
    out = DriverIdentifier{};
    out.driver = "OpenGL";
    const CardIds ids = ReadDrmCardIds(kDrmClassFolder);
    out.vendorId = ids.vendor;
    out.deviceId = ids.device;
    // The renderer's name comes from GL and so needs the context; without one the description
    // keeps its initial value, while the card's ids are filled in either way.
    if (context != nullptr) {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        out.description = renderer != nullptr ? renderer : "";
    }
    return gfxerr::Ok;
}

GfxResult GlSystem::EnumDisplayModes(std::vector<SurfaceDesc>& out) {
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        // Each mode of the first display is listed twice, once per depth, so a caller looking for
        // either finds it. The depth does not reach the drawing: CreateSurface gives render
        // targets 32 bits, and SetDisplayMode ignores the number.
        for (uint32_t bits : {16u, 32u}) {
            SurfaceDesc d;
            d.flags = sd::Width | sd::Height | sd::PixelFormat | sd::RefreshRate;
            d.width = uint32_t(mode.w);
            d.height = uint32_t(mode.h);
            d.refreshRate = uint32_t(mode.refresh_rate);
            d.format = ModeFormat(bits);
            out.push_back(d);
        }
    }
    return gfxerr::Ok;
}

GfxResult GlSystem::EnumDevices(std::vector<DeviceDesc>& out) {
    out.push_back(TnLDevice());
    return gfxerr::Ok;
}

GfxResult GlSystem::EnumZBufferFormats(const Guid&, std::vector<PixelFormat>& out) {
    for (uint32_t bits : {16u, 24u, 32u})
        out.push_back(PixelFormat{pf::ZBuffer, 0, bits, 0, 0, 0, 0});
    return gfxerr::Ok;
}

GfxResult GlSystem::SetCooperativeLevel(SDL_Window* window, uint32_t flags) {
    if (window == nullptr) return gfxerr::InvalidParams;
    // Calling again for the same window keeps the context, and with it the GL objects made so far.
    if (context == nullptr || context->Window() != window) {
        // SDL reads these attributes when it creates a context, so they have to be set before.
        // Version 2.1 still has the fixed-function pipeline used throughout.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GLContext created = SDL_GL_CreateContext(window);
        if (created == nullptr) return gfxerr::Generic;
        KeepGlDriverLoaded();
        KeepDriverMemory();
        // Lets go of a previous context, which lives on for as long as surfaces made in it hold
        // it.
        context = std::make_shared<GlContext>(window, created);
    }
    fullScreen = (flags & kCoopFullScreen) != 0;
    // Leaving full screen happens at once; entering it waits for SetDisplayMode, which knows the
    // size.
    if (!fullScreen) SDL_SetWindowFullscreen(window, 0);
    return gfxerr::Ok;
}

GfxResult GlSystem::SetDisplayMode(uint32_t width, uint32_t height, uint32_t, uint32_t refreshRate,
                                   uint32_t) {
    if (context == nullptr) return gfxerr::Generic;
    if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return gfxerr::InvalidParams;
    // The pixel format is left at 0 for SDL to choose. SDL finds no closest mode when the size is
    // larger than the display offers, and that is reported as unsupported.
    SDL_DisplayMode wanted{0, int(width), int(height), int(refreshRate), nullptr};
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr) return gfxerr::UnsupportedMode;
    SDL_Window* window = context->Window();
    // SDL applies this mode while the window is full screen; the window size set next is what
    // counts for a windowed mode.
    SDL_SetWindowDisplayMode(window, &closest);
    SDL_SetWindowSize(window, int(width), int(height));
    if (!fullScreen) {
        // A windowed mode as large as the desktop would hang over its edges.
        KeepOnScreen(window);
        return gfxerr::Ok;
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
        return gfxerr::UnsupportedMode;
    return gfxerr::Ok;
}

// The screen is lost only while a full-screen window is minimised.
GfxResult GlSystem::TestCooperativeLevel() {
    if (fullScreen && context != nullptr &&
        (SDL_GetWindowFlags(context->Window()) & SDL_WINDOW_MINIMIZED) != 0)
        return gfxerr::NoExclusiveMode;
    return gfxerr::Ok;
}

GfxResult GlSystem::FlipToGDISurface() {
    return gfxerr::Ok;
}

GfxResult GlSystem::CreateSurface(const SurfaceDesc& request, std::shared_ptr<GfxSurface>& out) {
    out.reset();
    if (context == nullptr) return gfxerr::Generic;
    int windowW = 0, windowH = 0;
    SDL_GL_GetDrawableSize(context->Window(), &windowW, &windowH);
    SurfaceDesc desc;
    // The window's size, at least 1 x 1, is offered as the default for what the request leaves
    // open. A window without a drawable area therefore does not lead to an empty surface.
    if (GfxResult bad = MemorySurface::Resolve(request, uint32_t(std::max(windowW, 1)),
                                               uint32_t(std::max(windowH, 1)), desc))
        return bad;
    // Render targets are 32-bit whatever the mode's depth.
    if ((desc.caps & (caps::PrimarySurface | caps::Device3D)) != 0 &&
        (desc.caps & caps::Texture) == 0)
        desc.format = DisplayPixelFormat();
    // Empty until the first surface of the chain exists; later ones use it to find the top. Being
    // weak, it does not keep the texture alive from its own levels.
    std::weak_ptr<GlSurface> root;
    auto first = MemorySurface::CreateChain(desc, [&](const SurfaceDesc& level) {
        using Kind = GlSurface::Kind;
        const uint32_t c = level.caps;
        // The order of the tests decides when capabilities overlap: a texture that is also a 3D
        // target becomes a Target, and a texture in system memory stays Memory with no GL object.
        // Of a plain texture's chain, the first surface is the Texture and the rest are MipLevels.
        Kind kind = Kind::Memory;
        if ((c & caps::PrimarySurface) != 0)
            kind = Kind::Primary;
        else if ((c & caps::ZBuffer) != 0)
            kind = Kind::Depth;
        else if ((c & caps::Device3D) != 0 || (c & caps::BackBuffer) != 0)
            kind = Kind::Target;
        else if ((c & caps::Texture) != 0 && (c & caps::SystemMemory) == 0)
            kind = root.expired() ? Kind::Texture : Kind::MipLevel;
        SurfaceDesc made = level;
        if (kind == Kind::Target) made.format = DisplayPixelFormat();
        auto surface = std::make_shared<GlSurface>(made, kind, context, root);
        if (root.expired()) root = surface;
        // Registers the surface without owning it, so that LoseSurfaces can reach it for as long
        // as someone holds it.
        Remember(surfaces, surface);
        return surface;
    });
    out = first;
    return gfxerr::Ok;
}

GfxResult GlSystem::CreateDevice(const Guid& device, std::shared_ptr<GfxSurface> target,
                                 std::shared_ptr<GfxDevice>& out) {
    out.reset();
    // Accepts the one GUID that EnumDevices reports; the others are refused as not found.
    if (device != kGuidTnLHalDevice) return gfxerr::NotFound;
    auto gl = std::dynamic_pointer_cast<GlSurface>(target);
    // Drawing needs a framebuffer, which just the Target kind has; a null target fails the same
    // test.
    if (gl == nullptr || gl->GetKind() != GlSurface::Kind::Target) return gfxerr::InvalidObject;
    out = std::make_shared<GlDevice>(TnLDevice(), std::move(gl));
    return gfxerr::Ok;
}

GfxResult GlSystem::CreateVertexBuffer(const VertexBufferDesc& desc,
                                       std::shared_ptr<GfxVertexBuffer>& out) {
    out.reset();
    // Vertex buffers stay in system memory and are read from there at each draw, so they need
    // neither a context nor marking when surfaces are lost.
    if (GfxResult bad = MemoryVertexBuffer::Check(desc)) return bad;
    out = std::make_shared<MemoryVertexBuffer>(desc);
    return gfxerr::Ok;
}

void GlSystem::LoseSurfaces() {
    // Entries whose surface is gone give a null lock and are skipped. The list is emptied
    // afterwards, as marking once is enough and new surfaces register themselves.
    for (const auto& held : surfaces)
        if (auto surface = held.lock()) surface->MarkLost();
    surfaces.clear();
}

GfxResult GlSystem::Realize(std::unique_ptr<Cursor> cursor, std::shared_ptr<Cursor>& out) {
    // A cursor without an SDL handle could not be made. It is dropped here and out keeps its
    // former value.
    if (cursor->Handle() == nullptr) return gfxerr::NotFound;
    out = std::move(cursor);
    return gfxerr::Ok;
}

GfxResult GlSystem::CreateColorCursor(const uint32_t* argb, int hotX, int hotY,
                                      std::shared_ptr<Cursor>& out) {
    return Realize(Cursor::FromArgb(argb, hotX, hotY), out);
}

GfxResult GlSystem::CreateMonochromeCursor(const uint8_t* andPlane, const uint8_t* xorPlane,
                                           int hotX, int hotY, std::shared_ptr<Cursor>& out) {
    return Realize(Cursor::FromPlanes(andPlane, xorPlane, hotX, hotY), out);
}

void GlSystem::SetCursor(std::shared_ptr<Cursor> cursor) {
    if (cursor == nullptr && blankCursor == nullptr) {
        // In the AND and XOR planes of such cursors, ones with zeros mean that the screen shows
        // through. A plane full of each gives a cursor that shows nothing, and it is made once, at
        // the first request for none.
        const std::vector<uint8_t> screen(kCursorPlaneBytes, 0xFF), none(kCursorPlaneBytes, 0);
        blankCursor = Cursor::FromPlanes(screen.data(), none.data(), 0, 0);
    }
    SDL_Cursor* handle = cursor != nullptr ? cursor->Handle() : blankCursor->Handle();
    if (handle != nullptr) SDL_SetCursor(handle);
    // Replaced after SDL has switched, so the previous cursor, possibly freed by this assignment,
    // is no longer the one being shown.
    shownCursor = std::move(cursor);
}

}  // namespace plat
