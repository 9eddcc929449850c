/*
 * Checks functions that turn one number into another against a table of expectations. A row names
 * a translator, its listed values with their codes, the holes for which it has no code, and the
 * fallback it answers for a hole. One loop runs the rows: listed values go through a clean and a
 * failed status, while a hole gets a fresh status, so that an error from one hole cannot hide the
 * lack of one at the next.
 */
#include <map>

#include "primitives/translators/channel_translators.h"
#include "primitives/translators/engine_translators.h"
#include "primitives/translators/output_translators.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using Translators = tPlatformFixture;

TEST_F(Translators, KnowTheirIrregularValuesAndTheirHoles) {
  const struct {
    const tTranslator& translate;
    std::map<u32, u32> listed;
    std::vector<u32> holes;
    // A fallback can equal a real code: the scan table gives 3 for the listed value 2 and for the
    // holes 0 and 9, so the status must be checked to tell them apart.
    u32 fallback;
  } kCases[] = {
      {translateOutputSignal, {{0, 28}, {17, 17}, {30, 30}, {32, 0}, {33, 18}, {34, 31}}, {18, 28, 31, 35}, 28},
      {translateOutputLineA, {{27, 27}, {33, 29}, {46, 44}, {63, 60}, {65, 61}}, {28, 29, 47, 64, 66}, 0},
      {translateOutputLineB, {{32, 18}, {34, 29}, {46, 43}, {48, 45}, {64, 61}}, {18, 28, 29, 47, 65}, 0},
      {translateOutputLineC, {{20, 20}, {33, 19}, {34, 32}, {63, 60}}, {18, 19, 28, 29, 47, 64}, 0},
      {translateScanChannelConfiguration, {{1, 0}, {2, 3}, {3, 8}, {4, 4}, {8, 13}}, {0, 9}, 3},
      {translateCalAIChannelConfiguration, {{2, 6}, {5, 5}, {16, 0}, {17, 2}, {18, 1}, {19, 3}}, {3, 6, 20}, 6},
      {translate8676ChannelConfiguration,
       {{2, 7}, {3, 3}, {16, 1}, {17, 5}, {20, 0}, {21, 4}, {22, 2}, {23, 6}},
       {4, 18, 19, 24},
       3},
      {translateJastroChannelConfiguration,
       {{2, 1}, {3, 0}, {10, 2}, {11, 3}, {12, 4}, {13, 5}, {14, 6}, {15, 7}},
       {1, 4, 9, 16},
       0},
      {translateBrisaTimingMode, {{5, 2}, {10, 7}, {11, 15}}, {4, 12}, 2},
      {translateCorvoTimingMode, {{12, 0}, {21, 9}}, {11, 22, ~0u}, 0},
      {translateBridgeConfiguration, {{0, 2}, {2, 0}}, {3}, 2},
      {translateAnalogTriggerMode, {{0, 0}, {2, 2}, {3, 4}, {4, 6}}, {5, 7}, 0},
      {translateEngineTerminal,
       {{0, 12}, {1, 12}, {2, 14}, {3, 15}, {4, 0}, {11, 7}, {12, 9}, {13, 10}, {14, 8}, {15, 13}},
       {16},
       0},
  };
  for (const auto& [translate, listed, holes, fallback] : kCases) {
    SCOPED_TRACE(testing::Message() << translate.origin.file << ":" << translate.origin.line);
    tStatus2 clean;
    // A translator that gave up under an earlier failure would return something else than the
    // listed code here.
    tStatus2 failed;
    setTStatus2(failed, kFirmwareFault);
    for (const auto& [value, code] : listed) {
      EXPECT_EQ(translate(value, clean), code);
      EXPECT_EQ(translate(value, failed), code);
    }
    EXPECT_EQ(clean.getCode(), kSuccess);
    for (const u32 value : holes) {
      tStatus2 status;
      EXPECT_EQ(translate(value, status), fallback);
      EXPECT_EQ(status.getCode(), kBadState) << value;
    }
  }
}

}  // namespace
}  // namespace nQelPellam100
