/*
 * Checks the interrupt queue, which takes entries from a ring that the simulated bridge fills, and
 * the proxy, which connects it to the platform's interrupt. When an interrupt arrives, the queue
 * masks it, passes the entries to the handlers of their sources and enables it again. The proxy's
 * dispatch() hands status words to handlers registered by byte offset. The interrupt has to stay
 * enabled while a handler still needs it, be that a source, a fixed source or the attached proxy.
 */
#include "bus/interrupts/interrupt_queue.h"

#include <optional>

#include "model/bridge/interrupt_ring.h"
#include "tests/support/bus_fixture.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr u32 kControl = 0x5C;

// Notes the entry or the fixed source of each call.
struct tEntryLog : iSourceInterruptHandler, iFixedInterruptHandler {
  void handleInterrupt(u32 value) override { calls.push_back(value); }
  std::vector<u32> calls;
};

// Answers a fixed result and keeps the first word it is given, which shows the offset it was
// called for.
struct tWordHandler : iInterruptHandler {
  explicit tWordHandler(u32 answer) : result(answer) {}
  u32 handleInterrupt(const u16* words, tStatus2&) override {
    seen = *words;
    return result;
  }
  u32 result;
  u16 seen = 0;
};

class InterruptQueue : public tBusFixture {
 protected:
  tZorbelInterruptQueue& queue() { return *bus->getInterruptQueue(); }

  model::tInterruptRing& ring = board.get<model::tInterruptRing>();
  tEntryLog log;
};

TEST_F(InterruptQueue, StartsTheRingMaskedAndStopsItBeforeFreeingIt) {
  tDMAConfiguration dma(tDMAConfiguration::tAddressing::k64Bit);
  {
    const tZorbelInterruptQueue second(*bus->getBridgeWindow(), dma, false, 8, status);
    // The interrupt is masked by the first write, and 0x3B4 stays 0 until the registers from 0x3B8
    // to 0x3F8 are set, so the ring cannot run on half of its setup.
    EXPECT_THAT(board.accesses(), ElementsAre(W32(kControl, 0x54000500), W32(0x3B4, 0), W64(0x3C0, 0), W64(0x3C8, 0),
                                              W64(0x3D0, 0), W64(0x3D8, 0), W64(0x3E0, 0), W64(0x3E8, 0), W64(0x3F0, 0),
                                              W64(0x3F8, 0), W64(0x3B8), W32(0x3B4, 0x11840), W32(kControl, 1)));
    board.clearRecord();
  }
  // Reading 0x3B4 back pushes the posted write out to the chip, so the ring has stopped before its
  // memory is given back.
  EXPECT_THAT(board.accesses(), ElementsAre(W32(0x3B4, 0), R32(0x3B4), W32(kControl, 0x40000000)));
}

TEST_F(InterruptQueue, RoutesEachEntryAndDropsThoseWithoutAHandler) {
  queue().setSourceHandler(&log, 2, status);
  queue().setFixedHandler(&log, 0, status);
  queue().setFixedHandler(&log, 1, status);
  attachInterrupts();
  board.clearRecord();

  ring.postSourceEvent(8, 0);          // beyond the table
  ring.postSourceEvent(3, 0);          // no handler
  ring.postSourceEvent(0xA02, 0);      // bits 9 and 11 are part of the index here
  ring.postEntry(1u << 9 | 1u << 11);  // both fixed sources
  ring.postSourceEvent(2, 1u << 27);
  hosted::settle();
  // Bit 28 marks a source entry, so source 2 with bit 27 arrives as 0x18000002, and the handler
  // gets the whole entry. Without bit 28, bits 9 and 11 stand for the fixed sources 0 and 1, whose
  // handlers get only the source number.
  EXPECT_THAT(log.calls, ElementsAre(0, 1, 0x18000002));
  EXPECT_THAT(board.accesses(),
              ElementsAre(R32(kControl), W32(kControl, 0x40000000), W32(kControl, 0x80000001), W32(kControl, 2)));
}

