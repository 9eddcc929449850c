/*
 * Checks the path of a controller interrupt from the simulated hardware to the listeners. The
 * demultiplexer hands a status word to the dispatcher set at its place; the dispatcher goes
 * through the raised sources in a fixed order, calls up to two listeners for each and acknowledges
 * the event. Sources can also be enabled and acknowledged by number, directly on a dispatcher. The
 * fixture sets its dispatchers before it attaches the interrupt and then clears the record, so
 * that the setup does not show in what a test compares.
 */
#include "bus/interrupts/controller_dispatchers.h"

#include <deque>

#include "model/controller/controller_interrupts.h"
#include "tests/support/bus_fixture.h"

namespace nQelPellam100 {
namespace {

using model::bit;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

struct tLoggingListener : iInterruptListener {
  tLoggingListener(std::vector<u32>& log, u32 name) : log_(log), name_(name) {}
  void onInterrupt() override { log_.push_back(name_); }

  std::vector<u32>& log_;
  u32 name_;
};

class Dispatchers : public tBusFixture {
 protected:
  Dispatchers() {
    demultiplexer->setHandler(tKRX9InterruptDemultiplexer::kAnalogInputPlace, &analogInput);
    demultiplexer->setHandler(tKRX9InterruptDemultiplexer::kOutputTimerPlace, &outTimer);
    demultiplexer->setHandler(tKRX9InterruptDemultiplexer::kFirstCounterPlace + 2, &counter2);
    demultiplexer->setHandler(tKRX9InterruptDemultiplexer::kGeneralPlace, &general);
    attachInterrupts();
    board.clearRecord();
  }

  // The slots keep pointers to these listeners. A deque leaves its elements in place as it grows
  // at the end, so the pointers stay valid.
  iInterruptListener* listener(u32 name) { return &listeners.emplace_back(log, name); }

