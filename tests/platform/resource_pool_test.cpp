/*
 * Checks the shared pool in which resources are published under identifiers and then reserved,
 * released and removed. The pool finds the entry that matches an identifier and passes the request
 * to its leaf, whose strategy decides whether the task may have it. The helpers wrap each call and
 * return its status code, so a test reads as a list of calls and expected codes. Since the pool is
 * shared, the fixture removes the entries of both test devices when a test ends.
 */
#include <gmock/gmock.h>
#include <qel/broker/reader.h>
#include <qel/resources/resource_pool.h>

#include <atomic>
#include <list>

#include "platform/hosted/broker/byte_writer.h"
#include "platform/hosted/broker/library_class.h"
#include "platform/hosted/resources/global_pool.h"
#include "platform/hosted/status/report.h"
#include "tests/support/platform_fixture.h"

namespace nQelRokkel100 {
namespace {

// Hands each request to a strategy it does not own. Two leaves given the same strategy therefore
// compete for the same reservations.
class tLeaf : public iLeafResourcePool {
 public:
  explicit tLeaf(iReservationStrategy& strategy) : strategy_(strategy) {}

  bool reserve(iResourceIdentifier* identifier, tStatus2& status) override {
    // Kept so that a test can compare addresses and see which identifier in a chain arrived.
    asked = identifier;
    return strategy_.reserve(identifier, status);
  }
  void release(iResourceIdentifier* identifier, tStatus2& status) override { strategy_.release(identifier, status); }
  u32 getReservationState(tStatus2& status) override { return !isEmpty(status); }

  iResourceIdentifier* asked = nullptr;

 private:
  iReservationStrategy& strategy_;
};

const tGUID kDevice(1, 2, 3, 4);
const tGUID kOtherDevice(5, 6, 7, 8);

/// Equal to everything on kDevice.
struct tWholeDevice : tImplements<tWholeDevice, iResourceIdentifier> {
  u32 getHashCode() const override { return 0; }
  bool equalTo(const iResourceIdentifier* other) const override {
    // For a general identifier only the device counts; name and number are ignored. What is
    // neither that nor another of this type is judged as a plain device identifier would judge it.
    if (const auto* general = objectCast<tGeneralIdentifier>(other)) return general->getGUID() == kDevice;
    return objectCast<tWholeDevice>(other) || tGUIDIdentifier(kDevice).equalTo(other);
  }
  iCloneable* clone(i32& status) const override { return hosted::cloneObject(*this, status); }
  void writeExternal(iObjectWriter&, i32&) const override {}
  void readExternal(iObjectReader&, i32&) override {}
};

class ResourcePool : public tPlatformFixture {
 protected:
  ~ResourcePool() override {
    // A device identifier takes all entries of its device with it. This runs before the leaves are
    // destroyed, because the pool was given pointers to them.
    remove(tGUIDIdentifier(kDevice));
    remove(tGUIDIdentifier(kOtherDevice));
  }

  static tGeneralIdentifier named(const char* name, i32 number = 0, const tGUID& device = kDevice) {
    tStatus2 status;
    return {device, name, number, status};
  }

  // Tasks are only keys here.
  iRuntimeFacade* task(int n) { return reinterpret_cast<iRuntimeFacade*>(&tasks_[n]); }

  template <class tCall>
  static i32 onPool(tCall call) {
    // Each call gets a status of its own, so an expected failure cannot make the next call fail
    // too.
    tStatus2 status;
    call(*tResourcePool::instance(status), status);
    return status.getCode();
  }
  static i32 add(const iResourceIdentifier& id, tLeaf& leaf) {
    return onPool([&](auto& pool, auto& status) { pool.addResource(id, &leaf, status); });
  }
  static i32 remove(const iResourceIdentifier& id) {
    return onPool([&](auto& pool, auto& status) { pool.removeResource(id, status); });
  }
  i32 reserve(auto&& id, int owner, const tLeaf* expected = nullptr) {
    return onPool([&](auto& pool, auto& status) {
      const iResourcePool* leaf = pool.reserveResource(id, task(owner), status);
      // Holds for every reservation made through here: a leaf comes back exactly when the status
      // is not fatal.
      EXPECT_EQ(leaf == nullptr, status.isFatal());
      EXPECT_TRUE(!expected || leaf == expected);
    });
  }
  i32 release(auto&& id, int owner) {
    return onPool([&](auto& pool, auto& status) { pool.releaseResource(id, task(owner), status); });
  }

  hosted::tLibraryClass<tWholeDevice> wholeDeviceClass{"tWholeDevice"};
  tExclusiveReservationStrategy exclusive;
  tMaskedReservationStrategy masked;
  tLeaf exclusiveLeaf{exclusive};
  tLeaf maskedLeaf{masked};

