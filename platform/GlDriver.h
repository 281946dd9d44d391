#pragma once

namespace plat {

// Keeps the GL driver, and every library loaded with it, in the process until it ends. Called
// once a window or context has brought the driver in; safe to call again after more was loaded.
void KeepGlDriverLoaded();

// Keeps the memory the driver frees inside the process. A software renderer takes fresh vertex
// upload buffers, about a megabyte a frame in a big fight, and frees them: given back to the
// system at each free, every page of them faults in again in the next frame.
void KeepDriverMemory();

}  // namespace plat