  model::tControllerInterrupts& hardware = board.get<model::tControllerInterrupts>();
  tKRX9AIInterruptDispatcher analogInput{*bus->getAI(status)};
  tKRX9OutTimerInterruptDispatcher outTimer{bus->getAOEngine(status)->timer};
  tKRX9CounterInterruptDispatcher counter2{*bus->getCounter(2, status)};
  tKRX9GeneralInterruptDispatcher general{*bus->getBrdServices(status)};
  std::deque<tLoggingListener> listeners;
  std::vector<u32> log;
};

TEST_F(Dispatchers, AnEventReachesBothListenersAndIsAcknowledgedWithoutAnAllocation) {
  tInterruptSourceSlot& source9 = analogInput.getSlot(9);
  source9.setListeners(listener(1), listener(2));
  analogInput.enableSource(9, true, status);

  const u64 allocations = hosted::allocationCount();
  hardware.analogInput.raise(bit(9));
  hosted::settle();
  EXPECT_THAT(log, ElementsAre(1, 2));
  EXPECT_THAT(controllerWrites(), ElementsAre(W32(0x2DC, 0x1000001), W32(0x2DC, 0x1000000)));
  EXPECT_EQ(hosted::allocationCount(), allocations);

  // A slot works with one listener missing, and each place has its own count: the first stays at 1
  // while the second goes to 2.
  source9.setFirstListener(nullptr);
  hardware.analogInput.raise(bit(9));
  hosted::settle();
  EXPECT_EQ(source9.getFirstCallCount(), 1u);
  EXPECT_EQ(source9.getSecondCallCount(), 2u);
}

TEST_F(Dispatchers, EverySourceIsServedInItsOrderAndAcknowledgedByItsOwnBit) {
  // The order is that of service, not of the bit numbers: the analog input serves 8 only after 14.
  // The bit in neverAcknowledged is still pending after its source has been served.
  const struct {
    tInterruptSourceDispatcher& dispatcher;
    model::tInterruptSources& sources;
    bool hasEnables;
    std::vector<u32> order;
    u32 neverAcknowledged;
  } engines[] = {
      {analogInput, hardware.analogInput, true, {6, 7, 9, 10, 11, 12, 14, 8, 13, 15}, bit(15)},
      {outTimer, hardware.outputTimer, true, {13, 9, 10, 15, 11, 14, 12}, bit(15)},
      {counter2, hardware.counters[2], false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, bit(0)},
      {general, hardware.general, false, {0, 1}, 0},
  };
  for (const auto& [dispatcher, sources, hasEnables, order, neverAcknowledged] : engines) {
    u32 all = 0;
    for (const u32 source : order) {
      SCOPED_TRACE(source);
      all |= bit(source);
      dispatcher.getSlot(source).setSecondListener(listener(source));
      sources.raise(bit(source));
      dispatcher.acknowledgeSource(source, status);
      EXPECT_EQ(sources.pending() & ~neverAcknowledged, 0u);
      if (!hasEnables) continue;

      // An event from the time before the enabling must not be served as a new one, so enabling
      // has to clear it. The checks of enabled() show that each source changes its own bit and
      // leaves those set earlier alone.
      sources.raise(bit(source));
      dispatcher.enableSource(source, true, status);
      EXPECT_EQ(sources.enabled(), all);
      EXPECT_EQ(sources.pending() & ~neverAcknowledged, 0u) << "a stale event";
      dispatcher.enableSource(source, false, status);
      EXPECT_EQ(sources.enabled(), all & ~bit(source));
      dispatcher.enableSource(source, true, status);
    }

    log.clear();
    sources.raise(all);
    hosted::settle();
    EXPECT_THAT(log, ElementsAreArray(order));
    EXPECT_EQ(sources.pending(), neverAcknowledged);
    // The bit that service leaves pending is cleared in the model itself before the next
    // dispatcher has its turn.
    sources.acknowledge(all);
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Dispatchers, RefuseASourceThatTheyDoNotHave) {
  tKRX9InTimerInterruptDispatcher inTimer(bus->getAIEngine(status)->timer);
  tStatus2 enabling, acknowledging, withoutEnables;
  // Source 8 is missing from both timers, and the general dispatcher has sources 0 and 1 but no
  // enables. Each refusal gets its own status, as a shared one could not show the class name of
  // each.
  inTimer.enableSource(8, true, enabling);
  outTimer.acknowledgeSource(8, acknowledging);
  general.enableSource(0, true, withoutEnables);
  for (const tStatus2& refused : {enabling, acknowledging, withoutEnables}) EXPECT_EQ(refused.getCode(), kBadState);
  EXPECT_STREQ(enabling.getFile(), "tKRX9InTimerInterruptDispatcher");
  EXPECT_STREQ(acknowledging.getFile(), "tKRX9OutTimerInterruptDispatcher");
  EXPECT_STREQ(withoutEnables.getFile(), "tKRX9GeneralInterruptDispatcher");

  const u16 none = 0, all = 0xFFFF;
  // A word without raised bits answers 1. With an error already in the status the answer is 0, and
  // nothing is acknowledged although the word has all bits set.
  EXPECT_EQ(outTimer.handleInterrupt(&none, status), 1u);
  EXPECT_EQ(outTimer.handleInterrupt(&all, enabling), 0u);
  EXPECT_THAT(board.writes(), IsEmpty());
}

TEST_F(Dispatchers, AWordWithoutADispatcherIsSkipped) {
  hardware.counters[0].raise(bit(1));
  hardware.general.raise(bit(1));
  hosted::settle();
  // Counter 0 has no handler here, so its event causes no write. The general event is still
  // served, and bit 17 acknowledges its source 1.
  EXPECT_THAT(controllerWrites(), ElementsAre(W32(0x70, 0x20000)));
}

TEST_F(Dispatchers, TheEndpointDeliversWhileTheDemultiplexerLives) {
  detachInterrupts();
  demultiplexer.reset();
  startInterruptDelivery(*bus->getEndpoint(status), 0x18, status);
  const tKRX9InterruptDemultiplexer again(*bus->getEndpoint(status), status);
  // Three steps show here: the end of the old demultiplexer writes 2 to 0x2204, the start puts
  // 0x18 into 0x2208 and writes 1, and the new demultiplexer puts 0 into 0x2208 and writes 1
  // again. Each step ends with a read of 0x2200.
  EXPECT_THAT(board.accesses({.base = model::kControllerBase}),
              ElementsAre(W32(0x2204, 2), R32(0x2200), W32(0x2208, 0x18), W32(0x2204, 1), R32(0x2200), W32(0x2208, 0),
                          W32(0x2204, 1), R32(0x2200)));
}

using DispatchersThreaded = Dispatchers;

TEST_F(DispatchersThreaded, ListenersComeAndGoWhileInterruptsArrive) {
  constexpr u32 kEvents = 200;
  struct : iInterruptListener {
    void onInterrupt() override {}
  } quiet;
  tInterruptSourceSlot& source12 = analogInput.getSlot(12);
  source12.setFirstListener(&quiet);
  analogInput.enableSource(12, true, status);

  // The second listener is set and cleared from another thread while events are served. This must
  // not cost the first listener a call, so its count has to reach all 200.
  hosted::tThread client([&] {
    for (u32 n = 0; n < kEvents; ++n) {
      source12.setSecondListener(n % 2 ? &quiet : nullptr);
      hosted::advance(std::chrono::microseconds(10));
    }
  });
  for (u32 n = 0; n < kEvents; ++n) {
    hardware.analogInput.raise(bit(12));
    hosted::advance(std::chrono::microseconds(10));
  }
  client.join();
  EXPECT_EQ(source12.getFirstCallCount(), kEvents);
}

}  // namespace
}  // namespace nQelPellam100
