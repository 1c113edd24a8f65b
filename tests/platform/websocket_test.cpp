/*
 * Tests the WebSocket client against a server written separately, which can also misbehave. Most
 * tests give the server a function to run for each connection, let the client send, and compare
 * the list that events_of() gathers by polling. That function runs on the server's thread, so what
 * it captures by reference has to be declared before the server, whose destructor waits for the
 * thread. Other tests feed the URL parser or the framing directly, without a connection.
 */
#include "platform/websocket.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <future>

#include "net/websocket_server.h"
#include "support/process.h"

namespace gf::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::WebSocketPeer;
using testing::WebSocketServer;
using Opcode = WebSocketPeer::Opcode;

// Every event up to the last, and any that wrongly follows it.
std::vector<std::string> events_of(WebSocket& socket) {
  using Kind = WebSocket::Event::Kind;
  std::vector<std::string> events;
  bool ended = false;
  const auto take = [&] {
    socket.poll();
    while (const auto event = socket.take_event()) {
      // Stays true once set, so a message that wrongly follows the end cannot undo it.
      ended = ended || event->kind != Kind::Message;
      const char* label = event->kind == Kind::Closed ? "closed: " : "failed: ";
      events.push_back(event->kind == Kind::Message ? event->text : label + event->text);
    }
    return ended;
  };
  // When the end never comes, this gives up and the events so far are returned, which then fail
  // the caller's comparison.
  testing::eventually(take);
  // Sending on an ended socket must cause no event. The second take() would add one to the list.
  socket.send_text("after the end");
  take();
  return events;
}

// Closes in the proper way: it sends its Close and then waits for the client's, so the connection
// is not cut while the echo is under way. The client's first frame may be of any kind.
void echo_once(WebSocketPeer& peer) {
  const WebSocketPeer::Frame frame = peer.receive();
  peer.send(frame.opcode, frame.payload);
  peer.send(Opcode::Close, "");
  peer.receive(Opcode::Close);
}

TEST(WebSocketUrl, IsTakenApartOrRefused) {
  // A refused URL gives "", which no accepted one can, as the format always contains spaces.
  const auto parts = [](std::string_view text) -> std::string {
    const auto url = WebSocketUrl::parse(text);
    return url ? fmt::format("{} {} {} {}", url->secure, url->host, url->port, url->target) : "";
  };
  // The port defaults to 80 or 443 by scheme, a missing path becomes "/", and the part after '#'
  // is not sent.
  EXPECT_EQ(parts("ws://gate"), "false gate 80 /");
  EXPECT_EQ(parts("wss://gate?a=b:c#top"), "true gate 443 /?a=b:c");
  EXPECT_EQ(parts("ws://[::1]:9000/a/b"), "false ::1 9000 /a/b");
  for (const char* bad :
       {"gate:80", "http://gate", "ws://", "ws://:80", "ws://gate:", "ws://gate:65536",
        "ws://gate:8x", "ws://[::1", "ws://me@gate", "ws://gate/a\r\nHost: b"}) {
    EXPECT_EQ(parts(bad), "") << bad;
  }
  // A line break in the subprotocol would smuggle a header into the request, so the constructor
  // throws.
  EXPECT_THROW(WebSocket("ws://127.0.0.1", "a\r\nCookie: b"), std::invalid_argument);
}

TEST(WebSocket, JoinsFragmentsAnswersPingsAndReportsItsCloseOnceAndLast) {
  WebSocketServer server([](WebSocketPeer& peer) {
    peer.send_text(peer.request().substr(0, peer.request().find('\r')));
    peer.send_text(peer.receive(Opcode::Text));
    peer.send(Opcode::Binary, "frag", false);
    // A control frame may stand between the fragments of a message. The client has to answer it at
    // once and still join "frag" and "ments" into one text.
    peer.send(Opcode::Ping, "ping");
    peer.send(Opcode::More, "ments");
    // The next frame must be the Pong with the Ping's own payload, which is sent back as text to
    // show up among the events. Returning then ends the connection without a Close frame.
    peer.send_text(peer.receive(Opcode::Pong));
  });
  WebSocket socket(server.url() + "/path?query", "");
  // Sent before the connection is open, so the client has to keep it until after the handshake.
  socket.send_text("sent early");
  EXPECT_THAT(events_of(socket), ElementsAre("GET /path?query HTTP/1.1", "sent early", "fragments",
                                             "ping", "closed: "));
}

