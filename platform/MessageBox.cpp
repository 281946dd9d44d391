#include "platform/MessageBox.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Screen.h"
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

// The box's own process: the program started again with this first argument, then the parent's
// process id, the buttons, the icon, the title and the text. SDL shows its box from a fork of the
// process that asks; a fork of the threaded program can stop for good in the child on a lock some
// other thread held (the sanitizers' allocator has no fork handling), so the fork happens in a
// fresh, single-threaded process instead.
constexpr char kBoxArgument[] = "--message-box-process";
constexpr int kBoxArguments = 7;
// The program's own path and name, known once its entry has asked for box processes.
std::string g_programName;

// How the box's process ends: not shown, closed without a button, or a button's answer added.
constexpr int kBoxNotShown = 1;
constexpr int kBoxClosed = 9;
constexpr int kBoxAnswered = 10;

// The window's close button while a box is up. The box holds the only thread that reads the
// window's events, so the window's X connection is read here instead (SDL makes Xlib thread-safe);
// a close request found stays queued, and the program's own loop takes it after the box as any
// close.
class WindowCloseRequest {
public:
    explicit WindowCloseRequest(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
            info.subsystem != SDL_SYSWM_X11)
            return;
        void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (xlib == nullptr) return;
        const auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
        checkIfEvent = reinterpret_cast<CheckIfEvent>(dlsym(xlib, "XCheckIfEvent"));
        putBackEvent = reinterpret_cast<PutBackEvent>(dlsym(xlib, "XPutBackEvent"));
        // The handle only counted a reference to the library SDL keeps loaded.
        dlclose(xlib);
        if (internAtom == nullptr || checkIfEvent == nullptr || putBackEvent == nullptr) return;
        x11Window = info.info.x11.window;
        protocols = internAtom(info.info.x11.display, "WM_PROTOCOLS", False);
        deleteWindow = internAtom(info.info.x11.display, "WM_DELETE_WINDOW", False);
        display = info.info.x11.display;
    }

    // Whether the window was asked to close; the request is left where the program reads it.
    bool Asked() {
        XEvent event;
        if (display == nullptr ||
            !checkIfEvent(display, &event, IsCloseRequest, reinterpret_cast<XPointer>(this)))
            return false;
        putBackEvent(display, &event);
        return true;
    }

private:
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using Predicate = Bool (*)(Display*, XEvent*, XPointer);
    using CheckIfEvent = Bool (*)(Display*, XEvent*, Predicate, XPointer);
    using PutBackEvent = int (*)(Display*, XEvent*);

    static Bool IsCloseRequest(Display*, XEvent* event, XPointer self) {
        const auto* request = reinterpret_cast<const WindowCloseRequest*>(self);
        const XClientMessageEvent& message = event->xclient;
        return event->type == ClientMessage && message.window == request->x11Window &&
               message.message_type == request->protocols &&
               Atom(message.data.l[0]) == request->deleteWindow;
    }

    Display* display = nullptr;
    ::Window x11Window = 0;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    CheckIfEvent checkIfEvent = nullptr;
    PutBackEvent putBackEvent = nullptr;
};

// While a box is up, the program waits for the box's process, so its own quit handling never
// runs. An end signal or the parent window's close that comes meanwhile is noted and the box's
// process is ended (the box is then answered as closed). Once the box is gone, a signal posts the
// quit message and the window's close reaches the program's loop, so the program ends like any
// quit.
class QuitRequestsCloseTheBox {
public:
    QuitRequestsCloseTheBox(SDL_Window* parent, pid_t box) : box(box), closeRequest(parent) {
        g_endSignal = 0;
        struct sigaction noting {};
        noting.sa_handler = NoteEndSignal;
        sigemptyset(&noting.sa_mask);
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &noting, &previous[i]);
        watcher = std::thread([this] { Watch(); });
    }
    ~QuitRequestsCloseTheBox() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_one();
        watcher.join();
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &previous[i], nullptr);
        if (g_endSignal.exchange(0) != 0) PostQuitMessage(0);
    }
    QuitRequestsCloseTheBox(const QuitRequestsCloseTheBox&) = delete;
    QuitRequestsCloseTheBox& operator=(const QuitRequestsCloseTheBox&) = delete;

    bool EndAsked() const { return g_endSignal != 0 || closeAsked; }

