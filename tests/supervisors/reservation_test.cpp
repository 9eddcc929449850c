/*
 * Tests how tasks claim shared resources and give them back: from exclusive pools, from pools
 * ruled by masks or sets, from interchangeable copies and from a device that failed to load. A
 * reserver is aimed at an identifier and a task, asks the pools for the resource, keeps the
 * primitive and later returns what it was granted. The tests look at the reserver's primitive as
 * well as the pool's count, since either can be wrong alone. Pools that share a selector bind a
 * task to one group of copies, which the threaded test puts under load.
 */
#include <deque>

#include "drivers/pools/load_failure_pool.h"
#include "platform/hosted/broker/byte_writer.h"
#include "supervisors/identifiers/device_identifier.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "supervisors/identifiers/set_exclusive_identifier.h"
#include "supervisors/reservation/auto_resource_reserver.h"
#include "supervisors/reservation/interchangeable_pool.h"
#include "supervisors/reservation/multi_reserver.h"
#include "supervisors/reservation/owned_primitive_reserver.h"
#include "supervisors/reservation/set_exclusive_strategy.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

// Both sources can answer kResourceReserved, so the tests name the source to tell a refusal by the
// selector from one by the pool.
constexpr char kSelectorSource[] = "tGroupedInterchangeableResourceSelector";
constexpr char kPoolSource[] = "tInterchangeableResourcePool";

/// Grants everything, and refuses to take a reservation back while told to.
struct tRefusingStrategy {
  bool reserve(iResourceIdentifier*, tStatus2&) { return granting && (++held, true); }
  // Each attempt counts in releases, but held falls just when the release is accepted. As held is
  // unsigned, a release without a grant would wrap it.
  void release(iResourceIdentifier*, tStatus2& status) {
    ++releases;
    if (refusing) {
      setTStatus2(status, kFirmwareFault);
    } else {
      --held;
    }
  }
  u32 getReservationCount() const { return held; }

  u32 held = 0;
  u32 releases = 0;
  bool refusing = true;
  bool granting = true;  // a refusal says nothing
};

class Reservation : public tSupervisorFixture {
 protected:
  /// Publishes interchangeable copies of the primitives under the name.
  tInterchangeableResourcePool& publishCopies(std::string_view name, tGroupedInterchangeableResourceSelector* by) {
    // Copy n stands for primitives[n] under every name that is published this way, so equal
    // pointers from two pools mean equal copy numbers.
    auto& pool = publishPool<tInterchangeableResourcePool>(name, 0, by);
    for (int& primitive : primitives) pool.addSubPool(&subPools.emplace_back(&primitive), status);
    return pool;
  }

  tStatus2 reserve(tPoolReserver& reserver, hosted::tTask& task, std::string_view name,
                   iResourceIdentifier* next = nullptr) const {
    tStatus2 outcome;
    // This identifier ends with the call, while the release comes later, so the reserver has to
    // keep its own record of what to give back.
    tGeneralIdentifier wanted = identifier(name);
    wanted.setNextIdentifier(next, outcome);
    reserver.aim(wanted, &task);
    reserver.reserve(outcome);
    return outcome;
  }

  int primitives[2] = {};
  // The pools are given pointers to these, and a deque leaves its elements in place as it grows,
  // which a vector would not.
  std::deque<tExclusiveResourcePool<int>> subPools;
  tStatus2 status;
  hosted::tTask taskA, taskB, taskC;
  tSingularReserver<int> a, b, c;
};

