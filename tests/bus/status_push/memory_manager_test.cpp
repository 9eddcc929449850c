/*
 * Exercises the manager that lists registers for the endpoint to push into host memory, one area
 * per channel. Tests list registers, enable a channel, let the model endpoint push, and then
 * compare the buffer words and the recorded register writes. By default there are 11 channels of
 * 64 bytes, and an area holds a count, the pushed word, the listed registers and the count again.
 */
#include "bus/status_push/memory_manager.h"

#include "model/controller/endpoint.h"
#include "tests/support/bus_fixture.h"

namespace nQelPellam100 {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class StatusPush : public tBusFixture {
 protected:
  tStatusPushMemoryManager& push() { return *bus->getStatusPushManager(status); }

  void reopenWith(u8 channels, u8 entries) {
    // The endpoint's claims must be in place before the bus opens. Clearing the record afterwards
    // leaves just the writes that the test itself causes.
    endpoint.channelCount = channels;
    endpoint.entriesPerChannel = entries;
    open();
    board.clearRecord();
  }

  std::vector<u32> buffer(u32 firstWord, u32 count) {
    const u32* words = static_cast<u32*>(pushPages.getSystemAddress(status)) + firstWord;
    return {words, words + count};
  }

  // Returns the code and resets the status in one step, so that an expected error does not carry
  // over into the next call.
  i32 takeCode() { return std::exchange(status, {}).getCode(); }

