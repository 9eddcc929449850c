#include "drivers/pools/eeprom_pool.h"
#include "drivers/pools/load_failure_pool.h"
#include "drivers/pools/primitive_pools.h"
#include "frame/device_codes.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

constexpr char kPool[] = "tDriverLoadFailureResourcePool";

using DriverBasePools = tPlatformFixture;

tStatus2 holding(i32 code) {
  tStatus2 status;
  if (code != kSuccess) setStatusCode(status, code);
  return status;
}

// The stored failure goes into a status as the status library's rule puts any code: over nothing and over a warning,
// never over an error, and a warning not over a warning.
TEST_F(DriverBasePools, TheLoadFailurePoolReportsItsFailureByTheSetRule) {
  const struct {
    i32 before;
    i32 stored;
    i32 after;
    bool withOrigin;
  } cases[] = {
      {kSuccess, kFPGANotConfigured, kFPGANotConfigured, true},
      {kSuccess, kSuccess, kSuccess, false},
      {kHardwareTimeoutWarning, kFPGANotConfigured, kFPGANotConfigured, true},
      {kHardwareTimeoutWarning, 88708, kHardwareTimeoutWarning, false},
      {kSuccess, 88708, 88708, true},
      {kBadPointer, kFPGANotConfigured, kBadPointer, false},
  };
  for (const auto& [before, stored, after, withOrigin] : cases) {
    tDriverLoadFailureResourcePool pool(stored);
    tStatus2 reserved = holding(before);
    EXPECT_FALSE(pool.reserve(nullptr, reserved)) << "every reservation is refused";
    tStatus2 asked = holding(before);
    EXPECT_EQ(pool.getReservationState(asked), 1u);
    for (const auto& [status, line] : {std::pair{&reserved, 89}, {&asked, 107}}) {
      if (withOrigin) {
        EXPECT_THAT(*status, FailsAt(after, kPool, line)) << before << " " << stored;
      } else {
        EXPECT_EQ(status->getCode(), after) << before << " " << stored;
      }
    }
  }
}

// How a second holder is refused is the framework's strategy's business.
TEST_F(DriverBasePools, AnExclusivePoolShowsItsHolderAndAnUnreservedOneTakesAny) {
  int primitive = 0;
  tStatus2 status;
  tExclusiveResourcePool<int> exclusive(&primitive);
  EXPECT_EQ(exclusive.getReservationState(status), 0u);
  EXPECT_TRUE(exclusive.reserve(nullptr, status));
  EXPECT_NE(exclusive.getReservationState(status), 0u);
  tStatus2 second;
  EXPECT_FALSE(exclusive.reserve(nullptr, second));

  tUnreservedResourcePool<int> unreserved(&primitive);
  for (int holder = 0; holder < 3; ++holder) EXPECT_TRUE(unreserved.reserve(nullptr, status));
  EXPECT_EQ(unreserved.getReservationState(status), 0u);
  EXPECT_EQ(status.getCode(), kSuccess);
}

// The EEPROM pool takes one holder at a time and frees on any release, yet never counts as reserved.
TEST_F(DriverBasePools, TheEEPROMPoolTakesOneHolderAndNeverShowsIt) {
  tEEPROMResourcePool pool(nullptr);
  tStatus2 status;
  EXPECT_TRUE(pool.reserve(nullptr, status));
  EXPECT_EQ(pool.getReservationState(status), 0u);
  tStatus2 second;
  EXPECT_FALSE(pool.reserve(nullptr, second));
  EXPECT_EQ(second.getCode(), kResourceReserved);
  pool.release(nullptr, status);
  EXPECT_TRUE(pool.reserve(nullptr, status));
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelVarnel100
