/*
 * Drives the 8676's inputs, outputs, internal stream and timing through tasks on a modelled board
 * and compares the recorded register writes, in order, with literal offsets and values. A test
 * takes settings from a helper, changes some fields and runs them with commitAlone, or keeps a
 * task alive when its state must last. In what writes returns, offsets count from the start of the
 * range asked for, so W32(0x0C, 5) in the range at 0x100 is register 0x10C. Events are raised in
 * the model and, after hosted::settle, looked for in an observer attached to a transfer.
 */
#include <qel/krx9/resource_names.h>

#include "drivers/resampling/engine_driver.h"
#include "host/resampling_task.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/pure_tone.h"
#include "model/modules/resampling/raw_stream.h"
#include "model/modules/resampling/shared_errors.h"
#include "model/modules/resampling/temperature_sensors.h"
#include "primitives/channels/dynamic_signal/pxie_8676_input_config.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "tests/drivers/dynamic_signal_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr u32 kFrontEnd = 0x100;
constexpr u32 kFrontEndSize = 0x80;
constexpr u32 kGetChannelErrors = 805;

/// Stands in for a transfer of the resource library.
struct tRecordingObserver : iHardwareEventObserver {
  // Errors and notices share one list, which keeps their order of arrival but not which callback
  // brought them. The transfer is given the observer's address, so a test detaches it before the
  // local observer goes away.
  void onError(i32 code) override { errors.push_back(code); }
  void onNotice(i32 code) override { errors.push_back(code); }
  void onDataReady() override { ++dataReady; }

  std::vector<i32> errors;
  int dataReady = 0;
};

// Opens the module and then clears the record, so that a test does not find the writes of the open
// among its own.
class PXIe8676 : public tDynamicSignalFixture {
 protected:
  PXIe8676() : tDynamicSignalFixture("8676") {
    EXPECT_EQ(open(), kSuccess);
    board.clearRecord();
  }

  // The tone record is added to the settings of an ordinary output, and both name the same output.
  // The other fields of the record keep their defaults.
  tPXIe_8676AOChannelConfigSettings pureTone(u32 output) {
    tPXIe_8676AOChannelConfigSettings settings = outputChannel8676(module, output);
    settings.data.pureTones.append({.channel = output});
    return settings;
  }

  /// A transfer of an engine group, by the engine's place in it.
  template <class tResource>
  const auto& recordOf(const char* name, i32 number, i32 engine) {
    tGeneralIdentifier identifier = module.identifier(name, number);
    tMutableNumberIdentifier index(engine);
    identifier.setNextIdentifier(&index, status);
    // A throwaway task reserves the resource and gives it back at once, leaving it free for the
    // test's own task. The returned record is used after that release, so it must belong to the
    // resource and not to the reservation.
    tTask task;
    tResourcePool* const pool = tResourcePool::instance(status);
    auto* const resource = objectCast<tResource>(pool->reserveResource(identifier, &task, status));
    pool->releaseResource(identifier, &task, status);
    // Thrown rather than asserted, since gtest's ASSERT macros need a function that returns void.
    // The release has already been made by then.
    if (resource == nullptr) throw std::runtime_error(name);
    return hosted::recordOf(*resource);
  }
};

// ---- Inputs

TEST_F(PXIe8676, AnInputIsProgrammedAndThenApplied) {
  tPXIe_8676AIChannelConfigSettings settings = inputChannels8676(module, {1, 0});
  const tRangeCaps& range = module.caps.ranges.back();
  // Channel 1 is listed first and so is written first. Its registers lie 4 above those of channel
  // 0: 0x04, 0x44 and 0x4C against 0x00, 0x40 and 0x48. The last two fields are cut to 24 bits, so
  // 0xFF123456 is written as 0x123456 and -1 as 0xFFFFFF. The write of 1 to 0x14 comes once, after
  // both channels.
  settings.data.entries[0] = {1, 2, 1, 17, 0, range.range, 0xFF123456, -1};
  settings.data.entries[1] = {0, 0, 0, 1, 1, range.range, 1, 2};
  ASSERT_EQ(commitAlone(settings).getCode(), kSuccess);
  EXPECT_THAT(
      writes(kFrontEnd, kFrontEndSize),
      ElementsAre(W32(0x0C, 5), W32(0x10, 1), W32(0x04, 0x58 | range.code), W32(0x44, 0x123456), W32(0x4C, 0xFFFFFF),
                  W32(0x10, 4), W32(0x00, range.code), W32(0x40, 1), W32(0x48, 2), W32(0x14, 1)));
}

