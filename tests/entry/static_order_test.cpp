#include <algorithm>
#include <string>
#include <vector>

#include "accessories/events/scaling_checking_thread.h"
#include "entry/statics.h"
#include "platform/hosted/broker/registry.h"
#include "platform/hosted/hrt/service_path.h"
#include "platform/hosted/kernel/releases.h"
#include "platform/hosted/kernel/verifier.h"
#include "tests/entry/class_order.h"
#include "tests/support/module_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAreArray;

/// A live resource's description without the number of its request, and that number.
std::pair<std::string, u64> split(const std::string& line) {
  const size_t mark = line.rfind(" (request ");
  return {line.substr(0, mark), std::stoull(line.substr(mark + 10))};
}

/// What a load builds, told as the broker and the stand-ins see it.
class StaticOrder : public tPlatformFixture {
 protected:
  struct tClassEvent {
    std::string name;
    u64 requests;                   // made so far
    std::vector<std::string> live;  // the statics that are there, without the class's own name
  };

  StaticOrder() {
    hosted::watchClasses([this](const std::string& name, bool registered) {
      std::vector<std::string> live = hosted::liveResources();
      if (registered && !live.empty()) live.pop_back();  // the name that the registration has just been given
      (registered ? built_ : destroyed_).push_back({name, hosted::allocationCount(), std::move(live)});
    });
  }
  ~StaticOrder() override { hosted::watchClasses(nullptr); }

  /// The classes and the other statics in the order of the load, each static by the kind of its resources and a run
  /// of statics of one kind as one entry.
  std::vector<std::string> loadOrder(const std::vector<std::string>& liveAfterLoad) const {
    std::vector<std::pair<std::string, u64>> resources;
    for (const std::string& line : liveAfterLoad) resources.push_back(split(line));
    std::vector<std::string> order;
    auto next = resources.begin();
    const auto add = [&](const std::string& entry) {
      if (order.empty() || order.back() != entry || entry.starts_with("class ")) order.push_back(entry);
    };
    for (const tClassEvent& event : built_) {
      for (; next != resources.end() && next->second < event.requests; ++next) add(next->first);
      add("class " + event.name);
    }
    for (; next != resources.end(); ++next) add(next->first);
    return order;
  }

  std::vector<tClassEvent> built_;
  std::vector<tClassEvent> destroyed_;
};

// The unload gives back what the load took in the reverse order, the last routing-node builder first, and
// whatever a class's registration found built at load is still there when the registration goes, and nothing else.
TEST_F(StaticOrder, TheUnloadUndoesTheLoadInReverse) {
  ASSERT_EQ(DllInitialize(hosted::servicePath()), kNtSuccess);
  const std::vector<std::string> loaded = hosted::liveResources();
  std::vector<std::string> released;
  hosted::watchReleases([&](const std::string& line) { released.push_back(split(line).first); });
  DllUnload();
  hosted::watchReleases(nullptr);
  // By kind only: one static may give back its own resources in any order.
  std::vector<std::string> taken;
  for (auto line = loaded.rbegin(); line != loaded.rend(); ++line) taken.push_back(split(*line).first);
  EXPECT_THAT(released, ElementsAreArray(taken));
  ASSERT_EQ(built_.size(), std::size(kClassOrder));
  ASSERT_EQ(destroyed_.size(), built_.size());
  for (size_t place = 0; place < built_.size(); ++place) {
    const tClassEvent& built = built_[place];
    const tClassEvent& destroyed = destroyed_[built_.size() - 1 - place];
    SCOPED_TRACE(built.name);
    EXPECT_EQ(destroyed.name, built.name);
    EXPECT_EQ(destroyed.live, built.live);
  }
  EXPECT_THAT(hosted::liveResources(), testing::IsEmpty());
}

// The statics that are not classes sit between the classes where they belong: the scaling-checking thread after the
// output settings, the event queue and then its listener after the accessory supervisors, the three timing-engine
// primitives' own objects each before its class, the resource names and the parameter cache after the identifiers,
// each family's topography state before its class, the routing-node builders last.
TEST_F(StaticOrder, TheOtherStaticsSitBetweenTheClassesWhereTheyBelong) {
  ASSERT_EQ(DllInitialize(hosted::servicePath()), kNtSuccess);
  const std::vector<std::string> order = loadOrder(hosted::liveResources());
  DllUnload();

  std::vector<std::string> expected;
  for (size_t number = 1; number <= std::size(kClassOrder); ++number) {
    // before the class of this number
    if (number == 31) expected.push_back("sync object");  // the scaling-checking thread
    if (number == 36) expected.insert(expected.end(), {"sync object", "socket listener"});  // queue, listener
    if (number >= 76 && number <= 78) expected.push_back("sync object");  // a timing-engine primitive's object
    if (number == 141) {
      for (std::string_view name : kResourceNameOrder) {
        const std::string block = "allocator block of " + std::to_string(name.size() + 1) + " bytes";
        if (expected.back() != block) expected.push_back(block);  // two names of one length in a row are one run
      }
      expected.push_back("pool block 'lorq' of 56 bytes");  // the driver-parameter cache
    }
    if (number >= 144) expected.push_back("sync object");  // the family's topography state
    expected.push_back("class " + std::string(kClassOrder[number - 1].name));
  }
  expected.push_back("sync object");  // the routing-node builders
  EXPECT_THAT(order, ElementsAreArray(expected));
}

// A device that is still registered at unload keeps the scaling-checking thread running; the thread feeds the event
// queue, so it ends before the queue goes, not only with its own static after it.
TEST_F(StaticOrder, ARunningScalingCheckingThreadEndsBeforeTheEventQueueGoes) {
  for (const tStaticRow& row : kAccessoryStatics) row.build();
  tStatus2 status;
  // Only listed: no event of the device is posted, so the thread never asks it anything.
  alignas(std::max_align_t) static u8 manager[1];
  tAccScalingCheckingThread::registerDevice(tGUID(1, 2, 3, 4), reinterpret_cast<tAccessoryManager*>(manager), status);
  ASSERT_EQ(status.getCode(), kSuccess);
  std::vector<std::string> released;
  hosted::watchReleases([&](const std::string& line) { released.push_back(split(line).first); });
  for (auto row = std::rbegin(kAccessoryStatics); row != std::rend(kAccessoryStatics); ++row) row->destroy();
  hosted::watchReleases(nullptr);
  const auto listener = std::ranges::find(released, "socket listener");
  ASSERT_NE(listener, released.end());
  EXPECT_EQ(std::find(released.begin(), listener, "thread"), listener) << "the thread ended too early";
  EXPECT_EQ(*std::next(listener), "thread");
}

}  // namespace
}  // namespace nQelVarnel100
