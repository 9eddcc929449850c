#pragma once

#include "frame/sync.h"
#include "primitives/channels/module_list.h"

namespace nQelPellam100 {

class tKelvorAuxControlRegMap;

/// The pulse that a Kelvor module needs before its first user works, given once for all who overlap. The same block
/// measures the cold junction.
class tKelvorAdcBankPulseModule final : public iChannelModule {
 public:
  tKelvorAdcBankPulseModule(tKelvorAuxControlRegMap& block, tStatus2& status) : block_(block), lock_(status) {}
  ~tKelvorAdcBankPulseModule() override;

  /// Counts a user. The first gives the pulse and waits for its effect.
  void commit(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  /// One conversion, as a user of its own.
  i32 readColdJunction(tStatus2& status);

 private:
  tKelvorAuxControlRegMap& block_;
  tMutex lock_;
  u32 users_ = 0;
};

/// At most one use of the pulse module, so that its holder gives back exactly what it took.
class tKelvorPulseUse {
 public:
  void acquire(tKelvorAdcBankPulseModule& module, tStatus2& status);
  /// Runs under a status of its own.
  void release();

 private:
  tKelvorAdcBankPulseModule* module_ = nullptr;
};

}  // namespace nQelPellam100
