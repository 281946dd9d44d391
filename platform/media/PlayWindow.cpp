// Turns SDL events into numbered messages for a video player and draws its frames into the window.
// NextMessage takes one event at a time from the queue, and Translate remembers quits and closes
// in taken until GiveBack or the destructor pushes them back. Present draws on its own path, and
// only while the window's GL context is current. The define must precede the GL headers, since it
// makes glext.h declare the framebuffer functions.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/media/PlayWindow.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace plat {

namespace {

// The kinds of event the player takes: quit, window, keyboard and mouse.
constexpr struct {
    // Both ends are inclusive, so the keyboard and mouse range also removes key releases, text
    // input and mouse motion, which become None messages.
    Uint32 first;
    Uint32 last;
} kTakenEvents[] = {
    {SDL_QUIT, SDL_QUIT},
    {SDL_WINDOWEVENT, SDL_WINDOWEVENT},
    {SDL_KEYDOWN, SDL_MOUSEWHEEL},
};

PlayMessage WindowMessage(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: return {playmsg::Close, 0, 0};
        case SDL_WINDOWEVENT_MINIMIZED: return {playmsg::Size, playmsg::SizeMinimized, 0};
        case SDL_WINDOWEVENT_MAXIMIZED: return {playmsg::Size, playmsg::SizeMaximized, 0};
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: return {playmsg::Size, playmsg::SizeRestored, 0};
        case SDL_WINDOWEVENT_MOVED: return {playmsg::Move, 0, 0};
        default: return {};
    }
}

PlayMessage ButtonMessage(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return {playmsg::LButtonDown, 0, 0};
        case SDL_BUTTON_RIGHT: return {playmsg::RButtonDown, 0, 0};
        case SDL_BUTTON_MIDDLE: return {playmsg::MButtonDown, 0, 0};
        default: return {};
    }
}

}  // namespace

PlayWindow::~PlayWindow() {
    GiveBack();
}

bool PlayWindow::NextMessage(PlayMessage& out) {
    SDL_PumpEvents();
    SDL_Event event;
    // The order of the table is the priority: a waiting quit is taken before older window events,
    // and those before input. True is returned for None messages too, so only false means that
    // nothing is left.
    for (const auto& kind : kTakenEvents) {
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, kind.first, kind.last) == 1) {
            out = Translate(event);
            return true;
        }
    }
    return false;
}

PlayMessage PlayWindow::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: taken.push_back(event); return {playmsg::Quit, 0, 0};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                taken.push_back(event);
            }
            return WindowMessage(event.window);
        case SDL_KEYDOWN:
            // Escape alone carries a key code; other keys arrive with wparam 0.
            return {playmsg::KeyDown,
                    event.key.keysym.sym == SDLK_ESCAPE ? playmsg::KeyEscape : 0, 0};
        case SDL_MOUSEBUTTONDOWN: return ButtonMessage(event.button.button);
        default: return {};
    }
}

void PlayWindow::GiveBack() {
    // Pushed events join the end of SDL's queue, where a further NextMessage would take them
    // again.
    for (SDL_Event& event : taken) {
        SDL_PushEvent(&event);
    }
    taken.clear();
}

void PlayWindow::ShowNormal() {
    if (window != nullptr) {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }
}

bool PlayWindow::IsMinimized() const {
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool PlayWindow::CanDraw() const {
    return window != nullptr && GlImageDrawer::HasContext() &&
           SDL_GL_GetCurrentWindow() == window;
}

void PlayWindow::Present(const Image* frame) {
    if (!CanDraw()) {
        return;
    }
    int width = 0;
    int height = 0;
    // The size is in pixels, which on high-density displays can exceed the window's own size.
    SDL_GL_GetDrawableSize(window, &width, &height);
    // The frames go to the window itself: a display device keeps its off-screen target bound
    // between its own frames, and what is drawn there never reaches the screen.
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    GlImageDrawer::Clear();
    if (frame != nullptr) {
        Rectangle fit = FitRectangle(frame->width, frame->height, width, height);
        drawer.Draw(*frame, fit.x, fit.y, fit.width, fit.height, width, height);
    }
    SDL_GL_SwapWindow(window);
    // The earlier target is bound again only after the swap, so whoever had it bound can go on
    // drawing there.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(bound));
}

void PlayWindow::Release() {
    drawer.Release();
}

Rectangle FitRectangle(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
    // Empty sizes give an empty rectangle and never reach the divisions below.
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) {
        return {};
    }
    // The whole width, unless the height then runs out.
    int64_t width = areaWidth;
    // A 640x480 picture in a 1920x1080 area first gets height 1440, too much, so it becomes
    // 1440x1080 at x 240, y 0. The products are 64-bit so that large sizes do not overflow.
    int64_t height = width * pictureHeight / pictureWidth;
    if (height > areaHeight) {
        height = areaHeight;
        width = height * pictureWidth / pictureHeight;
    }
    return {static_cast<int>((areaWidth - width) / 2), static_cast<int>((areaHeight - height) / 2),
            static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace plat
