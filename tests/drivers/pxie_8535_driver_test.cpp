/*
 * Checks the driver of the 8535 from the open down to single registers on a modelled board.
 * Pxie8535 supplies the flash and the version registers, and the fixtures built on it add the
 * write of an FPGA image, the register and memory requests of tools, and whole input tasks. The
 * tool tests keep apart what the driver holds and what has reached the hardware, so the order of
 * set, flush and refresh matters there. The task tests build three supervisors with shared
 * settings, move the task between states, and compare the writes and the state of the models.
 */
#include "drivers/pxie_8535/pxie_8535_driver.h"

#include "frame/device_codes.h"
#include "host/controller_input.h"
#include "model/bridge/fpga_configuration.h"
#include "model/controller/analog_input.h"
#include "model/controller/endpoint.h"
#include "model/modules/pxie_8535/engine.h"
#include "model/modules/pxie_8535/front_end.h"
#include "model/modules/pxie_8535/required_registers.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/table_fifo.h"
#include "model/modules/resampling/temperature_sensors.h"
#include "model/recipes/pxie_8535.h"
#include "model/serial/spi_flash.h"
#include "primitives/fifo/table_fifo_adapter.h"
#include "primitives/timing/pxie_8535_timing_controller.h"
#include "settings/channel_settings.h"
#include "settings/timing_settings.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"
#include "tests/support/wire.h"

namespace nQelVarnel100 {
namespace {

using namespace nDriverControl;
using enum hosted::tTaskState;
using host::tInputMode;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr u32 kFPGA = model::k8535ModuleBase;

class Pxie8535 : public tDeviceFixture {
 protected:
  Pxie8535() : tDeviceFixture("8535") {}

