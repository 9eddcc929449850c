/*
 * Follows accessory events from the port to user mode: an interrupt posts to the checking thread,
 * which examines the device, tells the handler and puts a record in the queue that the socket
 * serves. The first tests use the socket alone, the next ones the load-time objects and the check
 * alone, and later ones the whole path with its thread. Further tests race several threads against
 * one another, on the whole path and on the bare ring. Devices must be registered before the
 * thread handles their events.
 */
#include <thread>

#include "accessories/events/device_check.h"
#include "accessories/events/event_dispatcher.h"
#include "accessories/events/event_queue.h"
#include "accessories/events/kernel_event_queue.h"
#include "platform/hosted/hrt/socket.h"
#include "platform/hosted/hrt/sync.h"
#include "platform/hosted/kernel/heap.h"
#include "platform/hosted/kernel/logs.h"
#include "tests/accessories/accessory_rig.h"

namespace nQelVarnel100 {

namespace {

using model::accessoryImage;

// Codes 0 to 4 of the socket's commands, in this order. The tests send 5 as a code that is none of
// them.
enum tCommand : u32 { kEnqueue, kDequeue, kOpen, kClose, kClear };

hosted::tSocketAnswer ask(u32 command, const tImage& request = {}, u32 capacity = 0) {
  // Throws if nobody listens, so a test that expects this must ask for has_value itself.
  return hosted::callSocket("nQelVarnel100::tAccEventQueueDispatcher", command, request, capacity).value();
}

/// The event of device {n, 2, 3, 4} on the wire.
tImage record(u32 code, u32 n = 1, u8 retryCount = 0) { return packed(code, n, 2u, 3u, 4u, retryCount); }
// A record is 21 bytes: five words of four bytes each, for the code and the device, and one for
// the retry count. An empty queue answers with zeros. A real record of code 0 still differs from
// that, because its device words are not zero.
const tImage kNoRecord(21);
const tImage kPlugged = record(0);
const tImage kPulled = record(1);

tImage dequeue() { return ask(kDequeue, {}, 21).data; }

// Reads until the empty record, so it also takes what is queued while it runs.
std::vector<tImage> drain() {
  std::vector<tImage> records;
  for (tImage next = dequeue(); next != kNoRecord; next = dequeue()) records.push_back(next);
  return records;
}

using EventSocket = tModuleFixture;

TEST_F(EventSocket, AFreshEventReplacesThePendingOneInPlaceAndARepeatedOneYields) {
  // Device 1 has a pending event with retry count 2, which the fresh event 7 replaces, keeping the
  // first place. Device 2's event 8 has retry count 1, so it is a repeat and gives way to the
  // pending event 6.
  for (const tImage& event : {record(5, 1, 2), record(6, 2, 3), record(7, 1), record(8, 2, 1)}) ask(kEnqueue, event);
  EXPECT_THAT(drain(), ElementsAre(record(7, 1), record(6, 2, 3)));
}

TEST_F(EventSocket, AFullRingOnlyMerges) {
  // One event in and out moves the ring's start by one place, so that the events below run past
  // its end.
  ask(kEnqueue, record(9));
  dequeue();  // so that the ring wraps
  // The ring holds 34 events. The 35th is dropped, and the sender still gets kSuccess; only the
  // log tells of it.
  for (u32 n = 1; n <= 35; ++n) EXPECT_EQ(ask(kEnqueue, record(0, n)).statusCode, kSuccess);
  // Merging needs no free place, so device 34's pending event is replaced even though the ring is
  // full.
  ask(kEnqueue, record(1, 34));
  const std::vector<tImage> records = drain();
  ASSERT_EQ(records.size(), 34u);
  EXPECT_EQ(records.front(), record(0, 1));
  EXPECT_EQ(records.back(), record(1, 34));
  using testing::Field;
  using testing::HasSubstr;
  EXPECT_THAT(hosted::eventLog(),
              ElementsAre(testing::AllOf(Field(&hosted::tLogEvent::component, "vedazeduri"),
                                         Field(&hosted::tLogEvent::location, HasSubstr("tKernelEventQueue.h:162")),
                                         Field(&hosted::tLogEvent::level, 20), Field(&hosted::tLogEvent::text, ""),
                                         Field(&hosted::tLogEvent::message, "KernelEventQueue full"))));
}

TEST_F(EventSocket, ShortBuffersAreRefusedAndLoseNothing) {
  ask(kEnqueue, kPulled);
  EXPECT_EQ(ask(kEnqueue, tImage(20)).statusCode, kBadDataSize);
  EXPECT_EQ(ask(kDequeue, {}, 20).statusCode, kBadDataSize);
  EXPECT_EQ(ask(kOpen, tImage(7)).statusCode, kBadDataSize);
  // Neither an unknown command nor closing without an open event is an error.
  EXPECT_EQ(ask(5).statusCode, kSuccess);
  EXPECT_EQ(ask(kClose).statusCode, kSuccess);
  // Spare capacity is not filled: the answer is still the one record of 21 bytes, and the refused
  // calls above have not removed it.
  EXPECT_EQ(ask(kDequeue, {}, 100).data, kPulled);
}

// Each refusal names its line in the queue's source.
TEST_F(EventSocket, EachShortBufferIsRefusedFromItsOwnLine) {
  tStatus2 taken;
  tAccEventQueueDispatcher second(taken);  // the name is the module's listener's, so this one only answers here
  const struct {
    u32 command, inputSize, outputSize;
    bool output;
    i32 code;
    int line;
  } cases[] = {
      {kEnqueue, 20, 0, true, kBadDataSize, 284},
      {kDequeue, 0, 20, true, kBadDataSize, 301},
      {kDequeue, 0, 21, false, kBadPointer, 306},
      {kOpen, 7, 0, true, kBadDataSize, 327},
  };
  for (const auto& [command, inputSize, outputSize, output, code, line] : cases) {
    SCOPED_TRACE(line);
    u8 in[21] = {};
    u8 out[21] = {};
    tStatus2 status;
    second.handleCommand(in, inputSize, output ? out : nullptr, outputSize, nullptr, command, 0, status);
    EXPECT_THAT(status, FailsAt(code, "tAccEventQueue", line));
  }
}

TEST_F(EventSocket, TheUserEventFollowsTheQueueButNotAClear) {
  hosted::tUserEvent first;
  hosted::tUserEvent second;
  ask(kOpen, packed(first.handle()));
  // Taken with one event open. The count must stay the same when another replaces it and when an
  // open or a close fails, which shows that no handle is leaked or dropped.
  const size_t live = hosted::liveResourceCount();
  ask(kOpen, packed(second.handle()));
  hosted::failAcquisition(1, kSystemFault);
  EXPECT_EQ(ask(kOpen, packed(first.handle())).statusCode, kSystemFault);
  hosted::failAcquisition(1, kSystemFault);
  EXPECT_EQ(ask(kClose).statusCode, kSystemFault);
  EXPECT_EQ(hosted::liveResourceCount(), live);

  ask(kEnqueue, record(0, 1));
  // Two events, so that one is left after the dequeue and the user event has to stay set.
  ask(kEnqueue, record(0, 2));
  dequeue();
  EXPECT_TRUE(second.isSet());
  // Clearing empties the queue but leaves the user event set. The next dequeue finds nothing and
  // resets it, so a reader has to expect one wake-up without a record.
  ask(kClear);
  EXPECT_TRUE(second.isSet());
  EXPECT_EQ(dequeue(), kNoRecord);
  EXPECT_FALSE(second.isSet());

  ask(kClose);
  ask(kEnqueue, kPulled);
  // The first was replaced before any event came, and the second was closed, so the new event sets
  // neither.
  EXPECT_FALSE(first.isSet() || second.isSet());
}

using AccessoryStatics = tPlatformFixture;

TEST_F(AccessoryStatics, AFailureAtLoadIsKeptForWhoeverUsesThem) {
  const auto thread = [] {
    tAccScalingCheckingThread::build();
    tStatus2 status;
    // The null manager tells the two outcomes apart: if the build worked, it is refused with
    // kBadPointer; if the build failed, the stored kMemoryFull comes out instead.
    tAccScalingCheckingThread::registerDevice({}, nullptr, status);
    tAccScalingCheckingThread::destroy();
    EXPECT_THAT(status.getCode(), testing::AnyOf(kBadPointer, kMemoryFull));
    return status.getCode() == kBadPointer;
  };
  EXPECT_GE(failEachAllocation(thread), 4u);

  const auto socket = [] {
    // The dispatcher serves the queue, so the queue is built before it and destroyed after it.
    tAccEventQueue::build();
    tAccEventQueueDispatcher::build();
    // A dispatcher that could not be built has no listener, and a push then has to report the
    // kMemoryFull that was kept.
    const bool listening = hosted::callSocket(tAccEventQueueDispatcher::kName, kClear).has_value();
    tStatus2 status;
    tAccEventQueue::push({}, status);
    tAccEventQueueDispatcher::destroy();
    tAccEventQueue::destroy();
    EXPECT_EQ(status.getCode(), listening ? kSuccess : kMemoryFull);
    return listening;
  };
  EXPECT_GE(failEachAllocation(socket), 1u);
}

using DeviceCheck = tAccessoryFixture;

TEST_F(DeviceCheck, TellsTheHandlerWhatItFinds) {
  using enum tCheckOutcome;
  const struct {
    const char* what;
    tImage image;  // none for an empty port
    u8 retryCount = 0;
    tCheckOutcome outcome = kDone;
    int changed = 0;
    bool powerGood = true;
    bool linkStuck = false;
  } cases[] = {
      {"the expected one", accessoryImage()},
      {"gone again", {}},
      {"another of its kind", accessoryImage(1, "0002"), 0, kDone, 1},
      {"other scaling", accessoryImage(2), 4, kRetry},
      {"other scaling, at last", accessoryImage(2), 5, kDone, 1},
      {"garbage", tImage(4), 0, kRetry},
      {"a dead link", accessoryImage(), 0, kRetry, 0, true, true},
      {"no power", accessoryImage(2), 0, kDone, 0, false},
  };
  // Without interrupts, the checks called below are the only ones that count or reach the handler.
  detachInterrupts();
  manager->setExpectedImage(accessoryImage(), status);
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.what);
    port.pull();
    if (!expected.image.empty()) port.plug(expected.image);
    port.setPowerGood(expected.powerGood);
    port.stuckBusy = expected.linkStuck;
    EXPECT_EQ(checkDevice(*manager, {10, guid, expected.retryCount}, status), expected.outcome);
    EXPECT_EQ(handler.changed.exchange(0), expected.changed);
    // The flag turns into a count: 1 for the case without power and 0 for the others. That case
    // also reports no change, though its image is a different one.
    EXPECT_EQ(handler.unavailable.exchange(0), !expected.powerGood);
  }
  board.clearRecord();
  // An event of this type is counted but touches no register.
  checkDevice(*manager, {11, guid}, status);
  EXPECT_THAT(board.accesses(), IsEmpty());
  // Each of the eight cases counts once, whatever its outcome, and the last call makes nine.
  EXPECT_EQ(manager->getChangeCount(status), std::ssize(cases) + 1);
  EXPECT_EQ(status.getCode(), kSuccess);
}