TEST_F(PXIe8676, AFailedInputCommitLeavesAnotherTasksAlarmOn) {
  tTask running;
  addSupervisor(running, inputChannels8676(module, {0}), status);
  ASSERT_EQ(goTo(running, kCommitted).getCode(), kSuccess);

  using tEntry = tPXIe_8676AIChannelEntry;
  // Each row spoils one field of a valid entry for channel 1. The front end must see no write, so
  // the entry is checked before programming starts.
  const std::pair<void (*)(tEntry&), i32> faults[] = {
      {[](tEntry& entry) { entry.channel = 2; }, kBadSelector},
      {[](tEntry& entry) { entry.switchS = 2; }, kBadSelector},
      {[](tEntry& entry) { entry.coupling = 2; }, kBadState},
      {[](tEntry& entry) { entry.channelConfiguration = 18; }, kBadState},
      {[](tEntry& entry) { entry.range = {}; }, kBadState},
  };
  for (const auto& [spoil, code] : faults) {
    tPXIe_8676AIChannelConfigSettings settings = inputChannels8676(module, {1});
    spoil(settings.data.entries[0]);
    EXPECT_EQ(commitAlone(settings).getCode(), code);
    EXPECT_THAT(writes(kFrontEnd, kFrontEndSize), IsEmpty());
  }
  // Here the settings are valid and the board is at fault: bit 0 of 0x138 stays high, and the
  // handshake does not end in time.
  board.stickHigh(kModule + 0x138, 1);
  EXPECT_EQ(commitAlone(inputChannels8676(module, {1})).getCode(), kHandshakeTimeout);

  // The failed commits may not switch off the alarm that the running task relies on. Nor may they
  // leave a claim on it: once the running task goes down, the alarm has to go off.
  EXPECT_TRUE(board.get<model::tTemperatureSensors>().isAlarmEnabled(0));
  goTo(running, kInitialized);
  EXPECT_FALSE(board.get<model::tTemperatureSensors>().isAlarmEnabled(0));
}

TEST_F(PXIe8676, InputsAndOutputsEachTakeTheirOwnChannelErrors) {
  tTask input, output;
  iPrimitiveSupervisor* const in = addSupervisor(input, inputChannels8676(module, {1}), status);
  iPrimitiveSupervisor* const out = addSupervisor(output, outputChannel8676(module, 0), status);
  input.goTo(kCommitted, status);
  output.goTo(kCommitted, status);
  ASSERT_EQ(status.getCode(), kSuccess);
  board.get<model::tTemperatureSensors>().setTooHot(0, true);
  hosted::settle();

  struct tCase {
    iPrimitiveSupervisor* supervisor;
    u32 identifier, flaggedRegister, channels;
    i32 code = kSuccess;
  };
  // The flagged register gets 0xF, bits of both directions. The input task on channel 1 must see
  // bit 1 alone (2) and the output task on channel 0 bit 2 alone (4), so the outputs follow the
  // two inputs in the word. Apart from the unsupported 0x31C6, the rows that expect 0 flag a
  // register next to the right one, which shows that the identifier picks the register.
  const tCase cases[] = {
      {in, 0x31C7, 2, 2},
      {in, 0x31C7, 3, 0},
      {in, 0x2174, 6, 2},
      {in, 0x3081, 8, 2},
      {out, 0x31C8, 3, 4},
      {out, 0x30BB, 5, 4},
      {out, 0x2A84, 8, 4},
      {out, 0x31C6, 1, 0, kNotSupported},
      // Each kind that differs from the first, and the last alias, of either direction.
      {in, 0x2A09, 1, 2},
      {in, 0x2A09, 2, 0},
      {in, 0x29E6, 2, 2},
      {in, 0x31C5, 0, 2},
      {in, 0x31CB, 6, 2},
      {in, 0x31CB, 5, 0},
      {out, 0x3084, 6, 4},
      {out, 0x3084, 5, 0},
      {out, 0x31C5, 0, 4},
      {out, 0x31CA, 5, 4},
      {out, 0x31CB, 6, 4},
      {out, 0x31CB, 5, 0},
  };
  for (const tCase& c : cases) {
    auto& flags = board.get<model::tChannelErrors>().flags;
    // Cleared for each case: the second asks for the same identifier as the first and would
    // otherwise find register 2 still flagged.
    flags = {};
    flags[c.flaggedRegister] = 0xF;
    EXPECT_EQ(ask(c.supervisor, kGetChannelErrors, packed(c.identifier), 4), c.code) << c.identifier;
    EXPECT_EQ(reply, packed(c.channels)) << c.identifier;
  }
}

