#pragma once

#include "primitives/teds/teds_helper.h"

namespace nQelPellam100 {

class tChannelInterfaceControlRegs;
class tTeds;

/// The older TEDS engine. It is one of the commands of the channel-interface block, whose primitive owns the helper
/// and serves its interrupt.
class tChannelInterfaceTEDSHelper final : public tBaseTEDSHelper {
 public:
  tChannelInterfaceTEDSHelper(tChannelInterfaceControlRegs& commands, tTeds& registers, bool simulated,
                              tStatus2& status);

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

  tChannelInterfaceControlRegs& commands_;
  tTeds& registers_;
};

}  // namespace nQelPellam100
