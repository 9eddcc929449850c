#pragma once

#include <array>

#include "bus/interrupts/handlers.h"
#include "frame/sync.h"
#include "primitives/line_resolver.h"

namespace nQelPellam100 {

class tBrdServices;
class tDI;
class tStatusPushMemoryManager;
class tTriggers;

/// An edge in one of the two groups of lines: the 16 low lines and the 32 port lines.
enum class tLineKind : i32 { kLowLineRose, kLowLineFell, kPortLineRose, kPortLineFell };

/// The low line that is high while an accessory is plugged in.
inline constexpr u8 kDetectionLine = 0;
/// The port line that is high while accessory power is good.
inline constexpr u8 kPowerTripLine = 31;

/// Turns edges on the digital-input block's lines into calls of resolvers. The levels come from the status push.
class tAccChangeDetectionPrimitive final : public iInterruptHandler {
 public:
  tAccChangeDetectionPrimitive(tStatusPushMemoryManager& statusPush, tDI& diMap, tTriggers* triggers,
                               tBrdServices& boardServices, u32 statusPushBase, u32 statusPushChannel,
                               tStatus2& status);
  tAccChangeDetectionPrimitive(const tAccChangeDetectionPrimitive&) = delete;
  tAccChangeDetectionPrimitive& operator=(const tAccChangeDetectionPrimitive&) = delete;
  ~tAccChangeDetectionPrimitive() override;

  /// The first interrupt after `arm` reports the level of every port line, changed or not.
  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

  /// False, and disarmed, after a failure. Events that cannot be cleared are a failure without a code.
  bool arm(tStatus2& status);
  void disarm(tStatus2& status);

  /// The resolver is not owned, and starts enabled.
  void registerResolver(u8 line, tLineKind kind, iAccLineResolver* resolver, tStatus2& status);
  void unregisterResolver(const iAccLineResolver* resolver, tStatus2& status);
  void enableLine(u8 line, tLineKind kind, tStatus2& status);
  void disableLine(u8 line, tLineKind kind, tStatus2& status);

  // The detection input of the trigger block, where there is one. These take no lock.
  void suspendTriggerInput(tStatus2& status);
  void restoreTriggerInput(tStatus2& status);

 private:
  static constexpr u32 kKindCount = 4;
  static constexpr u32 kLowLineCount = 16;
  static constexpr u32 kPortLineCount = 32;

  struct tLineEntry {
    iAccLineResolver* resolver = nullptr;
    bool enabled = false;

    bool isActive() const { return resolver != nullptr && enabled; }
  };
  using tLineTable = std::array<tLineEntry, kPortLineCount>;
  /// The source lines at which an operation refuses its arguments.
  struct tRefusals {
    u32 badKind;
    u32 badLine;
  };

  tLineTable& tableOf(tLineKind kind) { return lineTables_[static_cast<u32>(kind)]; }
  void changeEntry(u8 line, tLineKind kind, tRefusals refusals, tStatus2& status, auto change);
  u32 maskOf(tLineKind kind);
  void writeMasks(tStatus2& status);
  void programStatusPush(tStatus2& status);
  void programTriggers(tStatus2& status);
  bool enableAndClearEvents(tStatus2& status);
  void resolve(u32 changed, u32 levels, tLineKind rose, tLineKind fell, tStatus2& status);

  tStatusPushMemoryManager& statusPush_;
  tDI& diMap_;
  tTriggers* triggers_;
  tBrdServices& boardServices_;
  u32 statusPushBase_;
  u32 statusPushChannel_;
  tSpinLock lock_;
  bool hasLastState_ = false;
  u16 lastLowLines_ = 0;
  u32 lastPortLines_ = 0;
  std::array<tLineTable, kKindCount> lineTables_{};
};

}  // namespace nQelPellam100
