#include <sstream>

#include "bus/server/protocol.h"
#include "host/resampling_task.h"
#include "model/modules/resampling/clocking.h"
#include "platform/hosted/kernel/registry.h"
#include "platform/hosted/routing/routing.h"
#include "tests/drivers/dynamic_signal_fixture.h"

// How the drivers of the 8676's FPGA wire their routables and synchronizers, and what a reset builds again.
namespace host {
namespace {

using namespace nDriverControl;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr u32 kConfigurePLL = 80;
constexpr u32 kEndpoint = 0x22200;  // the endpoint's status register; 0x2204 and 0x2208 follow it

struct tWiring {
  const char* model;
  std::vector<u32> engines;  // routing places of the timing engines' routables
  std::vector<u32> empty;    // places the node keeps free
  u32 shared;                // place of the shared-resources routable
  u32 outputs;               // output engines, each with a synchronizer of its own
};

void PrintTo(const tWiring& wiring, std::ostream* out) { *out << wiring.model; }

// The 8694 (2AI) has a routing of its own; the other next-generation modules keep the places of the 8676's outputs.
const tWiring kWirings[] = {{"8676", {1, 2, 3, 4}, {}, 5, 2}, {"8679", {1, 2, 3, 4}, {}, 5, 2},
                            {"8682", {1, 2, 3, 4}, {}, 5, 2}, {"0x3A71", {1, 2}, {}, 3, 0},
                            {"8692", {1, 2}, {3, 4}, 5, 0},   {"0x3A74", {1, 2}, {3, 4}, 5, 0},
                            {"0x3A77", {1, 2}, {3, 4}, 5, 0}};

class Each8676Wiring : public testing::WithParamInterface<tWiring>, public tDynamicSignalFixture {
 protected:
  Each8676Wiring() : tDynamicSignalFixture(GetParam().model) {
    EXPECT_EQ(open(), kSuccess);
    board.clearRecord();
  }

