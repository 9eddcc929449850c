#include "drivers/base/driver.h"
#include "drivers/parts/controller_input.h"
#include "frame/device_codes.h"
#include "model/modules/common_block.h"
#include "platform/hosted/kernel/registry.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// The edge rows of the control codes that every driver serves, each code typed as the number the framework sends.
namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kDriver[] = "tPXIe_VXDriver";
constexpr char kPool[] = "tDriverLoadFailureResourcePool";
constexpr char kChannels[] = "ChannelInterface";

struct tBlockCase {
  u32 code;
  std::vector<u8> in;
  size_t outSize;
  u32 line;
};

/// A family that serves no code of its own and builds nothing.
class tPlainDriver final : public tPXIe_VXDriver {
 public:
  explicit tPlainDriver(const tDeviceRegisterLayout& layout = kControllerInputLayout) : layout_(layout) {}
  ~tPlainDriver() override { closeForDestruction(); }

  bool minimumFails = false;
  bool destroyFails = false;

 private:
  void addRegisterLayouts(tStatus2& status) override { chipset_.addLayout(layout_, status); }
  u32 getMinimumFPGAVersion(tStatus2& status) override {
    if (minimumFails) setStatusCode(status, kBadPointer);
    return 7;
  }
  void createEEPROM(tStatus2&) override {}
  void createResources(tStatus2&) override {}
  void createResourcePools(tStatus2&) override {}
  void createRoutables(tStatus2&) override {}
  void destroyResources(tStatus2& status) override {
    if (destroyFails) setStatusCode(status, kBadPointer);
  }

  const tDeviceRegisterLayout& layout_;
};

class DriverBaseCodes : public tDeviceFixture {
 protected:
  explicit DriverBaseCodes(std::string_view model = "8562") : tDeviceFixture(model) {}

  void expectRefused(std::initializer_list<tBlockCase> cases) {
    for (const auto& [code, in, outSize, line] : cases) {
      EXPECT_THAT(control(code, in, outSize), FailsAt(kBadState, kDriver, line))
          << "code " << code << ", " << in.size() << " bytes in, " << outSize << " out";
    }
  }
};

TEST_F(DriverBaseCodes, ACodeWithoutARowIsRefusedAndTheNoticesChangeNothing) {
  tPlainDriver driver;
  tStatus2 status;
  driver.attach(module.guid, module.node().handle(), status);
  const auto send = [&](u32 code) {
    tStatus2 own;
    driver.control(code, nullptr, nullptr, own);
    return own;
  };
  board.clearRecord();
  for (const u32 code : {5, 6, 12, 13}) EXPECT_EQ(send(code).getCode(), kSuccess) << code;
  EXPECT_THAT(board.accesses(), IsEmpty());

  std::vector<u32> unserved = {0, 4, 7, 9, 10, 14, 15, 17, 18, 68, 69, 72, 73, 74, 76, 77, 78, 79, 80, 82, 84, ~0u};
  for (u32 code = 20; code <= 40; ++code) unserved.push_back(code);
  for (u32 code = 50; code <= 59; ++code) unserved.push_back(code);
  u32 openValue = 1;
  tDelegatingControlParameterBlock in(&openValue, sizeof openValue);
  driver.control(8, &in, nullptr, status);
  ASSERT_EQ(status.getCode(), kSuccess);
  for (const u32 code : unserved) EXPECT_THAT(send(code), FailsAt(kNotSupported, kDriver, 431)) << code;
  // The base's hooks do nothing.
  board.clearRecord();
  for (const u32 code : {70, 71}) EXPECT_EQ(send(code).getCode(), kSuccess) << code;
  EXPECT_THAT(board.accesses(), IsEmpty());
}

TEST_F(DriverBaseCodes, AnOpenOfAnOpenDeviceAndACloseOfAClosedOneDoNothing) {
  EXPECT_EQ(codeOf(2), kSuccess);
  ASSERT_EQ(open(), kSuccess);
  const size_t published = hosted::publishedResourceCount();
  board.clearRecord();
  EXPECT_EQ(codeOf(8, packed(0u)), kSuccess) << "not even a missing open value counts";
  EXPECT_EQ(codeOf(3), kSuccess);
  EXPECT_THAT(board.accesses(), IsEmpty());
  EXPECT_EQ(hosted::publishedResourceCount(), published);
  EXPECT_EQ(reservation(kChannels), kSuccess);
  ASSERT_EQ(close(), kSuccess);
  board.clearRecord();
  EXPECT_EQ(codeOf(2), kSuccess);
  EXPECT_THAT(board.accesses(), IsEmpty());

  // Nor does a close after an open that failed: the next open clears what that left.
  board.stickHigh(0x38210, ~0u);  // the channel interface never becomes idle
  ASSERT_LT(open(), 0);
  board.unstick(0x38210);
  board.clearRecord();
  EXPECT_EQ(codeOf(2), kSuccess);
  EXPECT_THAT(board.accesses(), IsEmpty());
}

