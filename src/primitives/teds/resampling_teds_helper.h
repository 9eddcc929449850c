#pragma once

#include "primitives/primitive.h"
#include "primitives/teds/teds_helper.h"

namespace nQelPellam100 {

class iPXIe8676_TedsRegMap;

/// The TEDS engine of the resampling modules. The driver registers it with its proxy, at the module-wide status word.
/// A task holds it as a resource, though the task's steps have nothing to do with it.
class tResamplingVibrex_TEDSHelper final : public tBaseTEDSHelper, public iHardwarePrimitive, public iTaskSteps {
 public:
  /// `interruptBit` is the number of its bit in that word: 5 on Morvik and Orlan, otherwise 3.
  tResamplingVibrex_TEDSHelper(iPXIe8676_TedsRegMap& registers, u32 interruptBit, bool simulated, tStatus2& status);

  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

 private:
  void enableInterrupt(tStatus2& status) override;
  void disableInterrupt(tStatus2& status) override;
  void selectPort(u32 port, tStatus2& status) override;
  void selectOperation(tOperation operation, tStatus2& status) override;
  void setByteCount(u32 count, tStatus2& status) override;
  void loadBytes(std::span<const u8> bytes, tStatus2& status) override;
  void startOperation(tStatus2& status) override;
  void fetchBytes(std::span<u8> bytes, tStatus2& status) override;
  bool hasSensorAnswered(tStatus2& status) override;

  iPXIe8676_TedsRegMap& registers_;
  const u32 interruptBit_;
};

}  // namespace nQelPellam100
