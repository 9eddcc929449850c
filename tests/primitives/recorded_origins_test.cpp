#include <functional>
#include <string>

#include "accessories/event_handler.h"
#include "drivers/base/chipset.h"
#include "frame/device_codes.h"
#include "primitives/channels/module_list.h"
#include "primitives/timing/pll_observer_adapter.h"
#include "primitives/transfer/ai_error_resolver.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using RecordedOrigin = tPlatformFixture;

/// Keeps what the adapter hands on, which is released as soon as the call returns.
struct tReportCopy final : iErrorReporter {
  void report(tStatus2& status) override {
    code = status.getCode();
    file = status.getFile();
  }
  i32 code = 0;
  std::string file;
};

// Each class records its own file word, never the path it was compiled from.
TEST_F(RecordedOrigin, NamesTheClassThatRaisedTheCode) {
  struct tCase {
    const char* what;
    std::function<void(tStatus2&)> provoke;
    i32 code;
    const char* file;
  };
  const tCase cases[] = {
      {"PLL adapter without an observer", [](tStatus2& status) { tPLLObserverAdapter adapter(nullptr, status); },
       kBadPointer, "tPLLObserverAdapter"},
      {"scan overrun", [](tStatus2& status) { tPXIe_VX_AI_HWTSPErrorResolver().resolve(1u << 26, 0, 1, status); },
       kScanOverrun, "tPXIe_VX_AI_HWTSPErrorResolver"},
      {"single-point overflow",
       [](tStatus2& status) { tPXIe_VX_AI_HWTSPErrorResolver().resolve(1u << 24, 0, 1, status); }, kSinglePointOverflow,
       "tPXIe_VX_AI_HWTSPErrorResolver"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tStatus2 status;
    c.provoke(status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_STREQ(status.getFile(), c.file);
    EXPECT_NE(status.getLine(), 0u);
  }
}

// A list that cannot grow reports kMemoryFull under the word of the class that keeps it.
TEST_F(RecordedOrigin, ALostAdditionNamesTheClassThatKeepsTheList) {
  struct tCase {
    const char* what;
    std::function<void(tStatus2&)> provoke;
    const char* file;
  };
  static constexpr tDeviceRegisterLayout kLayout{};
  const tCase cases[] = {
      {"register layout of a driver", [](tStatus2& status) { nQelVarnel100::tChipset().addLayout(kLayout, status); },
       "tPXIe_VXDriver"},
      {"accessory event handler", [](tStatus2& status) { tSimpleReserverList().add(nullptr, status); },
       "tSimpleReserverList"},
      {"channel module", [](tStatus2& status) { tModuleList().pushBackPointer(nullptr, status); }, "tModuleList"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tStatus2 status;
    hosted::failAllocation(1);
    c.provoke(status);
    EXPECT_EQ(status.getCode(), kMemoryFull);
    EXPECT_STREQ(status.getFile(), c.file);
    EXPECT_NE(status.getLine(), 0u);
  }
}

TEST_F(RecordedOrigin, APLLEventReachesTheObserverWithTheAdaptersWord) {
  tReportCopy observer;
  tStatus2 status;
  tPLLObserverAdapter adapter(&observer, status);
  ASSERT_EQ(status.getCode(), kSuccess);

  adapter.onPLLEvent(kPLLLockTimeout);
  EXPECT_EQ(observer.code, kPLLLockTimeout);
  EXPECT_EQ(observer.file, "tPLLObserverAdapter");

  adapter.onPLLEvent(kSuccess);
  EXPECT_EQ(observer.code, kSuccess);
  EXPECT_EQ(observer.file, "");
}

}  // namespace
}  // namespace nQelPellam100
