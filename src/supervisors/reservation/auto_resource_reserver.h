#pragma once

#include <qel/resources/resource_pool.h>

#include "frame/device_codes.h"
#include "frame/rollback.h"
#include "supervisors/reservation/singular_reserver.h"

namespace nQelBaskel100 {

/// Reserves a resource that is a leaf pool itself, and gives it back if the status holds an error when the scope
/// ends. Otherwise the reservation passes to the caller, who ends it with `releaseToPool`.
template <class tResource>
class [[nodiscard]] tAutoResourceReserver {
 public:
  tAutoResourceReserver(tResource*& out, iResourceIdentifier& identifier, iRuntimeFacade* runtimeFacade,
                        tStatus2& status)
      : out_(out), identifier_(identifier), runtimeFacade_(runtimeFacade), status_(status) {
    if (status.isFatal()) return;
    if (tResourcePool* pool = tResourcePool::instance(status)) {
      resource_ = pool->reserveResource(identifier, runtimeFacade, status);
    }
    if (status.getCode() == kResourceNotFound || (!resource_ && status.isNotFatal())) {
      releaseStatus2(status);
      setTStatus2(status, kDeviceNotAvailable, {"tAutoResourceReserver", 75});
    }
    out = status.isFatal() ? nullptr : checkedCast<tResource>(resource_, status);
  }

  tAutoResourceReserver(const tAutoResourceReserver&) = delete;
  tAutoResourceReserver& operator=(const tAutoResourceReserver&) = delete;

  ~tAutoResourceReserver() {
    if (status_.isNotFatal() || !resource_) return;
    runDiscarded([&](tStatus2& step) { releaseToPool(identifier_, runtimeFacade_, step); });
    out_ = nullptr;
  }

 private:
  tResource*& out_;
  iResourcePool* resource_ = nullptr;
  iResourceIdentifier& identifier_;
  iRuntimeFacade* runtimeFacade_;
  const tStatus2& status_;
};

}  // namespace nQelBaskel100
