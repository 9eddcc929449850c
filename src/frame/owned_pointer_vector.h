#pragma once

#include "frame/owned.h"
#include "frame/sequence.h"

namespace nQelPellam100 {

/// A list that owns its objects and deletes them first to last. An imported library's objects bring their own deleter.
template <class T, class tDeleter = tPlatformDelete>
class tOwnedPointerVector {
 public:
  using tPointer = tOwning<T, tDeleter>;

  tOwnedPointerVector() = default;
  tOwnedPointerVector(const tOwnedPointerVector&) = delete;
  tOwnedPointerVector& operator=(const tOwnedPointerVector&) = delete;

  /// Takes the object whatever happens: under an error, or when there is no room, it is deleted and null is returned.
  T* pushBack(tPointer object, tStatus2& status, const tOrigin& origin) {
    objects_.reserve(size() + 1, status, origin);
    if (status.isFatal()) return nullptr;
    objects_.append(std::move(object));
    return objects_.back().get();
  }

  void reserveWithStatus(size_t count, tStatus2& status, const tOrigin& origin) {
    objects_.reserve(count, status, origin);
  }

  /// Back to the state of a new list, before the first destructor runs.
  void clear() { tSequence<tPointer>().swap(objects_); }

  size_t size() const { return objects_.size(); }
  bool empty() const { return objects_.empty(); }
  bool hasFailed() const { return objects_.hasFailed(); }

  T* operator[](size_t index) const { return objects_[index].get(); }
  T* back() const { return objects_.back().get(); }
  const tPointer* begin() const { return objects_.begin(); }
  const tPointer* end() const { return objects_.end(); }

 private:
  tSequence<tPointer> objects_;
};

}  // namespace nQelPellam100
