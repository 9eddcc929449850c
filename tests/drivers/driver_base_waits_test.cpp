#include "frame/device_codes.h"
#include "tests/support/device_fixture.h"

// The open waits up to 20 s for the timing controller: bridge register 0x058 shows it ready as soon as either of its
// two low bits is set.
namespace nQelVarnel100 {
namespace {

using namespace std::chrono_literals;

constexpr u32 kReadiness = 0x058;

class DriverBaseWaits : public tDeviceFixture {
 protected:
  DriverBaseWaits() : tDeviceFixture("8562") {}

  /// Bits 0 and 1 read `bits` until `until` has passed since the open began, then as the controller says.
  tStatus2 openWith(u32 bits, std::chrono::nanoseconds until, tStatus2 status = {}) {
    const auto start = hosted::now();
    board.stick(kReadiness, 3, bits);
    board.observe([&, until](const model::tAccess&) {
      if (hosted::now() - start >= until) board.unstick(kReadiness);
    });
    module.control(nDriverControl::kOpenWithValue, status, packed(1u));
    board.observe({});
    board.unstick(kReadiness);
    elapsed = hosted::now() - start;
    return status;
  }

  std::chrono::nanoseconds elapsed{};
};

TEST_F(DriverBaseWaits, TheControllerMayBecomeReadyUntilTheLimit) {
  EXPECT_EQ(openWith(0, 19900ms).getCode(), kSuccess);
  EXPECT_GE(elapsed, 19900ms);
  EXPECT_EQ(reservation("ChannelInterface"), kSuccess);
  ASSERT_EQ(close(), kSuccess);

  EXPECT_THAT(openWith(0, 20100ms), FailsAt(kFPGANotConfigured, "tPXIe_VXDriver", 872));
  EXPECT_EQ(reservation("ChannelInterface"), kFPGANotConfigured);
}

TEST_F(DriverBaseWaits, EitherBitIsEnoughAndOnlyBothClearAnEarlierTimeout) {
  const struct {
    u32 bits;
    i32 outcome;
  } cases[] = {{1, kHardwareTimeoutWarning}, {2, kHardwareTimeoutWarning}, {3, kSuccess}};
  for (const auto& [bits, outcome] : cases) {
    tStatus2 warned;
    setStatusCode(warned, kHardwareTimeoutWarning);
    EXPECT_EQ(openWith(bits, 1000s, warned).getCode(), outcome) << bits;
    EXPECT_LT(elapsed, 1s) << bits;
    EXPECT_EQ(reservation("ChannelInterface"), kSuccess) << bits;
    ASSERT_EQ(close(), kSuccess);
  }
}

}  // namespace
}  // namespace nQelVarnel100