 private:
  u64 tasks_[4] = {};
};

TEST_F(ResourcePool, ExclusiveResourceHasOneHolderWhoAloneCanReleaseIt) {
  ASSERT_EQ(add(named("a"), exclusiveLeaf), 0);
  EXPECT_EQ(reserve(named("a"), 0, &exclusiveLeaf), 0);
  EXPECT_EQ(reserve(named("a"), 1), -50103);
  // A release by a task that is not the holder fails with its own code and leaves the reservation
  // in place, as the state of 1 shows.
  EXPECT_EQ(release(named("a"), 1), -50102);
  EXPECT_EQ(exclusive.getState(), 1U);
  EXPECT_EQ(release(named("a"), 0), 0);
  EXPECT_EQ(reserve(named("a"), 1), 0);
  EXPECT_EQ(release(named("a"), 1), 0);

  // Each of these differs from the published identifier in one part only: name, number or device.
  for (auto absent : {named("b"), named("a", 1), named("a", 0, kOtherDevice)}) EXPECT_EQ(reserve(absent, 0), -88708);
}

TEST_F(ResourcePool, MasksAreSharedBetweenPoolsAndReachTheLeafAsTheCallersOwnIdentifier) {
  // Shares the strategy of the first leaf, so bits held through one pool entry are taken for the
  // other as well.
  tLeaf second(masked);
  add(named("channels", 0), maskedLeaf);
  add(named("channels", 1), second);
  tStatus2 outcome;
  tMaskedIdentifier low(0x3), high(0x6);
  auto first = named("channels", 0), other = named("channels", 1);
  // The mask travels as a link behind the name: the name selects the entry, and the leaf receives
  // the link itself, not a copy.
  first.setNextIdentifier(&low, outcome);
  other.setNextIdentifier(&high, outcome);

  EXPECT_EQ(reserve(first, 0), 0);
  EXPECT_EQ(maskedLeaf.asked, &low);
  // 0x3 and 0x6 overlap in bit 0x2, so this is refused. With the mask cut to 0x4 nothing overlaps,
  // and 0x4 is what stays held once the first is released.
  EXPECT_EQ(reserve(other, 1), -50103);
  EXPECT_EQ(reserve(named("channels", 1), 1), -50103) << "no mask asks for everything";
  high.setMask(0x4);
  EXPECT_EQ(reserve(other, 1), 0);
  EXPECT_EQ(masked.getReservationCount(), 2U);
  EXPECT_EQ(release(first, 0), 0);
  EXPECT_EQ(masked.getHeldMask(), 0x4U);
  EXPECT_EQ(release(other, 1), 0);
}

TEST_F(ResourcePool, EntryForAWholeDeviceAnswersFirstAndIsRemovedOnlyAsItself) {
  add(named("a"), exclusiveLeaf);
  add(tWholeDevice(), maskedLeaf);
  for (const char* name : {"a", "never published"}) {
    // The whole-device entry wins even for "a", which has an entry of its own, and it also answers
    // for a name that was never added.
    EXPECT_EQ(reserve(named(name), 0, &maskedLeaf), 0);
    EXPECT_EQ(release(named(name), 0), 0);
  }
  // Matching is stricter for removal than for reservation: the whole-device entry would answer
  // this name but is not removed by it. Finding nothing gives a positive code here, the negative
  // of what a failed reservation reports.
  EXPECT_EQ(remove(named("never published")), 88708);
  EXPECT_EQ(remove(tWholeDevice()), 0);
  EXPECT_EQ(reserve(named("a"), 0, &exclusiveLeaf), 0);
  EXPECT_EQ(release(named("a"), 0), 0);
}

TEST_F(ResourcePool, DeviceIdentifierRemovesEveryEntryOfThatDevice) {
  add(named("a"), exclusiveLeaf);
  add(named("b"), exclusiveLeaf);
  add(tWholeDevice(), exclusiveLeaf);
  add(named("a", 0, kOtherDevice), exclusiveLeaf);
  EXPECT_EQ(remove(tGUIDIdentifier(kDevice)), 0);
  // Three entries go in one call, leaving the one on the other device.
  EXPECT_EQ(hosted::publishedResourceCount(), 1U);
  EXPECT_EQ(remove(tGUIDIdentifier(kDevice)), 88708);
}

TEST_F(ResourcePool, RecordsEveryAdditionAndRemovalThatReachesItInTheOrderOfTheCalls) {
  // The record outlives a test, so changes made earlier, including those of a fixture's clean-up,
  // have to be dropped first.
  hosted::forgetPoolChanges();
  add(named("b", 2), exclusiveLeaf);
  add(named("a"), exclusiveLeaf);
  add(named("a"), exclusiveLeaf);
  remove(named("never published"));
  add(tWholeDevice(), maskedLeaf);
  remove(tGUIDIdentifier(kDevice));
  onPool([&](auto& pool, auto& status) {
    // The status is already fatal when it reaches the pool, so the addition is not carried out and
    // does not appear in the record.
    hosted::report(status, -50004);
    pool.addResource(named("refused"), &exclusiveLeaf, status);
  });

  std::vector<std::string> changes;
  for (const hosted::tPoolChange& change : hosted::poolChanges()) {
    changes.push_back((change.added ? "+" : "-") + change.resource);
    if (change.resource != "other") {
      EXPECT_EQ(change.device, kDevice) << change.resource;
    }
  }
  // The repeated "a" and the removal that found nothing are both listed, so this records calls and
  // not their success. The whole-device identifier shows up as "other", which is why its device is
  // not compared above.
  EXPECT_THAT(changes, testing::ElementsAre("+b 2", "+a 0", "+a 0", "-never published 0", "+other", "-device"));
  hosted::forgetPoolChanges();
  EXPECT_TRUE(hosted::poolChanges().empty());
}

TEST_F(ResourcePool, EachFailedAllocationIsReportedAndLeavesNothingHeld) {
  auto id = named("a");
  for (u32 n = 1; n <= 3; ++n) {  // the clone, its name, the record of the reservation
    hosted::failAllocation(n);
    i32 code = add(id, exclusiveLeaf);
    // Adding takes the first two allocations, so for n = 3 it succeeds and the failure strikes
    // here instead.
    if (code == 0) code = reserve(id, 0);
    EXPECT_EQ(code, -50352) << n;
    EXPECT_EQ(exclusive.getState(), 0U);
  }
}

TEST_F(ResourcePool, IdentifierIsCopiedAndSentWithoutItsLink) {
  tStatus2 outcome;
  tNumberIdentifier ownLink, otherLink;
  auto source = named("name", -3), target = named("x");
  source.setNextIdentifier(&otherLink, outcome);
  target.setNextIdentifier(&ownLink, outcome);
  // Assignment takes over the value but leaves the target's own link alone; a copy made by
  // construction starts with no link.
  target = source;
  EXPECT_TRUE(target.equalTo(&source));
  EXPECT_EQ(target.getNextIdentifier(), &ownLink);
  EXPECT_EQ(tGeneralIdentifier(source).getNextIdentifier(), nullptr);

  hosted::tByteWriter writer;
  source.writeExternal(writer, outcome.word());
  // Four words of the device, the name with its length, then -3 as 0xFFFFFFFD. Nothing of the link
  // is written.
  EXPECT_THAT(writer.bytes(), testing::ElementsAre(0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4,  //
                                                   0, 0, 0, 4, 'n', 'a', 'm', 'e', 0xFF, 0xFF, 0xFF, 0xFD));
  tObjectReader reader(writer.bytes());
  tGeneralIdentifier received;
  received.readExternal(reader, outcome.word());
  EXPECT_TRUE(received.equalTo(&source));
}

TEST_F(ResourcePool, NameCutShortByAFailedRenameFindsNoOtherResource) {
  add(named("TEDS"), exclusiveLeaf);
  auto id = named("four");
  tStatus2 outcome;
  hosted::failAllocation(1);
  // The old name has room for four letters, and "TEDSChannel" cut to four would be "TEDS", which
  // is published. The identifier remembers the failure, so the reservation reports it and does not
  // reach that resource.
  id.setName("TEDSChannel", outcome);
  EXPECT_EQ(outcome.getCode(), -50352);
  EXPECT_STREQ(outcome.getFile(), "tStringIdentifier");
  EXPECT_EQ(outcome.getLine(), 129U);
  EXPECT_EQ(reserve(id, 0), -50352);
}

using ResourcePoolThreaded = ResourcePool;

TEST_F(ResourcePoolThreaded, RacingTasksNeverShareAnExclusiveResource) {
  add(named("a"), exclusiveLeaf);
  std::atomic<int> holders = 0;
  std::list<hosted::tThread> threads;
  for (int owner = 0; owner < 4; ++owner) {
    threads.emplace_back([&, owner] {
      for (int round = 0; round < 200; ++round) {
        // A task that finds the resource taken moves on to its next round without waiting.
        if (reserve(named("a"), owner) != 0) continue;
        EXPECT_EQ(++holders, 1);
        // Counted down before the release, since another task may hold the resource as soon as it
        // is released.
        --holders;
        EXPECT_EQ(release(named("a"), owner), 0);
      }
    });
  }
  // The state is meaningful only after all four threads are through, so they are cleared away
  // first.
  threads.clear();
  EXPECT_EQ(exclusive.getState(), 0U);
}

}  // namespace
}  // namespace nQelRokkel100
