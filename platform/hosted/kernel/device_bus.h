#pragma once

#include <qel/hrt/device.h>

#include <atomic>
#include <mutex>

#include "platform/hosted/kernel/hardware.h"

namespace hosted {

/// One slot of the machine's bus: a BAR in the physical address space and an interrupt line.
class tBusSlot {
 public:
  /// Without hardware the BAR cannot be mapped.
  tBusSlot(iHardware* hardware, u32 barSize);
  tBusSlot(const tBusSlot&) = delete;
  tBusSlot& operator=(const tBusSlot&) = delete;
  ~tBusSlot();

  iHardware* hardware() const { return hardware_; }
  u64 barAddress() const { return barAddress_; }
  u32 barSize() const { return barSize_; }

  void raiseInterrupt();
  /// False when the line is taken.
  bool connect(iInterruptCheckCallback& check, iInterruptServiceCallback& service);
  /// Waits for callbacks that run on another thread.
  void disconnect();
  bool isConnected() const;

  // With the hardware locked.
  void advanceTo(tTime time);
  /// Asks the hardware again when it is next due and whether its line is high.
  void refresh();
  bool hasInterruptToDeliver() const;
  /// Whether an interrupt is latched or the line high, whatever the callbacks' state.
  bool mayInterrupt() const;
  /// Gives up the lock while the callbacks run.
  void deliverInterrupt(std::unique_lock<std::recursive_mutex>& lock);

  /// The bus keeps its slots in the order of these, and their interrupts in the order of the second.
  tTime due() const { return due_; }
  u64 sequence() const { return sequence_; }

 private:
  iHardware* const hardware_;
  const u32 barSize_;
  u64 barAddress_;
  const u64 sequence_;
  tTime due_ = kNever;
  iInterruptCheckCallback* check_ = nullptr;
  iInterruptServiceCallback* service_ = nullptr;
  std::atomic<bool> raised_ = false;
  std::atomic<bool> inService_ = false;
  // An unclaimed line is left alone until the hardware is next advanced: this holds the bus's round of advancing then,
  // or 0.
  std::atomic<u64> unclaimedIn_ = 0;
};

/// What another driver is given of a BAR (a mapped-IO window) depends on the mapping of those registers: while the
/// holder lives, removing a mapping that covers the range is a violation, and so is a range over registers not mapped.
/// A range outside every BAR lies in memory that stands in for a simulated device's registers.
void holdDeviceRange(const void* holder, u64 address, u64 length);
void releaseDeviceRange(const void* holder);
/// Memory that goes away must hold no range that is still held.
void checkMemoryRelease(const void* memory, u64 length);

// The whole bus, for the scheduler.
tTime nextHardwareEvent();
void advanceHardware(tTime time);
bool isInterruptPending();
void deliverInterrupts();

}  // namespace hosted
