#include "script/vm_census.h"

#include <lobject.h>
#include <lstate.h>

#include <new>
#include <utility>

namespace gf::script {
namespace {

// A thread's block is its extra space followed by its state.
constexpr std::size_t kThreadBlockSize = LUA_EXTRASPACE + sizeof(lua_State);

lua_State* thread_in(void* block) {
  return reinterpret_cast<lua_State*>(static_cast<char*>(block) + LUA_EXTRASPACE);
}

}  // namespace

VmCensus::VmCensus(lua_State* thread, std::function<void(const void*)> on_new_code)
    : on_new_code_(std::move(on_new_code)), allocator_(lua_getallocf(thread, &allocator_data_)) {
  threads_.insert(G(thread)->mainthread);
  // Only tables and userdata have finalisers, so no thread is on the collector's other lists.
  for (GCObject* object = G(thread)->allgc; object != nullptr; object = object->next) {
    if (object->tt == LUA_TTHREAD) threads_.insert(gco2th(object));
  }
  lua_setallocf(thread, allocate, this);
}

// For a new object the VM passes its type in place of the old size.
void* VmCensus::allocate(void* self, void* block, std::size_t old_size, std::size_t new_size) {
  auto& census = *static_cast<VmCensus*>(self);
  if (block == nullptr && old_size == LUA_TTHREAD) return census.allocate_thread(new_size);
  if (block != nullptr && old_size == kThreadBlockSize) census.threads_.erase(thread_in(block));

  void* allocated = census.allocator_(census.allocator_data_, block, old_size, new_size);
  if (block == nullptr && old_size == LUA_TPROTO) census.on_new_code_(allocated);
  return allocated;
}

void* VmCensus::allocate_thread(std::size_t size) {
  void* block = allocator_(allocator_data_, nullptr, LUA_TTHREAD, size);
  try {
    if (block != nullptr) threads_.insert(thread_in(block));
    return block;
  } catch (const std::bad_alloc&) {
    return allocator_(allocator_data_, block, size, 0);
  }
}

}  // namespace gf::script
