// Network sessions over ENet, on 127.0.0.1 only: the wire's byte form and what it refuses, local
// addresses, members in one process (hosting, finding, joining, the mesh, order, broadcasts,
// closing, departures and a new host), refused packets on a live connection, and a member in a
// second process.
#include "platform/Net.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Time.h"

namespace {

using plat::NetKind;
using plat::NetMember;
using plat::NetMessage;
using plat::NetNotice;
using plat::NetPacket;
using plat::NetReceive;
using plat::NetSession;
using plat::NetSessionInfo;
using Bytes = std::vector<uint8_t>;

constexpr plat::NetApplication kApp = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                       0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x01};
constexpr const char* kLoopback = "127.0.0.1";
// The same address as kLoopback as a number, first octet in the top byte: 127 is 0x7F. ENet wants
// network order, so RawPeer passes it through htonl.
constexpr uint32_t kLoopbackAddress = 0x7F000001;
// An upper limit and not a delay: a wait ends as soon as its condition holds, so only a failing
// test takes this long.
constexpr uint32_t kWaitMs = 5000;
// Silence after which the members of these tests count a peer as gone.
constexpr uint32_t kSilenceMs = 1000;
// Bytes of the member {1, 0, 0, "Ana"} at the end of a welcome: id, address, port, name.
constexpr size_t kOneMemberBytes = 4 + 4 + 2 + 2 + 3 * 2;

// Polls until the condition holds; false when the time is over.
bool Until(const std::function<void()>& pump, const std::function<bool()>& done,
           uint32_t ms = kWaitMs) {
    // Unsigned subtraction keeps the elapsed time right even if the tick counter wraps past zero
    // during the wait. The condition is tested before the clock, so one that already holds
    // succeeds without a single pump.
    const uint32_t start = plat::TickCount();
    while (!done()) {
        if (plat::TickCount() - start >= ms) {
            return false;
        }
        pump();
        plat::SleepMs(1);
    }
    return true;
}

// Each session of these tests starts from this: version 1, room for 8 and the shared application,
// which are the values Hello() also presents. Address and port stay at their defaults until a test
// sets them.
NetSessionInfo SessionInfo(const std::u16string& name) {
    NetSessionInfo info;
    info.application = kApp;
    info.version = 1;
    info.maxPlayers = 8;
    info.name = name;
    return info;
}

// A member and everything it has received.
struct Member {
    // The session is built by its member initializer before this body runs, so it can be
    // configured here. The two-process test overrides this timeout afterwards.
    Member() { session->SetSilenceTimeout(kSilenceMs); }

    // Empties the session's queue without waiting. The received messages are sorted into data and
    // notices, so tests can count each kind apart; a dropped packet only raises the counter, and
    // its message is not kept.
    void Pump() {
        NetMessage message;
        for (;;) {
            const NetReceive result = session->Receive(message);
            if (result == NetReceive::Nothing) {
                return;
            }
            if (result == NetReceive::Dropped) {
                dropped++;
            } else if (message.notice == NetNotice::None) {
                // A notice of None marks a message sent by another member; the rest are events
                // reported by the session itself.
                messages.push_back(message);
            } else {
                notices.push_back(message);
            }
        }
    }
    // Returns the count and not just whether there was one, because the tests also check that a
    // notice is not repeated.
    int Notices(NetNotice notice, int32_t player) const {
        return static_cast<int>(std::count_if(notices.begin(), notices.end(), [&](const auto& m) {
            return m.notice == notice && m.player == player;
        }));
    }
    // Keeps the order in which Players lists them. Tests compare the result with lists such as {1,
    // 2, 3}, so that order must stay ascending by number.
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const plat::NetPlayer& player : session->Players()) {
            ids.push_back(player.id);
        }
        return ids;
    }

    std::unique_ptr<NetSession> session = std::make_unique<NetSession>();
    std::vector<NetMessage> messages;
    std::vector<NetMessage> notices;
    int dropped = 0;
};

// The members that tests poll while they wait.
class Group {
public:
    // Only the pointer is kept. The member must stay alive, with its session in place, for as long
    // as the group is pumped; otherwise it has to be removed first.
    void Add(Member& member) { members.push_back(&member); }
    void Remove(Member& member) { std::erase(members, &member); }
    void Pump() const {
        for (Member* member : members) {
            member->Pump();
        }
    }
    bool Until(const std::function<bool()>& done, uint32_t ms = kWaitMs) const {
        // The leading colons are needed: inside the class the plain name finds this method, which
        // hides the free function.
        return ::Until([this] { Pump(); }, done, ms);
    }

    // Probes the port from the member until a session answers.
    bool Find(Member& member, uint16_t port, NetSessionInfo& found) const {
        // The member need not be in the group yet. Each round of the wait calls Enumerate again,
        // between pumps of the members already there, and the first answer found is the one handed
        // back.
        if (!member.session->Configure(kLoopback, port)) {
            return false;
        }
        std::vector<NetSessionInfo> answers;
        const bool answered = Until([&] {
            return member.session->Enumerate(kApp, answers) && !answers.empty();
        });
        if (answered) {
            found = answers.front();
        }
        return answered;
    }

    bool Join(Member& member, uint16_t port, const std::u16string& name) {
        NetSessionInfo session;
        if (!Find(member, port, session) || !member.session->BeginJoin(session, name)) {
            return false;
        }
        // The newcomer is added before the wait so that it is pumped while it joins. If the search
        // or BeginJoin fails, it is never added.
        Add(member);
        // Joining turns false on refusal as well as on success, so InSession has to confirm which
        // of the two it was.
        return Until([&] { return !member.session->Joining(); }) && member.session->InSession();
    }

private:
    std::vector<Member*> members;
};

