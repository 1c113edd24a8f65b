// Bytecode cannot be verified, so the checks in here and in code_check.cpp only catch mistakes and
// damage; they stop no attacker.
#include <lauxlib.h>

#include "persist/bytecode.h"
#include "persist/natives.h"
#include "persist/reader.h"

namespace gf::persist {
namespace {

// An upvalue's refcount is the number of closures holding it, and the VM frees a closed upvalue
// when the count reaches zero. Every store into upvals therefore goes through here.
void share(UpVal& upvalue, LClosure& closure, int index) {
  closure.upvals[index] = &upvalue;
  ++upvalue.refcount;
}

// The first match wins. An empty name matches nothing, so upvalues without debug names are not all
// bound to the same variable.
UpVal* upvalue_named(const TValue& function, std::string_view name) {
  if (!ttisLclosure(&function) || name.empty()) return nullptr;
  const LClosure& closure = *clLvalue(&function);
  for (int i = 0; i < closure.nupvalues; ++i) {
    if (text_of(closure.p->upvalues[i].name) == name) return closure.upvals[i];
  }
  return nullptr;
}

std::string describe_key(const TValue& key) {
  return ttisstring(&key) ? std::string(text_of(tsvalue(&key))) : std::to_string(ivalue(&key));
}

void reserve_up_to(lua_State& coroutine, std::ptrdiff_t slot) {
  const std::ptrdiff_t more = slot - (coroutine.top - coroutine.stack);
  // The VM also widens the current frame, whose size has to stay as it was saved.
  const std::ptrdiff_t frame_top = coroutine.ci->top - coroutine.stack;
  // Growing the stack can move it, which is why the frame's top is kept as an offset and turned
  // back into a pointer afterwards. With top at slot 5 and a wanted slot 12, room for 7 more is
  // requested.
  if (more > 0 && lua_checkstack(&coroutine, static_cast<int>(more)) == 0) {
    script::fail("there is no room for the stack of a saved coroutine");
  }
  coroutine.ci->top = coroutine.stack + frame_top;
}

// A lack of memory is raised in the thread that is reading: in the other, nothing would catch it.
void push_frame(lua_State* reading, lua_State& coroutine, const CallInfo& fields) {
  CallInfo* frame = luaM_new(reading, CallInfo);
  *frame = fields;
  frame->previous = coroutine.ci;
  frame->next = nullptr;
  coroutine.ci->next = frame;
  ++coroutine.nci;
  coroutine.ci = frame;
}

}  // namespace

TValue Reader::read_code(Tag tag) {
  switch (tag) {
    case Tag::Closure: {
      // Comes before the closure takes its place, because the writer numbers the prototype first
      // and later references depend on the same order.
      Proto& prototype = read_prototype();
      TValue& place = next_object();
      return keep(obj2gco(&make_closure(prototype, place)), place);
    }
    case Tag::Operation:
      return read_operation();
    case Tag::Coroutine: {
      // The VM's own way of making one, which also hands on the debug hook.
      const TValue coroutine = keep(obj2gco(lua_newthread(thread_)), next_object());
      lua_pop(thread_, 1);
      return coroutine;
    }
    case Tag::Wrapper: {
      // The coroutine is numbered before its wrapper, as in the writer.
      const TValue coroutine = read();
      if (!ttisthread(&coroutine)) damaged("a wrapper has no coroutine");
      TValue& place = next_object();
      CClosure* wrapper = luaF_newCclosure(thread_, 1);
      wrapper->f = wrapper_function();
      wrapper->upvalue[0] = coroutine;
      return place = value_of(obj2gco(wrapper));
    }
    default:
      damaged("a value is of no known kind");
  }
}

// Among the objects, a prototype is represented by the closure that loading it gave.
Proto& Reader::read_prototype() {
  // The tag either introduces new bytecode or refers back to a closure loaded earlier, whose
  // prototype is then shared instead of being loaded again.
  const auto tag = in_.fixed<Tag>();
  if (tag != Tag::Prototype) {
    const TValue loaded = read(tag);
    if (!ttisLclosure(&loaded)) damaged("a function has no code");
    return *clLvalue(&loaded)->p;
  }
  const std::string_view bytecode = in_.text();
  check_bytecode(bytecode);
  if (luaL_loadbufferx(thread_, bytecode.data(), bytecode.size(), "=image", "b") != LUA_OK) {
    damaged(lua_tostring(thread_, -1));
  }
  const TValue loaded = next_object() = thread_->top[-1];
  lua_pop(thread_, 1);
  return *clLvalue(&loaded)->p;
}

// The upvalue slots start out null; read_upvalues or read_operation has to fill each one before
// the closure can run.
LClosure& Reader::make_closure(Proto& prototype, TValue& place) {
  LClosure* closure = luaF_newLclosure(thread_, prototype.sizeupvalues);
  closure->p = &prototype;
  place = value_of(obj2gco(closure));
  return *closure;
}

// Keeps the running closure if its code equals the saved code. Otherwise the saved code is revived
// and tied to the running closure's upvalues by name, so that an interrupted call can finish with
// the code it began with.
TValue Reader::read_operation() {
  if (in_.fixed<Tag>() != Tag::External) damaged("an operation has no key");
  const std::uint32_t external = in_.index(externals_->sizearray);
  const TValue running = externals_->array[external];
  Proto& saved = read_prototype();
  std::vector<TValue> substitutes;
  // Read even if the running closure turns out to be usable, since the input has to advance past
  // them.
  for (int i = 0; i < saved.sizeupvalues; ++i) substitutes.push_back(read());

  TValue& place = next_object();
  if (ttisLclosure(&running) && same_code(saved, *clLvalue(&running)->p)) return place = running;

  LClosure& former = make_closure(saved, place);
  for (int i = 0; i < saved.sizeupvalues; ++i) {
    const std::string_view name = text_of(saved.upvalues[i].name);
    if (UpVal* upvalue = upvalue_named(running, name)) {
      // Shared, not copied: the former code and the running code see each other's assignments to
      // this variable.
      share(*upvalue, former, i);
    } else if (!ttisnil(&substitutes[i])) {
      *new_upvalue(former, i).v = substitutes[i];
    } else {
      // A nil substitute means that the writer found neither a named native nor an external table
      // in this upvalue, so only a running upvalue of the same name could have supplied it.
      script::fail("the saved call of '{}' cannot go on: it has changed, and no longer uses '{}'",
                   describe_key(external_keys_->array[external]), name);
    }
  }
  former_operations_.push_back({place, external});
  return place;
}

UpVal& Reader::new_upvalue(LClosure& closure, int index) {
  UpVal* upvalue = luaM_new(thread_, UpVal);
  upvalue->refcount = 0;
  // Pointing v at the upvalue's own value is what marks it as closed.
  upvalue->v = &upvalue->u.value;
  setnilvalue(upvalue->v);
  share(*upvalue, closure, index);
  return *upvalue;
}

void Reader::read_upvalues(LClosure& closure) {
  for (int i = 0; i < closure.nupvalues; ++i) {
    // Zero announces a new upvalue and n refers to number n - 1. If two closures share the first
    // upvalue, the first one reads 0 and its value, the second reads 1 and gets upvalues_[0].
    if (const std::uint32_t earlier = in_.index(upvalues_.size() + 1); earlier != 0) {
      share(*upvalues_[earlier - 1], closure, i);
    } else {
      UpVal& upvalue = new_upvalue(closure, i);
      // Listed before its value is read, because that value may itself lead to closures that refer
      // to this number.
      upvalues_.push_back(&upvalue);
      upvalue.u.value = read();
    }
  }
}

void Reader::read_coroutine(lua_State& coroutine) {
  const bool is_suspended = in_.fixed<std::uint8_t>() != 0;
  const std::uint32_t slots = in_.count();
  if (lua_checkstack(&coroutine, static_cast<int>(slots)) == 0) damaged("a stack is too large");
  for (std::uint32_t i = 0; i < slots; ++i) {
    const TValue value = read();
    *coroutine.top++ = value;
  }
  // A coroutine that has not started has only its function and arguments here, and one that has
  // ended has nothing; neither has frames to rebuild.
  if (!is_suspended) return;

  // Saved as a slot number, but kept by the VM as an offset in bytes. The values fill slots 1 to
  // slots, hence the bound of slots + 1; zero means no error function.
  coroutine.errfunc = in_.index(slots + 1) * sizeof(TValue);
  const std::uint32_t frames = in_.count();
  for (std::uint32_t i = 1; i <= frames; ++i) read_frame(coroutine, i == frames);
  if (frames == 0 || isLua(coroutine.ci)) damaged("a coroutine has not yielded");
  coroutine.status = LUA_YIELD;
}

void Reader::read_frame(lua_State& coroutine, bool is_last) {
  const auto in_use = static_cast<std::size_t>(coroutine.top - coroutine.stack);
  CallInfo frame{};
  frame.callstatus = static_cast<unsigned short>(in_.natural());
  frame.nresults = static_cast<short>(in_.integer());
  const std::uint32_t function = in_.index(in_use);
  const std::uint32_t top = in_.index(LUAI_MAXSTACK);
  // Must precede the pointers below, since growing may move the stack. Frames already linked are
  // corrected by the VM, but this one is not linked yet.
  reserve_up_to(coroutine, top);
  frame.func = coroutine.stack + function;
  frame.top = coroutine.stack + top;

  if (isLua(&frame)) {
    if (!ttisLclosure(frame.func)) damaged("a frame has no function");
    const Proto& prototype = *clLvalue(frame.func)->p;
    const std::uint32_t base = in_.index(in_use);
    const std::uint32_t position = in_.index(prototype.sizecode);
    check_frame(prototype, {function, base, top}, static_cast<int>(position));
    frame.u.l.base = coroutine.stack + base;
    // The VM keeps savedpc one past the current instruction: position 7 gives code + 8.
    frame.u.l.savedpc = prototype.code + position + 1;
  } else {
    frame.u.c.k = continuation_function(in_.fixed<Continuation>());
    frame.u.c.ctx = in_.integer();
    frame.extra = in_.index(in_use) * sizeof(TValue);
    frame.u.c.old_errfunc = in_.index(in_use) * sizeof(TValue);
    // Yielding moves the last frame's func to just below the yielded values and keeps the real
    // function's offset in extra. With top at slot 7 and two values yielded, func is slot 4,
    // whatever lies there.
    const TValue* native = is_last ? restorestack((&coroutine), frame.extra) : frame.func;
    if (!ttislcf(native) && !ttisCclosure(native)) damaged("a frame has no native function");
  }
  push_frame(thread_, coroutine, frame);
}

void Reader::read_open_upvalue() {
  UpVal& upvalue = *upvalues_[in_.index(upvalues_.size())];
  const TValue owner = read_reference(LUA_TTHREAD);
  lua_State& coroutine = *thvalue(&owner);
  TValue* slot = coroutine.stack + in_.index(coroutine.top - coroutine.stack);
  if (upisopen(&upvalue)) damaged("an upvalue is on two stacks");

  // The list runs from the top of the stack down.
  UpVal** link = &coroutine.openupval;
  while (*link != nullptr && (*link)->v > slot) link = &(*link)->u.open.next;
  // The open list's links share storage with the closed value, so the value now comes from the
  // stack slot alone. With slots 9 and 4 already open, slot 6 is linked between them.
  upvalue.v = slot;
  upvalue.u.open = {std::exchange(*link, &upvalue), /*touched=*/1};
  // The collector finds threads with open upvalues through this list; a thread outside it has
  // twups pointing to itself.
  if (!isintwups((&coroutine))) coroutine.twups = std::exchange(G(thread_)->twups, &coroutine);
}

// What must not happen for an image that turns out to be damaged.
void Reader::finish_code(script::Table keys) {
  for (GCObject* object : queue_) {
    // Finalisers are registered only now, so that abandoning a damaged image runs none of them.
    if (object->tt == LUA_TTABLE) luaC_checkfinalizer(thread_, object, gco2t(object)->metatable);
  }
  const script::Table formers = former_operations(state_);
  for (const FormerOperation& former : former_operations_) {
    *thread_->top++ = former.closure;
    // Externals count from 0, the keys table from 1. The entry made here maps the former closure
    // to its key, by which the writer recognises it when saving again.
    lua_rawgeti(thread_, keys.slot(), former.external + 1);
    lua_rawset(thread_, formers.slot());
  }
}

}  // namespace gf::persist