TEST_F(PXIe8676, AnOutputOnlyTakesTheAlarmThatAnInputSwitchedOn) {
  tTask streaming, tone;
  // The streaming and the tone output are on different channels so that neither is refused. With
  // no input in use, the alarm has to stay off through both commits.
  addSupervisor(streaming, outputChannel8676(module, 0), status);
  addSupervisor(tone, pureTone(1), status);
  ASSERT_EQ(goTo(streaming, kCommitted).getCode(), kSuccess);
  ASSERT_EQ(goTo(tone, kCommitted).getCode(), kSuccess);
  EXPECT_FALSE(board.get<model::tTemperatureSensors>().isAlarmEnabled(0));
}

TEST_F(PXIe8676, ClosesWithTheAlarmStillOn) {
  using tChannels = tPrimitivePool<tPXIe_8676AIChannelConfigPrimitive>;
  // The primitive is committed directly, without a task that would undo it, so switching the alarm
  // off is left to close.
  get<tChannels>("ChannelInterface").getPrimitive()->commit(status);
  ASSERT_TRUE(board.get<model::tTemperatureSensors>().isAlarmEnabled(0));
  EXPECT_EQ(close(), kSuccess);
  EXPECT_FALSE(board.get<model::tTemperatureSensors>().isAlarmEnabled(0));
}

// ---- Outputs

TEST_F(PXIe8676, AStreamingOutputLeavesItsGeneratorAlone) {
  tPXIe_8676AOChannelConfigSettings settings = outputChannel8676(module, 1);
  // The last field, 0x10088, reaches 0x12C as 0x88. The range from 0x1000 that must stay empty is
  // where the pure tone tests find the generator's writes.
  settings.data.entries[0] = {1, 2, 1, 1, 0, 0x55, 0x66, 1, 0x10088};
  ASSERT_EQ(commitAlone(settings).getCode(), kSuccess);
  EXPECT_THAT(writes(kFrontEnd, kFrontEndSize),
              ElementsAre(W32(0x1C, 0x1A), W32(0x2C, 0x88), W32(0x34, 0x55), W32(0x30, 0x66), W32(0x68, 1)));
  EXPECT_THAT(writesTo(0xD00), ElementsAre(4));
  EXPECT_THAT(writesTo(0x900), ElementsAre(8));
  EXPECT_THAT(writesTo(0xAC0 + 0x10), ElementsAre(1));
  EXPECT_THAT(writes(0x1000, 0x700), IsEmpty());

  constexpr char kFile[] = "tPXIe_8676AOAnalogInterfaceChanConfigModule";
  // One field is bad at a time and the rest keep their defaults. Two of the three failures share
  // kBadSelector, so the number after the file word tells which check refused.
  settings.data.entries[0] = {.channel = 2};
  EXPECT_THAT(commitAlone(settings), FailsAt(kBadOffset, kFile, 68));
  settings.data.entries[0] = {.mode = -1};
  EXPECT_THAT(commitAlone(settings), FailsAt(kBadSelector, kFile, 110));
  settings.data.entries[0] = {.entryWord2 = 2};
  EXPECT_THAT(commitAlone(settings), FailsAt(kBadSelector, kFile, 123));
}

