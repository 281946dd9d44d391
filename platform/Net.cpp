/*
 * Runs a session of players over ENet in which members connect directly to each other and one of
 * them, the host, admits newcomers. A background thread and calls such as Poll, Send and Receive
 * service the socket under one recursive mutex; ENet's events go to OnConnect, OnReceive and
 * OnDisconnect, and Dispatch checks a sender's standing before its packet changes anything. Data
 * and notices wait in the inbox for Receive. A joiner sends a hello, gets a welcome listing the
 * members, connects to each and is in once all have confirmed it. Probes for sessions and their
 * answers bypass ENet's protocol through its intercept hook.
 */
#include "platform/Net.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Time.h"

namespace plat {
namespace {

// Connection slots of one ENet host, shared by members, connections waiting to be bound and those
// still closing.
constexpr size_t kPeerLimit = 64;
constexpr size_t kChannels = 2;
constexpr uint8_t kReliableChannel = 0;
// ENet orders packets within a channel, so on a channel of their own unreliable packets do not
// wait for a reliable one being resent. In return, no order holds between the two kinds.
constexpr uint8_t kUnreliableChannel = 1;
// Events handled per poll at most, so a flood cannot hold the caller.
constexpr int kEventsPerPoll = 4096;
// Answers kept between two enumerations at most.
constexpr size_t kMaxAnswers = 64;
// How long a leaving member waits for its peers to take its goodbye.
constexpr uint32_t kLeaveWaitMs = 1000;
// How often a member is serviced in the background, so that a caller busy for long (a mission
// loading) does not fall silent to its peers.
constexpr auto kKeepAlive = std::chrono::milliseconds(20);

void StartEnet() {
    // A local static is initialised once per process, even when several threads open sockets at
    // the same time.
    static const bool started = enet_initialize() == 0;
    (void)started;
}

uint32_t AddressOf(const ENetAddress& address) {
    // ENet keeps the address in network byte order but the port in the machine's own; outside
    // these two helpers both are in the machine's order.
    return ntohl(address.host);
}

ENetAddress EnetAddress(uint32_t address, uint16_t port) {
    ENetAddress result{};
    result.host = htonl(address);
    result.port = port;
    return result;
}

// Whether the address is one of this machine's: the loopback network or an interface's.
bool IsOwnAddress(uint32_t address) {
    const std::vector<std::string> own = LocalAddresses();
    // The loopback network is tested apart because LocalAddresses leaves loopback interfaces out.
    return address >> 24 == 127 || std::ranges::find(own, FormatIPv4(address)) != own.end();
}

// The player number a connection is bound to; 0 while it is bound to none.
int32_t BoundId(const ENetPeer* peer) {
    // The number itself is stored in ENet's user pointer, so there is nothing to allocate or free.
    // Player numbers start at 1, which leaves null to mean unbound.
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(peer->data));
}

void Bind(ENetPeer* peer, int32_t id) {
    peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(id));
}

// Whether a connection is still open or closing: ENet stops counting one as connected as soon
// as its goodbye is queued, before it is sent.
bool HasPeers(const ENetHost* host) {
    for (size_t i = 0; i < host->peerCount; i++) {
        if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) {
            return true;
        }
    }
    return false;
}

// Sends a datagram outside ENet's protocol from the host's socket.
void SendDatagram(ENetHost* host, const ENetAddress& to, const std::vector<uint8_t>& bytes) {
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    // The result is ignored, since a datagram may get lost on the way anyway; each Enumerate sends
    // a new probe.
    enet_socket_send(host->socket, &to, &buffer, 1);
}

bool SendPacket(ENetPeer* peer, const NetPacket& packet, bool guaranteed) {
    const std::vector<uint8_t> bytes = EncodeNetPacket(packet);
    ENetPacket* enetPacket =
        enet_packet_create(bytes.data(), bytes.size(), guaranteed ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!enetPacket) {
        return false;
    }
    // ENet owns the packet once it is queued; only when queuing fails is it still ours to destroy.
    if (enet_peer_send(peer, guaranteed ? kReliableChannel : kUnreliableChannel, enetPacket) != 0) {
        enet_packet_destroy(enetPacket);
        return false;
    }
    return true;
}

}  // namespace

// The session's state, touched only with the mutex held. Idle does not mean that there is no
// socket: Enumerate opens one, and a failed join leaves its own open.
struct NetSession::Impl {
    enum class State { Idle, Joining, InSession };

    // A member other than the local one.
    struct Member {
        std::u16string name;
        // Where the host saw the member's connection come from; BindPending recognises the member
        // by it.
        uint32_t address = 0;
        uint16_t port = 0;
        ENetPeer* peer = nullptr;  // the connection bound to it; null until it is bound
        // A newcomer's: the member has bound our connection, or came after us (it connects and
        // waits for our answer, we wait for none from it).
        bool confirmed = false;
    };