TEST(NetPacket, EveryKindSurvivesEncodingAndDecoding) {
    // The name holds a character outside ASCII, to show that names keep their 16-bit units through
    // the wire form.
    NetSessionInfo session = SessionInfo(u"Partida \u00F1");
    session.flags = 0x20;
    session.currentPlayers = 3;
    session.port = 2350;
    std::vector<NetPacket> packets(9);
    packets[0].kind = NetKind::Hello;
    packets[0].application = kApp;
    packets[0].version = 7;
    packets[0].name = u"Ana";
    packets[1].kind = NetKind::Welcome;
    packets[1].id = 3;
    packets[1].hostId = 1;
    packets[1].session = session;
    // The first entry has address and port 0, as the host's does in the welcomes of this file; the
    // second has both filled in, so both forms are covered.
    packets[1].members = {NetMember{1, 0, 0, u"Ana"}, NetMember{2, kLoopbackAddress, 4000, u"Bea"}};
    packets[2].kind = NetKind::Refuse;
    packets[2].reason = static_cast<uint8_t>(plat::NetRefusal::Full);
    packets[3].kind = NetKind::Joined;
    // 255 characters is the longest name accepted; the next test shows 256 being refused.
    packets[3].members = {NetMember{4, 0x0A000001, 5000, std::u16string(255, u'x')}};
    packets[4].kind = NetKind::Left;
    // A negative number checks the sign and the byte order: -7 is 0xFFFFFFF9, sent lowest byte
    // first, so the message is 5 for the kind and then F9 FF FF FF.
    packets[4].id = -7;
    packets[5].kind = NetKind::Session;
    packets[5].session = session;
    packets[6].kind = NetKind::Rename;
    // An empty name is valid on the wire and must come back empty.
    packets[6].name = u"";
    packets[7].kind = NetKind::Data;
    packets[7].payload = {0, 1, 2, 255};
    packets[8].kind = NetKind::MeshOk;
    for (const NetPacket& packet : packets) {
        const Bytes bytes = plat::EncodeNetPacket(packet);
        NetPacket decoded;
        // Stops at the first kind that fails to decode, since comparing a half-filled packet would
        // say nothing useful.
        ASSERT_TRUE(plat::DecodeNetPacket(bytes.data(), bytes.size(), decoded))
            << static_cast<int>(packet.kind);
        EXPECT_EQ(decoded, packet) << static_cast<int>(packet.kind);
    }
    // The byte form of a small one.
    EXPECT_EQ(plat::EncodeNetPacket(packets[4]), (Bytes{5, 0xF9, 0xFF, 0xFF, 0xFF}));
}

TEST(NetPacket, BytesThatAreNotOneWholeMessageAreRefused) {
    NetPacket welcome;
    welcome.kind = NetKind::Welcome;
    welcome.id = 2;
    welcome.hostId = 1;
    welcome.members = {NetMember{1, 0, 0, u"Ana"}};
    const Bytes whole = plat::EncodeNetPacket(welcome);
    // Without its last byte the message ends in the middle of the final character of "Ana".
    Bytes cut(whole.begin(), whole.end() - 1);
    Bytes countPastTheData = whole;
    // The count takes two bytes, low byte first, just before the only member, which takes 18
    // bytes. Setting the low byte to 0x50 promises 80 members where the data holds one.
    countPastTheData[whole.size() - kOneMemberBytes - 2] = 0x50;  // the member count
    Bytes trailing = whole;
    trailing.push_back(0);
    // Built by hand as kind 1, application, version, length and text. The length bytes 0x00 0x01
    // mean 256, and 512 bytes of text follow, so nothing is missing and only the limit on names
    // can cause the refusal.
    const Bytes longName = [] {
        Bytes bytes = {1};
        bytes.insert(bytes.end(), kApp.begin(), kApp.end());
        bytes.insert(bytes.end(), {1, 0, 0, 0, 0x00, 0x01});  // version 1, 256 characters
        bytes.insert(bytes.end(), 512, 'a');
        return bytes;
    }();
    // Each entry breaks one rule. The rename announces 3 characters and brings one, and the short
    // Left has two of the four bytes of its number. The empty case passes size 0 with a pointer
    // that may be null.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"unknown kind", {0x77, 1, 2, 3}},
        {"kind zero", {0}},
        {"cut member list", cut},
        {"count past the data", countPastTheData},
        {"trailing byte", trailing},
        {"name over 255", longName},
        {"name past the data", {7, 3, 0, 'a', 0}},
        {"cut left", {5, 1, 0}},
        {"over 64 KiB", Bytes(plat::kMaxNetPacket + 1, 8)},
    };
    for (const auto& c : cases) {
        NetPacket decoded;
        EXPECT_FALSE(plat::DecodeNetPacket(c.bytes.data(), c.bytes.size(), decoded)) << c.what;
    }
    NetPacket decoded;
    // The untouched message still decodes, so the refusals of its altered copies come from the
    // alterations.
    EXPECT_TRUE(plat::DecodeNetPacket(whole.data(), whole.size(), decoded));
}

