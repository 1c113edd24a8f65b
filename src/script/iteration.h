// Ranges over tables. Each step gives back the slots of the step before, those that the loop's body
// took included. Leaving the loop gives back nothing, so a value can be returned from inside it.
#pragma once

#include "script/transfer.h"

namespace gf::script {

struct End {};

// for (auto [key, value] : table.pairs())
class Pairs {
 public:
  struct Entry {
    Value key;
    Value value;
  };

  class Iterator {
   public:
    explicit Iterator(Table table) : table_(table), key_slot_(table.state().value(nil).slot()) {
      detail::reserve(table.thread());
      ++*this;
    }
    Entry operator*() const {
      const Values entry(table_.thread(), key_slot_, 2);
      return {entry[0], entry[1]};
    }
    void operator++() {
      lua_settop(table_.thread(), key_slot_);
      more_ = lua_next(table_.thread(), table_.slot()) != 0;
    }
    bool operator!=(End) const { return more_; }

   private:
    Table table_;
    int key_slot_;
    bool more_ = false;
  };

  explicit Pairs(Table table) : table_(table) {}
  Iterator begin() const { return Iterator(table_); }
  End end() const { return {}; }

 private:
  Table table_;
};

// for (Value element : list.elements()): from 1 up to the first nil, reading the list as it goes.
class Elements {
 public:
  class Iterator {
   public:
    explicit Iterator(Value list) : list_(list), base_(lua_gettop(list.thread())) { ++*this; }
    Value operator*() const { return {list_.thread(), base_ + 1, type_}; }
    void operator++() {
      lua_settop(list_.thread(), base_);
      type_ = list_[++index_].type();
    }
    bool operator!=(End) const { return type_ != Type::Nil; }

   private:
    Value list_;
    int base_;
    Integer index_ = 0;
    Type type_ = Type::Nil;
  };

  explicit Elements(Value list) : list_(list) {}
  Iterator begin() const { return Iterator(list_); }
  End end() const { return {}; }

 private:
  Value list_;
};

inline Pairs Table::pairs() const {
  return Pairs(*this);
}

inline Elements Value::elements() const {
  return Elements(*this);
}

}  // namespace gf::script
