#pragma once
// Windows-style virtual-key codes. The game's input code stores and compares these numbers (key
// bindings, messages), so they keep their Windows values. Header only and free of SDL, so that
// code without a window can name keys.
#include <cstdint>

namespace plat {

// Mouse buttons.
constexpr uint32_t VK_LBUTTON = 0x01;
constexpr uint32_t VK_RBUTTON = 0x02;
constexpr uint32_t VK_CANCEL = 0x03;
constexpr uint32_t VK_MBUTTON = 0x04;
constexpr uint32_t VK_XBUTTON1 = 0x05;
constexpr uint32_t VK_XBUTTON2 = 0x06;

// Editing and control keys.
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_CLEAR = 0x0C;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12;  // Alt
constexpr uint32_t VK_PAUSE = 0x13;
constexpr uint32_t VK_CAPITAL = 0x14;  // Caps Lock
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_PRIOR = 0x21;  // Page Up
constexpr uint32_t VK_NEXT = 0x22;   // Page Down
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_SELECT = 0x29;
constexpr uint32_t VK_PRINT = 0x2A;
constexpr uint32_t VK_EXECUTE = 0x2B;
constexpr uint32_t VK_SNAPSHOT = 0x2C;  // Print Screen
constexpr uint32_t VK_INSERT = 0x2D;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_HELP = 0x2F;

// Digits and letters are their ASCII codes ('0'..'9', 'A'..'Z').
constexpr uint32_t VK_0 = 0x30;
constexpr uint32_t VK_1 = 0x31;
constexpr uint32_t VK_2 = 0x32;
constexpr uint32_t VK_3 = 0x33;
constexpr uint32_t VK_4 = 0x34;
constexpr uint32_t VK_5 = 0x35;
constexpr uint32_t VK_6 = 0x36;
constexpr uint32_t VK_7 = 0x37;
constexpr uint32_t VK_8 = 0x38;
constexpr uint32_t VK_9 = 0x39;
constexpr uint32_t VK_A = 0x41;
constexpr uint32_t VK_B = 0x42;
constexpr uint32_t VK_C = 0x43;
constexpr uint32_t VK_D = 0x44;
constexpr uint32_t VK_E = 0x45;
constexpr uint32_t VK_F = 0x46;
constexpr uint32_t VK_G = 0x47;
constexpr uint32_t VK_H = 0x48;
constexpr uint32_t VK_I = 0x49;
constexpr uint32_t VK_J = 0x4A;
constexpr uint32_t VK_K = 0x4B;
constexpr uint32_t VK_L = 0x4C;
constexpr uint32_t VK_M = 0x4D;
constexpr uint32_t VK_N = 0x4E;
constexpr uint32_t VK_O = 0x4F;
constexpr uint32_t VK_P = 0x50;
constexpr uint32_t VK_Q = 0x51;
constexpr uint32_t VK_R = 0x52;
constexpr uint32_t VK_S = 0x53;
constexpr uint32_t VK_T = 0x54;
constexpr uint32_t VK_U = 0x55;
constexpr uint32_t VK_V = 0x56;
constexpr uint32_t VK_W = 0x57;
constexpr uint32_t VK_X = 0x58;
constexpr uint32_t VK_Y = 0x59;
constexpr uint32_t VK_Z = 0x5A;

constexpr uint32_t VK_LWIN = 0x5B;
constexpr uint32_t VK_RWIN = 0x5C;
constexpr uint32_t VK_APPS = 0x5D;

// Numeric keypad.
constexpr uint32_t VK_NUMPAD0 = 0x60;
constexpr uint32_t VK_NUMPAD1 = 0x61;
constexpr uint32_t VK_NUMPAD2 = 0x62;
constexpr uint32_t VK_NUMPAD3 = 0x63;
constexpr uint32_t VK_NUMPAD4 = 0x64;
constexpr uint32_t VK_NUMPAD5 = 0x65;
constexpr uint32_t VK_NUMPAD6 = 0x66;
constexpr uint32_t VK_NUMPAD7 = 0x67;
constexpr uint32_t VK_NUMPAD8 = 0x68;
constexpr uint32_t VK_NUMPAD9 = 0x69;
constexpr uint32_t VK_MULTIPLY = 0x6A;
constexpr uint32_t VK_ADD = 0x6B;
constexpr uint32_t VK_SEPARATOR = 0x6C;
constexpr uint32_t VK_SUBTRACT = 0x6D;
constexpr uint32_t VK_DECIMAL = 0x6E;
constexpr uint32_t VK_DIVIDE = 0x6F;

// Function keys F1..F24 are consecutive.
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F2 = 0x71;
constexpr uint32_t VK_F3 = 0x72;
constexpr uint32_t VK_F4 = 0x73;
constexpr uint32_t VK_F5 = 0x74;
constexpr uint32_t VK_F6 = 0x75;
constexpr uint32_t VK_F7 = 0x76;
constexpr uint32_t VK_F8 = 0x77;
constexpr uint32_t VK_F9 = 0x78;
constexpr uint32_t VK_F10 = 0x79;
constexpr uint32_t VK_F11 = 0x7A;
constexpr uint32_t VK_F12 = 0x7B;
constexpr uint32_t VK_F13 = 0x7C;
constexpr uint32_t VK_F14 = 0x7D;
constexpr uint32_t VK_F15 = 0x7E;
constexpr uint32_t VK_F16 = 0x7F;
constexpr uint32_t VK_F17 = 0x80;
constexpr uint32_t VK_F18 = 0x81;
constexpr uint32_t VK_F19 = 0x82;
constexpr uint32_t VK_F20 = 0x83;
constexpr uint32_t VK_F21 = 0x84;
constexpr uint32_t VK_F22 = 0x85;
constexpr uint32_t VK_F23 = 0x86;
constexpr uint32_t VK_F24 = 0x87;

constexpr uint32_t VK_NUMLOCK = 0x90;
constexpr uint32_t VK_SCROLL = 0x91;

// Left and right variants of the modifiers (the plain codes above mean either side).
constexpr uint32_t VK_LSHIFT = 0xA0;
constexpr uint32_t VK_RSHIFT = 0xA1;
constexpr uint32_t VK_LCONTROL = 0xA2;
constexpr uint32_t VK_RCONTROL = 0xA3;
constexpr uint32_t VK_LMENU = 0xA4;
constexpr uint32_t VK_RMENU = 0xA5;

// Punctuation keys, named by their place on a US keyboard.
constexpr uint32_t VK_OEM_1 = 0xBA;       // ;:
constexpr uint32_t VK_OEM_PLUS = 0xBB;    // =+
constexpr uint32_t VK_OEM_COMMA = 0xBC;   // ,<
constexpr uint32_t VK_OEM_MINUS = 0xBD;   // -_
constexpr uint32_t VK_OEM_PERIOD = 0xBE;  // .>
constexpr uint32_t VK_OEM_2 = 0xBF;       // /?
constexpr uint32_t VK_OEM_3 = 0xC0;       // `~
constexpr uint32_t VK_OEM_4 = 0xDB;       // [{
constexpr uint32_t VK_OEM_5 = 0xDC;       // backslash |
constexpr uint32_t VK_OEM_6 = 0xDD;       // ]}
constexpr uint32_t VK_OEM_7 = 0xDE;       // '"
constexpr uint32_t VK_OEM_102 = 0xE2;     // the extra key left of Z on European keyboards

}  // namespace plat
