#include "platform/Screen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Screen, SizeOfTheDummyDisplay) {
    const char* antes = std::getenv("SDL_VIDEODRIVER");
    const std::string guardado = antes ? antes : "";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    int ancho = 0;
    int alto = 0;
    plat::PrimaryScreenSize(ancho, alto);
    EXPECT_EQ(ancho, 1024);
    EXPECT_EQ(alto, 768);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));  // started only for the question
    if (antes) {
        ::setenv("SDL_VIDEODRIVER", guardado.c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace
