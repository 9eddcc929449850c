#pragma once

#include <array>

#include "bus/interrupts/handlers.h"

namespace nQelPellam100 {

class tKrxEndpointRegMap;

/// Spreads the timing controller's eleven status words over the engines' dispatchers. While it lives, the controller's
/// endpoint delivers those words at byte 0 of the status block.
class tKRX9InterruptDemultiplexer final : public iInterruptHandler {
 public:
  static constexpr u32 kAnalogInputPlace = 0;
  static constexpr u32 kOutputTimerPlace = 1;
  static constexpr u32 kFirstCounterPlace = 2;
  static constexpr u32 kGeneralPlace = 10;
  static constexpr u32 kPlaces = 11;

  tKRX9InterruptDemultiplexer(tKrxEndpointRegMap& endpoint, tStatus2& status);
  ~tKRX9InterruptDemultiplexer() override;

  /// Only while the proxy is detached. Null empties the place.
  void setHandler(u32 place, iInterruptHandler* handler) { handlers_[place] = handler; }

  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

 private:
  std::array<iInterruptHandler*, kPlaces> handlers_{};
  tKrxEndpointRegMap& endpoint_;
};

/// Makes an endpoint deliver its chip's status words at `byteOffset` of the status block.
void startInterruptDelivery(tKrxEndpointRegMap& endpoint, u32 byteOffset, tStatus2& status);
void stopInterruptDelivery(tKrxEndpointRegMap& endpoint, tStatus2& status);

}  // namespace nQelPellam100
