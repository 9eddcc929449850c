#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "registers/identifiers.h"
#include "regmaps/all_id_maps.h"
#include "regmaps/modules/pxie8535_by_id/top.h"
#include "regmaps/modules/pxie8676_by_id/top.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::SizeIs;

u32 selectorOf(u32 lowestBit) {
  u32 selector = 0;
  for (u32 bit = 0; bit < 6; ++bit) selector |= (lowestBit >> bit & 1) << (29 - bit);
  return selector;
}

class IdMaps : public tPlatformFixture {
 protected:
  // A field set to all ones by identifier must show in exactly its own bits, at the register's address and width.
  void checkField(tBlockMap& map, const tRecordRow& row, u32 element, const tRecordField& field) {
    const u32 offset = row.places[element].offset;
    const u32 key = map.getTable().family == tIdFamily::kKeyed ? row.key : offset;
    const u32 id = key | selectorOf(field.bits.shift) | (row.isWritable() ? 0 : tAccessId::kReadView);
    SCOPED_TRACE(testing::Message() << map.getName() << ' ' << std::hex << id << '[' << element << ']');
    const u32 address = map.window.base + offset;
    const u64 ones = field.bits.extract(~u64{0});
    EXPECT_EQ(address % (row.width / 8), 0u) << "the window does not align accesses";

    map.relocate();
    if (row.isWritable()) {
      map.writeField(id, ones, true, status, element);
      const model::tAccess write{model::tDirection::kWrite, row.width, address, row.resetValue | field.bits.mask};
      EXPECT_THAT(bus.take(), ElementsAre(write));
    }
    if (row.isReadable() && !field.isWriteOnly) {
      bus.answers[address] = field.bits.mask;
      u64 value = 0;
      map.readField(id, value, status, element);
      EXPECT_EQ(value, ones);
      EXPECT_THAT(bus.take(),
                  ElementsAre(model::tAccess{model::tDirection::kRead, row.width, address, field.bits.mask}));
    }
  }

  tRecordingBus bus;
  tStatus2 status;
};

TEST_F(IdMaps, AllAreBuiltWithoutAnAccessAndServeEveryField) {
  forEachBlockMap([&]<class tMap>() {
    const auto map = std::make_unique<tMap>(bus, 0x10000);
    EXPECT_THAT(bus.take(), IsEmpty());
    for (const tRecordRow& row : map->getTable().rows) {
      for (u32 element = 0; element < row.places.size(); ++element) {
        for (const tRecordField& field : row.fields) checkField(*map, row, element, field);
      }
    }
  });
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(IdMaps, NoBlockOfAnFpgaOverlapsAnother) {
  const auto next = make<tPXIe8676RegMap>(status, bus, status);
  const auto earlier = make<tPxie8535FpgaTopRegMap>(status, bus);
  for (const auto instances : {next->getInstances(), earlier->getInstances()}) {
    std::map<u32, u32> ends;
    for (const auto& [name, map] : instances) ends[map->window.base] = map->window.base + map->window.size;
    EXPECT_EQ(ends.size(), instances.size());
    u32 reached = 0;
    for (const auto& [base, end] : ends) EXPECT_LE(std::exchange(reached, end), base);
  }
}

TEST_F(IdMaps, The8676AnswersTheIdentifiersThatToolsUse) {
  const auto top = make<tPXIe8676RegMap>(status, bus, status);
  std::set<std::string> names;
  size_t records = 0;
  for (const auto& [name, map] : top->getInstances()) {
    names.insert(std::string(top->getName()) + "_" + name);
    records += map->getRecords().size();
  }
  EXPECT_THAT(names, SizeIs(53));
  EXPECT_THAT(names, IsSupersetOf({"PXIe8676RegMap_QelCommon_QelCommonRegMap",
                                   "PXIe8676RegMap_PuretoneGeneratorStreamMux1_PuretoneStreamMuxRegMap"}));
  EXPECT_EQ(records, 1613u);

  u64 value = 0;
  top->clockingControl.writeField(0x10FEA385, 5, false, status);
  top->tempSensorInterface.readField(0x4042A6AF, value, status, 1);
  top->aoDspSynchronizer[1]->writeField(0x20402BE6, 1, false, status);
  top->aiStreamCircuit[1]->writeField(0x0CBCCA47, 0x3FF, false, status, 2);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x40, 0x4), R32(0x24), W32(0xAC0, 0x102), W32(0x6924, 0x3FF000)));

  top->flushAll(true, status);
  EXPECT_EQ(bus.take().back(), (model::tAccess{model::tDirection::kWrite, 32, 0x0C, 0}));
  EXPECT_EQ(status.getCode(), kInaccessible);
  EXPECT_STREQ(status.getFile(), "pxie8676_resamptesdspsynchronizerregmap");
  EXPECT_EQ(status.getLine(), 1166u);
}

