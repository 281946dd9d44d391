#include "GraphicsCard.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace plat {

namespace {

// Tokens of the memory-info extensions (values in KB).
constexpr GLenum kNvxTotalKb = 0x9048;
constexpr GLenum kNvxAvailableKb = 0x9049;
constexpr GLenum kAtiTextureFreeKb = 0x87FC;

// "0x1002\n" as a number; 0 when the file is missing or holds no hex number.
uint32_t ReadHexFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string text;
    if (!(file >> text)) return 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    return end != text.c_str() && value <= 0xFFFFFFFFul ? uint32_t(value) : 0;
}

// The number after "card" of a card's folder name, or -1 for connectors ("card0-HDMI-A-1") and
// anything else.
long CardNumber(const std::string& name) {
    if (name.size() <= 4 || name.compare(0, 4, "card") != 0) return -1;
    const std::string digits = name.substr(4);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return digits.size() < 9 ? std::atol(digits.c_str()) : -1;
}

uint32_t KbToBytes(GLint kb) {
    const uint64_t bytes = uint64_t(std::max(kb, 0)) * 1024;
    return uint32_t(std::min<uint64_t>(bytes, 0xFFFFFFFFu));
}

}  // namespace

CardIds ReadDrmCardIds(const std::string& folder) {
    std::error_code error;
    std::map<long, std::filesystem::path> cards;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const long number = CardNumber(it->path().filename().string());
        if (number >= 0) cards.emplace(number, it->path());
    }
    if (cards.empty()) return CardIds{};
    const std::filesystem::path device = cards.begin()->second / "device";
    return CardIds{ReadHexFile(device / "vendor"), ReadHexFile(device / "device")};
}

GlMemoryInfo QueryGlMemory() {
    GlMemoryInfo memory{kDefaultTextureMemory, kDefaultTextureMemory};
    if (SDL_GL_GetCurrentContext() == nullptr) return memory;
    if (SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info")) {
        GLint total = 0, available = 0;
        glGetIntegerv(kNvxTotalKb, &total);
        glGetIntegerv(kNvxAvailableKb, &available);
        memory = GlMemoryInfo{KbToBytes(total), KbToBytes(available)};
    } else if (SDL_GL_ExtensionSupported("GL_ATI_meminfo")) {
        // Total free, largest free block, and the same for auxiliary memory.
        GLint free[4] = {};
        glGetIntegerv(kAtiTextureFreeKb, free);
        memory.free = KbToBytes(free[0]);
        memory.total = std::max(memory.free, kDefaultTextureMemory);
    }
    return memory;
}

}  // namespace plat