    ~Impl() {
        // The service thread uses the socket, so it has to end first. No goodbye is sent here;
        // that is Leave's work.
        StopKeeper();
        CloseSocket();
    }

    // The background service while the member is joining or in a session.
    void StartKeeper();
    void StopKeeper();
    void Keep();

    // The socket and ENet.
    // On that address (0: every interface) and port (0: any free one).
    bool OpenSocket(uint16_t listenPort, uint32_t listenAddress = 0);
    void CloseSocket();
    bool EnsureSocket() { return host || OpenSocket(0); }
    void Service();
    static int Intercept(ENetHost* host, ENetEvent* event);
    bool HandleDatagram(const uint8_t* data, size_t size, const ENetAddress& from);
    ENetPeer* Connect(uint32_t address, uint16_t port);
    // With equal minimum and maximum, elapsed time and not the number of resends decides when a
    // silent peer is given up; the 0 keeps ENet's default limit.
    void SetTimeout(ENetPeer* peer) const { enet_peer_timeout(peer, 0, silenceMs, silenceMs); }

    // What ENet reports.
    void OnConnect(ENetPeer* peer);
    void OnReceive(ENetPeer* peer, const ENetPacket& packet);
    void OnDisconnect(ENetPeer* peer);
    void Dispatch(ENetPeer* peer, int32_t from, NetPacket& packet);
    void Drop();
    void Notify(NetNotice notice, int32_t player);

    // Who is in the session.
    bool FromHost(int32_t from) const { return from != 0 && from == hostId && !isHost; }
    void AcceptHello(ENetPeer* peer, const NetPacket& hello);
    std::optional<NetRefusal> Refusal(const NetPacket& hello) const;
    void OnWelcome(const NetPacket& welcome);
    bool ValidWelcome(const NetPacket& welcome) const;
    void OnJoined(const NetMember& member);
    bool BindPending(int32_t id, Member& member);
    void BindMember(int32_t id, Member& member, ENetPeer* peer);
    void RemoveMember(int32_t id);
    void ElectHost();
    void CheckJoined();
    void FailJoin();
    void Reset();
    void Broadcast(const NetPacket& packet);
    int32_t PlayerCount() const;
    NetSessionInfo CurrentInfo() const;

    uint32_t probeTarget = 0xFFFFFFFF;  // where probes go: every host of the network at first
    // Both the port probes are sent to and the one Host listens on.
    uint16_t port = 0;
    uint32_t silenceMs = kNetSilenceMs;
    ENetHost* host = nullptr;

    State state = State::Idle;
    bool isHost = false;
    // 0 until a welcome arrives, which CheckJoined relies on.
    int32_t localId = 0;
    int32_t hostId = 0;
    // The highest player number seen. Every member keeps it up, so whoever becomes host goes on
    // numbering without reusing one.
    int32_t highestId = 0;
    std::u16string localName;
    NetSessionInfo session;
    std::map<int32_t, Member> members;
    // Such a connection is either a joiner about to say hello to the host, or a newcomer whom the
    // host's Joined packet has not yet explained.
    std::vector<ENetPeer*> pending;  // incoming connections not bound to a member yet
    ENetPeer* joinPeer = nullptr;    // the host's connection while joining

    std::deque<NetMessage> inbox;
    // A running total that Leave does not clear, while dropsToReport counts only what Receive has
    // still to tell the caller.
    uint64_t dropped = 0;
    uint64_t dropsToReport = 0;
    bool probing = false;
    NetApplication probed{};
    std::vector<NetSessionInfo> answers;

    // The session whose socket is being serviced: ENet's intercept hook carries no user data,
    // and it is only called from inside that service.
    static inline thread_local Impl* servicing = nullptr;

    // Held by every call and by the background service.
    mutable std::recursive_mutex mutex;
    // The plain condition_variable works with std::mutex only, and this mutex is recursive because
    // the public calls use one another while holding it.
    std::condition_variable_any wake;
    std::thread keeper;
    bool stopping = false;
};

void NetSession::Impl::StartKeeper() {
    // Does nothing when the thread already runs, as it does after a failed join. Callers hold the
    // lock, so a new thread waits until they have finished their changes.
    if (!keeper.joinable()) {
        stopping = false;
        keeper = std::thread([this] { Keep(); });
    }
}

// Called without the lock held: the service thread needs it to see the stop.
void NetSession::Impl::StopKeeper() {
    {
        // Set under the lock, so Keep cannot check the flag, miss the change and then sleep
        // through the wake-up.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (keeper.joinable()) {
        keeper.join();
    }
}

