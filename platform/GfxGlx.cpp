// Kept apart from the GL device: the X headers define names (None, Status, Always) that clash
// with the graphics types.
#include "GfxGlx.h"

#include <GL/glx.h>

#include <cstring>

namespace plat {

bool ListsExtension(const char* extensions, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = extensions; at != nullptr && *at != '\0';) {
        if (std::strncmp(at, name, length) == 0 && (at[length] == ' ' || at[length] == '\0'))
            return true;
        at = std::strchr(at, ' ');
        if (at != nullptr) ++at;
    }
    return false;
}

namespace {

// The current window's copy; null where there is no GLX window or its display lacks the
// extension.
PFNGLXCOPYSUBBUFFERMESAPROC CurrentCopy() {
    Display* display = glXGetCurrentDisplay();
    int screen = 0;
    if (display == nullptr || glXGetCurrentDrawable() == 0 ||
        glXQueryContext(display, glXGetCurrentContext(), GLX_SCREEN, &screen) != Success ||
        !ListsExtension(glXQueryExtensionsString(display, screen), "GLX_MESA_copy_sub_buffer"))
        return nullptr;
    return reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
}

}  // namespace

bool CanCopyWindowRect() {
    return CurrentCopy() != nullptr;
}

void CopyWindowRect(int x, int y, int width, int height) {
    if (PFNGLXCOPYSUBBUFFERMESAPROC copy = CurrentCopy())
        copy(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, width, height);
}

}  // namespace plat