TEST(NetPacket, ProbesAndAnswersAreToldApartFromSessionTraffic) {
    const Bytes probe = plat::EncodeNetProbe(kApp);
    plat::NetApplication application{};
    ASSERT_TRUE(plat::DecodeNetProbe(probe.data(), probe.size(), application));
    EXPECT_EQ(application, kApp);
    EXPECT_FALSE(plat::IsNetAnswer(probe.data(), probe.size()));
    // One byte less than a whole probe is refused, even though the beginning is right.
    EXPECT_FALSE(plat::DecodeNetProbe(probe.data(), probe.size() - 1, application));

    NetSessionInfo session = SessionInfo(u"S");
    session.port = 2350;
    const Bytes answer = plat::EncodeNetAnswer(session);
    NetSessionInfo decoded;
    ASSERT_TRUE(plat::IsNetAnswer(answer.data(), answer.size()));
    ASSERT_TRUE(plat::DecodeNetAnswer(answer.data(), answer.size(), decoded));
    EXPECT_EQ(decoded, session);
    // Eight bytes are enough to recognise an answer, while decoding needs all of it: below, one
    // byte less is recognised no further than that and fails to decode.
    EXPECT_TRUE(plat::IsNetAnswer(answer.data(), 8));
    EXPECT_FALSE(plat::DecodeNetAnswer(answer.data(), answer.size() - 1, decoded));

    // Even a default packet must not pass for a probe or an answer, since each receiver decides by
    // these checks alone what it has been given.
    const Bytes data = plat::EncodeNetPacket(NetPacket{});
    EXPECT_FALSE(plat::DecodeNetProbe(data.data(), data.size(), application));
    EXPECT_FALSE(plat::IsNetAnswer(data.data(), data.size()));
}

TEST(NetAddresses, LocalAddressesAreDottedIPv4WithoutLoopback) {
    const std::vector<std::string> addresses = plat::LocalAddresses();
    ASSERT_FALSE(addresses.empty());
    for (const std::string& text : addresses) {
        uint32_t address = 0;
        ASSERT_TRUE(plat::ParseIPv4(text, address)) << text;
        // Formatting the parsed number must give the identical text, which also rules out unusual
        // spellings such as leading zeros.
        EXPECT_EQ(plat::FormatIPv4(address), text);
        // A lone address may be the loopback, as on a machine with no other network; with several
        // in the list, none may begin with 127.
        if (addresses.size() > 1) {
            EXPECT_NE(address >> 24, 127u) << text;
        }
    }
}

TEST(NetAddresses, IPv4TextsConvertBothWays) {
    uint32_t address = 0;
    ASSERT_TRUE(plat::ParseIPv4("10.0.0.1", address));
    EXPECT_EQ(address, 0x0A000001u);
    // The bytes read from the top: C0 is 192, A8 is 168, 01 is 1 and 14 is 20.
    EXPECT_EQ(plat::FormatIPv4(0xC0A80114), "192.168.1.20");
    // A letter, an empty text, three parts, a part above 255 and a host name: only four decimal
    // parts count, and names are not looked up.
    for (const char* bad : {"10.0.0.x", "", "1.2.3", "256.1.1.1", "localhost"}) {
        EXPECT_FALSE(plat::ParseIPv4(bad, address)) << bad;
    }
    NetSession session;
    EXPECT_FALSE(session.Configure("10.0.0.x", 2350));
    EXPECT_TRUE(session.Configure(kLoopback, 2350));
}

// A host listens on the address typed when it is this machine's; on every interface when the
// address is another machine's, as the network's broadcast is when the player typed none.
TEST(NetSession, AHostListensWhereThePlayerSaidThisMachineIs) {
    // An address as typed and the address the host must then listen on, where 0 stands for every
    // interface.
    struct Caso {
        std::string escrita;
        uint32_t escucha;
    };
    std::vector<Caso> casos = {{kLoopback, 0x7F000001u},
                               {"255.255.255.255", 0},
                               {"10.255.255.255", 0}};
    uint32_t interfaz = 0;
    const std::string propia = plat::LocalAddresses().front();
    // The machine's own address joins the cases only when it differs from the loopback, which is
    // already among them. The parse in the condition also fills the expected value.
    if (propia != kLoopback && plat::ParseIPv4(propia, interfaz)) {
        casos.push_back({propia, interfaz});
    }
    for (const Caso& caso : casos) {
        NetSession session;
        // Port 0 lets the system choose a free port, so the cases do not collide with each other
        // or with other programs.
        ASSERT_TRUE(session.Configure(caso.escrita, 0)) << caso.escrita;
        ASSERT_TRUE(session.Host(SessionInfo(u"Prueba"), u"Ana")) << caso.escrita;
        EXPECT_EQ(session.ListenAddress(), caso.escucha) << caso.escrita;
        EXPECT_EQ(session.SessionInfo().address, caso.escucha) << caso.escrita;
        // Closes this session before the next case opens its own.
        session.Leave();
    }
}

// A hosts on a free port, then B and C join.
class NetSessionsTest : public ::testing::Test {
protected:
    // The order fixes the numbers used by the tests: Ana hosts as 1, Bea joins as 2 and Cai as 3.
    // The host enters the group first so that it is pumped during both joins. A failed assertion
    // here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(a.session->Configure(kLoopback, 0));
        ASSERT_TRUE(a.session->Host(SessionInfo(u"Prueba"), u"Ana"));
        port = a.session->Port();
        ASSERT_NE(port, 0);
        group.Add(a);
        ASSERT_TRUE(group.Join(b, port, u"Bea"));
        ASSERT_TRUE(group.Join(c, port, u"Cai"));
        // A finished join only speaks for the newcomer. The others may learn of it a little later,
        // so the tests start once all three lists agree.
        ASSERT_TRUE(group.Until([&] { return Meshed(a) && Meshed(b) && Meshed(c); }));
    }

    static bool Meshed(const Member& member) {
        // Compares the whole list, so a missing, extra or repeated number, or another order, means
        // not meshed.
        return member.Ids() == std::vector<int32_t>{1, 2, 3};
    }

    Member a, b, c;
    Group group;
    uint16_t port = 0;
};

