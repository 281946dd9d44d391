#pragma once
// What the graphics settings ask about the card: its PCI vendor and device ids, read from the
// kernel's DRM device files, and the free texture memory the GL driver reports.
#include <cstdint>
#include <string>

namespace plat {

struct CardIds {
    uint32_t vendor = 0;
    uint32_t device = 0;
};

constexpr const char* kDrmClassFolder = "/sys/class/drm";

// The ids of the lowest-numbered card under the folder (cardN/device/vendor and .../device, hex
// text such as "0x8086"); 0 for each one that is absent or unreadable.
CardIds ReadDrmCardIds(const std::string& folder);

struct GlMemoryInfo {
    uint32_t total = 0;
    uint32_t free = 0;
};

// What a driver that reports nothing is taken to have free.
constexpr uint32_t kDefaultTextureMemory = 64u << 20;

// Texture memory in bytes (at most 4 GB - 1) as GL_NVX_gpu_memory_info or GL_ATI_meminfo of the
// current GL context report it; kDefaultTextureMemory for both without them or without a context.
GlMemoryInfo QueryGlMemory();

}  // namespace plat