TEST_F(InterruptQueue, StopsAtTheSixthEntryAndLosesNoneBehindIt) {
  queue().setSourceHandler(&log, 1, status);
  attachInterrupts();
  // The word behind the ring would pass for an entry, and the sixth entry claims that another follows.
  ring.addContributor([](model::tInterruptRing::tStatusBlock& block) { block = {0x0001, 0x1000}; });
  // The words 0x0001 and 0x1000 read together as 0x10000001, a source entry for source 1. One
  // service must end after six entries, and a second takes the other two.
  for (u32 n = 1; n <= 8; ++n) ring.postSourceEvent(1, n == 6 ? 1u << 30 : 0);
  hosted::settle();
  EXPECT_EQ(log.calls.size(), 8u);
  EXPECT_EQ(ring.servicesEnded(), 2u);
}

TEST_F(InterruptQueue, ADeliveryOfStatusWordsAloneServesNoEntryAgain) {
  queue().setSourceHandler(&log, 2, status);
  attachInterrupts();
  u16 word = 0;
  ring.addContributor([&](model::tInterruptRing::tStatusBlock& block) { block[0] |= word; });
  ring.postSourceEvent(2, 1u << 25);
  hosted::settle();
  // Only a status word changes now, so the second service finds no new entry.
  word = 1;
  ring.statusChanged();
  hosted::settle();
  EXPECT_EQ(ring.servicesEnded(), 2u);
  EXPECT_THAT(log.calls, ElementsAre(0x12000002));
}

TEST_F(InterruptQueue, IsEnabledWhileAnyHandlerIsSet) {
  attachInterrupts();
  queue().setFixedHandler(&log, 1, status);
  queue().clearFixedHandler(1, status);
  // Clearing the fixed source writes 0x54000500, whose bit 30 masks the interrupt as a whole. The
  // attached proxy still needs it, so 0x80000000 has to follow.
  EXPECT_THAT(board.writesTo(kControl), ElementsAre(0x80000000, 0x94000900, 0x54000500, 0x80000000));

  queue().setSourceHandler(&log, 7, status);
  queue().clearSourceHandler(7, status);
  EXPECT_TRUE(ring.isEnabled());
  queue().setSourceHandler(&log, 7, status);
  // The source handler stays set through the detach and alone keeps the interrupt enabled until it
  // is cleared too.
  detachInterrupts();
  EXPECT_TRUE(ring.isEnabled());
  queue().clearSourceHandler(7, status);
  EXPECT_FALSE(ring.isEnabled());
}

TEST_F(InterruptQueue, EachFixedSourceSetsOnlyItsOwnPairOfTheEnableWord) {
  queue().setFixedHandler(&log, 0, status);
  queue().setFixedHandler(&log, 1, status);
  queue().clearFixedHandler(1, status);
  queue().clearFixedHandler(0, status);
  // Source 0 uses bit 9 for on and bit 8 for off, source 1 uses bits 11 and 10. The low part is
  // thus 0x600 with source 0 alone, 0xA00 with both and 0x500 with none.
  EXPECT_THAT(board.writesTo(kControl), ElementsAre(0x94000600, 0x94000A00, 0x94000600, 0x54000500));
}

TEST_F(InterruptQueue, ClaimsOnlyItsOwnInterruptUnlessToldNotToCheck) {
  attachInterrupts();
  slot.node().raiseInterrupt();
  hosted::settle();
  EXPECT_EQ(ring.servicesEnded(), 0u);
  // Reads from a board that is gone give all ones on this kind of bus, which must not pass for a
  // pending interrupt.
  board.setPulled(true);
  EXPECT_FALSE(queue().isInterruptPending());
  board.setPulled(false);

  // With this bit in the property, the queue of the reopened bus claims the interrupt without
  // reading the chip.
  slot.node().setProperty(kBusCapabilitiesProperty, 1u << 25);
  open();
  board.clearRecord();
  EXPECT_TRUE(queue().isInterruptPending());
  EXPECT_THAT(board.accesses(), IsEmpty());
}

using InterruptProxy = InterruptQueue;

