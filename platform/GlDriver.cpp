#include "GlDriver.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

namespace plat {

namespace {

// Freed memory up to this much stays at the heap's top, and blocks up to the allocator's largest
// heap block come from the heap rather than from a mapping of their own. Setting them also turns
// off the allocator's own tuning, which would return a megabyte block each time.
constexpr int kMemoriaRetenida = 64 << 20;
constexpr int kBloqueMapeado = 32 << 20;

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

void KeepDriverMemory() {
    static_cast<void>(mallopt(M_TRIM_THRESHOLD, kMemoriaRetenida));
    static_cast<void>(mallopt(M_MMAP_THRESHOLD, kBloqueMapeado));
}

}  // namespace plat
