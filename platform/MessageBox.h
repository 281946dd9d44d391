#pragma once
// Modal message boxes and the warning beep.
//
// Boxes are shown through SDL, from a process of their own: the program's entry calls
// EnterMessageBoxProcess first. Without a display (neither DISPLAY nor WAYLAND_DISPLAY set, SDL's
// video driver forced to "dummy" or "offscreen", or SDL failing to show the box), or in a program
// whose entry does not call it, the box is written to standard error and answered with its default
// button, so headless runs never block.
//
// Tests answer boxes through the hook:
//
//     std::vector<plat::MessageBoxRequest> shown;
//     plat::SetMessageBoxHook([&](const plat::MessageBoxRequest& box) {
//         shown.push_back(box);
//         return plat::MessageAnswer::No;
//     });
//     ...                                  // code under test shows boxes
//     plat::SetMessageBoxHook(nullptr);    // back to real boxes
//
// While a hook is set, every box goes to it and nothing is shown. The same holds for the beep.
#include <SDL.h>

#include <functional>
#include <string>

namespace plat {

enum class MessageButtons { Ok, YesNo, YesNoCancel };
// SDL has no question icon: questions show the information one.
enum class MessageIcon { Error, Information, Warning };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageBoxRequest {
    std::string text;   // UTF-8
    std::string title;  // UTF-8
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Warning;
};

using MessageBoxHook = std::function<MessageAnswer(const MessageBoxRequest&)>;
using BeepHook = std::function<void()>;

// The program's entry calls this before anything else. Started as a box's own process, it shows
// the box and ends the process; otherwise it returns, and boxes are shown from then on.
void EnterMessageBoxProcess(int argc, char** argv);

// Routes every box to the hook instead of the screen; an empty hook (nullptr) restores real boxes.
void SetMessageBoxHook(MessageBoxHook hook);
// Routes the beep to the hook; an empty hook restores the real beep.
void SetBeepHook(BeepHook hook);

// Shows a box and waits for the answer; meanwhile the parent window's close button (null: no
// parent) and the end signals close the box, to be taken by the program after it. Closing
// the box without a button (Escape, the close button) answers Cancel when there is one, else the
// last button (OK or No). *shown, when asked for, tells whether the box reached the user (the
// hook stands in for one): false when it could only go to standard error.
MessageAnswer ShowMessageBox(const MessageBoxRequest& box, SDL_Window* parent = nullptr,
                             bool* shown = nullptr);

// The text as the box shows it on a screen that wide in pixels: SDL draws every line on one row,
// so a line longer than the screen's share for a box is broken at its last blank that fits, and a
// word longer than a whole line (a path) is cut where the line ends. Characters are counted as
// UTF-8 code points; the text's own line feeds stay.
std::string WrapMessageText(const std::string& text, int screenWidth);

// The default answer of a box: its first button (OK or Yes).
MessageAnswer DefaultAnswer(MessageButtons buttons);

// The warning beep: the terminal bell when standard error is a terminal, else nothing.
void Beep();

}  // namespace plat
