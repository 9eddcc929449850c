/*
 * Builds the bus object over a model board and over simulated memory, then checks the register
 * traffic and the objects it hands out. Construction takes a node and a list of layouts, brings up
 * the bridge and creates the blocks that those layouts describe; destruction puts the bridge back.
 * Failures are reported through the status, and a refused bus still exists, so the tests can ask
 * it what it has.
 */
#include "bus/controller_revision.h"
#include "bus/dma/dma_channel.h"
#include "bus/ports/config_port_helper.h"
#include "bus/status_push/memory_manager.h"
#include "model/bridge/identity.h"
#include "model/controller/board_services.h"
#include "regmaps/controller/ai.h"
#include "regmaps/controller/ao.h"
#include "regmaps/controller/brd_services.h"
#include "regmaps/controller/bus_interface.h"
#include "regmaps/controller/counter.h"
#include "regmaps/controller/di.h"
#include "regmaps/controller/do.h"
#include "regmaps/controller/krx_endpoint_reg_map.h"
#include "regmaps/controller/stream_circuit_reg_map.h"
#include "regmaps/controller/triggers.h"
#include "tests/support/bus_fixture.h"

namespace nQelPellam100 {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

class Bus : public tBusFixture {
 protected:
  tOwned<tZorbelKRX9Bus> build(bool simulated, std::initializer_list<const tDeviceRegisterLayout*> records) {
    // Released first, so the code seen afterwards belongs to this construction alone.
    releaseStatus2(status);
    tRegisterLayouts layouts;
    for (const tDeviceRegisterLayout* record : records) layouts.append(record);
    return tryMake<tZorbelKRX9Bus>(simulated, simulated ? simulatedNode : slot.node(), layouts, tGUID(), status);
  }

