#include "drivers/output/quarro_driver.h"

#include "accessories/detection/change_detection.h"
#include "drivers/base/block_checks.h"
#include "drivers/base/control_codes.h"
#include "drivers/parts/controller_layout.h"
#include "primitives/output/quarro_channel.h"
#include "regmaps/controller/di.h"
#include "regmaps/controller/do.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tQuarroDriver";

constexpr tDeviceRegisterLayout kLayout = withDigitalIO(kControllerLayout);

constexpr u32 kChannelCount = 2;
constexpr tBits kUsedLines(5, 0);
constexpr u32 kEnableLines = 0b11;

/// The enable lines are the only ones driven, and start high: both amplifiers are off.
void initializeOutputs(tDO& outputs, tStatus2& status) {
  outputs.reg008.writeBits(kUsedLines, kEnableLines, status);
  outputs.reg004.writeRegister(kEnableLines, status);
  outputs.readStatusRegister(status);
}

}  // namespace

tQuarroDriver::tQuarroDriver() : tImplements(tRefusals{"tQuarroDriver", 456, 465, 474, 483}) {}

tQuarroDriver::~tQuarroDriver() { closeForDestruction(); }

void tQuarroDriver::attach(const tGUID& deviceGUID, tDeviceHandle deviceHandle, tStatus2& status) {
  tPXIe_VXDriver::attach(deviceGUID, deviceHandle, status);
  if (status.isNotFatal()) outputLock_.open(status);
}

void tQuarroDriver::addRegisterLayouts(tStatus2& status) { chipset_.addLayout(kLayout, status); }

void tQuarroDriver::createResources(tStatus2& status) {
  // There is no accessory; the fault lines have its change detection.
  const tAccessoryWiring wiring = tAccessoryWiring::onTimingController(chipset_, status);
  if (status.isFatal()) return;
  initializeOutputs(*wiring.digitalOutput, status);
  changeDetection_ = make<tAccChangeDetectionPrimitive>(status, *wiring.statusPush, *wiring.digitalInput,
                                                        wiring.triggers, *wiring.boardServices, wiring.detectionOffset,
                                                        wiring.statusPushChannel, status);

  channels_.reserveWithStatus(kChannelCount, status, {kSource, __LINE__});
  for (u32 number = 0; number < kChannelCount; ++number) {
    tQuarroChannelPrimitive* const channel = channels_.pushBack(
        make<tQuarroChannelPrimitive>(status, number, *wiring.digitalInput, *wiring.digitalOutput, outputLock_, status),
        status, {kSource, __LINE__});
    if (status.isFatal()) return;
    const auto line = static_cast<u8>(tQuarroChannelPrimitive::kFirstFaultLine + number);
    for (const tLineKind edge : {tLineKind::kPortLineRose, tLineKind::kPortLineFell}) {
      changeDetection_->registerResolver(line, edge, channel, status);
    }
  }

  chipset_.addInterruptHandler(changeDetection_.get(), wiring.interruptOffset, status);
  changeDetection_->arm(status);
}

void tQuarroDriver::createResourcePools(tStatus2& status) {
  addStoragePools(status);
  for (u32 number = 0; number < channels_.size(); ++number) {
    resources_.addExclusive({tResourceName::kPowerAmplifierPrim, number}, channels_[number], status);
  }
}

void tQuarroDriver::destroyResources(tStatus2& status) {
  chipset_.removeInterruptHandler(changeDetection_.get(), status);
  changeDetection_.reset();
  channels_.clear();
  storage_.reset();
}

void tQuarroDriver::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) {
  if (code == nDriverControl::kExchangeAmplifierLines) return exchangeLines({code, in, out}, status);
  tPXIe_VXDriver::control(code, in, out, status);
}

void tQuarroDriver::exchangeLines(const tControlRequest& request, tStatus2& status) {
  if (status.isFatal() || !checkState(status)) return;
  if (!require(request.out != nullptr && holds(request.in, 2 * sizeof(u32), status), {kSource, __LINE__}, status))
    return;
  if (!chipset_.hasBus()) {
    // A device can be open on a load failure alone.
    tPXIe_VXDriver::control(nDriverControl::kGetLoadFailure, nullptr, nullptr, status);
    setTStatus2(status, kBadPointer, {kSource, __LINE__});
    return;
  }

  tDO* const outputs = chipset_.bus().getDO(status);
  tDI* const inputs = chipset_.bus().getDI(status);
  u32 mask = 0;
  u32 value = 0;
  if (!request.read(status, mask, value)) return;
  if (mask != 0) {
    const tLockGuard guard(outputLock_, status);
    if (!guard) return;
    outputs->reg004.writeRegister((outputs->reg004.getRegister() & ~mask) | value, status);
  }
  request.write(status, inputs->refreshReg0x00(status));
}

}  // namespace nQelVarnel100