TEST_F(NetSessionsTest, EveryMemberListsTheSameNumbersAndNames) {
    for (Member* member : {&a, &b, &c}) {
        const auto players = member->session->Players();
        ASSERT_EQ(players.size(), 3u);
        EXPECT_EQ(players[0].name, u"Ana");
        EXPECT_EQ(players[1].name, u"Bea");
        EXPECT_EQ(players[2].name, u"Cai");
    }
    EXPECT_EQ(a.session->LocalId(), 1);
    EXPECT_EQ(b.session->LocalId(), 2);
    EXPECT_EQ(c.session->LocalId(), 3);
    EXPECT_TRUE(a.session->IsHost());
    EXPECT_FALSE(b.session->IsHost());
    EXPECT_EQ(a.session->SessionInfo().currentPlayers, 3);
    // Each learns of the later newcomers, once.
    EXPECT_EQ(a.Notices(NetNotice::PlayerJoined, 2), 1);
    EXPECT_EQ(a.Notices(NetNotice::PlayerJoined, 3), 1);
    EXPECT_EQ(b.Notices(NetNotice::PlayerJoined, 3), 1);
    // The last to join found the others already in its list, so it has no arrivals to be told
    // about.
    EXPECT_TRUE(c.notices.empty());
    EXPECT_EQ(a.dropped + b.dropped + c.dropped, 0);
}

TEST_F(NetSessionsTest, AThousandGuaranteedMessagesArriveInOrderAndIntact) {
    // Makes message i from i alone, so the sent and the expected bytes need no storing. Sizes run
    // from 1 to 600: for i = 1, 7919 % 600 is 119, giving 120 bytes that begin 1, 32, 63.
    // Neighbouring messages differ in size and content, so a swap or a cut shows.
    const auto Message = [](int i) {
        Bytes bytes(1 + (i * 7919) % 600);
        for (size_t k = 0; k < bytes.size(); k++) {
            bytes[k] = static_cast<uint8_t>(i + 31 * k);
        }
        return bytes;
    };
    // All thousand are queued before anybody is pumped, so Send must accept them without waiting
    // for the receiver to read.
    for (int i = 0; i < 1000; i++) {
        const Bytes bytes = Message(i);
        ASSERT_TRUE(a.session->Send(3, bytes.data(), bytes.size(), true)) << i;
    }
    ASSERT_TRUE(group.Until([&] { return c.messages.size() >= 1000; }, 20000));
    for (int i = 0; i < 1000; i++) {
        EXPECT_EQ(c.messages[i].from, 1);
        EXPECT_EQ(c.messages[i].to, 3);
        ASSERT_EQ(c.messages[i].data, Message(i)) << i;
    }
    // The messages were addressed to 3 alone, so the other member must see none.
    EXPECT_TRUE(b.messages.empty());
}

TEST_F(NetSessionsTest, AMessageToAllReachesEveryOtherMemberOnce) {
    const Bytes guaranteed = {42}, unguaranteed = {43};
    ASSERT_TRUE(a.session->Send(-1, guaranteed.data(), guaranteed.size(), true));
    ASSERT_TRUE(a.session->Send(-1, unguaranteed.data(), unguaranteed.size(), false));
    ASSERT_TRUE(group.Until([&] { return b.messages.size() == 2 && c.messages.size() == 2; }));
    // The condition never holds, so this simply pumps for 100 ms. A second copy of either message
    // would arrive in that time and break the exact counts below.
    group.Until([] { return false; }, 100);
    for (const Member* member : {&b, &c}) {
        ASSERT_EQ(member->messages.size(), 2u);
        // The two channels keep no order between them.
        std::vector<Bytes> received;
        for (const NetMessage& message : member->messages) {
            EXPECT_EQ(message.from, 1);
            received.push_back(message.data);
        }
        // Sorting removes the arrival order from the comparison: {42} comes before {43} whichever
        // came first.
        std::sort(received.begin(), received.end());
        EXPECT_EQ(received, (std::vector<Bytes>{guaranteed, unguaranteed}));
    }
    EXPECT_TRUE(a.messages.empty());
    // Never to oneself or to nobody, and nothing too large.
    EXPECT_FALSE(a.session->Send(1, guaranteed.data(), guaranteed.size(), true));
    EXPECT_FALSE(a.session->Send(9, guaranteed.data(), guaranteed.size(), true));
    // This payload fills the limit by itself, and the kind byte in front would take the packet
    // over it.
    const Bytes tooLarge(plat::kMaxNetPacket, 0);
    EXPECT_FALSE(a.session->Send(2, tooLarge.data(), tooLarge.size(), true));
}

