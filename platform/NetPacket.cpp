/*
 * Turns session packets, probes and answers into bytes and back. Each encoder fills a Writer, and
 * each decoder runs a Reader over the received bytes, so the field order in the two classes must
 * match exactly. Numbers go low byte first, and a name is a 16-bit count followed by that many
 * 16-bit units. Reads don't report failure one by one: the Reader remembers the first short read,
 * and the decoders check once at the end that it succeeded and used every byte.
 */
#include "platform/NetPacket.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

// Leads a probe datagram, as kAnswerTag leads an answer; the tags differ, so neither decoder
// accepts the other's datagram.
constexpr std::array<uint8_t, 8> kProbeTag = {'V', 'a', 'r', 'n', 'P', 'r', 'o', 'b'};
constexpr std::array<uint8_t, 8> kAnswerTag = {'V', 'a', 'r', 'n', 'S', 'e', 's', 's'};
// The fewest bytes a member takes: id, address, port and an empty name.
constexpr size_t kMinMemberBytes = 4 + 4 + 2 + 2;

// Appends to a growing buffer with no alignment or padding, so the layout doesn't depend on the
// machine's byte order.
class Writer {
public:
    void U8(uint8_t value) { bytes.push_back(value); }
    void U16(uint16_t value) {
        U8(uint8_t(value));
        U8(uint8_t(value >> 8));
    }
    void U32(uint32_t value) {
        U16(uint16_t(value));
        U16(uint16_t(value >> 16));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Raw(const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); }
    // Names longer than the wire allows are cut.
    void Name(const std::u16string& name) {
        // The cut keeps the count within the limit that Reader::Name enforces. The count is in
        // units, not bytes: a two-letter name takes 2 + 2 * 2 = 6 bytes.
        const size_t count = std::min(name.size(), kMaxNetName);
        U16(static_cast<uint16_t>(count));
        for (size_t i = 0; i < count; i++) {
            U16(name[i]);
        }
    }
    void Session(const NetSessionInfo& session) {
        Raw(session.application.data(), session.application.size());
        U32(session.version);
        U32(session.flags);
        I32(session.maxPlayers);
        I32(session.currentPlayers);
        U16(session.port);
        Name(session.name);
    }
    void Member(const NetMember& member) {
        I32(member.id);
        U32(member.address);
        U16(member.port);
        Name(member.name);
    }

    std::vector<uint8_t> bytes;
};

