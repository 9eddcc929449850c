#include "drivers/scanning/pradis_driver.h"

#include "frame/polling.h"
#include "storage/board/pradis_temperature_sensor.h"
#include "storage/buffer.h"
#include "storage/content/content_map.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tPradisDriver";

constexpr tScanningFamily kPradis{
    .modelCode = 0x8532,
    .storage = tMemoryLayout::kPradis,
    .routing = tRoutingFamily::kPradis,
    .storageRelease = tScanningFamily::kFirst,
    .releasesSinglePointFirst = true,
    .teardownReports = tScanningFamily::kNoFailure,
};

}  // namespace

tPradisDriver::tPradisDriver() : tImplements(kPradis) {}

void tPradisDriver::prepareModule(tStatus2& status) {
  storage_->attachTemperatureSensor(
      make<tPradisTemperatureSensorPrimitive>(status, module_->map.temperatureSensor, status));
  if (!simulated_) loadChannelTable(status);
}

// Nothing of the module's own is published without its stream.
void tPradisDriver::publishResources(tStatus2& status) {
  publishControllerResources(status);
  if (status.isNotFatal() && !hasKernelTransfer()) setTStatus2(status, kBadPointer, {kSource, 483});
  publishFamilyResources(status);
}

void tPradisDriver::loadChannelTable(tStatus2& status) {
  tSequence<u8> table = allocateBuffer(caps_->channelCount, status, {kSource, __LINE__});
  if (status.isFatal()) return;
  storage_->getEEPROM().readFieldById(kChannelBytesField, table, status);

  tPradisChannelTableRegs& port = module_->map.channelTable;
  for (u32 channel = 0; channel < table.size() && status.isNotFatal(); ++channel) {
    port.command.setData(table[channel], status).setChannel(channel, status).writeStrobe(1, status);
    pollUntil({.limit = 1_s}, status, [&] { return port.state.readBusy(status) == 0; });
  }
}

}  // namespace nQelVarnel100