  model::tSPIFlash& flash = board.get<model::tSPIFlash>();
  model::tRequiredRegisters& required = board.get<model::tRequiredRegisters>();
};

TEST_F(Pxie8535, VersionIsASumAndTheOldestCompatibleComesFirst) {
  struct tCase {
    u32 oldest, increment;
    i32 loadFailure;
  };
  // The versions are the sums of the two numbers. 0x020000EF + 0x0F = 0x020000FE is accepted, and
  // 0x02000000 + 0x0E = 0x0200000E is too old. In the last case the oldest compatible version,
  // 0x020000F0, is one above the value accepted first, which makes the image too new.
  for (const tCase& c :
       {tCase{0x020000EF, 0x0F, kSuccess}, {0x02000000, 0x0E, kFPGATooOld}, {0x020000F0, 0x20, kFPGATooNew}}) {
    required.oldestCompatibleVersion = c.oldest;
    required.versionIncrement = c.increment;
    // A version that does not fit does not stop the open. It is kept and answered by
    // kGetLoadFailure.
    ASSERT_EQ(open(), kSuccess);
    EXPECT_EQ(codeOf(kGetLoadFailure), c.loadFailure);
    ASSERT_EQ(close(), kSuccess);
  }
}

TEST_F(Pxie8535, OpenConnectsTheControllerAndIdlesTheChannels) {
  ASSERT_EQ(open(), kSuccess);
  // These are four byte writes in a window of three bytes, and their order is part of the check:
  // the byte at 0 is written after each of the other two.
  EXPECT_THAT(board.writes({0x200CE, 3}), ElementsAre(W8(1, 39), W8(0, 1), W8(2, 40), W8(0, 3)));
  // The registers of the four groups lie 0x1C apart, at 0x2C, 0x48, 0x64 and 0x80, and likewise
  // from 0x20 on. The groups come first, and the words for all channels follow.
  EXPECT_THAT(board.writes({kFPGA + 0x400, 0x100}),
              ElementsAreArray({W32(0x2C, 0x10), W32(0x48, 0x10), W32(0x64, 0x10), W32(0x80, 0x10), W32(0x20, 0xFFFF),
                                W32(0x3C, 0xFFFF), W32(0x58, 0xFFFF), W32(0x74, 0xFFFF), W32(0x00, ~0u), W32(0x04, ~0u),
                                W32(0x0C, ~0u), W32(0x10, ~0u), W32(0x54, 0xAAAAAAAA), W32(0x70, 0xAAAAAAAA),
                                W32(0x1C, ~0u), W32(0x38, ~0u)}));
  EXPECT_LT(reservation("PXIe_VX_Accessory"), 0);
  EXPECT_THAT(control(kResetWithReboot), FailsAt(kUnsupportedOperation, "tPXIe_8535Driver", 379));
  EXPECT_EQ(codeOf(kSelfTest), kSuccess) << "the refused reboot leaves the device open";
}

// A push into pages that have been freed is a violation.
TEST_F(Pxie8535, TheModuleMayPushAtAnyMomentOfTheClose) {
  ASSERT_EQ(open(), kSuccess);
  model::tEndpoint& endpoint = board.get<model::tEndpoint>(1);
  ASSERT_EQ(endpoint.base(), kFPGA);
  ASSERT_TRUE(endpoint.isPushing(0));
  // The push happens at each register access of the close, so the driver has to stop the module
  // before it frees the pages, wherever the accesses fall.
  board.observe([&](const model::tAccess&) { endpoint.push(0); });
  EXPECT_EQ(close(), kSuccess);
  EXPECT_FALSE(endpoint.isPushing(0));
  // The observer refers to the local endpoint and is removed before that goes out of scope.
  board.observe(nullptr);
}

TEST_F(Pxie8535, SelfTestChecksIdentityAndScratch) {
  ASSERT_EQ(open(), kSuccess);
  for (const u32 offset : {0x00, 0x18}) {
    // One line of the low half and one of the high half are held at 0, so a comparison of just 16
    // bits would miss one of them.
    for (const u32 line : {model::bit(0), model::bit(16)}) {
      board.stickLow(kFPGA + offset, line);
      EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
      board.unstick(kFPGA + offset);
    }
  }
}

TEST_F(Pxie8535, HasOneSensor) {
  ASSERT_EQ(open(), kSuccess);
  board.get<model::tTemperatureSensors>().codes[0] = 0x200;
  board.get<model::tTemperatureSensors>().setTooHot(0, true);
  auto* sensor = get<tExclusiveResourcePool<iTemperatureSensorPrimitive>>("TemperatureSensor").getPrimitive();
  tStatus2 status;
  u32 value = 0;
  EXPECT_EQ(sensor->readTemperatures(&value, 1, 0, status), 1u);
  // The low 16 bits, 0xFE00, are -512, which is the code 0x200 read as a signed number of ten
  // bits. Bit 16 is set as well.
  EXPECT_EQ(value, 0x1FE00u);
  EXPECT_THAT(board.writesTo(kFPGA + 0xA00), ElementsAre(1));
  sensor->readTemperatures(&value, 1, 1, status);
  EXPECT_THAT(status, FailsAt(kBadSelector, "tPXIe_8535TemperatureSensorPrimitive", 41));
}

// ---- The FPGA image

class Pxie8535Image : public Pxie8535 {
 protected:
  static constexpr u32 kCode = 57;  // write an FPGA image

