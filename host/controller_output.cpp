#include "host/controller_output.h"

namespace host {
namespace {

constexpr u32 kTimingSupervisorID = 1;
constexpr u32 kDACSupervisorID = 2;

void giveID(iPrimitiveSettings& settings, u32 id) {
  tStatus2 status;
  settings.setRuntimePrimitiveID(id, status);
}

}  // namespace

tAORefactorDACSettings dacSettings(const tPluggedModule& module, const std::vector<u32>& channels) {
  tAORefactorDACSettings settings;
  giveID(settings, kDACSupervisorID);
  for (const u32 channel : channels) {
    settings.channels.append({{.outputEnable = 1}, module.identifier("AO_DAC", static_cast<i32>(channel))});
  }
  return settings;
}

tOutputTimingControllerSettings bufferedTiming(const tPluggedModule& module, const std::vector<u32>& channels,
                                               u32 samples) {
  tOutputTimingControllerSettings settings;
  giveID(settings, kTimingSupervisorID);
  settings.link.identifier = module.identifier("AOTiming");
  settings.data = {.updateDivisor = kUpdateTicks, .firstCount = samples, .iterations = 1, .word10 = kUpdateTicks};
  settings.data.words.assign(channels);
  return settings;
}

tOutputTimingControllerSettings singlePointTiming(const tPluggedModule& module, const std::vector<u32>& channels) {
  tOutputTimingControllerSettings settings = bufferedTiming(module, channels, 1);
  settings.data.updateSource = 1;
  settings.data.word14 = 0;
  return settings;
}

tAOImmedTransferSettings onDemandOutput() {
  tAOImmedTransferSettings settings;
  settings.data.sampleStride = sizeof(i16);
  settings.link.dacSupervisorID = kDACSupervisorID;
  settings.link.timingSupervisorID = kTimingSupervisorID;
  settings.link.factoryClassName = "nQelVarnel100::tAOImmedTransferPrimitiveFactory";
  return settings;
}

tOutputFIFOTransferSettings bufferedOutput(const std::vector<u32>& channels) {
  tOutputFIFOTransferSettings settings;
  settings.data = {.bytesPerWrite = sizeof(i16), .bytesPerScan = static_cast<u32>(channels.size() * sizeof(i16))};
  settings.link.timingControllerRuntimeId = kTimingSupervisorID;
  return settings;
}

tOutputHWTSPControllerSettings singlePointOutput(const tPluggedModule& module, const std::vector<u32>& channels) {
  tOutputHWTSPControllerSettings settings;
  settings.link.identifier = module.identifier("OutputHWTSPControllerPrimitive");
  settings.data = {.countLimit = 0, .waitMode = 0};
  settings.data.channels.assign(channels);
  return settings;
}

iPrimitiveSupervisor* addOutput(tTask& task, const tAORefactorDACSettings& settings, tStatus2& status) {
  return addSupervisor(task, "tIlvarDACSupervisor", "tAORefactorDACSettings", settings, status);
}

iPrimitiveSupervisor* addOutput(tTask& task, const tOutputTimingControllerSettings& settings, tStatus2& status) {
  return addSupervisor(task, "tOutputTimingControllerSupervisor", "tOutputTimingControllerSettings", settings, status);
}

iPrimitiveSupervisor* addOutput(tTask& task, const tAOImmedTransferSettings& settings, tStatus2& status) {
  return addSupervisor(task, "tAOImmedTransferSupervisor", "tAOImmedTransferSettings", settings, status);
}

iPrimitiveSupervisor* addOutput(tTask& task, const tOutputFIFOTransferSettings& settings, tStatus2& status) {
  return addSupervisor(task, "tOutputFIFOTransferSupervisor", "tOutputFIFOTransferSettings", settings, status);
}

iPrimitiveSupervisor* addOutput(tTask& task, const tOutputHWTSPControllerSettings& settings, tStatus2& status) {
  return addSupervisor(task, "tOutputHWTSPControllerSupervisor", "tOutputHWTSPControllerSettings", settings, status);
}

u32 writeSamples(iPrimitiveSupervisor* transfer, u32 count, std::span<const i16> codes, tStatus2& status,
                 u32 timeoutMs) {
  auto* supervisor = hosted::checkedCast<iOutputStreamPrimitiveSupervisor>(transfer, status);
  if (status.isFatal()) return 0;
  return supervisor->getStreamPrimitive()->write(count, timeoutMs, codes.data(), codes.size_bytes(), status);
}

}  // namespace host