// The outputs are reserved by channel across both engines: a channel held through one engine is refused through the
// other, while the inputs are held an engine at a time.
TEST_F(PXIe8676, AnOutputChannelIsHeldOnceWhicheverEngineATaskGets) {
  tTask first, second, other;
  addSupervisor(first, outputChannel8676(module, 0), status);
  addSupervisor(second, outputChannel8676(module, 0), status);
  addSupervisor(other, outputChannel8676(module, 1), status);
  // The second task is refused for its channel, not for want of an engine: the third, on the other
  // output, still gets in. So the failed reserve has also kept nothing that the third needs.
  ASSERT_EQ(goTo(first, kReserved).getCode(), kSuccess);
  EXPECT_EQ(goTo(second, kReserved).getCode(), kResourceReserved);
  EXPECT_EQ(goTo(other, kReserved).getCode(), kSuccess);

  tTask input, secondInput;
  addSupervisor(input, inputChannels8676(module, {0}), status);
  addSupervisor(secondInput, inputChannels8676(module, {0}), status);
  ASSERT_EQ(goTo(input, kReserved).getCode(), kSuccess);
  EXPECT_EQ(goTo(secondInput, kReserved).getCode(), kSuccess);
}

TEST_F(PXIe8676, APureToneProgramsItsGenerator) {
  tPXIe_8676AOChannelConfigSettings settings = pureTone(1);
  tPureToneRecord& tone = settings.data.pureTones[0];
  // 64-bit values are split into a low and a high word: phase 0x200000001 gives 1 at 0x1430 and 2
  // at 0x1434. Some fields are cut to their width, so control1 0x14 is written as 4 and
  // pidSetting0 0x40A as 0xA.
  tone = {.channel = 1,
          .phase = 0x200000001,
          .control0 = 3,
          .control1 = 0x14,
          .control2 = 5,
          .control3 = 6,
          .control4And5 = 0x800000007,
          .control6 = 9,
          .pidSetting0 = 0x40A,
          .pidSetting1 = 0xB};
  tone.phaseIncrements.append(0x2100000020);
  tone.secondPhaseIncrements.append(0x2300000022);
  tone.initialPhaseIncrements.append(0x2500000024);
  tone.loadSequence.assign(std::vector<u32>{7, 7});
  // The three lists are interleaved as A, B, C for each step, giving 0x30 to 0x35 in a row. A's
  // two entries set the number of steps, and B's third, 0xFF, is not written.
  tone.pidCoefficientsA.assign(std::vector<u32>{0x30, 0x33});
  tone.pidCoefficientsB.assign(std::vector<u32>{0x31, 0x34, 0xFF});
  tone.pidCoefficientsC.assign(std::vector<u32>{0x32, 0x35});
  ASSERT_EQ(commitAlone(settings).getCode(), kSuccess);

  EXPECT_THAT(writes(0x1400, 0x50),
              ElementsAre(W32(0x30, 1), W32(0x34, 2), W32(0x08, 3), W32(0x0C, 4), W32(0x20, 5), W32(0x24, 6),
                          W32(0x28, 7), W32(0x2C, 8), W32(0x10, 1), W32(0x18, 9), W32(0x1C, 7), W32(0x1C, 7)));
  EXPECT_THAT(writes(0x1500, 0x18), ElementsAre(W32(8, 0x20), W32(0xC, 0x21), W32(0x10, 0x22), W32(0x14, 0x23)));
  EXPECT_THAT(writes(0x1580, 0x18), ElementsAre(W32(0x10, 0x24), W32(0x14, 0x25), W32(8, 0), W32(0xC, 0)));
  // 56 writes are 28 values of two words, though the settings give three increments. Slots left
  // out are written as well, as the zeros at 0x1588 and 0x158C show.
  EXPECT_EQ(writes(0x1500, 0x100).size(), 2u * 7 * 4);
  EXPECT_THAT(writes(0x1600, 0x80), ElementsAre(W32(8, 0x30), W32(0xC, 0x31), W32(0x10, 0x32), W32(0x14, 0x33),
                                                W32(0x18, 0x34), W32(0x1C, 0x35)));
  EXPECT_THAT(writes(0x1450, 0x30), ElementsAre(W32(0x18, 0xA), W32(8, 0xB)));
  EXPECT_THAT(writesTo(0x168), ElementsAre(1, 2));
  // The tone registers follow the output channel, while the commands go to the task manager of the
  // engine that the task got, here the first one at 0x1000.
  EXPECT_THAT(writes(0x1000, 0x10), ElementsAre(W32(0, 2), W32(4, 2), W32(0xC, 1), W32(0xC, 8)));
  EXPECT_THAT(writes(0x900, 0x100), IsEmpty());

  // Committing the same settings again repeats just the write to 0x1410, control6 and the load
  // sequence; the other values, which have not changed, are skipped.
  ASSERT_EQ(commitAlone(settings).getCode(), kSuccess);
  EXPECT_THAT(writes(0x1400, 0x280), ElementsAre(W32(0x10, 1), W32(0x18, 9), W32(0x1C, 7), W32(0x1C, 7)));
}