  // The image must appear in the received data as one unbroken run. The search gives an empty
  // range if it is not found, and would do so for an empty image too.
  bool wasStreamed(const tBytes& image) {
    return !std::ranges::search(board.get<model::tFPGAConfigurationEngine>().received(), image).empty();
  }
};

TEST_F(Pxie8535Image, IsStreamedToAClosedOrAnOpenDevice) {
  for (const u32 contents : {0x11223344, 0x55667788}) {
    // The signature stands at the end of the image. The contents differ in the two rounds, so the
    // second image cannot be mistaken for the first, which has already been received.
    const tBytes image = wire(contents, u64{contents}, model::k8535ImageSignature);
    EXPECT_EQ(codeOf(kCode, image), kSuccess);
    EXPECT_TRUE(wasStreamed(image));
    EXPECT_EQ(board.writes({0, 0x700}).back().offset, 0x680u) << "the configuration sequence comes last";
    // The first round writes to a closed device and leaves it open, so the second round covers the
    // write to an open one.
    ASSERT_EQ(open(), kSuccess);
    EXPECT_EQ(codeOf(kSelfTest), kSuccess);
  }
}

// The storage that an image write on a closed device reads is the one that the next open keeps: the open does not
// read the storage again.
TEST_F(Pxie8535Image, TheNextOpenKeepsTheStorageThatAClosedWriteRead) {
  ASSERT_EQ(codeOf(kCode, wire(u64{1}, model::k8535ImageSignature)), kSuccess);
  // With the flash emptied, an open that read it again would not find what the closed write had
  // found there.
  flash.replaceContents({});
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(reservation("ChannelInterface"), kSuccess);
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);
}

TEST_F(Pxie8535Image, IsRefusedWhenAbsentShortOrForeign) {
  ASSERT_EQ(open(), kSuccess);
  board.clearRecord();
  // Holds the right signature, but not at the end, where it is looked for.
  const tBytes foreign = wire(model::k8535ImageSignature, u32{7});
  EXPECT_EQ(codeOf(kCode), kBadState);
  EXPECT_THAT(control(kCode, {1, 2, 3}), FailsAt(kImageSignatureMismatch, "tPXIe_8535Driver", 1320));
  EXPECT_THAT(control(kCode, foreign), FailsAt(kImageSignatureMismatch, "tPXIe_8535Driver", 1320));
  EXPECT_THAT(board.writes(), IsEmpty());

  // With the version check skipped, the signature is not asked for either, and the same image goes
  // through.
  ASSERT_EQ(codeOf(kSkipVersionCheck, packed(u32{1})), kSuccess);
  EXPECT_EQ(codeOf(kCode, foreign), kSuccess);
  EXPECT_TRUE(wasStreamed(foreign));
}

TEST_F(Pxie8535Image, ALostAllocationIsNotBlamedOnTheImageAndCanBeRetried) {
  const tBytes image = wire(u64{1}, model::k8535ImageSignature);
  // The driver attached by the fixture is removed, because each attempt below attaches and deletes
  // its own.
  module.deleteDriver();
  failEachAllocation([&] {
    tStatus2 status;
    module.attach(status);
    if (status.isNotFatal()) {
      status = control(kCode, image);
      // A lost allocation must come back as a memory code and not as a signature mismatch. The
      // same image then has to succeed on the same driver, without a new attach.
      EXPECT_THAT(status.getCode(), testing::AnyOf(kSuccess, kMemoryFull, kOutOfMemory));
      if (status.isFatal()) {
        EXPECT_EQ(codeOf(kCode, image), kSuccess);
      }
    }
    module.deleteDriver();
    return status.isNotFatal();
  });
}

class Pxie8535Simulated : public tDeviceFixture {
 protected:
  Pxie8535Simulated() : tDeviceFixture("8535", true) {}
};

TEST_F(Pxie8535Simulated, ServesToolsAndSurvivesAnImage) {
  using namespace nRegisterAccess;
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(codeOf(kReadMemory, wire("PXIe8535FLASHEEPROM", 0x8000u, 4u, 0u), 4), kSuccess);
  EXPECT_EQ(reply, wire(0u));
  EXPECT_EQ(codeOf(kWriteMemory, wire("PXIe8535FLASHEEPROM", 0x8000u, 4u, 7u, 0u)), kSuccess);
  ASSERT_EQ(codeOf(kSkipVersionCheck, packed(u32{1})), kSuccess);
  // The image gets past the check and fails at the hardware. The self-test after it shows that the
  // simulated device is still usable.
  EXPECT_EQ(codeOf(57, wire(u64{1})), kHardwareTimeout) << "no port answers";
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);
}

// ---- Tools

class Pxie8535Tools : public Pxie8535 {
 protected:
  static constexpr char kRequired[] = "Pxie8535FpgaTopRegMap_RequiredRegsWin_RequiredRegs_Ver25.5.0f288";
  static constexpr char kMemory[] = "PXIe8535FLASHEEPROM";
  static constexpr char kExtCal[] = "ExtCalB_Ver1.0.0d0";
  // The low bits are the offset of the register, 0x18, which the self-test uses as scratch. The
  // request to BrdServices below works the same way: 0x80000004 reaches address 0x20004.
  static constexpr u32 kScratch = 0x80000018;
  // A key is also the byte offset of its element within the section, which is why the tests can
  // look for the value at the sector's address plus the key.
  static constexpr u32 kTemperatureKey = 18;

  void SetUp() override { ASSERT_EQ(open(), kSuccess); }

  /// The request must succeed with just this reply.
  void ask(u32 code, const tBytes& request, const tBytes& answer = {}) {
    // Shows the request as a distance from the first code, which is easier to find in a failure
    // than the full number.
    SCOPED_TRACE(code - nRegisterAccess::kGetProtocolVersion);
    EXPECT_EQ(codeOf(code, request, answer.size()), kSuccess);
    EXPECT_EQ(reply, answer);
    // Kept as a set, so a request made several times counts once in the total at the end.
    asked.insert(code);
  }

