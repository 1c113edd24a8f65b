// Builds the graph that a body describes (format.h), in the VM's own structures.
//
// The externals are resolved first, since that may run scripts. From then on no script runs and the
// collector is held still, so every new object stays unmarked and needs no write barrier. Each is
// anchored all the same, for the collection that the VM makes when memory runs out.
#pragma once

#include <string>
#include <vector>

#include "persist/bytes.h"
#include "persist/format.h"
#include "persist/persist.h"

#include "persist/internals.h"

namespace gf::persist {

class Reader {
 public:
  Reader(script::State state, std::string_view body, Content content)
      : state_(state), thread_(state.thread()), in_(body), content_(content) {}

  script::Value read_body(const Resolver& resolve);

 private:
  struct FormerOperation {
    TValue closure;
    std::uint32_t external;
  };

  // reader.cpp: data.
  void read_externals(const Resolver& resolve, script::Table keys, script::Table objects);
  TValue read() { return read(in_.fixed<Tag>()); }
  TValue read(Tag tag);
  TValue read_reference(int type);
  TValue& next_object();
  TValue keep(GCObject* object, TValue& place);
  void read_queued_contents();
  void read_table(Table& table);
  void restore_array_size(Table& table, std::uint32_t size);
  void read_pair(Table& table);
  void read_sequels();

  // code_reader.cpp: functions and coroutines.
  TValue read_code(Tag tag);
  Proto& read_prototype();
  LClosure& make_closure(Proto& prototype, TValue& place);
  TValue read_operation();
  void read_upvalues(LClosure& closure);
  UpVal& new_upvalue(LClosure& closure, int index);
  void read_coroutine(lua_State& coroutine);
  void read_frame(lua_State& coroutine, bool is_last);
  void read_open_upvalue();
  void finish_code(script::Table keys);

  script::State state_;
  lua_State* thread_;
  ByteReader in_;
  Content content_;

  // Tables on the stack, of which only the array parts are used.
  Table* external_keys_ = nullptr;
  Table* externals_ = nullptr;
  Table* objects_ = nullptr;
  std::uint32_t object_count_ = 0;

  std::vector<GCObject*> queue_;  // the objects with contents
  std::size_t filled_ = 0;        // how many of them have theirs
  std::vector<UpVal*> upvalues_;
  std::vector<FormerOperation> former_operations_;
};

}  // namespace gf::persist
