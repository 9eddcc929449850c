#include "drivers/base/accessory_port.h"

#include "accessories/accessory_manager.h"
#include "accessories/events/scaling_checking_thread.h"
#include "drivers/base/block_checks.h"
#include "drivers/base/chipset.h"
#include "drivers/base/control_codes.h"
#include "frame/device_codes.h"

namespace nQelVarnel100 {
namespace {

using namespace nDriverControl;

constexpr char kSource[] = "tPXIe_VXDriver";

/// A control code that moves bytes. Its input opens with a u16 address and a u32 count.
struct tTransferCode {
  static constexpr u32 kHeaderSize = 6;

  u32 code;
  /// Otherwise the bytes are those of the output block, even for a write.
  bool bytesFollowHeader;
  u32 headerLine;
  u32 bytesLine;
  void (*move)(tAccessoryManager& manager, u32 address, tBytes bytes, tStatus2& status);
};

template <auto kOperation>
void onEEPROM(tAccessoryManager& manager, u32 address, tBytes bytes, tStatus2& status) {
  (manager.getCachingEEPROM().*kOperation)(bytes, address, status);
}

template <auto kOperation>
void onLink(tAccessoryManager& manager, u32 address, tBytes bytes, tStatus2& status) {
  (manager.getCommunicator().*kOperation)(address, bytes, status);
}

constexpr tTransferCode kTransferCodes[] = {
    {kReadAccessoryEEPROM, false, 1276, 1283, onEEPROM<&tAccCachingEEPROMPrimitive::readThrough>},
    {kWriteAccessoryEEPROM, true, 1310, 1317, onEEPROM<&tAccCachingEEPROMPrimitive::writeThrough>},
    {kReadAccessoryRegisters, false, 1207, 1214, onLink<&iAccCommunicator::readRegisters>},
    {kWriteAccessoryRegisters, true, 1242, 1249, onLink<&iAccCommunicator::writeRegisters>},
    {kReadAccessoryCache, false, 1374, 1381, onEEPROM<&tAccCachingEEPROMPrimitive::read>},
    {kWriteAccessoryCache, false, 1344, 1351, onEEPROM<&tAccCachingEEPROMPrimitive::write>},
};

void transfer(tAccessoryManager* manager, const tTransferCode& row, const tControlRequest& request, tStatus2& status) {
  u16 address = 0;
  u32 count = 0;
  require(manager != nullptr && holds(request.in, row.kHeaderSize, status), {kSource, row.headerLine}, status);
  request.read(status, address, count);
  iControlParameterBlock* const block = row.bytesFollowHeader ? request.in : request.out;
  const u32 offset = row.bytesFollowHeader ? row.kHeaderSize : 0;
  if (!require(holds(block, u64{offset} + count, status), {kSource, row.bytesLine}, status)) return;
  row.move(*manager, address, bytesOf(*block, offset, count, status), status);
}

}  // namespace

tAccessoryWiring tAccessoryWiring::onTimingController(const tChipset& chipset, tStatus2& status) {
  tZorbelKRX9Bus& bus = chipset.bus();
  return {.digitalInput = bus.getDI(status),
          .digitalOutput = bus.getDO(status),
          .boardServices = bus.getBrdServices(status),
          .triggers = bus.getTriggers(status),
          .statusPush = bus.getStatusPushManager(status),
          .detectionOffset = nControllerBlocks::kDigitalInput.base,
          .statusPushChannel = 6,
          .interruptOffset = 12};
}

tAccessoryPort::tAccessoryPort(tChipset& chipset) : chipset_(chipset) {}
tAccessoryPort::~tAccessoryPort() = default;

void tAccessoryPort::bringUp(const tAccessoryWiring& wiring, iAccessoryEventHandler* handler, tStatus2& status) {
  createManager(wiring, handler, status);
  start(status);
  registerWithThread(status);
}

void tAccessoryPort::createManager(const tAccessoryWiring& wiring, iAccessoryEventHandler* handler, tStatus2& status) {
  if (status.isFatal()) return;
  interruptOffset_ = wiring.interruptOffset;
  manager_ = make<tAccessoryManager>(status, *wiring.digitalInput, *wiring.digitalOutput, *wiring.boardServices,
                                     wiring.triggers, *wiring.statusPush, wiring.detectionOffset,
                                     wiring.statusPushChannel, handler, chipset_.bus().getDeviceGUID(), status);
}

void tAccessoryPort::start(tStatus2& status) {
  if (status.isFatal()) return;
  chipset_.addInterruptHandler(&manager_->getChangeDetection(), interruptOffset_, status);
  manager_->armChangeDetection(status);
  pulseAccessoryControlLine(*manager_, status);
}

void tAccessoryPort::registerWithThread(tStatus2& status) {
  if (status.isFatal() || chipset_.bus().isSimulated()) return;
  tAccScalingCheckingThread::registerDevice(chipset_.bus().getDeviceGUID(), manager_.get(), status);
  registered_ = status.isNotFatal();
}

void tAccessoryPort::shutDown(tStatus2& status) {
  if (std::exchange(registered_, false)) {
    runMerged(status, [&](tStatus2& step) {
      tAccScalingCheckingThread::unregisterDevice(chipset_.bus().getDeviceGUID(), step);
    });
  }
  if (manager_) chipset_.removeInterruptHandler(&manager_->getChangeDetection(), status);
  manager_.reset();
}

void tAccessoryPort::addTo(tResourceList& list, tStatus2& status) const {
  list.addUnreserved(tResourceName::kPXIe_VX_Accessory, manager_.get(), status);
}

void tAccessoryPort::selfTest(tStatus2& status) const {
  if (!manager_ || status.isFatal()) return;
  // An accessory that change detection cannot watch is as good as none.
  if (!manager_->isPowerGood(status) || (!manager_->isArmed() && manager_->getCommunicator().readLineStatus(status))) {
    setTStatus2(status, kAccessoryAbsent, {kSource, 1167});
  }
}

bool tAccessoryPort::serves(u32 code) { return code >= kReadAccessoryEEPROM && code <= kGetAccessoryLines; }

void tAccessoryPort::control(const tControlRequest& request, tStatus2& status) const {
  tAccessoryManager* const manager = manager_.get();
  for (const tTransferCode& row : kTransferCodes) {
    if (row.code == request.code) return transfer(manager, row, request, status);
  }
  if (request.code == kInvalidateAccessoryCache) {
    if (require(manager != nullptr, {kSource, 1427}, status)) manager->getCachingEEPROM().invalidate(status);
  } else if (request.code == kCommitAccessoryCache) {
    if (require(manager != nullptr, {kSource, 1404}, status)) manager->getCachingEEPROM().commit(status);
  } else if (require(manager != nullptr && holds(request.out, 2 * sizeof(u32), status), {kSource, 1450}, status)) {
    const u32 present = manager->getCommunicator().readLineStatus(status);
    request.write(status, present, u32{manager->isPowerGood(status)});
  }
}

}  // namespace nQelVarnel100
