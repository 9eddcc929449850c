#include "drivers/resampling/resampling_driver.h"

#include "frame/driver_parameters.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tResamplingVibrexDriver";

}  // namespace

void tResamplingVibrexDriver::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out,
                                      tStatus2& status) {
  if (code != nDriverControl::kConfigurePLL) return tPXIe_VXDriver::control(code, in, out, status);
  u32 setting = 0;
  if (in == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  if (!tControlRequest{code, in, out}.read(status, setting)) return;
  refreshPLLDebounce(status);
  programPLL(setting, status);
}

void tResamplingVibrexDriver::reset(bool withReboot, tStatus2& status) {
  const bool keepsSetting =
      !withReboot && !simulated_ && !hasLoadFailure() && caps_ != nullptr && caps_->fpga.keepPLLSettingOnReset;
  const u32 setting = keepsSetting && requirePLL(status) ? pll_->getConfiguredValue(status) : 0;
  if (status.isFatal()) return;

  tPXIe_VXDriver::reset(withReboot, status);
  refreshPLLDebounce(status);
  if (keepsSetting) programPLL(setting, status);
}

bool tResamplingVibrexDriver::selfTest(tStatus2& status) {
  if (!tPXIe_VXDriver::selfTest(status)) return false;
  if (!simulated_ && requirePLL(status)) pll_->refreshAndReport(status, tModulePLL::kPermanentFaults);
  return status.isNotFatal();
}

void tResamplingVibrexDriver::readPLLDebounceParameters(u32& high, u32& low, tStatus2& status) {
  if (status.isFatal()) return;
  high = getDriverParameter(kPLLDebounceHigh, status);
  low = getDriverParameter(kPLLDebounceLow, status);
}

void tResamplingVibrexDriver::getInitialPLLSource(u32& source, tStatus2& status) {
  const bool backplane = getDriverParameter(kInitPLLSourceToPXIeClk100, status) != 0;
  if (status.isNotFatal()) source = pllSourceFor(backplane);
}

void tResamplingVibrexDriver::configurePLL(u32 setting, u32 source, tStatus2& status) {
  if (!hasLoadFailure() && requirePLL(status)) pll_->initialize(setting, source, status);
}

void tResamplingVibrexDriver::refreshPLLDebounce(tStatus2& status) {
  u32 high = 0;
  u32 low = 0;
  readPLLDebounceParameters(high, low, status);
  if (status.isNotFatal()) applyPLLDebounce(high, low, status);
}

void tResamplingVibrexDriver::programPLL(u32 setting, tStatus2& status) {
  u32 source = kPLLSourceOnboard;
  getInitialPLLSource(source, status);
  configurePLL(setting, source, status);
}

bool tResamplingVibrexDriver::requirePLL(tStatus2& status) const {
  if (!pll_) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return status.isNotFatal();
}

}  // namespace nQelVarnel100
