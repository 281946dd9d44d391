/*
 * Tests threads, their names and priorities, and the locks and events they wait on, mostly by
 * running a second thread against the first. Events here give one wait per signal: a successful
 * wait takes the signal, and sets made before it merge into one. Promises, sleeps and joins order
 * the threads, so each check runs while the other thread is in a known state.
 */
#include "platform/Threads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <thread>

#include "platform/Time.h"

namespace {

TEST(Threads, CurrentIdIsOneOfOurs) {
    const std::vector<uint32_t> ids = plat::ThreadSnapshot();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_NE(std::find(ids.begin(), ids.end(), plat::CurrentThreadId()), ids.end());
}

TEST(Threads, NamesOwnAndOtherThreads) {
    const uint32_t propio = plat::CurrentThreadId();
    // The test runner's own thread is renamed here, so its name is kept and put back at the end
    // for later tests.
    const std::string original = plat::ThreadName(propio);
    EXPECT_EQ(plat::SetThreadName(propio, "Propio"), 0);
    EXPECT_EQ(plat::ThreadName(propio), "Propio");

    std::promise<uint32_t> idPrometido;
    std::promise<void> fin;
    std::thread otro([&] {
        idPrometido.set_value(plat::CurrentThreadId());
        // Waiting here keeps the thread alive while it is listed and renamed from outside; a
        // finished thread would have no id to find.
        fin.get_future().wait();
    });
    const uint32_t idOtro = idPrometido.get_future().get();
    EXPECT_NE(idOtro, propio);
    const std::vector<uint32_t> ids = plat::ThreadSnapshot();
    EXPECT_NE(std::find(ids.begin(), ids.end(), idOtro), ids.end());
    EXPECT_EQ(plat::SetThreadName(idOtro, "OtroConNombreLargo"), 0);
    // Linux keeps 15 characters of a thread name: the 18 of OtroConNombreLargo are cut after "La",
    // and setting it still counts as success.
    EXPECT_EQ(plat::ThreadName(idOtro), "OtroConNombreLa");
    fin.set_value();
    otro.join();

    EXPECT_EQ(plat::ThreadName(propio), "Propio");
    plat::SetThreadName(propio, original.c_str());
}

TEST(Threads, UnknownThreadIsAnError) {
    // Thread ids stay below the kernel's pid limit (at most 2^22).
    const uint32_t ninguno = 0x7FFFFFF0;
    EXPECT_NE(plat::SetThreadName(ninguno, "Nadie"), 0);
    EXPECT_EQ(plat::ThreadName(ninguno), "");
}

// Runs the body on another thread and answers whether it entered the section there.
bool OtherThreadEnters(plat::CriticalSection& section) {
    // The async policy forces a new thread. Run on the caller's, TryEnter would succeed for an
    // owner, who may enter again. The section is left on the thread that entered it, so the probe
    // changes nothing.
    return std::async(std::launch::async, [&section] {
               const bool entered = section.TryEnter();
               if (entered) section.Leave();
               return entered;
           }).get();
}

// Enter and TryEnter bring the owner's depth to 2. The first Leave takes it to 1, which still
// shuts others out; the second frees the section.
TEST(CriticalSection, ItsOwnerEntersAgainAndOthersWaitForTheLastLeave) {
    plat::CriticalSection section;
    section.Enter();
    ASSERT_TRUE(section.TryEnter());
    EXPECT_FALSE(OtherThreadEnters(section));
    section.Leave();
    EXPECT_FALSE(OtherThreadEnters(section));
    section.Leave();
    EXPECT_TRUE(OtherThreadEnters(section));
}

TEST(Event, OneSetReleasesOneWait) {
    plat::Event event;
    EXPECT_FALSE(event.Wait(0)) << "created unsignalled";
    event.Set();
    // The second Set finds the event already signalled and adds nothing, so just one of the next
    // two waits succeeds.
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0)) << "the wait took the signal";
    event.Set();
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
    EXPECT_FALSE(event.Wait(10));
}

TEST(Event, ASetWakesOnlyOneOfTwoSleepers) {
    plat::Event event;
    std::atomic<int> woken{0};
    const auto sleeper = [&] {
        if (event.Wait(plat::kInfinite)) woken++;
    };
    std::thread first(sleeper);
    std::thread second(sleeper);
    event.Set();
    // Waits up to about 5 seconds for the first sleeper, then 50 ms more, in which a second one
    // woken by the same Set would show up in the count.
    for (int tries = 0; tries < 5000 && woken == 0; tries++) plat::SleepMs(1);
    plat::SleepMs(50);
    EXPECT_EQ(woken, 1);
    // Without this Set the remaining sleeper would wait forever and the join with it.
    event.Set();
    first.join();
    second.join();
    EXPECT_EQ(woken, 2);
}

