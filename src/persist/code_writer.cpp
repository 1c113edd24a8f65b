#include "persist/bytecode.h"
#include "persist/natives.h"
#include "persist/writer.h"

#include <lundump.h>

namespace gf::persist {
namespace {

// The rest tell of hooks and finalisers, which are the running process's affair.
constexpr unsigned kSavedFlags =
    CIST_OAH | CIST_LUA | CIST_FRESH | CIST_YPCALL | CIST_TAIL | CIST_LEQ;

int append_to_string(lua_State* /*thread*/, const void* bytes, std::size_t size, void* string) {
  static_cast<std::string*>(string)->append(static_cast<const char*>(bytes), size);
  return 0;
}

bool is_wrapper(const TValue& value) {
  return ttisCclosure(&value) && clCvalue(&value)->f == wrapper_function() &&
         ttisthread(&clCvalue(&value)->upvalue[0]);
}

// What keeps a coroutine out of an image; null when nothing does.
const char* obstacle(const lua_State& coroutine) {
  if (&coroutine == coroutine.l_G->mainthread) return "the main thread";
  if (coroutine.status == LUA_OK && coroutine.ci != &coroutine.base_ci) {
    return "a running coroutine";
  }
  if (coroutine.status != LUA_YIELD) return nullptr;
  if (isLua(coroutine.ci)) return "a coroutine that a debug hook has suspended";
  for (const CallInfo* frame = coroutine.ci; frame != &coroutine.base_ci; frame = frame->previous) {
    if (!isLua(frame) && !continuation_name(frame->u.c.k)) {
      return "a coroutine that waits inside dofile or a foreign native function";
    }
  }
  return nullptr;
}

// The VM keeps some places on the stack as offsets in bytes.
std::uint64_t slot_at_offset(std::ptrdiff_t offset) {
  return static_cast<std::uint64_t>(offset) / sizeof(TValue);
}

}  // namespace

void Writer::write_code(const TValue& value) {
  if (ttisLclosure(&value)) {
    const LClosure& closure = *clLvalue(&value);
    const TValue* key = luaH_get(names_.former_operations, &value);
    if (!ttisnil(key)) return write_operation(closure, *key);
    out_.fixed(Tag::Closure);
    write_prototype(*closure.p);
    enqueue(gcvalue(&value));
  } else if (ttisthread(&value)) {
    if (const char* what = obstacle(*thvalue(&value))) reject(value, what);
    out_.fixed(Tag::Coroutine);
    enqueue(gcvalue(&value));
  } else if (is_wrapper(value)) {
    out_.fixed(Tag::Wrapper);
    write(clCvalue(&value)->upvalue[0]);
    objects_.add(gcvalue(&value));
  } else {
    reject(value, ttisfunction(&value) ? "a native function that has no name" : "a userdata");
  }
}

void Writer::write_prototype(const Proto& prototype) {
  if (write_reference(&prototype)) return;
  std::string bytecode;
  luaU_dump(thread_, &prototype, append_to_string, &bytecode, /*strip=*/0);
  out_.fixed(Tag::Prototype);
  out_.text(bytecode);
  objects_.add(&prototype);
}

void Writer::write_operation(const LClosure& closure, const TValue& key) {
  // Not the closure's own address: anywhere but in a frame, a permanent is just its key.
  const void* identity = &closure.p;
  if (write_reference(identity)) return;
  out_.fixed(Tag::Operation);
  write_external(key, /*is_native=*/false);
  write_prototype(*closure.p);
  for (int i = 0; i < closure.nupvalues; ++i) {
    const TValue& held = *closure.upvals[i]->v;
    // Not other operations: an update may remove one that this call no longer needs.
    if (const TValue* name = luaH_get(names_.natives, &held); !ttisnil(name)) {
      write_external(*name, /*is_native=*/true);
    } else if (!ttistable(&held) || !write_external(held)) {
      out_.fixed(Tag::Nil);
    }
  }
  objects_.add(identity);
}

void Writer::write_upvalues(const LClosure& closure) {
  for (int i = 0; i < closure.nupvalues; ++i) {
    const UpVal* upvalue = closure.upvals[i];
    if (const std::optional<std::uint32_t> number = upvalues_.find(upvalue)) {
      out_.natural(*number + 1);
    } else {
      upvalues_.add(upvalue);
      out_.natural(0);
      write(*upvalue->v);
    }
  }
}

void Writer::write_coroutine(const lua_State& coroutine) {
  const bool is_suspended = coroutine.status == LUA_YIELD;
  out_.fixed(is_suspended);
  if (!is_suspended) {
    // One that has not started holds its function. One that has ended, in any way, holds nothing.
    const TValue* first = coroutine.stack + 1;
    const TValue* end = coroutine.status == LUA_OK ? coroutine.top : first;
    out_.natural(end - first);
    for (const TValue* slot = first; slot != end; ++slot) write(*slot);
    return;
  }

  suspended_.push_back(&coroutine);
  std::vector<const CallInfo*> frames;
  for (const CallInfo* frame = &coroutine.base_ci; frame != coroutine.ci; frame = frame->next) {
    frames.push_back(frame->next);
  }
  out_.natural(coroutine.top - (coroutine.stack + 1));
  for (const TValue* slot = coroutine.stack + 1; slot < function_of(coroutine, *frames[0]);
       ++slot) {
    write(*slot);
  }
  for (const CallInfo* frame : frames) write_slots(coroutine, *frame);
  out_.natural(slot_at_offset(coroutine.errfunc));
  out_.natural(frames.size());
  for (const CallInfo* frame : frames) write_frame(coroutine, *frame);
}

// From the frame's function up to the next frame's.
void Writer::write_slots(const lua_State& coroutine, const CallInfo& frame) {
  const TValue* function = function_of(coroutine, frame);
  const TValue* end = &frame == coroutine.ci ? coroutine.top : function_of(coroutine, *frame.next);
  write_frame_function(*function);
  for (const TValue* slot = function + 1; slot < end; ++slot) {
    const bool is_register = isLua(&frame) && slot >= frame.u.l.base && slot < frame.top;
    const bool is_stale =
        is_register && !is_register_in_use(*clLvalue(function)->p, position_of(frame),
                                           static_cast<int>(slot - frame.u.l.base));
    write(is_stale ? luaO_nilobject_ : *slot);
  }
}

// A frame needs the very function that it runs, not whatever bears that function's key later on.
void Writer::write_frame_function(const TValue& function) {
  const bool is_script = ttisLclosure(&function);
  const TValue* key = luaH_get(is_script ? names_.permanents : names_.natives, &function);
  if (ttisnil(key)) {
    write(function);
  } else if (is_script) {
    write_operation(*clLvalue(&function), *key);
  } else {
    write_external(*key, /*is_native=*/true);
  }
}

void Writer::write_frame(const lua_State& coroutine, const CallInfo& frame) {
  out_.natural(frame.callstatus & kSavedFlags);
  out_.integer(frame.nresults);
  out_.natural(frame.func - coroutine.stack);
  out_.natural(frame.top - coroutine.stack);
  if (isLua(&frame)) {
    out_.natural(frame.u.l.base - coroutine.stack);
    out_.natural(position_of(frame));
    return;
  }
  // The VM leaves the fields that do not apply to a frame as an earlier call had them.
  const bool is_protected = (frame.callstatus & CIST_YPCALL) != 0;
  out_.fixed(continuation_name(frame.u.c.k).value());
  out_.integer(frame.u.c.k != nullptr ? frame.u.c.ctx : 0);
  out_.natural(is_protected || &frame == coroutine.ci ? slot_at_offset(frame.extra) : 0);
  out_.natural(is_protected ? slot_at_offset(frame.u.c.old_errfunc) : 0);
}

// An upvalue that is open on a stack outside the image stays as it was written: closed.
void Writer::write_open_upvalues() {
  for (const lua_State* coroutine : suspended_) {
    for (const UpVal* open = coroutine->openupval; open != nullptr; open = open->u.open.next) {
      const std::optional<std::uint32_t> number = upvalues_.find(open);
      if (!number) continue;
      out_.fixed(Sequel::Open);
      out_.natural(*number);
      write_reference(coroutine);
      out_.natural(open->v - coroutine->stack);
    }
  }
}

}  // namespace gf::persist
