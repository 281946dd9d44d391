#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

namespace {

TEST(Threads, CurrentIdIsOneOfOurs) {
    const std::vector<uint32_t> ids = plat::ThreadSnapshot();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_NE(std::find(ids.begin(), ids.end(), plat::CurrentThreadId()), ids.end());
}

TEST(Threads, NamesOwnAndOtherThreads) {
    const uint32_t propio = plat::CurrentThreadId();
    const std::string original = plat::ThreadName(propio);
    EXPECT_EQ(plat::SetThreadName(propio, "Propio"), 0);
    EXPECT_EQ(plat::ThreadName(propio), "Propio");

    std::promise<uint32_t> idPrometido;
    std::promise<void> fin;
    std::thread otro([&] {
        idPrometido.set_value(plat::CurrentThreadId());
        fin.get_future().wait();
    });
    const uint32_t idOtro = idPrometido.get_future().get();
    EXPECT_NE(idOtro, propio);
    const std::vector<uint32_t> ids = plat::ThreadSnapshot();
    EXPECT_NE(std::find(ids.begin(), ids.end(), idOtro), ids.end());
    EXPECT_EQ(plat::SetThreadName(idOtro, "OtroConNombreLargo"), 0);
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

}  // namespace
