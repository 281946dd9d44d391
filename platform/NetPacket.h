#pragma once
// The messages network sessions exchange, and their byte form. Every value is little-endian;
// a name is a u16 count (at most 255) and that many UTF-16 units. Decoding checks every count and
// size against the bytes present before it allocates, and refuses trailing bytes, so what comes
// back is exactly what was sent.
//
//   Hello    1  application[16], u32 version, name          newcomer -> host
//   Welcome  2  i32 your id, i32 host id, session, u16 n, n members   host -> newcomer
//   Refuse   3  u8 reason                                   host -> newcomer
//   Joined   4  member                                      host -> members
//   Left     5  i32 id                                      host -> members
//   Session  6  session                                     host -> members
//   Rename   7  name                                        member -> members
//   Data     8  the payload, to the end                     member -> member
//   MeshOk   9  nothing: the member has bound the newcomer's connection
//
//   session: application[16], u32 version, u32 flags, i32 max players, i32 players, u16 port, name
//   member:  i32 id, u32 IPv4 (a << 24 | b << 16 | c << 8 | d), u16 port, name
//
// Outside sessions, plain datagrams find them: a probe (8-byte tag, application[16]) and its
// answer (8-byte tag, session).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Largest message a session sends or takes.
constexpr size_t kMaxNetPacket = 64 * 1024;
// Longest name on the wire, in UTF-16 units.
constexpr size_t kMaxNetName = 255;

using NetApplication = std::array<uint8_t, 16>;

struct NetSessionInfo {
    NetApplication application{};
    uint32_t version = 0;
    uint32_t flags = 0;
    int32_t maxPlayers = 0;
    int32_t currentPlayers = 0;
    uint16_t port = 0;
    // Where the session answered from; not sent.
    uint32_t address = 0;
    std::u16string name;

    friend bool operator==(const NetSessionInfo&, const NetSessionInfo&) = default;
};

struct NetMember {
    int32_t id = 0;
    uint32_t address = 0;
    uint16_t port = 0;
    std::u16string name;

    friend bool operator==(const NetMember&, const NetMember&) = default;
};

enum class NetKind : uint8_t {
    Hello = 1,
    Welcome = 2,
    Refuse = 3,
    Joined = 4,
    Left = 5,
    Session = 6,
    Rename = 7,
    Data = 8,
    MeshOk = 9,
};

enum class NetRefusal : uint8_t {
    Closed = 1,   // the session takes no newcomers
    Full = 2,     // it has its maximum of players
    Foreign = 3,  // another program or version
};

// One message; the fields its kind does not carry stay at their defaults.
struct NetPacket {
    NetKind kind = NetKind::Data;
    NetApplication application{};   // Hello
    uint32_t version = 0;            // Hello
    std::u16string name;             // Hello, Rename
    int32_t id = 0;                  // Welcome: the newcomer's; Left: the one gone
    int32_t hostId = 0;              // Welcome
    NetSessionInfo session;          // Welcome, Session
    std::vector<NetMember> members;  // Welcome: every member; Joined: the newcomer
    uint8_t reason = 0;              // Refuse
    std::vector<uint8_t> payload;    // Data

    friend bool operator==(const NetPacket&, const NetPacket&) = default;
};

std::vector<uint8_t> EncodeNetPacket(const NetPacket& packet);
// False for anything that is not exactly one well-formed message of a known kind.
bool DecodeNetPacket(const uint8_t* data, size_t size, NetPacket& packet);

std::vector<uint8_t> EncodeNetProbe(const NetApplication& application);
bool DecodeNetProbe(const uint8_t* data, size_t size, NetApplication& application);
std::vector<uint8_t> EncodeNetAnswer(const NetSessionInfo& session);
// Whether the datagram carries an answer's tag, well-formed or not.
bool IsNetAnswer(const uint8_t* data, size_t size);
bool DecodeNetAnswer(const uint8_t* data, size_t size, NetSessionInfo& session);

}  // namespace plat
