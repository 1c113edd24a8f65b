#include <algorithm>
#include <cmath>

#include "persist/natives.h"
#include "persist/reader.h"

namespace gf::persist {
namespace {

class CollectorPause {
 public:
  explicit CollectorPause(lua_State* thread)
      : running_(G(thread)->gcrunning), was_running_(std::exchange(running_, 0)) {}
  CollectorPause(const CollectorPause&) = delete;
  CollectorPause& operator=(const CollectorPause&) = delete;
  ~CollectorPause() { running_ = was_running_; }

 private:
  lu_byte& running_;
  lu_byte was_running_;
};

}  // namespace

script::Value Reader::read_body(const Resolver& resolve) {
  const script::Value result = state_.value(script::nil);
  const script::Scope scope(state_);

  const auto external_count = static_cast<int>(in_.count());
  const script::Table keys = state_.table(external_count);
  const script::Table externals = state_.table(external_count);
  external_keys_ = raw_table(keys);
  externals_ = raw_table(externals);
  read_externals(resolve, keys, externals);

  const CollectorPause pause(thread_);
  objects_ = raw_table(state_.table(static_cast<int>(in_.count())));
  const TValue root = read();
  read_queued_contents();
  read_sequels();
  if (content_ == Content::Code) finish_code(keys);

  thread_->ci->func[result.slot()] = root;
  return {thread_, result.slot(), static_cast<script::Type>(ttnov(&root))};
}

void Reader::read_externals(const Resolver& resolve, script::Table keys, script::Table objects) {
  const script::Table natives =
      content_ == Content::Code ? natives_by_name(state_) : state_.table();
  for (unsigned position = 1; position <= externals_->sizearray; ++position) {
    const script::Scope scope(state_);
    const auto kind = in_.fixed<ExternalKind>();
    if (kind > ExternalKind::Native) damaged("an external is of no known kind");
    const script::Value key = kind == ExternalKind::NumberedPermanent ? state_.value(in_.integer())
                                                                      : state_.value(in_.text());
    const script::Value object = kind == ExternalKind::Native ? natives.raw(key) : resolve(key);
    if (kind == ExternalKind::Native && object.is_nil()) {
      script::fail("the image needs the native '{}', which is not available", key.text());
    }
    keys.raw_set(position, key);
    objects.raw_set(position, object);
  }
}

TValue Reader::read(Tag tag) {
  TValue value = luaO_nilobject_;
  switch (tag) {
    case Tag::Nil:
      return value;
    case Tag::False:
    case Tag::True:
      setbvalue(&value, tag == Tag::True);
      return value;
    case Tag::Integer:
      return integer_value(in_.integer());
    case Tag::Float:
      setfltvalue(&value, in_.fixed<lua_Number>());
      return value;
    case Tag::String: {
      const std::string_view text = in_.text();
      TValue& place = next_object();
      return place = value_of(obj2gco(luaS_newlstr(thread_, text.data(), text.size())));
    }
    case Tag::Table: {
      TValue& place = next_object();
      return keep(obj2gco(luaH_new(thread_)), place);
    }
    case Tag::Reference:
      return objects_->array[in_.index(object_count_)];
    case Tag::External:
      return externals_->array[in_.index(externals_->sizearray)];
    default:
      if (content_ != Content::Code) script::fail("the image holds something other than data");
      return read_code(tag);
  }
}

// An object of this image, and so never one that existed before.
TValue Reader::read_reference(int type) {
  if (in_.fixed<Tag>() != Tag::Reference) damaged("a reference is missing");
  const TValue value = read(Tag::Reference);
  if (ttype(&value) != type) damaged("a reference is of the wrong type");
  return value;
}

TValue& Reader::next_object() {
  if (object_count_ == objects_->sizearray) damaged("it has too many objects");
  return objects_->array[object_count_++];
}

// Anchors an object whose contents are still to come.
TValue Reader::keep(GCObject* object, TValue& place) {
  place = value_of(object);
  queue_.push_back(object);
  return place;
}

void Reader::read_queued_contents() {
  while (filled_ < queue_.size()) {
    GCObject* object = queue_[filled_++];
    if (object->tt == LUA_TTABLE) {
      read_table(*gco2t(object));
    } else if (object->tt == LUA_TLCL) {
      read_upvalues(*gco2lcl(object));
    } else {
      read_coroutine(*gco2th(object));
    }
  }
}

// A table is sized from the counts that the image claims, so they are held to what the bytes that
// follow can fill: a byte for each element, two for each pair and one for the metatable. Even so,
// an element may be nil and a pair may repeat a key, and neither fills a slot. So both parts are
// sized ahead only up to a bound, and grow past it as values come; the array takes its written size
// once the pairs are read. Then a claim costs what its values cost, and one made of junk is
// refused before the rest of it is sized.
void Reader::read_table(Table& table) {
  constexpr std::uint32_t kMostAhead = 1U << 16;
  const std::uint32_t elements = in_.count();
  const std::uint32_t pairs = in_.count();
  if (std::uint64_t{elements} + 2 * std::uint64_t{pairs} + 1 > in_.left()) {
    damaged("a table claims more than the bytes that are left");
  }
  const std::uint32_t elements_ahead = std::min(elements, kMostAhead);
  const std::uint32_t pairs_ahead = std::min(pairs, kMostAhead);
  if (elements_ahead > 0 || pairs_ahead > 0) {
    luaH_resize(thread_, &table, elements_ahead, pairs_ahead);
  }

  const TValue metatable = read();
  if (ttistable(&metatable)) table.metatable = hvalue(&metatable);
  for (std::uint32_t i = 0; i < elements; ++i) {
    const TValue element = read();
    if (ttisnil(&element)) continue;
    if (i >= table.sizearray) {
      luaH_resizearray(thread_, &table, std::min(elements, std::max(i + 1, 2 * table.sizearray)));
    }
    table.array[i] = element;
  }
  for (std::uint32_t i = 0; i < pairs; ++i) read_pair(table);
  if (table.sizearray != elements) restore_array_size(table, elements);
}

// The array is short of its written size when its last elements are nil, and growing the pairs
// part sizes it anew; but `#` goes by the size that was written. The pairs part gets room for every
// key outside the array, so that putting them there grows nothing again.
void Reader::restore_array_size(Table& table, std::uint32_t size) {
  std::uint32_t outside = 0;
  for_each_pair(table, [&](const TValue&, const TValue&) { ++outside; });
  for (std::uint32_t i = size; i < table.sizearray; ++i)
    outside += ttisnil(&table.array[i]) ? 0 : 1;
  luaH_resize(thread_, &table, size, outside);
}

// No pair is written with nil in it; a key that reads as nil is a permanent that is no more.
void Reader::read_pair(Table& table) {
  const auto key_tag = in_.fixed<Tag>();
  const TValue key = read(key_tag);
  const auto value_tag = in_.fixed<Tag>();
  if (key_tag == Tag::Nil || value_tag == Tag::Nil) damaged("a pair holds nil");
  const TValue value = read(value_tag);
  if (ttisnil(&key) || ttisnil(&value)) return;
  if (ttisfloat(&key) && std::isnan(fltvalue(&key))) damaged("a key is not a number");
  TValue* place = luaH_set(thread_, &table, &key);
  setobj2t(thread_, place, &value);
  invalidateTMcache(&table);
}

void Reader::read_sequels() {
  for (auto sequel = in_.fixed<Sequel>(); sequel != Sequel::End; sequel = in_.fixed<Sequel>()) {
    if (sequel == Sequel::Late) {
      const TValue table = read_reference(LUA_TTABLE);
      read_pair(*hvalue(&table));
      read_queued_contents();
    } else if (sequel == Sequel::Open) {
      read_open_upvalue();
    } else {
      damaged("a section is of no known kind");
    }
  }
  if (!in_.at_end()) damaged("bytes follow its end");
}

}  // namespace gf::persist
