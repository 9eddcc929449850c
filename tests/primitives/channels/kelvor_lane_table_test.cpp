#include <vector>

#include "primitives/channels/kelvor/lane_table_module.h"
#include "regmaps/modules/kelvor/channel_table.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

class KelvorLaneTable : public tPlatformFixture {
 protected:
  /// Commits a record for each group and its values, and answers the changed lanes.
  u32 commit(std::initializer_list<std::pair<u32, std::vector<u32>>> groups) {
    tSequence<tKeyedWordList> records;
    for (const auto& [group, values] : groups) {
      tKeyedWordList record{.key = group};
      record.words.assign(values);
      records.append(record);
    }
    lanes.setRecords(records, status);
    lanes.commit(status);
    return lanes.getChangedLanes();
  }

  tRecordingBus bus;
  tStatus2 status;
  tKelvorChannelTableRegMap table{bus, status};
  tKelvorLanes cache;
  tKelvorLaneTableModule lanes{table, cache, 8};
};

TEST_F(KelvorLaneTable, ACommitForgetsTheChangesOnlyAtThePlacesOfTheLastOnesValues) {
  EXPECT_EQ(commit({{0, {4, 5}}}), 0xFFu);
  EXPECT_EQ(commit({{1, {6}}}), 0xFFFCu);
  // Group 1 was first in its list, so its value has stood for lane 0.
  EXPECT_EQ(commit({{1, {6}}}), 0xFFFCu);
  // The fifth place wraps around to the first.
  commit({{1, {6}}, {2, {7}}, {2, {7}}, {2, {7}}, {2, {7, 7, 7}}});
  EXPECT_EQ(commit({}), 0xFEFEF8u);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(KelvorLaneTable, SurplusValuesStayOutOfTheNextGroup) {
  EXPECT_EQ(commit({{2, {0, 1, 2, 3, 4, 5, 6, 7, 8}}}), 0xFF0000u);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_EQ(cache.values[24], 128u);  // untouched
}

TEST_F(KelvorLaneTable, ARefusedRecordLeavesTheCacheAndTheMaskAlone) {
  commit({{0, {4}}});
  bus.take();
  EXPECT_EQ(commit({{0, {5}}, {4, {6}}}), 0xFFu);
  EXPECT_EQ(status.getCode(), kBadSelector);
  EXPECT_EQ(cache.values[0], 4u);
  EXPECT_THAT(bus.take(), testing::IsEmpty());
}

}  // namespace
}  // namespace nQelPellam100