  /// Register maps, memories and storage maps, as the server lists them.
  std::vector<std::string> names() {
    std::vector<std::string> all;
    for (const u32 code :
         {nRegisterAccess::kListRegisterMaps, nRegisterAccess::kListMemories, nRegisterAccess::kListStorageMaps}) {
      std::ranges::copy(names(code), std::back_inserter(all));
      all.push_back("|");
    }
    return all;
  }
  std::vector<std::string> names(u32 code) {
    EXPECT_EQ(codeOf(code, {}, 0x2000), kSuccess);
    std::istringstream text(std::string(reply.begin() + 4, reply.begin() + 4 + (reply[0] | reply[1] << 8)));
    std::vector<std::string> listed;
    for (std::string name; std::getline(text, name, '\t');) listed.push_back(name);
    return listed;
  }
};

TEST_P(Each8676Wiring, EachRoutableTakesOnlyItsOwnTerminals) {
  const tWiring& w = GetParam();
  for (const u32 place : w.empty) {
    tStatus2 own;
    EXPECT_EQ(hosted::findRoutable(module.guid, place, own), nullptr) << place;
  }
  for (const u32 place : w.engines) {
    SCOPED_TRACE(place);
    iRoutableResource* const engine = hosted::findRoutable(module.guid, place, status);
    ASSERT_NE(engine, nullptr);
    for (const u32 terminal : {8, 9, 6, 7, 0, 1, 16, 17}) {
      tStatus2 own;
      engine->route(terminal, 1, own);
      EXPECT_EQ(own.getCode(), kSuccess) << terminal;
    }
    for (const u32 terminal : {2, 5, 10, 18}) {
      tStatus2 own;
      engine->route(terminal, 1, own);
      EXPECT_THAT(own, FailsAt(kBadSelector, "tVibrexTimingEngineRoutable", 82)) << terminal;
    }
  }
  EXPECT_THAT(board.writes(), IsEmpty()) << "an engine's routes wait for its task";

  // Field 2 of register 10, then register 11, which the shared-resources map does not have.
  iRoutableResource* const shared = hosted::findRoutable(module.guid, w.shared, status);
  ASSERT_NE(shared, nullptr);
  shared->route(0x1000000A, 5, status);
  EXPECT_THAT(board.writes(), ElementsAre(W32(kModule + 0xB28, 0x50)));
  shared->route(0x0000000B, 1, status);
  EXPECT_THAT(status, FailsAt(kBadSelector, "tResampTEsSharedResourcesRegMap", 71));
  EXPECT_THAT(board.writes(), ElementsAre(W32(kModule + 0xB28, 0x50)));
}

// Inputs program the first pair of synchronizers, each output one of the second pair.
TEST_P(Each8676Wiring, EachChannelProgramsItsOwnSynchronizer) {
  const auto touched = [&] {
    std::vector<u32> blocks;
    for (const model::tAccess& write : writes(0xA00, 0x100)) {
      const u32 block = write.offset / 0x40;
      if (std::ranges::find(blocks, block) == blocks.end()) blocks.push_back(block);
    }
    return blocks;
  };
  for (const u32 input : {0u, 1u}) {
    ASSERT_EQ(commitAlone(inputChannels8676(module, {input})).getCode(), kSuccess);
    EXPECT_THAT(touched(), ElementsAre(0u)) << "input " << input;
  }
  tPXIe_8676AIChannelConfigSettings second = inputChannels8676(module, {0});
  second.data.channelRecords[0].index = 1;
  ASSERT_EQ(commitAlone(second).getCode(), kSuccess);
  EXPECT_THAT(touched(), ElementsAre(1u)) << "the inputs' second synchronizer";
  for (u32 output = 0; output < GetParam().outputs; ++output) {
    ASSERT_EQ(commitAlone(outputChannel8676(module, output)).getCode(), kSuccess);
    EXPECT_THAT(touched(), ElementsAre(2 + output)) << "output " << output;
  }
}

// A task on an engine programs that engine's task manager and FIFO adapter, and no other engine's.
TEST_P(Each8676Wiring, EachEngineProgramsItsOwnBlocks) {
  struct tEngine {
    bool output;
    i32 engine;
    u32 taskManager, fifoAdapter;
  };
  constexpr tEngine kEngines[] = {
      {false, 0, 0x800, 0xC00}, {false, 1, 0x880, 0xC80}, {true, 0, 0x900, 0xD80}, {true, 1, 0x980, 0xE00}};
  constexpr u32 kBlocks[] = {0x800, 0x880, 0x900, 0x980, 0xC00, 0xC80, 0xD80, 0xE00};
  for (const tEngine& e : kEngines) {
    if (e.output && GetParam().outputs == 0) continue;
    SCOPED_TRACE(testing::Message() << (e.output ? "output " : "input ") << e.engine);
    tTask other, task;
    if (e.output) {
      addOutputTiming(module, task, 0, status, e.engine);
    } else {
      if (e.engine == 1) addResamplingTiming(module, other, resamplingTiming({0}), status);
      ASSERT_EQ(goTo(other, kReserved).getCode(), kSuccess);
      addResamplingTiming(module, task, resamplingTiming({0}), status);
    }
    board.clearRecord();
    ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
    for (const u32 block : kBlocks) {
      const bool own = block == e.taskManager || block == e.fifoAdapter;
      EXPECT_EQ(writes(block, 0x80).empty(), !own) << std::hex << block;
    }
  }
}

// Either reset closes and opens: the endpoint is started again and the server lists the same maps. Only a soft
// reset carries the PLL's setting over, and then on the backplane clock whatever the registry asks.
TEST_P(Each8676Wiring, EachResetStartsTheEndpointAgain) {
  const std::vector<std::string> listed = names();
  ASSERT_GT(listed.size(), 3u);
  hosted::setRegistryValue(hosted::parametersKey(), u"InitPLLSourceToPXIeClk100", 0);
  ASSERT_EQ(codeOf(kConfigurePLL, packed(u32{0x345})), kSuccess);
  auto& pll = board.get<model::tClocking>();
  for (const u32 reset : {kSoftReset, kResetWithReboot}) {
    SCOPED_TRACE(reset);
    board.clearRecord();
    ASSERT_EQ(codeOf(reset), kSuccess);
    EXPECT_THAT(board.writes({kEndpoint, 0x10}), ElementsAre(W32(8, 0), W32(4, 1)));
    EXPECT_THAT(board.accesses({kEndpoint, 0x10}).back(), R32(0));
    EXPECT_EQ(names(), listed);
    if (reset == kSoftReset) {
      EXPECT_EQ(pll.setting(), 0x345u);
      EXPECT_TRUE(pll.usesBackplaneClock());
    }
  }
  EXPECT_THAT(control(kSoftReset), FailsAt(kBadState, "tResamplingVibrex_PLLPrimitive", 289)) << "a reboot forgets it";
}

INSTANTIATE_TEST_SUITE_P(, Each8676Wiring, testing::ValuesIn(kWirings),
                         [](const auto& info) { return std::string("m") + info.param.model; });

}  // namespace
}  // namespace host
