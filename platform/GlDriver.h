#pragma once

namespace plat {

// Keeps the GL driver, and every library loaded with it, in the process until it ends. Called
// once a window or context has brought the driver in; safe to call again after more was loaded.
void KeepGlDriverLoaded();

}  // namespace plat
