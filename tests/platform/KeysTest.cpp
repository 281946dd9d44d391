/*
 * Checks the translation of SDL keys into Windows virtual key codes and PC scan codes, and the
 * state of keys held by injection. The two translations are plain lookups, tested with tables of
 * input and expected output. The injected keys are state that outlives a single call, so the
 * fixture clears them after each of its tests and no key stays held for the next one.
 */
#include "platform/Keys.h"

#include <gtest/gtest.h>

namespace {

using namespace plat;

// The keycode says what the layout puts on the key, the scancode where the key sits. A Latin
// letter follows the keycode, so SDLK_q at the place of A gives 'Q'. Digits follow the place, so
// the ampersand on the 1 key still gives '1'. Without a place the keycode alone decides, and a key
// with no counterpart gives 0. Function keys count on from VK_F1, 0x70: F10 is 0x70 + 9 = 0x79.
TEST(VirtualKeyFromSdl, TranslatesKeys) {
    const struct {
        SDL_Keycode key;
        SDL_Scancode scancode;
        uint32_t esperado;
    } casos[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_q, SDL_SCANCODE_A, 'Q'},        // a layout that puts Q there
        {0x0444, SDL_SCANCODE_A, 'A'},        // a non-Latin layout: the letter of the place
        {SDLK_z, SDL_SCANCODE_Z, VK_Z},
        {SDLK_1, SDL_SCANCODE_1, '1'},
        {SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},  // digits by place
        {SDLK_0, SDL_SCANCODE_0, VK_0},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
        {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, VK_INSERT},
        {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME},
        {SDLK_END, SDL_SCANCODE_END, VK_END},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
        {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F10, SDL_SCANCODE_F10, 0x79},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
        {SDLK_F24, SDL_SCANCODE_F24, 0x87},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD5},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VK_ADD},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, VK_OEM_COMMA},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
        {SDLK_ESCAPE, SDL_SCANCODE_UNKNOWN, VK_ESCAPE},  // synthetic events without a place
        {SDLK_F5, SDL_SCANCODE_UNKNOWN, VK_F5},
        {SDLK_7, SDL_SCANCODE_UNKNOWN, '7'},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
        {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(VirtualKeyFromSdl(caso.key, caso.scancode), caso.esperado)
            << "key " << caso.key << " scancode " << caso.scancode;
    }
}

// Two keys can share a code and differ only in the extended flag: both Ctrl keys give 0x1D and the
// up arrow shares 0x48 with keypad 8. Dropping the flag would merge them.
TEST(ScanCodeFromSdl, GivesPcScanCodes) {
    const struct {
        SDL_Scancode scancode;
        uint8_t code;
        bool extended;
    } casos[] = {
        {SDL_SCANCODE_ESCAPE, 0x01, false}, {SDL_SCANCODE_A, 0x1E, false},
        {SDL_SCANCODE_Q, 0x10, false},      {SDL_SCANCODE_M, 0x32, false},
        {SDL_SCANCODE_0, 0x0B, false},      {SDL_SCANCODE_LCTRL, 0x1D, false},
        {SDL_SCANCODE_RCTRL, 0x1D, true},   {SDL_SCANCODE_UP, 0x48, true},
        {SDL_SCANCODE_KP_8, 0x48, false},   {SDL_SCANCODE_F11, 0x57, false},
        {SDL_SCANCODE_UNKNOWN, 0, false},
    };
    for (const auto& caso : casos) {
        const KeyScan scan = ScanCodeFromSdl(caso.scancode);
        EXPECT_EQ(scan.code, caso.code) << caso.scancode;
        EXPECT_EQ(scan.extended, caso.extended) << caso.scancode;
    }
}

class AsyncKeyStateTest : public ::testing::Test {
protected:
    void TearDown() override { ClearInjectedKeys(); }
};

TEST_F(AsyncKeyStateTest, InjectedKeysAreHeld) {
    EXPECT_EQ(AsyncKeyState(VK_SHIFT), 0);
    InjectHeldKey(VK_LSHIFT, true);
    EXPECT_EQ(AsyncKeyState(VK_LSHIFT), kKeyHeld);
    EXPECT_EQ(AsyncKeyState(VK_SHIFT), kKeyHeld);  // either side holds the plain code
    EXPECT_EQ(AsyncKeyState(VK_RSHIFT), 0);
    InjectHeldKey(VK_RBUTTON, true);
    EXPECT_EQ(AsyncKeyState(VK_RBUTTON), kKeyHeld);
    // The right Shift was never held, so releasing the left one must also release the plain code.
    InjectHeldKey(VK_LSHIFT, false);
    EXPECT_EQ(AsyncKeyState(VK_SHIFT), 0);
    // The right button is still held here, so this shows that clearing needs no release for each
    // key.
    ClearInjectedKeys();
    EXPECT_EQ(AsyncKeyState(VK_RBUTTON), 0);
}

TEST_F(AsyncKeyStateTest, OutOfRangeCodesAreNeverHeld) {
    // Virtual key codes fit in one byte. A larger code must be ignored on injection and read as
    // not held.
    InjectHeldKey(0x1234, true);
    EXPECT_EQ(AsyncKeyState(0x1234), 0);
}

}  // namespace