TEST_F(Reservation, AResourceThatIsOfNoUseGoesBackAtOnce) {
  char other = 0;
  publish<char>("other class", &other);
  publish<int>("empty", nullptr);
  EXPECT_THAT(reserve(a, taskA, "other class"), FailsAt(kBadCast, "", 0));
  EXPECT_THAT(reserve(a, taskA, "empty"), FailsAt(-1, "tSingularReserver", 94));
  EXPECT_EQ(reserve(a, taskA, "unknown").getCode(), kResourceNotFound);
  EXPECT_FALSE(anyReserved());
  a.unreserve(status);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Reservation, AReserverThatReservesAgainGivesBackWhatItHeld) {
  int first = 0;
  int second = 0;
  publish<int>("first", &first);
  publish<int>("second", &second);
  ASSERT_EQ(reserve(a, taskA, "first").getCode(), kSuccess);
  // Taking the second resource gives the first one back, which is why another task can have it
  // below.
  ASSERT_EQ(reserve(a, taskA, "second").getCode(), kSuccess);
  EXPECT_EQ(a.getPrimitive(), &second);
  EXPECT_EQ(reserve(b, taskB, "first").getCode(), kSuccess);
  a.unreserve(status);
  b.unreserve(status);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_FALSE(anyReserved());
}

TEST_F(Reservation, AReserverLetsGoOfItsPrimitiveAlsoWhenThePoolRefusesItBack) {
  tRefusingStrategy strategy;
  publishPool<tMaskedStrategyPool<int, tRefusingStrategy>>("stuck", 0, &primitives[0], strategy);
  ASSERT_EQ(reserve(a, taskA, "stuck").getCode(), kSuccess);
  a.unreserve(status);
  EXPECT_EQ(status.getCode(), kFirmwareFault);
  EXPECT_EQ(a.getPrimitive(), nullptr);
  tStatus2 again;
  // The first try already dropped the primitive, so this one does not ask the pool again and
  // releases stays at 1.
  a.unreserve(again);
  EXPECT_EQ(again.getCode(), kSuccess);
  EXPECT_EQ(strategy.releases, 1U);

  strategy.refusing = false;
  tGeneralIdentifier stuck = identifier("stuck");
  // The strategy still counts the grant that it refused to take back, and the reserver no longer
  // knows of it. The identifier and the task are enough to return it.
  releaseToPool(stuck, &taskA, again);
  EXPECT_EQ(again.getCode(), kSuccess);
}

TEST_F(Reservation, AListOfReserversHoldsAllOrNothingWhicheverAllocationFails) {
  tSetExclusiveReservationStrategy strategy(1, status);
  publishPool<tMaskedStrategyPool<int, tSetExclusiveReservationStrategy>>("shared", 0, &primitives[0], strategy);
  tGeneralIdentifier shared = identifier("shared");
  tSetExclusiveIdentifier sets;
  // The members share one owner, so both may hold set 0 at once, and a full success counts 2.
  sets.setSets({0}, status);
  shared.setNextIdentifier(&sets, status);

  EXPECT_GT(failEachAllocation([&] {
              tStatus2 outcome;
              tSequence<tSingularReserver<int>> members;
              tOwnedPrimitiveReserver<int> own;
              tMultiReserver all;
              if (!members.resize(2)) return false;
              all.append(own, outcome);
              for (auto& member : members) {
                member.aim(shared, &taskA);
                all.append(member, outcome);
              }
              all.reserve(outcome);
              // A failure anywhere must leave 0 claims and not 1, so a member that had succeeded
              // is taken back.
              EXPECT_EQ(strategy.getReservationCount(), outcome.isFatal() ? 0U : 2U);
              EXPECT_EQ(own.getPrimitive() == nullptr, outcome.isFatal());
              all.unreserve(outcome);
              EXPECT_FALSE(anyReserved());
              return outcome.isSuccess();
            }),
            8U);
}

TEST_F(Reservation, AListOfReserversGivesBackInTheReverseOrder) {
  struct tNoting final : iReserver {
    tNoting(tRecordingSteps& log, std::string name) : log(log), name(std::move(name)) {}
    void reserve(tStatus2& status) override { log.note("reserve " + name, status); }
    void unreserve(tStatus2& status) override { log.note("unreserve " + name, status); }
    tRecordingSteps& log;
    std::string name;
  };
  tRecordingSteps log;
  tNoting first(log, "1"), second(log, "2"), third(log, "3");
  tMultiReserver all;
  for (iReserver* member : {&first, &second, &third}) all.append(*member, status);

  // The failing member 2 is not undone and 3 is not asked, so just 1 goes back.
  log.failing = "reserve 2";
  tStatus2 refused;
  all.reserve(refused);
  EXPECT_EQ(refused.getCode(), kFirmwareFault);
  // A failure on the way back is kept in the status but does not stop the list: 1 still follows 2.
  log.failing = "unreserve 2";
  all.reserve(status);
  all.unreserve(status);
  EXPECT_EQ(status.getCode(), kFirmwareFault);
  EXPECT_THAT(log.calls, testing::ElementsAre("reserve 1", "reserve 2", "unreserve 1", "reserve 1", "reserve 2",
                                              "reserve 3", "unreserve 3", "unreserve 2", "unreserve 1"));
}

