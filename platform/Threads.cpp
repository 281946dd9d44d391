/*
 * Builds thread ids, names, nice levels and auto-reset events on pthreads, /proc and the standard
 * library. A wait keeps one Waiter on its own stack and hangs a Link in the list of each event it
 * watches. Set marks the event and wakes the linked waiters, which then compete for the signal
 * through TakeSignal. Where locks nest, the event's mutex comes first and the waiter's second;
 * WaitForEvents holds neither while it calls into an event.
 */
#include "platform/Threads.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <system_error>

namespace plat {

namespace {

// The kernel keeps 15 bytes of a thread's name.
constexpr size_t kMaxNameLength = 15;

// Nice steps between a "highest" thread and the process's own level.
constexpr int kHighestNiceStep = 2;

std::string CommPath(uint32_t threadId) {
    return "/proc/self/task/" + std::to_string(threadId) + "/comm";
}

}  // namespace

uint32_t CurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

int SetThreadName(uint32_t threadId, const char* name) {
    const std::string cut = std::string(name ? name : "").substr(0, kMaxNameLength);
    // This call returns its error number directly instead of setting errno, so it can be passed
    // on.
    if (threadId == CurrentThreadId()) return pthread_setname_np(pthread_self(), cut.c_str());
    // Another thread of ours: only its id is known, so through its entry under /proc.
    FILE* file = std::fopen(CommPath(threadId).c_str(), "w");
    if (!file) return errno;
    const bool written = std::fputs(cut.c_str(), file) >= 0;
    const bool closed = std::fclose(file) == 0;
    // fputs may only fill the buffer, so a refusal by the kernel can first show at fclose; both
    // results count.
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
        // Skips "." and "..", in which strtoul finds no digits.
        if (end != entry->d_name && *end == '\0') ids.push_back(static_cast<uint32_t>(id));
    }
    closedir(tasks);
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool SetCurrentThreadPriority(ThreadPriority priority) {
    // Linux gives each thread its own nice value; the main thread's is the process's level.
    errno = 0;
    // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failure.
    const int processLevel = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (processLevel == -1 && errno != 0) return false;
    // A lower nice value means a larger share: at process level 0, Highest asks for -2. Normal
    // sets the level too, since a new thread inherits its creator's value.
    const int level =
        priority == ThreadPriority::Highest ? processLevel - kHighestNiceStep : processLevel;
    return setpriority(PRIO_PROCESS, CurrentThreadId(), level) == 0;
}

// A std::thread destroyed while still joinable would terminate the program.
Thread::~Thread() { Join(); }

bool Thread::Start(const std::string& name, std::function<void()> body, ThreadPriority priority) {
    if (thread.joinable() || !body) return false;
    std::promise<uint32_t> started;
    std::future<uint32_t> startedId = started.get_future();
    try {
        thread = std::thread([started = std::move(started), name, body = std::move(body),
                              priority]() mutable {
            pthread_setname_np(pthread_self(), name.substr(0, kMaxNameLength).c_str());
            SetCurrentThreadPriority(priority);
            started.set_value(CurrentThreadId());
            body();
        });
    } catch (const std::system_error&) {
        return false;
    }
    // Blocks until the new thread, already named and with its priority tried, hands over its id,
    // so Id() is valid when Start returns true.
    id = startedId.get();
    return true;
}

void Thread::Join() {
    if (thread.joinable()) thread.join();
}

void Thread::Detach() {
    if (thread.joinable()) thread.detach();
}

// One wait in progress: the events it sleeps on wake it through this.
struct Event::Waiter {
    std::mutex mutex;
    std::condition_variable wake;
    // Remembers a Wake that comes before the sleep begins, which the condition variable alone
    // would lose.
    bool woken = false;

    void Wake() {
        std::lock_guard<std::mutex> guard(mutex);
        woken = true;
        wake.notify_one();
    }
};

// A wait's entry in one event's list of waiters; lives on the waiting thread's stack.
struct Event::Link {
    Waiter* waiter = nullptr;
    Link* previous = nullptr;
    Link* next = nullptr;
};

// The event's mutex is held for the whole walk: a wait cannot unlink, and so cannot return and
// free its Link and Waiter, before the walk ends. Two Sets with no wait between them leave one
// signal.
void Event::Set() {
    std::lock_guard<std::mutex> guard(mutex);
    signalled = true;
    for (Link* link = waiters; link; link = link->next) link->waiter->Wake();
}

void Event::Reset() {
    std::lock_guard<std::mutex> guard(mutex);
    signalled = false;
}

bool Event::Wait(uint32_t timeoutMs) {
    Event* self = this;
    return WaitForEvents(&self, 1, timeoutMs) == 0;
}

// Testing and clearing under one lock lets just one of several woken waits take the signal.
bool Event::TakeSignal() {
    std::lock_guard<std::mutex> guard(mutex);
    const bool was = signalled;
    signalled = false;
    return was;
}

void Event::AddWaiter(Link& link) {
    std::lock_guard<std::mutex> guard(mutex);
    link.previous = nullptr;
    link.next = waiters;
    if (waiters) waiters->previous = &link;
    waiters = &link;
    // Set between the waiter's last look and now: it must not sleep.
    if (signalled) link.waiter->Wake();
}

void Event::RemoveWaiter(Link& link) {
    std::lock_guard<std::mutex> guard(mutex);
    if (link.previous) {
        link.previous->next = link.next;
    } else {
        waiters = link.next;
    }
    if (link.next) link.next->previous = link.previous;
}

namespace {

bool ValidEventList(Event* const* events, size_t count) {
    if (!events || count == 0 || count > kMaxWaitEvents) return false;
    return std::all_of(events, events + count, [](const Event* event) { return event; });
}

}  // namespace

int WaitForEvents(Event* const* events, size_t count, uint32_t timeoutMs) {
    if (!ValidEventList(events, count)) return kWaitFailed;
    // Fixed once, so a wait that loses its signal sleeps on for the time left: of 100 ms, woken
    // after 30, 70 remain.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto takeLowestSignal = [events, count] {
        for (size_t i = 0; i < count; i++) {
            if (events[i]->TakeSignal()) return static_cast<int>(i);
        }
        return kWaitTimeout;
    };
    Event::Waiter waiter;
    std::array<Event::Link, kMaxWaitEvents> links;
    for (;;) {
        const int taken = takeLowestSignal();
        if (taken != kWaitTimeout || timeoutMs == 0) return taken;
        // Cleared while no event links to the waiter; after AddWaiter this could erase a fresh
        // Wake.
        waiter.woken = false;
        for (size_t i = 0; i < count; i++) {
            links[i].waiter = &waiter;
            events[i]->AddWaiter(links[i]);
        }
        bool timedOut = false;
        {
            std::unique_lock<std::mutex> lock(waiter.mutex);
            const auto woken = [&waiter] { return waiter.woken; };
            if (timeoutMs == kInfinite) {
                waiter.wake.wait(lock, woken);
            } else {
                timedOut = !waiter.wake.wait_until(lock, deadline, woken);
            }
        }
        // The links must be out before the next round adds them again or the stack frame ends.
        for (size_t i = 0; i < count; i++) events[i]->RemoveWaiter(links[i]);
        // Another wait may have taken the signal that woke this one: then look and sleep again.
        if (timedOut) return takeLowestSignal();
    }
}

}  // namespace plat
