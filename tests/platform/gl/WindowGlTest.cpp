// The main window's GL side on a real X display (Xvfb in the test run).
#include <link.h>

#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/Window.h"

namespace {

int AddLibrary(dl_phdr_info* info, size_t, void* out) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
    return 0;
}

std::set<std::string> LoadedLibraries() {
    std::set<std::string> names;
    dl_iterate_phdr(AddLibrary, &names);
    return names;
}

// A driver unloaded with the window takes with it the globals that hold what it allocated, so the
// leak check at exit would count those blocks as ours, and a later window would load it again.
TEST(WindowGl, TheDriverAGlWindowLoadsStaysAfterTheWindowGoes) {
    unsetenv("SDL_VIDEODRIVER");
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    const std::set<std::string> before = LoadedLibraries();
    std::set<std::string> withWindow;
    {
        plat::Window window;
        ASSERT_EQ(window.Create("driver", 64, 64), 0) << SDL_GetError();
        withWindow = LoadedLibraries();
        window.Destroy();
    }
    ASSERT_GT(withWindow.size(), before.size()) << "the GL window loaded no library";
    const std::set<std::string> after = LoadedLibraries();
    for (const std::string& name : withWindow) EXPECT_EQ(after.count(name), 1u) << name;
}

}  // namespace
