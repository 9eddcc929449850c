/*
 * Puts the string and byte vector through growth, insertion of their own contents and failed
 * allocations, with pool blocks counted by the fixture's platform. Both grow to the larger of the
 * requested size and one and a half times the present capacity, above a minimum. Operations take a
 * status and do nothing once it holds an error, so contents survive a failure and later calls are
 * skipped.
 */
#include "frame/portable/basic_string.h"
#include "frame/portable/byte_vector.h"
#include "frame/portable/pool.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using PortableContainers = tPlatformFixture;

std::vector<u8> bytesOf(const tByteVector& vector) { return {vector.begin(), vector.end()}; }

TEST_F(PortableContainers, AStringGrowsByHalfAndCanAppendItself) {
  tStatus status;
  tBasicString text;
  // 127 is the smallest room. 200 exceeds 127 and a half more, so it is taken exactly; 201 exceeds
  // 200 and yields 200 * 1.5 = 300.
  for (auto [wanted, capacity] : {std::pair{10u, 127u}, {127, 127}, {200, 200}, {201, 300}}) {
    text.reserveWithStatus(wanted, status);
    EXPECT_EQ(text.capacity(), capacity);
  }
  const std::string first(140, 'a'), second(140, 'b');
  text.assign(first + second, status);
  // 280 + 140 characters do not fit in 300, so the block is replaced while the source still lies
  // in the old one. One live block afterwards shows that the old one was freed.
  text.appendRange(text.view().substr(140), status);
  EXPECT_EQ(text.c_str(), first + second + second);
  EXPECT_EQ(hosted::liveResourceCount("pool block 'tamb'"), 1u);
}

TEST_F(PortableContainers, ClearingAStringKeepsItsRoomAndNeedsNoneWhenItHasNone) {
  tStatus status;
  tBasicString text;
  text.clear();  // a string erased flash was read into
  EXPECT_EQ(text.c_str(), std::string());
  EXPECT_EQ(hosted::liveResourceCount("pool block 'tamb'"), 0u);

  text.assign("abc", status);
  text.clear();
  EXPECT_EQ(text.c_str(), std::string());
  EXPECT_EQ(text.capacity(), 127u);
}

TEST_F(PortableContainers, AVectorGrowsByHalfAndCanInsertItself) {
  tStatus status;
  tByteVector bytes(2, status);
  bytes.insertRange(1, std::vector<u8>{1, 2, 3}, status);
  EXPECT_EQ(bytes.capacity(), 8u);
  // Five bytes go in among themselves, and 10 no longer fit in 8, so capacity becomes 8 * 1.5 =
  // 12.
  bytes.insertRange(1, bytes, status);
  EXPECT_EQ(bytes.capacity(), 12u);
  EXPECT_EQ(bytesOf(bytes), (std::vector<u8>{0, 0, 1, 2, 3, 0, 1, 2, 3, 0}));

  // The source is the vector's own bytes 1, 2. Growing back to 4 must then give zeroes, not the
  // old bytes that lay there.
  bytes.assign(std::span(bytes).subspan(2, 2), status);
  bytes.resize(4, status);
  EXPECT_EQ(bytesOf(bytes), (std::vector<u8>{1, 2, 0, 0}));
  bytes.resize(300, status);
  EXPECT_EQ(bytes.capacity(), 300u);

  tByteVector filled(2, status);
  filled.insertRange(1, std::vector<u8>{1, 2, 3}, status);
  filled.insertRange(5, std::vector<u8>{4, 5, 6}, status);
  EXPECT_EQ(filled.capacity(), 8u) << "an insertion that fills the room takes no new block";
  EXPECT_EQ(bytesOf(filled), (std::vector<u8>{0, 1, 2, 3, 0, 4, 5, 6}));
}

TEST_F(PortableContainers, AFailureKeepsTheContentsAndStopsWhatFollows) {
  // Each operation needs a status of its own, as a shared error would stop the next one before it
  // tried.
  tStatus status, second, overflow, reserving;
  tBasicString text("old", status), reserved;
  tByteVector bytes(1, status);

  hosted::failAllocation(1, hosted::kFromThenOn);
  text.assign(std::string(200, 'x'), status);
  bytes.assign(std::vector<u8>(9, 1), second);
  text.reserveWithStatus(SIZE_MAX, overflow);
  reserved.reserveWithStatus(10, reserving);
  for (const tStatus& failed : {status, second, overflow, reserving}) EXPECT_EQ(failed.code, kOutOfMemory);
  EXPECT_TRUE(reserved.hasFailed());
  EXPECT_EQ(reserved.capacity(), 0u);
  EXPECT_EQ(status.line, 520u);
  EXPECT_EQ(overflow.line, 32u);

  // One more character would fit in the room already held, so it is the earlier failure that stops
  // this, not lack of space.
  text.appendRange("!", status);
  bytes.resize(2, status);
  EXPECT_EQ(text.view(), "old");
  EXPECT_TRUE(text.hasFailed());
  EXPECT_EQ(bytesOf(bytes), std::vector<u8>{0});
}

TEST_F(PortableContainers, APointerSlotIsAPoolCellThatFailsLikeAnyBlock) {
  tStatus status;
  void** slot = allocatePointerSlot(status);
  ASSERT_NE(slot, nullptr);
  *slot = &status;
  // The slot has no owner object; the caller returns it to the pool with the same tag.
  ExFreePoolWithTag(slot, kPortablePoolTag);

  hosted::failAllocation(1);
  EXPECT_EQ(allocatePointerSlot(status), nullptr);
  EXPECT_EQ(status.code, kOutOfMemory);
  EXPECT_STREQ(status.file, "memory");
  EXPECT_EQ(status.line, 520u);
  // Null again because status still holds the error from the call before.
  EXPECT_EQ(allocatePointerSlot(status), nullptr);
}

}  // namespace
}  // namespace nQelPellam100
