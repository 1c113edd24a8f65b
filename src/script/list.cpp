// Tables as lists.
//
// The scheduler's queues and wait lists are plain lists that games read and saves hold, so they
// must be exact at every moment, and each resume takes an entry out of the middle of one. Through
// the API that costs two calls an element. So, where the list lies in the table's array part,
// find() and remove() work on that array directly. Moving values within one table needs no write
// barrier, and neither does clearing one.
#include <lobject.h>
#include <ltable.h>

#include <algorithm>

#include "script/script.h"

namespace gf::script {
namespace {

// Null when some of the first `size` elements are in the hash part.
TValue* array_of(Table list, Integer size) {
  const auto* table = static_cast<const ::Table*>(list.identity());
  return size <= table->sizearray ? table->array : nullptr;
}

}  // namespace

// What storing nil under each key would do, without a walk through the keys.
void Table::clear() const {
  auto* table = static_cast<::Table*>(const_cast<void*>(identity()));
  std::for_each(table->array, table->array + table->sizearray,
                [](TValue& slot) { setnilvalue(&slot); });
  if (isdummy(table)) return;  // the shared empty node, which is never written
  std::for_each(gnode(table, 0), gnode(table, sizenode(table)),
                [](Node& node) { setnilvalue(gval(&node)); });
}

Integer Table::last_index() const {
  Integer last = 0;
  for (auto [key, value] : pairs()) {
    if (key.is_integer()) last = std::max(last, key.as<Integer>());
  }
  return last;
}

Integer Table::find(Table element, Integer from) const {
  const Integer last = size();
  if (from < 1 || from > last) return 0;
  if (const TValue* array = array_of(*this, last)) {
    const void* wanted = element.identity();
    const TValue* found = std::find_if(array + from - 1, array + last, [=](const TValue& held) {
      return held.value_.gc == wanted && ttistable(&held);
    });
    return found == array + last ? 0 : found - array + 1;
  }
  for (Integer i = from; i <= last; ++i) {
    const Scope scope(state());
    if (raw(i) == element) return i;
  }
  return 0;
}

void Table::insert(Integer position, Value element) const {
  const Integer last = size();
  if (position < 1 || position > last + 1) fail("position {} is outside the list", position);
  for (Integer i = last; i >= position; --i) {
    lua_rawgeti(thread(), slot(), i);
    lua_rawseti(thread(), slot(), i + 1);
  }
  raw_set(position, element);
}

void Table::remove(Integer position) const {
  const Integer last = size();
  if (position < 1 || position > last) fail("position {} is outside the list", position);
  if (TValue* array = array_of(*this, last)) {
    std::copy(array + position, array + last, array + position - 1);
  } else {
    for (Integer i = position; i < last; ++i) {
      lua_rawgeti(thread(), slot(), i + 1);
      lua_rawseti(thread(), slot(), i);
    }
  }
  raw_set(last, nil);
}

}  // namespace gf::script
