/*
 * Checks how descriptor entries are laid out in chunks and closed into a ring that the chip can
 * follow. The layout tests add entries with letters for addresses, close the list and read it back
 * from physical memory along its links, so that each chunk shows as a text. The list must be
 * initialized before it takes entries and closed before it is read; it may grow after that and be
 * closed again.
 */
#include "bus/dma/scatter_gather_list.h"

#include <string>

#include "platform/hosted/kernel/physical_memory.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

// Room for eight entries of 16 bytes, the first of which is the link to the next chunk.
constexpr u32 kSevenEntries = 128;

class ScatterGatherList : public tPlatformFixture {
 protected:
  void add(std::string_view letters) {
    for (const char letter : letters) list.addEntry(letter, 1, status);
  }

  std::vector<std::string> close(std::string_view letters) {
    add(letters);
    list.closeRing(status);
    EXPECT_EQ(status.code, kSuccess);
    return ring();
  }

  // Once round, as the chip reads it: a text for each chunk, with its entries' addresses as letters and a '!' for the
  // flag of a two-chunk ring.
  std::vector<std::string> ring() const {
    std::vector<std::string> chunks;
    const tDMADescriptor first = list.getDescriptor();
    tSglEntry link = {first.bytesInUse, 0, first.address};
    // The walk ends when a link leads back to the first chunk; the bound of 100 keeps a broken
    // ring from looping forever.
    do {
      EXPECT_EQ(link.address % 512, 0u);
      std::vector<tSglEntry> chunk(link.size / sizeof(tSglEntry));
      hosted::readPhysical(link.address, chunk.data(), link.size);
      link = chunk.at(0);
      std::string& text = chunks.emplace_back();
      for (const tSglEntry& entry : std::span(chunk).subspan(1)) text += static_cast<char>(entry.address);
      // In a ring of two chunks the flag belongs to the link of the second, the one that leads
      // back.
      if (link.flags != 0) text += link.flags == 0x40000000 ? '!' : '?';
    } while (link.address != first.address && chunks.size() < 100);
    EXPECT_EQ(link.size, first.bytesInUse);
    return chunks;
  }

  tStatus status;
  tDMAConfiguration configuration{tDMAConfiguration::tAddressing::k64Bit};
  tZorbelSgl list;
};

TEST_F(ScatterGatherList, ClosingRepeatsASingleChunkAndBalancesAShortLastOne) {
  // A list that fits into one chunk is repeated in whole copies over two: ABC goes in four times,
  // as a fifth copy would pass the 14 places. A longer list is spread evenly if its last chunk
  // would get three entries or fewer: 15 become 5, 5 and 5 instead of 7, 7 and 1, while 11 stay 7
  // and 4.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"A", {"AAAAAAA", "AAAAAAA!"}},
      {"ABC", {"ABCABCA", "BCABC!"}},
      {"ABCDE", {"ABCDEAB", "CDE!"}},
      {"ABCDEFG", {"ABCDEFG", "ABCDEFG!"}},
      {"ABCDEFGH", {"ABCD", "EFGH!"}},
      {"ABCDEFGHIJ", {"ABCDE", "FGHIJ!"}},
      {"ABCDEFGHIJK", {"ABCDEFG", "HIJK!"}},
      {"ABCDEFGHIJKLMNO", {"ABCDE", "FGHIJ", "KLMNO"}},
      {"ABCDEFGHIJKLMNOPQRSTUVWX", {"ABCDEF", "GHIJKL", "MNOPQR", "STUVWX"}},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", {"ABCDEFG", "HIJKLM", "NOPQRS", "TUVWXY", "Zabcde"}},
  };
  list.initialize(configuration, kSevenEntries, status);
  for (const auto& [letters, chunks] : cases) {
    list.reset();
    EXPECT_EQ(close(letters), chunks);
    EXPECT_EQ(close(""), chunks) << "closed a second time";
  }
}

TEST_F(ScatterGatherList, ClosingAgainCompactsWhatWasAddedSince) {
  list.initialize(configuration, kSevenEntries, status);
  close("ABCDEFGHIJKLMNO");
  // The balanced layout of 5, 5 and 5 must not remain as gaps: with four more entries the chunks
  // are filled up again, to 7, 7 and 5.
  EXPECT_THAT(close("PQRS"), ElementsAre("ABCDEFG", "HIJKLMN", "OPQRS"));

  list.reset();
  close("ABCDEFGH");
  EXPECT_THAT(close("IJKL"), ElementsAre("ABCDEFG", "HIJKL!"));
}

TEST_F(ScatterGatherList, GrowsOverSeveralStoresAndResetGivesThemBack) {
  list.initialize(configuration, kSevenEntries, status);
  const size_t resources = hosted::liveResourceCount();
  const u64 firstChunk = list.getDescriptor().address;

  // 140 entries fill 20 chunks exactly, so nothing is left to balance.
  EXPECT_EQ(close(std::string(20 * 7, 'A')), std::vector<std::string>(20, "AAAAAAA"));
  list.reset();
  EXPECT_EQ(hosted::liveResourceCount(), resources);
  EXPECT_EQ(list.getDescriptor().address, firstChunk);
}

TEST_F(ScatterGatherList, RefusesWhatTheChipCouldNotFollow) {
  const auto takeCode = [&] { return std::exchange(status, {}).code; };
  add("A");
  EXPECT_EQ(takeCode(), kNotConfigured);

  list.initialize(configuration, kSevenEntries, status);
  EXPECT_EQ(list.addEntry(0x1000, 0, status), nullptr);
  EXPECT_EQ(takeCode(), kInvalidParameter);
  list.closeRing(status);
  EXPECT_EQ(takeCode(), kInvalidParameter);

  // 24 bytes hold a single entry, which the link takes, so there is no place for data.
  list.initialize(configuration, 24, status);
  add("A");
  EXPECT_EQ(takeCode(), kOutOfMemory);
}

TEST_F(ScatterGatherList, AnyFailedAllocationIsReportedAndLeaksNothing) {
  configuration.setAddressing(tDMAConfiguration::tAddressing::k32Bit);
  for (const u32 pages : {1, 20}) {
    tMemoryBlock client;
    client.allocate(pages * kPageSize, 0, kPageSize, status);
    // The map, the list and the status are built inside the call, so each attempt starts afresh
    // and gives back what it got before the next.
    const size_t failures = failEachAllocation([&] {
      tStatus2 outcome;
      tDirectDMAMap map(configuration);
      tZorbelSgl ring;
      withRecord(outcome, [&](tStatus& record) {
        ring.initialize(configuration, 48, record);
        map.map(client, 0, client.getSize(), tDMADirection::kFromDevice, record);
      });
      ring.buildRing(map, outcome);
      EXPECT_THAT(outcome.getCode(), testing::AnyOf(kSuccess, kOutOfMemory));
      return outcome.isSuccess();
    });
    EXPECT_GT(failures, 10u);
  }
}

}  // namespace
}  // namespace nQelPellam100
