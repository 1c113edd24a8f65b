#include "platform/tcp_socket.h"

#include <gtest/gtest.h>

#include "support/tcp_listener.h"

namespace gf::platform {
namespace {

using Status = TcpSocket::Status;
constexpr std::chrono::seconds patience{60};

TEST(TcpSocket, ConnectsByNameAndKeepsWhatCameBeforeTheClose) {
  test::TcpListener listener;
  TcpSocket socket("localhost", listener.port());
  socket.send("early");
  ASSERT_TRUE(socket.flush(patience)) << socket.error();
  {
    test::TcpPeer peer = listener.accept();
    EXPECT_EQ(peer.read(5), "early");
    EXPECT_EQ(socket.receive(), "");
    peer.write("last words");
  }

  std::string received;
  while (socket.status() == Status::connected) received += socket.receive(patience);
  EXPECT_EQ(received, "last words");
  EXPECT_EQ(socket.error(), "");
  socket.send("late");
  EXPECT_EQ(socket.unsent_size(), 0U);
}

TEST(TcpSocket, SaysWhyItCouldNotConnect) {
  const test::TcpListener listener(test::TcpListener::Start::refusing);
  TcpSocket refused("127.0.0.1", listener.port());
  EXPECT_EQ(refused.connect(patience), Status::closed);
  EXPECT_EQ(refused.error(), "Connection refused");

  TcpSocket nameless("", listener.port());
  EXPECT_EQ(nameless.connect(patience), Status::closed);
  EXPECT_TRUE(nameless.error().starts_with("cannot look up")) << nameless.error();
}

TEST(TcpSocket, FinishesAPartialSendLater) {
  test::TcpListener listener;
  TcpSocket socket("127.0.0.1", listener.port());
  test::TcpPeer peer = listener.accept();

  std::string sent;
  for (char filler = 0; socket.unsent_size() < (2 << 20); ++filler) {
    const std::string block(100'003, filler);
    socket.send(block);
    sent += block;
  }

  std::string received;
  while (!socket.flush()) received += peer.read_available();
  received += peer.read(sent.size() - received.size());
  EXPECT_TRUE(received == sent);
}

}  // namespace
}  // namespace gf::platform
