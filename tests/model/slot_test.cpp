#include "model/core/slot.h"

#include <gmock/gmock.h>

#include <optional>
#include <vector>

#include "model/core/device.h"
#include "tests/support/platform_fixture.h"

namespace model {
namespace {

using testing::ElementsAre;

// Which board's alarm rang, and what the platform's clock showed then.
struct tRing {
  int board;
  tTime at;
  bool operator==(const tRing&) const = default;
};

void PrintTo(const tRing& ring, std::ostream* out) { *out << "board " << ring.board << " at " << ring.at; }

class tAlarm : public tDevice {
 public:
  tAlarm(tBoard& board, int name, std::vector<tRing>& rings) : tDevice(board), name_(name), rings_(rings) {}

  // Setting it again moves the one pending; `again` sets it once more from inside its own ring.
  void set(tTime delay, std::optional<tTime> again = {}) {
    timer_.once(delay, [this, again] {
      rings_.push_back({name_, hosted::now()});
      if (again) set(*again);
    });
  }

 private:
  const int name_;
  std::vector<tRing>& rings_;
  tTimer timer_{schedule()};
};

class Slots : public tPlatformFixture {
 protected:
  std::vector<tRing> rings;
  tBoard boards[3];
  tAlarm* alarms[3] = {&boards[0].add<tAlarm>(0, rings), &boards[1].add<tAlarm>(1, rings),
                       &boards[2].add<tAlarm>(2, rings)};
  tSlot slots[3] = {tSlot(boards[0]), tSlot(boards[1]), tSlot(boards[2])};
};

TEST_F(Slots, EachBoardIsAdvancedAtItsOwnNextEventAfterItMoves) {
  alarms[0]->set(30us);
  alarms[1]->set(50us);
  alarms[2]->set(60us);
  alarms[1]->set(10us, 15us);  // ahead of the others now, and again from inside its ring
  alarms[0]->set(60us);        // behind the place it had, and due with another board, in the order they were plugged in
  hosted::advance(100us);
  EXPECT_THAT(rings, ElementsAre(tRing{1, 10us}, tRing{1, 25us}, tRing{0, 60us}, tRing{2, 60us}));
}

TEST_F(Slots, ABoardThatNothingIsDueInKeepsThePlatformsTime) {
  alarms[0]->set(30us);
  hosted::advance(40us);
  EXPECT_EQ(boards[1].schedule().now(), 40us);
  alarms[1]->set(5us);
  hosted::advance(1ms);
  EXPECT_THAT(rings, ElementsAre(tRing{0, 30us}, tRing{1, 45us}));
}

}  // namespace
}  // namespace model
