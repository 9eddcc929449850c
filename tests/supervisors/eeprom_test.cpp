/*
 * Drives the EEPROM supervisor by control codes and checks which storage calls each code leads to,
 * with which numbers, and what comes back. Most tests publish a store that plays both device and
 * content map and logs its calls as text, so an empty log shows that a refused request touched
 * nothing. The reopen test publishes the EEPROM of a memory rig instead, to see what outlives the
 * task. The pool is published first, since the supervisor finds the EEPROM by name when its task
 * reserves.
 */
#include "drivers/pools/eeprom_pool.h"
#include "settings/task_settings.h"
#include "supervisors/calibration/eeprom_commands.h"
#include "tests/storage/memory_rig.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

constexpr char kHelperSource[] = "tParameterBlockValidateHelper";

/// A store that tells what it was asked. Every field has two bytes, and reads answer the low byte of the address.
struct tTellingStore : iEEPROMDevice, iEEPROMContentMap {
  // Adds one call to the log: its name, then its numbers after spaces, with a comma between calls.
  // Telling "select" with 5 and then "commit" leaves "select 5, commit". It is const because the
  // const lookups log too.
  void tell(const char* call, auto... numbers) const {
    log += (log.empty() ? "" : ", ") + std::string(call);
    (..., (log += " " + std::to_string(numbers)));
  }
  // The answer shows which address was read. Code 271 reads address 14794, which is 57 * 256 +
  // 202, and the 202 then turns up as the last byte that it writes.
  void read(const char* call, u32 address, tBytes bytes) {
    tell(call, address);
    std::ranges::fill(bytes, static_cast<u8>(address));
  }
  // Logs the size and the last byte in place of the data. Taking the last byte needs a span that
  // is not empty, so a write of no bytes must not get here.
  void write(const char* call, u32 address, tConstBytes bytes) { tell(call, address, bytes.size(), bytes.back()); }

  void readBytes(u32 address, tBytes bytes, u32, tStatus2&) override { read("readBytes", address, bytes); }
  void readValue(u32 address, tBytes bytes, u32, tStatus2&) override { read("readValue", address, bytes); }
  void writeBytes(u32 address, tConstBytes bytes, u32, tStatus2&) override { write("writeBytes", address, bytes); }
  void writeValue(u32 address, tConstBytes bytes, u32, tStatus2&) override { write("writeValue", address, bytes); }
  void refresh(tStatus2&) override { tell("refresh"); }
  void commit(tStatus2&) override { tell("commit"); }
  void reload(tStatus2&) override { tell("reload"); }
  void setReadMode(tStatus2&) override { tell("read mode"); }
  void setWriteMode(tStatus2&) override { tell("write mode"); }
  void setIdleMode(tStatus2&) override { tell("idle"); }
  void eraseRange(u32 address, u32 length, u32, tStatus2&) override { tell("erase", address, length); }

  void loadLayout(const tContentLayout&, tStatus2&) override { tell("load"); }
  void setRelativeAddressing(bool, tStatus2&) override {}
  bool getRelativeAddressing(tStatus2&) const override { return true; }
  void selectSection(u32 section, tStatus2&) override { tell("select", section); }
  u32 getSelectedSection(tStatus2&) const override { return 9; }
  // Logs the parts of the selector in a fixed order, so that two swapped ones show up, but gives
  // the same place for any selector. The range is read through its pointer and therefore has to be
  // there.
  tFieldLocation locateChannelField(const tChannelField& field, tStatus2&) const override {
    tell("field", field.code, field.kind, field.channel, field.range->minimum.value, field.range->maximum.exponent,
         field.index);
    return {40, 2};
  }
  // The offsets tell the lookups apart in the log: field 1 becomes address 11 here and 21 as a
  // word field, while sections add 100 and areas 300 or 400.
  tFieldLocation locateField(u32 field, tStatus2&) const override { return {field + 10, 2}; }
  tFieldLocation locateWordField(u32 field, tStatus2&) const override { return {field + 20, 2}; }
  tFieldLocation locateSubField(u32, u32, tStatus2&) const override { return {}; }
  u32 getSectionAddress(u32 section, tStatus2&) const override { return section + 100; }
  u32 getSectionSize(u32, tStatus2&) const override { return 2; }
  u32 getAreaAddress(u32 area, tStatus2&) const override { return area + 300; }
  u32 getAreaSize(u32 area, tStatus2&) const override { return area + 400; }
  u32 getLayoutWord(tStatus2&) const override { return 0; }
  u32 getByteOrder(tStatus2&) const override { return kStoredOrder; }

  mutable std::string log;
};