void NetSession::Impl::Keep() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        Service();
        // The wait releases the lock, which lets other calls in between two rounds. A spurious
        // wake-up only means servicing early.
        wake.wait_for(lock, kKeepAlive);
    }
}

bool NetSession::Impl::OpenSocket(uint16_t listenPort, uint32_t listenAddress) {
    StartEnet();
    // The old socket goes first, as it may hold the very port asked for.
    CloseSocket();
    const ENetAddress address = EnetAddress(listenAddress, listenPort);
    host = enet_host_create(&address, kPeerLimit, kChannels, 0, 0);
    if (!host) {
        return false;
    }
    host->maximumPacketSize = kMaxNetPacket;
    host->intercept = Intercept;
    // Without this option the system refuses datagrams to the broadcast address, where probes go
    // by default.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_BROADCAST, 1);
    ENetAddress bound{};
    // Port 0 lets the system choose, so the real port is read back for Port and the session's
    // information.
    if (enet_socket_get_address(host->socket, &bound) == 0) {
        host->address = bound;
    }
    return true;
}

void NetSession::Impl::CloseSocket() {
    if (host) {
        // This frees the host's peers too, so every stored ENetPeer pointer is dead afterwards;
        // Leave follows with Reset.
        enet_host_destroy(host);
        host = nullptr;
    }
}

void NetSession::Impl::Service() {
    if (!host) {
        return;
    }
    servicing = this;
    ENetEvent event;
    // The timeout of 0 keeps this from blocking. The call also sends what is queued, which is why
    // Send, Rename and SetSessionInfo end with Service.
    for (int i = 0; i < kEventsPerPoll && host && enet_host_service(host, &event, 0) > 0; i++) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
        case ENET_EVENT_TYPE_RECEIVE:
            // The received packet is ours and is destroyed right after the handler, so the handler
            // must copy what it wants to keep.
            OnReceive(event.peer, *event.packet);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
    servicing = nullptr;
}

// Returning 1 tells ENet that the datagram has been dealt with; 0 passes it on to ENet's own
// protocol.
int NetSession::Impl::Intercept(ENetHost* host, ENetEvent*) {
    if (!servicing || servicing->host != host) {
        return 0;
    }
    return servicing->HandleDatagram(host->receivedData, host->receivedDataLength,
                                       host->receivedAddress)
               ? 1
               : 0;
}

// Probes and answers travel outside ENet's protocol; everything else goes on to it.
bool NetSession::Impl::HandleDatagram(const uint8_t* data, size_t size, const ENetAddress& from) {
    NetApplication application{};
    if (DecodeNetProbe(data, size, application)) {
        // Only the host answers, and only for its own application; anyone else takes the probe in
        // silence, so a session shows up once.
        if (isHost && state == State::InSession && application == session.application) {
            SendDatagram(host, from, EncodeNetAnswer(CurrentInfo()));
        }
        return true;
    }
    if (!IsNetAnswer(data, size)) {
        return false;
    }
    NetSessionInfo info;
    if (!DecodeNetAnswer(data, size, info)) {
        Drop();
    } else if (probing && info.application == probed && answers.size() < kMaxAnswers) {
        // The sender's address replaces whatever the answer holds: a host listening on every
        // interface does not know by which address it is reached.
        info.address = AddressOf(from);
        info.port = from.port;
        answers.push_back(std::move(info));
    }
    return true;
}

// Only starts connecting; OnConnect follows once the other side has answered. Null when no
// connection slot is free. The caller must have a socket open.
ENetPeer* NetSession::Impl::Connect(uint32_t address, uint16_t peerPort) {
    const ENetAddress target = EnetAddress(address, peerPort);
    ENetPeer* peer = enet_host_connect(host, &target, kChannels, 0);
    if (peer) {
        SetTimeout(peer);
    }
    return peer;
}

void NetSession::Impl::OnConnect(ENetPeer* peer) {
    // Incoming connections never went through Connect, so they get their timeout here.
    SetTimeout(peer);
    // The joiner speaks first: the host does nothing for a new connection until its hello arrives.
    if (peer == joinPeer) {
        NetPacket hello;
        hello.kind = NetKind::Hello;
        hello.application = session.application;
        hello.version = session.version;
        hello.name = localName;
        if (!SendPacket(peer, hello, true)) {
            FailJoin();
        }
        return;
    }
    if (BoundId(peer) != 0) {
        return;  // a connection of ours to a member, bound when it was made
    }
    pending.push_back(peer);
    // The host's Joined packet and the newcomer's connection may arrive in either order. This
    // handles the packet coming first; OnJoined handles the connection coming first.
    for (auto& [id, member] : members) {
        if (!member.peer && BindPending(id, member)) {
            return;
        }
    }
}