private:
    static constexpr auto kLook = std::chrono::milliseconds(20);

    void Watch() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!done) {
            wake.wait_for(lock, kLook);
            if (done) break;
            if (!closeAsked && closeRequest.Asked()) closeAsked = true;
            if (EndAsked()) kill(box, SIGTERM);
        }
    }

    const pid_t box;
    WindowCloseRequest closeRequest;
    std::atomic<bool> closeAsked{false};
    struct sigaction previous[std::size(kEndSignals)] {};
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread watcher;
};

// Starts the box's process; 0 when it could not be started. It gets none of the program's open
// files: the one-copy lock among them would outlive the program while the box stays up.
pid_t StartBoxProcess(const MessageBoxRequest& box) {
    const std::string parent = std::to_string(getpid());
    const std::string buttons = std::to_string(static_cast<int>(box.buttons));
    const std::string icon = std::to_string(static_cast<int>(box.icon));
    const char* arguments[] = {g_programName.c_str(), kBoxArgument, parent.c_str(),
                               buttons.c_str(),       icon.c_str(), box.title.c_str(),
                               box.text.c_str(),      nullptr};
    static_assert(std::size(arguments) == kBoxArguments + 1);
    posix_spawn_file_actions_t files;
    if (posix_spawn_file_actions_init(&files) != 0) return 0;
    pid_t pid = 0;
    const bool started =
        posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1) == 0 &&
        posix_spawn(&pid, "/proc/self/exe", &files, nullptr, const_cast<char**>(arguments),
                    environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    return started ? pid : 0;
}

// Waits until the box's process has ended, leaving it unreaped: until it is reaped its id cannot
// name another process, so the watcher may still end it safely.
void WaitForBoxEnd(pid_t box) {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(box), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
}

// Reaps the box's process; its exit status, or -1 when it did not exit by itself.
int ReapBox(pid_t box) {
    int status = 0;
    while (waitpid(box, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Shows the box from its own process; false when it could not be shown.
bool ShowInBoxProcess(const MessageBoxRequest& box, SDL_Window* parent, MessageAnswer& answer) {
    const pid_t process = StartBoxProcess(box);
    if (process == 0) return false;
    bool endAsked = false;
    {
        QuitRequestsCloseTheBox closer(parent, process);
        WaitForBoxEnd(process);
        endAsked = closer.EndAsked();
    }
    const int status = ReapBox(process);
    const std::vector<MessageAnswer> answers = ButtonsOf(box.buttons);
    const int pressed = status - kBoxAnswered;
    if (pressed >= 0 && pressed <= static_cast<int>(MessageAnswer::Cancel)) {
        answer = static_cast<MessageAnswer>(pressed);
        return true;
    }
    if (status == kBoxNotShown && !endAsked) return false;
    // Closed without a button, or by the end of the program: as Escape.
    answer = answers.back();
    return true;
}

// Shows the box through SDL with no parent window; the exit status of the box's process.
int ShowWithSdl(MessageButtons buttonSet, MessageIcon icon, const char* title, const char* text) {
    const std::vector<MessageAnswer> answers = ButtonsOf(buttonSet);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < answers.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i + 1 == answers.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, static_cast<int>(answers[i]), AnswerName(answers[i])});
    }
    int screenWidth = 0;
    int screenHeight = 0;
    PrimaryScreenSize(screenWidth, screenHeight);
    const std::string wrapped = WrapMessageText(text, screenWidth);
    const SDL_MessageBoxData data = {
        SdlIcon(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
        nullptr,
        title,
        wrapped.c_str(),
        static_cast<int>(buttons.size()),
        buttons.data(),
        nullptr,
    };
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return kBoxNotShown;
    const auto known = std::find(answers.begin(), answers.end(), static_cast<MessageAnswer>(pressed));
    return pressed < 0 || known == answers.end() ? kBoxClosed : kBoxAnswered + pressed;
}

// A box takes at most this share of the screen's width for its text, and each character of its
// font at most this many pixels; no line is made shorter than the least.
constexpr int kBoxWidthPercent = 75;
constexpr int kPixelsPerCharacter = 8;
constexpr size_t kLeastColumns = 20;

// The length in bytes of the UTF-8 code point that starts at `at`.
size_t CodePointLength(const std::string& text, size_t at) {
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - at;
}

// A whole number argument within [0, last]; -1 otherwise.
int SmallNumber(const char* text, int last) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0 && value <= last ? static_cast<int>(value)
                                                                       : -1;
}