  std::set<u32> asked;
};

TEST_F(Pxie8535Tools, EveryRequestReachesTheHardware) {
  using namespace nRegisterAccess;
  constexpr u64 kIndex = 0;
  ask(kGetProtocolVersion, {}, wire(4u));

  std::string maps = "BrdServices\t";
  for (const char* block :
       {"AccessoryDI", "AccessoryDO", "Accessory", "AdcRegMap", "ClockAndResetRegMap", "ClockingControlRegMap",
        "DebugsRegMap", "DspRegMap", "FifoAdapterRegMap", "FrontEndControlRegMap", "RequiredRegs",
        "TempSensorInterfaceRegMap", "TimingEngineRegMap", "TrigsControlRegMap"}) {
    maps += std::string("Pxie8535FpgaTopRegMap_") + block + "Win_" + block + "\t";
  }
  maps += "Triggers";
  const std::string sections = "CustomInfoA\tExtCalA\tExtCalB\tICT\tSelfCalA\tSelfCalB\tUserInfoA";
  // A list has its names separated by tabs, with none after the last, and the length answered
  // before it counts exactly that text.
  for (const auto& [lengthCode, listCode, names] : {std::tuple{kGetRegisterMapListLength, kListRegisterMaps, maps},
                                                    {kGetMemoryListLength, kListMemories, kMemory},
                                                    {kGetStorageMapListLength, kListStorageMaps, sections}}) {
    ask(lengthCode, {}, wire(static_cast<u32>(names.size())));
    ask(listCode, {}, wire(names));
  }

  ask(kWriteField, wire(kRequired, kScratch, 1u, 0u));
  EXPECT_EQ(required.scratch[0], 1u);
  ask(kWriteFieldAt, wire(kRequired, kScratch, kIndex, u64{2}, 0u));
  ask(kReadField, wire(kRequired, kScratch, 0u), wire(2u));
  u32 value = 2;
  for (const auto& [code, request] : {std::pair{kFlushRegister, wire(kRequired, kScratch, 0u)},
                                      {kFlushRegisterAt, wire(kRequired, kScratch, kIndex, 0u)},
                                      {kFlushRegisterMap, wire(kRequired, 0u)},
                                      {kFlushRegisterMap, wire("*", 0u)},
                                      {kFlushByName, wire("*", 0u)}}) {
    // With kSetOnly the driver holds the new value and the register keeps the one before it. The
    // flush that follows brings it over, and the five ways to flush take the value from 3 to 7.
    ask(kWriteField, wire(kRequired, kScratch, ++value, kSetOnly));
    EXPECT_EQ(required.scratch[0], value - 1);
    ask(code, request);
    EXPECT_EQ(required.scratch[0], value);
  }
  for (const auto& [code, request] : {std::pair{kRefreshRegister, wire(kRequired, kScratch, kGetOnly)},
                                      {kRefreshRegisterAt, wire(kRequired, kScratch, kIndex, kGetOnly)}}) {
    // This time the register changes behind the driver's back. The refresh fetches the value, and
    // the read with kGetOnly then answers from what the driver holds.
    required.scratch[0] = ++value;
    ask(code, request);
    ask(kReadFieldAt, wire(kRequired, kScratch, kIndex, kGetOnly), wire(u64{value}));
  }
  EXPECT_EQ(codeOf(kGetFieldLayout, wire(kRequired, kScratch), 13), kSuccess);
  // The reply has 13 bytes: four, then one, then eight. The single byte is copied from the reply
  // itself, so its value is left unchecked.
  EXPECT_EQ(reply, wire(1u, reply[4], u64{0xFFFFFFFF}));
  asked.insert(kGetFieldLayout);
  ask(kWriteField, wire("BrdServices_Ver25.5.0f288", 0x80000004, 9u, 0u));
  EXPECT_EQ(board.writesTo(0x20004).back(), 9u);

  // The last two bytes of the flash, whose size is 0x400000.
  constexpr u32 kFree = 0x3FFFFE;
  ask(kGetMemorySize, wire(kMemory), wire(0x400000u));
  ask(kWriteMemory, wire(kMemory, kFree, 2u, tBytes{1, 2}, kSetOnly));
  // Two bytes are held but one is flushed, so the second stays 0xFF in the flash. The read without
  // kGetOnly answers 0xFF too, and not the 2 that was held.
  ask(kFlushMemory, wire(kMemory, kFree, 1u, 0u));
  EXPECT_THAT(flash.contents(kFree, 2), ElementsAre(1, 0xFF));
  ask(kReadMemory, wire(kMemory, kFree, 2u, 0u), {1, 0xFF});

  constexpr u32 kGainKey = 23;
  ask(kGetElementCount, wire(kExtCal, kGainKey), wire(96u));
  ask(kGetElementSize, wire(kExtCal, kGainKey), wire(4u));
  ask(kSetElements, wire(kExtCal, kGainKey, 2u, 4u, 5u, 6u, kSetOnly));
  ask(kGetElements, wire(kExtCal, kGainKey, 2u, 4u, kGetOnly), wire(5u, 6u));
  // The byte counts of these wrap round to 4.
  EXPECT_EQ(codeOf(kSetElements, wire(kExtCal, kGainKey, 0x40000001u, 4u, 9u, kSetOnly)), kElementOutOfRange);
  // Here the wrapping factor is the element size, so the size is refused, whereas the request
  // above fails for its count.
  EXPECT_EQ(codeOf(kGetElements, wire(kExtCal, kGainKey, 4u, 0x40000001u, kGetOnly), 4), kElementSizeMismatch);
  ask(kFlushStorageMap, wire("*", 0u));
  EXPECT_EQ(flash.contents(0xB000 + kGainKey, 8), wire(5u, 6u));

  EXPECT_EQ(asked.size(), 27u);
  EXPECT_EQ(codeOf(kGetProtocolVersion + 99), kSuccess);
  // The codes end at a distance of 99 from the first, and the next one is refused.
  EXPECT_EQ(codeOf(kGetProtocolVersion + 100), kNotSupported);
  EXPECT_EQ(codeOf(kFlushStorageMap, wire("ExtCalB", 0u)), kRequestedVersionTooOld);
  // A version newer than the driver's gives a positive code, which is a warning, while a name
  // without a version is an error.
  EXPECT_GT(codeOf(kFlushStorageMap, wire("ExtCalB_Ver2.0.0f0", 0u)), 0);
  EXPECT_EQ(codeOf(kWriteField, wire(kRequired, kScratch, 0u)), kBadState);
  // A request that lacks its value is refused before the register is touched.
  EXPECT_EQ(required.scratch[0], value);

  ASSERT_EQ(close(), kSuccess);
  EXPECT_EQ(codeOf(kGetMemorySize, wire(kMemory), 4), kMemoryNotFound);
}

