/*
 * Passes each non-zero status word to the handler at its place, and switches an endpoint's
 * delivery of those words on and off. Delivery starts in the constructor and stops in the
 * destructor. A place without a handler is passed over.
 */
#include "bus/interrupts/demultiplexer.h"

#include "regmaps/controller/krx_endpoint_reg_map.h"

namespace nQelPellam100 {

tKRX9InterruptDemultiplexer::tKRX9InterruptDemultiplexer(tKrxEndpointRegMap& endpoint, tStatus2& status)
    : endpoint_(endpoint) {
  startInterruptDelivery(endpoint_, 0, status);
}

tKRX9InterruptDemultiplexer::~tKRX9InterruptDemultiplexer() {
  tStatus2 dropped;
  stopInterruptDelivery(endpoint_, dropped);
}

u32 tKRX9InterruptDemultiplexer::handleInterrupt(const u16* statusWords, tStatus2& status) {
  u32 result = 0;
  for (u32 place = 0; place < kPlaces; ++place) {
    if (statusWords[place] == 0 || handlers_[place] == nullptr) continue;
    // Keeps the last non-zero result, so a later handler's 0 does not erase it.
    if (const u32 handled = handlers_[place]->handleInterrupt(&statusWords[place], status)) result = handled;
  }
  return result;
}

void startInterruptDelivery(tKrxEndpointRegMap& endpoint, u32 byteOffset, tStatus2& status) {
  if (status.isFatal()) return;
  // The offset is set before reg2204 starts delivery, so that no words go to an old place.
  endpoint.reg2208.writeBits7To0(byteOffset, status);
  endpoint.reg2204.writeBit0(1, status, true);
  endpoint.readStatusRegister(status);
}

void stopInterruptDelivery(tKrxEndpointRegMap& endpoint, tStatus2& status) {
  if (status.isFatal()) return;
  endpoint.reg2204.writeBit1(1, status, true);
  endpoint.readStatusRegister(status);
}

}  // namespace nQelPellam100
