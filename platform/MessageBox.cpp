#include "platform/MessageBox.h"

#include <SDL_syswm.h>
#include <dirent.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/prctl.h>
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

// SDL forks the box's process. A fork while the watcher is inside malloc or Xlib would leave the
// child with their locks held for good, so a fork waits for the watcher's look to end.
std::mutex g_lookLock;
// The program's process while it shows a box (0 otherwise). The box's process goes when the
// program goes, however it ends: a box left behind would keep the one-copy lock it inherited.
std::atomic<pid_t> g_boxParent{0};

void GoWithTheProgram() {
    const pid_t parent = g_boxParent;
    if (parent == 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have gone before the line above.
    if (getppid() != parent) _exit(1);
}

void HoldLooksForForks() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        pthread_atfork([] { g_lookLock.lock(); }, [] { g_lookLock.unlock(); },
                       [] {
                           g_lookLock.unlock();
                           GoWithTheProgram();
                       });
    });
}

// While a box is up, the program waits for it: SDL shows a box from a child process and waits
// for that, so the program's own quit handling never runs. An end signal or the parent window's
// close that comes meanwhile is noted and the box's process is ended (the box is then answered as
// closed). Once the box is gone, a signal posts the quit message and the window's close reaches
// the program's loop, so the program ends like any quit.
class QuitRequestsCloseTheBox {
public:
    explicit QuitRequestsCloseTheBox(SDL_Window* parent) : before(Children()), closeRequest(parent) {
        HoldLooksForForks();
        g_boxParent = getpid();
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
        g_boxParent = 0;
        // SDL may give up on the box as soon as the signal breaks its wait, leaving the box.
        if (EndAsked()) EndTheBox();
        for (size_t i = 0; i < std::size(kEndSignals); ++i)
            sigaction(kEndSignals[i], &previous[i], nullptr);
        if (g_endSignal.exchange(0) != 0) PostQuitMessage(0);
    }
    QuitRequestsCloseTheBox(const QuitRequestsCloseTheBox&) = delete;
    QuitRequestsCloseTheBox& operator=(const QuitRequestsCloseTheBox&) = delete;

    bool EndAsked() const { return g_endSignal != 0 || closeAsked; }

private:
    static constexpr auto kLook = std::chrono::milliseconds(20);

    // The box's process may not be there yet when the signal comes: it is looked for until the
    // box is gone.
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!done) {
            wake.wait_for(lock, kLook);
            if (done) break;
            std::lock_guard<std::mutex> look(g_lookLock);
            if (!closeAsked && closeRequest.Asked()) closeAsked = true;
            if (EndAsked()) EndTheBox();
        }
    }

    void EndTheBox() const {
        for (const pid_t child : Children()) {
            if (std::find(before.begin(), before.end(), child) == before.end())
                kill(child, SIGTERM);
        }
    }

    const std::vector<pid_t> before;  // children that are not the box's
    WindowCloseRequest closeRequest;
    std::atomic<bool> closeAsked{false};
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
    SDL_MessageBoxData data = {
        SdlIcon(box.icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
        parent,
        box.title.c_str(),
        box.text.c_str(),
        static_cast<int>(buttons.size()),
        buttons.data(),
        nullptr,
    };
    int pressed = -1;
    QuitRequestsCloseTheBox closer(parent);
    bool shown = SDL_ShowMessageBox(&data, &pressed) == 0;
    // Where SDL cannot draw its own box over the window (an X server without its fonts), the
    // desktop's own box may still show on its own.
    if (!shown && parent != nullptr && !closer.EndAsked()) {
        data.window = nullptr;
        shown = SDL_ShowMessageBox(&data, &pressed) == 0;
    }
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