TEST_F(Pxie8535Tools, EachSectionLiesInItsOwnSectorOfTheFlash) {
  using namespace nRegisterAccess;
  // A four-byte field of each record: "calibrationTemperature", "UserInfoStructure", "WriteCount", "ccaRevision".
  const struct {
    const char* section;
    u32 address;
    u32 key;
  } sections[] = {
      {"SelfCalA", 0x8000, 18}, {"SelfCalB", 0x9000, 18},   {"ExtCalA", 0xA000, 18}, {"ExtCalB", 0xB000, 18},
      {"UserInfoA", 0xC000, 2}, {"CustomInfoA", 0xE000, 3}, {"ICT", 0x10000, 0},
  };
  // The value goes up by one with each section, so two sections that shared a sector or were
  // swapped would show. It starts again at the same number for the comparison.
  u32 value = 0x11223344;
  for (const auto& [section, address, key] : sections) {
    ask(kSetElements, wire(std::string(section) + "_Ver1.0.0d0", key, 1u, 4u, value++, kSetOnly));
  }
  ask(kFlushStorageMap, wire("*", 0u));
  value = 0x11223344;
  for (const auto& [section, address, key] : sections) {
    EXPECT_EQ(flash.contents(address + key, 4), wire(value++)) << section;
  }
}

