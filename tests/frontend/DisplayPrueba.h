#pragma once
// A display on the recording backend in a 640 x 480 window of SDL's headless driver, its log
// emptied once it is up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/GfxRecording.h"
#include "platform/Window.h"
#include "render/device/DisplayDevice.h"

class DisplayPrueba : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        plat::SetGfxBackend(&plat::RecordingGfxBackend());
        plat::RecordingGfx::Reset();
        ASSERT_EQ(ventana.Create("prueba", 640, 480), 0);
        ASSERT_EQ(display.Init(&ventana, nullptr, plat::kGuidTnLHalDevice, nullptr, 0, 15), 0);
        plat::RecordingGfx::Log().clear();
    }
    void TearDown() override {
        Terminar();
        display.End();
        ventana.Destroy();
        plat::RecordingGfx::Reset();
        plat::SetGfxBackend(nullptr);
        unsetenv("SDL_VIDEODRIVER");
    }
    // What the test drew with ends before the display.
    virtual void Terminar() {}

    plat::Window ventana;
    CDisplayDevice display;
};
