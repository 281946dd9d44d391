#pragma once
// Threads and their synchronisation: ids and names, started threads with a name and a priority,
// recursive critical sections, auto-reset events and a wait on several events at once. Ids are
// the kernel's thread ids, which also name the threads under /proc; a process sees only its own
// threads usefully, so the snapshot is of this process.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

// The calling thread's kernel id.
uint32_t CurrentThreadId();

// Names a thread of this process (debuggers, top and /proc show the name). Names longer than the
// system's 15 bytes are cut. 0 on success, else an errno value (for example ESRCH for an id that
// is not a thread of this process).
int SetThreadName(uint32_t threadId, const char* name);

// The name of a thread of this process; empty when there is no such thread.
std::string ThreadName(uint32_t threadId);

// The ids of this process's threads at the moment of the call, in ascending order.
std::vector<uint32_t> ThreadSnapshot();

enum class ThreadPriority { Normal, Highest };

// Gives the calling thread a priority. "Highest" asks the scheduler for a slightly better share
// than the process's other threads; an unprivileged process may be refused, so callers treat it
// as a wish: false when the system kept the old priority.
bool SetCurrentThreadPriority(ThreadPriority priority);

// A thread that names itself and takes its priority before running its body. A thread still
// running when its object is destroyed is joined.
class Thread {
public:
    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body on a new thread; false when the system cannot start one (or this object
    // already holds one). Returns once the thread has its id.
    [[nodiscard]] bool Start(const std::string& name, std::function<void()> body,
                             ThreadPriority priority = ThreadPriority::Normal);
    // Waits for the body to return. Nothing happens without a started thread.
    void Join();
    // Lets the thread run on by itself; the object no longer holds it.
    void Detach();
    bool Joinable() const { return thread.joinable(); }
    // The thread's kernel id, 0 when none was started.
    uint32_t Id() const { return id; }

private:
    std::thread thread;
    uint32_t id = 0;
};

// A critical section that its owner may enter again; each Enter needs its Leave.
class CriticalSection {
public:
    void Enter() { mutex.lock(); }
    [[nodiscard]] bool TryEnter() { return mutex.try_lock(); }
    void Leave() { mutex.unlock(); }

private:
    std::recursive_mutex mutex;
};

// Time-outs in milliseconds; kInfinite waits for ever.
constexpr uint32_t kInfinite = 0xFFFFFFFFu;
// What WaitForEvents answers besides an index.
constexpr int kWaitTimeout = -1;
constexpr int kWaitFailed = -2;
// The most events one wait takes.
constexpr size_t kMaxWaitEvents = 64;

// An auto-reset event, created unsignalled: a wait that sees it signalled takes the signal, so
// one Set releases one wait. Setting never blocks for longer than a few instructions, so a
// real-time thread (the sound mixer) may set events.
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when the event was signalled within the time-out (and is now reset).
    [[nodiscard]] bool Wait(uint32_t timeoutMs = kInfinite);

private:
    friend int WaitForEvents(Event* const* events, size_t count, uint32_t timeoutMs);
    struct Waiter;
    struct Link;

    // Takes the signal when set; under the event's own lock.
    bool TakeSignal();
    void AddWaiter(Link& link);
    void RemoveWaiter(Link& link);

    std::mutex mutex;
    bool signalled = false;
    Link* waiters = nullptr;  // waits that sleep on this event, a list through their links
};

// Waits until one of the events is signalled or the time-out passes, and takes only that signal.
// When several are signalled the lowest index wins. The index, kWaitTimeout, or kWaitFailed for
// no events, more than kMaxWaitEvents or a null one.
[[nodiscard]] int WaitForEvents(Event* const* events, size_t count, uint32_t timeoutMs);

}  // namespace plat
