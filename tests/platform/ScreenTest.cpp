/*
 * Checks that the primary screen's size can be read under SDL's dummy driver, with the video
 * subsystem shut down again afterwards.
 */
#include "platform/Screen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "EntornoTemporal.h"

namespace {

TEST(Screen, SizeOfTheDummyDisplay) {
    const EntornoTemporal sinPantalla("SDL_VIDEODRIVER", "dummy");
    int ancho = 0;
    int alto = 0;
    plat::PrimaryScreenSize(ancho, alto);
    EXPECT_EQ(ancho, 1024);
    EXPECT_EQ(alto, 768);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));  // started only for the question
}

}  // namespace
