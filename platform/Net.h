#pragma once
// Network sessions over ENet (UDP), in place of DirectPlay: one object per member; several may
// live in one process. While joining or in a session a background thread services the socket
// every few milliseconds, so a busy caller stays heard; every send and receive services it too.
//
// - A host listens on the configured port and numbers the players 1, 2, 3... (never reusing a
//   number). A newcomer connects to the host, says hello with its name, gets its number and the
//   member list, and connects to every member: each pair of members talks directly.
// - A message's sender is the player bound to the connection it came on, never what its bytes
//   claim. Membership news is taken from the host only; a member learns of a newcomer from the
//   host and then binds the newcomer's own connection.
// - Guaranteed messages go reliable and in order on channel 0, others unreliable on channel 1.
// - Notices (a player joined, a player left or fell silent, this member became host) queue with
//   the messages in arrival order. When the host goes, the member with the lowest number takes
//   its place.
// - Sessions are found by a probe datagram that the host's socket answers with its description.
// - Bad input is dropped and counted: packets that do not parse, news not from the host, data
//   from a connection that has not joined. Packets over kMaxNetPacket are refused before they
//   are stored, and at most kMaxNetQueued messages wait to be received.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/NetPacket.h"

namespace plat {

// Session flag: the host refuses newcomers.
constexpr uint32_t kNetJoinDisabled = 0x20;
// Most received messages waiting to be taken.
constexpr size_t kMaxNetQueued = 4096;
// Time without an answer after which a member counts as gone.
constexpr uint32_t kNetSilenceMs = 5000;

enum class NetNotice : uint32_t {
    None = 0,
    PlayerJoined = 3,
    PlayerLeft = 5,
    BecameHost = 0x101,
};

struct NetPlayer {
    int32_t id = 0;
    std::u16string name;
};

struct NetMessage {
    int32_t from = 0;  // the sending player; 0 for a notice
    int32_t to = 0;
    NetNotice notice = NetNotice::None;
    int32_t player = 0;  // the player a notice is about
    std::vector<uint8_t> data;
};

enum class NetReceive {
    Nothing,
    Message,
    Dropped,  // a packet that was refused; one per refused packet
};

class NetSession {
public:
    NetSession();
    // Closes the socket without a word to the peers: to them the member falls silent.
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // Where probes go (a dotted IPv4 address) and the port a hosted session listens on (0: any
    // free one). A hosted session listens on the address when it is one of this machine's (the
    // loopback network's or an interface's), else on every interface. False for an address that
    // is no IPv4 address.
    bool Configure(const std::string& address, uint16_t port);
    // Gives the sessions of the application that answered since the last call, then probes
    // again. False when the socket cannot be opened.
    bool Enumerate(const NetApplication& application, std::vector<NetSessionInfo>& found);

    // Opens a session as its host, with the local player as number 1; its info's address is
    // where it listens (0: every interface).
    bool Host(const NetSessionInfo& info, const std::u16string& playerName);
    // Starts joining a session found by Enumerate; polling carries it on. The info's application
    // and version are the newcomer's own: the host refuses those that differ from its own.
    bool BeginJoin(const NetSessionInfo& session, const std::u16string& playerName);
    // Joins and polls until the member is in or the time is over.
    bool Join(const NetSessionInfo& session, const std::u16string& playerName,
              uint32_t timeoutMs);
    bool Joining() const;
    bool InSession() const;
    // Says goodbye to every peer (waiting a little for them to hear it) and closes the socket.
    void Leave();

    // Handles whatever has arrived and sends what is queued.
    void Poll();
    // To a player, or to every other one with -1. False when there is no such player, the
    // member is not in a session or the message is too large.
    bool Send(int32_t to, const uint8_t* data, size_t size, bool guaranteed);
    NetReceive Receive(NetMessage& message);
    bool Rename(const std::u16string& name);
    // The host's: name, flags and maximum of players, passed on to every member.
    bool SetSessionInfo(const NetSessionInfo& info);

    NetSessionInfo SessionInfo() const;
    // Every member the local one can talk to, itself included, by ascending number.
    std::vector<NetPlayer> Players() const;
    int32_t LocalId() const;
    bool IsHost() const;
    // The number of the member that hosts the session as this member knows it; 0 outside one.
    int32_t HostId() const;
    // The port the socket is bound to; 0 without a socket.
    uint16_t Port() const;
    // The address the socket is bound to: 0 for every interface, and without a socket.
    uint32_t ListenAddress() const;
    uint64_t DroppedPackets() const;
    // Silence after which a peer counts as gone (kNetSilenceMs unless set); for peers met later.
    void SetSilenceTimeout(uint32_t milliseconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// The IPv4 addresses of the interfaces that are up, loopback left out, as "a.b.c.d"; just
// "127.0.0.1" when there are none.
std::vector<std::string> LocalAddresses();

// "a.b.c.d" from a << 24 | b << 16 | c << 8 | d, and back (false for anything else).
std::string FormatIPv4(uint32_t address);
bool ParseIPv4(const std::string& text, uint32_t& address);

}  // namespace plat