TEST_F(Pxie8535Tools, CalibrationSurvivesAFailedWriteAndAReopen) {
  using namespace nRegisterAccess;
  tBytes sector = flash.contents(0xB000, 0x1000);
  // The expected sector is the old contents with four bytes replaced at offset 18, so the later
  // comparison also covers the bytes that must not change.
  std::ranges::copy(wire(0x01020304u), sector.begin() + kTemperatureKey);
  ask(kSetElements, wire(kExtCal, kTemperatureKey, 1u, 4u, 0x01020304u, kSetOnly));

  // The erase goes through, and then the part dies.
  flash.cutPowerAfter(40);
  flash.stuckBusy = true;
  EXPECT_LT(codeOf(kFlushStorageMap, wire(kExtCal, 0u)), 0);
  EXPECT_NE(flash.contents(0xB000, 0x1000), sector);
  flash.stuckBusy = false;
  flash.restorePower();
  // No value is set again before this flush. The driver still holds the whole section after the
  // failure, and so can restore the parts that the erase has removed.
  ask(kFlushStorageMap, wire(kExtCal, 0u));
  EXPECT_EQ(flash.contents(0xB000, 0x1000), sector);

  ASSERT_EQ(close(), kSuccess);
  // A warning from the open is accepted here, unlike in SetUp().
  ASSERT_GE(open(), kSuccess);
  ask(kGetElements, wire(kExtCal, kTemperatureKey, 1u, 4u, kGetOnly), wire(0x01020304u));
}

// ---- Tasks

class Pxie8535Task : public Pxie8535 {
 protected:
  // The upper end is 5000 thousandths, which is 5 V, while the lower end is 0.
  static constexpr tPhysicalRange k5Volts{{0, 0, kUnitVolts}, {5000, -3, kUnitVolts}};
  static constexpr tPhysicalRange k150Millivolts{{-150, -3, kUnitVolts}, {150, -3, kUnitVolts}};

  void SetUp() override {
    ASSERT_EQ(open(), kSuccess);
    channels.data.entries.append({.channel = 1, .range = k5Volts, .dspValue = 7});
    channels.data.entries.append({.channel = 8, .range = k150Millivolts, .dspValue = -1, .modeFlag = 1});
    channels.common.identifier = module.identifier("ChannelInterface");
    timing.data.inputTiming = host::inputTiming(tInputMode::kSinglePoint);
    timing.data.timingPart.mode = kInputTimingMode;
    // The timing settings carry their own list of channels, which has to name the same ones as the
    // entries above.
    timing.data.timingPart.firstChannels.assign(listed);
    timing.parameters.identifier = module.identifier("AITimingController");
    // Leaves out the writes of the open. run() does not clear the record, so a test that runs
    // twice and compares writes clears it itself.
    board.clearRecord();
  }
  // Ends the task before the members and the open device it works with are torn down.
  void TearDown() override { task.reset(); }

  /// A new task with the settings as they are now.
  i32 run(hosted::tTaskState state) {
    tStatus2 status;
    // Destroys the task of an earlier run before the new one asks for the same resources.
    task.emplace();
    const std::string settingsClass = "tPXIe_8535ChannelConfigSettings";
    // The class name of the supervisor is put together from those of the primitive and its
    // settings.
    const std::string supervisorClass = host::channelSupervisorClass("tPXIe_8535ChannelConfigPrimitive", settingsClass);
    channelSupervisor = host::addSupervisor(*task, supervisorClass, settingsClass, channels, status);
    transfer = host::addInputTransfer(module, *task, tInputMode::kSinglePoint, listed.size(), status);
    timingSupervisor = host::addSupervisor(*task, "tPXIe_8535InputTimingControllerSupervisor",
                                           "tPXIe_8535TimingSettings", timing, status);
    task->goTo(state, status);
    return status.getCode();
  }
  // Moves the present task on or back, with a status of its own, so that an earlier failure does
  // not hide the new result.
  i32 goTo(hosted::tTaskState state) {
    tStatus2 status;
    task->goTo(state, status);
    return status.getCode();
  }
  i32 read() {
    tStatus2 status;
    host::readPoints(transfer, listed, 1, status);
    return status.getCode();
  }

  const std::vector<u32> listed = {1, 8};
  tPXIe_8535ChannelConfigSettings channels;
  tPXIe_8535TimingSettings timing;
  std::optional<hosted::tTask> task;
  iPrimitiveSupervisor* channelSupervisor = nullptr;
  iPrimitiveSupervisor* transfer = nullptr;
  iPrimitiveSupervisor* timingSupervisor = nullptr;
  model::t8535FrontEnd& frontEnd = board.get<model::t8535FrontEnd>();
  model::t8535Engine& engine = board.get<model::t8535Engine>();
  model::tClocking& clocking = board.get<model::tClocking>();
};

