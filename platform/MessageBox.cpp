#include "platform/MessageBox.h"

#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Window.h"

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

// The signals that ask the program to end; SDL turns them into its quit event.
constexpr int kEndSignals[] = {SIGTERM, SIGINT};
std::atomic<int> g_endSignal{0};

void NoteEndSignal(int signal) {
    g_endSignal = signal;
}

// The running processes whose parent is this one.
std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return children;
    const pid_t self = getpid();
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
            parent == self)
            children.push_back(pid);
    }
    closedir(proc);
    return children;
}

// While a box is up, the program waits for it: SDL shows a box from a child process and waits
// for that, so the program's own quit handling never runs. An end signal that comes meanwhile is
// noted, the box's process is ended (the box is then answered as closed), and the quit message is
// posted once the box is gone, so the program ends like any quit.
class EndSignalsCloseTheBox {
public:
    EndSignalsCloseTheBox() : before(Children()) {
        g_endSignal = 0;
        struct sigaction noting {};
        noting.sa_handler = NoteEndSignal;
        sigemptyset(&noting.sa_mask);
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &noting, &previous[i]);
        watcher = std::thread([this] { Watch(); });
    }
    ~EndSignalsCloseTheBox() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_one();
        watcher.join();
        // SDL may give up on the box as soon as the signal breaks its wait, leaving the box.
        if (EndAsked()) EndTheBox();
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &previous[i], nullptr);
        if (g_endSignal.exchange(0) != 0) PostQuitMessage(0);
    }
    EndSignalsCloseTheBox(const EndSignalsCloseTheBox&) = delete;
    EndSignalsCloseTheBox& operator=(const EndSignalsCloseTheBox&) = delete;

    bool EndAsked() const { return g_endSignal != 0; }

private:
    static constexpr auto kLook = std::chrono::milliseconds(20);

    // The box's process may not be there yet when the signal comes: it is looked for until the
    // box is gone.
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!done) {
            wake.wait_for(lock, kLook);
            if (!done && EndAsked()) EndTheBox();
        }
    }

    void EndTheBox() const {
        for (const pid_t child : Children()) {
            if (std::find(before.begin(), before.end(), child) == before.end())
                kill(child, SIGTERM);
        }
    }

    const std::vector<pid_t> before;  // children that are not the box's
    struct sigaction previous[std::size(kEndSignals)] {};
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread watcher;
};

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
    EndSignalsCloseTheBox closer;
    const bool shown = SDL_ShowMessageBox(&data, &pressed) == 0;
    if (!shown && !closer.EndAsked()) return false;
    // Closed without a button, or by the end of the program: as Escape.
    answer = !shown || pressed < 0 ? answers.back() : static_cast<MessageAnswer>(pressed);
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
