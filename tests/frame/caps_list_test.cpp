/*
 * Compares the capability table with a hand-written copy, then exercises the ways into it. A
 * lookup starts from a device handle, reads two identifier properties, forms a full device ID and
 * ends at a table entry; findCaps enters with the full ID directly, and findRange searches the
 * intervals of an entry already found. The status passed along decides whether a step runs at all:
 * an error stops it, a warning does not. A null result therefore has to be read together with the
 * status.
 */
#include "frame/caps/caps_list.h"

#include "frame/device_codes.h"
#include "platform/hosted/hrt/device.h"
#include "tests/support/platform_fixture.h"

#include <gmock/gmock.h>

#include <string_view>

namespace nQelPellam100 {
namespace {

using CapsList = tPlatformFixture;

// Runs one lookup against a hosted device that exposes just these two properties. The device ends
// with the call, but the result stays usable because it points into the table and not into the
// device.
const tDeviceCaps* identify(u32 identifier, u32 subsystem, tStatus2& status) {
  const hosted::tDevice device(
      {.properties = {{kDeviceIdentifierProperty, identifier}, {kSubsystemIdentifierProperty, subsystem}}});
  return tCapsList::getCapsForDevice(device.handle(), status);
}

// The published table, row by row.
struct tModelRow {
  const char* name;
  u16 productID;
  const char* helpTopic;  // empty for none
  u32 familyNumber;
  u32 version;  // packed
  bool hasPLL;
  u32 expectedFPGA;
  const char* sharedWith;  // empty for an image of its own
  bool check;
  u32 timingMask;  // 0 for no timing description
  bool keepPLLSettingOnReset;
  bool rebootOption;
};

// Major, minor, update, phase letter and build packed into one word.
constexpr u32 v(u32 major, u32 minor, u32 update, char phase, u32 build) {
  // Phases rank d, a, b, and any other letter counts as 3, which is how 'f' is packed. Packed
  // words therefore compare as numbers in release order.
  const u32 p = phase == 'd' ? 0 : phase == 'a' ? 1 : phase == 'b' ? 2 : 3;
  // Minor and update have four bits each and build has fourteen, so a minor above 15 would spill
  // into the major. For example v(2, 4, 0, 'a', 1) gives 0x02404001.
  return major << 24 | minor << 20 | update << 16 | p << 14 | build;
}

// Seven rows point at this one page, so a help topic does not identify a model.
constexpr const char* kPinout = "Device_Pinouts::PXIe_8676.html";
// Order matters, since rows are matched to the product's table by index and the first one is
// treated specially. A row with a sharedWith model repeats that model's version and expectedFPGA,
// but equal expectedFPGA values alone do not mean sharing: several rows hold 0x22051809 with an
// empty sharedWith. The two rows that expect 0 also have check off, and keepPLLSettingOnReset is
// set exactly where timingMask is 0.
constexpr tModelRow kModels[] = {
    {"PXIe-8512", 0x3A11, "Device_Pinouts::PXIe_8512.html", 26, v(2, 4, 0, 'a', 1), 1, 0x10031114, "", 1, 0x1EFFFF, 0,
     0},
    {"PXIe-8514", 0x3A14, "Device_Pinouts::PXIe_8514.html", 26, v(15, 1, 0, 'a', 23), 0, 0x16081514, "", 1, 0, 1, 0},
    {"PXIe-8517", 0x3A15, "Device_Pinouts::PXIe_8517.html", 26, v(15, 1, 0, 'a', 23), 0, 0x16081514, "PXIe-8514", 1, 0,
     1, 0},
    {"PXIe-8521", 0x3A19, "Device_Pinouts::PXIe_8521.html", 26, v(15, 1, 0, 'a', 23), 0, 0x16081514, "PXIe-8514", 1, 0,
     1, 0},
    {"PXIe-8526", 0x3A1C, "Device_Pinouts::PXIe_8526.html", 26, v(15, 1, 0, 'a', 23), 0, 0x16081514, "PXIe-8514", 1, 0,
     1, 0},
    {"PXIe-8529", 0x3A22, "Device_Pinouts::PXIe_8529.html", 26, v(16, 5, 0, 'a', 9), 0, 0x23091423, "", 1, 0x1EFFFF, 0,
     1},
    {"PXIe-8532", 0x3A26, "Device_Pinouts::PXIe_8532.html", 26, v(16, 5, 0, 'a', 11), 1, 0x17030210, "", 1, 0x1EFFFF, 0,
     0},
    {"PXIe-8535", 0x3A2B, "Device_Pinouts::PXIe_8532.html", 26, v(24, 3, 0, 'd', 110), 0, 0x020000EF, "", 1, 0x1EFFFF,
     0, 1},
    {"PXIe-8541", 0x3A31, "Device_Pinouts::PXIe_8541.html", 26, v(2, 11, 0, 'a', 1), 1, 0, "", 0, 0x1EFFFF, 0, 0},
    {"PXIe-8546", 0x3A35, "Device_Pinouts::PXIe_8546.html", 26, v(2, 4, 0, 'a', 1), 0, 0x10111515, "", 1, 0x1EFFFF, 0,
     0},
    {"PXIe-8548", 0x3A36, "Device_Pinouts::PXIe_8548.html", 26, v(2, 4, 0, 'a', 1), 0, 0x10111515, "PXIe-8546", 1,
     0x1EFFFF, 0, 0},
    {"PXIe-8553", 0x3A3D, "Device_Pinouts::PXIe_8553.html", 26, v(14, 2, 0, 'd', 0), 0, 0x22060114, "", 1, 0, 1, 0},
    {"PXIe-8557", 0x3A42, "Device_Pinouts::PXIe_8557.html", 26, v(15, 5, 0, 'a', 8), 0, 0x16062318, "", 1, 0, 1, 0},
    {"PXIe-8562", 0x3A47, "Device_Pinouts::PXIe_8562.html", 26, v(2, 4, 0, 'a', 1), 1, 0x10021116, "", 1, 0x1FFFFF, 0,
     0},
    {"PXIe-8564", 0x3A4B, "Device_Pinouts::PXIe_8564.html", 26, v(2, 9, 0, 'a', 2), 1, 0x12010513, "", 1, 0x1FFFFF, 0,
     0},
    {"PXIe-8671", 0x3A53, "Device_Pinouts::8671_Pinout.html", 8, v(14, 5, 0, 'a', 12), 0, 0x15021601, "", 1, 0, 1, 0},
    {"PXIe-8673", 0x3A54, "Device_Pinouts::PXIe_8673.html", 8, v(2, 13, 1, 'a', 0), 0, 0x18082112, "", 1, 0, 1, 0},
    {"PXIe-8676", 0x3A58, kPinout, 8, v(20, 6, 0, 'd', 1), 0, 0x22051809, "", 1, 0, 1, 0},
    {"PXIe-8679", 0x3A5E, kPinout, 8, v(21, 3, 0, 'd', 13), 0, 0x22051809, "", 1, 0, 1, 0},
    {"PXIe-8682", 0x3A61, kPinout, 8, v(22, 0, 0, 'd', 6), 0, 0x22051809, "", 1, 0, 1, 0},
    {"PXIe-8684", 0x3A67, "Device_Pinouts::PXIe_8684.html", 8, v(16, 1, 0, 'a', 0), 0, 0x16082613, "", 1, 0, 1, 1},
    {"PXIe-8687", 0x3A68, "Device_Pinouts::PXIe_8687.html", 8, v(16, 1, 0, 'a', 0), 0, 0x16082613, "PXIe-8684", 1, 0, 1,
     1},
    {"PXIe-8692", 0x3A6D, kPinout, 8, v(25, 5, 0, 'd', 115), 0, 0x22051809, "", 1, 0, 1, 0},
    {"PXIe-8694 (2AI) (AD7768)", 0x3A71, kPinout, 8, v(25, 3, 0, 'd', 0), 0, 0x22051809, "", 1, 0, 1, 0},
    {"PXIe-8694 (8AI)", 0x3A74, kPinout, 8, v(25, 5, 0, 'd', 115), 0, 0x22051809, "", 1, 0, 1, 0},
    {"PXIe-8694", 0x3A77, kPinout, 8, v(25, 5, 0, 'd', 115), 0, 0x22051809, "", 1, 0, 1, 0},
    {"PXIe-8698", 0x3A7B, "", 8, v(2, 11, 0, 'a', 71), 1, 0, "", 0, 0x1EFFFF, 0, 0},
};

// EXPECT_STREQ tells null from an empty string, so null is mapped to the empty text that the rows
// use for an absent value.
const char* text(const char* value) { return value == nullptr ? "" : value; }

TEST_F(CapsList, EveryRowHoldsThePublishedValuesInTableOrder) {
  // Must stop the test on a mismatch, because the loop indexes both tables with the same i.
  ASSERT_EQ(tCapsList::all().size(), std::size(kModels));
  for (size_t i = 0; i < std::size(kModels); ++i) {
    const tModelRow& row = kModels[i];
    const tDeviceCaps& caps = tCapsList::all()[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(caps.modelName, row.name);
    // The product goes in the upper half: 0x3A58 becomes 0x3A589E5B. Widening to u32 first keeps
    // the shift out of a signed int.
    EXPECT_EQ(caps.deviceID, u32{row.productID} << 16 | 0x9E5B);
    EXPECT_STREQ(text(caps.helpTopic), row.helpTopic);
    EXPECT_EQ(caps.familyNumber, row.familyNumber);
    EXPECT_EQ(caps.version.word, row.version);
    EXPECT_EQ(caps.hasPLL, row.hasPLL);
    EXPECT_EQ(caps.fpga.expectedVersion, row.expectedFPGA);
    // Only the first model may reboot the bridge chip from a reset, and only with its own image.
    EXPECT_EQ(caps.fpga.rebootMinimumVersion, i == 0 ? row.expectedFPGA : 0u);
    EXPECT_STREQ(text(caps.fpga.sharedWith), row.sharedWith);
    EXPECT_EQ(caps.fpga.check, row.check);
    EXPECT_EQ(caps.fpga.keepPLLSettingOnReset, row.keepPLLSettingOnReset);
    EXPECT_EQ(caps.fpga.rebootOption, row.rebootOption);
    // Presence has to agree with the row before the pointer is followed; a mismatch ends the whole
    // test, not just this row.
    ASSERT_EQ(caps.timing != nullptr, row.timingMask != 0);
    if (caps.timing != nullptr) {
      EXPECT_EQ(caps.timing->counterCount, 4u);
      EXPECT_EQ(caps.timing->streamCircuitSize, 0x3FCu);
      EXPECT_EQ(caps.timing->counterParameter, 0x80u);
      EXPECT_EQ(caps.timing->mask, row.timingMask);
    }
    // Compared by explicit length, so the arrays need no terminator.
    EXPECT_EQ(std::string_view(caps.chipTag.data(), 4), "krx9");
    EXPECT_EQ(std::string_view(caps.familyCode.data(), 8), "  rqpxvx");
    EXPECT_THAT(caps.familyFlags, testing::ElementsAre(1, 1, 0, 0));
  }
}

TEST_F(CapsList, EveryModelIsFoundByItsSubsystemOrItsFullIdentifier) {
  // One status serves all the lookups. An error would stick and make the later ones return null,
  // so the single check at the end covers the whole loop.
  tStatus2 status;
  for (const tModelRow& row : kModels) {
    // With 0x9E5B alone as identifier, the product is taken from the subsystem; the next line puts
    // it in the identifier's upper half and leaves the subsystem at 0.
    EXPECT_STREQ(identify(0x9E5B, row.productID, status)->modelName, row.name);
    EXPECT_STREQ(identify(u32{row.productID} << 16 | 0x9E5B, 0, status)->modelName, row.name);
  }
  EXPECT_STREQ(identify(0x9E5B, 0x3A58, status)->modelName, "PXIe-8676");
  EXPECT_TRUE(status.isSuccess());
}

TEST_F(CapsList, OnlyAnUnknownProductIsAnError) {
  tStatus2 status;
  // A handle that belongs to no device gives null but no error; the success check below covers
  // this call as well as the one without a device tree.
  EXPECT_EQ(tCapsList::getCapsForDevice(12345, status), nullptr);
  hosted::setDeviceTreeAvailable(false);
  EXPECT_EQ(identify(0x9E5B, 0x3A58, status), nullptr);
  EXPECT_TRUE(status.isSuccess());

  hosted::setDeviceTreeAvailable(true);
  // The subsystem would match PXIe-8676, but the identifier does not carry 0x9E5B, so the product
  // counts as unknown.
  EXPECT_EQ(identify(0x3A58, 0x3A58, status), nullptr);
  EXPECT_EQ(status.getCode(), kUnknownProduct);
  EXPECT_EQ(status.getLine(), 63u);
  // This ID is in the table; null comes from the error still held in status.
  EXPECT_EQ(tCapsList::findCaps(0x3A589E5B, status), nullptr);
}

TEST_F(CapsList, APropertyThatCannotBeReadIsWhatTheCallerHears) {
  for (const u32 property : {kDeviceIdentifierProperty, kSubsystemIdentifierProperty}) {
    // Both values together would identify PXIe-8676, so the null result can come only from the
    // property made unreadable. Its own code, -7, has to reach the caller instead of
    // kUnknownProduct.
    const hosted::tDevice device(
        {.properties = {{kDeviceIdentifierProperty, 0x9E5B}, {kSubsystemIdentifierProperty, 0x3A58}},
         .unreadable = {{property, -7}}});
    tStatus2 status;
    EXPECT_EQ(tCapsList::getCapsForDevice(device.handle(), status), nullptr);
    EXPECT_EQ(status.getCode(), -7) << property;
  }
}

TEST_F(CapsList, AWarningDoesNotStopTheLookUpAndAnErrorDoes) {
  tStatus2 status;
  // A positive code is a warning: both lookups succeed and the 3 is still there afterwards.
  setTStatus2(status, 3, {"earlier", 1});
  const tDeviceCaps* caps = identify(0x9E5B, 0x3A58, status);
  ASSERT_NE(caps, nullptr);
  EXPECT_STREQ(caps->modelName, "PXIe-8676");
  EXPECT_STREQ(tCapsList::findCaps(0x3A589E5B, status)->modelName, "PXIe-8676");
  EXPECT_EQ(status.getCode(), 3);

  // The same calls now return null, and -5 is neither cleared nor replaced.
  setTStatus2(status, -5, {"earlier", 2});
  EXPECT_EQ(identify(0x9E5B, 0x3A58, status), nullptr);
  EXPECT_EQ(tCapsList::findCaps(0x3A589E5B, status), nullptr);
  EXPECT_EQ(status.getCode(), -5);
}

TEST_F(CapsList, RangesAreFoundInAnyScale) {
  tStatus2 status;
  const auto intervals = tCapsList::findCaps(deviceIDOf(0x3A47), status)->intervals;
  // A value is a number and a power of ten, so -2000 with -3 is -2, and this asks for the range -2
  // to 2. The next call asks for -0.1 to 0.1 in millionths.
  EXPECT_EQ(tCapsList::findRange(intervals, {{-2000, -3, 1}, {2000, -3, 1}}, status)->code, 2);
  EXPECT_EQ(tCapsList::findRange(intervals, {{-100000, -6, 1}, {100000, -6, 1}}, status)->code, 6);
  // No interval runs from -3 to 3. That is an ordinary answer, null with the status untouched, and
  // not an error.
  EXPECT_EQ(tCapsList::findRange(intervals, {{-3, 0, 1}, {3, 0, 1}}, status), nullptr);
  EXPECT_TRUE(status.isSuccess());
}

}  // namespace
}  // namespace nQelPellam100
