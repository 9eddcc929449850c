#include <numeric>

#include "frame/device_codes.h"
#include "model/modules/teds/teds_engine.h"
#include "primitives/channels/scanning/gorsk_channel_interface.h"
#include "primitives/teds/resampling_teds_helper.h"
#include "regmaps/modules/common/teds.h"
#include "regmaps/modules/gorsk/gorsk_set.h"
#include "regmaps/modules/interfaces/teds.h"
#include "tests/support/scanning_rig.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelPellam100 {
namespace {

using namespace std::chrono_literals;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using tBytes = std::vector<u8>;

constexpr u32 kPort = 5;
constexpr char kSequencer[] = "tBaseTEDSHelper";

tBytes counting(size_t size, u8 first = 1) {
  tBytes bytes(size);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

enum class tDesign { kOlder, kResampling };

/// A Gorsk module that has been given the other design's engine too, on a free bit of its status word.
class TEDS : public tPlatformFixture,
             public tScanningRig<tGorskModuleRegMaps, tGorskChannelInterfacePrimitive>,
             public testing::WithParamInterface<tDesign> {
 protected:
  static constexpr u32 kResamplingBlock = kModule + 0xA00;
  static constexpr u32 kResamplingBit = 9;

  TEDS() : tScanningRig(model::kGorskModule) {
    detachInterrupts();
    proxy->addHandler(&resamplingHelper, kStatusWord, status);
    attachInterrupts();
    board.clearRecord();
  }
  ~TEDS() override { detachInterrupts(); }

  bool isOlder() const { return GetParam() == tDesign::kOlder; }
  const char* source() const { return isOlder() ? "tChannelInterfaceTEDSHelper" : "tResamplingVibrex_TEDSHelper"; }
  tBaseTEDSHelper& helper() { return isOlder() ? channels->getTEDSHelper() : resamplingHelper; }
  model::tTEDSEngine& engine() { return isOlder() ? static_cast<model::tTEDSEngine&>(older) : resampling; }

  model::tOlderTEDSEngine& older = board.add<model::tOlderTEDSEngine>(kModule);
  model::tResamplingTEDSEngine& resampling =
      board.add<model::tResamplingTEDSEngine>(kResamplingBlock, board.get<model::tEndpoint>(1), kResamplingBit);
  tOwned<iPXIe8676_TedsRegMap> registers = makeTedsRegMapInterface(addMap<tTedsRegMap>(kResamplingBlock), status);
  tResamplingVibrex_TEDSHelper resamplingHelper{*registers, kResamplingBit, false, status};
};

TEST_P(TEDS, WritesAndReadsEachSizeOfPartAndLeavesTheRestAlone) {
  for (const auto& [size, count] : {std::pair(32u, 21u), {32u, 32u}, {128u, 20u}, {128u, 128u}, {512u, 300u}}) {
    SCOPED_TRACE(testing::Message() << count << " of " << size);
    model::tOneWireMemory& sensor = engine().plug(kPort, size);
    sensor.memory.assign(size, 0xEE);
    tBytes data = counting(count);
    data.back() = 0;
    tBytes expected = data;
    expected.resize(size, 0xEE);

    helper().writeMemory(kPort, size, data, status);
    EXPECT_EQ(sensor.memory, expected);
    tBytes read(size);
    helper().readMemory(kPort, size, read, status);
    EXPECT_EQ(read, expected);
    ASSERT_EQ(status.getCode(), kSuccess);
    EXPECT_FALSE(engine().isOpen());
  }
}

TEST_P(TEDS, ReadsTheROMAndLocksTheApplicationRegister) {
  model::tOneWireMemory& sensor = engine().plug(kPort, 32);
  std::array<u8, 8> bytes{};
  helper().readROM(kPort, bytes, status);
  EXPECT_EQ(bytes, sensor.rom);

  const std::array<u8, 8> identity = {9, 8, 7, 6, 5, 4, 3, 2};
  EXPECT_FALSE(helper().isApplicationRegisterLocked(kPort, status));
  helper().writeAndLockApplicationRegister(kPort, identity, status);
  EXPECT_TRUE(helper().isApplicationRegisterLocked(kPort, status));
  helper().readApplicationRegister(kPort, bytes, status);
  EXPECT_EQ(bytes, identity);
  EXPECT_EQ(sensor.applicationRegister, identity);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_P(TEDS, CopiesNothingThatReadsBackWrong) {
  const struct {
    u32 size;
    bool model::tOneWireMemory::*fault;
    u32 line;
  } cases[] = {{32, &model::tOneWireMemory::corruptsReadBack, 424},
               {128, &model::tOneWireMemory::corruptsReadBack, 346},
               {128, &model::tOneWireMemory::ignoresScratchpadWrites, 336}};
  for (const auto& row : cases) {
    model::tOneWireMemory& sensor = engine().plug(kPort, row.size);
    sensor.*row.fault = true;
    tStatus2 writing;
    helper().writeMemory(kPort, row.size, counting(20), writing);
    EXPECT_THAT(writing, FailsAt(kTEDSWriteFailed, kSequencer, row.line));
    EXPECT_THAT(sensor.memory, Each(0));
    EXPECT_FALSE(engine().isOpen());
  }

  model::tOneWireMemory& sensor = engine().plug(kPort, 32);
  sensor.corruptsReadBack = true;
  helper().writeAndLockApplicationRegister(kPort, std::array<u8, 8>{1}, status);
  EXPECT_THAT(status, FailsAt(kTEDSWriteFailed, kSequencer, 237));
  EXPECT_FALSE(sensor.locked);
}

TEST_P(TEDS, ReportsAPortWithoutASensorAndStillClosesIt) {
  engine().plug(kPort + 1, 32);
  helper().readMemory(kPort, 32, {}, status);
  EXPECT_THAT(status, FailsAt(kTEDSNotDetected, source(), isOlder() ? 116 : 174));
  if (isOlder()) {
    EXPECT_THAT(takeWrites(), ElementsAre(W32(0x228, 4), W32(0x22C, 4),                                    //
                                          W32(0x888, kPort), W32(0x880, 1), W32(0x220, 4), W32(0x228, 4),  //
                                          W32(0x880, 0), W32(0x220, 4), W32(0x228, 4),                     //
                                          W32(0x880, 6), W32(0x220, 4), W32(0x228, 4), W32(0x230, 4)));
  } else {
    constexpr u32 kSelected = kPort << 9;
    EXPECT_THAT(resampling.writes(0x8C),
                ElementsAre(W32(0x80, 8), W32(0x80, 4),                                                  //
                            W32(0x84, kSelected), W32(0x84, kSelected | 1), W32(0x80, 1), W32(0x80, 8),  //
                            W32(0x84, kSelected), W32(0x80, 1), W32(0x80, 8),                            //
                            W32(0x84, kSelected | 6), W32(0x80, 1), W32(0x80, 8), W32(0x80, 2)));
  }
}

TEST_P(TEDS, WaitsASecondForTheOpeningAndAnotherForTheClose) {
  engine().plug(kPort, 32);
  frontEnd().interrupts.withheld = resampling.interrupts.withheld = ~0u;
  const auto before = hosted::now();
  EXPECT_FALSE(helper().isApplicationRegisterLocked(kPort, status));
  EXPECT_THAT(status, FailsAt(kHandshakeTimeout, source(), isOlder() ? 69 : 128));
  EXPECT_EQ((hosted::now() - before) / 100ms, 20);
  EXPECT_FALSE(engine().isOpen());
  const model::tAccesses written = isOlder() ? takeWrites() : resampling.writes(0x8C);
  ASSERT_FALSE(written.empty());
  EXPECT_THAT(written.back(), isOlder() ? W32(0x230, 4) : W32(0x80, 2)) << "the close still disables the interrupt";
}

TEST_P(TEDS, DoesNothingWhenSimulated) {
  const auto simulatedChannels = build(status, true);
  tResamplingVibrex_TEDSHelper other(*registers, kResamplingBit, true, status);
  tBaseTEDSHelper& simulated = isOlder() ? simulatedChannels->getTEDSHelper() : other;
  board.clearRecord();
  tBytes bytes = counting(4);
  simulated.readMemory(kPort, 32, bytes, status);
  EXPECT_EQ(bytes, counting(4));
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_THAT(board.accesses(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, TEDS, testing::Values(tDesign::kOlder, tDesign::kResampling),
                         [](const auto& info) { return info.param == tDesign::kOlder ? "Older" : "Resampling"; });

}  // namespace
}  // namespace nQelPellam100
