#pragma once

#include <qel/broker/guid.h>

#include "accessories/detection/change_detection.h"
#include "accessories/detection/line_resolvers.h"
#include "accessories/eeprom/caching_eeprom.h"
#include "accessories/event_handler.h"
#include "accessories/link/communicator.h"
#include "frame/owned.h"

namespace nQelPellam100 {

class tDO;

/// The accessory primitives of one device, and the state that its supervisors share with the checking thread.
///
/// A driver builds it, adds `getChangeDetection()` to the interrupt proxy, calls `armChangeDetection` and
/// `pulseAccessoryControlLine`, and registers it with `tAccScalingCheckingThread`. Before deleting it, the driver
/// unregisters it and removes the interrupt handler.
class tAccessoryManager {
 public:
  /// The maps, the status push and the handler stay the driver's; `triggers` is optional. `statusPushBase` is the
  /// address of the digital-input block as the status push's endpoint sees it.
  tAccessoryManager(tDI& diMap, tDO& doMap, tBrdServices& boardServices, tTriggers* triggers,
                    tStatusPushMemoryManager& statusPush, u32 statusPushBase, u32 statusPushChannel,
                    iAccessoryEventHandler* eventHandler, const tGUID& deviceGUID, tStatus2& status);
  tAccessoryManager(const tAccessoryManager&) = delete;
  tAccessoryManager& operator=(const tAccessoryManager&) = delete;
  ~tAccessoryManager();

  void armChangeDetection(tStatus2& status);
  /// What the last `armChangeDetection` came to.
  bool isArmed() const { return armed_; }

  /// False after a power trip; true with or without an accessory.
  bool isPowerGood(tStatus2& status) const;
  /// Whether an accessory is plugged in and has power.
  bool isAccessoryUsable(tStatus2& status) const;

  /// The EEPROM image that the running task was configured with.
  void setExpectedImage(tConstBytes bytes, tStatus2& status);
  tSequence<u8> copyExpectedImage(tStatus2& status) const;

  void countChange(tStatus2& status);
  /// Answers even when the lock cannot be taken.
  i32 getChangeCount(tStatus2& status) const;

  tDI& getDI() const { return diMap_; }
  tDO& getDO() const { return doMap_; }
  // Only for a manager whose construction succeeded.
  tAccChangeDetectionPrimitive& getChangeDetection() const { return *changeDetection_; }
  iAccCommunicator& getCommunicator() const { return *communicator_; }
  tAccCachingEEPROMPrimitive& getCachingEEPROM() const { return *cachingEEPROM_; }
  iAccessoryEventHandler& getEventHandler() const { return *eventHandler_; }

 private:
  bool armed_ = false;
  tDI& diMap_;
  tDO& doMap_;
  tOwned<tAccChangeDetectionPrimitive> changeDetection_;
  tOwned<tAccCommunicatorPrimitive> communicator_;
  tOwned<iAccEEPROM> eeprom_;
  tOwned<tAccCachingEEPROMPrimitive> cachingEEPROM_;
  tOwned<tAccDetectionLineResolver> detectionResolver_;
  tOwned<tAccPowerTripLineResolver> powerTripResolver_;
  iAccessoryEventHandler* eventHandler_;
  u32 changeCount_ = 0;
  tSequence<u8> expectedImage_;
  tMutex lock_;  // of the two members above
};

/// Drives the accessory's control line low, high and low again, and sleeps 55 ms between the edges.
void pulseAccessoryControlLine(tAccessoryManager& manager, tStatus2& status);

}  // namespace nQelPellam100