TEST_F(Reservation, ReleaseUsesTheMaskAndTheIndexThatWereGranted) {
  tMaskedReservationStrategy strategy;
  publishPool<tMaskedStrategyPool<int>>("channels", 0, &primitives[0], strategy);
  tMaskedIdentifier mask(0b0011);
  reserve(a, taskA, "channels", &mask);
  // The identifier changes while the first grant is out. A release that read it again would free
  // 0b1100, which belongs to the other task, and leave 0b0011 held.
  mask.setMask(0b1100);
  reserve(b, taskB, "channels", &mask);
  a.unreserve(status);
  EXPECT_EQ(strategy.getHeldMask(), 0b1100U);
  b.unreserve(status);

  auto& pool = publishCopies("dsp", nullptr);
  tMutableNumberIdentifier any;
  reserve(a, taskA, "dsp", &any);
  reserve(b, taskB, "dsp", &any);
  EXPECT_EQ(b.getGrantedIndex(), 1);
  EXPECT_EQ(b.getPrimitive(), &primitives[1]);
  EXPECT_THAT(reserve(c, taskC, "dsp", &any), FailsAt(kResourceReserved, kPoolSource, 178));
  // The identifier now names copy 0, but the release must free copy 1, the one granted, so the
  // first sub-pool stays reserved.
  any.setIndex(0);
  b.unreserve(status);
  EXPECT_EQ(subPools[0].getReservationState(status), 1U);
  EXPECT_EQ(subPools[1].getReservationState(status), 0U);
  a.unreserve(status);
  EXPECT_EQ(pool.getReservationState(status), 0U);
  EXPECT_EQ(status.getCode(), kSuccess);

  // Two copies have the indexes 0 and 1. A claim without a number identifier is refused as well,
  // since no selector is there to choose.
  any.setIndex(2);
  EXPECT_THAT(reserve(a, taskA, "dsp", &any), FailsAt(kBadSelector, kPoolSource, 108));
  EXPECT_THAT(reserve(a, taskA, "dsp"), FailsAt(kBadSelector, kPoolSource, 96));
}

