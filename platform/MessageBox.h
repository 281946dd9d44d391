#pragma once
// Modal message boxes and the warning beep.
//
// Boxes are shown through SDL. Without a display (neither DISPLAY nor WAYLAND_DISPLAY set, SDL's
// video driver forced to "dummy" or "offscreen", or SDL failing to show the box) the box is written
// to standard error and answered with its default button, so headless runs never block.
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

// Routes every box to the hook instead of the screen; an empty hook (nullptr) restores real boxes.
void SetMessageBoxHook(MessageBoxHook hook);
// Routes the beep to the hook; an empty hook restores the real beep.
void SetBeepHook(BeepHook hook);

// Shows a modal box over the parent window (null: no parent) and waits for the answer. Closing
// the box without a button (Escape, the close button) answers Cancel when there is one, else the
// last button (OK or No).
MessageAnswer ShowMessageBox(const MessageBoxRequest& box, SDL_Window* parent = nullptr);

// The default answer of a box: its first button (OK or Yes).
MessageAnswer DefaultAnswer(MessageButtons buttons);

// The warning beep: the terminal bell when standard error is a terminal, else nothing.
void Beep();

}  // namespace plat
