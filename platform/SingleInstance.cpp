#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

constexpr char kRaiseRequest[] = "raise\n";
// A later copy may start while the first is still between taking the lock and listening.
constexpr int kConnectAttempts = 20;
constexpr useconds_t kConnectPauseUs = 50 * 1000;

// A folder that only this user can enter: ours, a real folder (not a link), mode 0700.
bool MakePrivateFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid()) return false;
    if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void SetTimeout(int fd, int option, long milliseconds) {
    timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, option, &timeout, sizeof timeout);
}

bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == getuid();
}

bool ReadsRaiseRequest(int fd) {
    char buffer[sizeof kRaiseRequest] = {};
    SetTimeout(fd, SO_RCVTIMEO, 200);
    const ssize_t got = recv(fd, buffer, sizeof buffer - 1, 0);
    return got == ssize_t(sizeof kRaiseRequest - 1) &&
           memcmp(buffer, kRaiseRequest, sizeof kRaiseRequest - 1) == 0;
}

int ConnectOnce(const sockaddr_un& address) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
}

}  // namespace

SingleInstance::SingleInstance(std::string name, std::string folder)
    : name_(std::move(name)), folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    Release();
}

std::string SingleInstance::RuntimeFolder() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && runtime[0] == '/'
                                   ? std::string(runtime) + "/varnholt"
                                   : "/tmp/varnholt-" + std::to_string(getuid());
    return MakePrivateFolder(folder) ? folder : std::string();
}

std::string SingleInstance::Path(const char* suffix) const {
    return folder_ + "/" + name_ + suffix;
}

SingleInstance::Claim SingleInstance::Acquire() {
    if (Holds()) return Claim::Only;
    if (folder_.empty()) folder_ = RuntimeFolder();
    if (folder_.empty() || !MakePrivateFolder(folder_)) return Claim::Failed;
    const int fd = open(Path(".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Claim::Failed;
    // The lock goes with the process: a copy that died leaves the file but not the lock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        close(fd);
        return taken ? Claim::Another : Claim::Failed;
    }
    lockFd_ = fd;
    // Without the socket later copies still find the lock; only raising the window is lost.
    Listen();
    return Claim::Only;
}

bool SingleInstance::Listen() {
    sockaddr_un address;
    const std::string path = Path(".sock");
    if (!SocketAddress(path, address)) return false;
    // We hold the lock, so a socket file left there belongs to a copy that is gone.
    unlink(path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0) {
        close(fd);
        return false;
    }
    listenFd_ = fd;
    return true;
}

void SingleInstance::Release() {
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
        unlink(Path(".sock").c_str());
    }
    // The lock file stays: removing it could split the lock between two copies.
    if (lockFd_ >= 0) {
        close(lockFd_);
        lockFd_ = -1;
    }
}

int SingleInstance::RequestRaise() const {
    sockaddr_un address;
    if (folder_.empty() || !SocketAddress(Path(".sock"), address)) return 1;
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        const int fd = ConnectOnce(address);
        if (fd < 0) {
            usleep(kConnectPauseUs);
            continue;
        }
        SetTimeout(fd, SO_SNDTIMEO, 1000);
        const ssize_t sent = send(fd, kRaiseRequest, sizeof kRaiseRequest - 1, MSG_NOSIGNAL);
        close(fd);
        return sent == ssize_t(sizeof kRaiseRequest - 1) ? 0 : 1;
    }
    return 1;
}

bool SingleInstance::PollRaiseRequest() {
    if (listenFd_ < 0) return false;
    bool raise = false;
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        // The folder already keeps other users out; the peer's uid is checked all the same.
        if (SameUser(fd) && ReadsRaiseRequest(fd)) raise = true;
        close(fd);
    }
    return raise;
}

}  // namespace plat