  hosted::tDevice simulatedNode{{.kind = kSimulatedDeviceKind}};
  model::tBridgeIdentity& identity = board.get<model::tBridgeIdentity>();
};

TEST_F(Bus, PlacesEveryBlockWhereTheLayoutSays) {
  const std::initializer_list<const tRegisterMap*> maps = {
      bus->getAI(status),          bus->getAO(status),
      bus->getBrdServices(status), bus->getBusInterface(status),
      bus->getCounter(0, status),  bus->getCounter(3, status),
      bus->getDI(status),          bus->getDO(status),
      bus->getEndpoint(status),    bus->getStreamCircuit(6, status),
      bus->getTriggers(status)};
  // One status read per map reveals its address. The recorded offsets follow the order of the list
  // above; counters 0 and 3, for instance, lie 0xC0 apart, which is 0x40 per counter.
  for (const tRegisterMap* map : maps) map->readStatusRegister(status);
  EXPECT_THAT(board.accesses({.base = model::kControllerBase}),
              ElementsAre(R32(0x274), R32(0x458), R32(0x60), R32(0x70), R32(0x30C), R32(0x3CC), R32(0x534), R32(0x4AC),
                          R32(0x2200), R32(0x10800), R32(0xDC)));

  EXPECT_EQ(&bus->getAIEngine(status)->timer, &bus->getAI(status)->inTimer);
  EXPECT_EQ(bus->getAIEngine(status)->mode, 1u);
  EXPECT_EQ(&bus->getAOEngine(status)->map, bus->getAO(status));
  EXPECT_EQ(bus->getRegisterSpaceAddress(), slot.node().barAddress());
  EXPECT_EQ(bus->getBridgeWindow()->size(), 0x10000u);
}

TEST_F(Bus, OpensAndClosesTheBridgeInOneOrder) {
  close();
  // Four different values, 0x11 to 0x44, so that the check after closing can tell whether each one
  // went back to its own register.
  for (u32 n = 0; n < 4; ++n) board.stick(0x580 + 4 * n, 0xFFFFFFFF, 0x11 * (n + 1));  // what port 0 held before
  identity.dmaControl = 0x11;
  board.clearRecord();
  auto built = build(false, {&kControllerLayout});
  ASSERT_EQ(status.getCode(), kSuccess);

  // The status ring, set up and armed with the interrupt still masked.
  std::vector<testing::Matcher<model::tAccess>> expected = {W32(0x5C, 0x54000500), W32(0x3B4, 0)};
  // Eight 64-bit slots are cleared before the 64-bit write at 0x3B8 and the arming write to 0x3B4.
  // Only then does 0x5C change again.
  for (u32 offset = 0x3C0; offset <= 0x3F8; offset += 8) expected.push_back(W64(offset, 0));
  expected.insert(expected.end(), {W64(0x3B8), W32(0x3B4, 0x11840), W32(0x5C, 1)});
  // Eight channels of 256 bytes from 0x2000, each aborted.
  for (u32 base = 0x2000; base < 0x2800; base += 0x100) {
    expected.insert(expected.end(), {W32(base + 0x54, 1), W32(base + 0x58, 2), W32(base + 0x54, 2)});
  }
  expected.push_back(W32(0xA4, 0x8000E011));  // the bits it held are kept
  // The status push starts disabled; then each of the four configuration ports shows page 0.
  expected.push_back(W32(model::kControllerBase + 0x2004, 2));
  for (u32 port = 0; port < 4; ++port) expected.push_back(W32(0xE0 + 4 * port, 0));
  EXPECT_THAT(board.writes(), ElementsAreArray(expected));

  board.clearRecord();
  built.reset();
  // Closing first gives the port registers their old values, then stops the ring through 0x3B4 and
  // finally writes 0x5C.
  EXPECT_THAT(board.writes(), ElementsAre(W32(0x580, 0x11), W32(0x584, 0x22), W32(0x588, 0x33), W32(0x58C, 0x44),
                                          W32(0x3B4, 0), W32(0x5C, 0x40000000)));
}

TEST_F(Bus, BuildsTheChannelsThatTheBridgeAnnounces) {
  identity.dmaGeometry = 0x50299030;  // 4 channels of 512 bytes
  identity.dmaControl = 0x11;
  open();
  // Channel 3 starts at 0x2000 + 3 * 0x200 = 0x2600, so both the count and the size announced by
  // the bridge are used. With the usual 256 bytes it would start at 0x2300.
  EXPECT_THAT(board.writes({0x2600, 0x200}), ElementsAre(W32(0x54, 1), W32(0x58, 2), W32(0x54, 2)));
  EXPECT_EQ(identity.dmaControl, 0x8000E011u);
  EXPECT_EQ(bus->getDMAChannel(3, status)->getChannelNumber(), 3u);
  EXPECT_EQ(bus->getDMAChannel(4, status), nullptr);
  EXPECT_EQ(status.getCode(), kBadState);
}

TEST_F(Bus, AccessorsRefuseWhatIsMissing) {
  EXPECT_EQ(bus->getCounter(4, status), nullptr);
  EXPECT_EQ(status.getCode(), kBadState);
  // Pins the source line reported with the refusal, so this number has to follow when that code
  // moves.
  EXPECT_EQ(status.getLine(), 161u);
  // The triggers exist, but the status already holds an error and this accessor then returns null.
  // The status push manager is handed out regardless.
  EXPECT_EQ(bus->getTriggers(status), nullptr);
  EXPECT_NE(bus->getStatusPushManager(status), nullptr);

  close();
  // A layout with the bridge alone still brings the interrupt queue and both port helpers, but no
  // status push.
  bus = build(false, {&kBridgeOnlyLayout});
  EXPECT_TRUE(bus->getInterruptQueue() && bus->getConfigPortHelper() && bus->getConfigIOPort2Helper());
  EXPECT_EQ(bus->getStatusPushManager(status), nullptr);
  EXPECT_EQ(status.getCode(), kBadState);
}

TEST_F(Bus, WritesNothingToABridgeThatItCannotTrust) {
  close();
  const struct {
    u32 offset;
    u32 value;
  } cases[] = {
      {0x00, 0xC0107AD1},  // another chip
      {0x0C, 0x50FF9030},  // 32768 channels
      {0x1C, 0x3F85C},     // the last channel ends four bytes past the mapping
      {0x1C, 0xFFFFFF00},  // wraps in 32 bits
  };
  // Each false value is removed at the end of its round, so the cases do not add up. All of them
  // are refused before the first write.
  for (const auto& [offset, value] : cases) {
    board.stick(offset, 0xFFFFFFFF, value);
    board.clearRecord();
    const auto refused = build(false, {&kControllerLayout});
    EXPECT_EQ(status.getCode(), kHardwareTimeout) << std::hex << value;
    EXPECT_EQ(refused->getInterruptQueue(), nullptr);
    EXPECT_THAT(board.writes(), IsEmpty());
    board.unstick(offset);
  }

  board.setPulled(true);
  open();
  EXPECT_EQ(status.getCode(), kHardwareTimeout);
}

TEST_F(Bus, NeedsALayoutAndAMapping) {
  close();
  build(false, {});
  EXPECT_EQ(status.getCode(), kBadState);
  // A null entry in the list is refused just like an empty list.
  build(false, {nullptr});
  EXPECT_EQ(status.getCode(), kBadState);
  hosted::failAllocation(1, hosted::kOnce, hosted::kIoMapping);
  EXPECT_EQ(build(false, {&kControllerLayout})->getPlatformDevice(), nullptr);
  EXPECT_EQ(status.getCode(), kOutOfMemory);
}

TEST_F(Bus, ANodeThatSilentlyGivesNoPlatformDeviceIsAFailure) {
  // A node that returns null without setting an error. The bus has to turn that into kMemoryFull
  // itself, and must not release a device that it never got.
  struct : iDevice {
    u32 getKind(u32, i32*) override { return kPciDeviceKind; }
    u32 getProperty(u32, i32*) override { return 0; }
    iPlatformDevice* acquirePlatformDevice(i32*) override { return nullptr; }
    void releasePlatformDevice(iPlatformDevice*&, i32*) override { ADD_FAILURE() << "nothing was acquired"; }
  } node;
  tRegisterLayouts layouts;
  layouts.append(&kControllerLayout);
  for (const bool simulated : {false, true}) {
    tStatus2 outcome;
    const tZorbelKRX9Bus failed(simulated, node, layouts, {}, outcome);
    EXPECT_EQ(outcome.getCode(), kMemoryFull);
  }
}

TEST_F(Bus, ASimulatedDeviceIsSeededMemory) {
  auto simulated = build(true, {&kControllerLayout});
  ASSERT_EQ(status.getCode(), kSuccess);
  std::vector<u32> sizes;
  // The memory is seeded with one size per stream circuit, which real hardware would supply.
  for (u32 n = 0; n < 7; ++n) sizes.push_back(simulated->getStreamCircuit(n, status)->reg814.readRegister(status));
  EXPECT_THAT(sizes, ElementsAre(8190, 1020, 1020, 1020, 1020, 1023, 16382));
  EXPECT_EQ(simulated->getStatusPushManager(status)->getBufferSize(), 704u);
  // Simulated registers are plain memory, so the space address equals the mapped pointer.
  EXPECT_EQ(simulated->getRegisterSpaceAddress(), reinterpret_cast<std::uintptr_t>(simulated->getMappedBase()));
  EXPECT_NE(simulated->getDMAChannel(7, status), nullptr);
  EXPECT_EQ(simulated->getDMAChannel(8, status), nullptr);
  releaseStatus2(status);
  // The block starts zeroed, so its bridge shows no configuration ports.
  EXPECT_EQ(simulated->getConfigPortHelper()->openPort0(status), nullptr);
  EXPECT_EQ(status.getCode(), kBadState);

  // Each layout adds its own set: two of them give DMA channels 0 to 15 and counters 0 to 7.
  simulated = build(true, {&kControllerLayout, &kControllerLayout});
  EXPECT_NE(simulated->getDMAChannel(15, status), nullptr);
  EXPECT_NE(simulated->getCounter(7, status), nullptr);
}

TEST_F(Bus, SurvivesTheFailureOfEachAllocation) {
  close();
  tDeviceRegisterLayout layout = kControllerLayout;
  // Adds a generic timer to the layout, so that its construction is also exercised under failing
  // allocations.
  layout.genericTimer = {.count = 1, .base = 0x600, .size = 0x60};
  tRegisterLayouts layouts;
  layouts.append(&layout);
  for (const bool simulated : {false, true}) {
    failEachAllocation([&] {
      tStatus2 own;
      // The owned bus is a temporary that dies at the end of this statement, so the peek below
      // sees the bridge after destruction, whether construction succeeded or not.
      const bool built = make<tZorbelKRX9Bus>(own, simulated, simulated ? simulatedNode : slot.node(), layouts, tGUID(),
                                              own) != nullptr;
      EXPECT_THAT(own.getCode(), testing::AnyOf(kSuccess, kMemoryFull, kOutOfMemory));
      EXPECT_EQ(board.peek(0x3B4, 32), 0u) << "the ring still points at freed memory";
      return built;
    });
  }
}

TEST_F(Bus, ReadsTheControllersRevision) {
  // Two signatures map to revisions 2 and 1, and the third stands for the rest, which give 0.
  for (const auto& [signature, revision] : {std::pair{0x08050501u, 2u}, {0x08050509u, 1u}, {0x08050502u, 0u}}) {
    board.get<model::tBoardServices>().signature = signature;
    EXPECT_EQ(getTimingControllerRevision(bus->getBrdServices(status), status), revision);
  }
  EXPECT_THAT(board.accesses(), Contains(R32(0x20060)));
  // A null map also gives 0, but with kBadPointer in the status.
  EXPECT_EQ(getTimingControllerRevision(nullptr, status), 0u);
  EXPECT_EQ(status.getCode(), kBadPointer);
}

}  // namespace
}  // namespace nQelPellam100