TEST_F(Pxie8535Task, CommitDrivesOnlyTheListedChannelsAndDisarmIdlesAll) {
  channels.data.dspWords = 0x12'00000034;
  ASSERT_EQ(run(kArmed), kSuccess);
  // A channel's word has its DSP value above the channel number: 7 and 1 give 0x701, while -1 is
  // cut to 21 bits and gives 0x1FFFFF08 for channel 8. The upper half of dspWords is written
  // before the lower.
  EXPECT_THAT(board.writes({kFPGA + 0x900, 0x100}),
              ElementsAre(W32(0x0C, 0x701), W32(0x0C, 0x1FFFFF08), W32(0x04, 0x12), W32(0x00, 0x34)));
  // The first four writes turn the 0x10 that the open left in the groups into 0. In the words at
  // 0x00 and 0x0C a channel has two bits, so channel 1 uses bits 2 and 3 and channel 8 uses bits
  // 16 and 17.
  EXPECT_THAT(board.writes({kFPGA + 0x400, 0x100}),
              ElementsAre(W32(0x2C), W32(0x48), W32(0x64), W32(0x80), W32(0x00, 0x2000C), W32(0x0C, 0x30008),
                          W32(0x54, 0x230), W32(0x1C, 0x320)));
  EXPECT_EQ(frontEnd.orderCode.levels, model::bit(8));

  ASSERT_EQ(goTo(kCommitted), kSuccess);
  // The expression is all ones just when the first three words are all ones and the order word is
  // 0, which is the idle state of all 32 channels.
  EXPECT_EQ(frontEnd.gainA.levels & frontEnd.gainB.levels & frontEnd.select.levels & ~frontEnd.orderCode.levels, ~0u);
}

TEST_F(Pxie8535Task, ChannelsRefuseStartStopAndUncommit) {
  ASSERT_EQ(run(kConnected), kSuccess);
  for (const u32 action : {kActionStart, kActionStop, kActionUncommit}) {
    tStatus2 status;
    // The actions go straight to the supervisor, because the task's own transitions would not show
    // which supervisor refused.
    channelSupervisor->control(action, nullptr, nullptr, status);
    EXPECT_EQ(status.getCode(), kNotSupported) << action;
  }
}

TEST_F(Pxie8535Task, TheTimingSupervisorLeavesTheSamplePeriodAlone) {
  constexpr u32 kControlSetSamplePeriod = 0x696E7075;  // "inpu"
  ASSERT_EQ(run(kStarted), kSuccess);
  EXPECT_THAT(sendControl(*timingSupervisor, kControlSetSamplePeriod, packed(u32{4}), 4).status,
              FailsAt(kNotSupported, "tPXIe_8535InputTimingControllerSupervisor", 353));
}

TEST_F(Pxie8535Task, ChannelFaultsEndTheTask) {
  frontEnd.faultyGroups = 0b1001;
  EXPECT_EQ(run(kCommitted), kHardwareTimeout);
  // After the groups are switched, the commit reads two fault registers and stops. None of the
  // channel words of a good commit follows.
  EXPECT_THAT(board.accesses({kFPGA + 0x400, 0x100}),
              ElementsAre(W32(0x2C), W32(0x48), W32(0x64), W32(0x80), R32(0x68), R32(0x84)));

  channels.data.entries.append({.channel = 32});
  // Channel 32 is past the last bit of the channel words, and the reservation already refuses it,
  // so the planted faults play no part here.
  EXPECT_EQ(run(kReserved), kBadSelector);
}