TEST(WebSocket, OneThatWasNeverEstablishedReportsNoClose) {
  WebSocketServer server(echo_once);
  server.set_upgrade(WebSocketServer::Upgrade::Decline);
  WebSocket declined(server.url(), "");
  EXPECT_THAT(events_of(declined), ElementsAre(AllOf(StartsWith("failed"), HasSubstr("declined"))));

  testing::TcpListener listener;
  WebSocket cut_off(fmt::format("ws://127.0.0.1:{}", listener.port()), "");
  // The accepted peer is not kept, so the connection ends before any answer to the handshake.
  listener.accept();
  EXPECT_THAT(events_of(cut_off), ElementsAre(StartsWith("failed")));
}

TEST(WebSocket, RefusesAServerThatChoosesASubprotocolThatWasNotOffered) {
  struct Case {
    const char* offered;
    const char* answered;  // "" for no header
    const char* failure;   // none when the connection opens
  };
  // Leaving an offer unanswered is allowed, but choosing something else is not. The last answer
  // contains a line break and so makes two headers, which are refused even though both name what
  // was offered.
  const Case cases[] = {
      {"game.v1", "game.v1", nullptr},
      {"game.v1", "", nullptr},
      {"", "", nullptr},
      {"", "game.v1", "the server chose the subprotocol 'game.v1', but none was offered"},
      {"game.v1", "game.v2",
       "the server chose the subprotocol 'game.v2', but 'game.v1' was offered"},
      {"game.v1", "game.v1, game.v2", "'game.v1, game.v2', but 'game.v1' was offered"},
      {"game.v1", "game.v1\r\nSec-WebSocket-Protocol: game.v1", "more than one subprotocol"},
  };
  WebSocketServer server(echo_once);
  for (const Case& one : cases) {
    // Even "" arrives as a value here, so the server never falls back to repeating the offer.
    server.answer_subprotocol(one.answered);
    WebSocket socket(server.url(), one.offered);
    socket.send_text("hello");
    if (one.failure == nullptr) {
      EXPECT_THAT(events_of(socket), ElementsAre("hello", "closed: ")) << one.answered;
    } else {
      EXPECT_THAT(events_of(socket),
                  ElementsAre(AllOf(StartsWith("failed: "), HasSubstr(one.failure))));
    }
  }
}

TEST(WebSocket, ARefusalWithAHugeBodyEndsTheHandshakeWithoutReservingIt) {
  WebSocketFraming framing(*WebSocketUrl::parse("ws://gate"), "");
  // The header announces 800 GB, but only 8 bytes follow. The handshake has to end on the
  // announced size alone.
  framing.feed("HTTP/1.1 403 Forbidden\r\nContent-Length: 800000000000\r\n\r\nthe body");
  EXPECT_TRUE(framing.has_ended());
  EXPECT_FALSE(framing.was_established());
  EXPECT_THAT(framing.error(), HasSubstr("limit"));
}

TEST(WebSocket, AMessageAboveTheLimitClosesTheConnection) {
  const auto too_long = AllOf(StartsWith("closed"), HasSubstr("limit"));
  WebSocketServer announcing([](WebSocketPeer& peer) {
    // The frame below is written by hand for this limit, so a changed limit must stop the build.
    static_assert(WebSocketFraming::kLongestMessage == 0x01000000);
    peer.send_text("before");
    // A final binary frame with an eight-byte length of 0x01000001, one more than the limit. No
    // payload follows, so the client must refuse it by the header. The explicit 10 is needed
    // because the text contains zero bytes.
    peer.write({"\x82\x7f\0\0\0\0\x01\0\0\x01", 10});
    // Keeps the connection open, so that it is the client that ends it.
    peer.drain();
  });
  WebSocket receiver(announcing.url(), "");
  EXPECT_THAT(events_of(receiver), ElementsAre("before", too_long));

  WebSocketServer server(echo_once);
  WebSocket sender(server.url(), "");
  // The limit also holds for what the client sends: one byte too many, and nothing is echoed.
  sender.send_binary(std::string(WebSocketFraming::kLongestMessage + 1, 'x'));
  EXPECT_THAT(events_of(sender), ElementsAre(too_long));
}

TEST(WebSocket, MessagesThatAreNotTakenEndTheConnectionPastTheLimit) {
  constexpr std::size_t kMost = WebSocketFraming::kMostWaitingMessages;
  // 0x82 is a final binary frame and 0x10 its size of 16.
  constexpr std::size_t kSent = kMost + kMost / 4;
  // The shortest that a game's server sends: an IV and a block.
  const std::string shortest_frame = "\x82\x10" + std::string(16, 'x');
  WebSocketServer server([&](WebSocketPeer& peer) {
    std::string flood;
    for (std::size_t i = 0; i < kSent; ++i) flood += shortest_frame;
    peer.write(flood);
    echo_once(peer);
  });
  const auto count_messages = [](const std::vector<std::string>& events) {
    return std::ranges::count(events, std::string(16, 'x'));
  };

  WebSocket taker(server.url(), "");
  taker.send_text("end");
  const std::vector<std::string> taken = events_of(taker);
  // More messages than the limit arrive in full, because the limit counts those that wait and this
  // client keeps taking them.
  EXPECT_EQ(count_messages(taken), kSent);
  EXPECT_THAT(taken.back(), "closed: ");

  WebSocket idler(server.url(), "");
  // Polls without taking anything. The count passes kMost when the closing event joins the waiting
  // messages.
  ASSERT_TRUE(testing::eventually([&] {
    idler.poll();
    return idler.event_count() > kMost;
  }));
  const std::vector<std::string> left = events_of(idler);
  // The messages up to the limit are still delivered, with the reason for the close after them.
  EXPECT_EQ(count_messages(left), kMost);
  EXPECT_THAT(left.back(), AllOf(StartsWith("closed: "), HasSubstr("more than 65536 messages")));
}