void NetSession::Impl::OnReceive(ENetPeer* peer, const ENetPacket& packet) {
    NetPacket decoded;
    if (packet.dataLength > kMaxNetPacket ||
        !DecodeNetPacket(packet.data, packet.dataLength, decoded)) {
        Drop();
        return;
    }
    // The sender's number comes from the connection, not from the packet, so a member cannot speak
    // in another's name.
    Dispatch(peer, BoundId(peer), decoded);
}

// An accepted packet returns from its case; one whose sender or timing does not fit breaks out and
// is counted as dropped at the end.
void NetSession::Impl::Dispatch(ENetPeer* peer, int32_t from, NetPacket& packet) {
    const bool joining = state == State::Joining && peer == joinPeer;
    switch (packet.kind) {
    case NetKind::Hello:
        // Only an unbound connection may say hello, so a member cannot be admitted a second time.
        if (from == 0 && isHost && state == State::InSession) {
            AcceptHello(peer, packet);
            return;
        }
        break;
    case NetKind::Welcome:
        if (joining && ValidWelcome(packet)) {
            OnWelcome(packet);
            return;
        }
        break;
    case NetKind::Refuse:
        if (joining) {
            FailJoin();
            return;
        }
        break;
    case NetKind::Joined:
        if (FromHost(from)) {
            OnJoined(packet.members.front());
            return;
        }
        break;
    case NetKind::Left:
        if (FromHost(from) && packet.id != localId) {
            RemoveMember(packet.id);
            return;
        }
        break;
    case NetKind::Session:
        if (FromHost(from)) {
            // Only what the host may change is taken over; the address and port stay as this
            // member knows them.
            session.name = packet.session.name;
            session.flags = packet.session.flags;
            session.maxPlayers = packet.session.maxPlayers;
            return;
        }
        break;
    case NetKind::Rename:
        if (from != 0) {
            // The entry exists: RemoveMember clears a connection's number together with its
            // member, so a bound number has an entry in the map.
            members[from].name = packet.name;
            return;
        }
        break;
    case NetKind::Data:
        // A full inbox turns away even guaranteed data, which then counts as dropped. Data from
        // bound members is already queued while the join is still going on.
        if (from != 0 && inbox.size() < kMaxNetQueued) {
            inbox.push_back(
                NetMessage{from, localId, NetNotice::None, 0, std::move(packet.payload)});
            return;
        }
        break;
    case NetKind::MeshOk:
        if (from != 0 && state == State::Joining) {
            // The member has bound our connection; the last such confirmation completes the join.
            members[from].confirmed = true;
            CheckJoined();
            return;
        }
        break;
    }
    Drop();
}

void NetSession::Impl::OnDisconnect(ENetPeer* peer) {
    const int32_t id = BoundId(peer);
    // ENet reuses its peer slots, so the number must not be left for the next connection.
    peer->data = nullptr;
    std::erase(pending, peer);
    // Losing the host ends a join, while losing another member only takes that one out. Once in
    // the session joinPeer is null, and a lost host is handled by RemoveMember.
    if (peer == joinPeer) {
        joinPeer = nullptr;
        if (state == State::Joining) {
            FailJoin();
            return;
        }
    }
    if (id != 0) {
        RemoveMember(id);
    }
}

void NetSession::Impl::Drop() {
    dropped++;
    dropsToReport++;
}

void NetSession::Impl::Notify(NetNotice notice, int32_t player) {
    // Notices come from player 0 and share the queue with data, so the caller sees both in the
    // order they happened. The limit on queued data does not hold them back.
    inbox.push_back(NetMessage{0, localId, notice, player, {}});
}

std::optional<NetRefusal> NetSession::Impl::Refusal(const NetPacket& hello) const {
    if (hello.application != session.application || hello.version != session.version) {
        return NetRefusal::Foreign;
    }
    if (session.flags & kNetJoinDisabled) {
        return NetRefusal::Closed;
    }
    // A maximum of 0 sets no limit. The count includes the host, so with a maximum of 4 and three
    // others bound the next hello is refused.
    if (session.maxPlayers > 0 && PlayerCount() >= session.maxPlayers) {
        return NetRefusal::Full;
    }
    return std::nullopt;
}