// Reads values off a byte range; once a read runs short every later one fails too.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool Ok() const { return ok; }
    bool AtEnd() const { return ok && position == size; }
    // Cannot wrap below zero, because position moves only after a check that the bytes are there.
    size_t Left() const { return size - position; }

    bool Has(size_t count) {
        // Comparing with what is left, rather than adding count to position, avoids overflow for a
        // large count. Once ok is false it stays false.
        ok = ok && count <= Left();
        return ok;
    }
    uint8_t U8() { return Has(1) ? data[position++] : 0; }
    uint16_t U16() {
        // Read in its own statement because C++ doesn't fix the order in which the operands of |
        // are evaluated. Bytes 0x34, 0x12 give 0x1234.
        const uint16_t low = U8();
        return uint16_t(low | U8() << 8);
    }
    uint32_t U32() {
        const uint32_t low = U16();
        // Widened before the shift; a plain uint16_t would promote to int, and a high half of
        // 0x8000 or more would not fit.
        return low | uint32_t{U16()} << 16;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // Copies all the bytes or none: on a short read the output keeps its earlier contents.
    void Raw(uint8_t* out, size_t count) {
        if (Has(count)) {
            std::memcpy(out, data + position, count);
            position += count;
        }
    }
    // A mismatch consumes nothing and leaves ok as it was, so callers must test the result.
    bool Tag(const std::array<uint8_t, 8>& tag) {
        if (Left() < tag.size() || !std::equal(tag.begin(), tag.end(), data + position)) {
            return false;
        }
        position += tag.size();
        return true;
    }
    std::u16string Name() {
        const size_t count = U16();
        // Both checks come before the string is allocated, so a false count cannot make it large.
        if (count > kMaxNetName || !Has(2 * count)) {
            ok = false;
            return {};
        }
        std::u16string name(count, u'\0');
        for (char16_t& unit : name) {
            unit = U16();
        }
        return name;
    }
    NetSessionInfo Session() {
        NetSessionInfo session;
        Raw(session.application.data(), session.application.size());
        session.version = U32();
        session.flags = U32();
        session.maxPlayers = I32();
        session.currentPlayers = I32();
        session.port = U16();
        session.name = Name();
        return session;
    }
    NetMember Member() {
        NetMember member;
        member.id = I32();
        member.address = U32();
        member.port = U16();
        member.name = Name();
        return member;
    }
    std::vector<NetMember> Members() {
        const size_t count = U16();
        // Bounds the reserve below by the bytes really present: a count of 1000 needs at least
        // 12000 bytes left.
        if (!Has(count * kMinMemberBytes)) {
            return {};
        }
        std::vector<NetMember> members;
        members.reserve(count);
        // Names can make entries longer than the minimum, so the bytes may still run out midway;
        // ok then ends the loop.
        for (size_t i = 0; i < count && ok; i++) {
            members.push_back(Member());
        }
        return members;
    }
    // Takes everything left, possibly nothing, so AtEnd holds afterwards if no read failed.
    std::vector<uint8_t> Rest() {
        std::vector<uint8_t> rest(data + position, data + size);
        position = size;
        return rest;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    bool ok = true;
};

// Writes only the fields that the kind uses; the kind byte is already written. ReadBody must
// mirror each case.
void WriteBody(Writer& writer, const NetPacket& packet) {
    switch (packet.kind) {
    case NetKind::Hello:
        writer.Raw(packet.application.data(), packet.application.size());
        writer.U32(packet.version);
        writer.Name(packet.name);
        break;
    case NetKind::Welcome:
        writer.I32(packet.id);
        writer.I32(packet.hostId);
        writer.Session(packet.session);
        writer.U16(static_cast<uint16_t>(packet.members.size()));
        for (const NetMember& member : packet.members) {
            writer.Member(member);
        }
        break;
    case NetKind::Refuse: writer.U8(packet.reason); break;
    case NetKind::Joined:
        // Without a member a default one is written, so the body still has the form ReadBody
        // expects.
        writer.Member(packet.members.empty() ? NetMember{} : packet.members.front());
        break;
    case NetKind::Left: writer.I32(packet.id); break;
    case NetKind::Session: writer.Session(packet.session); break;
    case NetKind::Rename: writer.Name(packet.name); break;
    case NetKind::Data: writer.Raw(packet.payload.data(), packet.payload.size()); break;
    case NetKind::MeshOk: break;
    }
}

// False for an unknown kind.
bool ReadBody(Reader& reader, NetPacket& packet) {
    // True means only that the kind is known; a body that ran short shows in the reader's state,
    // which the caller checks.
    switch (packet.kind) {
    case NetKind::Hello:
        reader.Raw(packet.application.data(), packet.application.size());
        packet.version = reader.U32();
        packet.name = reader.Name();
        return true;
    case NetKind::Welcome:
        packet.id = reader.I32();
        packet.hostId = reader.I32();
        packet.session = reader.Session();
        packet.members = reader.Members();
        return true;
    case NetKind::Refuse: packet.reason = reader.U8(); return true;
    case NetKind::Joined: packet.members = {reader.Member()}; return true;
    case NetKind::Left: packet.id = reader.I32(); return true;
    case NetKind::Session: packet.session = reader.Session(); return true;
    case NetKind::Rename: packet.name = reader.Name(); return true;
    case NetKind::Data: packet.payload = reader.Rest(); return true;
    case NetKind::MeshOk: return true;
    }
    return false;
}

}  // namespace

std::vector<uint8_t> EncodeNetPacket(const NetPacket& packet) {
    Writer writer;
    writer.U8(static_cast<uint8_t>(packet.kind));
    WriteBody(writer, packet);
    // A member of a local object isn't moved implicitly on return, so without std::move the buffer
    // would be copied.
    return std::move(writer.bytes);
}

// The packet is reset before parsing, so after a failure it may hold partly read fields and must
// not be used.
bool DecodeNetPacket(const uint8_t* data, size_t size, NetPacket& packet) {
    if (!data || size == 0 || size > kMaxNetPacket) {
        return false;
    }
    Reader reader(data, size);
    packet = NetPacket{};
    packet.kind = static_cast<NetKind>(reader.U8());
    // Trailing bytes are refused as well as missing ones: a MeshOk packet must be exactly one byte
    // long.
    return ReadBody(reader, packet) && reader.AtEnd();
}

std::vector<uint8_t> EncodeNetProbe(const NetApplication& application) {
    Writer writer;
    writer.Raw(kProbeTag.data(), kProbeTag.size());
    writer.Raw(application.data(), application.size());
    return std::move(writer.bytes);
}

bool DecodeNetProbe(const uint8_t* data, size_t size, NetApplication& application) {
    Reader reader(data, size);
    // The null test comes first, since Tag would read through the pointer.
    if (!data || !reader.Tag(kProbeTag)) {
        return false;
    }
    reader.Raw(application.data(), application.size());
    return reader.AtEnd();
}

std::vector<uint8_t> EncodeNetAnswer(const NetSessionInfo& session) {
    Writer writer;
    writer.Raw(kAnswerTag.data(), kAnswerTag.size());
    writer.Session(session);
    return std::move(writer.bytes);
}

// Looks at the tag alone, so a datagram that passes may still fail DecodeNetAnswer.
bool IsNetAnswer(const uint8_t* data, size_t size) {
    Reader reader(data, size);
    return data && reader.Tag(kAnswerTag);
}

bool DecodeNetAnswer(const uint8_t* data, size_t size, NetSessionInfo& session) {
    Reader reader(data, size);
    if (!data || size > kMaxNetPacket || !reader.Tag(kAnswerTag)) {
        return false;
    }
    // Overwrites the caller's session even when the check after it fails.
    session = reader.Session();
    return reader.AtEnd();
}

}  // namespace plat
