#include "bus/status_push/register_adapter.h"

#include "regmaps/controller/krx_endpoint_reg_map.h"

namespace nQelPellam100 {

void tStatusPushRegisterAdapter::globalDisable(tStatus2& status) { endpoint_.reg2004.writeDisable(1, status); }

void tStatusPushRegisterAdapter::globalEnable(tStatus2& status) { endpoint_.reg2004.writeEnable(1, status); }

u32 tStatusPushRegisterAdapter::getChannelCount(tStatus2& status) { return endpoint_.reg2000.readChannelCount(status); }

u32 tStatusPushRegisterAdapter::getEntriesPerChannel(tStatus2& status) {
  return endpoint_.reg2000.readEntriesPerChannel(status);
}

// A poll that timed out leaves the busy bit in the cache, where it would turn the reset into a start as well.
void tStatusPushRegisterAdapter::resetChannel(u32 channel, tStatus2& status) {
  endpoint_.reg2080Array.at(channel, status).setStart(0, status).writeStop(1, status, true);
}

void tStatusPushRegisterAdapter::startChannel(u32 channel, tStatus2& status) {
  endpoint_.reg2080Array.at(channel, status).writeStart(1, status, true);
}

bool tStatusPushRegisterAdapter::isChannelBusy(u32 channel, tStatus2& status) {
  return endpoint_.reg2080Array.at(channel, status).readStart(status) != 0;
}

void tStatusPushRegisterAdapter::programEntry(u32 channel, u32 entriesPerChannel, u32 index, u32 sizeCode, u32 address,
                                              tStatus2& status) {
  auto& entry = endpoint_.reg2400Array.at(channel * entriesPerChannel + index, status);
  entry.setSizeCode(sizeCode, status).writeAddress(address, status, true);
}

void tStatusPushRegisterAdapter::setBufferAddress(u32 high, u32 low, tStatus2& status) {
  endpoint_.reg200C.writeRegister(high, status);
  endpoint_.reg2008.writeRegister(low, status);
}

}  // namespace nQelPellam100
