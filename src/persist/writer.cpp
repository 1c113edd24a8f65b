/*
 * Walks a graph of values and writes it as an image's body. A value seen before becomes a
 * reference, and a new table, closure or coroutine gets a number and joins a queue, which is
 * worked off in order instead of by recursion. Entries of weak tables wait until everything held
 * strongly has been written. Numbers follow the order of first mention and the reader counts
 * along, so moving an add or a write changes the format.
 */
#include <algorithm>
#include <cstring>

#include "persist/writer.h"

#include "persist/path.h"

namespace gf::persist {
namespace {

// The table's __mode; empty for an ordinary table.
std::string_view weakness(lua_State* thread, const Table& table) {
  const TValue* mode = fasttm(thread, table.metatable, TM_MODE);
  return mode != nullptr && ttisstring(mode) ? text_of(tsvalue(mode)) : "";
}

}  // namespace

std::string Writer::write_body(const TValue& root) {
  write(root);
  write_queued_contents();
  write_weak_entries();
  write_open_upvalues();
  out_.fixed(Sequel::End);

  // The externals and the number of objects are complete only now, yet they go first, because the
  // reader resolves the one and sizes its table by the other before it reads a value.
  ByteWriter body;
  body.natural(externals_.size());
  body.raw(external_list_.view());
  body.natural(objects_.size());
  body.raw(out_.view());
  return body.take();
}

void Writer::write(const TValue& value) {
  if (ttisnil(&value)) {
    out_.fixed(Tag::Nil);
  } else if (ttisboolean(&value)) {
    out_.fixed(bvalue(&value) ? Tag::True : Tag::False);
  } else if (ttisinteger(&value)) {
    out_.fixed(Tag::Integer);
    out_.integer(ivalue(&value));
  } else if (ttisfloat(&value)) {
    out_.fixed(Tag::Float);
    out_.fixed(fltvalue(&value));
  } else if (!iscollectable(&value) || !write_reference(gcvalue(&value))) {
    write_object(value);
  }
}

// The order of the tests matters. Strings come first, so one is written as text even if it is
// listed as a permanent. Externals come before tables and code, so the contents of a permanent are
// not walked.
void Writer::write_object(const TValue& value) {
  if (ttisstring(&value)) {
    objects_.add(gcvalue(&value));
    out_.fixed(Tag::String);
    out_.text(text_of(tsvalue(&value)));
  } else if (write_external(value)) {
    return;
  } else if (ttistable(&value)) {
    out_.fixed(Tag::Table);
    enqueue(gcvalue(&value));
  } else if (content_ == Content::Code) {
    write_code(value);
  } else {
    reject(value, fmt::format("a {} as data", ttypename(ttnov(&value))));
  }
}

bool Writer::write_reference(const void* identity) {
  const std::optional<std::uint32_t> number = objects_.find(identity);
  if (number) {
    out_.fixed(Tag::Reference);
    out_.natural(*number);
  }
  return number.has_value();
}

bool Writer::write_external(const TValue& value) {
  for (Table* names : {names_.permanents, names_.natives}) {
    if (const TValue* key = luaH_get(names, &value); !ttisnil(key)) {
      write_external(*key, names == names_.natives);
      return true;
    }
  }
  return false;
}

// An external is recognised by the address of its key's slot in the names table. So the key must
// be passed by reference from that table, not as a copy, and the table must not change during the
// write.
void Writer::write_external(const TValue& key, bool is_native) {
  std::optional<std::uint32_t> position = externals_.find(&key);
  if (!position) {
    position = externals_.add(&key);
    if (ttisinteger(&key)) {
      external_list_.fixed(ExternalKind::NumberedPermanent);
      external_list_.integer(ivalue(&key));
    } else if (ttisstring(&key)) {
      external_list_.fixed(is_native ? ExternalKind::Native : ExternalKind::NamedPermanent);
      external_list_.text(text_of(tsvalue(&key)));
    } else {
      script::fail("the key of a permanent must be a string or an integer");
    }
  }
  out_.fixed(Tag::External);
  out_.natural(*position);
}

void Writer::enqueue(GCObject* object) {
  objects_.add(object);
  queue_.push_back({object, current_});
}

void Writer::write_queued_contents() {
  while (written_ < queue_.size()) {
    current_ = written_++;
    // Taken out of the queue first, since writing the contents may grow the queue and move its
    // items.
    GCObject* object = queue_[current_].object;
    if (object->tt == LUA_TTABLE) {
      write_table(*gco2t(object));
    } else if (object->tt == LUA_TLCL) {
      write_upvalues(*gco2lcl(object));
    } else {
      write_coroutine(*gco2th(object));
    }
  }
}

// The array part keeps its size, gaps and all, so that `#` answers as it did.
void Writer::write_table(const Table& table) {
  const bool is_weak = !weakness(thread_, table).empty();
  std::uint32_t pairs = 0;
  if (!is_weak) for_each_pair(table, [&](const TValue&, const TValue&) { ++pairs; });
  // An array part of 7, nil, 9 without pairs gives 3, 0, the metatable, then 7, Nil, 9. A weak
  // table of that size gives 3, 0, its metatable and three Nils, and its entries follow later.
  out_.natural(table.sizearray);
  out_.natural(pairs);
  write(table.metatable != nullptr ? value_of(obj2gco(table.metatable)) : luaO_nilobject_);

  // Which entries of a weak table are alive is known only when all else has been written.
  for (unsigned i = 0; i < table.sizearray; ++i) {
    const TValue& element = table.array[i];
    write(is_weak ? luaO_nilobject_ : element);
    if (is_weak && !ttisnil(&element)) {
      weak_entries_.push_back({current_, integer_value(i + 1), element});
    }
  }
  for_each_pair(table, [&](const TValue& key, const TValue& value) {
    if (is_weak) return weak_entries_.push_back({current_, key, value});
    write(key);
    write(value);
  });
}

// Only the weak halves are asked about: with mode "k" the key decides, and with "kv" both must be
// kept.
bool Writer::is_alive(const Table& table, const TValue& key, const TValue& value) const {
  const std::string_view mode = weakness(thread_, table);
  return (mode.find('k') == std::string_view::npos || is_kept(key)) &&
         (mode.find('v') == std::string_view::npos || is_kept(value));
}

// Whether the value will be there after a load without the help of weak tables.
bool Writer::is_kept(const TValue& value) const {
  // Strings count as kept because the collector treats them as values and does not clear them from
  // weak tables.
  return !iscollectable(&value) || ttisstring(&value) || objects_.find(gcvalue(&value)) ||
         !ttisnil(luaH_get(names_.permanents, &value)) ||
         !ttisnil(luaH_get(names_.natives, &value));
}

// The strong half of one entry may be what keeps another alive, hence the rounds.
void Writer::write_weak_entries() {
  for (bool found_one = true; found_one;) {
    found_one = false;
    // The list is swapped out, so entries put back and those of weak tables met meanwhile gather
    // for the next round. Say a[x] = y and b[y] = z are weak by key and only x is kept: if b's
    // entry comes first, it waits until a's has written y. Once a round writes nothing, the rest
    // is left out.
    for (const WeakEntry& entry : std::exchange(weak_entries_, {})) {
      GCObject* table = queue_[entry.table].object;
      if (!is_alive(*gco2t(table), entry.key, entry.value)) {
        weak_entries_.push_back(entry);
        continue;
      }
      found_one = true;
      // Objects first mentioned by this entry get the weak table as their holder, and so does the
      // path in an error.
      current_ = entry.table;
      out_.fixed(Sequel::Late);
      write_reference(table);
      write(entry.key);
      write(entry.value);
      write_queued_contents();
    }
  }
}

void Writer::reject(const TValue& value, std::string_view what) const {
  // Goes from the value up through its holders to the root, then turns the chain round, as
  // describe_path starts at the root. A function in field f of a root table is reported at
  // value.f.
  std::vector<TValue> chain{value};
  for (std::uint32_t at = current_; at != kNoHolder; at = queue_[at].holder) {
    chain.push_back(value_of(queue_[at].object));
  }
  std::ranges::reverse(chain);
  script::fail("cannot save {}: {}", what, describe_path(chain));
}

}  // namespace gf::persist
