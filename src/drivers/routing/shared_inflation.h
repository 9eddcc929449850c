#pragma once

#include "drivers/routing/families.h"
#include "frame/rollback.h"
#include "frame/static_object.h"
#include "frame/sync.h"

namespace nQelVarnel100 {

/// One of a family's two compressed data sets. It is inflated for the first reference and freed with the last, and
/// shared by all devices of the family in between. `tForm` has the type of the result and the library's two calls.
template <class tForm>
class tSharedInflation {
 public:
  explicit tSharedInflation(tRoutingFamily family) : family_(family), lock_(creationStatus_) {}
  ~tSharedInflation() {
    if (references_ > 0) runDiscarded([&](tStatus2& own) { tForm::cleanUp(data_, handle_, own); });
  }

  /// A family's instance, which exists from `build` at load to `destroy` at unload.
  static tSharedInflation& of(tRoutingFamily family) { return *instanceOf(family); }
  static void build(tRoutingFamily family) { instanceOf(family).construct(family); }
  static void destroy(tRoutingFamily family) { instanceOf(family).destroy(); }

  /// Holds no reference when it fails.
  void acquire(tStatus2& status) {
    mergeStatus(status, creationStatus_);
    const tLockGuard guard(lock_, status);
    if (!guard) return;
    if (references_ == 0) data_ = tForm::inflate(routingDataOf(family_), handle_, status);
    if (status.isNotFatal()) ++references_;
  }

  void release(tStatus2& status) {
    mergeStatus(status, creationStatus_);
    const tLockGuard guard(lock_, status);
    if (guard && references_ > 0 && --references_ == 0) tForm::cleanUp(data_, handle_, status);
  }

  /// For the holder of a reference.
  typename tForm::tData* get() const { return data_; }

 private:
  static tStaticObject<tSharedInflation>& instanceOf(tRoutingFamily family) {
    static constinit tStaticObject<tSharedInflation> instances[kRoutingFamilyCount];
    return instances[static_cast<size_t>(family)];
  }

  const tRoutingFamily family_;
  tStatus2 creationStatus_;
  tMutex lock_;
  typename tForm::tData* data_ = nullptr;
  void* handle_ = nullptr;
  u64 references_ = 0;
};

struct tTopographyForm {
  using tData = const tTopographyInformation;
  static tData* inflate(const tRoutingData& family, void*& handle, tStatus2& status);
  static void cleanUp(tData*& data, void*& handle, tStatus2& status);
};

struct tComponentForm {
  using tData = tComponentConfigurationNode;
  static tData* inflate(const tRoutingData& family, void*& handle, tStatus2& status);
  static void cleanUp(tData*& data, void*& handle, tStatus2& status);
};

using tSharedTopography = tSharedInflation<tTopographyForm>;
using tSharedComponents = tSharedInflation<tComponentForm>;

}  // namespace nQelVarnel100
