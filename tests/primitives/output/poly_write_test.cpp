#include "primitives/output/immediate_transfer.h"
#include "tests/support/platform_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// No DAC of these modules collects its writes.
struct tCollectingDAC final : tImplements<tCollectingDAC, iDACPrimitive, iPolyWriteDAC> {
  void setSettings(const tDACChannelSettings&, tStatus2&) override {}
  bool writeSample(i16, tStatus2&) override { return false; }
  void setSwitch(bool, tStatus2&) override {}

  void collectSampleWrites(i16 code, tSequence<u32>&, tSequence<u32>& values, tStatus2& status) override {
    values.append(static_cast<u32>(code), status, tOrigin::here());
  }

  void flushSampleWrites(const tSequence<u32>&, const tSequence<u32>& values, tStatus2& status) override {
    flushes.emplace_back(values.begin(), values.end());
    if (flushes.size() == 2) setTStatus2(status, kFirmwareFault);
  }

  std::vector<std::vector<u32>> flushes;
};

using PolyWrite = tPlatformFixture;

TEST_F(PolyWrite, FlushesEachSampleThroughTheLastChannelAndCountsOneThatFails) {
  constexpr i16 kCodes[] = {1, 2, 3, 4, 5, 6};
  tStatus2 status;
  tDACPrimitives dacs;
  tPolyWriteAOImmedTransferPrimitive transfer;
  transfer.setTransferSettings({.sampleStride = sizeof(i16)}, status);
  transfer.setDACPrimitives(&dacs, status);
  EXPECT_EQ(transfer.write(3, 0, nullptr, 0, status), 3u);

  tCollectingDAC first;
  tCollectingDAC last;
  dacs.append(&first);
  dacs.append(&last);
  EXPECT_EQ(transfer.write(3, 0, kCodes, sizeof(kCodes), status), 2u);
  EXPECT_EQ(status.getCode(), kFirmwareFault);
  EXPECT_THAT(first.flushes, IsEmpty());
  EXPECT_THAT(last.flushes, ElementsAre(ElementsAre(1, 2), ElementsAre(3, 4)));
}

}  // namespace
}  // namespace nQelVarnel100
