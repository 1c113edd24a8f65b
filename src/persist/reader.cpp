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

void Reader::read_table(Table& table) {
  const std::uint32_t elements = in_.count();
  const std::uint32_t pairs = in_.count();
  if (elements > 0 || pairs > 0) luaH_resize(thread_, &table, elements, pairs);

  const TValue metatable = read();
  if (ttistable(&metatable)) table.metatable = hvalue(&metatable);
  for (std::uint32_t i = 0; i < elements; ++i) table.array[i] = read();
  for (std::uint32_t i = 0; i < pairs; ++i) read_pair(table);
}

void Reader::read_pair(Table& table) {
  const TValue key = read();
  const TValue value = read();
  if (ttisnil(&key) || ttisnil(&value)) return;  // a permanent that is no more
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