// The events are set in the order 63, 5, 2 but reported as 2, 5, 63: position in the list decides,
// not time. Each wait takes the signal of the event it returns and leaves the others set, until
// nothing is left and the wait times out.
TEST(WaitForEvents, TakesTheLowestSignalledEventFirst) {
    std::array<plat::Event, plat::kMaxWaitEvents> events;
    std::array<plat::Event*, plat::kMaxWaitEvents> list;
    for (size_t i = 0; i < events.size(); i++) list[i] = &events[i];
    events[63].Set();
    events[5].Set();
    events[2].Set();
    EXPECT_EQ(plat::WaitForEvents(list.data(), list.size(), 0), 2);
    EXPECT_EQ(plat::WaitForEvents(list.data(), list.size(), 0), 5);
    EXPECT_EQ(plat::WaitForEvents(list.data(), list.size(), 0), 63);
    EXPECT_EQ(plat::WaitForEvents(list.data(), list.size(), 0), plat::kWaitTimeout);
    EXPECT_EQ(plat::WaitForEvents(list.data(), list.size(), 20), plat::kWaitTimeout);
}

TEST(WaitForEvents, WakesWhenAnotherThreadSetsOne) {
    std::array<plat::Event, 4> events;
    plat::Event* list[] = {&events[0], &events[1], &events[2], &events[3]};
    std::thread setter([&events] {
        // The pause lets the main thread fall asleep first, so that the wake-up is tested and not
        // just an event found set.
        plat::SleepMs(20);
        events[3].Set();
    });
    EXPECT_EQ(plat::WaitForEvents(list, 4, plat::kInfinite), 3);
    setter.join();
    // The wait left no trace on the events it slept on.
    events[1].Set();
    EXPECT_EQ(plat::WaitForEvents(list, 4, 1000), 1);
}

// Event 0 is signalled throughout, so a list wrongly accepted would return 0 instead of failing.
// In the last list the null comes after it, which shows that the whole list is checked before a
// signal is taken.
TEST(WaitForEvents, RefusesListsItCannotWaitOn) {
    std::array<plat::Event, plat::kMaxWaitEvents + 1> events;
    std::array<plat::Event*, plat::kMaxWaitEvents + 1> list;
    for (size_t i = 0; i < events.size(); i++) list[i] = &events[i];
    events[0].Set();
    EXPECT_EQ(plat::WaitForEvents(list.data(), 0, 0), plat::kWaitFailed);
    EXPECT_EQ(plat::WaitForEvents(list.data(), list.size(), 0), plat::kWaitFailed);
    EXPECT_EQ(plat::WaitForEvents(nullptr, 1, 0), plat::kWaitFailed);
    list[1] = nullptr;
    EXPECT_EQ(plat::WaitForEvents(list.data(), 2, 0), plat::kWaitFailed);
    EXPECT_TRUE(events[0].Wait(0)) << "a refused wait takes no signal";
}

// The body writes ranAs and named, and they are read only after Join, which orders the two
// threads. The name has to be set before the body runs, since the body reads it back.
TEST(Thread, StartsNamedWithItsIdAndRunsItsBody) {
    const struct {
        const char* name;
        plat::ThreadPriority priority;
        const char* seen;
    } cases[] = {
        {"DSNotify", plat::ThreadPriority::Highest, "DSNotify"},
        {"LdrSampls", plat::ThreadPriority::Normal, "LdrSampls"},
        {"LdrCinematicaLarga", plat::ThreadPriority::Normal, "LdrCinematicaLa"},
    };
    for (const auto& c : cases) {
        plat::Thread thread;
        uint32_t ranAs = 0;
        std::string named;
        ASSERT_TRUE(thread.Start(
            c.name,
            [&] {
                ranAs = plat::CurrentThreadId();
                named = plat::ThreadName(ranAs);
            },
            c.priority));
        const uint32_t id = thread.Id();
        EXPECT_NE(id, plat::CurrentThreadId());
        thread.Join();
        EXPECT_FALSE(thread.Joinable());
        EXPECT_EQ(ranAs, id);
        EXPECT_EQ(named, c.seen);
    }
}

TEST(Thread, HighestPriorityIsAWishAndNormalAlwaysComesBack) {
    // A thread of its own takes the change, so the runner's priority stays untouched. Raising may
    // be denied for lack of permission, hence the condition. On Linux getpriority takes a thread
    // id, and a lower value means a higher priority; the main thread serves as the normal level.
    std::thread([] {
        const bool raised = plat::SetCurrentThreadPriority(plat::ThreadPriority::Highest);
        if (raised) {
            EXPECT_LT(getpriority(PRIO_PROCESS, plat::CurrentThreadId()),
                      getpriority(PRIO_PROCESS, getpid()));
        }
        EXPECT_TRUE(plat::SetCurrentThreadPriority(plat::ThreadPriority::Normal));
        EXPECT_EQ(getpriority(PRIO_PROCESS, plat::CurrentThreadId()),
                  getpriority(PRIO_PROCESS, getpid()));
    }).join();
}

TEST(Thread, StartsOnlyOneThreadAtATime) {
    plat::Thread thread;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(thread.Start("Uno", [released] { released.wait(); }));
    EXPECT_FALSE(thread.Start("Dos", [] {}));
    // A fresh Thread is used, so the empty body is the only reason for refusal.
    EXPECT_FALSE(plat::Thread().Start("Nada", nullptr));
    // The body waits on this promise, so it must be fulfilled before Join or Join would never
    // return.
    release.set_value();
    thread.Join();
    EXPECT_TRUE(thread.Start("Tres", [] {})) << "free again once joined";
}

}  // namespace
