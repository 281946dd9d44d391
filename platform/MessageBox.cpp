#include "platform/MessageBox.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace plat {

namespace {

std::mutex g_hookLock;
MessageBoxHook g_boxHook;
BeepHook g_beepHook;

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Headless runs have no display to show a box on; SDL's headless drivers never show one either.
bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (strcasecmp(driver, "dummy") == 0 || strcasecmp(driver, "offscreen") == 0)) {
        return false;
    }
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

const char* AnswerName(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Ok:
            return "OK";
        case MessageAnswer::Yes:
            return "Yes";
        case MessageAnswer::No:
            return "No";
        case MessageAnswer::Cancel:
            return "Cancel";
    }
    return "";
}

std::vector<MessageAnswer> ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return {MessageAnswer::Ok};
        case MessageButtons::YesNo:
            return {MessageAnswer::Yes, MessageAnswer::No};
        case MessageButtons::YesNoCancel:
            return {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
    }
    return {MessageAnswer::Ok};
}

Uint32 SdlIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return SDL_MESSAGEBOX_ERROR;
        case MessageIcon::Information:
            return SDL_MESSAGEBOX_INFORMATION;
        case MessageIcon::Warning:
            return SDL_MESSAGEBOX_WARNING;
    }
    return SDL_MESSAGEBOX_WARNING;
}

// Shows the box through SDL; false when SDL could not show it.
bool ShowWithSdl(const MessageBoxRequest& box, SDL_Window* parent, MessageAnswer& answer) {
    const std::vector<MessageAnswer> answers = ButtonsOf(box.buttons);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < answers.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i + 1 == answers.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, static_cast<int>(answers[i]), AnswerName(answers[i])});
    }
    const SDL_MessageBoxData data = {
        SdlIcon(box.icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
        parent,
        box.title.c_str(),
        box.text.c_str(),
        static_cast<int>(buttons.size()),
        buttons.data(),
        nullptr,
    };
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
    // Closed without a button: as Escape.
    answer = pressed < 0 ? answers.back() : static_cast<MessageAnswer>(pressed);
    return true;
}

MessageAnswer ShowOnStandardError(const MessageBoxRequest& box) {
    const MessageAnswer answer = DefaultAnswer(box.buttons);
    std::fprintf(stderr, "%s: %s [%s]\n", box.title.c_str(), box.text.c_str(), AnswerName(answer));
    return answer;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard<std::mutex> lock(g_hookLock);
    g_boxHook = std::move(hook);
}

void SetBeepHook(BeepHook hook) {
    std::lock_guard<std::mutex> lock(g_hookLock);
    g_beepHook = std::move(hook);
}

MessageAnswer DefaultAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}

MessageAnswer ShowMessageBox(const MessageBoxRequest& box, SDL_Window* parent) {
    MessageBoxHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        hook = g_boxHook;
    }
    if (hook) return hook(box);
    MessageAnswer answer = MessageAnswer::Ok;
    if (HasDisplay() && ShowWithSdl(box, parent, answer)) return answer;
    return ShowOnStandardError(box);
}

void Beep() {
    BeepHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        hook = g_beepHook;
    }
    if (hook) {
        hook();
        return;
    }
    if (isatty(STDERR_FILENO)) std::fputc('\a', stderr);
}

}  // namespace plat