class ThreadedAccessories : public tAccessoryFixture {
 protected:
  ThreadedAccessories() {
    // Opened before a test joins, so that the first record already sets the event.
    ask(kOpen, packed(wake.handle()));
    manager->setExpectedImage(accessoryImage(), status);
  }
  /// As user mode does it.
  std::vector<tImage> awaitEvents() {
    // If no event comes, the wait ends after its timeout and drain returns an empty list. Draining
    // also resets the event for the next wait.
    wake.wait(1000);
    return drain();
  }

  hosted::tUserEvent wake;
};

TEST_F(ThreadedAccessories, PlugSwapPullAndPowerTripReachUserModeAndTheHandler) {
  join();
  port.plug();
  EXPECT_THAT(awaitEvents(), ElementsAre(kPlugged));
  port.pull();
  EXPECT_THAT(awaitEvents(), ElementsAre(kPulled));
  // Neither the expected image nor an empty port is news to the handler.
  EXPECT_EQ(handler.changed, 0);

  port.plug(accessoryImage(2));
  EXPECT_THAT(awaitEvents(), ElementsAre(kPlugged));
  EXPECT_EQ(handler.changed, 1);
  // The first plug and the pull count 2. The foreign image adds 6: its own event and the five
  // retries before it is believed.
  EXPECT_EQ(manager->getChangeCount(status), 2 + 6);

  port.setPowerGood(false);
  // A loss of power goes to the handler only; user mode gets no record of it.
  EXPECT_THAT(awaitEvents(), IsEmpty());
  EXPECT_EQ(handler.unavailable, 1);
  port.pull();
  EXPECT_THAT(awaitEvents(), ElementsAre(kPulled));
  port.plug();
  EXPECT_THAT(awaitEvents(), ElementsAre(kPlugged));
  // The power is still off when the accessory is plugged in, so the handler hears of that again,
  // and the image is not reported as changed.
  EXPECT_EQ(handler.unavailable, 2);
  EXPECT_EQ(handler.changed, 1);
}

