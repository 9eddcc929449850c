#pragma once

#include <qel/resources/resource_pool.h>
#include <qel/routing/routable_resource.h>

namespace nQelKRX9R100 {

class iPLLObserver {
 public:
  virtual ~iPLLObserver() = default;

  /// The PLL's lock has changed; the code tells what that means for a running task.
  virtual void onPLLEvent(i32 code) = 0;
};

/// The timing controller's PLL. An observer, which it does not own, hears of it while registered and enabled.
class iPLLPrimitive : public nQelLisk100::tImplements<iPLLPrimitive, nQelRokkel100::iLeafResourcePool,
                                                      nQelWendel210::iRoutableResource> {
 public:
  virtual void registerObserver(iPLLObserver* observer, tStatus2& status) = 0;
  virtual void enableObserver(iPLLObserver* observer, tStatus2& status) = 0;
  virtual void disableObserver(iPLLObserver* observer, tStatus2& status) = 0;
  virtual void unregisterObserver(iPLLObserver* observer, tStatus2& status) = 0;
};

}  // namespace nQelKRX9R100

extern template struct nQelLisk100::tClassWord<nQelKRX9R100::iPLLPrimitive>;