void NetSession::Impl::AcceptHello(ENetPeer* peer, const NetPacket& hello) {
    const std::optional<NetRefusal> refusal = Refusal(hello);
    if (refusal) {
        NetPacket refuse;
        refuse.kind = NetKind::Refuse;
        refuse.reason = static_cast<uint8_t>(*refusal);
        // The connection stays open and pending, so that the refusal can get through; the joiner
        // closes it in FailJoin.
        SendPacket(peer, refuse, true);
        return;
    }
    const int32_t id = ++highestId;
    std::erase(pending, peer);
    Member& member = members[id];
    member.name = hello.name;
    // The address as seen from here, not one the newcomer claims; the other members match its
    // connection against it.
    member.address = AddressOf(peer->address);
    member.port = peer->address.port;

    NetPacket joined;
    joined.kind = NetKind::Joined;
    joined.members = {NetMember{id, member.address, member.port, member.name}};
    // Sent before the newcomer is bound, so Broadcast skips it and it gets no announcement of
    // itself.
    Broadcast(joined);

    NetPacket welcome;
    welcome.kind = NetKind::Welcome;
    welcome.id = id;
    welcome.hostId = localId;
    welcome.session = CurrentInfo();
    // CurrentInfo counts bound members only, and the newcomer is not bound yet.
    welcome.session.currentPlayers++;
    // The host gives no address for itself; the newcomer uses the one it has already reached.
    welcome.members.push_back(NetMember{localId, 0, 0, localName});
    for (const auto& [otherId, other] : members) {
        // This leaves out the newcomer's own entry, which has no connection until BindMember
        // below. Binding it earlier would list it in its own welcome, which ValidWelcome rejects.
        if (other.peer) {
            welcome.members.push_back(NetMember{otherId, other.address, other.port, other.name});
        }
    }
    BindMember(id, member, peer);
    SendPacket(peer, welcome, true);
}

// A welcome names the host among distinct members with numbers above 0, the newcomer not among
// them.
bool NetSession::Impl::ValidWelcome(const NetPacket& welcome) const {
    if (welcome.id <= 0 || welcome.hostId <= 0 || welcome.id == welcome.hostId) {
        return false;
    }
    std::vector<int32_t> ids;
    for (const NetMember& member : welcome.members) {
        // OnWelcome opens a connection for each entry under its number, so a repeated number would
        // overwrite the first connection.
        if (member.id <= 0 || member.id == welcome.id ||
            std::find(ids.begin(), ids.end(), member.id) != ids.end()) {
            return false;
        }
        ids.push_back(member.id);
    }
    return std::find(ids.begin(), ids.end(), welcome.hostId) != ids.end();
}

void NetSession::Impl::OnWelcome(const NetPacket& welcome) {
    localId = welcome.id;
    hostId = welcome.hostId;
    highestId = localId;
    // The address that was dialled is known to work from here, so it is put back over the one in
    // the host's welcome.
    const uint32_t hostAddress = session.address;
    const uint16_t hostPort = session.port;
    session = welcome.session;
    session.address = hostAddress;
    session.port = hostPort;
    for (const NetMember& entry : welcome.members) {
        // The newcomer may become host later and must then number above every member it has heard
        // of.
        highestId = std::max(highestId, entry.id);
        Member& member = members[entry.id];
        member.name = entry.name;
        const bool isHostEntry = entry.id == hostId;
        member.address = isHostEntry ? AddressOf(joinPeer->address) : entry.address;
        member.port = isHostEntry ? joinPeer->address.port : entry.port;
        member.confirmed = isHostEntry;
        // Connects from the same socket that talks to the host, so the members can match the
        // address and port announced to them.
        member.peer = isHostEntry ? joinPeer : Connect(entry.address, entry.port);
        if (!member.peer) {
            // One failed connection fails the whole join. FailJoin empties the member map, so
            // neither the entry nor the loop may be used afterwards.
            FailJoin();
            return;
        }
        // Bound without BindMember, so the players already present raise no PlayerJoined notice.
        Bind(member.peer, entry.id);
    }
    // When the host is the only other member, nothing is left to confirm and the join completes at
    // once.
    CheckJoined();
}

void NetSession::Impl::OnJoined(const NetMember& newcomer) {
    if (newcomer.id <= 0 || newcomer.id == localId || members.count(newcomer.id) != 0) {
        Drop();
        return;
    }
    highestId = std::max(highestId, newcomer.id);
    Member& member = members[newcomer.id];
    member.name = newcomer.name;
    member.address = newcomer.address;
    member.port = newcomer.port;
    member.confirmed = true;
    // A false result is fine: the connection has not arrived yet, and OnConnect will bind it.
    BindPending(newcomer.id, member);
}

// Binds the waiting connection that comes from where the host saw the member.
bool NetSession::Impl::BindPending(int32_t id, Member& member) {
    const auto found = std::find_if(pending.begin(), pending.end(), [&](const ENetPeer* peer) {
        return AddressOf(peer->address) == member.address && peer->address.port == member.port;
    });
    if (found == pending.end()) {
        return false;
    }
    ENetPeer* peer = *found;
    pending.erase(found);
    BindMember(id, member, peer);
    // Tells the newcomer that this member now knows it, which is what its CheckJoined waits for.
    NetPacket meshOk;
    meshOk.kind = NetKind::MeshOk;
    SendPacket(peer, meshOk, true);
    return true;
}

