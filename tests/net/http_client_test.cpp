#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "net/http_client.h"
#include "net/loopback_server.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using SteadyClock = std::chrono::steady_clock;

// Scaled-down waits keep the failing paths quick; the real ones are covered
// once by the slow test below.
constexpr HttpTimeouts kShortWaits{.FirstReply = 1500ms, .Whole = 3000ms};

const std::string kOkHead = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

std::chrono::milliseconds Since(SteadyClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
}

// Replaces "{port}" in a URL template.
std::string WithPort(std::string text, int port) {
    const std::size_t at = text.find("{port}");
    if (at != std::string::npos) {
        text.replace(at, 6, std::to_string(port));
    }
    return text;
}

TEST(SplitHttpUrl, HostPortAndPath) {
    struct Case {
        const char* url;
        const char* host;
        int port;
        const char* path;
    };
    const Case cases[] = {
        {"http://H/files/x.dat", "H", 80, "/files/x.dat"},
        {"http://H:8080/a", "H", 8080, "/a"},
        {"http://H", "H", 80, "/"},
        {"http://H/", "H", 80, "/"},
        {"http://H:/a", "H", 80, "/a"},  // an empty port keeps 80
        {"http://H: 8080x/a", "H", 8080, "/a"},
        {"http://H/a/b?c/d", "H", 80, "/a/b"},
        {"http://H?q", "H?q", 80, "/"},  // only ":" and "/" end the host
        {"http://user:secret@H:81/a@b", "H", 81, "/a@b"},
        {"http://user@H", "H", 80, "/"},
        {"ftp://H/a", "H", 80, "/a"},  // the scheme is not checked
    };
    for (const Case& c : cases) {
        const std::optional<HttpTarget> target = SplitHttpUrl(c.url);
        ASSERT_TRUE(target.has_value()) << c.url;
        EXPECT_EQ(target->Host, c.host) << c.url;
        EXPECT_EQ(target->Port, c.port) << c.url;
        EXPECT_EQ(target->Path, c.path) << c.url;
    }
}

TEST(SplitHttpUrl, RefusesWhatCannotBeConnected) {
    for (const char* url : {"", "H/files/x.dat", "http://", "http:///a", "http://:80/a",
                            "http://H:0/", "http://H:65536/", "http://H:-80/", "http://H:x/"}) {
        EXPECT_FALSE(SplitHttpUrl(url).has_value()) << url;
    }
}

TEST(HttpGetText, SendsExactlyTheRequestBytes) {
    struct Case {
        const char* url;
        const char* agent;
        const char* request;
    };
    const Case cases[] = {
        {"http://127.0.0.1:{port}/files/x.dat", "",
         "GET /files/x.dat HTTP/1.0\r\nHost: 127.0.0.1\r\nAccept: */*\r\n"
         "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en)\r\n"
         "Connection: close\r\n\r\n"},
        {"http://localhost:{port}/a?version=280&lang=en", "Quorvane JPG to BMP 2.8",
         "GET /a HTTP/1.0\r\nHost: localhost\r\nAccept: */*\r\n"
         "User-Agent: Quorvane JPG to BMP 2.8\r\nConnection: close\r\n\r\n"},
        {"http://127.0.0.1:{port}", "A",
         "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\nAccept: */*\r\nUser-Agent: A\r\n"
         "Connection: close\r\n\r\n"},
        {"http://127.0.0.1:{port}?q=1", "A",
         "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\nAccept: */*\r\nUser-Agent: A\r\n"
         "Connection: close\r\n\r\n"},
        {"http://user:secret@127.0.0.1:{port}/files/tarvik.dat", "A",
         "GET /files/tarvik.dat HTTP/1.0\r\nHost: 127.0.0.1\r\nAccept: */*\r\nUser-Agent: A\r\n"
         "Connection: close\r\n\r\n"},
    };
    LoopbackServer server(LoopbackServer::Reply(kOkHead + "281"));
    ASSERT_NE(server.Port(), 0);
    for (const Case& c : cases) {
        const std::string url = WithPort(c.url, server.Port());
        EXPECT_EQ(HttpGetText(url, c.agent, kShortWaits), "281") << url;
        ASSERT_FALSE(server.Requests().empty());
        EXPECT_EQ(server.Requests().back(), c.request) << url;
    }
}

