/*
 * Runs the FIFO adapter of a scanning module against a simulated FIFO: commit, reading, flushing
 * and the overflow interrupt. Settings reach the adapter by pointer and are read at commit,
 * samples are pushed into the model and read back through the data window, and an overflow travels
 * over interrupt 24 to the fixture, which is itself the listener. Register writes are checked in
 * batches, each taken from the board and then forgotten.
 */
#include "primitives/fifo/ai_fifo_adapter.h"

#include "model/modules/scanning/scan_fifo.h"
#include "model/recipes/scanning_module.h"
#include "regmaps/controller/krx_endpoint_reg_map.h"
#include "regmaps/modules/scanned/ai_fifo_adapter.h"
#include "settings/records/timing_part.h"
#include "tests/support/bus_fixture.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr u32 kModule = model::kScanningModuleBase;

class AIFifoAdapter : public tBusFixture, public iInterruptListener {
 protected:
  AIFifoAdapter() {
    model::addScanningModule(board, model::kDunmarModule);
    startInterruptDelivery(addMap<tKrxEndpointRegMap>(kModule), 24, status);
    proxy->addHandler(&adapter, 24, status);
    attachInterrupts();
    adapter.attachSettings(&settings, status);
    board.clearRecord();
  }

  void onInterrupt() override { ++overflows; }

  model::tScanFifo& fifo() { return board.get<model::tScanFifo>(); }

  // Gives the writes to the adapter's own registers since the last call, as offsets from 0x40, and
  // clears the whole record, so writes elsewhere are dropped too.
  model::tAccesses takeWrites() {
    const model::tAccesses writes = board.writes({kModule + 0x40, 0x40});
    board.clearRecord();
    return writes;
  }

  tMappedRegisterBus dataWindow{bus->getMappedBase() + kModule + 0x4000, 0x1000, 0x814, status};
  tAI_FIFOAdapterPrimitive adapter{addMap<tAiFifoAdapterRegs>(kModule + 0x40), dataWindow};
  tFifoAdapterSettings settings;
  int overflows = 0;
};

TEST_F(AIFifoAdapter, CommitsModeAndSampleSize) {
  // Each try has a fresh status, so a refused setting cannot make the next commit fail.
  const auto commit = [&](tFifoAdapterSettings offered) {
    settings = offered;
    tStatus2 result;
    adapter.commit(result);
    return result.getCode();
  };
  EXPECT_EQ(commit({.sampleBytes = 4, .count = 9}), kSuccess);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x10, 1), W32(0x24, 0x100), W32(0x0C, 1)));
  EXPECT_EQ(commit({.sampleBytes = 2, .selector = 9}), kSuccess);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x10, 2), W32(0x24, 0), W32(0x0C, 1)));
  // A size of 3 is refused only after 0x10 was written, so a failed commit can leave the hardware
  // partly changed. A count together with a selector is refused before the first write.
  EXPECT_EQ(commit({.sampleBytes = 3}), kBadSelector);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x10, 0)));
  EXPECT_EQ(commit({.count = 1, .selector = 1}), kBadState);
  EXPECT_THAT(takeWrites(), IsEmpty());
}

TEST_F(AIFifoAdapter, ReadsSamplesInOrderUntilEmptyOrFlushed) {
  adapter.commit(status);
  for (const u32 sample : {0x11112222, 0x33334444, 5}) fifo().push(sample);
  EXPECT_EQ(adapter.readData32(status), 0x11112222u);
  // A 16-bit read takes a whole entry: 0x33334444 gives 0x4444 and its upper half is gone, which
  // leaves only the 5.
  EXPECT_EQ(adapter.readData16(status), 0x4444);
  EXPECT_FALSE(adapter.isEmpty(status));

  tStatus2 failed;
  adapter.readStatusBit2(failed);
  EXPECT_EQ(failed.getCode(), kNotSupported);
  // With an error in the status the adapter answers empty and 0 without touching the FIFO, so a
  // loop that reads until empty ends and the sample stays.
  EXPECT_TRUE(adapter.isEmpty(failed));
  EXPECT_EQ(adapter.readData32(failed), 0u);
  EXPECT_EQ(fifo().size(), 1u);

  adapter.flushFifo(status);
  EXPECT_TRUE(adapter.isEmpty(status));
}

TEST_F(AIFifoAdapter, ReportsAnOverflowOnlyToAListener) {
  const auto overflow = [&] {
    // Runs depth + 1 times, so the last push finds the FIFO full.
    for (size_t n = 0; n <= fifo().depth; ++n) fifo().push(0);
    hosted::settle();
  };
  adapter.commit(status);
  takeWrites();

  adapter.arm(status);
  overflow();
  adapter.disarm(status);
  // Without a listener the arm enables nothing, and these writes are the same two that end the
  // disarm below.
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x08, 0x10000), W32(0x0C, 1)));

  adapter.setListener(this, status);
  adapter.arm(status);
  overflow();
  EXPECT_EQ(overflows, 1);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x04, 0x10001), W32(0x0C, 1), W32(0x08, 0x10001)));

  adapter.disarm(status);
  // All bits but bit 2 are set, so the adapter must find its own source missing, return 0 and
  // write nothing.
  const u16 others = 0xFFFB;
  EXPECT_EQ(adapter.handleInterrupt(&others, status), 0u);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x08, 1), W32(0x08, 0x10000), W32(0x0C, 1)));
}

}  // namespace
}  // namespace nQelPellam100
