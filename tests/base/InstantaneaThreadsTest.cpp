/*
 * Checks that threads get their names by id and that a snapshot separates the threads alive at
 * Init from those started later. Helper threads stay parked while a test names them and reads the
 * names back. The fixture saves and restores the calling thread's name, since the tests change it
 * for real.
 */
#include "base/InstantaneaThreads.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "platform/Threads.h"

namespace {

// A thread that tells its id and waits until the test lets it end.
class ThreadEnEspera {
public:
    // The constructor returns only after the new thread has delivered its id, so id can be read
    // without further locking.
    ThreadEnEspera() {
        std::future<uint32_t> futuroId = idPrometido.get_future();
        hilo = std::thread([this] {
            idPrometido.set_value(plat::CurrentThreadId());
            fin.get_future().wait();
        });
        id = futuroId.get();
    }
    ~ThreadEnEspera() {
        // The thread must be released before the join, which would otherwise wait forever.
        fin.set_value();
        hilo.join();
    }
    uint32_t id = 0;

private:
    std::promise<uint32_t> idPrometido;
    std::promise<void> fin;
    std::thread hilo;
};

// Keeps the calling thread's name and puts it back.
class InstantaneaThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { nombreOriginal = plat::ThreadName(plat::CurrentThreadId()); }
    // Id 0 stands for the calling thread.
    void TearDown() override { PonerNombreThread(nombreOriginal.c_str(), 0); }
    std::string nombreOriginal;
};

TEST_F(InstantaneaThreadsTest, NamesTheCallingThread) {
    PonerNombreThread("VarnMain", 0);
    EXPECT_EQ(plat::ThreadName(plat::CurrentThreadId()), "VarnMain");
    // The 24 characters come back cut to the first 15.
    PonerNombreThread("UnNombreMuyLargoDeThread", plat::CurrentThreadId());
    EXPECT_EQ(plat::ThreadName(plat::CurrentThreadId()), "UnNombreMuyLarg");
}

TEST_F(InstantaneaThreadsTest, NamesAnotherThreadById) {
    ThreadEnEspera otro;
    PonerNombreThread("SndDev", otro.id);
    EXPECT_EQ(plat::ThreadName(otro.id), "SndDev");
}

TEST_F(InstantaneaThreadsTest, NamesOnlyTheThreadsStartedSinceInit) {
    PonerNombreThread("Principal", 0);
    ThreadEnEspera anterior;
    PonerNombreThread("Anterior", anterior.id);
    CInstantaneaThreads instantanea;
    instantanea.Init();
    EXPECT_TRUE(instantanea.EstaTomada());
    // At least the calling thread and anterior; the process may hold others, so no exact count is
    // asked.
    EXPECT_GE(instantanea.DarNumThreads(), 2);
    ThreadEnEspera nuevo;
    instantanea.NombrarNuevos("MotorRed");
    EXPECT_EQ(plat::ThreadName(nuevo.id), "MotorRed");
    EXPECT_EQ(plat::ThreadName(anterior.id), "Anterior");
    EXPECT_EQ(plat::ThreadName(plat::CurrentThreadId()), "Principal");
}

TEST_F(InstantaneaThreadsTest, AfterResetNothingIsNamed) {
    CInstantaneaThreads instantanea;
    instantanea.Init();
    instantanea.Reset();
    EXPECT_FALSE(instantanea.EstaTomada());
    EXPECT_EQ(instantanea.DarNumThreads(), 0);
    ThreadEnEspera nuevo;
    // The thread's present name is the reference, so the test need not assume what a new thread is
    // called.
    const std::string antes = plat::ThreadName(nuevo.id);
    instantanea.NombrarNuevos("Nadie");
    EXPECT_EQ(plat::ThreadName(nuevo.id), antes);
}

}  // namespace
