/*
 * Checks the register maps whose fields are addressed by 32-bit identifiers, using a bus that
 * records accesses and returns planted answers. One pass goes through the maps that
 * forEachBlockMap visits and writes and reads their fields by identifier. Further tests hold the
 * two top maps and some single blocks against literal values: places, flush order, error positions
 * and failed allocations. The last part parses a table of expected layouts and compares it with
 * the maps' own descriptions. Within a test, take() empties the log, so accesses not meant for the
 * next comparison have to be taken first.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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

// Turns the position of a field's lowest bit into the selector part of an identifier. The six bits
// of the position are stored in reverse order in bits 29 to 24: position 5 is binary 000101, so
// bits 29 and 27 are set and the result is 0x28000000. Six bits cover positions 0 to 63, enough
// for a 64-bit register.
u32 selectorOf(u32 lowestBit) {
  u32 selector = 0;
  for (u32 bit = 0; bit < 6; ++bit) selector |= (lowestBit >> bit & 1) << (29 - bit);
  return selector;
}

// Gives the tests one bus and one status. A failed status persists, so a test that expects an
// error uses a status of its own, releases the shared one, or leaves that step to the end.
class IdMaps : public tPlatformFixture {
 protected:
  // A field set to all ones by identifier must show in exactly its own bits, at the register's address and width.
  void checkField(tBlockMap& map, const tRecordRow& row, u32 element, const tRecordField& field) {
    const u32 offset = row.places[element].offset;
    // Maps of the keyed family name a register by the key in its row; the others use its offset
    // within the block.
    const u32 key = map.getTable().family == tIdFamily::kKeyed ? row.key : offset;
    // A row that cannot be written is named through its read view. This matters where one offset
    // has separate rows for reading and writing, as 0x0C of the board services does.
    const u32 id = key | selectorOf(field.bits.shift) | (row.isWritable() ? 0 : tAccessId::kReadView);
    SCOPED_TRACE(testing::Message() << map.getName() << ' ' << std::hex << id << '[' << element << ']');
    const u32 address = map.window.base + offset;
    // Extracting from all ones gives the largest value of the field, moved down to bit 0: for bits
    // 15:13 it is 7.
    const u64 ones = field.bits.extract(~u64{0});
    // The maps under test are built at base 0x10000, a multiple of any register width in bytes, so
    // a remainder here comes from the row's offset.
    EXPECT_EQ(address % (row.width / 8), 0u) << "the window does not align accesses";

    // The write expected below is the reset value plus this one field. That holds only if the ones
    // written for the previous field are gone from the shadow, so the map is put back to its start
    // first.
    map.relocate();
    if (row.isWritable()) {
      // The write is forced because the field may already hold ones in its reset value, and an
      // unchanged value would otherwise not be sent.
      map.writeField(id, ones, true, status, element);
      const model::tAccess write{model::tDirection::kWrite, row.width, address, row.resetValue | field.bits.mask};
      EXPECT_THAT(bus.take(), ElementsAre(write));
    }
    // Write-only fields can sit in a register that is otherwise readable, and reading one by
    // identifier is an error, so they are left out.
    if (row.isReadable() && !field.isWriteOnly) {
      // Only this field's bits are set in the answer, so a result equal to the full field value
      // shows that the right bits were taken and moved down.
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

// The broadest check here: rows, array elements and fields are walked in three nested loops. It
// uses the maps' own descriptions as its reference, so a wrong offset in a description would still
// pass; the literal values further down cover that for selected registers.
TEST_F(IdMaps, AllAreBuiltWithoutAnAccessAndServeEveryField) {
  // The map type is an explicit template parameter because the call has no argument to deduce it
  // from.
  forEachBlockMap([&]<class tMap>() {
    const auto map = std::make_unique<tMap>(bus, 0x10000);
    EXPECT_THAT(bus.take(), IsEmpty());
    for (const tRecordRow& row : map->getTable().rows) {
      for (u32 element = 0; element < row.places.size(); ++element) {
        for (const tRecordField& field : row.fields) checkField(*map, row, element, field);
      }
    }
  });
  // The status is shared by the whole walk, so an error in any map shows here.
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(IdMaps, NoBlockOfAnFpgaOverlapsAnother) {
  const auto next = make<tPXIe8676RegMap>(status, bus, status);
  const auto earlier = make<tPxie8535FpgaTopRegMap>(status, bus);
  for (const auto instances : {next->getInstances(), earlier->getInstances()}) {
    // Maps the base of each block to its end. std::map keeps the bases in ascending order, which
    // the pass below relies on.
    std::map<u32, u32> ends;
    for (const auto& [name, map] : instances) ends[map->window.base] = map->window.base + map->window.size;
    // Two blocks at the same base would fall into one entry, and the loop below could not see
    // that. Comparing the counts does.
    EXPECT_EQ(ends.size(), instances.size());
    u32 reached = 0;
    // std::exchange returns the end of the previous block and stores the end of this one. Blocks
    // may touch: Accessory ends at 0x820, where AccessoryDI begins.
    for (const auto& [base, end] : ends) EXPECT_LE(std::exchange(reached, end), base);
  }
}

TEST_F(IdMaps, The8535PlacesEachBlockAtItsOwnBase) {
  using tPlace = std::tuple<std::string, u32, u32>;
  const auto top = make<tPxie8535FpgaTopRegMap>(status, bus);
  std::vector<tPlace> places;
  for (const auto& [name, map] : top->getInstances()) {
    places.emplace_back(name, static_cast<u32>(map->window.base), static_cast<u32>(map->window.size));
  }
  // An instance's name repeats the block's word around "Win_", for example
  // "AdcRegMapWin_AdcRegMap", so the table below gives the word once.
  const auto at = [](const char* block, u32 base, u32 size) {
    return tPlace(std::string(block) + "Win_" + block, base, size);
  };
  // The order of the instances is left open, but a block that is missing, additional or moved
  // fails.
  EXPECT_THAT(places, testing::UnorderedElementsAre(
                          at("ClockAndResetRegMap", 0x020, 0x20), at("ClockingControlRegMap", 0x100, 0x40),
                          at("FifoAdapterRegMap", 0x300, 0x20), at("FrontEndControlRegMap", 0x400, 0x100),
                          at("TimingEngineRegMap", 0x500, 0x100), at("AdcRegMap", 0x600, 0x100),
                          at("TrigsControlRegMap", 0x700, 0x4), at("Accessory", 0x800, 0x20),
                          at("AccessoryDI", 0x820, 0x30), at("AccessoryDO", 0x850, 0x10), at("DspRegMap", 0x900, 0x100),
                          at("TempSensorInterfaceRegMap", 0xA00, 0x80), at("DebugsRegMap", 0x1F00, 0x100),
                          at("RequiredRegs", 0x000, 0x20)));
}

TEST_F(IdMaps, The8676AnswersTheIdentifiersThatToolsUse) {
  const auto top = make<tPXIe8676RegMap>(status, bus, status);
  // A set drops duplicates, so the size of 53 also requires that many different names.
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
  // The selector bits stand for position 2, and the value 5 arrives there as a single 1, giving
  // 0x4.
  top->clockingControl.writeField(0x10FEA385, 5, false, status);
  top->tempSensorInterface.readField(0x4042A6AF, value, status, 1);
  // The field is at bit 1; the 0x100 in the expected 0x102 was already in the shadow and has to be
  // kept.
  top->aoDspSynchronizer[1]->writeField(0x20402BE6, 1, false, status);
  // The last argument picks the array element. The selector 0x0C stands for position 12, so 0x3FF
  // goes out as 0x3FF000.
  top->aiStreamCircuit[1]->writeField(0x0CBCCA47, 0x3FF, false, status, 2);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x40, 0x4), R32(0x24), W32(0xAC0, 0x102), W32(0x6924, 0x3FF000)));

  // Flushing this whole map ends in kInaccessible, and the status carries the file word and line
  // for that access. It stands last because the shared status stays failed afterwards.
  top->flushAll(true, status);
  EXPECT_EQ(bus.take().back(), (model::tAccess{model::tDirection::kWrite, 32, 0x0C, 0}));
  EXPECT_EQ(status.getCode(), kInaccessible);
  EXPECT_STREQ(status.getFile(), "pxie8676_resamptesdspsynchronizerregmap");
  EXPECT_EQ(status.getLine(), 1166u);
}

// Builds the top map repeatedly with a different allocation failing, until one construction
// succeeds. Each failure has to be reported as kOutOfMemory, with a line that tells which
// allocation it was.
TEST_F(IdMaps, The8676SurvivesTheFailureOfEachAllocation) {
  std::vector<u32> lines;
  const size_t failures = failEachAllocation([&] {
    tStatus2 own;
    const tPXIe8676RegMap top(bus, own);
    // Returning true ends the repetition: this run was built without a failure.
    if (own.isSuccess()) return true;
    EXPECT_EQ(own.getCode(), kOutOfMemory);
    // The pointer has to be null after a failure at any point, so that whoever holds a partly
    // built map can test it.
    EXPECT_EQ(top.aoStreamCircuit[1], nullptr);
    lines.push_back(own.getLine());
    return false;
  });
  // A fatal check, since the next line indexes up to 34.
  ASSERT_EQ(failures, 35u);
  // The additional parentheses keep the commas inside the braces from splitting the macro's
  // arguments.
  EXPECT_THAT((std::array{lines[0], lines[8], lines[34]}), ElementsAre(387, 411, 515));
}

TEST_F(IdMaps, The8535IsFlushedAndRefreshedAsAWhole) {
  const auto top = make<tPxie8535FpgaTopRegMap>(status, bus);
  // Block by block in the top map's order, each in its own record order, with the reset values.
  std::vector<testing::Matcher<model::tAccess>> whole = {W32(0x20, 0), W32(0x104, 0), W32(0x108, 0)};
  for (const u32 offset : {0x300, 0x304, 0x308, 0x310, 0x318}) whole.push_back(W32(offset, 0));
  for (const u32 offset : {0x400, 0x404, 0x40C, 0x410}) whole.push_back(W32(offset, 0));
  // Four groups at 0x418, 0x434, 0x450 and 0x46C. They lie 0x1C apart, and six registers of each
  // are written, which makes 24 writes.
  for (u32 group = 0x418; group <= 0x46C; group += 0x1C) {
    for (const u32 offset : {0x0, 0x4, 0x8, 0xC, 0x10, 0x14}) whole.push_back(W32(group + offset, 0));
  }
  whole.insert(whole.end(), {W32(0x500, 0), W32(0x508, 2), W32(0x50C, 0x18), W32(0x510, 0), W32(0x514, 1),
                             W32(0x518, 0), W32(0x600, 0), W32(0x700, 0), W8(0x814, 0xA1), W32(0x830, 0), W32(0x834, 0),
                             W32(0x838, 0), W32(0x848, 0), W32(0x854, 0)});
  for (const u32 offset : {0x900, 0x904, 0x908, 0x90C}) whole.push_back(W32(offset, 0));
  // 0x1F40 precedes 0x1F00 because the order is that of the records, not of the addresses.
  whole.push_back(W32(0x1F40, 0));
  for (u32 offset = 0x1F00; offset <= 0x1F3C; offset += 4) whole.push_back(W32(offset, 0));
  // The block at base 0 is flushed last, so the order of the blocks does not follow their
  // addresses either.
  whole.insert(whole.end(), {W32(0x18, 0), W32(0x1C, 0)});
  // The pieces add up as 3 + 5 + 4 + 24 + 14 + 4 + 1 + 16 + 2 = 73. Checking the list itself first
  // keeps a slip in it from looking like a fault of the map.
  ASSERT_THAT(whole, SizeIs(73));

  top->flushAll(true, status);
  EXPECT_THAT(bus.take(), testing::ElementsAreArray(whole));
  // The forced flush left nothing dirty, so an unforced one has nothing to send until markAllDirty
  // is called.
  top->flushAll(false, status);
  EXPECT_THAT(bus.take(), IsEmpty());
  top->markAllDirty();
  top->flushAll(false, status);
  EXPECT_THAT(bus.take(), testing::ElementsAreArray(whole));
  top->refreshAll(status);
  // Only the number of accesses is checked here; it differs from the 73 writes because registers
  // that can only be read take part and those that can only be written do not.
  EXPECT_THAT(bus.take(), SizeIs(89));

  top->frontEndControl.flushAll(true, status);
  // Compares by offset alone, so the front-end block has to go out in ascending address order
  // whatever the values are.
  EXPECT_TRUE(std::ranges::is_sorted(bus.take(), {}, &model::tAccess::offset));
  top->timingEngine.flushAll(true, status);
  EXPECT_THAT(bus.take(),
              ElementsAre(W32(0x500, 0), W32(0x508, 2), W32(0x50C, 0x18), W32(0x510, 0), W32(0x514, 1), W32(0x518, 0)));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(IdMaps, The8535BlocksNameTheirFileAndLineOutsideTheirWindow) {
  // With a window of size 0, any offset lies outside it, so each access below is refused whatever
  // base its block was given.
  constexpr u32 kNoWindow = 0;
  tPxie8535_ClockingControlRegMap clocking(bus, 0x100, kNoWindow);
  tPxie8535_FifoAdapterRegMap fifo(bus, 0, kNoWindow);
  tPxie8535_TimingEngineRegMap engine(bus, 0, kNoWindow);
  tPxie8535_ClockAndResetRegMap clockAndReset(bus, 0x20, kNoWindow);
  tPxie8535_TempSensorInterfaceRegMap sensor(bus, 0, kNoWindow);
  tPxie8535_RequiredRegs required(bus, 0, kNoWindow);
  // Each row makes one access and gives the position it has to report. The line depends on the
  // operation as well as the register: required.scratch[1] reports 485 for a write and 509 for a
  // refresh.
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
    // New for each row, so the position read below belongs to this access and not to an earlier
    // one.
    tStatus2 own;
    c.access(own);
    EXPECT_EQ(own.getCode(), kInaccessible) << c.file << ' ' << c.line;
    EXPECT_STREQ(own.getFile(), c.file);
    EXPECT_EQ(own.getLine(), c.line);
  }
  // The refusal comes before the bus: not one of the rows may leave an access.
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST_F(IdMaps, ThePublishedControllerBlocksStartFromTheirResetValues) {
  tKRX9BrdServicesRegMap services(bus);
  // Selector 0x18 stands for position 6. The reset value 0xA1 with bit 6 added gives 0xE1.
  services.writeField(0x18000012, 1, false, status);
  // Position 5 is a flag that takes bit 0 of its value, so 2 clears it. Bit 6 cleared itself after
  // the write before and is no longer in the shadow, which leaves 0x81.
  services.writeField(0x28000012, 2, false, status);
  EXPECT_THAT(bus.take(), ElementsAre(W8(0x12, 0xE1), W8(0x12, 0x81)));
  services.flushAll(true, status);
  EXPECT_THAT(bus.take(), SizeIs(36));

  tKRX9TriggersRegMap triggers(bus);
  triggers.flushAll(true, status);
  const model::tAccesses writes = bus.take();
  // A fatal check, because the indices below go up to 98.
  ASSERT_THAT(writes, SizeIs(99));
  // Picks three registers with a reset value other than 0 and the last write, which together fix
  // the start values and the order at these places.
  EXPECT_THAT((std::array{writes[13], writes[15], writes[25], writes[98]}),
              ElementsAre(W16(0xD8, 0x0D10), W32(0xDC, 0x6000), W16(0x104, 0xD6D8), W8(0xF7, 0)));
  EXPECT_STREQ(triggers.getVersionString1(), "25.5.0f288");
}

// In record order: the written shadows, then the arrays at 0x18 and at 0x24, each with its own width.
TEST_F(IdMaps, TheBoardServicesAreFlushedInRecordOrder) {
  std::vector<testing::Matcher<model::tAccess>> whole = {
      W32(0x04, 0), W8(0x0C, 0),  W16(0x0E, 0), W8(0x12, 0xA1), W8(0x14, 0),  W8(0x16, 0),  W32(0x20, 0), W16(0x38, 0),
      W32(0x3C, 0), W32(0x40, 0), W16(0x44, 0), W16(0x46, 0),   W16(0x48, 0), W32(0x50, 0), W16(0x54, 0), W8(0x56, 0),
      W32(0x58, 0), W16(0x5C, 0), W8(0x5E, 0),  W8(0x60, 0),    W32(0x68, 0), W16(0x6C, 0)};
  // Seven 8-bit registers one byte apart, then seven 16-bit registers two bytes apart. With the 22
  // single ones above, that makes 36.
  for (u32 offset = 0x18; offset <= 0x1E; ++offset) whole.push_back(W8(offset, 0));
  for (u32 offset = 0x24; offset <= 0x30; offset += 2) whole.push_back(W16(offset, 0));
  ASSERT_THAT(whole, SizeIs(36));

  tKRX9BrdServicesRegMap services(bus);
  services.flushAll(true, status);
  EXPECT_THAT(bus.take(), testing::ElementsAreArray(whole));
  EXPECT_EQ(status.getCode(), kSuccess);
}

// The health monitor's bits 24 and 25 are commands: they are written, but neither read nor listed for reading.
TEST_F(IdMaps, TheHealthMonitorsCommandBitsCannotBeRead) {
  tPXIe8676_FpgaHealthMonitorRegMap monitor(bus);
  // Decoded by selectorOf's rule, selector 0x06 stands for position 24 and 0x26 for position 25.
  for (const u32 id : {0x06202491u, 0x26202491u}) {
    // Starts from a value other than 0, so the 0 expected below proves that the failed read
    // overwrote it.
    u64 value = 7;
    monitor.readField(id, value, status);
    EXPECT_EQ(value, 0u) << std::hex << id;
    EXPECT_EQ(status.getCode(), kInvalidParameter) << std::hex << id;
    // The refused read left the status failed. It is released so that the write after it goes out.
    releaseStatus2(status);
    monitor.writeField(id, 1, false, status);
  }
  // The second write lacks bit 24, so the command sent first did not stay in the shadow.
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x00, 0x1000000), W32(0x00, 0x2000000)));

  const auto layout = [&](u32 id) {
    // Goes in as the capacity of the two arrays and comes back as the number of fields found, so
    // it has to match their size of 8.
    u32 count = 8;
    u32 kinds[8];
    u64 masks[8];
    monitor.getFieldLayout(id, count, kinds, masks, status);
    std::vector<std::pair<u32, u64>> fields;
    for (u32 i = 0; i < count; ++i) fields.emplace_back(kinds[i], masks[i]);
    return fields;
  };
  using testing::Pair;
  EXPECT_THAT(layout(0x80202491), ElementsAre(Pair(2, 0xFFFF), Pair(1, 0x7F0000), Pair(0, 0x1000000),
                                              Pair(0, 0x2000000), Pair(0, 0x10000000)));
  // The two identifiers differ only in bit 30. With it set, the list is the one for reading, and
  // the two command bits are missing from it.
  EXPECT_THAT(layout(0xC0202491), ElementsAre(Pair(2, 0xFFFF), Pair(1, 0x7F0000), Pair(0, 0x10000000)));
  EXPECT_EQ(status.getCode(), kSuccess);
}

// Ten 32-bit, fifteen 16-bit and sixteen 8-bit shadows, one strobe and six registers without a shadow.
TEST_F(IdMaps, TheBoardServicesHoldTheirKindsOfRecord) {
  std::map<std::pair<tRecordStorage, u32>, int> kinds;
  for (const tRecordRow& row : tKRX9BrdServicesRegMap(bus).getTable().rows) {
    // An array row counts once for each of its elements, so the totals are registers and not rows.
    kinds[{row.storage, row.width}] += row.isArray ? static_cast<int>(row.places.size()) : 1;
  }
  using enum tRecordStorage;
  EXPECT_THAT(kinds, testing::UnorderedElementsAre(
                         testing::Pair(std::pair(kShadowed, 32u), 10), testing::Pair(std::pair(kShadowed, 16u), 15),
                         testing::Pair(std::pair(kShadowed, 8u), 16), testing::Pair(std::pair(kStrobe, 8u), 1),
                         testing::Pair(std::pair(kDirect, 8u), 2), testing::Pair(std::pair(kDirect, 16u), 2),
                         testing::Pair(std::pair(kDirect, 32u), 2)));
}

// ---- Values from the maps' own register tables, where a slip in a description is likely.

// One view of a register: 'r' read, 'w' written, 'b' both. Fields in ascending order as "high:low" or "bit"; a flag
// that takes bit 0 of the value, where the others take any value but 0 as 1, ends in 'i'.
struct tIdSpot {
  // Either the name of the block's table or its source file word; the test at the end accepts
  // both.
  std::string_view map;
  u32 offset;
  char view;
  u32 width;
  std::string_view fields;
  // This and selfClearing are compared even where a row leaves them out, so such a row claims that
  // both are 0.
  u32 resetValue = 0;
  u32 selfClearing = 0;
  u32 elements = 0;  // 0: not checked
  // Distance in bytes from one element to the next. It is looked at only when elements is not 0.
  u32 stride = 0;
};

// clang-format off
const tIdSpot kIdSpots[] = {
    // The controller's board services as tools see them.
    {"BrdServices", 0x04, 'b', 32, "31:0"},
    {"BrdServices", 0x0C, 'w', 8, "0 1 3 4 5"},
    {"BrdServices", 0x0C, 'r', 8, "0"},
    {"BrdServices", 0x10, 'w', 8, "7:0"},
    {"BrdServices", 0x12, 'b', 8, "0 1 2 3 4 5i 6 7", 0xA1, 0x40},
    {"BrdServices", 0x14, 'b', 8, "0 1 2 7:3"},
    {"BrdServices", 0x16, 'w', 8, "0i 6 7"},
    {"BrdServices", 0x38, 'w', 16, "0 1 2 3 4 5 6 7 8"},
    {"BrdServices", 0x48, 'w', 16, "2:0 12:8"},
    {"BrdServices", 0x50, 'w', 32, "7:0 15:8 23:16 31:24"},
    {"BrdServices", 0x60, 'r', 32, "31:0"},
    {"BrdServices", 0x60, 'w', 8, "0 1"},
    {"BrdServices", 0x64, 'w', 16, "0"},
    {"BrdServices", 0x64, 'r', 32, "31:0"},
    {"BrdServices", 0x68, 'r', 32, "2:0 15:8"},
    {"BrdServices", 0x6C, 'w', 16, "2:0 7 8 9"},
    {"BrdServices", 0x70, 'w', 32, "0 1 16 17"},
    {"BrdServices", 0x7C, 'w', 8, "7:0"},
    {"BrdServices", 0x18, 'w', 8, "7:0", 0, 0, 7, 1},
    {"BrdServices", 0x24, 'w', 16, "15:0", 0, 0, 7, 2},
    // The controller's triggers as tools see them.
    {"Triggers", 0xA0, 'w', 16, "2:0 5 9:8", 0, 0x20},
    {"Triggers", 0xA2, 'w', 16, "3:0 12i 14i 15i"},
    {"Triggers", 0xA4, 'w', 16, "0i 1i 2i 3i 4i 5i 6i 7i 8i 9i 10i 11i 12i 13i 14i 15i"},
    {"Triggers", 0xA6, 'w', 16, "8i 9i 10i 11i 12i 13i 14i 15i"},
    {"Triggers", 0xB6, 'w', 16, "2:0 6:4 10:8 14:12"},
    {"Triggers", 0xB8, 'w', 16, "3:0 15"},
    {"Triggers", 0xCA, 'w', 16, "3:0 13:12 14 15"},
    {"Triggers", 0xCC, 'w', 16, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"},
    {"Triggers", 0xCE, 'w', 8, "0i 1i 2i 3i 4i 5i 6i 7i"},
    {"Triggers", 0xD7, 'w', 8, "0 1 2 3 4 5 6 7"},
    {"Triggers", 0xD8, 'w', 16, "0i 1i 2i 5:4 6 9:8 10i 12:11 13 14", 0x0D10},
    {"Triggers", 0xDA, 'w', 16, "4:0 6i"},
    {"Triggers", 0xDC, 'w', 32, "13:8 20:14 27:21 30:28 31", 0x6000},
    {"Triggers", 0xDC, 'r', 16, "0 1"},
    {"Triggers", 0xE0, 'w', 16, "15:0"},
    {"Triggers", 0xE4, 'w', 32, "1:0 3:2 5:4 7:6 9:8 11:10 13:12 15:14 17:16 19:18 21:20 23:22 25:24 27:26 29:28 31:30"},
    {"Triggers", 0x100, 'w', 16, "8:0 11:10 15:13"},
    {"Triggers", 0x104, 'w', 16, "15:0", 0xD6D8},
    {"Triggers", 0x106, 'w', 8, "7:0", 0x08},
    {"Triggers", 0x88, 'w', 8, "3:0 7i", 0, 0, 24, 1},
    {"Triggers", 0xA8, 'w', 8, "6:0", 0, 0, 8, 1},
    {"Triggers", 0xBA, 'w', 8, "6:0 7i", 0, 0, 16, 1},
    {"Triggers", 0xCF, 'w', 8, "6:0", 0, 0, 8, 1},
    {"Triggers", 0xF0, 'w', 8, "4:0", 0, 0, 8, 1},
    // The 8535's own blocks, by their file word.
    {"modulefpga_clockandresetregmap", 0x00, 'w', 32, "0", 0, 0x1},
    {"modulefpga_clockingcontrolregmap", 0x00, 'w', 32, "0 1 2 3 4 5 6 7 8 9 10 11"},
    {"modulefpga_clockingcontrolregmap", 0x04, 'w', 32, "0 1 2 3 4 5 6", 0, 0x7F},
    {"modulefpga_clockingcontrolregmap", 0x04, 'r', 32, "0 1 2 3 4 5 6 8"},
    {"modulefpga_clockingcontrolregmap", 0x08, 'w', 32, "11:0 12i"},
    {"modulefpga_clockingcontrolregmap", 0x0C, 'r', 32, "3:0 8 9"},
    {"modulefpga_fifoadapterregmap", 0x00, 'w', 32, "5:0 13:8"},
    {"modulefpga_fifoadapterregmap", 0x04, 'w', 32, "5:0 8"},
    {"modulefpga_fifoadapterregmap", 0x08, 'w', 32, "0", 0, 0x1},
    {"modulefpga_fifoadapterregmap", 0x0C, 'r', 32, "0 1 2 21:4"},
    {"modulefpga_fifoadapterregmap", 0x10, 'w', 32, "0 1 2 3 4 5", 0, 0x3F},
    {"modulefpga_fifoadapterregmap", 0x18, 'w', 32, "0 1 2 3", 0, 0xF},
    {"modulefpga_fifoadapterregmap", 0x1C, 'r', 32, "23:0 25"},
    {"modulefpga_accessory", 0x0C, 'r', 8, "0"},
    {"modulefpga_accessory", 0x10, 'w', 8, "7:0"},
    {"modulefpga_accessory", 0x10, 'r', 8, "7:0"},
    {"modulefpga_accessory", 0x14, 'b', 8, "0 1 2 3 4 5i 6 7", 0xA1, 0x40},
    {"modulefpga_accessory", 0x18, 'r', 8, "0"},
    {"modulefpga_accessorydi", 0x00, 'r', 32, "31"},
    {"modulefpga_accessorydi", 0x10, 'w', 32, "31"},
    {"modulefpga_accessorydi", 0x10, 'r', 32, "0 1"},
    {"modulefpga_accessorydi", 0x14, 'w', 32, "31"},
    {"modulefpga_accessorydi", 0x14, 'r', 32, "31"},
    {"modulefpga_accessorydi", 0x18, 'w', 32, "0 16"},
    {"modulefpga_accessorydi", 0x18, 'r', 16, "0"},
    {"modulefpga_accessorydi", 0x24, 'w', 32, "0 1 4 5 6 7"},
    {"modulefpga_accessorydi", 0x28, 'w', 32, "1:0 3:2"},
    {"modulefpga_accessorydo", 0x04, 'w', 32, "30"},
    {"modulefpga_adcregmap", 0x00, 'w', 32, "0", 0, 0x1},
    {"modulefpga_adcregmap", 0x04, 'r', 32, "7:0 8 12"},
    {"modulefpga_adcregmap", 0x08, 'r', 32, "31:0"},
    {"modulefpga_adcregmap", 0x0C, 'r', 32, "15:0", 0, 0, 32, 4},
    {"modulefpga_dspregmap", 0x00, 'w', 32, "31:0"},
    {"modulefpga_dspregmap", 0x04, 'w', 32, "7:0"},
    {"modulefpga_dspregmap", 0x08, 'w', 32, "3:0 8:4 16:12"},
    {"modulefpga_dspregmap", 0x0C, 'w', 32, "4:0 28:8"},
    {"modulefpga_debugsregmap", 0x00, 'b', 32, "31:0", 0, 0, 8, 4},
    {"modulefpga_debugsregmap", 0x20, 'b', 32, "15:0 16 17 31", 0, 0, 8, 4},
    {"modulefpga_debugsregmap", 0x40, 'w', 32, "0 1"},
    {"modulefpga_frontendcontrolregmap", 0x00, 'w', 32, "1:0 3:2 5:4 7:6 9:8 11:10 13:12 15:14 17:16 19:18 21:20 23:22 25:24 27:26 29:28 31:30", 0, 0xFFFFFFFF},
    {"modulefpga_frontendcontrolregmap", 0x08, 'r', 32, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31"},
    {"modulefpga_frontendcontrolregmap", 0x20, 'b', 32, "7:0 15:8"},
    {"modulefpga_timingengineregmap", 0x00, 'w', 32, "0 1", 0, 0x3},
    {"modulefpga_timingengineregmap", 0x04, 'r', 32, "0 1 2"},
    {"modulefpga_timingengineregmap", 0x08, 'w', 32, "31:0", 0x2},
    {"modulefpga_timingengineregmap", 0x0C, 'w', 32, "31:0", 0x18},
    {"modulefpga_timingengineregmap", 0x10, 'w', 32, "21:0"},
    {"modulefpga_timingengineregmap", 0x14, 'w', 32, "27:0", 0x1},
    {"modulefpga_timingengineregmap", 0x18, 'w', 32, "2:0"},
    {"modulefpga_trigscontrolregmap", 0x00, 'w', 32, "1:0"},
    {"modulefpga_requiredregs", 0x00, 'r', 32, "15:0 31:16", 0, 0, 1},
    {"modulefpga_requiredregs", 0x04, 'r', 32, "7:0 23:8 31:24", 0, 0, 2, 4},
    {"modulefpga_requiredregs", 0x0C, 'r', 32, "31:0", 0, 0, 2, 4},
    {"modulefpga_requiredregs", 0x18, 'b', 32, "31:0", 0, 0, 2, 4},
    {"modulefpga_tempsensorinterfaceregmap", 0x00, 'w', 32, "0 1 2", 0, 0, 3, 4},
    {"modulefpga_tempsensorinterfaceregmap", 0x00, 'r', 32, "9:0 10", 0, 0, 3, 4},
    {"modulefpga_tempsensorinterfaceregmap", 0x10, 'b', 32, "9:0", 0, 0, 3, 4},
};
// clang-format on

struct tExpectedField {
  tBits bits;
  // True only for a one-bit field that takes any value but 0 as 1. Wider fields and the flags
  // marked 'i' have false.
  bool isBoolean;
};

// Turns the notation of the table into bits. "3:0 12i 6" gives bits 3:0, then bit 12 as a flag
// that takes bit 0 of the value, then bit 6 as a boolean. The order of the text is kept, since the
// fields are compared by position.
std::vector<tExpectedField> parseFields(std::string_view text) {
  std::vector<tExpectedField> fields;
  std::istringstream items{std::string(text)};
  for (std::string item; items >> item;) {
    // The extraction skips blanks and yields no empty item, so back() has a character to look at.
    const bool takesBit0 = item.back() == 'i';
    if (takesBit0) item.pop_back();
    const size_t colon = item.find(':');
    if (colon == std::string::npos) {
      fields.push_back({tBits(static_cast<u32>(std::stoul(item))), !takesBit0});
    } else {
      fields.push_back(
          {{static_cast<u32>(std::stoul(item.substr(0, colon))), static_cast<u32>(std::stoul(item.substr(colon + 1)))},
           false});
    }
  }
  return fields;
}

// Tells whether a row is the view that a spot describes. Offset alone is not enough: the board
// services have a 32-bit read view and an 8-bit write view at 0x60. For an array the offset is
// that of its first element, and a row without places never matches.
bool isViewOf(const tRecordRow& row, const tIdSpot& spot) {
  if (row.places.empty() || row.places[0].offset != spot.offset || row.width != spot.width) return false;
  switch (spot.view) {
    case 'r':
      return row.access == tAccess::kRead;
    case 'w':
      return row.access == tAccess::kWrite;
    // Here this is the letter 'b', a row that serves both reading and writing.
    default:
      return row.access == tAccess::kReadWrite;
  }
}

// Finds the one row that matches a spot and compares its fields, reset value and self-clearing
// bits. If the spot gives a number of elements, the places are compared too.
void checkSpot(const tBlockTable& table, const tIdSpot& spot) {
  SCOPED_TRACE(testing::Message() << spot.map << " +0x" << std::hex << spot.offset << ' ' << spot.view << std::dec
                                  << spot.width);
  const tRecordRow* row = nullptr;
  for (const tRecordRow& candidate : table.rows) {
    if (isViewOf(candidate, spot)) {
      // The search goes on after a match, so that a register described twice is noticed. The later
      // row is then the one compared.
      EXPECT_EQ(row, nullptr) << "described twice";
      row = &candidate;
    }
  }
  // A fatal check ends only this function. The caller goes on with the next spot, so one missing
  // row does not hide the others.
  ASSERT_NE(row, nullptr) << "not described";
  const std::vector<tExpectedField> expected = parseFields(spot.fields);
  // Fatal as well, because the loop below uses one index for both lists.
  ASSERT_EQ(row->fields.size(), expected.size());
  for (size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(row->fields[n].bits.mask, expected[n].bits.mask) << "field " << n;
    EXPECT_EQ(row->fields[n].bits.shift, expected[n].bits.shift) << "field " << n;
    EXPECT_EQ(row->fields[n].isBoolean, expected[n].isBoolean) << "field " << n;
  }
  EXPECT_EQ(row->resetValue, spot.resetValue);
  EXPECT_EQ(row->selfClearing, spot.selfClearing);
  if (spot.elements == 0) return;
  ASSERT_EQ(row->places.size(), spot.elements);
  // For the seven registers at 0x24 with stride 2, the last has to lie at 0x24 + 6 * 2 = 0x30.
  for (u32 n = 0; n < spot.elements; ++n) EXPECT_EQ(row->places[n].offset, spot.offset + n * spot.stride);
}

TEST_F(IdMaps, HoldTheValuesOfTheirRegisterTables) {
  // Collects the map names that matched. The views stay valid because they refer to the string
  // literals in kIdSpots.
  std::set<std::string_view> seen;
  forEachBlockMap([&]<class tMap>() {
    const auto map = std::make_unique<tMap>(bus, 0x10000);
    const tBlockTable& table = map->getTable();
    for (const tIdSpot& spot : kIdSpots) {
      if (spot.map == table.name || spot.map == table.source) {
        checkSpot(table, spot);
        seen.insert(spot.map);
      }
    }
  });
  // A misspelled name in the table would match no map and its rows would be skipped silently; this
  // turns that into a failure.
  for (const tIdSpot& spot : kIdSpots) EXPECT_TRUE(seen.contains(spot.map)) << spot.map;
}

}  // namespace
}  // namespace nQelPellam100