TEST_F(ThreadedAccessories, AnImageMisreadOnceIsReadAgainAndThenAccepted) {
  join();
  {
    // Holds the board so that the thread cannot read the EEPROM between the plug and the setting
    // of the noise.
    const auto lock = board.lock();
    port.plug().eeprom.noisyReads = 1;
  }
  EXPECT_THAT(awaitEvents(), ElementsAre(kPlugged));
  EXPECT_EQ(handler.changed, 0);
  EXPECT_EQ(manager->getChangeCount(status), 2) << "the event and its one re-post";
  EXPECT_THAT(awaitEvents(), IsEmpty()) << "it reaches user mode once";
}

TEST_F(ThreadedAccessories, TheChangeCountIsReadWhileTheThreadCountsIt) {
  join();
  for (i32 posted = 1; posted <= 20; ++posted) {
    // Each event is waited for before the next is posted, so the count must match exactly and not
    // merely reach the number.
    tAccScalingCheckingThread::postEvent({tAccessoryEvent::kLineInactive, guid}, status);
    // Nothing but the manager's lock orders the thread's count and this read.
    i32 count = 0;
    for (int spins = 0; (count = manager->getChangeCount(status)) < posted && spins < 1000000; ++spins) {
      std::this_thread::yield();
    }
    // A machine may keep the thread from running all that while; once it is at rest, the count must be there.
    if (count < posted) {
      hosted::settle();
      count = manager->getChangeCount(status);
    }
    EXPECT_EQ(count, posted);
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(ThreadedAccessories, TwoUsersOfTheLinkEachGetTheirOwnFrames) {
  {
    // No device is registered, so the two threads below have the link to themselves.
    const auto lock = board.lock();
    port.plug(tImage(1024, 0xEE)).registers[0x21] = 7;
  }
  constexpr int kRounds = 10;
  const auto registers = [&] {
    for (int round = 0; round < kRounds; ++round) {
      tImage bytes(2);
      tStatus2 own;
      // Each round must send a frame of its own, so neither reader may be answered from a cache;
      // the frame counts at the end depend on it.
      manager->getCommunicator().readRegisters(0x21, bytes, own);
      EXPECT_EQ(own.getCode(), kSuccess);
      EXPECT_THAT(bytes, ElementsAre(7, 0));
    }
  };
  const auto eeprom = [&] {
    for (int round = 0; round < kRounds; ++round) {
      tImage bytes(16);
      tStatus2 own;
      manager->getCachingEEPROM().readThrough(bytes, 0, own);
      EXPECT_EQ(own.getCode(), kSuccess);
      EXPECT_EQ(bytes, tImage(16, 0xEE));
    }
  };
  {
    // Both threads have ended when this scope closes, so the frames can then be read without a
    // lock.
    const hosted::tThread first(registers);
    const hosted::tThread second(eeprom);
  }
  // Whole frames, none cut into by the other's bytes.
  tImage eepromRead(3 + 16);
  // An EEPROM frame is the command 3, two address bytes of 0 and then 16 bytes clocked out for the
  // reply. The register frame likewise ends with two zeros for its two bytes.
  eepromRead[0] = 0x03;
  EXPECT_EQ(std::ranges::count(port.frames, tImage{0xA0, 0, 0x21, 0, 0}), kRounds);
  EXPECT_EQ(std::ranges::count(port.frames, eepromRead), kRounds);
}

TEST_F(ThreadedAccessories, TheThreadRunsFromTheFirstDeviceToTheLast) {
  tAccessoryRig other({9, 2, 3, 4});
  join();
  leave();
  // Measured after one complete start and stop, so that anything the first start leaves behind is
  // part of the baseline.
  const size_t withoutThread = hosted::liveResourceCount();

  port.plug();
  EXPECT_THAT(awaitEvents(), IsEmpty());
  join();
  EXPECT_THAT(awaitEvents(), ElementsAre(kPlugged)) << "the event waited for the thread";
  // A second registration of the same device succeeds but changes nothing. Had it replaced the
  // manager, the pull would be counted by the other one and the first would stay at 1.
  tAccScalingCheckingThread::registerDevice(guid, other.manager.get(), status);
  other.join();
  port.pull();
  EXPECT_THAT(awaitEvents(), ElementsAre(kPulled));
  EXPECT_EQ(manager->getChangeCount(status), 2) << "the first manager was kept";

  leave();
  port.plug();
  other.port.plug(model::tAccessoryContents{.serialNumber = ""}.build());
  // Only the second device is still registered, so of the two plugs just its own comes through.
  EXPECT_THAT(awaitEvents(), ElementsAre(record(0, 9)));
  // One device is left, so the thread must still be there; it ends with the last one below.
  EXPECT_GT(hosted::liveResourceCount(), withoutThread);
  other.leave();
  EXPECT_EQ(hosted::liveResourceCount(), withoutThread);
}

TEST_F(ThreadedAccessories, ARefusedRegistrationLeavesNoThreadBehind) {
  tAccScalingCheckingThread::registerDevice(guid, nullptr, status);
  EXPECT_THAT(taken(), FailsAt(kBadPointer, "tDeviceGUIDMap", 49));
  // Works only if the refused call left nothing half started.
  join();
  leave();
  EXPECT_GT(failEachAllocation([&] {
              tStatus2 own;
              tAccScalingCheckingThread::registerDevice(guid, manager.get(), own);
              // Only a successful registration is undone. A failed one must clean up after itself,
              // or the next run would start with its remains.
              if (own.isSuccess()) leave();
              return own.isSuccess();
            }),
            0u);
}

TEST_F(ThreadedAccessories, AFailedUnregistrationLeavesNoStaleManager) {
  tAccessoryRig other({9, 2, 3, 4});
  join();
  other.join();
  hosted::advance(1ms);                      // the thread is idle, and takes no lock
  hosted::failAcquisition(2, kSystemFault);  // the device map's
  // The call reports the fault, yet the device's entry must be gone.
  tAccScalingCheckingThread::unregisterDevice(guid, status);
  EXPECT_EQ(takenCode(), kSystemFault);
  other.leave();

  // Both slots are filled again, each with a manager other than its last one.
  tAccScalingCheckingThread::registerDevice(guid, other.manager.get(), status);
  tAccScalingCheckingThread::registerDevice(other.guid, manager.get(), status);
  for (const auto& [device, owner] : {std::pair{guid, other.manager.get()}, {other.guid, manager.get()}}) {
    tAccScalingCheckingThread::postEvent({tAccessoryEvent::kLineInactive, device}, status);
    EXPECT_THAT(awaitEvents(), testing::SizeIs(1));
    EXPECT_EQ(owner->getChangeCount(status), 1);
  }
}

TEST_F(ThreadedAccessories, DevicesComeAndGoWhileAccessoriesChangeAndTheSocketIsRead) {
  constexpr int kRounds = 8;
  tAccessoryRig other({9, 2, 3, 4});
  // One for each device thread and one for the thread that plugs and pulls; the reader stops when
  // all three are done.
  std::atomic<int> busy = 3;
  std::atomic<int> received = 0;
  const auto comeAndGo = [&](tAccessoryRig& rig) {
    rig.board.setRecording(false);
    return [&] {
      for (int round = 0; round < kRounds; ++round) {
        tStatus2 own;
        rig.join();
        rig.manager->setExpectedImage(accessoryImage(), own);
        hosted::advance(7ms);
        rig.manager->isAccessoryUsable(own);
        rig.manager->getChangeCount(own);
        // May come while an event of this device is being handled, which is the race this test is
        // about.
        rig.leave();
        EXPECT_EQ(own.getCode(), kSuccess);
      }
      --busy;
    };
  };
  const auto firstDevice = comeAndGo(*this);
  const auto secondDevice = comeAndGo(other);
  {
    const hosted::tThread first(firstDevice);
    const hosted::tThread second(secondDevice);
    const hosted::tThread hands([&] {
      for (int round = 0; round < 4 * kRounds; ++round) {
        model::tAccessoryPort& target = round % 2 ? port : other.port;
        // A cycle of four plugs the other port, then this one, then pulls them in the same order.
        // The images run through 1, 2 and 3, and only the first is the expected one, so retries
        // are under way as well.
        round % 4 < 2 ? void(target.plug(accessoryImage(1 + round % 3))) : target.pull();
        hosted::advance(4ms);
      }
      --busy;
    });
    const hosted::tThread reader([&] {
      for (; busy != 0; hosted::advance(1ms)) {
        ask(kOpen, packed(wake.handle()));
        for (const tImage& event : drain()) {
          // Whatever the timing, a record is a plug or a pull of one of the two devices, with a
          // retry count of 0.
          EXPECT_THAT(event, testing::AnyOf(kPlugged, kPulled, record(0, 9), record(1, 9)));
          ++received;
        }
        ask(kClose);
      }
    });
  }
  // Events may be merged, or come while their device is not registered, so no exact number can be
  // expected.
  EXPECT_GT(received, 0);
}

// Posters and a reader that share one ring at full speed, with no wait between their calls: each event comes out at
// most once, as it went in and in its poster's order, and a ring that was raced keeps room for exactly 34.
class ThreadedEventRing : public tPlatformFixture {
 protected:
  static constexpr u32 kPosters = 3;
  static constexpr u32 kEventsEach = 20000;
  // Fills the last word of each posted device, so that a record that was mixed up or never posted
  // is noticed.
  static constexpr u32 kMark = 0x5EED;

  /// Each event is of a device of its own, so that none merges with another.
  static tAccessoryEvent event(u32 poster, u32 n) { return {poster, tGUID(poster, n, 0, kMark), 0}; }

  // The ring logs one message for each event it has no room for, which makes the log the count of
  // lost pushes.
  static size_t overflows() {
    return std::ranges::count(hosted::eventLog(), "KernelEventQueue full", &hosted::tLogEvent::message);
  }

  tStatus2 status;
  tKernelEventQueue ring{status};
};

TEST_F(ThreadedEventRing, EachEventArrivesOnceAndTheRingNeverHoldsMoreThanItsCapacity) {
  ASSERT_EQ(status.getCode(), kSuccess);
  std::atomic<u32> posting = kPosters;
  std::vector<tAccessoryEvent> received;
  {
    std::vector<hosted::tThread> posters;
    for (u32 poster = 0; poster < kPosters; ++poster) {
      posters.emplace_back([&, poster] {
        tStatus2 mine;
        // A push into a full ring still leaves the status at success, so the posters run to their
        // end without checking for room.
        for (u32 n = 0; n < kEventsEach; ++n) ring.push(event(poster, n), mine);
        EXPECT_EQ(mine.getCode(), kSuccess);
        // Counted down only after the last push, so that the reader's final loop finds everything
        // still in the ring.
        --posting;
      });
    }
    const hosted::tThread reader([&] {
      tStatus2 mine;
      for (u32 round = 1; posting != 0; ++round) {
        tAccessoryEvent next;
        // Takes at most 8 at a time, so that clearing and replacing the wake event also fall among
        // the pushes, often with events still queued.
        for (int n = 0; n < 8 && ring.popFront(next, mine); ++n) received.push_back(next);
        if (round % 4 == 0) ring.clear(mine);
        if (round % 64 == 0) ring.replaceWakeEvent(tEvent(mine), mine);
      }
      // Nobody posts any more, so a pop that finds nothing means that the ring is empty for good.
      for (tAccessoryEvent next; ring.popFront(next, mine);) received.push_back(next);
      EXPECT_EQ(mine.getCode(), kSuccess);
    });
  }

  // The lowest number that each poster's next event may have.
  std::vector<u32> nextOf(kPosters, 0);
  for (const tAccessoryEvent& got : received) {
    const std::array<u32, 4>& words = got.deviceGUID.getWords();
    // Also guards the index into nextOf below.
    ASSERT_LT(got.type, kPosters) << "a record that nobody posted";
    ASSERT_EQ(words[0], got.type);
    ASSERT_EQ(words[3], kMark);
    ASSERT_EQ(got.retryCount, 0);
    // Gaps are allowed, since events are lost to a full ring or a clear. After number 5 the bound
    // is 6: a 9 passes, while a second 5 or a late 4 fails.
    ASSERT_GE(words[1], nextOf[got.type]) << "poster " << got.type << ": twice, or out of its order";
    nextOf[got.type] = words[1] + 1;
  }
  EXPECT_GT(received.size(), 0u);
  // Together at most the 60000 events posted. What is missing from that was dropped by clear,
  // which logs nothing.
  EXPECT_LE(received.size() + overflows(), kPosters * kEventsEach);

  const size_t overflowsBefore = overflows();
  // The reader left the ring empty, so 34 of these 35 fit and exactly one more overflow is logged.
  // A place lost or gained in the race would change that number. The type 3 is one no poster used.
  for (u32 n = 0; n < 35; ++n) ring.push(event(kPosters, n), status);
  EXPECT_EQ(overflows(), overflowsBefore + 1);
  u32 left = 0;
  for (tAccessoryEvent next; ring.popFront(next, status); ++left)
    EXPECT_EQ(next.deviceGUID, tGUID(kPosters, left, 0, kMark));
  EXPECT_EQ(left, 34u);
}

TEST(SimpleReserverList, ForwardsToEveryHandler) {
  tStatus2 status;
  tCountingHandler first;
  tCountingHandler second;
  tSimpleReserverList list;
  list.add(&first, status);
  list.accessoryChanged();
  // Added after the first call, so it has missed that one and counts only the second.
  list.add(&second, status);
  list.accessoryUnavailable();
  EXPECT_THAT((std::vector<int>{first.changed, first.unavailable, second.changed, second.unavailable}),
              ElementsAre(1, 1, 0, 1));
}

}  // namespace

}  // namespace nQelVarnel100
