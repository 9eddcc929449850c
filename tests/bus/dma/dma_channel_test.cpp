/*
 * Drives one DMA channel against the simulated bridge, from single register writes up to whole
 * transfers. The channel joins the interrupt queue, the proxy connects that queue to the
 * platform's interrupt, and events end in a listener that logs them. For a transfer, pages are
 * mapped into runs, the runs become a ring of descriptors and the channel starts on it; the
 * simulated engine then moves bytes through the ring. A bounced buffer also needs a sync, after
 * the engine has written or before it reads.
 */
#include "bus/dma/dma_channel.h"

#include <algorithm>
#include <string>

#include "bus/dma/page_list.h"
#include "bus/dma/scatter_gather_list.h"
#include "bus/interrupts/interrupt_proxy.h"
#include "bus/interrupts/interrupt_queue.h"
#include "model/bridge/dma_engine.h"
#include "platform/hosted/kernel/physical_memory.h"
#include "tests/bus/bridge_fixture.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr u32 kChannel = 3;
constexpr model::tWindow kRegisters = {0x2300, 0x100};

struct tListener final : iDMAChannelListener {
  void onStopped() override { calls += '1'; }
  void onListEnded() override { calls += '2'; }
  void onFailed(u32) override { calls += '3'; }
  void onByteCountReached() override { calls += '4'; }

  std::string calls;
};

// Differs from page to page, so that pages in the wrong order show.
std::vector<u8> pattern(size_t size, size_t from = 0) {
  std::vector<u8> bytes(size);
  // 4096 is 16 times 251 plus 80, so the second page begins with 80 where the first begins with 0.
  std::ranges::generate(bytes, [&] { return from++ % 251; });
  return bytes;
}

class DMAChannel : public tBridgeFixture {
 protected:
  DMAChannel() { proxy.attach(status); }
  // A test may leave an error in the status, so it is cleared before the detach. The detach runs
  // while the queue and the channel still exist.
  ~DMAChannel() override {
    releaseStatus2(status);
    proxy.detach(status);
  }

  // Starts the channel on a ring over a new buffer.
  std::span<u8> startRing(size_t size, tDMADirection direction) {
    pages.allocate(size, 0, status);
    withRecord(status, [&](tStatus& record) {
      map.map(pages.getBlock(), 0, size, direction, record);
      list.initialize(configuration, 512, record);
    });
    list.buildRing(map, status);
    channel.start(list.getDescriptor(), true, status);
    return {static_cast<u8*>(pages.getSystemAddress(status)), size};
  }

  model::tDMAChannel& engine = board.get<model::tDMAEngine>().channel(kChannel);
  tDMAConfiguration configuration{tDMAConfiguration::tAddressing::k64Bit};
  tListener listener;
  tZorbelInterruptQueue queue{bridge, configuration, false, 8, status};
  tZorbelDMAChannel channel{queue, bridge.base() + kRegisters.base, kRegisters.size, kChannel};
  tZorbelInterruptProxy proxy{&queue, space.getPlatformDevice(), &bridge, false, status};
  tKRX9PageList pages;
  tDirectDMAMap map{configuration};
  tZorbelSgl list;
};

TEST_F(DMAChannel, ProgramsItsRegisters) {
  EXPECT_THAT(board.writes(kRegisters), ElementsAre(W32(0x54, 1), W32(0x58, 2), W32(0x54, 2)));

  board.clearRecord();
  // The register reads as ones except for bit 15, so the values written later show what is changed
  // and what is kept: 0xFEFFCFFF sets bit 15 and clears bits 12, 13 and 24, while 0xF0FF4FFF has
  // bits 12, 13, 15 and 24 to 27 clear.
  board.stick(kRegisters.base + 0x54, 0xFFFFFFFF, 0xFFFF7FFF);
  // The second call of each pair must write nothing: 0x54 is expected once for enabling and once
  // for disabling.
  for (int twice = 0; twice < 2; ++twice) channel.enableInterrupts(&listener, status);
  channel.start({0x1'2345'6000, 48}, false, status);
  channel.writeRegister0x90(0x1'0000'0000, status);
  channel.sendCommand4();
  channel.stop(status);
  for (int twice = 0; twice < 2; ++twice) channel.disableInterrupts(status);
  EXPECT_THAT(board.writes(kRegisters), ElementsAre(W32(0x54, 0xFEFFCFFF), W64(0x48, 0x1'2345'6000), W32(0x50, 48),
                                                    W32(0x58, 1), W64(0x90, 0x1'0000'0000), W32(0x58, 0x02000000),
                                                    W32(0x58, 4), W32(0x58, 2), W32(0x54, 0xF0FF4FFF)));

  board.clearRecord();
  // With an error already in the status, the calls below leave the chip alone and the read answers
  // 0.
  setTStatus2(status, kBadState);
  channel.enableInterrupts(&listener, status);
  channel.start({}, true, status);
  channel.writeRegister0x90(1, status);
  channel.stop(status);
  EXPECT_EQ(channel.readRegister0xA0(status), 0u);
  EXPECT_THAT(board.accesses(), IsEmpty());
}

// The chip must raise no event for a channel that the queue does not know yet.
TEST_F(DMAChannel, JoinsTheQueueBeforeItOpensItsEvents) {
  board.clearRecord();
  channel.enableInterrupts(&listener, status);
  EXPECT_THAT(board.writes(), ElementsAre(W32(0x5C, 0x80000000), W32(kRegisters.base + 0x54)));
}

