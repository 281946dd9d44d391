#include "platform/Threads.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {

namespace {

// The kernel keeps 15 bytes of a thread's name.
constexpr size_t kMaxNameLength = 15;

std::string CommPath(uint32_t threadId) {
    return "/proc/self/task/" + std::to_string(threadId) + "/comm";
}

}  // namespace

uint32_t CurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

int SetThreadName(uint32_t threadId, const char* name) {
    const std::string cut = std::string(name ? name : "").substr(0, kMaxNameLength);
    if (threadId == CurrentThreadId()) return pthread_setname_np(pthread_self(), cut.c_str());
    // Another thread of ours: only its id is known, so through its entry under /proc.
    FILE* file = std::fopen(CommPath(threadId).c_str(), "w");
    if (!file) return errno;
    const bool written = std::fputs(cut.c_str(), file) >= 0;
    const bool closed = std::fclose(file) == 0;
    return written && closed ? 0 : EIO;
}

std::string ThreadName(uint32_t threadId) {
    FILE* file = std::fopen(CommPath(threadId).c_str(), "r");
    if (!file) return {};
    char buffer[64] = {};
    const bool read = std::fgets(buffer, sizeof buffer, file) != nullptr;
    std::fclose(file);
    if (!read) return {};
    std::string name(buffer);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

std::vector<uint32_t> ThreadSnapshot() {
    std::vector<uint32_t> ids;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return ids;
    while (const dirent* entry = readdir(tasks)) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0') ids.push_back(static_cast<uint32_t>(id));
    }
    closedir(tasks);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace plat