TEST_F(Reservation, PoolsThatShareASelectorKeepATaskInOneGroup) {
  tGroupedInterchangeableResourceSelector selector(2, status);
  publishCopies("engine", &selector);
  auto& channels = publishCopies("channels", &selector);
  tMutableNumberIdentifier zero(0), one(1);

  // This binds the task to group 1. It is then refused copy 0 of the other pool, and another task
  // is refused copy 1, although both copies are free.
  reserve(a, taskA, "engine", &one);
  EXPECT_THAT(reserve(b, taskA, "channels", &zero), FailsAt(kResourceReserved, kSelectorSource, 42));
  EXPECT_THAT(reserve(b, taskB, "channels", &one), FailsAt(kResourceReserved, kSelectorSource, 58));
  EXPECT_EQ(channels.getReservationState(status), 0U);
  // A task may also name the group that it holds.
  tGeneralIdentifier held = identifier("channels");
  held.setNextIdentifier(&one, status);
  b.aim(held, &taskA);
  b.reserve(status);
  EXPECT_EQ(b.getPrimitive(), &primitives[1]);
  b.unreserve(status);
  ASSERT_EQ(status.getCode(), kSuccess);
  // Without a number the selector picks the task's own group. A second claim then fails, as the
  // group has one copy in each pool.
  reserve(b, taskA, "channels");
  EXPECT_EQ(b.getPrimitive(), &primitives[1]);
  EXPECT_EQ(reserve(c, taskA, "channels").getCode(), kResourceReserved);
  reserve(c, taskB, "engine");
  EXPECT_EQ(c.getPrimitive(), &primitives[0]);

  // The group stays the task's until its last resource is back.
  a.unreserve(status);
  EXPECT_THAT(reserve(a, taskC, "engine"), FailsAt(kResourceReserved, kSelectorSource, 84));
  b.unreserve(status);
  reserve(a, taskC, "engine");
  EXPECT_EQ(a.getPrimitive(), &primitives[1]);
  a.unreserve(status);
  c.unreserve(status);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Reservation, AReleaseWithoutAGroupTouchesNothing) {
  tGroupedInterchangeableResourceSelector selector(2, status);
  auto& pool = publishCopies("engine", &selector);
  reserve(a, taskA, "engine");
  tMutableNumberIdentifier any, beyond(2);
  for (iResourceIdentifier* stray : std::initializer_list<iResourceIdentifier*>{nullptr, &any, &beyond}) {
    tStatus2 outcome;
    pool.release(stray, outcome);
    EXPECT_EQ(outcome.getCode(), kBadSelector);
  }
  // The stray releases have not cost the task its claim, so the proper one succeeds.
  a.unreserve(status);
  EXPECT_EQ(status.getCode(), kSuccess);

  // Nor does a group that nobody holds, the one just given back included: both stay free.
  for (const i32 group : {0, 1}) {
    tStatus2 outcome;
    selector.release(group, outcome);
    EXPECT_THAT(outcome, FailsAt(kBadSelector, kSelectorSource, 118));
  }
  reserve(a, taskA, "engine");
  reserve(b, taskB, "engine");
  EXPECT_EQ(a.getPrimitive(), &primitives[0]);
  EXPECT_EQ(b.getPrimitive(), &primitives[1]);
  a.unreserve(status);
  b.unreserve(status);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Reservation, ASetIsSharedByOneOwnerAndRefusedWhole) {
  tSetExclusiveReservationStrategy strategy(2, status);
  tSetExclusiveIdentifier seven, nine;
  seven.setSets({1}, status);
  seven.setOwner(7);
  nine.setSets({0, 1}, status);
  nine.setOwner(9);
  EXPECT_TRUE(strategy.reserve(&seven, status) && strategy.reserve(&seven, status));
  // The first owner holds set 1 twice, then once. The refusal leaves the count alone each time, so
  // set 0, which was free, has not been taken either.
  for (const u32 held : {2, 1}) {
    tStatus2 refused;
    EXPECT_FALSE(strategy.reserve(&nine, refused));
    EXPECT_THAT(refused, FailsAt(kResourceReserved, "tsetexclusivereservationstrategy", 46));
    EXPECT_EQ(strategy.getReservationCount(), held);
    strategy.release(&seven, status);
  }
  // The loop has returned both claims already, so this release has nothing to free and must not
  // spoil the count. The next owner's two sets then count as 2.
  strategy.release(&seven, status);
  EXPECT_TRUE(strategy.reserve(&nine, status));
  EXPECT_EQ(strategy.getReservationCount(), 2U);

  // Names the held sets for the release, because the identifier used for the claim is about to be
  // changed to set 2, which lies outside a strategy of two sets.
  tSetExclusiveIdentifier granted;
  granted.setSets({0, 1}, status);
  nine.setSets({2}, status);
  EXPECT_FALSE(strategy.reserve(&nine, status));
  EXPECT_EQ(status.getCode(), kBadSelector);

  // A release under an error still frees the sets, as teardown runs after failures.
  strategy.release(&granted, status);
  EXPECT_EQ(strategy.getReservationCount(), 0U);
  EXPECT_EQ(status.getCode(), kBadSelector);
}

