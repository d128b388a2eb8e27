/*
 * Fetches a short text with one plain HTTP/1.0 GET that ends by a single deadline. HttpGetText
 * sets that deadline and has SplitHttpUrl split the URL. Connect then resolves the host on a
 * detached helper thread: Resolve and RunLookup share one Lookup through a shared_ptr. Connect
 * tries each address with a non-blocking connect. SendAll writes the request and ReceiveReply
 * fills a fixed stack buffer, which ReplyText cuts down to the body's first characters. Every step
 * reports failure as an empty or false result, and HttpGetText then returns the empty string.
 */
#include "net/http_client.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

#include "core/text.h"
#include "net/socket.h"

namespace tarvik {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::string_view kSchemeEnd = "://";
// Marks the end of the header, and also where ReplyText ends the body.
constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr int kHighestPort = 65535;

// Deleter that hands the getaddrinfo list back to freeaddrinfo when its AddrInfoList owner is
// destroyed, on every return path.
struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoFree>;

// One host look-up, shared by the caller and the thread that runs it: the
// caller may give up at its deadline while the thread is still inside the
// resolver, and whichever side finishes last frees the result.
struct Lookup {
    // Guards Done and Addresses, which the resolver thread writes and the caller reads.
    std::mutex Mutex;
    // Signalled once, by RunLookup, after Done is set.
    std::condition_variable Finished;
    bool Done = false;
    // Null when getaddrinfo failed; otherwise owns the whole linked list until it is moved out or
    // the last Lookup owner goes away.
    AddrInfoList Addresses;
};

// Runs on the helper thread, which keeps its own copy of the shared_ptr. If the caller has already
// returned at its deadline, the stored list is freed when this thread drops the last owner.
void RunLookup(const std::shared_ptr<Lookup>& lookup, const std::string& host,
               const std::string& port) {
    addrinfo hints{};
    // AF_UNSPEC asks for both IPv4 and IPv6 entries, and SOCK_STREAM keeps only entries usable for
    // TCP.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int failed = getaddrinfo(host.c_str(), port.c_str(), &hints, &list);
    // On an error the list pointer is not used, so the owner stays null.
    AddrInfoList addresses(failed == 0 ? list : nullptr);
    // The lock is taken only after getaddrinfo returns, so the caller's wait is never held up by
    // the resolution itself.
    const std::lock_guard lock(lookup->Mutex);
    lookup->Addresses = std::move(addresses);
    lookup->Done = true;
    lookup->Finished.notify_all();
}

// The resolver has time-outs of its own, but they are not ours to choose:
// the look-up runs on a helper thread so that the call still ends at its
// deadline.
AddrInfoList Resolve(const HttpTarget& target, SteadyTime deadline) {
    // Shared ownership lets whichever side finishes last free the Lookup and any list still in it.
    auto lookup = std::make_shared<Lookup>();
    try {
        // The host and the port text are copied into the thread, for example port 8080 becomes
        // "8080". The thread is detached so the caller never joins it.
        std::thread(RunLookup, lookup, target.Host, std::to_string(target.Port)).detach();
    } catch (const std::system_error&) {
        // The thread could not be started, so the result is no addresses and Connect returns an
        // empty socket.
        return {};
    }
    std::unique_lock lock(lookup->Mutex);
    // The predicate covers spurious wake-ups and a notify that came before the wait began. A false
    // result means the deadline passed with Done still false; the late result then lands in a
    // Lookup that only the thread still owns.
    if (!lookup->Finished.wait_until(lock, deadline, [&] { return lookup->Done; })) {
        return {};
    }
    // Moving the list out under the lock leaves null behind, so the later destruction of the
    // Lookup frees nothing a second time.
    return std::move(lookup->Addresses);
}

// A non-blocking connect either succeeds at once or reports EINPROGRESS. In that case the socket
// is waited on for writability until the deadline, and any other errno fails this address.
bool ConnectTo(const Socket& socket, const addrinfo& address, SteadyTime deadline) {
    if (connect(socket.Descriptor(), address.ai_addr, address.ai_addrlen) == 0) {
        return true;
    }
    if (errno != EINPROGRESS) {
        return false;
    }
    if (WaitForSocket(socket.Descriptor(), POLLOUT, deadline) <= 0) {
        return false;
    }
    // Writability only means the attempt ended; SO_ERROR holds its outcome, and 0 means connected.
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(socket.Descriptor(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// Tries the addresses in the resolver's order; the socket is non-blocking so
// that no connect outlasts the deadline.
Socket Connect(const HttpTarget& target, SteadyTime deadline) {
    // Empty when resolution failed or missed the deadline; the loop then does not run.
    const AddrInfoList addresses = Resolve(target, deadline);
    for (const addrinfo* a = addresses.get(); a != nullptr; a = a->ai_next) {
        Socket socket(
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        // A socket that could not be created or connected moves the loop on to the next address.
        if (socket.Ok() && ConnectTo(socket, *a, deadline)) {
            return socket;
        }
        // Once the deadline has passed, the remaining addresses are not tried.
        if (SteadyClock::now() >= deadline) {
            break;
        }
    }
    return {};
}

// For Host "h" and Path "/a" this gives "GET /a HTTP/1.0\r\nHost: h\r\n" followed by the fixed
// headers. "Connection: close" makes the server end the reply by closing, which ReceiveReply takes
// as the end.
std::string BuildRequest(const HttpTarget& target, std::string_view userAgent) {
    std::string request;
    request.append("GET ").append(target.Path).append(" HTTP/1.0\r\n");
    request.append("Host: ").append(target.Host).append("\r\n");
    request.append("Accept: */*\r\n");
    request.append("User-Agent: ").append(userAgent).append("\r\n");
    request.append("Connection: close\r\n\r\n");
    return request;
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE. EINTR retries at once, EAGAIN waits for writability until the
// deadline, and anything else fails.
bool SendAll(const Socket& socket, std::string_view bytes, SteadyTime deadline) {
    while (!bytes.empty()) {
        const ssize_t sent = send(socket.Descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                   WaitForSocket(socket.Descriptor(), POLLOUT, deadline) > 0) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

// Reads until the peer closes, an error, a full buffer or a deadline: the
// first byte must come by firstReply, the rest by whole. Returns the count.
std::size_t ReceiveReply(const Socket& socket, std::span<char> buffer, SteadyTime firstReply,
                         SteadyTime whole) {
    std::size_t received = 0;
    while (received < buffer.size()) {
        // Only the wait for the first byte uses the shorter firstReply bound; each later read uses
        // the whole-call deadline.
        const SteadyTime deadline = received == 0 ? firstReply : whole;
        if (WaitForSocket(socket.Descriptor(), POLLIN, deadline) <= 0) {
            break;
        }
        const ssize_t count =
            recv(socket.Descriptor(), buffer.data() + received, buffer.size() - received, 0);
        if (count > 0) {
            received += static_cast<std::size_t>(count);
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            break;
        }
    }
    return received;
}

// Strips only the space character, not tabs, CR or LF. Empty or all-space text gives the empty
// view.
std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// For the body " 42 \r\n", the trim leaves "42 \r\n", because the last non-space is the '\n', and
// the cut to three characters gives "42 ".
std::string ReplyText(std::string_view reply) {
    // With no zero byte, find returns npos and substr keeps the whole reply.
    reply = reply.substr(0, reply.find('\0'));
    const std::size_t head = reply.find(kBlankLine);
    // No blank line was received, for example because the header filled the whole buffer, so there
    // is no body to return.
    if (head == std::string_view::npos) {
        return {};
    }
    std::string_view body = reply.substr(head + kBlankLine.size());
    // A second blank line ends the body; without one the body runs to the end of the received
    // bytes.
    body = body.substr(0, body.find(kBlankLine));
    return std::string(TrimSpaces(body).substr(0, kReplyTextLength));
}

}  // namespace

// Only the leading spaces and tabs are skipped here before ReadConfigInteger reads the rest. Blank
// or empty text returns 0 without calling it.
std::int32_t ReadDecimal(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return 0;
    }
    return ReadConfigInteger(text.substr(first));
}

std::optional<HttpTarget> SplitHttpUrl(std::string_view url) {
    const std::size_t schemeEnd = url.find(kSchemeEnd);
    if (schemeEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t authority = schemeEnd + kSchemeEnd.size();
    const std::size_t slash = url.find('/', authority);
    const std::size_t at = url.find('@', authority);
    // An '@' after the first slash belongs to the path and does not move the host start.
    const std::size_t hostStart = (at != std::string_view::npos && at < slash) ? at + 1 : authority;
    const std::size_t hostEnd = std::min(url.find_first_of(":/", hostStart), url.size());

    HttpTarget target;
    target.Host = std::string(url.substr(hostStart, hostEnd - hostStart));
    if (hostEnd < url.size() && url[hostEnd] == ':') {
        const std::string_view portText = url.substr(hostEnd + 1, slash - (hostEnd + 1));
        if (!portText.empty()) {
            target.Port = ReadDecimal(portText);
        }
    }
    // With no slash the path becomes "/". Only the part from '?' on is dropped.
    std::string_view path = slash == std::string_view::npos ? "" : url.substr(slash + 1);
    target.Path = "/" + std::string(path.substr(0, path.find('?')));

    // ReadDecimal gives 0 for a port text without digits, such as "h:x", so such a URL is rejected
    // here.
    if (target.Host.empty() || target.Port < 1 || target.Port > kHighestPort) {
        return std::nullopt;
    }
    return target;
}

std::string HttpGetText(std::string_view url, std::string_view userAgent,
                        const HttpTimeouts& timeouts) {
    // One deadline, taken before any work, bounds parsing, look-up, connect, send and receive
    // together.
    const SteadyTime whole = SteadyClock::now() + timeouts.Whole;
    const std::optional<HttpTarget> target = SplitHttpUrl(url);
    if (!target) {
        return {};
    }
    const Socket socket = Connect(*target, whole);
    if (!socket.Ok()) {
        return {};
    }
    const std::string request =
        BuildRequest(*target, userAgent.empty() ? kDefaultUserAgent : userAgent);
    if (!SendAll(socket, request, whole)) {
        return {};
    }
    // The first-reply bound is counted from after the request was sent, and it never reaches past
    // the whole-call deadline.
    const SteadyTime firstReply = std::min(whole, SteadyClock::now() + timeouts.FirstReply);
    // The buffer is zero-filled, but only the received count of bytes is handed on.
    std::array<char, kReplyBufferSize> buffer{};
    const std::size_t received = ReceiveReply(socket, buffer, firstReply, whole);
    return ReplyText(std::string_view(buffer.data(), received));
}

}  // namespace tarvik