TEST_F(DriverBaseCodes, AMinimumVersionThatCannotBeReadIsAnsweredAsZero) {
  tPlainDriver driver;
  tStatus2 status;
  driver.attach(module.guid, module.node().handle(), status);
  const auto versions = [&] {
    tBytes words(12, 0xEE);
    tDelegatingControlParameterBlock out(words.data(), 12);
    driver.control(61, nullptr, &out, status);
    return words;
  };
  EXPECT_EQ(versions(), packed(0u, 0u, 7u));
  driver.minimumFails = true;
  EXPECT_EQ(versions(), packed(0u, 0u, 0u));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(DriverBaseCodes, ALayoutWithFewerCountersThanTheModuleHasBuildsNone) {
  tDeviceRegisterLayout layout = kControllerInputLayout;
  layout.counter.count = 3;
  tPlainDriver driver(layout);
  tStatus2 status;
  driver.attach(module.guid, module.node().handle(), status);
  u32 openValue = 1;
  tDelegatingControlParameterBlock in(&openValue, sizeof openValue);
  driver.control(8, &in, nullptr, status);
  EXPECT_THAT(status, FailsAt(kBadState, kDriver, 1720));
  EXPECT_EQ(hosted::publishedResourceCount(), 0u);
}

// A close whose teardown fails leaves the device open, so that the state check still finds it open and a later close
// can finish the work.
TEST_F(DriverBaseCodes, ACloseThatFailsLeavesTheDeviceOpen) {
  tPlainDriver driver;
  tStatus2 status;
  driver.attach(module.guid, module.node().handle(), status);
  const auto run = [&](u32 code, u32 value = 0) {
    tStatus2 outcome;
    tDelegatingControlParameterBlock in(&value, sizeof value);
    driver.control(code, code == 8 ? &in : nullptr, nullptr, outcome);
    return outcome;
  };
  ASSERT_EQ(run(8, 1).getCode(), kSuccess);
  driver.destroyFails = true;
  EXPECT_EQ(run(2).getCode(), kBadPointer);
  EXPECT_THAT(run(47), FailsAt(kBadState, kDriver, 1427)) << "still open";
  driver.destroyFails = false;
  EXPECT_EQ(run(2).getCode(), kSuccess);
  EXPECT_THAT(run(47), FailsAt(kDeviceNotAvailable, kDriver, 452));
}

TEST_F(DriverBaseCodes, EachCodeRefusesABlockThatIsMissingOrTooShort) {
  expectRefused({{11, {}, 0, 279},
                 {19, {}, 0, 301},
                 {19, {}, 3, 301},
                 {61, {}, 0, 1471},
                 {62, {}, 3, 1499},
                 {81, {}, 0, 390},
                 {81, tBytes(3), 0, 390}});
  ASSERT_EQ(open(), kSuccess);
  const tBytes header = packed(u16{0}, 2u);
  const tBytes oneOfTwo = packed(u16{0}, 2u, u8{7});
  expectRefused({{41, {}, 2, 1276},
                 {41, header, 1, 1283},
                 {42, oneOfTwo, 0, 1317},
                 {42, tBytes(5), 0, 1310},
                 {43, tBytes(5), 2, 1207},
                 {43, header, 1, 1214},
                 {44, tBytes(5), 0, 1242},
                 {44, oneOfTwo, 0, 1249},
                 {45, tBytes(5), 2, 1374},
                 {45, header, 1, 1381},
                 {46, tBytes(5), 2, 1344},
                 {46, header, 1, 1351},
                 {49, {}, 7, 1450}});
  control(67);
  expectRefused({{64, tBytes(3), 8, 1524},
                 {64, packed(0u), 7, 1524},
                 {65, tBytes(7), 1, 1564},
                 {65, packed(0u, 2u), 1, 1572},
                 {66, tBytes(7), 0, 1648},
                 {66, packed(0u, 2u, u8{7}), 0, 1656},
                 {75, tBytes(7), 0, 1608}});
}

TEST_F(DriverBaseCodes, ZeroArgumentsHaveTheirOwnMeaning) {
  // An open value of 0 still opens, with nothing built behind it.
  EXPECT_EQ(codeOf(8, packed(0u)), kSuccess);
  EXPECT_EQ(reservation(kChannels), kOpenValueMissing);
  EXPECT_EQ(codeOf(63), kOpenValueMissing);
  ASSERT_EQ(close(), kSuccess);

  // A failure of 0 installs nothing.
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(codeOf(81, packed(0)), kSuccess);
  EXPECT_EQ(codeOf(63), kSuccess);
  EXPECT_EQ(reservation(kChannels), kSuccess);
  ASSERT_EQ(close(), kSuccess);

  // A skip value of 0 leaves the version check on, also after a value that switched it off.
  board.get<model::tCommonBlock>().version = 0;
  EXPECT_EQ(codeOf(83, packed(1u)), kSuccess);
  EXPECT_EQ(codeOf(83, packed(0u)), kSuccess);
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(reservation(kChannels), kFPGATooOld);
  ASSERT_EQ(close(), kSuccess);

  // A refused value is 0 as well.
  EXPECT_EQ(codeOf(83, packed(1u)), kSuccess);
  EXPECT_THAT(control(83), FailsAt(kBadState, kDriver, 424));
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(reservation(kChannels), kFPGATooOld);
  ASSERT_EQ(close(), kSuccess);
  EXPECT_THAT(control(8), FailsAt(kBadState, kDriver, 243));
  EXPECT_EQ(codeOf(3), kSuccess);
  EXPECT_EQ(reservation(kChannels), kOpenValueMissing);
}

// The Falun has no accessory connector, so the accessory codes have nothing to work on, whatever the blocks hold.
class DriverBaseCodesWithoutAccessory : public DriverBaseCodes {
 protected:
  DriverBaseCodesWithoutAccessory() : DriverBaseCodes("8671") {}
};

TEST_F(DriverBaseCodesWithoutAccessory, TheAccessoryCodesFindNoManager) {
  ASSERT_EQ(open(), kSuccess);
  board.clearRecord();
  const tBytes read = packed(u16{0}, 1u);
  const tBytes write = packed(u16{0}, 1u, u8{7});
  expectRefused({{41, read, 1, 1276},
                 {42, write, 0, 1310},
                 {43, read, 1, 1207},
                 {44, write, 0, 1242},
                 {45, read, 1, 1374},
                 {46, read, 1, 1344},
                 {47, {}, 0, 1427},
                 {48, {}, 0, 1404},
                 {49, {}, 8, 1450}});
  EXPECT_THAT(board.accesses(), IsEmpty());
}

// Record 0 of the capability table may reboot only with an FPGA at least as new as the one it expects.
class DriverBaseStates : public DriverBaseCodes {
 protected:
  DriverBaseStates() : DriverBaseCodes("8512") {}

  /// The answer of each code that checks the device's state, to well-formed blocks.
  void expectEachCheckedCode(i32 code, const char* file, u32 line) {
    const std::tuple<u32, tBytes, size_t> checked[] = {{1, {}, 0},
                                                       {41, packed(u16{0}, 1u), 1},
                                                       {42, packed(u16{0}, 1u, u8{7}), 0},
                                                       {43, packed(u16{0}, 1u), 1},
                                                       {44, packed(u16{0}, 1u, u8{7}), 0},
                                                       {45, packed(u16{0}, 1u), 1},
                                                       {46, packed(u16{0}, 1u), 1},
                                                       {47, {}, 0},
                                                       {48, {}, 0},
                                                       {49, {}, 8}};
    board.clearRecord();
    for (const auto& [request, in, outSize] : checked) {
      EXPECT_THAT(control(request, in, outSize), FailsAt(code, file, line)) << "code " << request;
    }
    EXPECT_THAT(board.writes(), IsEmpty());
  }
};

TEST_F(DriverBaseStates, EveryStateCheckedCodeIsRefusedInEachStateThatRefusesIt) {
  {
    SCOPED_TRACE("closed");
    expectEachCheckedCode(kDeviceNotAvailable, kDriver, 452);
  }
  ASSERT_EQ(open(), kSuccess);
  control(67);
  {
    SCOPED_TRACE("failed");
    expectEachCheckedCode(kDeviceFailed, kDriver, 457);
  }
  control(81, packed(kFirmwareFault));
  {
    SCOPED_TRACE("failure pending");
    expectEachCheckedCode(kFirmwareFault, kPool, 89);
  }
  ASSERT_EQ(close(), kSuccess);
  EXPECT_THAT(control(60), FailsAt(kDeviceRemoved, kDriver, 704));
  {
    SCOPED_TRACE("removed and closed");
    expectEachCheckedCode(kDeviceRemoved, kDriver, 447);
  }
  ASSERT_EQ(open(), kSuccess);
  {
    SCOPED_TRACE("removed");
    expectEachCheckedCode(kDeviceRemoved, kDriver, 447);
  }
  control(67);
  {
    SCOPED_TRACE("removed and failed");
    expectEachCheckedCode(kDeviceRemoved, kDriver, 447);
  }
}

// A closed device that was marked failed is closed first.
TEST_F(DriverBaseStates, AClosedDeviceIsNotAvailableEvenWhenItFailed) {
  ASSERT_EQ(open(), kSuccess);
  control(67);
  ASSERT_EQ(close(), kSuccess);
  expectEachCheckedCode(kDeviceNotAvailable, kDriver, 452);
}

// A reboot forgets that a failure was given with code 81, so a failure of the reopening alone does not refuse the codes
// that check the state.
TEST_F(DriverBaseStates, ARebootForgetsAGivenFailure) {
  ASSERT_EQ(open(), kSuccess);
  control(67);
  control(81, packed(kFirmwareFault));
  board.get<model::tCommonBlock>().oldestCompatibleVersion = 0x10031115;
  EXPECT_THAT(control(60), FailsAt(kFPGATooNew, kPool, 89));
  EXPECT_EQ(codeOf(47), kSuccess);
  EXPECT_EQ(codeOf(49, {}, 8), kSuccess);
  EXPECT_EQ(reservation(kChannels), kFPGATooNew);
}

// Code 67 on a device whose loading failed already: its mark refuses the codes that check the state, while the first
// failure stays what tasks and code 63 are told.
TEST_F(DriverBaseStates, AMarkOverAnEarlierLoadFailureKeepsThatFailureForTasks) {
  ASSERT_EQ(codeOf(8, packed(0u)), kSuccess);
  ASSERT_EQ(codeOf(67), kSuccess);
  expectEachCheckedCode(kDeviceFailed, kDriver, 457);
  EXPECT_EQ(reservation(kChannels), kOpenValueMissing);
  EXPECT_THAT(control(63), FailsAt(kOpenValueMissing, kPool, 89));
}

// Removed is for good: once the device is loaded again, a reboot that its FPGA allows still leaves it removed.
TEST_F(DriverBaseStates, ARebootThatIsAllowedLaterLeavesTheDeviceRemoved) {
  EXPECT_THAT(control(60), FailsAt(kDeviceRemoved, kDriver, 704)) << "closed, the FPGA's version reads 0";
  ASSERT_EQ(open(), kSuccess);
  ASSERT_EQ(close(), kSuccess);  // which forgets the stored failure, so that the next open loads the hardware
  ASSERT_EQ(open(), kSuccess);
  ASSERT_EQ(codeOf(63), kSuccess);
  EXPECT_EQ(codeOf(60), kSuccess);
  expectEachCheckedCode(kDeviceRemoved, kDriver, 447);
}

// What every kind of reset reads again: the Morvik is the family that hands the PLL's debounce to its hardware, in
// module register 0x140 as the high count above the low one.
class DriverBaseResets : public DriverBaseCodes {
 protected:
  DriverBaseResets() : DriverBaseCodes("8553") {}

  static void setDebounce(u32 high, u32 low) {
    hosted::setRegistryValue(hosted::parametersKey(), u"PLLDebounceHigh", high);
    hosted::setRegistryValue(hosted::parametersKey(), u"PLLDebounceLow", low);
  }
};

TEST_F(DriverBaseResets, EachResetAppliesTheDebounceThatTheRegistryHoldsNow) {
  constexpr u32 kDebounce = 0x20140;
  ASSERT_EQ(open(), kSuccess);
  EXPECT_THAT(board.writesTo(kDebounce), IsEmpty()) << "an open leaves it to the first setting";
  board.clearRecord();
  EXPECT_EQ(codeOf(80, packed(0x345u)), kSuccess);
  EXPECT_THAT(board.writesTo(kDebounce), ElementsAre(0x01F4005A)) << "500 and 90 while the registry has none";

  const std::tuple<u32, tBytes, u32, u32> ways[] = {
      {80, packed(0x345u), 0x123, 0x45}, {60, {}, 0x124, 0x46}, {1, {}, 0x125, 0x47}};
  for (const auto& [code, in, high, low] : ways) {
    setDebounce(high, low);
    board.clearRecord();
    EXPECT_EQ(codeOf(code, in), kSuccess) << code;
    EXPECT_THAT(board.writesTo(kDebounce), ElementsAre(high << 16 | low)) << code;
    if (code == 60) {
      EXPECT_EQ(codeOf(80, packed(0x345u)), kSuccess) << "a reboot forgets the setting";
    }
  }
}

// The version switch is read once per load, so a reset does not see it change.
TEST_F(DriverBaseResets, AResetChecksTheFPGAVersionWithTheSwitchAsFirstRead) {
  ASSERT_EQ(open(), kSuccess);
  ASSERT_EQ(codeOf(80, packed(0x345u)), kSuccess);
  hosted::setRegistryValue(hosted::parametersKey(), u"IgnoreFPGAVersion", 1);
  board.get<model::tCommonBlock>().version = 0;
  for (const u32 code : {1, 60}) {
    EXPECT_EQ(codeOf(code), kFPGATooOld) << code;
    EXPECT_EQ(reservation(kChannels), kFPGATooOld) << code;
  }
}

}  // namespace
}  // namespace nQelVarnel100
