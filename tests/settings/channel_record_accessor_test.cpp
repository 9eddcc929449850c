#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "platform/hosted/kernel/heap.h"
#include "settings/channel_settings.h"
#include "tests/support/module_fixture.h"

// The accessor through which the resampling channel supervisors reach the channel record of their settings.
namespace nQelVarnel100 {
namespace {

constexpr i32 kMemoryFullCode = -50352;
constexpr i32 kWarning = 50103;
constexpr i32 kOtherError = -50400;

class ChannelRecordAccessor : public tModuleFixture {
 protected:
  template <class T>
  static void loseAllocation(tSequence<T>& sequence) {
    hosted::failAllocation(1);
    sequence.reserve(sequence.capacity() + 1);
    ASSERT_TRUE(sequence.hasFailed());
  }

  /// Runs every row over each container of the record in turn, and over every pair of them.
  template <class tSettings>
  void expectEachContainerReported(std::initializer_list<std::function<void(tSettings&)>> losses) {
    struct tRow {
      i32 before;
      i32 after;
    };
    // A loss replaces a warning, but not another error.
    constexpr tRow kRows[] = {{kSuccess, kMemoryFullCode}, {kWarning, kMemoryFullCode}, {kOtherError, kOtherError}};
    const auto expectReported = [&](const tSettings& settings, const std::string& which) {
      for (const tRow& row : kRows) {
        tStatus2 status;
        setStatusCode(status, row.before);
        EXPECT_EQ(&settings.getChannelConfigData(status), &settings.data) << which;
        EXPECT_EQ(status.getCode(), row.after) << which << " from " << row.before;
        // The code alone: no origin goes with it.
        EXPECT_EQ(std::string_view(status.getFile()), "") << which;
        EXPECT_EQ(status.getLine(), 0u) << which;
      }
    };

    u32 first = 0;
    for (const auto& lose : losses) {
      tSettings settings;
      lose(settings);
      expectReported(settings, "container " + std::to_string(first));
      u32 second = 0;
      for (const auto& alsoLose : losses) {
        if (second > first) {
          tSettings both;
          lose(both);
          alsoLose(both);
          expectReported(both, "containers " + std::to_string(first) + " and " + std::to_string(second));
        }
        ++second;
      }
      ++first;
    }

    // Without a loss the status stays as it was, a warning included.
    const tSettings intact;
    for (const i32 before : {kSuccess, kWarning, kOtherError}) {
      tStatus2 status;
      setStatusCode(status, before);
      EXPECT_EQ(&intact.getChannelConfigData(status), &intact.data);
      EXPECT_EQ(status.getCode(), before);
    }
  }
};

TEST_F(ChannelRecordAccessor, LumbraReportsALossInEitherOfItsTwoContainers) {
  expectEachContainerReported<tLumbraChannelConfigSettings>({
      [](auto& settings) { loseAllocation(settings.data.channelRecords); },
      [](auto& settings) { loseAllocation(settings.data.entries); },
  });
}

TEST_F(ChannelRecordAccessor, MorvikReportsALossInAnyOfItsThreeContainers) {
  expectEachContainerReported<tMorvikChannelConfigSettings>({
      [](auto& settings) { loseAllocation(settings.data.channelRecords); },
      [](auto& settings) { loseAllocation(settings.data.entries); },
      [](auto& settings) { loseAllocation(settings.data.dualLists); },
  });
}

}  // namespace
}  // namespace nQelVarnel100
