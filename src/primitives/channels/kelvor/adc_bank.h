#pragma once

#include "frame/sync.h"
#include "primitives/primitive.h"
#include "settings/records/kelvor_channel_data.h"

namespace nQelPellam100 {

class tKelvorAiConfigRegMap;

/// The one configuration bit of a bank of eight Kelvor converters. Several tasks may hold a bank.
class tKelvorAdcBankConfigPrimitive final : public iTaskSteps {
 public:
  static constexpr u32 kChannels = 8;

  /// All banks have their bit in one register, and so they have one lock.
  tKelvorAdcBankConfigPrimitive(tKelvorAiConfigRegMap& configuration, const tMutex& lock, u32 bank)
      : configuration_(configuration), lock_(lock), bank_(bank) {}

  /// kBadState for another bank's.
  void setSettings(const tWordPair& settings, tStatus2& status);

  void commit(tStatus2& status) override;

  /// Those of `channels` whose bank has changed since they were last asked for.
  u32 takeChangedChannels(u32 channels, tStatus2& status);

 private:
  tKelvorAiConfigRegMap& configuration_;
  const tMutex& lock_;
  const u32 bank_;
  u32 value_ = 0;
  u32 changedChannels_ = 0;
};

}  // namespace nQelPellam100
