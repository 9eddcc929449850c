#pragma once

#include "bus/bridge_window.h"
#include "bus/register_space.h"
#include "model/core/slot.h"
#include "model/recipes/chips.h"
#include "tests/support/access_matchers.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {

/// A mapped bridge chip without a bus object, for the tests that build one of the bus's parts themselves.
class tBridgeFixture : public tPlatformFixture {
 protected:
  tBridgeFixture() {
    model::addBridge(board);
    space.map(slot.node(), board.barSize(), false, status);
    bridge = {space.getBase(), space.getLength()};
  }

  /// Leaves the status clean.
  i32 takeCode() { return std::exchange(status, {}).getCode(); }

  /// At least that much virtual time, and hardly more.
  static void expectToTake(hosted::tTime time, const std::function<void()>& action) {
    const hosted::tTime start = hosted::now();
    action();
    const hosted::tTime taken = hosted::now() - start;
    EXPECT_GE(taken.count(), time.count());
    EXPECT_LE(taken.count(), (time + time / 20 + std::chrono::milliseconds(5)).count());
  }

  model::tBoard board;
  model::tSlot slot{board};
  tStatus2 status;
  tRegisterSpace space;
  tBridgeWindow bridge;
};

}  // namespace nQelPellam100
