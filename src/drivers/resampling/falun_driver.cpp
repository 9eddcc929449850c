/*
 * Describes an output module with two timing engines in tables that the engine driver base is
 * constructed with, and adds what the tables cannot express. That is a calibration input which
 * borrows an engine's FIFO, LED and power supply control codes, and the loading of the outputs'
 * calibration from the EEPROM. open initializes the hardware, loads the calibration and then
 * publishes, so no client can reserve an output before its calibration words are prepared.
 */
#include "drivers/resampling/falun_driver.h"

#include "frame/rollback.h"
#include "primitives/channels/dynamic_signal/falun_channel_config.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tFalunDriver";

constexpr tModelIdentification kModels[] = {{0x3A53, 0x3A538671}};
constexpr tEngineBases kEngines[] = {{0x180, 0x500}, {0x200, 0x580}};
constexpr u32 kSynchronizers[] = {0x280, 0x2C0};
constexpr u32 kErrorIdentifiers[] = {0x29E8, 0x30BB, 0x3084};
// Engine 0 has its stream circuit at 0x4000, so with 0x5000 this family maps it 0x1000 higher for
// user mode. As reservesByChannel is set, makeChannels gives the channel primitive a masked pool.
constexpr tEngineGroup kGroups[] = {{.direction = tEngineGroup::kOutput,
                                     .engines = kEngines,
                                     .streamMappedIO = 0x5000,
                                     .errorIdentifiers = kErrorIdentifiers,
                                     .reservesByChannel = true}};

using enum tPublished::tKind;
// The order is part of the result, as the global pool sees the rows in it. There is one
// kFamilyPools row, so addFamilyPools can ignore its index.
constexpr tPublished kPublication[] = {{kTransfers}, {kDMAMappedIO}, {kStreamMappedIO}, {kTiming},
                                       {kChannels},  {kStorage},     {kFamilyPools},    {kTimebaseCal}};

// Fields left out keep their defaults: all 32 identification bits are compared, the PLL is tested
// for faults but not for settling, and there are no accessory blocks and hence no status push.
constexpr tEngineFamily kFalun{
    .source = kSource,
    .models = kModels,
    .routing = tRoutingFamily::kFalun,
    .groups = kGroups,
    .publication = kPublication,
    .synchronizers = kSynchronizers,
    .pllInterrupt = 2,
    .sharedFIFOInterrupt = 4,
};

/// The engine whose FIFO the calibration input borrows, and the number under which that input is published.
constexpr u32 kCalInputEngine = 1;

// The calibration section has a record for each output, which begins with the two words that its front end takes.
constexpr u32 kFirstRecord = 134;
constexpr u32 kRecordSize = 48;
constexpr u32 kUsedRecordBytes = 8;

u32 wordAt(const tSequence<u8>& bytes, u32 offset) {
  // Little-endian: the bytes 78 56 34 12 give 0x12345678. The top byte is widened to u32 first, as
  // shifting a promoted int by 24 could reach its sign bit.
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | u32{bytes[offset + 3]} << 24;
}

}  // namespace

tFalunDriver::tFalunDriver() : tImplements(kFalun) {}

void tFalunDriver::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) {
  if (status.isFatal()) return;
  switch (code) {
    case nDriverControl::kReadPowerSupplyFaults:
      return answerPowerSupplyFaults({code, in, out}, status);
    case nDriverControl::kOverrideLeds:
      return overrideLeds({code, in, out}, status);
    case nDriverControl::kSetLedParameter:
      return setLedParameter({code, in, out}, status);
    default:
      return tEngineDriver::control(code, in, out, status);
  }
}

void tFalunDriver::open(tStatus2& status) {
  // Opening an open driver does nothing.
  if (status.isFatal() || open_) return;
  initializeHardware(status);
  // After a load failure nothing is calibrated or published, yet the driver still counts as open
  // if the status is not fatal.
  if (status.isNotFatal() && !hasLoadFailure()) {
    if (!simulated_) loadChannelCalibration(status);
    engines()[0]->channels->writeChannelErrorMasks(true, status);
    if (status.isNotFatal()) publishResources(status);
  }
  if (status.isNotFatal()) open_ = true;
}

void tFalunDriver::createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) {
  engine.makeChannels<tFalunChannelConfigPrimitive>(status, parts, maps_->analogInterface, maps_->fifoAdapters,
                                                    synchronizers(), status);
}