void NetSession::Impl::BindMember(int32_t id, Member& member, ENetPeer* peer) {
    member.peer = peer;
    Bind(peer, id);
    // Raised only with a connection in place, so by the time the caller hears of a player it can
    // send to it.
    Notify(NetNotice::PlayerJoined, id);
}

void NetSession::Impl::RemoveMember(int32_t id) {
    const auto found = members.find(id);
    // The host's Left packet and the lost connection may both report one member; the second to
    // come finds nothing and stops here.
    if (found == members.end()) {
        return;
    }
    ENetPeer* peer = found->second.peer;
    members.erase(found);
    // The host's loss of a member counts for everyone, so the others drop it even if their own
    // connection to it still works.
    if (isHost) {
        NetPacket left;
        left.kind = NetKind::Left;
        left.id = id;
        Broadcast(left);
    }
    if (peer) {
        // Unbound before disconnecting, so the disconnect event that follows carries no number and
        // does not come back here.
        peer->data = nullptr;
        enet_peer_disconnect(peer, 0);
        if (state == State::InSession) {
            Notify(NetNotice::PlayerLeft, id);
        }
    }
    if (state == State::Joining) {
        // The member that left may have been the last one still to confirm.
        CheckJoined();
    } else if (id == hostId) {
        ElectHost();
    }
}

// The member with the lowest number left takes the host's place.
void NetSession::Impl::ElectHost() {
    // Each member works this out alone, without a vote: when host 1 leaves 2, 3 and 5, each of
    // them that is connected to the others arrives at 2.
    hostId = localId;
    for (const auto& [id, member] : members) {
        if (member.peer) {
            hostId = std::min(hostId, id);
        }
    }
    if (hostId == localId && !isHost) {
        isHost = true;
        session.port = host->address.port;
        Notify(NetNotice::BecameHost, localId);
    }
}

void NetSession::Impl::CheckJoined() {
    // Before the welcome the member map is empty and the loop below would find nobody missing; the
    // number still being 0 prevents that.
    if (state != State::Joining || localId == 0) {
        return;
    }
    for (const auto& [id, member] : members) {
        if (!member.confirmed) {
            return;
        }
    }
    state = State::InSession;
    // The connection itself lives on in the host's member entry. Clearing this makes its later
    // loss lead to an election instead of a failed join.
    joinPeer = nullptr;
}

void NetSession::Impl::FailJoin() {
    for (size_t i = 0; i < host->peerCount; i++) {
        ENetPeer* peer = &host->peers[i];
        if (peer->state != ENET_PEER_STATE_DISCONNECTED) {
            peer->data = nullptr;
            // Sends the goodbye at once and resets the peer without raising an event. The socket
            // stays open, as this may run inside Service, which goes on using it.
            enet_peer_disconnect_now(peer, 0);
        }
    }
    Reset();
}

// Leaves the socket, the inbox and the drop counts alone; Leave clears what it must of those
// itself.
void NetSession::Impl::Reset() {
    state = State::Idle;
    isHost = false;
    localId = hostId = highestId = 0;
    members.clear();
    pending.clear();
    joinPeer = nullptr;
    session = NetSessionInfo{};
}

void NetSession::Impl::Broadcast(const NetPacket& packet) {
    for (auto& [id, member] : members) {
        if (member.peer) {
            SendPacket(member.peer, packet, true);
        }
    }
}

int32_t NetSession::Impl::PlayerCount() const {
    const auto bound = std::count_if(members.begin(), members.end(), [](const auto& entry) {
        return entry.second.peer != nullptr;
    });
    // The one added is the local player, who is not in the member map.
    return static_cast<int32_t>(bound) + 1;
}

NetSessionInfo NetSession::Impl::CurrentInfo() const {
    NetSessionInfo info = session;
    info.currentPlayers = PlayerCount();
    return info;
}

NetSession::NetSession() : impl(std::make_unique<Impl>()) {}

NetSession::~NetSession() = default;

bool NetSession::Configure(const std::string& address, uint16_t port) {
    std::lock_guard lock(impl->mutex);
    uint32_t target = 0;
    // Parsed into a local first, so a malformed address leaves the earlier settings in place.
    if (!ParseIPv4(address, target)) {
        return false;
    }
    impl->probeTarget = target;
    impl->port = port;
    return true;
}

