#pragma once

namespace gf::engine {

// Owns the name of an OpenGL object, which must go before its context does.
class GlObject {
 public:
  using Make = void (*)(int count, unsigned* names);
  using DeleteMany = void (*)(int count, const unsigned* names);
  using DeleteOne = void (*)(unsigned name);

  GlObject(Make make, DeleteMany delete_many) : delete_many_(delete_many) { make(1, &name_); }
  GlObject(unsigned name, DeleteOne delete_one) : name_(name), delete_one_(delete_one) {}
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  ~GlObject() { delete_one_ != nullptr ? delete_one_(name_) : delete_many_(1, &name_); }

  unsigned name() const { return name_; }

 private:
  unsigned name_ = 0;
  DeleteMany delete_many_ = nullptr;
  DeleteOne delete_one_ = nullptr;
};

}  // namespace gf::engine
