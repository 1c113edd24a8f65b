/*
 * Tests the client's socket against a listener in the same thread. Since one thread plays both
 * sides, a call that waits can only wait for what the other side has already done. The tests cover
 * data around a close, the reasons given for a failed connection, and a send too large for the
 * system's buffers.
 */
#include "platform/tcp_socket.h"

#include <gtest/gtest.h>

#include "support/tcp_listener.h"

namespace gf::platform {
namespace {

using Status = TcpSocket::Status;
constexpr std::chrono::seconds kPatience{60};

TEST(TcpSocket, ConnectsByNameAndKeepsWhatCameBeforeTheClose) {
  testing::TcpListener listener;
  TcpSocket socket("localhost", listener.port());
  socket.send("early");
  ASSERT_TRUE(socket.flush(kPatience)) << socket.error();
  {
    // The peer lives only in this block, so the connection closes right after its last write.
    testing::TcpPeer peer = listener.accept();
    EXPECT_EQ(peer.read(5), "early");
    EXPECT_EQ(socket.receive(), "");
    peer.write("last words");
  }

  // The close may arrive together with the data, and the text must still be handed over.
  std::string received;
  while (socket.status() == Status::connected) received += socket.receive(kPatience);
  EXPECT_EQ(received, "last words");
  EXPECT_EQ(socket.error(), "");
  // What is sent after the close is dropped and does not pile up.
  socket.send("late");
  EXPECT_EQ(socket.unsent_size(), 0U);
}

TEST(TcpSocket, SaysWhyItCouldNotConnect) {
  const testing::TcpListener listener(testing::TcpListener::Start::refusing);
  TcpSocket refused("127.0.0.1", listener.port());
  EXPECT_EQ(refused.connect(kPatience), Status::closed);
  EXPECT_EQ(refused.error(), "Connection refused");

  // An empty name already fails at the lookup, before any connection is tried.
  TcpSocket nameless("", listener.port());
  EXPECT_EQ(nameless.connect(kPatience), Status::closed);
  EXPECT_TRUE(nameless.error().starts_with("cannot look up")) << nameless.error();
}

TEST(TcpSocket, FinishesAPartialSendLater) {
  testing::TcpListener listener;
  TcpSocket socket("127.0.0.1", listener.port());
  testing::TcpPeer peer = listener.accept();

  std::string sent;
  // The peer does not read yet, so the buffers fill until 2 MiB are left over. Neighbouring blocks
  // differ in their filler, which would expose a lost or repeated one.
  for (char filler = 0; socket.unsent_size() < (2 << 20); ++filler) {
    const std::string block(100'003, filler);
    socket.send(block);
    sent += block;
  }

  std::string received;
  while (!socket.flush()) received += peer.read_available();
  received += peer.read(sent.size() - received.size());
  // Compared outside the macro, so a failure does not print megabytes.
  EXPECT_TRUE(received == sent);
}

}  // namespace
}  // namespace gf::platform