TEST_F(IdMaps, The8676SurvivesTheFailureOfEachAllocation) {
  std::vector<u32> lines;
  const size_t failures = failEachAllocation([&] {
    tStatus2 own;
    const tPXIe8676RegMap top(bus, own);
    if (own.isSuccess()) return true;
    EXPECT_EQ(own.getCode(), kOutOfMemory);
    EXPECT_EQ(top.aoStreamCircuit[1], nullptr);
    lines.push_back(own.getLine());
    return false;
  });
  ASSERT_EQ(failures, 35u);
  EXPECT_THAT((std::array{lines[0], lines[8], lines[34]}), ElementsAre(387, 411, 515));
}

TEST_F(IdMaps, The8535IsFlushedAndRefreshedAsAWhole) {
  const auto top = make<tPxie8535FpgaTopRegMap>(status, bus);
  // Block by block in the top map's order, each in its own record order, with the reset values.
  std::vector<testing::Matcher<model::tAccess>> whole = {W32(0x20, 0), W32(0x104, 0), W32(0x108, 0)};
  for (const u32 offset : {0x300, 0x304, 0x308, 0x310, 0x318}) whole.push_back(W32(offset, 0));
  for (const u32 offset : {0x400, 0x404, 0x40C, 0x410}) whole.push_back(W32(offset, 0));
  for (u32 group = 0x418; group <= 0x46C; group += 0x1C) {
    for (const u32 offset : {0x0, 0x4, 0x8, 0xC, 0x10, 0x14}) whole.push_back(W32(group + offset, 0));
  }
  whole.insert(whole.end(), {W32(0x500, 0), W32(0x508, 2), W32(0x50C, 0x18), W32(0x510, 0), W32(0x514, 1),
                             W32(0x518, 0), W32(0x600, 0), W32(0x700, 0), W8(0x814, 0xA1), W32(0x830, 0), W32(0x834, 0),
                             W32(0x838, 0), W32(0x848, 0), W32(0x854, 0)});
  for (const u32 offset : {0x900, 0x904, 0x908, 0x90C}) whole.push_back(W32(offset, 0));
  whole.push_back(W32(0x1F40, 0));
  for (u32 offset = 0x1F00; offset <= 0x1F3C; offset += 4) whole.push_back(W32(offset, 0));
  whole.insert(whole.end(), {W32(0x18, 0), W32(0x1C, 0)});
  ASSERT_THAT(whole, SizeIs(73));

  top->flushAll(true, status);
  EXPECT_THAT(bus.take(), testing::ElementsAreArray(whole));
  top->flushAll(false, status);
  EXPECT_THAT(bus.take(), IsEmpty());
  top->markAllDirty();
  top->flushAll(false, status);
  EXPECT_THAT(bus.take(), testing::ElementsAreArray(whole));
  top->refreshAll(status);
  EXPECT_THAT(bus.take(), SizeIs(89));

  top->frontEndControl.flushAll(true, status);
  EXPECT_TRUE(std::ranges::is_sorted(bus.take(), {}, &model::tAccess::offset));
  top->timingEngine.flushAll(true, status);
  EXPECT_THAT(bus.take(),
              ElementsAre(W32(0x500, 0), W32(0x508, 2), W32(0x50C, 0x18), W32(0x510, 0), W32(0x514, 1), W32(0x518, 0)));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(IdMaps, The8535BlocksNameTheirFileAndLineOutsideTheirWindow) {
  constexpr u32 kNoWindow = 0;
  tPxie8535_ClockingControlRegMap clocking(bus, 0x100, kNoWindow);
  tPxie8535_FifoAdapterRegMap fifo(bus, 0, kNoWindow);
  tPxie8535_TimingEngineRegMap engine(bus, 0, kNoWindow);
  tPxie8535_ClockAndResetRegMap clockAndReset(bus, 0x20, kNoWindow);
  tPxie8535_TempSensorInterfaceRegMap sensor(bus, 0, kNoWindow);
  tPxie8535_RequiredRegs required(bus, 0, kNoWindow);
  const struct {
    std::function<void(tStatus2&)> access;
    const char* file;
    u32 line;
  } cases[] = {
      {[&](auto& s) { clocking.reg008.write(1, s, true); }, "modulefpga_clockingcontrolregmap", 789},
      {[&](auto& s) { clocking.reg004R.read(s); }, "modulefpga_clockingcontrolregmap", 568},
      {[&](auto& s) { fifo.reg000.write(1, s, true); }, "modulefpga_fifoadapterregmap", 102},
      {[&](auto& s) { fifo.reg004.write(1, s, true); }, "modulefpga_fifoadapterregmap", 244},
      {[&](auto& s) { fifo.reg008.write(1, s, true); }, "modulefpga_fifoadapterregmap", 386},
      {[&](auto& s) { fifo.reg010.write(1, s, true); }, "modulefpga_fifoadapterregmap", 648},
      {[&](auto& s) { engine.reg000.write(1, s, true); }, "modulefpga_timingengineregmap", 113},
      {[&](auto& s) { engine.reg008.write(1, s, true); }, "modulefpga_timingengineregmap", 383},
      {[&](auto& s) { engine.reg00C.write(1, s, true); }, "modulefpga_timingengineregmap", 501},
      {[&](auto& s) { engine.reg010.write(1, s, true); }, "modulefpga_timingengineregmap", 619},
      {[&](auto& s) { engine.reg014.write(1, s, true); }, "modulefpga_timingengineregmap", 737},
      {[&](auto& s) { engine.reg018.write(1, s, true); }, "modulefpga_timingengineregmap", 855},
      {[&](auto& s) { clockAndReset.reg000.write(1, s, true); }, "modulefpga_clockandresetregmap", 102},
      {[&](auto& s) { sensor.commands[0].writeDirectBit0(1, s); }, "modulefpga_tempsensorinterfaceregmap", 76},
      {[&](auto& s) { sensor.readings[0].readDirectBit10(s); }, "modulefpga_tempsensorinterfaceregmap", 158},
      {[&](auto& s) { required.scratch[1].write(1, s, true); }, "modulefpga_requiredregs", 485},
      {[&](auto& s) { required.scratch[1].refresh(s); }, "modulefpga_requiredregs", 509},
  };
  for (const auto& c : cases) {
    tStatus2 own;
    c.access(own);
    EXPECT_EQ(own.getCode(), kInaccessible) << c.file << ' ' << c.line;
    EXPECT_STREQ(own.getFile(), c.file);
    EXPECT_EQ(own.getLine(), c.line);
  }
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST_F(IdMaps, ThePublishedControllerBlocksStartFromTheirResetValues) {
  tKRX9BrdServicesRegMap services(bus);
  services.writeField(0x18000012, 1, false, status);
  services.writeField(0x28000012, 2, false, status);
  EXPECT_THAT(bus.take(), ElementsAre(W8(0x12, 0xE1), W8(0x12, 0x81)));
  services.flushAll(true, status);
  EXPECT_THAT(bus.take(), SizeIs(36));

  tKRX9TriggersRegMap triggers(bus);
  triggers.flushAll(true, status);
  const model::tAccesses writes = bus.take();
  ASSERT_THAT(writes, SizeIs(99));
  EXPECT_THAT((std::array{writes[13], writes[15], writes[25], writes[98]}),
              ElementsAre(W16(0xD8, 0x0D10), W32(0xDC, 0x6000), W16(0x104, 0xD6D8), W8(0xF7, 0)));
  EXPECT_STREQ(triggers.getVersionString1(), "25.5.0f288");
}

}  // namespace
}  // namespace nQelPellam100
