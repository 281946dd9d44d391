#include "GlDriver.h"

#include <dlfcn.h>
#include <link.h>

namespace plat {

namespace {

// Only marks a library already there; the reference is never given back.
int KeepLibraryLoaded(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        static_cast<void>(dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE));
    }
    return 0;
}

}  // namespace

// Unloaded with the last window or context, the driver would be loaded and its code compiled
// again at every window or device rebuild, and its allocations that outlive it (kept in its own
// globals) could no longer be told apart from the program's own: their frames and the globals
// that hold them would be gone.
void KeepGlDriverLoaded() {
    dl_iterate_phdr(KeepLibraryLoaded, nullptr);
}

}  // namespace plat
