/*
 * Draws an image as one textured rectangle with fixed-function OpenGL, inside whatever state the
 * current context is in. Draw and DrawInViewport differ only in the viewport they pass to DrawIn,
 * which converts packed YUV to RGBA, saves the GL state, uploads the pixels and draws. The texture
 * is kept between calls, so pictures of the same size and format only refill it. Without a current
 * context the drawing calls do nothing.
 */
#include "platform/media/GlImageDrawer.h"

#include <SDL.h>
#include <GL/gl.h>

namespace plat {

namespace {

struct GlPixels {
    GLenum format = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
};

GlPixels GlPixelsOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::Xrgb32: return {GL_BGRA, GL_UNSIGNED_BYTE};
        case PixelFormat::Rgb565: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case PixelFormat::Bgr24: return {GL_BGR, GL_UNSIGNED_BYTE};
        // Rgba32 lands here; the packed YUV formats have no entry because DrawIn converts them
        // before the upload.
        default: return {GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

bool IsPackedYuv(PixelFormat format) {
    return format == PixelFormat::Yuy2 || format == PixelFormat::Uyvy;
}

// Everything the drawing changes, saved on GL's own stacks and put back after.
class SavedGlState {
public:
    SavedGlState() {
        // The server attributes cover the enables, viewport, texture binding and matrix mode; the
        // pixel store settings are client state and need the second push. Neither holds the
        // matrices, hence the loop.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        for (GLenum mode : kMatrices) {
            glMatrixMode(mode);
            glPushMatrix();
            glLoadIdentity();
        }
    }
    ~SavedGlState() {
        // Undone in reverse: popping the matrices changes the matrix mode, which glPopAttrib then
        // puts back.
        for (GLenum mode : kMatrices) {
            glMatrixMode(mode);
            glPopMatrix();
        }
        glPopClientAttrib();
        glPopAttrib();
    }
    SavedGlState(const SavedGlState&) = delete;
    SavedGlState& operator=(const SavedGlState&) = delete;

private:
    static constexpr GLenum kMatrices[] = {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW};
};

// Call only while a SavedGlState is alive, since nothing here is restored by itself.
void PlainPipeline() {
    for (GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_BLEND, GL_ALPHA_TEST, GL_FOG,
                              GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_GEN_S,
                              GL_TEXTURE_GEN_T}) {
        glDisable(capability);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Rows are read without padding: a Bgr24 row of 3 pixels takes 9 bytes, where GL's default
    // alignment of 4 would step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glColor4f(1, 1, 1, 1);
}

}  // namespace

GlImageDrawer::~GlImageDrawer() {
    // The texture can only be deleted through a current context; without one no GL call is made.
    if (HasContext()) {
        Release();
    }
}

bool GlImageDrawer::HasContext() {
    return SDL_GL_GetCurrentContext() != nullptr;
}

void GlImageDrawer::Clear() {
    if (!HasContext()) {
        return;
    }
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    // Both the scissor box and the colour mask limit glClear, so they are lifted to blacken the
    // whole buffer; the pop restores them and the clear colour.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

void GlImageDrawer::Draw(const Image& image, int x, int y, int width, int height,
                         int framebufferWidth, int framebufferHeight) {
    DrawIn(image, x, y, width, height, Viewport{0, 0, framebufferWidth, framebufferHeight});
}

void GlImageDrawer::DrawInViewport(const Image& image, int x, int y, int width, int height) {
    if (!HasContext()) {
        return;
    }
    // The position is relative to the viewport's own corner, because DrawIn maps its top left to
    // 0, 0.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    DrawIn(image, x, y, width, height, Viewport{viewport[0], viewport[1], viewport[2], viewport[3]});
}

void GlImageDrawer::DrawIn(const Image& image, int x, int y, int width, int height,
                           const Viewport& viewport) {
    if (!HasContext() || image.width <= 0 || image.height <= 0) {
        return;
    }
    const Image* source = &image;
    if (IsPackedYuv(image.format)) {
        if (!ConvertImage(image, PixelFormat::Rgba32, converted)) {
            return;
        }
        source = &converted;
    }
    // Must come before the first state change; its destructor restores everything when the
    // function returns.
    SavedGlState saved;
    PlainPipeline();
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glMatrixMode(GL_PROJECTION);
    // Makes one unit a pixel with y growing downwards. glOrtho multiplies the current matrix, so
    // it relies on the identity loaded by SavedGlState.
    glOrtho(0, viewport.width, viewport.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    Upload(*source);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // A bottom-up image is uploaded as it lies: its first row is the picture's bottom.
    float top = source->bottomUp ? 1.0f : 0.0f;
    // Top-down gives top 0 and bottom 1, bottom-up the reverse, which flips the picture without
    // moving any pixels.
    float bottom = 1.0f - top;
    glBegin(GL_QUADS);
    glTexCoord2f(0, top);
    glVertex2i(x, y);
    glTexCoord2f(1, top);
    glVertex2i(x + width, y);
    glTexCoord2f(1, bottom);
    glVertex2i(x + width, y + height);
    glTexCoord2f(0, bottom);
    glVertex2i(x, y + height);
    glEnd();
}

void GlImageDrawer::Upload(const Image& image) {
    if (texture == 0) {
        glGenTextures(1, &texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    GlPixels pixels = GlPixelsOf(image.format);
    // Storage is allocated anew only when the size or format changes; otherwise the call below
    // overwrites the existing texels.
    if (textureWidth != image.width || textureHeight != image.height ||
        textureFormat != image.format) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, image.width, image.height, 0, pixels.format,
                     pixels.type, image.pixels.data());
        textureWidth = image.width;
        textureHeight = image.height;
        textureFormat = image.format;
        return;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, pixels.format, pixels.type,
                    image.pixels.data());
}

void GlImageDrawer::Release() {
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    // A zero size never matches an image that DrawIn lets through, so the next upload allocates
    // storage for its new texture instead of updating one that has none.
    textureWidth = 0;
    textureHeight = 0;
}

}  // namespace plat