  model::tEndpoint& endpoint = board.get<model::tEndpoint>();
};

TEST_F(StatusPush, ListedRegistersArriveInTheChannelsArea) {
  board.stick(0x20544, 0xFFFFFFFF, 0x89ABCDEF);
  board.stick(0x20548, 0xFFFFFFFF, 0x12345678);
  push().addRegister(6, kPush32Bits, 0x544, status);
  push().addRegister(6, kPush16Bits, 0x548, status);
  push().addRegister(6, kEndOfPushList, 0, status);
  push().fillChannel(6, 9, status);
  EXPECT_EQ(push().getChannelOffset(6, status), 6 * 64u);
  // The window starts one word before the area and ends one after it. Two listed registers make
  // five words to fill, and the zeros on both sides show that the neighbours are untouched.
  EXPECT_THAT(buffer(6 * 16 - 1, 7), ElementsAre(0, 9, 9, 9, 9, 9, 0));

  push().enableChannel(6, status);
  // Channel 6 has its list at 0x2400 + 6 * 0x20 and its control at 0x2080 + 6 * 4. The endpoint is
  // switched on first; then the channel is written 2 and finally 1.
  EXPECT_THAT(controllerWrites(), ElementsAre(W32(0x24C0, 0xC0000544), W32(0x24C4, 0x80000548), W32(0x24C8, 0),
                                              W32(0x2004, 1), W32(0x2098, 2), W32(0x2098, 1)));
  endpoint.push(6, 0x51);
  endpoint.push(6, 0x52);
  std::array<u32, 5> words{};
  push().readSnapshot(6, words, status);
  // Two pushes give the count 2 at both ends, and the 16-bit entry keeps the low half of
  // 0x12345678.
  EXPECT_THAT(words, ElementsAre(2, 0x52, 0x89ABCDEF, 0x5678, 2));
  EXPECT_EQ(u32{*push().getChannelData(6, status)}, 0x52u);
  EXPECT_EQ(u32{*push().getChannelTail(6, status)}, 2u);

  endpoint.tearPushes = true;
  endpoint.push(6);
  push().readSnapshot(6, words, status);
  EXPECT_EQ(takeCode(), kHardwareTimeout);
}

TEST_F(StatusPush, TheEndpointIsOnExactlyWhileAChannelIs) {
  // Channel 3 was never on, so this writes nothing. The endpoint gets a 1 when the first channel
  // goes on and a 2 when the last goes off; closing the bus supplies the final 2 for channel 2.
  push().disableChannel(3, status);
  push().enableChannel(0, status);
  push().enableChannel(1, status);
  push().disableChannel(0, status);
  EXPECT_TRUE(endpoint.isPushing(1));
  push().disableChannel(1, status);
  push().enableChannel(2, status);
  close();
  EXPECT_THAT(board.writesTo(0x22004), ElementsAre(1, 2, 1, 2));
}

TEST_F(StatusPush, ADisabledChannelListsItsRegistersAfresh) {
  push().addRegister(2, kPush32Bits, 0x544, status);
  push().addRegister(2, kPush32Bits, 0x548, status);
  push().enableChannel(2, status);
  push().disableChannel(2, status);
  board.clearRecord();

  push().addRegister(2, kPush16Bits, 0x54C, status);
  // The new register takes the first slot of the list, 0x2400 + 2 * 0x20. The tail follows the
  // count, the word and one entry, hence + 3; counting the two old entries as well would give + 5.
  EXPECT_THAT(controllerWrites(), ElementsAre(W32(0x2440, 0x8000054C)));
  const volatile u32* const start = static_cast<u32*>(pushPages.getSystemAddress(status));
  EXPECT_EQ(push().getChannelTail(2, status) - start, 2 * 16 + 3);
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(StatusPush, RefusesBusyFullAndUnknownChannels) {
  // Eight registers fill the list, and the end mark is still accepted after them. A ninth register
  // is what fails below.
  for (u16 n = 0; n < 8; ++n) push().addRegister(0, kPush32Bits, n, status);
  push().addRegister(0, kEndOfPushList, 0, status);
  push().enableChannel(1, status);
  ASSERT_EQ(takeCode(), kSuccess);
  board.clearRecord();

  const std::pair<i32, std::function<void()>> cases[] = {
      {kBadCount, [&] { push().addRegister(0, kPush32Bits, 0, status); }},
      {kResourceBusy, [&] { push().enableChannel(1, status); }},
      {kResourceBusy, [&] { push().addRegister(1, kEndOfPushList, 0, status); }},
      {kResourceBusy, [&] { push().fillChannel(1, 0, status); }},
      {kBadSelector, [&] { push().enableChannel(11, status); }},
      {kBadSelector, [&] { push().disableChannel(11, status); }},
      {kBadSelector, [&] { push().addRegister(11, kPush32Bits, 0, status); }},
      {kBadSelector, [&] { push().getChannelTail(11, status); }},
      {kBadSelector, [&] { push().readSnapshot(11, {}, status); }},
  };
  for (const auto& [code, operation] : cases) {
    operation();
    EXPECT_STREQ(status.getFile(), "tstatuspushmemorymanager");
    EXPECT_EQ(takeCode(), code);
  }
  EXPECT_THAT(board.writes(), IsEmpty());
}

TEST_F(StatusPush, AChannelThatStaysBusyIsNotStartedButCountsAsEnabled) {
  endpoint.stuckBusy = true;
  const hosted::tTime start = hosted::now();
  push().enableChannel(4, status);
  EXPECT_EQ(takeCode(), kHardwareTimeout);
  // The wait for a busy channel gives up after about one second on the hosted clock.
  EXPECT_THAT(hosted::now() - start, testing::AllOf(testing::Ge(1s), testing::Lt(1100ms)));

  push().enableChannel(4, status);
  EXPECT_EQ(takeCode(), kResourceBusy);
  push().disableChannel(4, status);
  // One 2 comes from the failed start and one from the disable. The 1 that would start the channel
  // is never written.
  EXPECT_THAT(board.writesTo(0x22090), ElementsAre(2, 2));
}

TEST_F(StatusPush, StaysWithinItsRegistersAndAreasWhateverTheEndpointClaims) {
  reopenWith(40, 8);
  push().enableChannel(16, status);
  EXPECT_EQ(takeCode(), kBadSelector);
  push().addRegister(16, kPush32Bits, 0, status);
  EXPECT_EQ(takeCode(), kBadSelector);
  // Channel 16 has an area of its own but no registers: 8 entries give a stride of 16 words, and nothing was counted.
  const volatile u32* const start = static_cast<u32*>(pushPages.getSystemAddress(status));
  EXPECT_EQ(push().getChannelData(16, status) - start, 16 * 16 + 1);
  EXPECT_EQ(push().getChannelTail(16, status) - start, 16 * 16 + 2);
  EXPECT_EQ(takeCode(), kSuccess);
  push().disableChannel(39, status);
  EXPECT_THAT(board.writes(), IsEmpty());

  reopenWith(4, 1);
  push().fillChannel(1, 9, status);
  // One entry per channel gives areas of two words, so channel 1 owns words 2 and 3. The fill must
  // stop there, since word 4 belongs to channel 2.
  EXPECT_THAT(buffer(1, 4), ElementsAre(0, 9, 9, 0));
}

using StatusPushThreaded = StatusPush;

TEST_F(StatusPushThreaded, TwoTasksTurnTheirOwnChannelsOnAndOff) {
  // Fetched before the second thread starts, because push() uses the fixture's status. Each task
  // also has a status of its own.
  tStatusPushMemoryManager& manager = push();
  const auto cycle = [&](u32 channel) {
    tStatus2 own;
    for (int round = 0; round < 200; ++round) {
      manager.enableChannel(channel, own);
      manager.disableChannel(channel, own);
    }
    EXPECT_EQ(own.getCode(), kSuccess);
  };
  {
    // The inner block ends the second thread before the checks below look at the endpoint.
    hosted::tThread other([&] { cycle(1); });
    cycle(2);
  }
  EXPECT_FALSE(endpoint.isPushing(1));
  EXPECT_FALSE(endpoint.isPushing(2));
}

}  // namespace
}  // namespace nQelPellam100