void tFalunDriver::createExtraParts(tStatus2& status) {
  // Engine 1's FIFO must exist by now, since it is dereferenced here.
  calInput_ = make<tFalunCalAITimingEnginePrimitive>(status, maps_->analogInterface, *engines()[kCalInputEngine]->fifo);
}

void tFalunDriver::addFamilyPools(u32, tStatus2& status) {
  resources_.addExclusive({tResourceName::kAITimingController, kCalInputEngine}, calInput_.get(), status);
}

bool tFalunDriver::testModule(tStatus2& status) {
  if (!testPowerSupply(kPowerSupplyFault, status)) return false;
  // The bit must read 0; a set bit fails the test with kHardwareTimeout.
  if (maps_->passFets.readReg0x00Bit0(status)) setTStatus2(status, kHardwareTimeout, {kSource, __LINE__});
  return status.isNotFatal();
}

void tFalunDriver::overrideLeds(const tControlRequest& request, tStatus2& status) {
  if (!requireMaps(status)) return;
  auto& leds = maps_->frontPanelLeds.control;
  // A block without three words is no error here: it ends the override and gives the LEDs back.
  if (!holds(request.in, 3 * sizeof(u32), status)) return leds.writeOverride(0, status);
  u32 first = 0;
  u32 second = 0;
  u32 third = 0;
  if (!request.read(status, first, second, third)) return;
  leds.setOverride(1, status).setFirstLed(first, status).setSecondLed(second, status).writeThirdLed(third, status);
}

void tFalunDriver::setLedParameter(const tControlRequest& request, tStatus2& status) {
  if (!requireMaps(status)) return;
  u32 value = 0;
  // Unlike in overrideLeds, a block that is too short is an error.
  require(holds(request.in, sizeof(u32), status), {kSource, __LINE__}, status);
  if (request.read(status, value)) maps_->frontPanelLeds.control.writeBits29To24(value, status);
}

// The outputs' own registers are only prepared here: they reach the hardware with a task's first commit.
void tFalunDriver::loadChannelCalibration(tStatus2& status) {
  const u32 outputs = caps_->outputCount;
  tSequence<u8> section;
  readCalibrationSection(section, status);
  // The last record needs just its first 8 bytes. With two outputs the records start at 134 and
  // 182, so the section must have at least 134 + 48 + 8 = 190 bytes.
  if (section.size() < kFirstRecord + kRecordSize * (outputs - 1) + kUsedRecordBytes) {
    setTStatus2(status, kHardwareTimeout, {"tEEPROM", __LINE__});
  }
  if (status.isFatal()) return;

  tFalunAnalogInterfaceRegMap& frontEnd = maps_->analogInterface;
  tEngineUnit& engine = *engines()[0];
  // One bit for each output: two outputs give 0b11.
  const u32 mask = (1u << outputs) - 1;
  frontEnd.calibrationLoad.writeChannels(mask, status);
  engine.taskManager.setReg0x00(mask, status);
  engine.taskManager.flushReg0x00(status);
  // The channels are uncommitted before their fields change, and committed again after the loop.
  engine.channels->issueUncommitCommand(status);
  for (u32 output = 0; output < outputs; ++output) {
    const u32 record = kFirstRecord + kRecordSize * output;
    frontEnd.channels.at(output, status).setField1(0, status).setField3(1, status);
    // The record's first word goes to reg024Array and the second, 4 bytes on, to reg020Array. For
    // output 1 these are the words at 182 and 186.
    frontEnd.reg024Array.at(output, status).setField1(wordAt(section, record), status);
    frontEnd.reg020Array.at(output, status).setField1(wordAt(section, record + sizeof(u32)), status);
  }
  frontEnd.readStatusRegister(status);
  engine.channels->issueCommitCommand(status);
}

void tFalunDriver::readCalibrationSection(tSequence<u8>& section, tStatus2& status) {
  tEEPROM& eeprom = *getEEPROM();
  const u32 size = eeprom.getSectionSize(kSecondCalibrationSection, status);
  const u32 address = eeprom.getSectionAddress(kSecondCalibrationSection, status);
  if (status.isFatal()) return;
  // resize takes no status, so a failed allocation is picked up by the next line, before the read.
  section.resize(size);
  reportFailure(section, status, {kSource, __LINE__});
  if (status.isFatal()) return;

  eeprom.setReadMode(status);
  eeprom.readBytes(address, section, status);
  // Returns the EEPROM to idle after the read, with a status of its own for this step.
  runMerged(status, [&](tStatus2& step) { eeprom.setIdleMode(step); });
}

}  // namespace nQelVarnel100