bool NetSession::Enumerate(const NetApplication& application, std::vector<NetSessionInfo>& found) {
    std::lock_guard lock(impl->mutex);
    if (!impl->EnsureSocket()) {
        return false;
    }
    impl->Service();
    // Hands over the answers to earlier probes and then sends a new one without waiting, so a
    // caller repeats this call to see sessions appear.
    found = std::move(impl->answers);
    impl->answers.clear();
    impl->probing = true;
    impl->probed = application;
    SendDatagram(impl->host, EnetAddress(impl->probeTarget, impl->port),
                 EncodeNetProbe(application));
    return true;
}

bool NetSession::Host(const NetSessionInfo& info, const std::u16string& playerName) {
    std::lock_guard lock(impl->mutex);
    // A host listens where the player said this machine is; an address of another machine (the
    // network's broadcast when none was typed) leaves it listening on every interface.
    const uint32_t listen = IsOwnAddress(impl->probeTarget) ? impl->probeTarget : 0;
    // The state is checked first because OpenSocket closes the current socket, which would cut off
    // a running session.
    if (impl->state != Impl::State::Idle || !impl->OpenSocket(impl->port, listen)) {
        return false;
    }
    impl->session = info;
    impl->session.port = impl->host->address.port;
    impl->session.address = AddressOf(impl->host->address);
    impl->localName = playerName.substr(0, kMaxNetName);
    // The host is player 1, so the first newcomer becomes 2.
    impl->localId = impl->hostId = impl->highestId = 1;
    impl->isHost = true;
    impl->state = Impl::State::InSession;
    impl->StartKeeper();
    return true;
}

bool NetSession::BeginJoin(const NetSessionInfo& session, const std::u16string& playerName) {
    std::lock_guard lock(impl->mutex);
    if (impl->state != Impl::State::Idle || !impl->EnsureSocket()) {
        return false;
    }
    // Reuses the socket that Enumerate may have opened. Only the connection is started here; the
    // hello goes out from OnConnect.
    impl->joinPeer = impl->Connect(session.address, session.port);
    if (!impl->joinPeer) {
        return false;
    }
    impl->session = session;
    impl->localName = playerName.substr(0, kMaxNetName);
    impl->state = Impl::State::Joining;
    impl->StartKeeper();
    return true;
}

bool NetSession::Join(const NetSessionInfo& session, const std::u16string& playerName,
                      uint32_t timeoutMs) {
    if (!BeginJoin(session, playerName)) {
        return false;
    }
    const uint32_t start = TickCount();
    // The unsigned difference stays right when the tick count wraps around. No lock is held while
    // sleeping, so the background service keeps running.
    while (Joining() && TickCount() - start < timeoutMs) {
        Poll();
        SleepMs(1);
    }
    std::lock_guard lock(impl->mutex);
    // Asked again under the lock, since the background service may have completed the join after
    // the loop gave up.
    if (Joining()) {
        impl->FailJoin();
    }
    return InSession();
}

bool NetSession::Joining() const {
    std::lock_guard lock(impl->mutex);
    return impl->state == Impl::State::Joining;
}

bool NetSession::InSession() const {
    std::lock_guard lock(impl->mutex);
    return impl->state == Impl::State::InSession;
}

