#pragma once
// One running copy per user: the first copy holds a lock file in the user's runtime folder and
// listens on a local socket there; a later copy finds the lock taken and asks the first, through
// the socket, to bring its window forward. Only this user can reach either: the folder is 0700
// and the socket checks its peer's uid.
//
// At start-up, once the window exists:
//
//     static plat::SingleInstance instance;
//     if (instance.Acquire() == plat::SingleInstance::Claim::Another) {
//         instance.RequestRaise();
//         return false;                       // another copy runs
//     }
//     window.WatchInstance(&instance);        // the pump raises the window on request
#include <string>

namespace plat {

class SingleInstance {
public:
    enum class Claim {
        Only,     // this is the first copy: it holds the lock and listens
        Another,  // another copy holds the lock
        Failed,   // no safe folder or lock file: the check could not be made
    };

    // name: the base name of the lock file and the socket; folder: where they live (empty: the
    // user's runtime folder, see RuntimeFolder).
    explicit SingleInstance(std::string name = "varnholt", std::string folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    [[nodiscard]] Claim Acquire();
    void Release();
    bool Holds() const { return lockFd_ >= 0; }

    // A later copy: asks the holder to raise its window. 0 when the request was delivered.
    [[nodiscard]] int RequestRaise() const;
    // The holder: takes every waiting request of the same user; true when one asked to raise.
    bool PollRaiseRequest();

    // $XDG_RUNTIME_DIR/varnholt, else /tmp/varnholt-<uid>: created 0700 when missing; empty
    // when it is not a folder of this user that only this user can enter.
    static std::string RuntimeFolder();

private:
    std::string Path(const char* suffix) const;
    bool Listen();

    std::string name_;
    std::string folder_;
    int lockFd_ = -1;
    int listenFd_ = -1;
};

}  // namespace plat
