/*
 * Sets up a simulated board with an accessory port and an accessory manager on it, for the tests
 * of accessory events. The rig builds the manager, arms it and connects its interrupts, but a test
 * must call join itself to register it with the checking thread.
 */
#pragma once

#include <atomic>

#include "accessories/accessory_manager.h"
#include "accessories/events/scaling_checking_thread.h"
#include "frame/device_codes.h"
#include "model/accessories/port.h"
#include "platform/hosted/kernel/clock.h"
#include "tests/support/bus_fixture.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {

using namespace std::chrono_literals;
using model::tImage;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

struct tCountingHandler final : iAccessoryEventHandler {
  void accessoryChanged() override { ++changed; }
  void accessoryUnavailable() override { ++unavailable; }

  // Atomic because the checking thread may count while the test reads.
  std::atomic<int> changed = 0;
  std::atomic<int> unavailable = 0;
};

/// A module whose accessory port is in the timing controller, brought up as a driver does it, but for the thread.
class tAccessoryRig : public tBusRig {
 public:
  static constexpr u32 kLines = model::kControllerBase + 0x530;

  explicit tAccessoryRig(const tGUID& guid = {1, 2, 3, 4}) : guid(guid) {
    manager = makeManager(&handler, status);
    proxy->addHandler(&manager->getChangeDetection(), 12, status);
    manager->armChangeDetection(status);
    // Comes last, so that no interrupt is served before the handler is added and the lines are
    // armed.
    attachInterrupts();
    EXPECT_EQ(status.getCode(), kSuccess);
    EXPECT_TRUE(manager->isArmed());
  }
  ~tAccessoryRig() {
    // The thread must let go of the manager before the members are destroyed. Those go in reverse
    // order, so the manager ends before the handler it points to.
    leave();
    detachInterrupts();
  }

  tOwned<tAccessoryManager> makeManager(iAccessoryEventHandler* eventHandler, tStatus2& outcome) {
    return make<tAccessoryManager>(outcome, *bus->getDI(outcome), *bus->getDO(outcome), *bus->getBrdServices(outcome),
                                   bus->getTriggers(outcome), *bus->getStatusPushManager(outcome), 0x530, 6,
                                   eventHandler, guid, outcome);
  }
  void join() {
    tStatus2 own;
    tAccScalingCheckingThread::registerDevice(guid, manager.get(), own);
    EXPECT_EQ(own.getCode(), kSuccess);
  }
  void leave() {
    // A fresh status, so that an error the test left in its own cannot keep the call from running.
    tStatus2 own;
    tAccScalingCheckingThread::unregisterDevice(guid, own);
  }

  const tGUID guid;
  // As a member initializer, this puts the port on the board before the constructor's body builds
  // the manager.
  model::tAccessoryPort& port =
      board.add<model::tAccessoryPort>(board.get<model::tEndpoint>(), model::kControllerAccessoryWiring);
  tCountingHandler handler;
  tOwned<tAccessoryManager> manager;
};

class tAccessoryFixture : public tSupervisorFixture, public tAccessoryRig {
 protected:
  /// The status so far, which then starts afresh.
  tStatus2 taken() { return std::exchange(status, {}); }
  i32 takenCode() { return taken().getCode(); }
};

}  // namespace nQelVarnel100