TEST_F(PXIe8676, APureToneRecordThatDoesNotFitIsRefusedWhole) {
  // 33 entries are too many even when the lengths agree; in the other two cases B or C is shorter
  // than A. The lengths are checked before programming, so the tone registers see no write.
  for (const auto& [a, b, c] : {std::tuple{33, 33, 33}, {2, 1, 2}, {2, 2, 1}}) {
    tPXIe_8676AOChannelConfigSettings settings = pureTone(0);
    settings.data.pureTones[0].pidCoefficientsA.resize(a);
    settings.data.pureTones[0].pidCoefficientsB.resize(b);
    settings.data.pureTones[0].pidCoefficientsC.resize(c);
    EXPECT_EQ(commitAlone(settings).getCode(), kBadSelector);
    EXPECT_THAT(writes(0x1100, 0x600), IsEmpty());
  }
  tPXIe_8676AOChannelConfigSettings settings = pureTone(0);
  // The output's own entry still names output 0; the tone record alone is out of range.
  settings.data.pureTones[0].channel = 2;
  EXPECT_THAT(commitAlone(settings), FailsAt(kBadOffset, "tPXIe_8676AOPuretoneChanConfigModule", 80));
}

TEST_F(PXIe8676, EachPureToneCommandWaitsForItsOwnInterrupt) {
  using tManager = model::tPureToneTaskManager;
  // With the first engine taken, the task gets the second generator's task manager.
  tTask other;
  addSupervisor(other, outputChannel8676(module, 0), status);
  ASSERT_EQ(goTo(other, kReserved).getCode(), kSuccess);

  for (const auto& [source, line] : {std::pair{tManager::kFirstCommitStep, 137},
                                     {tManager::kSecondCommitStep, 148},
                                     {tManager::kStart, 191},
                                     {tManager::kStop, 216}}) {
    // Assigning replaces the source of the round before, so one interrupt is missing per round.
    // The expected number tells the four waits apart, since their code and file word are the same.
    board.get<tManager>(1).interrupts.withheld = source;
    tTask task;
    tStatus2 own;
    addSupervisor(task, pureTone(1), own);
    task.goTo(kStarted, own);
    // The stop belongs to the way down, so for kStop the failure arises here. For the other three,
    // own must still hold the failure from the way up.
    task.goTo(kInitialized, own);
    EXPECT_THAT(own, FailsAt(kHandshakeTimeout, "tPXIe_8676AOChannelConfigPrimitive", line));
  }
  EXPECT_EQ(writesTo(0x1080).back(), 0u);
}