TEST_F(InterruptProxy, GivesEachHandlerItsWordsAndAnswersTheLastResult) {
  const u16 block[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2400, 0x2600};
  const auto* bytes = reinterpret_cast<const u8*>(block);
  EXPECT_EQ(proxy->dispatch(bytes), 0u);

  tWordHandler first(5), second(3), third(0);
  proxy->addHandler(&first, 24, status);
  proxy->addHandler(&second, 26, status);
  proxy->addHandler(&third, 24, status);
  // Offset 24 is word 12 of the block and offset 26 is word 13. The results are 5, 3 and 0, and
  // the zero does not replace the 3; once the second handler is gone, the 5 remains.
  EXPECT_EQ(proxy->dispatch(bytes), 3u);
  EXPECT_THAT((std::array{first.seen, second.seen, third.seen}), ElementsAre(0x2400, 0x2600, 0x2400));

  proxy->removeHandler(&second, status);
  // Removing a handler that is no longer there must not be an error.
  proxy->removeHandler(&second, status);
  EXPECT_EQ(proxy->dispatch(bytes), 5u);
  EXPECT_EQ(status.getCode(), kSuccess);
  proxy->addHandler(&first, 12, status);
  EXPECT_EQ(status.getCode(), kBadPointer);
  EXPECT_STREQ(status.getFile(), "tzorbelinterruptproxy");
  EXPECT_EQ(status.getLine(), 256u);
}

TEST_F(InterruptProxy, OnlyASimulatedOneEnablesTheInterruptAtItsEnd) {
  for (const bool simulated : {false, true}) {
    SCOPED_TRACE(simulated);
    // The optional lets the test end the proxy at a chosen point, after the record has been
    // cleared.
    std::optional<tZorbelInterruptProxy> other;
    other.emplace(&queue(), bus->getPlatformDevice(), bus->getBridgeWindow(), simulated, status);
    board.clearRecord();
    other.reset();
    if (simulated) {
      EXPECT_THAT(board.accesses(), ElementsAre(W32(kControl, 0x80000000), R32(kControl)));
    } else {
      EXPECT_THAT(board.accesses(), ElementsAre(R32(kControl)));
    }
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(InterruptProxy, AttachesOnceAndNeedsAllItsParts) {
  attachInterrupts();
  // The second attach is refused, but the connection made by the first must survive it.
  attachInterrupts();
  EXPECT_EQ(status.getCode(), kBadState);
  EXPECT_STREQ(status.getFile(), "tzorbelinterruptproxy");
  EXPECT_TRUE(slot.node().isInterruptConnected());

  board.clearRecord();
  detachInterrupts();
  EXPECT_THAT(board.accesses(), ElementsAre(W32(kControl, 0x40000000), R32(kControl)));
  EXPECT_FALSE(slot.node().isInterruptConnected());

  releaseStatus2(status);
  const tZorbelInterruptProxy incomplete(&queue(), bus->getPlatformDevice(), nullptr, false, status);
  EXPECT_EQ(status.getCode(), kBadPointer);
}

TEST_F(InterruptProxy, AnAttachThatCannotConnectDetachesAgain) {
  // Another driver holds the line.
  struct tCheck : iInterruptCheckCallback {
    bool call() override { return false; }
  } check;
  struct tService : iInterruptServiceCallback {
    u32 call() override { return 1; }
  } service;
  iPlatformDevice* const device = bus->getPlatformDevice();
  u64 other = device->connectInterrupt(iPlatformDevice::kAnyInterrupt, iPlatformDevice::kSharedInterrupt, &check,
                                       &service, nullptr);
  board.clearRecord();

  attachInterrupts();
  EXPECT_EQ(status.getCode(), kResourceReserved);
  EXPECT_FALSE(proxy->isAttached());
  // The detach: the main handler is cleared, which masks the interrupt, and posted writes are flushed.
  EXPECT_THAT(board.accesses(), ElementsAre(W32(kControl, 0x40000000), R32(kControl)));
  // The callbacks are locals of this test, so the line is released before they go out of scope.
  device->disconnectInterrupt(&other, nullptr);
}

}  // namespace
}  // namespace nQelPellam100