// Packs a selector whose logged parts all differ. The two groups of three are the limits of the
// range, of which the store logs the minimum's value, -5, and the maximum's exponent, -3.
std::vector<u8> selector(auto... data) {
  return packed(15, 1, 3, -5, i16{0}, u16{1}, 5, i16{-3}, u16{1}, 4, 2, data...);
}

class EEPROMSupervisor : public tSupervisorFixture {
 protected:
  iPrimitiveSupervisor& addSupervisor(hosted::tTask& task) {
    tEEPROMSettings settings;
    settings.identifier = identifier("tEEPROM");
    return add(task, "tEEPROMSupervisor", settings);
  }

  tTellingStore store;
  tEEPROM eeprom{&store, &store};
};

TEST_F(EEPROMSupervisor, EachCommandReachesItsOperationAndOnlyWithWholeBlocks) {
  constexpr u16 kData = 0x0700;
  const auto twice = [](u8 byte) { return std::vector<u8>(2, byte); };
  // Code 268 takes an address, a size and a count: 6, 3 and 2 read three bytes at 6 and three at 6
  // + 3 = 9, six in all. Code 281 writes 255 and commits before it writes and commits the data,
  // where 282 writes just once.
  const struct {
    u32 code;
    std::vector<u8> in;
    std::string calls;
    std::vector<u8> out = {};
    u32 shortLine = 0;  // where one data byte less is refused
  } commands[] = {
      {255, packed(5), "select 5"},
      {256, {}, "", packed(9)},
      {257, packed(5), "", packed(2, 105)},
      {258, packed(1), "", packed(401, 301)},
      {259, {}, "", packed(0)},
      {260, packed(2), "", twice(0), 249},
      {261, {}, "read mode"},
      {262, {}, "write mode"},
      {263, {}, "idle"},
      {264, packed(6, 2, kData), "writeBytes 6 2 7", {}, 304},
      {265, packed(6, 2, kData), "writeValue 6 2 7", {}, 332},
      {266, packed(6, 2), "readBytes 6", twice(6), 353},
      {267, packed(6, 2), "readValue 6", twice(6), 374},
      {268, packed(6, 3, 2), "readValue 6, readValue 9", {6, 6, 6, 9, 9, 9}, 396},
      {269, {}, "commit"},
      {270, {}, "refresh"},
      {271, {}, "select 14694, readBytes 14794, select 14693, writeValue 14793 2 202, commit, select 9"},
      {273, selector(kData), "field 15 1 3 -5 -3 4, writeBytes 40 2 7", {}, 445},
      {274, selector(kData), "field 15 1 3 -5 -3 4, writeValue 40 2 7", {}, 473},
      {275, selector(), "field 15 1 3 -5 -3 4, readBytes 40", twice(40), 504},
      {276, selector(), "field 15 1 3 -5 -3 4, readValue 40", twice(40), 534},
      {277, packed(1, 2, kData), "writeBytes 11 2 7", {}, 561},
      {278, packed(1, 2, kData), "writeValue 11 2 7", {}, 588},
      {279, packed(1, 2), "readBytes 11", twice(11), 615},
      {280, packed(1, 2), "readValue 11", twice(11), 642},
      {281, packed(1, 2, kData), "writeValue 21 2 255, commit, writeValue 21 2 7, commit", {}, 669},
      {282, packed(1, 2, kData), "writeValue 21 2 7", {}, 696},
      {283, packed(1, 2), "readBytes 21", twice(21), 722},
      {284, packed(1, 2), "readValue 21", twice(21), 749},
      {285, {}, "load"},
      {286, {}, "", packed(0)},
      {288, packed(6, 8), "erase 6 8"},
      {289, {}, "reload"},
  };
  publishPool<tEEPROMResourcePool>("tEEPROM", 0, &eeprom);
  hosted::tTask task;
  auto& supervisor = addSupervisor(task);
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);

  for (const auto& [code, in, calls, out, shortLine] : commands) {
    SCOPED_TRACE(code);
    store.log.clear();
    const u32 outSize = static_cast<u32>(out.size());
    const auto missing = FailsAt(kBadPointer, kHelperSource, 30);
    const auto shortData = FailsAt(kBadState, kEEPROMCommandSource, shortLine);
    const auto shortFields = FailsAt(kBadState, kHelperSource, 61U);
    if (!in.empty()) {
      EXPECT_THAT(control(supervisor, code, {}, outSize).status, missing);
      // Where the block ends in data, the lost byte is a data byte and the command itself refuses:
      // code 264 then has a length of 2 but one byte left. Where it ends in a number, the shared
      // field check fails first.
      EXPECT_THAT(control(supervisor, code, {in.begin(), in.end() - 1}, outSize).status,
                  shortLine != 0 && out.empty() ? shortData : shortFields);
    }
    if (!out.empty()) {
      EXPECT_THAT(control(supervisor, code, in).status, missing);
      EXPECT_THAT(control(supervisor, code, in, outSize - 1).status, shortLine != 0 ? shortData : shortFields);
    }
    EXPECT_EQ(store.log, "");

    const tReply reply = control(supervisor, code, in, outSize);
    EXPECT_EQ(reply.status.getCode(), kSuccess);
    EXPECT_EQ(store.log, calls);
    EXPECT_EQ(reply.out, out);
  }
}