TEST_F(Reservation, ASetStrategyRefusesAnIdentifierOfAnotherClassBothWays) {
  tSetExclusiveReservationStrategy strategy(1, status);
  tMutableNumberIdentifier foreign;
  for (iResourceIdentifier* stray : std::initializer_list<iResourceIdentifier*>{nullptr, &foreign}) {
    tStatus2 reserved, released;
    EXPECT_FALSE(strategy.reserve(stray, reserved));
    EXPECT_THAT(reserved, FailsAt(kBadSelector, "tsetexclusivereservationstrategy", 32));
    strategy.release(stray, released);
    EXPECT_THAT(released, FailsAt(kBadSelector, "tsetexclusivereservationstrategy", 66));
  }
  EXPECT_EQ(strategy.getReservationCount(), 0U);
}

TEST_F(Reservation, TheScopedReserverKeepsItsResourceOnlyOnSuccess) {
  using tResource = tPrimitivePool<int>;
  publish<int>("window", &primitives[0]);
  tRefusingStrategy silent;
  silent.granting = false;
  publishPool<tMaskedStrategyPool<int, tRefusingStrategy>>("silent", 0, &primitives[1], silent);
  tGeneralIdentifier window = identifier("window"), unknown = identifier("unknown"), quiet = identifier("silent");
  tResource* held = nullptr;
  // A pool without the resource, and one that grants nothing without saying why.
  for (tGeneralIdentifier* absent : {&unknown, &quiet}) {
    releaseStatus2(status);
    const tAutoResourceReserver scope(held, *absent, &taskA, status);
    EXPECT_THAT(status, FailsAt(kDeviceNotAvailable, "tAutoResourceReserver", 75));
    EXPECT_EQ(held, nullptr);
  }
  for (const i32 later : {kBadState, kSuccess}) {
    releaseStatus2(status);
    {
      const tAutoResourceReserver scope(held, window, &taskA, status);
      // The scope looks at this status when it ends: an error set here gives the resource back and
      // clears held, success leaves both. The status must therefore outlive the scope.
      setTStatus2(status, later);
    }
    EXPECT_EQ(held != nullptr, later == kSuccess);
    EXPECT_EQ(anyReserved(), later == kSuccess);
  }
  // The successful round kept its resource, and returning that is now up to the test.
  releaseToPool(window, &taskA, status);
}

TEST_F(Reservation, ALoadFailureAnswersForEveryResourceOfItsDevice) {
  publishPool<tUnreservedResourcePool<int>>("sensor", 0, &primitives[0]);
  tDriverLoadFailureResourcePool failure(kFirmwareFault);
  tResourcePool& global = *tResourcePool::instance(status);
  // Registered for the whole device, the failure comes before the sensor's own pool, which is
  // found again once the failure is removed.
  global.addResource(tRavik_GUIDIdentifier(device), &failure, status);
  EXPECT_THAT(reserve(a, taskA, "sensor"), FailsAt(kFirmwareFault, "tDriverLoadFailureResourcePool", 89));
  failure.setFailure(kBadMode);
  EXPECT_EQ(reserve(a, taskA, "anything").getCode(), kBadMode);

  global.removeResource(tRavik_GUIDIdentifier(device), status);
  reserve(a, taskA, "sensor");
  EXPECT_EQ(reserve(b, taskB, "sensor").getCode(), kSuccess);
  a.unreserve(status);
  b.unreserve(status);
}

