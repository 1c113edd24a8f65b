// Writes the body that format.h describes. It reads the VM's objects in place and makes none, so
// the collector does not run, and addresses stay what they are, from start to end.
#pragma once

#include <string>
#include <vector>

#include "persist/bytes.h"
#include "persist/format.h"
#include "persist/identity_map.h"
#include "persist/persist.h"

#include "persist/internals.h"

namespace gf::persist {

class Writer {
 public:
  // Tables from object to key or name.
  struct Names {
    Table* permanents;
    Table* natives;
    Table* former_operations;
  };

  Writer(lua_State* thread, Names names, Content content)
      : thread_(thread), names_(names), content_(content) {}

  std::string write_body(const TValue& root);

 private:
  static constexpr std::uint32_t kNoHolder = UINT32_MAX;

  // An object with contents, and the position in `queue_` of the one where it was first met.
  struct Queued {
    GCObject* object;
    std::uint32_t holder;
  };

  struct WeakEntry {
    std::uint32_t table;  // its position in `queue_`
    TValue key;
    TValue value;
  };

  // writer.cpp: data.
  void write(const TValue& value);
  void write_object(const TValue& value);
  bool write_reference(const void* identity);
  bool write_external(const TValue& value);
  void write_external(const TValue& key, bool is_native);
  void enqueue(GCObject* object);
  void write_queued_contents();
  void write_table(const Table& table);
  bool is_alive(const Table& table, const TValue& key, const TValue& value) const;
  bool is_kept(const TValue& value) const;
  void write_weak_entries();
  [[noreturn]] void reject(const TValue& value, std::string_view what) const;

  // code_writer.cpp: functions and coroutines.
  void write_code(const TValue& value);
  void write_prototype(const Proto& prototype);
  void write_operation(const LClosure& closure, const TValue& key);
  void write_upvalues(const LClosure& closure);
  void write_coroutine(const lua_State& coroutine);
  void write_slots(const lua_State& coroutine, const CallInfo& frame);
  void write_frame_function(const TValue& function);
  void write_frame(const lua_State& coroutine, const CallInfo& frame);
  void write_open_upvalues();

  lua_State* thread_;
  Names names_;
  Content content_;

  ByteWriter out_;
  ByteWriter external_list_;
  IdentityMap objects_;
  IdentityMap externals_;  // by the address of the key in its table of names
  IdentityMap upvalues_;

  std::vector<Queued> queue_;
  std::uint32_t written_ = 0;          // how many of `queue_` have their contents written
  std::uint32_t current_ = kNoHolder;  // the one whose contents are being written
  std::vector<WeakEntry> weak_entries_;
  std::vector<const lua_State*> suspended_;
};

}  // namespace gf::persist
