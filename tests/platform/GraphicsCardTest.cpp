// The card's ids from a DRM class folder laid out as the kernel's, and the free texture memory
// without a GL context.
#include "platform/GraphicsCard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace plat;

// The folder name carries the process id, so two runs of the tests at the same time do not delete
// each other's files.
class GraphicsCardTest : public testing::Test {
protected:
    void SetUp() override {
        carpeta = std::filesystem::temp_directory_path() /
                  ("varnholt-drm-" + std::to_string(getpid()));
        std::filesystem::create_directories(carpeta);
    }
    void TearDown() override { std::filesystem::remove_all(carpeta); }

    // Writes only the ids that are not empty: an empty string leaves that file out, which is how a
    // test gets a missing id.
    void Tarjeta(const std::string& nombre, const std::string& vendor,
                 const std::string& device) {
        const std::filesystem::path dispositivo = carpeta / nombre / "device";
        std::filesystem::create_directories(dispositivo);
        if (!vendor.empty()) std::ofstream(dispositivo / "vendor") << vendor;
        if (!device.empty()) std::ofstream(dispositivo / "device") << device;
    }

    std::filesystem::path carpeta;
};

TEST_F(GraphicsCardTest, TheLowestNumberedCardGivesTheIds) {
    // 10 and 2 tell numeric order from text order: sorted as text "card10" comes before "card2"
    // and would give 0x10de.
    Tarjeta("card10", "0x10de\n", "0x1c82\n");
    Tarjeta("card2", "0x8086\n", "0x3e9b\n");
    // A connector of card 0 is no card.
    Tarjeta("card0-HDMI-A-1", "0x1002\n", "0x67df\n");
    Tarjeta("renderD128", "0x1002\n", "0x67df\n");
    const CardIds ids = ReadDrmCardIds(carpeta.string());
    EXPECT_EQ(ids.vendor, 0x8086u);
    EXPECT_EQ(ids.device, 0x3e9bu);
}

TEST_F(GraphicsCardTest, MissingOrUnreadableIdsAreZero) {
    EXPECT_EQ(ReadDrmCardIds((carpeta / "none").string()).vendor, 0u);
    Tarjeta("card0", "0x1002\n", "");
    CardIds ids = ReadDrmCardIds(carpeta.string());
    EXPECT_EQ(ids.vendor, 0x1002u);
    EXPECT_EQ(ids.device, 0u);
    std::filesystem::remove_all(carpeta / "card0");
    // One id is no number and the other, with nine hex digits, needs 33 bits. It must read as 0,
    // not be cut to 0x23456789.
    Tarjeta("card0", "garbage", "0x123456789");
    ids = ReadDrmCardIds(carpeta.string());
    EXPECT_EQ(ids.vendor, 0u);
    EXPECT_EQ(ids.device, 0u);
}

TEST(GraphicsCardMemory, WithoutAGlContextTheDefaultIsFree) {
    const GlMemoryInfo memoria = QueryGlMemory();
    // With no context to ask, free and total are the same constant, so callers get a usable
    // figure.
    EXPECT_EQ(memoria.free, kDefaultTextureMemory);
    EXPECT_EQ(memoria.total, kDefaultTextureMemory);
}

}  // namespace
