#pragma once

#include <qel/broker/string.h>
#include "frame/class_instances.h"

#include <utility>

#include "supervisors/reservation/reserver.h"

namespace nQelBaskel100 {

/// For a primitive that is the task's own and comes from a factory, whose class the settings name. Only `unreserve`
/// destroys the two, as until then the primitive's peers may still call it.
template <class tFactory, class tPrimitive>
class tPrimitiveFactoryReserver final : public iReserver {
 public:
  /// The name is not owned, and is read at each `reserve`.
  explicit tPrimitiveFactoryReserver(const tString& factoryClassName) : factoryClassName_(factoryClassName) {}

  /// kBadCast for a class that is no such factory.
  void reserve(tStatus2& status) override {
    if (status.isFatal() || factory_ != nullptr) return;
    factory_ = newInstanceAs<tFactory>(tClass::forName(factoryClassName_.view(), status.word()), status.word());
    if (factory_ != nullptr) primitive_ = factory_->createPrimitive(status);
    if (status.isFatal()) unreserve(status);
  }

  /// Acts whatever the status holds.
  void unreserve(tStatus2& status) override {
    if (factory_ == nullptr) return;
    factory_->destroyPrimitive(primitive_);
    discardInstance(std::exchange(factory_, nullptr), status.word());
  }

  /// Null while nothing is reserved.
  tPrimitive* getPrimitive() const { return primitive_; }

 private:
  const tString& factoryClassName_;
  tFactory* factory_ = nullptr;
  tPrimitive* primitive_ = nullptr;
};

}  // namespace nQelBaskel100