// The box's process: shows the box and ends, by _exit so nothing of the program's shut-down runs.
[[noreturn]] void RunBoxProcess(char** argv) {
    const long parent = std::strtol(argv[2], nullptr, 10);
    // The box goes when the program goes, however it ends: a box left behind would tell of a
    // program that is no longer there. SDL shows it from a child of its own, which goes with this
    // process in turn.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(kBoxNotShown);
    pthread_atfork(nullptr, nullptr, [] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    const int buttons = SmallNumber(argv[3], static_cast<int>(MessageButtons::YesNoCancel));
    const int icon = SmallNumber(argv[4], static_cast<int>(MessageIcon::Warning));
    if (buttons < 0 || icon < 0) _exit(kBoxNotShown);
    _exit(ShowWithSdl(static_cast<MessageButtons>(buttons), static_cast<MessageIcon>(icon), argv[5],
                      argv[6]));
}

MessageAnswer ShowOnStandardError(const MessageBoxRequest& box) {
    const MessageAnswer answer = DefaultAnswer(box.buttons);
    std::fprintf(stderr, "%s: %s [%s]\n", box.title.c_str(), box.text.c_str(), AnswerName(answer));
    return answer;
}

}  // namespace

std::string WrapMessageText(const std::string& text, int screenWidth) {
    const size_t columns = std::max(
        kLeastColumns, static_cast<size_t>(std::max(screenWidth, 0)) * kBoxWidthPercent / 100 /
                           kPixelsPerCharacter);
    std::string wrapped;
    size_t count = 0;                         // characters on the line being filled
    size_t blank = std::string::npos;         // where its last blank is in wrapped
    size_t countAfterBlank = 0;               // its characters after that blank
    for (size_t at = 0; at < text.size();) {
        const size_t length = CodePointLength(text, at);
        wrapped.append(text, at, length);
        at += length;
        if (wrapped.back() == '\n') {
            count = 0;
            blank = std::string::npos;
            continue;
        }
        ++count;
        ++countAfterBlank;
        if (wrapped.back() == ' ') {
            blank = wrapped.size() - 1;
            countAfterBlank = 0;
        }
        if (count <= columns) continue;
        if (blank != std::string::npos) {
            wrapped[blank] = '\n';
            count = countAfterBlank;
        } else {
            wrapped.insert(wrapped.size() - length, 1, '\n');
            count = 1;
        }
        blank = std::string::npos;
        countAfterBlank = count;
    }
    return wrapped;
}

void EnterMessageBoxProcess(int argc, char** argv) {
    if (argc == kBoxArguments && std::strcmp(argv[1], kBoxArgument) == 0) RunBoxProcess(argv);
    g_programName = argc > 0 ? argv[0] : "";
}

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

MessageAnswer ShowMessageBox(const MessageBoxRequest& box, SDL_Window* parent, bool* shown) {
    MessageBoxHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        hook = g_boxHook;
    }
    if (hook) {
        if (shown) *shown = true;
        return hook(box);
    }
    MessageAnswer answer = MessageAnswer::Ok;
    const bool onScreen =
        !g_programName.empty() && HasDisplay() && ShowInBoxProcess(box, parent, answer);
    if (shown) *shown = onScreen;
    return onScreen ? answer : ShowOnStandardError(box);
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