TEST(HttpGetText, ReadsTheFirstCharactersOfTheBody) {
    struct Case {
        const char* name;
        std::string reply;
        std::string text;
    };
    const std::string head2042 = "HTTP/1.0 200 OK\r\nX-Pad: " + std::string(2042 - 24, 'a');
    const std::vector<Case> cases = {
        {"blank, number, line break", kOkHead + " 281\r\n", "281"},
        {"a further digit", kOkHead + " 2812", "281"},
        {"two digits", kOkHead + "29", "29"},
        {"a tab is not a blank", kOkHead + "\t281", "\t28"},
        {"headers only", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n", ""},
        {"empty body", kOkHead, ""},
        {"blank line inside the body", kOkHead + "  \r\n\r\n281", ""},
        {"body cut at its blank line", kOkHead + "2\r\n\r\n81", "2"},
        {"error page read like any body", "HTTP/1.0 404 Not Found\r\n\r\n<html>", "<ht"},
        {"a zero byte ends the text",
         kOkHead + std::string("2\0"
                               "81",
                               4),
         "2"},
        {"body beyond 2048 bytes",
         "HTTP/1.0 200 OK\r\nX-Pad: " + std::string(2100, 'a') + "\r\n\r\n281", ""},
        {"body cut at byte 2048", head2042 + "\r\n\r\n281", "28"},
    };
    ASSERT_EQ(head2042.size(), 2042u);
    for (const Case& c : cases) {
        LoopbackServer server(LoopbackServer::Reply(c.reply));
        ASSERT_NE(server.Port(), 0);
        EXPECT_EQ(HttpGetText(server.Url("/files/tarvik.dat"), "", kShortWaits), c.text) << c.name;
    }
}

TEST(HttpGetText, SilentServerGivesEmptyAfterTheFirstReplyWait) {
    LoopbackServer server([](LoopbackServer::Connection& connection) {
        connection.ReadRequest();
        connection.HoldOpen();
    });
    ASSERT_NE(server.Port(), 0);
    const HttpTimeouts waits{.FirstReply = 500ms, .Whole = 5000ms};
    const auto start = SteadyClock::now();
    EXPECT_EQ(HttpGetText(server.Url("/files/tarvik.dat"), "", waits), "");
    EXPECT_GE(Since(start), waits.FirstReply);
    EXPECT_LT(Since(start), waits.Whole);
}

// A server that sends its reply a byte at a time and never closes is cut off
// at the bound of the whole call, and what arrived by then counts.
TEST(HttpGetText, TricklingServerIsCutOffAtTheWholeBound) {
    LoopbackServer server([](LoopbackServer::Connection& connection) {
        connection.ReadRequest();
        const std::string reply = kOkHead + " 281";
        for (char c : reply) {
            if (!connection.Pause(10ms) || !connection.Send(std::string_view(&c, 1))) {
                return;
            }
        }
        while (connection.Pause(10ms) && connection.Send(" ")) {
        }
    });
    ASSERT_NE(server.Port(), 0);
    const HttpTimeouts waits{.FirstReply = 1000ms, .Whole = 2000ms};
    const auto start = SteadyClock::now();
    EXPECT_EQ(HttpGetText(server.Url("/files/tarvik.dat"), "", waits), "281");
    EXPECT_GE(Since(start), waits.Whole - 50ms);
    EXPECT_LT(Since(start), waits.Whole + 2000ms);
}

// A close without a reply is noticed at once, whether the server resets the
// connection or closes it in order after reading the request.
TEST(HttpGetText, ServerClosingWithoutReplyGivesEmptyWithoutWaiting) {
    const LoopbackServer::Handler handlers[] = {
        [](LoopbackServer::Connection&) {},
        [](LoopbackServer::Connection& connection) { connection.ReadRequest(); },
    };
    for (const LoopbackServer::Handler& handler : handlers) {
        LoopbackServer server(handler);
        ASSERT_NE(server.Port(), 0);
        const auto start = SteadyClock::now();
        EXPECT_EQ(HttpGetText(server.Url("/files/tarvik.dat")), "");
        EXPECT_LT(Since(start), 5s);  // the reply wait is 10 s
    }
}

// The client reads its buffer's worth and closes: the server cannot push the
// rest of a huge reply into it.
TEST(HttpGetText, HugeReplyIsCutAtTheBuffer) {
    constexpr std::size_t kFloodBytes = 100 * 1024 * 1024;
    std::atomic<std::size_t> sent{0};
    std::promise<bool> peerGone;
    std::future<bool> flooded = peerGone.get_future();
    LoopbackServer server([&](LoopbackServer::Connection& connection) {
        connection.ReadRequest();
        bool open = connection.Send(kOkHead + "281");
        const std::string chunk(64 * 1024, 'x');
        while (open && sent < kFloodBytes) {
            open = connection.Send(chunk);
            sent += open ? chunk.size() : 0;
        }
        peerGone.set_value(!open);
    });
    ASSERT_NE(server.Port(), 0);
    const auto start = SteadyClock::now();
    EXPECT_EQ(HttpGetText(server.Url("/files/tarvik.dat")), "281");
    EXPECT_LT(Since(start), 6s);  // the whole bound is 12 s
    ASSERT_EQ(flooded.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(flooded.get()) << "the server never saw the client close";
    EXPECT_LT(sent.load(), kFloodBytes);
}

TEST(HttpGetText, RefusedConnectionGivesEmptyAtOnce) {
    const test::RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    const auto start = SteadyClock::now();
    EXPECT_EQ(HttpGetText(refusing.Url("/files/tarvik.dat")), "");
    EXPECT_LT(Since(start), 5s);
}

TEST(HttpGetText, UnknownHostOrNoUrlGivesEmpty) {
    // .invalid names never resolve.
    EXPECT_EQ(HttpGetText("http://no-such-host.invalid/files/tarvik.dat", "", kShortWaits), "");
    EXPECT_EQ(HttpGetText("", "", kShortWaits), "");
}

// The real ten-second wait for the first reply byte.
TEST(HttpGetTextSlow, SilentServerGivesEmptyAfterTenSeconds) {
    LoopbackServer server([](LoopbackServer::Connection& connection) {
        connection.ReadRequest();
        connection.HoldOpen();
    });
    ASSERT_NE(server.Port(), 0);
    const auto start = SteadyClock::now();
    EXPECT_EQ(HttpGetText(server.Url("/files/tarvik.dat")), "");
    EXPECT_GE(Since(start), 10s);
    EXPECT_LT(Since(start), 12s);
}

}  // namespace
}  // namespace tarvik
