#pragma once

#include <lua.h>

#include <cstddef>
#include <functional>
#include <unordered_set>

namespace gf::script {

// Knows every coroutine of a VM, which the VM itself does not: it finds them by one walk over the
// whole heap, and from then on stands in front of the allocator to see them come and go. It must
// outlive the VM.
class VmCensus {
 public:
  // on_new_code is told the address of each function text that is compiled or loaded from now on.
  VmCensus(lua_State* thread, std::function<void(const void*)> on_new_code);
  VmCensus(const VmCensus&) = delete;
  VmCensus& operator=(const VmCensus&) = delete;

  // The main thread is among them. So are those that wait to be swept, whose stacks may point to
  // what has been freed already.
  const std::unordered_set<lua_State*>& threads() const { return threads_; }

 private:
  static void* allocate(void* self, void* block, std::size_t old_size, std::size_t new_size);
  void* allocate_thread(std::size_t size);

  std::unordered_set<lua_State*> threads_;
  std::function<void(const void*)> on_new_code_;
  void* allocator_data_ = nullptr;
  lua_Alloc allocator_;
};

}  // namespace gf::script