TEST_F(NetSessionsTest, RenamesAndSessionNewsReachTheMembers) {
    ASSERT_TRUE(b.session->Rename(u"Beatriz"));
    // Starts from the current description so that only the name and one flag change; setting it
    // replaces the description as a whole.
    NetSessionInfo info = a.session->SessionInfo();
    info.name = u"Cerrada";
    info.flags |= plat::kNetJoinDisabled;
    ASSERT_TRUE(a.session->SetSessionInfo(info));
    EXPECT_FALSE(b.session->SetSessionInfo(info));  // only the host's
    // Waits on the third member, which made neither change: both have to reach it over the
    // network. Index 1 is member number 2.
    ASSERT_TRUE(group.Until([&] {
        return c.session->Players()[1].name == u"Beatriz" &&
               c.session->SessionInfo().name == u"Cerrada";
    }));
    EXPECT_EQ(a.session->Players()[1].name, u"Beatriz");
    EXPECT_EQ(c.session->SessionInfo().flags & plat::kNetJoinDisabled, plat::kNetJoinDisabled);
}

TEST_F(NetSessionsTest, AClosedSessionSaysSoAndRefusesNewcomers) {
    NetSessionInfo info = a.session->SessionInfo();
    info.flags |= plat::kNetJoinDisabled;
    ASSERT_TRUE(a.session->SetSessionInfo(info));
    Member d;
    NetSessionInfo found;
    // A closed session still answers probes, and the answer carries the flag, the player count and
    // where to connect.
    ASSERT_TRUE(group.Find(d, port, found));
    EXPECT_EQ(found.flags & plat::kNetJoinDisabled, plat::kNetJoinDisabled);
    EXPECT_EQ(found.currentPlayers, 3);
    EXPECT_EQ(found.address, kLoopbackAddress);
    EXPECT_EQ(found.port, port);
    // Starting the join succeeds even though the description says closed. The refusal arrives
    // later and shows as Joining ending without InSession.
    ASSERT_TRUE(d.session->BeginJoin(found, u"Dan"));
    group.Add(d);
    ASSERT_TRUE(group.Until([&] { return !d.session->Joining(); }));
    EXPECT_FALSE(d.session->InSession());
    EXPECT_TRUE(Meshed(a));
    // The number the newcomer would have had was never announced to the host's player.
    EXPECT_EQ(a.Notices(NetNotice::PlayerJoined, 4), 0);
}

TEST_F(NetSessionsTest, ACleanLeaveIsSeenOnceByEveryMember) {
    c.session->Leave();
    group.Remove(c);
    // Leaving takes effect at once on the member's own side, without waiting for the others.
    EXPECT_FALSE(c.session->InSession());
    ASSERT_TRUE(group.Until([&] { return a.Ids().size() == 2 && b.Ids().size() == 2; }));
    // Gives a repeated departure notice time to arrive, so the counts of 1 below mean exactly
    // once.
    group.Until([] { return false; }, 100);
    EXPECT_EQ(a.Notices(NetNotice::PlayerLeft, 3), 1);
    EXPECT_EQ(b.Notices(NetNotice::PlayerLeft, 3), 1);
    // The host is still present, so the departure of another member must not trigger a change of
    // host.
    EXPECT_EQ(b.Notices(NetNotice::BecameHost, 2), 0);
}