TEST_F(PXIe8676, AnOutputsUnderflowReachesItsOwnTransfer) {
  tRecordingObserver observer;
  const auto& transfer = recordOf<iKernelTransferResource>(nPimbrelResourceNames::kKernelTransferResourceName, 6, 1);
  transfer.notifier->attach(&observer, status);
  tTask task;
  addOutputTiming(module, task, 1, status, 1);
  addSupervisor(task, outputChannel8676(module, 1), status);
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  // Raised in task manager 3, the error must arrive at transfer 6 of engine 1, and just once.
  board.get<model::tTaskManager>(3).interrupts.raise(model::tTaskManager::kFifoError);
  hosted::settle();
  EXPECT_THAT(observer.errors, ElementsAre(kOutputUnderflow));
  transfer.notifier->detach(status);
}

// An error of the shared resources raises bit 5 of the module-wide word, which each engine's FIFO adapter watches.
TEST_F(PXIe8676, ASharedFIFOErrorReachesTheEngineThatWatchesIt) {
  tRecordingObserver observer;
  const auto& transfer = recordOf<iKernelTransferResource>(nPimbrelResourceNames::kKernelTransferResourceName, 0, 0);
  transfer.notifier->attach(&observer, status);
  tVibrexTimingEngineData timing = resamplingTiming({0});
  // The mask has to cover the error that fail(1) raises below. That error is acknowledged once, by
  // writing 1 to 0xB08.
  timing.timingPart.sharedErrorMask = 1;
  tTask task;
  addResamplingTiming(module, task, timing, status);
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  board.clearRecord();
  board.get<model::tSharedErrors>().fail(1);
  hosted::settle();
  EXPECT_THAT(writesTo(0xB08), ElementsAre(1));
  EXPECT_THAT(observer.errors, testing::Not(IsEmpty()));
  transfer.notifier->detach(status);
}

// ---- The internal stream

TEST_F(PXIe8676, TheStreamListsConvertersAndMultiplexerSlots) {
  // A stream list entry holds its place in the low byte and a selector above it. The four sources
  // give 0x100, 0x401, 0xC02 and 0x503: the third uses its routing 12, and the second source of
  // kind 4 uses routing 4 plus slot 1. The sources of kind 4 are packed a byte apart, 0x11 and
  // then 0x2211, while 0x7F is cut to 0x3F. Register 0x4A4 gets the count less one, 3.
  tPXIe_8676InternalStreamSettings settings = internalStream8676(module, {{.kind = 1, .synchronize = 1},
                                                                          {.kind = 4, .routing = 4, .source = 0x11},
                                                                          {.kind = 9, .routing = 12, .source = 0x7F},
                                                                          {.kind = 4, .routing = 4, .source = 0x22}});
  settings.data.configuration = 64;
  tTask task;
  addSupervisor(task, settings, status);
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  EXPECT_TRUE(board.get<model::tClocking>().isInUse());
  // The writes are looked at after the task has gone down, so the lists below hold the start and
  // the stop together.
  ASSERT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
  EXPECT_FALSE(board.get<model::tClocking>().isInUse());

  EXPECT_THAT(writes(0x4A0, 0x20), ElementsAre(W32(8, 64), W32(0x10, 0x440000), W32(0x10, 0x110000), W32(4, 3),
                                               W32(0, 0x100), W32(0, 0x401), W32(0, 0xC02), W32(0, 0x503), W32(0x14, 1),
                                               W32(0x10, 1), W32(0x10, 2), W32(0x10, 0x20000), W32(0x10, 0x200000)));
  EXPECT_THAT(writes(0x1380, 0x18),
              ElementsAre(W32(8, 0x11), W32(8, 0x2211), W32(0x10, 3), W32(0x14, 1), W32(0x10, 0)));
  EXPECT_THAT(writes(0x1680, 0x18), ElementsAre(W32(8, 0x3F), W32(0x10, 1), W32(0x14, 1), W32(0x10, 0)));
  EXPECT_THAT(writes(kFrontEnd, kFrontEndSize),
              ElementsAre(W32(0x10, 2), W32(0x10, 3), W32(0x14, 1), W32(0x14, 0x200), W32(0x10, 5), W32(0x10, 4),
                          W32(0x14, 0x400), W32(0x14, 1)));
}