TEST_F(DMAChannel, FansEventsOutInOrderAndEndsTheRunOnlyWithAListener) {
  // Bit 27 leads to call 3 and bit 25 to call 4, bits 15 and 26 account for 1 and 2, and bits 12,
  // 13 and 24 call nobody. When all four events share an entry, the calls come as 3, 1, 4, 2.
  const struct {
    bool listening, enabled;
    u32 entry;
    const char* calls;
    bool stillRunning;
  } cases[] = {
      {false, true, 1u << 26, "", true},     {true, true, 1u << 25, "4", true},
      {true, true, 0x0A000000, "34", false}, {true, true, 0x0F00B000, "3142", false},
      {true, true, 0x01003000, "", true},    {true, false, 1u << 15, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    listener.calls.clear();
    channel.enableInterrupts(c.listening ? &listener : nullptr, status);
    if (!c.enabled) channel.disableInterrupts(status);
    channel.start({}, true, status);
    channel.handleInterrupt(c.entry);
    EXPECT_EQ(listener.calls, c.calls);
    EXPECT_EQ(channel.isRunning(status), c.stillRunning);
  }
}

TEST_F(DMAChannel, ReportsAByteCountAndItsStopThroughTheInterrupt) {
  channel.enableInterrupts(&listener, status);
  startRing(256, tDMADirection::kFromDevice);
  EXPECT_TRUE(channel.readStatus() & tZorbelDMAChannel::kReady);
  const auto callsAfter = [&](auto action) {
    action();
    hosted::advance(std::chrono::milliseconds(1));
    return std::exchange(listener.calls, {});
  };

  channel.writeRegister0x90(1000, status);
  // The count runs on over the laps of the 256-byte ring: 999 bytes stay below 1000 and the next
  // one reaches it. Setting 500 afterwards reports without further data, as that many bytes have
  // already passed.
  EXPECT_EQ(callsAfter([&] { engine.writeToHost(pattern(999)); }), "");
  EXPECT_EQ(callsAfter([&] { engine.writeToHost(pattern(1)); }), "4");
  EXPECT_EQ(callsAfter([&] { channel.writeRegister0x90(500, status); }), "4");

  // Stopping only asks the chip to stop; the channel counts as running until the interrupt for it
  // has been handled.
  channel.stop(status);
  EXPECT_TRUE(channel.isRunning(status));
  EXPECT_EQ(callsAfter([] {}), "1");
  EXPECT_FALSE(channel.isRunning(status));
  EXPECT_EQ(takeCode(), kSuccess);
}

struct tTransfer {
  const char* name;
  tDMAConfiguration::tAddressing addressing;
  u64 firstPage;
  size_t size;
  bool bounced;

  friend void PrintTo(const tTransfer& transfer, std::ostream* out) { *out << transfer.name; }
};

class DMATransfer : public DMAChannel, public testing::WithParamInterface<tTransfer> {
 protected:
  // The pages must be placed before startRing() allocates them. The map already exists at this
  // point and has to follow the changed addressing.
  DMATransfer() {
    configuration.setAddressing(GetParam().addressing);
    hosted::placePages(GetParam().firstPage, hosted::kScatteredPages);
  }

  const size_t size = GetParam().size;
};

TEST_P(DMATransfer, TheEngineFillsTheRingLapAfterLap) {
  const std::span<u8> buffer = startRing(size, tDMADirection::kFromDevice);
  ASSERT_EQ(takeCode(), kSuccess);
  // Past the end of the list, which holds a small buffer many times over.
  const size_t laps = 2 + 64 * kPageSize / size;
  // The 8204-byte buffer needs three entries. Two chunks with 31 data entries each hold 20 copies
  // of it, and its 33 laps go well past them, over the link back to the first chunk.
  for (size_t lap = 0; lap < laps; ++lap) {
    const std::vector<u8> bytes = pattern(size, lap);
    ASSERT_EQ(engine.writeToHost(bytes), size);
    // Before the sync, the processor sees the new lap only if the engine wrote straight into the
    // buffer. The pattern shifts by one with each lap, so the bytes of the lap before cannot pass
    // for new ones.
    EXPECT_NE(std::ranges::equal(buffer, bytes), GetParam().bounced);
    map.syncForProcessor();
    ASSERT_TRUE(std::ranges::equal(buffer, bytes)) << "lap " << lap;
  }
}

TEST_P(DMATransfer, TheEngineReadsWhatTheProcessorWrote) {
  const std::span<u8> buffer = startRing(size, tDMADirection::kToDevice);
  ASSERT_EQ(takeCode(), kSuccess);
  std::ranges::copy(pattern(size), buffer.begin());
  map.syncForDevice();
  std::vector<u8> bytes(size);
  EXPECT_EQ(engine.readFromHost(bytes), size);
  EXPECT_TRUE(bytes == pattern(size));
}

constexpr auto k32Bit = tDMAConfiguration::tAddressing::k32Bit;
constexpr auto k64Bit = tDMAConfiguration::tAddressing::k64Bit;
constexpr u64 kFreeHighMemory = 2 * hosted::kHighMemory;

// 64 scattered pages would fill two chunks of 31 and leave 2 entries for a third, so that list is
// balanced. The pages of PartlyBounced start three below the limit and lie two apart: two end at
// or below it and three lie above. The names become part of the test names, so they must keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Buffers, DMATransfer,
                         testing::Values(tTransfer{"OneChunk", k64Bit, kFreeHighMemory, 2 * kPageSize + 12, false},
                                         tTransfer{"BalancedChunks", k64Bit, kFreeHighMemory, 64 * kPageSize, false},
                                         tTransfer{"AllBounced", k32Bit, kFreeHighMemory, 40 * kPageSize + 1, true},
                                         tTransfer{"PartlyBounced", k32Bit, hosted::kHighMemory - 3 * kPageSize,
                                                   5 * kPageSize, true}),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace nQelPellam100