TEST(WebSocket, AServerThatPingsAndNeverReadsHasTheConnectionClosedPastTheLimit) {
  std::atomic<bool> client_gone = false;
  WebSocketServer server([&](WebSocketPeer& peer) {
    peer.send_text("before");
    // 0x7d is 125. The client owes a Pong for each Ping, and as the server never reads, the
    // answers pile up on the client's side until it gives up.
    const std::string ping = "\x89\x7d" + std::string(125, 'p');  // the longest that may be
    std::string pings;
    while (pings.size() < (1 << 20)) pings += ping;
    while (!client_gone) peer.write(pings);
  });
  WebSocket socket(server.url(), "");
  EXPECT_THAT(events_of(socket),
              ElementsAre("before", AllOf(StartsWith("closed: "),
                                          HasSubstr("more than 32 MiB waited to be sent"))));
  // write() does not report that the client has left, so only this flag ends the server's loop.
  // Without it the server's destructor would wait forever.
  client_gone = true;
}

TEST(WebSocket, NeverWaitsForAServerThatDoesNotRead) {
  const std::string message(WebSocketFraming::kLongestMessage, 'x');
  std::promise<void> may_read;
  WebSocketServer server([&](WebSocketPeer& peer) {
    peer.send_text("open");
    // The server reads nothing until the test allows it, so the client cannot get rid of its 16
    // MiB message yet.
    may_read.get_future().wait();
    peer.send_text(peer.receive(Opcode::Binary) == message ? "whole" : "damaged");
  });
  WebSocket socket(server.url(), "");
  socket.send_binary(message);
  // Takes the "open" message while the large one is still stuck. If poll() waited for the server
  // to read, the test would never reach set_value().
  testing::eventually([&] {
    socket.poll();
    return socket.take_event().has_value();
  });
  may_read.set_value();
  EXPECT_THAT(events_of(socket), ElementsAre("whole", "closed: "));
}

TEST(WebSocket, TlsChecksTheCertificateAndTheHost) {
  struct Case {
    const char* made_out_to;
    bool trusted;
    const char* host;
    const char* failure;
  };
  // The third certificate is right but no authority vouches for it. The last two are known to the
  // client but made out to another name, or to a name where the client asks for an address.
  const Case cases[] = {
      {"DNS:localhost", true, "localhost", nullptr},
      {"IP:127.0.0.1", true, "127.0.0.1", nullptr},
      {"DNS:localhost", false, "localhost", "self-signed certificate"},
      {"DNS:other.example", true, "localhost", "hostname mismatch"},
      {"DNS:localhost", true, "127.0.0.1", "IP address mismatch"},
  };
  // Larger than one TLS record, which holds at most 16 KiB, so the message takes at least seven.
  const std::string message(100'000, 'x');
  for (const Case& one : cases) {
    const testing::TempDir dir;
    const testing::TlsIdentity identity(one.made_out_to);
    dir.write("authority.pem", identity.certificate_pem());
    // OpenSSL takes its default authorities from this variable, so it must be set before the
    // socket is made. A self-signed certificate serves as its own authority.
    if (one.trusted) ::setenv("SSL_CERT_FILE", (dir / "authority.pem").c_str(), 1);
    {
      WebSocketServer server(echo_once, &identity);
      WebSocket socket(fmt::format("wss://{}:{}", one.host, server.port()), "");
      socket.send_binary(message);
      if (one.failure == nullptr) {
        EXPECT_THAT(events_of(socket), ElementsAre(message, "closed: "));
      } else {
        EXPECT_THAT(events_of(socket),
                    ElementsAre(std::string("failed: certificate refused: ") + one.failure));
        // The client refuses during the TLS handshake, so no request is read, and the server
        // counts one only after reading it whole.
        EXPECT_EQ(server.requests(), 0);
      }
    }
    ::unsetenv("SSL_CERT_FILE");
  }
}

}  // namespace
}  // namespace gf::platform