void NetSession::Leave() {
    // Has to come before the lock: the service thread needs the mutex to finish, so joining it
    // while holding the mutex would deadlock.
    impl->StopKeeper();
    std::lock_guard lock(impl->mutex);
    if (!impl->host) {
        return;
    }
    ENetHost* host = impl->host;
    for (size_t i = 0; i < host->peerCount; i++) {
        if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) {
            host->peers[i].data = nullptr;
            enet_peer_disconnect_later(&host->peers[i], 0);
        }
    }
    // Pending messages go first, then the goodbye; whatever arrives meanwhile is dropped.
    const uint32_t start = TickCount();
    ENetEvent event;
    while (HasPeers(host) && TickCount() - start < kLeaveWaitMs) {
        // Serviced directly and not through Service, so no handler runs and no member is removed
        // or announced during the farewell.
        if (enet_host_service(host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
    }
    enet_host_flush(host);
    impl->CloseSocket();
    impl->Reset();
    impl->inbox.clear();
    impl->dropsToReport = 0;
    impl->answers.clear();
    impl->probing = false;
}

void NetSession::Poll() {
    std::lock_guard lock(impl->mutex);
    impl->Service();
}

bool NetSession::Send(int32_t to, const uint8_t* data, size_t size, bool guaranteed) {
    std::lock_guard lock(impl->mutex);
    // The largest payload is one byte short of kMaxNetPacket.
    if (!InSession() || size + 1 > kMaxNetPacket || (size > 0 && !data)) {
        return false;
    }
    NetPacket packet;
    packet.kind = NetKind::Data;
    packet.payload.assign(data, data + size);
    bool sent = false;
    if (to == -1) {
        sent = true;
        for (auto& [id, member] : impl->members) {
            if (member.peer) {
                // SendPacket stands before the &&, so one failure does not keep the packet from
                // the members after it. With nobody else in the session the result is true.
                sent = SendPacket(member.peer, packet, guaranteed) && sent;
            }
        }
    } else {
        const auto found = impl->members.find(to);
        // The local player's own number is not in the map, so sending to oneself fails.
        sent = found != impl->members.end() && found->second.peer &&
               SendPacket(found->second.peer, packet, guaranteed);
    }
    impl->Service();
    return sent;
}

NetReceive NetSession::Receive(NetMessage& message) {
    std::lock_guard lock(impl->mutex);
    impl->Service();
    // Drops are told before any waiting message, one per call, so three drops take three calls.
    if (impl->dropsToReport > 0) {
        impl->dropsToReport--;
        return NetReceive::Dropped;
    }
    if (impl->inbox.empty()) {
        return NetReceive::Nothing;
    }
    message = std::move(impl->inbox.front());
    impl->inbox.pop_front();
    return NetReceive::Message;
}

bool NetSession::Rename(const std::u16string& name) {
    std::lock_guard lock(impl->mutex);
    if (!InSession()) {
        return false;
    }
    impl->localName = name.substr(0, kMaxNetName);
    NetPacket rename;
    rename.kind = NetKind::Rename;
    rename.name = impl->localName;
    impl->Broadcast(rename);
    impl->Service();
    return true;
}

bool NetSession::SetSessionInfo(const NetSessionInfo& info) {
    std::lock_guard lock(impl->mutex);
    if (!InSession() || !impl->isHost) {
        return false;
    }
    impl->session.name = info.name.substr(0, kMaxNetName);
    impl->session.flags = info.flags;
    // A maximum below the present count removes nobody; it only makes the host refuse later
    // newcomers.
    impl->session.maxPlayers = info.maxPlayers;
    NetPacket update;
    update.kind = NetKind::Session;
    update.session = impl->CurrentInfo();
    impl->Broadcast(update);
    impl->Service();
    return true;
}

NetSessionInfo NetSession::SessionInfo() const {
    std::lock_guard lock(impl->mutex);
    return impl->CurrentInfo();
}

std::vector<NetPlayer> NetSession::Players() const {
    std::lock_guard lock(impl->mutex);
    std::vector<NetPlayer> players;
    if (!InSession()) {
        return players;
    }
    players.push_back(NetPlayer{impl->localId, impl->localName});
    for (const auto& [id, member] : impl->members) {
        if (member.peer) {
            players.push_back(NetPlayer{id, member.name});
        }
    }
    // The map is already in order, but the local player was put in front and has to move to its
    // place.
    std::sort(players.begin(), players.end(),
              [](const NetPlayer& a, const NetPlayer& b) { return a.id < b.id; });
    return players;
}

int32_t NetSession::LocalId() const {
    std::lock_guard lock(impl->mutex);
    return impl->localId;
}

bool NetSession::IsHost() const {
    std::lock_guard lock(impl->mutex);
    return impl->isHost;
}

int32_t NetSession::HostId() const {
    std::lock_guard lock(impl->mutex);
    return impl->hostId;
}

uint16_t NetSession::Port() const {
    std::lock_guard lock(impl->mutex);
    return impl->host ? impl->host->address.port : 0;
}

uint32_t NetSession::ListenAddress() const {
    std::lock_guard lock(impl->mutex);
    return impl->host ? AddressOf(impl->host->address) : 0;
}

uint64_t NetSession::DroppedPackets() const {
    std::lock_guard lock(impl->mutex);
    return impl->dropped;
}

void NetSession::SetSilenceTimeout(uint32_t milliseconds) {
    std::lock_guard lock(impl->mutex);
    // Connections already set up keep their old timeout; SetTimeout reads this when one is started
    // or completes.
    impl->silenceMs = milliseconds;
}

std::vector<std::string> LocalAddresses() {
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            // An interface may be listed without an address, so that is tested before the address
            // family is read.
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET ||
                !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) {
                continue;
            }
            const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            addresses.push_back(FormatIPv4(ntohl(inet->sin_addr.s_addr)));
        }
        freeifaddrs(list);
    }
    if (addresses.empty()) {
        // Also reached when the interfaces cannot be read, so the list is never empty.
        addresses.push_back("127.0.0.1");
    }
    return addresses;
}

std::string FormatIPv4(uint32_t address) {
    // Four numbers of three digits, three dots and the terminator fill exactly 16.
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
    return text;
}

bool ParseIPv4(const std::string& text, uint32_t& address) {
    in_addr parsed{};
    // Takes only the full dotted form, no host names, and leaves the caller's value untouched on
    // failure.
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) {
        return false;
    }
    address = ntohl(parsed.s_addr);
    return true;
}

}  // namespace plat
