#include "frame/sequence.h"

#include "frame/owned_pointer_vector.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using Sequence = tPlatformFixture;

struct tRecord {
  u32 key = 0;
  tSequence<u32> words;

  static void fields(auto& self, auto& visit) { visit(self.key, self.words); }
  bool operator==(const tRecord&) const = default;
};

tSequence<tRecord> records(u32 count) {
  tSequence<tRecord> result;
  result.resize(count);
  for (u32 i = 0; i < count; ++i) {
    result[i].key = i;
    result[i].words.append(count);
  }
  return result;
}

TEST_F(Sequence, DoublesAndSurvivesAppendingItsOwnElement) {
  tSequence<u32> words;
  words.append(7);
  for (size_t capacity : {2, 4, 4, 8}) {
    words.append(words[0]);
    EXPECT_EQ(words.capacity(), capacity);
  }
  words.insert(words.begin() + 1, 9);
  words.erase(words.begin() + 2, words.begin() + 4);
  EXPECT_THAT(words, ElementsAre(7, 9, 7, 7));
}

TEST_F(Sequence, AFailedGrowthKeepsTheElementsAndTheFlag) {
  tSequence<u32> words;
  tStatus2 status;
  words.append(1, status, tOrigin::here());
  hosted::failAllocation(1);
  words.append(2, status, tOrigin::here());
  words.append(3, status, tOrigin::here());
  EXPECT_EQ(status.getCode(), kMemoryFull);
  EXPECT_THAT(words, ElementsAre(1));

  EXPECT_TRUE(tSequence(words).hasFailed());
  tSequence<u32> assigned;
  assigned = words;
  EXPECT_FALSE(assigned.hasFailed());
  words = assigned;
  words.clear();
  EXPECT_TRUE(words.hasFailed());

  EXPECT_FALSE(assigned.reserve(SIZE_MAX / sizeof(u32) + 2));
  EXPECT_TRUE(assigned.hasFailed());
}

TEST_F(Sequence, AssignmentReusesTheBlockOrReplacesItExactly) {
  tSequence<tRecord> target = records(5);
  target = records(3);
  EXPECT_EQ(target, records(3));
  EXPECT_EQ(target.capacity(), 5u);
  EXPECT_EQ(hosted::liveResourceCount(), 4u);

  target = records(6);
  EXPECT_EQ(target.capacity(), 6u);

  const tSequence<tRecord> larger = records(7);
  hosted::failAllocation(1);
  target = larger;
  EXPECT_TRUE(target.empty() && target.hasFailed());
}

TEST_F(Sequence, AnElementThatLosesItsListFlagsTheSequenceThatHoldsIt) {
  const tSequence<tRecord> source = records(3);
  const size_t failures = failEachAllocation([&] {
    tSequence<tRecord> appended, assigned;
    for (const tRecord& record : source) appended.append(record);
    assigned.resize(3);
    assigned = source;
    const tSequence<tRecord> copied = source;
    bool whole = true;
    for (const auto* result : std::initializer_list<const tSequence<tRecord>*>{&appended, &assigned, &copied}) {
      EXPECT_TRUE(result->hasFailed() || *result == source);
      whole = whole && !result->hasFailed();
    }
    return whole;
  });
  // Every allocation of the scenario must flag a sequence, so the count is all of them. Growth moves the elements it
  // carries over, so only new elements copy their word lists.
  constexpr size_t kAppended = 3 /* blocks of 1, 2 and 4 */ + 3 /* a word list per copied record */;
  constexpr size_t kAssigned = 1 /* a block of 3 */ + 3 /* assigned element by element, a word list each */;
  constexpr size_t kCopied = 1 /* exactly 3 */ + 3;
  EXPECT_EQ(failures, kAppended + kAssigned + kCopied);
}

TEST_F(Sequence, AFlagInsideTheSourceElementIsNotCarriedOver) {
  tRecord record;
  record.words.reserve(SIZE_MAX);
  tSequence<tRecord> list;
  list.append(record);
  EXPECT_TRUE(holdsFailure(record));
  EXPECT_FALSE(list.hasFailed() || holdsFailure(list[0]));
}

struct tWitness {
  tWitness(std::vector<int>& deleted, int id) : deleted(deleted), id(id) {}
  ~tWitness() { deleted.push_back(id); }
  std::vector<int>& deleted;
  int id;
};

TEST_F(Sequence, AnOwningListDeletesWhatItCannotTakeAndTheRestInOrder) {
  std::vector<int> deleted;
  tOwnedPointerVector<tWitness> list;
  tStatus2 status;
  for (int id : {1, 2}) EXPECT_EQ(list.pushBack(make<tWitness>(status, deleted, id), status, tOrigin::here())->id, id);
  hosted::failAllocation(2);
  for (int id : {3, 4}) EXPECT_EQ(list.pushBack(tryMake<tWitness>(deleted, id), status, tOrigin::here()), nullptr);
  EXPECT_EQ(status.getCode(), kMemoryFull);

  list.clear();
  EXPECT_THAT(deleted, ElementsAre(3, 4, 1, 2));
  EXPECT_FALSE(list.hasFailed());
  EXPECT_EQ(hosted::liveResourceCount(), 0u);
}

TEST_F(Sequence, ACountBeyond32BitsIsOutOfRange) {
  tStatus2 status;
  EXPECT_TRUE(fitsInCount32(0xFFFFFFFF, status));
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_FALSE(fitsInCount32(size_t{1} << 32, status));
  EXPECT_EQ(status.getCode(), kValueOutOfRange);
  EXPECT_EQ(status.getLine(), 0u);
}

TEST_F(Sequence, AnOwningPointerGivenWhatItHoldsKeepsIt) {
  std::vector<int> deleted;
  tStatus2 status;
  tOwned<tWitness> owner = make<tWitness>(status, deleted, 1);
  tWitness* const held = owner.get();
  owner.reset(held);
  EXPECT_EQ(owner.get(), held);
  EXPECT_THAT(deleted, testing::IsEmpty());

  owner.reset(tryMake<tWitness>(deleted, 2).release());
  EXPECT_THAT(deleted, ElementsAre(1));
  owner.reset();
  EXPECT_THAT(deleted, ElementsAre(1, 2));
  EXPECT_EQ(hosted::liveResourceCount(), 0u);
}

}  // namespace
}  // namespace nQelPellam100
