/*
 * Hands the openers of `gfclient` and `network` to the script side. Opening `gfclient` fills its
 * exports and installs `pump`, which in each frame advances login, gate and reconnect timer in
 * that order and then flushes both clients.
 */
#include "net/modules.h"

#include "core/framework.h"
#include "net/client.h"
#include "net/gate.h"
#include "net/keep_alive.h"
#include "net/leaving.h"
#include "net/login.h"
#include "net/tcp_client.h"
#include "script/modules.h"

namespace gf::net {
namespace {

using script::State;

void pump(State state) {
  const Client& net = Client::of(state);
  poll_login(state);
  poll_gate(state);
  run_reconnect_timer(state);
  if (net.newclient) core::framework(state)["checkSendHeartBeat"]();

  // What the steps above have sent need not wait for the next frame.
  if (net.client) net.client->flush();
  if (net.newclient) net.newclient->flush();
}

void open_client(State state) {
  const script::Library gf = core::exports(state);
  define_login(gf);
  define_gate(gf);
  define_keep_alive(gf);
  define_leaving(gf);
  // `engine` is required at each call, so this line does not need it when the module opens.
  gf.define("GetOS", [](State in) { return in.require("engine")["GetOS"](); });
  core::add_frame_hook(state, "gfclient.pump", pump);
}

}  // namespace

void add_modules(State state) {
  script::add_module(state, "gfclient", open_client);
  script::add_module(state, "network", open_tcp_client);
}

}  // namespace gf::net