TEST_F(Reservation, IdentifiersReadAndWriteTheirWireForms) {
  const auto check = [&](const char* name, const iResourceIdentifier& expected, const std::vector<u32>& words) {
    hosted::tByteWriter wire, written;
    for (const u32 word : words) wire.writeU32(word, status.word());
    expected.writeExternal(written, status.word());
    EXPECT_EQ(written.bytes(), wire.bytes()) << name;
    const auto object = create<iResourceIdentifier>(name);
    // Must differ before the read, or the equality after it would prove nothing.
    EXPECT_FALSE(object->equalTo(&expected)) << name;
    tObjectReader reader(wire.bytes());
    object->readExternal(reader, status.word());
    EXPECT_TRUE(object->equalTo(&expected)) << name;
  };
  tMutableNumberIdentifier number(2);
  number.setCurrentIndex(3);
  tSetExclusiveIdentifier sets;
  sets.setSets({33, 0}, status);
  sets.setOwner(7);
  check("nQelVarnel100::tMutableNumberIdentifier", number, {2, 3});
  check("nQelVarnel100::tRavik_GUIDIdentifier", tRavik_GUIDIdentifier(device), {0, 1, 2, 3, 4});
  check("nQelBaskel100::tSetExclusiveIdentifier", sets, {7, 2, 33, 0});
  // Its wanted index equals the other's current one, 3, yet the two differ: the current index does
  // not stand in for the wanted one.
  tMutableNumberIdentifier asked(3);
  EXPECT_FALSE(asked.equalTo(&number));
  EXPECT_FALSE(number.equalTo(&asked));
  // The hash has one bit for each set number modulo 32 here: 33 gives bit 1 and 0 gives bit 0.
  EXPECT_EQ(sets.getHashCode(), 0b11U);
  // The owner tells two claims on the same sets apart, but stays out of the hash.
  tSetExclusiveIdentifier rival;
  rival.setSets({33, 0}, status);
  rival.setOwner(9);
  EXPECT_FALSE(rival.equalTo(&sets));
  EXPECT_EQ(rival.getHashCode(), 0b11U);

  // The leading number counts bytes to skip: three nines follow the 3, and the GUID starts after
  // them, at byte 7.
  std::vector<u8> padded = packed(3, u8{9}, u8{9}, u8{9}, 1, 2, 3, 4);
  tDelegatingControlParameterBlock block(padded.data(), static_cast<u32>(padded.size()));
  tRavik_GUIDIdentifier read;
  read.readExternal(block, status.word());
  EXPECT_EQ(read.getGUID(), device);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Reservation, ADeviceIdentifierEqualsEveryIdentifierOfItsDevice) {
  const tGUID other{1, 2, 3, 5};
  const tRavik_GUIDIdentifier whole(device);
  const tGeneralIdentifier anyName(device, "anything", 7, status), elsewhere(other, "anything", 7, status);
  const tRavik_GUIDIdentifier sameWhole(device), otherWhole(other);
  const tGUIDIdentifier plain(device), otherPlain(other);
  const tMutableNumberIdentifier number;
  const struct {
    const char* name;
    const iResourceIdentifier* identifier;
    bool equal;
  } cases[] = {
      {"general", &anyName, true},  {"general elsewhere", &elsewhere, false},
      {"device", &sameWhole, true}, {"device elsewhere", &otherWhole, false},
      {"GUID", &plain, true},       {"GUID elsewhere", &otherPlain, false},
      {"number", &number, false},   {"none", nullptr, false},
  };
  for (const auto& row : cases) EXPECT_EQ(whole.equalTo(row.identifier), row.equal) << row.name;
}

using ReservationThreaded = Reservation;

TEST_F(ReservationThreaded, NoTwoTasksEverHoldTheSameCopy) {
  tGroupedInterchangeableResourceSelector selector(2, status);
  publishCopies("engine", &selector);
  publishCopies("channels", &selector);
  std::atomic<int> grants = 0;
  const auto compete = [&] {
    hosted::tTask task;
    tSingularReserver<int> engine, channels;
    for (int round = 0; round < 200; ++round) {
      // With two groups and four tasks a refusal is normal, so the grants may stay well under 4 *
      // 200.
      if (reserve(engine, task, "engine").isFatal()) continue;
      reserve(channels, task, "channels");
      // The engine's grant bound the task to a group, so the channel must be the copy with the
      // same number.
      EXPECT_EQ(channels.getPrimitive(), engine.getPrimitive());
      ++*engine.getPrimitive();  // unguarded but for the reservation
      ++grants;
      tStatus2 released;
      engine.unreserve(released);
      channels.unreserve(released);
      EXPECT_EQ(released.getCode(), kSuccess);
    }
  };
  { const hosted::tThread first(compete), second(compete), third(compete), fourth(compete); }
  EXPECT_GE(grants, 200);
  // Two holders of one copy could lose an increment, and the sum would fall short of the grants.
  EXPECT_EQ(primitives[0] + primitives[1], grants);
}

}  // namespace
}  // namespace nQelVarnel100