TEST_F(PXIe8676, AStreamCommitThatFailsUndoesItself) {
  // A failed commit must end like a normal stop, with 0x200000 as the last write to 0x4B0 and the
  // clocking no longer in use.
  const auto expectUndone = [&](std::vector<tInternalStreamChannel> sources, i32 code) {
    EXPECT_EQ(commitAlone(internalStream8676(module, sources)).getCode(), code);
    EXPECT_EQ(writesTo(0x4B0).back(), 0x200000u);
    EXPECT_FALSE(board.get<model::tClocking>().isInUse());
  };
  // One source more than the 128 that fit is refused before the list is written, and nine sources
  // of kind 4 are refused before 0x1394 is.
  expectUndone(std::vector<tInternalStreamChannel>(129, {.kind = 0}), kBadState);
  EXPECT_THAT(writes(0x4A0, 8), IsEmpty());
  expectUndone(std::vector<tInternalStreamChannel>(9, {.kind = 4, .routing = 4}), kBadState);
  EXPECT_THAT(writesTo(0x1394), IsEmpty());
  // Bit 16 of 0x138 stays stuck from here on, and a source with synchronize set times out on it.
  // The later commits can succeed because their sources leave it unset.
  board.stickLow(kModule + 0x138, model::bit(16));
  expectUndone({{.kind = 0, .synchronize = 1}}, kHandshakeTimeout);

  EXPECT_EQ(commitAlone(internalStream8676(module, std::vector<tInternalStreamChannel>(128, {.kind = 0}))).getCode(),
            kSuccess);
  EXPECT_THAT(writesTo(0x4A4), ElementsAre(127));
  // Between two commits that write 127 to 0x4A4, a single source gives the register another value.
  // An empty list then writes 0 - 1 kept to seven bits, again 127, and no list entry.
  ASSERT_EQ(commitAlone(internalStream8676(module, {{.kind = 0}})).getCode(), kSuccess);
  EXPECT_EQ(commitAlone(internalStream8676(module, {})).getCode(), kSuccess);
  EXPECT_THAT(writes(0x4A0, 8), ElementsAre(W32(4, 127)));
  board.stickHigh(kModule + 0x4B0, 1);
  expectUndone({}, kBadState);
}

TEST_F(PXIe8676, TheStreamsTransferHearsOfDataOverflowsAndThePLL) {
  tRecordingObserver observer;
  const auto& transfer =
      hosted::recordOf(get<iKernelTransferResource>(nPimbrelResourceNames::kKernelTransferResourceName, 5));
  transfer.notifier->attach(&observer, status);
  tPXIe_8676InternalStreamSettings settings = internalStream8676(module, {{.kind = 0}});
  settings.data.configuration = 1;
  tTask task;
  addSupervisor(task, settings, status);
  ASSERT_EQ(goTo(task, kArmed).getCode(), kSuccess);

  // Each condition is acknowledged by its own bit, and only when it was seen.
  constexpr u32 kOverflow = model::tRawStream::kOverflow;
  constexpr u32 kData = model::tRawStream::kDataAvailable;
  // Overflow and data together are acknowledged in one write, 0x40000 | 0x400000 = 0x440000. The
  // record is cleared in each round so that its acknowledgement stands alone.
  for (const auto& [raised, acknowledge] :
       {std::pair{kOverflow, 0x40000u}, {kData, 0x400000u}, {kOverflow | kData, 0x440000u}}) {
    board.clearRecord();
    board.get<model::tRawStream>().interrupts.raise(raised);
    hosted::settle();
    EXPECT_THAT(writesTo(0x4B0), ElementsAre(acknowledge)) << raised;
  }
  // Data was raised in two of the three rounds, and so was an overflow, which gives the two
  // kSamplesOverwritten below. The lost lock adds a third code, checked just for being negative.
  EXPECT_EQ(observer.dataReady, 2);
  board.get<model::tClocking>().fail(model::tClocking::kLockLost);
  hosted::settle();
  EXPECT_THAT(observer.errors, ElementsAre(kSamplesOverwritten, kSamplesOverwritten, testing::Lt(0)));
  transfer.notifier->detach(status);
}

// ---- The driver

