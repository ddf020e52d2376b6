// IPv4 sockets for game programs: TCP and UDP over the machine's sockets, with the error numbers that game
// programs know.
//
//   qzv::net::Sockets sockets;
//   const std::int32_t s = sockets.open(qzv::net::Kind::stream);
//   if (sockets.connect(s, {qzv::net::parse_address("127.0.0.1"), 8080}) == qzv::net::failure) {
//       if (sockets.last_error() == qzv::net::Error::would_block) wait_for_it();
//   }
//
// A socket is a plain int, as a script carries it; every operation answers failure (-1) and notes the reason in
// last_error, or gives what the machine gave. Only sockets that these Sockets opened or accepted are touched: any
// other int, a descriptor of the process's own files included, is refused as not_socket, so no script number can
// close, wait on or write to what the program did not open. Nothing raises a signal: a send to a peer that has
// gone fails as connection_reset. Every operation runs on the caller's thread; the Sockets belong to their maker,
// and closing them closes every socket still open.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace qzv::net {

inline constexpr std::int32_t failure = -1;

// Why the last operation failed, in the numbering that game programs test for.
enum class Error : std::int32_t {
    none = 0,
    interrupted = 10004,
    access = 10013,
    fault = 10014,  // a buffer that is not there, or not all there
    invalid = 10022,
    too_many_open = 10024,
    would_block = 10035,  // nothing to do without waiting, and a connection under way
    already = 10037,      // a connection that is under way already
    not_socket = 10038,   // an int that is no socket of ours
    destination_required = 10039,
    message_size = 10040,  // a datagram larger than the buffer, or than the socket can send
    protocol_type = 10041,
    protocol_unsupported = 10043,
    operation_unsupported = 10045,
    family_unsupported = 10047,
    address_in_use = 10048,
    address_unavailable = 10049,
    network_down = 10050,
    network_unreachable = 10051,
    connection_aborted = 10053,
    connection_reset = 10054,  // the peer went away, sent before it or not
    no_buffers = 10055,
    connected = 10056,
    not_connected = 10057,
    shut_down = 10058,
    timed_out = 10060,
    connection_refused = 10061,
    name_too_long = 10063,
    host_unreachable = 10065,
    system_call_failure = 10107,  // a failure that has no number of its own
    host_not_found = 11001,       // the name look-ups
    try_again = 11002,
    no_recovery = 11003,
    no_data = 11004,
};

enum class Kind : std::int32_t { stream = 1, datagram = 2 };  // TCP and UDP

// An IPv4 address and a port, both in the machine's own byte order: 127.0.0.1 is 0x7f000001.
struct Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

inline constexpr std::uint32_t any_address = 0;
inline constexpr std::uint32_t rejected_address = 0xFFFF'FFFFu;  // what a text that is no address reads as

// Dotted decimal text ("127.0.0.1", and the shorter and hexadecimal forms of the same rule) as an address; no name
// is looked up. A text that is no address, or none at all, reads as rejected_address.
std::uint32_t parse_address(const char* text);
// "a.b.c.d", most significant byte first: at most 15 characters.
std::string address_text(std::uint32_t address);

// The sockets of one role of a select: `count` of `sockets` are watched, in order.
inline constexpr std::uint32_t set_capacity = 64;
struct SocketSet {
    std::uint32_t count = 0;
    std::array<std::int32_t, set_capacity> sockets{};
};

struct Accepted {
    std::int32_t socket = failure;
    Endpoint peer;
};

class Sockets {
public:
    Sockets() = default;
    ~Sockets();
    Sockets(const Sockets&) = delete;
    Sockets& operator=(const Sockets&) = delete;

    // A new blocking socket.
    std::int32_t open(Kind kind);
    // 0, or failure.
    std::int32_t bind(std::int32_t socket, Endpoint local);
    std::int32_t listen(std::int32_t socket, std::int32_t backlog);
    // On a non-blocking socket a connection that is under way fails as would_block; a select then finds the
    // socket writable once it is made, or in the except set when it could not be.
    std::int32_t connect(std::int32_t socket, Endpoint peer);
    // The connection waiting on a listening socket, taken without waiting, whether the socket blocks or not; the
    // new socket blocks as the listening one does. With none waiting the answer is nothing and last_error stays
    // as it was.
    std::optional<Accepted> accept(std::int32_t listener);
    // Waits up to `timeout_ms` until a socket of the sets is ready and leaves in each set only its ready sockets,
    // in order. Readable: data, a waiting connection, a peer that has closed or failed. Writable: room to send,
    // or a connection made. Except: a connection that could not be made, or urgent data. The answer is the number
    // of ready entries over all sets, 0 at the time-out (the sets then empty), or failure, the sets as they were.
    // A null set is no set; sets that watch nothing at all are invalid.
    std::int32_t select(SocketSet* read, SocketSet* write, SocketSet* except, std::uint32_t timeout_ms);
    // Bytes sent, to the connected peer or to `to`; at most INT_MAX a call.
    std::int32_t send(std::int32_t socket, std::span<const std::byte> bytes, const Endpoint* to = nullptr);
    // Bytes received; 0 when a stream's peer has closed. A datagram larger than `bytes` fills it and fails as
    // message_size, the rest of it gone. `from`, when given, gets the sender, or zeros where there is none.
    std::int32_t receive(std::int32_t socket, std::span<std::byte> bytes, Endpoint* from = nullptr);
    std::int32_t close(std::int32_t socket);
    std::int32_t set_non_blocking(std::int32_t socket, bool non_blocking);
    // The connected peer; nothing (last_error says why) when there is none.
    std::optional<Endpoint> peer(std::int32_t socket);
    // The machine's name; nothing when it cannot be read or does not fit in `capacity` bytes with its terminator.
    std::optional<std::string> host_name(std::size_t capacity);
    // The first IPv4 address of a name, looked up as the machine looks up names; nothing when it has none.
    std::optional<std::uint32_t> resolve(const std::string& name);

    // Whether `socket` is one of ours: opened or accepted here and not closed since.
    bool owns(std::int32_t socket) const { return owned_.contains(socket); }
    // Closes every socket still open.
    void close_all();

    Error last_error() const { return last_; }
    // Failure, with `error` noted: for the checks that callers make of their own arguments.
    std::int32_t fail(Error error);

private:
    enum class Connection : std::uint8_t { idle, under_way, refused };
    struct Owned {
        Kind kind = Kind::stream;
        bool non_blocking = false;
        Connection connection = Connection::idle;
    };

    Owned* owned(std::int32_t socket);
    // Takes a new descriptor into the owned ones, or closes it when there is no room to note it.
    std::int32_t adopt(int descriptor, Owned owned);
    // `result`, or failure with errno's reason noted.
    std::int32_t checked(long result);
    // What a wait found of a socket whose connection was under way: made, refused, or not yet known.
    void settle(std::int32_t socket, Owned& owned, short events);

    std::unordered_map<std::int32_t, Owned> owned_;
    Error last_ = Error::none;
};

// The number of a failure that errno, or a name look-up's answer, gives.
Error error_of(int errno_value);
Error lookup_error(int answer);

}  // namespace qzv::net
