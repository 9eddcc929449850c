/*
 * Describes the module to the shared engine driver as constant tables and adds what that driver
 * can't know. The constructor hands the assembled kJastro description to the base, which then
 * calls the overrides for channels and self-test. Two control codes are answered here from the
 * module's registers, and other codes go on to tEngineDriver.
 */
#include "drivers/resampling/jastro_driver.h"

#include "primitives/channels/resampling/jastro_channel_config.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tJastroDriver";

constexpr tModelIdentification kModels[] = {{0x3A54, 0x3A548673}};
constexpr tEngineBases kEngines[] = {{0x180, 0x500}, {0x200, 0x580}};
constexpr u32 kSynchronizers[] = {0x280, 0x2C0, 0x300, 0x340};
constexpr u32 kErrorIdentifiers[] = {0x2174, 0x2A09, 0x29E6, 0x2174};
constexpr tEngineGroup kGroups[] = {
    {.engines = kEngines, .streamMappedIO = 0x5000, .errorIdentifiers = kErrorIdentifiers}};

using enum tPublished::tKind;
constexpr tPublished kPublication[] = {{kTransfers},        {kDMAMappedIO}, {kStreamMappedIO},
                                       {kTiming},           {kChannels},    {kStorage},
                                       {kTEDSCommunicator}, {kTimebaseCal}, {kTEDSChannels}};

constexpr tEngineFamily kJastro{
    .source = kSource,
    .models = kModels,
    .routing = tRoutingFamily::kJastro,
    .groups = kGroups,
    .publication = kPublication,
    .synchronizers = kSynchronizers,
    .sensor = tEngineFamily::kSensor,
    .sensorInterrupt = 0,
    .pllInterrupt = 2,
    .sharedFIFOInterrupt = 5,
    .tedsInterrupt = 3,
};

/// Of the front end's diagnostics register.
constexpr u32 kConverterFaults = 0x3;

}  // namespace

tJastroDriver::tJastroDriver() : tImplements(kJastro) {}

void tJastroDriver::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) {
  if (status.isFatal()) return;
  switch (code) {
    case nDriverControl::kReadFrontEndStatus:
      // The register read sits in a callback, so it takes place when answerWord calls it and not
      // while the arguments are being built.
      return answerWord({code, in, out}, status, [&] { return maps_->channelConfig.diagnostics.readRegister(status); });
    case nDriverControl::kReadPowerSupplyFaults:
      return answerPowerSupplyFaults({code, in, out}, status);
    default:
      return tEngineDriver::control(code, in, out, status);
  }
}

void tJastroDriver::createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) {
  engine.makeChannels<tJastroChannelConfigPrimitive>(status, parts, maps_->channelConfig, maps_->calibration,
                                                     synchronizers(), sensor(), *caps_, status);
}

// Tests the two low bits of the diagnostics register: a reading of 0x2 raises the converter fault,
// 0x4 does not. The fault travels in the status and does not end the test, so the returned value
// is that of the power supply test.
bool tJastroDriver::testModule(tStatus2& status) {
  if (maps_->channelConfig.diagnostics.readRegister(status) & kConverterFaults) {
    setTStatus2(status, kConverterFault, {kSource, __LINE__});
  }
  return testPowerSupply(kPowerSupplyFault, status);
}

}  // namespace nQelVarnel100