TEST_F(PXIe8676, CloseSilencesTheOutputsBeforeTheInputs) {
  ASSERT_EQ(close(), kSuccess);
  const u32 disableRegisters[] = {0x1030, 0x930, 0x10B0, 0x9B0, 0x830, 0x8B0};
  std::vector<u32> order;
  for (const auto& write : writes(0, 0x2000)) {
    // Writes of 1 to the six registers are what counts, so other writes of the close may fall
    // between them. A repeated one would still fail the comparison.
    if (std::ranges::count(disableRegisters, write.offset) != 0 && write.value == 1) order.push_back(write.offset);
  }
  EXPECT_THAT(order, testing::ElementsAreArray(disableRegisters));
}

// Unlike the other resampling families, whose module window posts through its register 0.
TEST_F(PXIe8676, PostsItsModuleWritesThroughTheEndpointsStatusRegister) {
  board.clearRecord();
  ASSERT_EQ(commitAlone(pureTone(1)).getCode(), kSuccess);
  // A read pushes posted PCI writes out to the device, so the reads show which register is used
  // for that. The list must also be non-empty, because Each holds for an empty one.
  model::tAccesses reads = board.accesses({kModule, 0x3010});
  std::erase_if(reads, [](const model::tAccess& access) { return access.direction != model::tDirection::kRead; });
  EXPECT_THAT(reads, testing::AllOf(testing::Not(IsEmpty()), testing::Each(R32(0x2200))));
}

TEST_F(PXIe8676, AGeneratorThatStaysBusyFailsTheOpen) {
  ASSERT_EQ(close(), kSuccess);
  board.clearRecord();
  board.stickHigh(kModule + 0x1088, model::bit(2));
  EXPECT_EQ(open(), kHardwareTimeout);
  // The stuck bit belongs to the second generator. The first gets its whole sequence, pairs of bit
  // n + 16 and bit n for n = 3, 0, 1, 2, and the open gives up before the second's register at
  // 0x10AC is written.
  EXPECT_THAT(writesTo(0x102C), ElementsAre(0x80000, 8, 0x10000, 1, 0x20000, 2, 0x40000, 4));
  EXPECT_THAT(writesTo(0x10AC), IsEmpty());

  board.unstick(kModule + 0x1088);
  // The failed open must leave nothing behind that stops the next one.
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(commitAlone(pureTone(1)).getCode(), kSuccess);
}

TEST_F(PXIe8676, PublishesTheTransfersOfBothDirectionsAndOfTheStream) {
  struct tCase {
    i32 number, engine;
    u32 stream, streamParameter, word32, window, statusRegister;
  };
  const u64 dmaWindow = hosted::recordOf(get<iMappedIOResource>(nResourceNames::kDMAMappedIO)).address;
  // Number 0 is the inputs, 6 the outputs and 5 the internal stream. Stream circuit 2 appears
  // twice, told apart by streamParameter: 512 for the outputs, 256 for the others.
  const tCase cases[] = {{0, 1, 1, 256, 0, 0x26000, 4},
                         {6, 0, 2, 512, 8, 0x29000, 0x58},
                         {6, 1, 3, 512, 8, 0x2B000, 0x58},
                         {5, 0, 2, 256, 0, 0x2C000, 4}};
  for (const tCase& c : cases) {
    const auto& transfer =
        recordOf<iKernelTransferResource>(nPimbrelResourceNames::kKernelTransferResourceName, c.number, c.engine);
    EXPECT_EQ(transfer.transfer.streamCircuit, c.stream);
    EXPECT_EQ(transfer.transfer.streamParameter, c.streamParameter);
    EXPECT_EQ(transfer.transfer.word32, c.word32);
    const auto& io =
        recordOf<iMappedIOResource>(nResourceNames::kSubsystemWithStreamCircuitMappedIO, c.number, c.engine);
    // The DMA window starts 0x4000 above the base that the expected windows count from, so 0x26000
    // means 0x22000 above the DMA window.
    EXPECT_EQ(io.address - (dmaWindow - 0x4000), c.window);
    EXPECT_EQ(io.statusRegisterOffset, c.statusRegister);
  }
}

}  // namespace
}  // namespace host