TEST_F(NetSessionsTest, ASilentHostIsReplacedByTheLowestMemberAndPlayGoesOn) {
    // Must come before the session is destroyed: pumping the group with it still inside would use
    // a null session.
    group.Remove(a);
    a.session.reset();  // no goodbye: the others only hear silence
    // The time allowed is 4 * 1000 + 5000 = 9000 ms, because the departure is only noticed after
    // the silence timeout and the change of host follows from it.
    ASSERT_TRUE(group.Until(
        [&] {
            return b.Notices(NetNotice::PlayerLeft, 1) == 1 &&
                   c.Notices(NetNotice::PlayerLeft, 1) == 1 &&
                   b.Notices(NetNotice::BecameHost, 2) == 1;
        },
        4 * kSilenceMs + kWaitMs));
    group.Until([] { return false; }, 100);
    EXPECT_EQ(b.Notices(NetNotice::PlayerLeft, 1), 1);
    EXPECT_EQ(c.Notices(NetNotice::PlayerLeft, 1), 1);
    EXPECT_TRUE(b.session->IsHost());
    EXPECT_FALSE(c.session->IsHost());
    // Only the lowest remaining number takes over, so member 3 must not be told it became host.
    EXPECT_EQ(c.Notices(NetNotice::BecameHost, 3), 0);
    EXPECT_EQ(b.Ids(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(c.Ids(), (std::vector<int32_t>{2, 3}));

    const Bytes bytes = {1, 2, 3};
    // Sends in both directions to show that the link between the two survivors did not depend on
    // the old host.
    ASSERT_TRUE(b.session->Send(3, bytes.data(), bytes.size(), true));
    ASSERT_TRUE(c.session->Send(2, bytes.data(), bytes.size(), true));
    ASSERT_TRUE(group.Until([&] { return !b.messages.empty() && !c.messages.empty(); }));
    EXPECT_EQ(b.messages[0].from, 3);
    EXPECT_EQ(c.messages[0].from, 2);

    // The new host answers on its own socket and numbers on: 4, never a used number.
    Member d;
    // Joins through the survivor's own port; the fixture's port belonged to the host that is gone.
    ASSERT_TRUE(group.Join(d, b.session->Port(), u"Dan"));
    EXPECT_EQ(d.session->LocalId(), 4);
    ASSERT_TRUE(group.Until([&] { return c.Ids() == std::vector<int32_t>{2, 3, 4}; }));
}

// A bare ENet end, for packets no member would send.
class RawPeer {
public:
    // Port 0 binds to any free one. ENet takes the address in network order but the port in host
    // order, so only the address is converted. The host allows 4 peers and 2 channels, with no
    // bandwidth limits.
    explicit RawPeer(uint16_t listenPort = 0) {
        const ENetAddress address{htonl(kLoopbackAddress), listenPort};
        host = enet_host_create(&address, 4, 2, 0, 0);
    }
    ~RawPeer() {
        if (host) {
            enet_host_destroy(host);
        }
    }
    // A copy would destroy the same ENet host a second time.
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    uint16_t Port() const {
        ENetAddress bound{};
        // Asks the socket, because the port requested may have been 0 and only the socket knows
        // which one it got.
        enet_socket_get_address(host->socket, &bound);
        return bound.port;
    }
    void Connect(uint16_t port) {
        const ENetAddress target{htonl(kLoopbackAddress), port};
        // Only starts the connection. The handshake advances inside Service, and peer stays null
        // until the connect event arrives there.
        enet_host_connect(host, &target, 2, 0);
    }
    void Service() {
        ENetEvent event;
        // A timeout of 0 returns at once when nothing is pending, so the loop handles what has
        // arrived and never blocks.
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                // Connections made and connections accepted both arrive as this event. The latest
                // one replaces the earlier, and Send goes to it.
                peer = event.peer;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                // The bytes are copied first because the received packet belongs to the caller,
                // who has to destroy it.
                received.emplace_back(event.packet->data,
                                      event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
            }
        }
    }
    // Needs a connected peer, so tests wait for a connection before calling it. The packet goes
    // out reliably on channel 0, and the flush sends it now instead of at the next Service.
    void Send(const Bytes& bytes) {
        enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(),
                                                   ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }

    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    std::vector<Bytes> received;
};

Bytes Encode(NetKind kind, const std::function<void(NetPacket&)>& fill = {}) {
    NetPacket packet;
    packet.kind = kind;
    // Without a filler the packet keeps its default fields, which is enough for kinds such as
    // MeshOk.
    if (fill) {
        fill(packet);
    }
    return plat::EncodeNetPacket(packet);
}

Bytes Hello() {
    // Application and version match SessionInfo, so a host accepts this greeting from a newcomer.
    return Encode(NetKind::Hello, [](NetPacket& p) {
        p.application = kApp;
        p.version = 1;
        p.name = u"Raro";
    });
}

Bytes Joined() {
    // Well formed on purpose: when it is dropped, the reason is who sent it and not its bytes.
    return Encode(NetKind::Joined,
                  [](NetPacket& p) { p.members = {NetMember{9, kLoopbackAddress, 9, u"X"}}; });
}

// Sends each packet to a member from a raw peer and checks that it was dropped, counted, and
// changed nothing else.
class NetRefusedPacketsTest : public ::testing::Test {
protected:
    // Takes the packets one at a time, so a failure names its case. The raw peer must already be
    // connected, and the member must have dropped nothing before, since the session's total is
    // compared with the number of cases at the end.
    void ExpectDropped(Member& member, const std::vector<std::pair<const char*, Bytes>>& cases) {
        const std::vector<int32_t> ids = member.Ids();
        for (const auto& [what, bytes] : cases) {
            const int before = member.dropped;
            raw.Send(bytes);
            EXPECT_TRUE(Until([&] { Pump(member); }, [&] { return member.dropped > before; }))
                << what;
            // Keeps pumping for 50 ms after the drop, to catch a packet counted twice or one that
            // has a late effect.
            Until([&] { Pump(member); }, [] { return false; }, 50);
            EXPECT_EQ(member.dropped, before + 1) << what;
            EXPECT_EQ(member.Ids(), ids) << what;
            EXPECT_TRUE(member.messages.empty()) << what;
        }
        EXPECT_EQ(member.session->DroppedPackets(), cases.size());
    }
    void Pump(Member& member) {
        member.Pump();
        // The raw peer makes progress only when serviced, so each wait has to drive both ends.
        raw.Service();
    }

    RawPeer raw;
};

TEST_F(NetRefusedPacketsTest, AHostDropsWhatAStrangerOrAPlainMemberMustNotSend) {
    Member host;
    ASSERT_TRUE(host.session->Configure(kLoopback, 0));
    ASSERT_TRUE(host.session->Host(SessionInfo(u"Prueba"), u"Ana"));
    raw.Connect(host.session->Port());
    ASSERT_TRUE(Until([&] { Pump(host); }, [&] { return raw.peer != nullptr; }));
    Bytes longName = Encode(NetKind::Rename, [](NetPacket& p) { p.name = u"x"; });
    // The length is stored low byte first: 0x012C is 300. The resize then supplies all 600 bytes
    // of text after the 3 of kind and length, so the name is refused for its length and not for
    // missing data.
    longName[1] = 0x2C;  // 300 characters
    longName[2] = 0x01;
    longName.resize(3 + 600, 'x');
    const Bytes hello = Hello();
    // Before joining.
    ExpectDropped(host, {
                            {"data before joining", Encode(NetKind::Data)},
                            {"news from a stranger", Joined()},
                            {"unknown kind", {0x42, 0, 0}},
                            {"name over 255", longName},
                            {"hello cut short", Bytes(hello.begin(), hello.end() - 2)},
                            {"mesh answer from a stranger", Encode(NetKind::MeshOk)},
                        });
    EXPECT_TRUE(host.notices.empty());

    // Joined, the peer is a member like any other: news is still not its to give.
    raw.Send(Hello());
    ASSERT_TRUE(Until([&] { Pump(host); }, [&] { return !raw.received.empty(); }));
    NetPacket welcome;
    // The first thing the raw peer ever receives is the welcome, so none of the dropped packets
    // above was answered.
    ASSERT_TRUE(plat::DecodeNetPacket(raw.received[0].data(), raw.received[0].size(), welcome));
    ASSERT_EQ(welcome.kind, NetKind::Welcome);
    EXPECT_EQ(welcome.id, 2);
    ASSERT_TRUE(Until([&] { Pump(host); }, [&] { return host.Ids().size() == 2; }));
    // Counts from here, because the earlier cases have already raised the counter.
    const int dropped = host.dropped;
    raw.Send(Joined());
    // Claims that the host itself has left; were it believed, number 1 would vanish from the list
    // checked below.
    raw.Send(Encode(NetKind::Left, [](NetPacket& p) { p.id = 1; }));
    raw.Send(Encode(NetKind::Session, [](NetPacket& p) { p.session = SessionInfo(u"Mia"); }));
    // A second greeting on a joined connection must not create another player: the list stays {1,
    // 2} with no number 3.
    raw.Send(Hello());
    ASSERT_TRUE(Until([&] { Pump(host); }, [&] { return host.dropped == dropped + 4; }));
    EXPECT_EQ(host.Ids(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(host.session->SessionInfo().name, u"Prueba");
    // Its data, though, is taken, from the number its connection is bound to.
    raw.Send(Encode(NetKind::Data, [](NetPacket& p) { p.payload = {7}; }));
    ASSERT_TRUE(Until([&] { Pump(host); }, [&] { return !host.messages.empty(); }));
    EXPECT_EQ(host.messages[0].from, 2);
}

TEST_F(NetRefusedPacketsTest, ANewcomerDropsBadWelcomesAndKeepsWaiting) {
    Member newcomer;
    NetSessionInfo session = SessionInfo(u"Falsa");
    // The raw peer plays the host here. The description is written by hand, so the newcomer goes
    // straight to BeginJoin without searching.
    session.address = kLoopbackAddress;
    session.port = raw.Port();
    ASSERT_TRUE(newcomer.session->BeginJoin(session, u"Bea"));
    // The newcomer speaks first: once connected, it sends its greeting with the name it wants.
    ASSERT_TRUE(Until([&] { Pump(newcomer); }, [&] { return !raw.received.empty(); }));
    NetPacket hello;
    ASSERT_TRUE(plat::DecodeNetPacket(raw.received[0].data(), raw.received[0].size(), hello));
    EXPECT_EQ(hello.kind, NetKind::Hello);
    EXPECT_EQ(hello.name, u"Bea");

    NetPacket welcome;
    welcome.kind = NetKind::Welcome;
    welcome.id = 2;
    welcome.hostId = 1;
    welcome.members = {NetMember{1, 0, 0, u"Ana"}};
    const Bytes whole = plat::EncodeNetPacket(welcome);
    Bytes countPastTheData = whole;
    // Promises 9 members where the data holds one.
    countPastTheData[whole.size() - kOneMemberBytes - 2] = 9;
    NetPacket withoutHost = welcome;
    // The host's number, 5, is not in the list, which holds only number 1.
    withoutHost.hostId = 5;
    NetPacket twice = welcome;
    // The same number appears in two entries, which the newcomer must not accept as two players.
    twice.members.push_back(welcome.members[0]);
    ExpectDropped(newcomer, {
                                {"cut member list", Bytes(whole.begin(), whole.end() - 3)},
                                {"count past the data", countPastTheData},
                                {"no host among the members", plat::EncodeNetPacket(withoutHost)},
                                {"a member twice", plat::EncodeNetPacket(twice)},
                                {"data before the welcome", Encode(NetKind::Data)},
                            });
    EXPECT_TRUE(newcomer.session->Joining());
    // A good welcome on the same connection still works after five dropped packets. It lists no
    // member besides the host, so there is no other answer to wait for, and the newcomer adds
    // itself as number 2.
    raw.Send(whole);
    ASSERT_TRUE(Until([&] { Pump(newcomer); }, [&] { return newcomer.session->InSession(); }));
    EXPECT_EQ(newcomer.Ids(), (std::vector<int32_t>{1, 2}));
}

// Newcomers that come in close together: the later one connects to the earlier one, which may
// still be waiting for another member's answer. The earlier one waits for no answer from it.
TEST(NetJoining, ANewcomerTakesNoAnswerFromOneThatCameAfterIt) {
    // Raw peers play number 1 (the host), number 2 and number 4, so the test decides when each one
    // speaks. The real member under test becomes number 3.
    RawPeer host;
    RawPeer member;
    RawPeer later;
    Member newcomer;
    NetSessionInfo session = SessionInfo(u"Prueba");
    session.address = kLoopbackAddress;
    session.port = host.Port();
    ASSERT_TRUE(newcomer.session->BeginJoin(session, u"Cai"));
    const auto Pump = [&] {
        newcomer.Pump();
        for (RawPeer* raw : {&host, &member, &later}) {
            raw->Service();
        }
    };
    ASSERT_TRUE(Until(Pump, [&] { return !host.received.empty(); }));
    NetPacket welcome;
    welcome.kind = NetKind::Welcome;
    welcome.id = 3;
    welcome.hostId = 1;
    welcome.members = {NetMember{1, 0, 0, u"Ana"},
                       NetMember{2, kLoopbackAddress, member.Port(), u"Bea"}};
    host.Send(plat::EncodeNetPacket(welcome));
    ASSERT_TRUE(Until(Pump, [&] { return member.peer != nullptr; }));
    // Number 4 comes in before Bea has answered, and connects.
    host.Send(Encode(NetKind::Joined, [&](NetPacket& p) {
        p.members = {NetMember{4, kLoopbackAddress, later.Port(), u"Dan"}};
    }));
    later.Connect(newcomer.session->Port());
    // Something received here proves that the newcomer has handled the later connection, so the
    // check that it is still joining is made after that and not too early.
    ASSERT_TRUE(Until(Pump, [&] { return !later.received.empty(); }));
    EXPECT_TRUE(newcomer.session->Joining());
    // The answer from number 2 is the last one missing. The join now completes, although number 4
    // never sent one.
    member.Send(Encode(NetKind::MeshOk));
    EXPECT_TRUE(Until(Pump, [&] { return newcomer.session->InSession(); }));
    EXPECT_EQ(newcomer.Ids(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(newcomer.dropped, 0);
}

// The guest's side of the two-process test; its exit code tells how far it got.
int RunGuest(uint16_t port) {
    NetSession guest;
    if (!guest.Configure(kLoopback, port)) {
        return 2;
    }
    std::vector<NetSessionInfo> found;
    const bool answered =
        Until([] {}, [&] { return guest.Enumerate(kApp, found) && !found.empty(); });
    if (!answered || !guest.Join(found.front(), u"Invitado", kWaitMs)) {
        return 3;
    }
    const Bytes hello = {'h', 'o', 'l', 'a'};
    if (!guest.Send(1, hello.data(), hello.size(), true)) {
        return 4;
    }
    NetMessage message;
    // Each round takes one item from the queue, and whatever is not the expected reply, such as a
    // notice, is discarded. The sender and the bytes are looked at only when a message really
    // came.
    const bool replied = Until([] {}, [&] {
        return guest.Receive(message) == NetReceive::Message && message.from == 1 &&
               message.data == Bytes{'a', 'd', 'i', 'o', 's'};
    });
    if (!replied) {
        return 5;
    }
    // Says goodbye before the process ends, which lets the host see a departure without waiting
    // for silence.
    guest.Leave();
    return 0;
}

TEST(NetProcesses, AMemberInAnotherProcessJoinsTalksAndLeavesCleanly) {
    // The guest is forked before the host's session opens (a session services itself on a
    // thread, and a child forked while it holds a lock would keep the lock held); the port
    // follows through a pipe, 0 when the host could not open.
    int canal[2];
    ASSERT_EQ(pipe(canal), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child must close its copy of the writing end. Otherwise its read would never see the
        // end of the pipe if the parent closed it without writing.
        close(canal[1]);
        uint16_t port = 0;
        const bool leido = read(canal[0], &port, sizeof port) == ssize_t(sizeof port);
        // Ends the child without running the exit handlers or flushing the output buffers it
        // inherited from the test program, and without going on into the remaining tests.
        _exit(leido && port != 0 ? RunGuest(port) : 6);
    }
    close(canal[0]);
    Member host;
    // Replaces the short timeout of Member with the longer one, so that a clean goodbye can be
    // told from silence further down.
    host.session->SetSilenceTimeout(plat::kNetSilenceMs);
    const bool abierta = host.session->Configure(kLoopback, 0) &&
                         host.session->Host(SessionInfo(u"Prueba"), u"Anfitriona");
    const uint16_t port = abierta ? host.session->Port() : 0;
    // The bytes go as they lie in memory, which works because both ends run on the same machine.
    const bool escrito = write(canal[1], &port, sizeof port) == ssize_t(sizeof port);
    close(canal[1]);
    // Checked only after the port is written and the pipe closed, so a host that failed to open
    // still releases the child, which reads 0 and exits with 6.
    ASSERT_TRUE(abierta && escrito);
    Group group;
    group.Add(host);
    ASSERT_TRUE(group.Until([&] { return !host.messages.empty(); }));
    EXPECT_EQ(host.messages[0].from, 2);
    EXPECT_EQ(host.messages[0].data, (Bytes{'h', 'o', 'l', 'a'}));
    // The newest player is the last in the list, after the host.
    EXPECT_EQ(host.session->Players().back().name, u"Invitado");
    const Bytes reply = {'a', 'd', 'i', 'o', 's'};
    ASSERT_TRUE(host.session->Send(2, reply.data(), reply.size(), true));
    // The goodbye comes well before the guest's silence would count.
    ASSERT_TRUE(group.Until([&] { return host.Notices(NetNotice::PlayerLeft, 2) > 0; },
                            plat::kNetSilenceMs / 2));
    int status = 0;
    // Collects the child so no finished process is left behind, and gives the status that says
    // whether the guest got through all its steps.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Pumps a little longer so that a second departure notice, for example from the closed
    // connection after the goodbye, would show in the counts.
    group.Until([] { return false; }, 100);
    EXPECT_EQ(host.Notices(NetNotice::PlayerJoined, 2), 1);
    EXPECT_EQ(host.Notices(NetNotice::PlayerLeft, 2), 1);
    EXPECT_EQ(host.Ids(), std::vector<int32_t>{1});
}

}  // namespace
