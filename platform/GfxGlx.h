#pragma once
// What the X window system adds to presenting a GL window: a copy of part of the window's back
// buffer to the screen, so that a frame that changed in one place is not sent whole.
namespace plat {

// Whether a space-separated extension list names the extension.
bool ListsExtension(const char* extensions, const char* name);
// Whether the current GL window can have a part of its back buffer copied to the screen.
bool CanCopyWindowRect();
// Copies the rectangle (x, y from the window's bottom left, as GL counts) of the current GL
// window's back buffer to the screen, leaving the rest of the window as it is; nothing where
// CanCopyWindowRect says no.
void CopyWindowRect(int x, int y, int width, int height);

}  // namespace plat