TEST_F(Pxie8535Task, CommitChoosesTheClock) {
  timing.data.tail2 = 0x20;
  timing.data.tail3 = 0x30;
  timing.data.tail4 = 0x40;
  timing.data.tail5 = 0x50;
  ASSERT_EQ(run(kCommitted), kSuccess);
  // 0x30 is written as it stands, while 0x20 and 0x40 are written less one, as 0x1F and 0x3F. The
  // fourth value, 0x50, is not used in this mode.
  EXPECT_THAT(board.writes({kFPGA + 0x500, 0x100}),
              ElementsAre(W32(0x08, 0x30), W32(0x0C, 0x1F), W32(0x10, 0x3F), W32(0x18, 1)));
  EXPECT_FALSE(clocking.usesBackplaneClock());

  task.reset();
  using tPool = tExclusiveResourcePool<tPXIe_8535InputTimingControllerPrimitive>;
  // The setting is made in the pooled primitive and not in the task's settings, so it stays for
  // the runs that follow.
  get<tPool>("AITimingController").getPrimitive()->getTimingSignals().signalD.terminal = 1;
  ASSERT_EQ(run(kCommitted), kSuccess);
  EXPECT_EQ(engine.clockMode(), 2u);

  timing.data.startMode = 1;
  timing.data.inputTiming.externalReference = 1;
  ASSERT_EQ(run(kCommitted), kSuccess);
  EXPECT_EQ(engine.clockMode(), 5u);
  EXPECT_TRUE(clocking.usesBackplaneClock());

  timing.data.timingPart.fifo.count = 1;
  board.clearRecord();
  ASSERT_EQ(run(kCommitted), kSuccess);
  // With a count in the FIFO settings the fourth value is used, as 0x50 - 1 = 0x4F, and the three
  // registers of the first case are not written.
  EXPECT_THAT(board.writes({kFPGA + 0x500, 0x100}), ElementsAre(W32(0x18, 3), W32(0x14, 0x4F)));
}

TEST_F(Pxie8535Task, FailedCommitGivesThePLLBackOnce) {
  constexpr u32 kLastUserLeft = 0x40;
  board.get<model::tTableFifo>().stuckFlushing = true;
  EXPECT_EQ(run(kCommitted), kFIFOTimeout);
  // The count must be exactly one: none would leave the PLL in use, and two would give back a use
  // that this task does not have.
  EXPECT_EQ(std::ranges::count(board.writesTo(kFPGA + 0x100), kLastUserLeft), 1);

  board.get<model::tTableFifo>().stuckFlushing = false;
  ASSERT_EQ(run(kStarted), kSuccess);
  // The task is destroyed while it runs, so its end alone has to disarm the engine and free the
  // PLL.
  task.reset();
  EXPECT_FALSE(clocking.isInUse());
  EXPECT_FALSE(engine.isArmed());
}

TEST_F(Pxie8535Task, ArmNeedsTheHandshakeAndASoundPLL) {
  engine.ignoresCommands = true;
  EXPECT_EQ(run(kArmed), kHardwareTimeout);
  engine.ignoresCommands = false;

  clocking.fail(model::tClocking::kLockLost);
  // The same task is armed again after the time-out. The engine would obey now, so the lost lock
  // is the one thing left to refuse it.
  EXPECT_EQ(goTo(kArmed), kPLLUnlocked);
  EXPECT_FALSE(engine.isArmed());
}

TEST_F(Pxie8535Task, DisarmResetsTheClockAlsoWhenTheEngineStaysArmed) {
  constexpr u32 kClockAndReset = kFPGA + 0x20;
  ASSERT_EQ(run(kArmed), kSuccess);
  engine.ignoresCommands = true;
  board.clearRecord();
  EXPECT_EQ(goTo(kCommitted), kHardwareTimeout);
  // The clock is reset once although the engine did not answer, so the failed disarm does not cut
  // the sequence short.
  EXPECT_THAT(board.writesTo(kClockAndReset), ElementsAre(1));
  // Lets the engine obey again before TearDown() ends the task.
  engine.ignoresCommands = false;
}

TEST_F(Pxie8535Task, OverflowAndLostLockStopARunningTask) {
  const std::pair<std::function<void()>, i32> faults[] = {
      {board.get<model::tTableFifo>().onOverflow, kSinglePointOverflow},
      {[&] { clocking.fail(model::tClocking::kLockLost); }, kPLLUnlocked},
  };
  for (const auto& [raise, code] : faults) {
    ASSERT_EQ(run(kStarted), kSuccess);
    // A good read first shows that the task was running, so the code of the read below comes from
    // the fault.
    ASSERT_EQ(read(), kSuccess);
    raise();
    hosted::settle();
    EXPECT_FALSE(board.get<model::tAnalogInput>().isArmed());
    // The read names the cause of the stop, and not just that the task has ended.
    EXPECT_EQ(read(), code);
  }
}

}  // namespace
}  // namespace nQelVarnel100