TEST_F(EEPROMSupervisor, WhatATaskCommitsIsInTheFlashAfterAReopen) {
  using namespace nEEPROMCommands;
  tMemoryRig rig(kBrisa);
  ASSERT_EQ(rig.open(), kSuccess);
  publishPool<tEEPROMResourcePool>("tEEPROM", 0, &rig.eeprom());
  const u32 address = rig.sectionAddress();
  {
    hosted::tTask task;
    auto& supervisor = addSupervisor(task);
    goTo(task, kCommitted);
    control(supervisor, kSetWriteMode);
    control(supervisor, kWriteValue, packed(address, 4, 0x11223344));
    // Two bytes do not fill a length of 4, so the first value stays in place for the commit.
    EXPECT_EQ(control(supervisor, kWriteValue, packed(address, 4, u16{0})).status.getCode(), kBadState);
    EXPECT_EQ(control(supervisor, kCommit).status.getCode(), kSuccess);
    // This value is never committed. The value read below sees it already, while the byte read
    // still answers the committed one, and the reopened rig has lost it.
    control(supervisor, kWriteValue, packed(address, 4, 0x55667788));
    EXPECT_EQ(control(supervisor, kReadValue, packed(address, 4), 4).out, packed(0x55667788));
    EXPECT_EQ(control(supervisor, kReadBytes, packed(address, 4), 4).out, packed(0x11223344));
  }
  ASSERT_EQ(rig.open(), kSuccess);
  EXPECT_EQ(rig.value(address, 4), packed(0x11223344));
}

TEST_F(EEPROMSupervisor, RefusesUnknownCodesAndLengthsThatWouldWrap) {
  publishPool<tEEPROMResourcePool>("tEEPROM", 0, &eeprom);
  hosted::tTask task;
  auto& supervisor = addSupervisor(task);
  EXPECT_THAT(control(supervisor, kActionCommit).status, FailsAt(kBadPointer, kEEPROMCommandSource, 144));
  goTo(task, kReserved);
  // 0x10000 values of 0x10000 bytes make 2^32, which is 0 in 32 bits and would seem to fit a small
  // block. The length -4 is 0xFFFFFFFC as u32, so adding the 8 bytes in front of the data would
  // give just 4.
  const struct {
    u32 code;
    std::vector<u8> in;
    u32 line;
  } cases[] = {
      {272, {}, 779},
      {287, {}, 779},
      {kActionStart, {}, 779},
      {268, packed(0, 0x10000, 0x10000), 396},
      {264, packed(0, -4), 304},
      {273, std::vector<u8>(26), 819},
  };
  for (const auto& row : cases) {
    EXPECT_THAT(control(supervisor, row.code, row.in, 16).status, FailsAt(kBadState, kEEPROMCommandSource, row.line));
  }
  // A selector block of 27 bytes gets past the size check and runs out in the reads of its range.
  EXPECT_THAT(control(supervisor, 273, std::vector<u8>(27), 16).status, FailsAt(kBadState, kHelperSource, 61U));
  EXPECT_EQ(store.log, "");

  // Any count of empty values fits the block, and must not keep the kernel busy.
  control(supervisor, 268, packed(6, 0, 1000), 16);
  EXPECT_EQ(store.log, "readValue 6");
}

TEST_F(EEPROMSupervisor, ServesOneTaskAtATimeAndLetsGoEvenUnderAnError) {
  publishPool<tEEPROMResourcePool>("tEEPROM", 0, &eeprom);
  hosted::tTask first, second;
  auto& holder = addSupervisor(first);
  addSupervisor(second);
  goTo(first, kReserved);
  tStatus2 refused = goTo(second, kReserved);
  EXPECT_THAT(refused, FailsAt(kResourceReserved, "tEEPROMAccessReservationStrategy", 41));
  // The status still carries the refusal, as it would during a teardown after a failure. The
  // release has to go through anyway, or the second task could not reserve.
  holder.unreserve(refused);
  EXPECT_EQ(goTo(second, kReserved).getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelVarnel100
