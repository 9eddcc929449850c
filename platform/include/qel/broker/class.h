#pragma once

#include <qel/broker/object.h>
#include <string_view>

namespace nQelLisk100 {

/// A registered class. Its instances live in memory of the platform allocator.
class tClass {
 public:
  using tCreate = tObject* (*)(i32& status);
  using tDelete = void (*)(tObject* object, i32& status);

  tClass(const tClass&) = delete;
  tClass& operator=(const tClass&) = delete;

  // Null and kClassNotFound when there is no such registration; the newest wins when there are several.
  static const tClass* forName(std::string_view name, i32& status);
  static const tClass* forID(tClassID id, i32& status);

  tObject* newInstance(i32& status) const { return create_(status); }
  void deleteInstance(tObject* object, i32& status) const { delete_(object, status); }
  tClassID getClassID() const { return id_; }

 protected:
  tClass(tCreate create, tDelete destroy, tClassID id) : create_(create), delete_(destroy), id_(id) {}
  ~tClass() = default;

 private:
  tCreate create_;
  tDelete delete_;
  tClassID id_;
};

/// Keeps a class registered for as long as it exists. The broker copies the name.
class tClassImplementation : public tClass {
 public:
  tClassImplementation(std::string_view name, tCreate create, tDelete destroy, tClassID id);
  ~tClassImplementation();
};

}  // namespace nQelLisk100
