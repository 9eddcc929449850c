/*
 * Answers each accepted request with an allocated block that keeps the call's arguments beside an
 * empty topography and a table of blank component records. The block's address serves as the
 * handle, which the caller hands back to the matching clean-up. A list guarded by a mutex holds
 * the blocks not yet cleaned up; inflate adds to it, cleanUp removes from it, and
 * liveDecompressions copies the arguments out of it.
 */
#include <qel/hrt/memory.h>
#include "platform/hosted/status/report.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/hosted/kernel/verifier.h"
#include "platform/hosted/routing/routing.h"

template struct nQelLisk100::tClassWord<nQelWendel210::iTopography>;
template struct nQelLisk100::tClassWord<nQelWendel230::iReferenceCountingTopography>;

// Complete but empty, so that tInflated can hold one by value and its address can be given out.
struct nQelWendel210::tTopographyInformation {};

namespace nQelWendel230 {
namespace {

using namespace nQelWendel210;

constexpr size_t kComponentRecords = 128;
constexpr u8 kStreamHeader[] = {0x78, 0xDA};

struct tInflated {
  // The spans in here refer to the caller's stream, dictionary and names, which must stay valid
  // for as long as the arguments are read.
  hosted::tDecompression arguments;
  tTopographyInformation topography;
  std::array<tComponentConfigurationNode, kComponentRecords> components;
};

std::mutex mutex;
std::vector<const tInflated*> live;
// The hook empties the list without freeing the blocks; a handle from before it ran is no longer
// live for cleanUp.
const hosted::tResetHook forget([] { live.clear(); });

tInflated* inflate(const hosted::tDecompression& arguments, void*& handle, i32& status) {
  // The size is tested first because first(2) on a shorter span is undefined.
  if (arguments.stream.size() < 2 || !std::ranges::equal(arguments.stream.first(2), kStreamHeader)) {
    hosted::setWord(status, kBadDataSize);
  }
  // With an error in the status nothing is allocated, and the handle and the list stay as they
  // were.
  void* block = status < 0 ? nullptr : _memNewUsingCRT(sizeof(tInflated), kContainerAllocation, &status);
  if (block == nullptr) return nullptr;
  // Members not named in the braces are value-initialized, which is what makes the component
  // records blank.
  auto* inflated = ::new (block) tInflated{arguments};
  handle = inflated;
  const std::scoped_lock lock(mutex);
  live.push_back(inflated);
  return inflated;
}

template <class tResult>
void cleanUp(tResult*& result, void*& handle, const i32& status) {
  if (status < 0) return;
  const std::scoped_lock lock(mutex);
  // The handle is looked up before anything is freed, so a second clean-up or a foreign handle
  // becomes a reported violation, not a double free.
  if (std::erase(live, handle) == 0) return hosted::reportViolation("clean-up of a decompression that is not live");
  _memDelete(std::exchange(handle, nullptr));
  result = nullptr;
}

}  // namespace

const tTopographyInformation* tDecompressor::decompressTopography(
    const tSSVersion& generatorVersion, u32 inflatedLength, const u8* stream, u32 streamLength, const u32* dictionary,
    u32 dictionaryCount, const char* const* terminalSetNames, void*& handle, i32& status) {
  tInflated* inflated = inflate({generatorVersion,
                                 inflatedLength,
                                 {stream, streamLength},
                                 {dictionary, dictionaryCount},
                                 {terminalSetNames, kTerminalSetCount}},
                                handle, status);
  return inflated != nullptr ? &inflated->topography : nullptr;
}

void tDecompressor::cleanupTopographyDecompression(const tTopographyInformation*& information, void*& handle,
                                                   i32& status) {
  cleanUp(information, handle, status);
}

tComponentConfigurationNode* tDecompressor::decompressComponents(const tSSVersion& generatorVersion, u32 inflatedLength,
                                                                 const u8* stream, u32 streamLength,
                                                                 const u32* dictionary, u32 dictionaryCount,
                                                                 void*& handle, tStatus2& status) {
  tInflated* inflated = inflate(
      {generatorVersion, inflatedLength, {stream, streamLength}, {dictionary, dictionaryCount}}, handle, status.word());
  // The table has kComponentRecords records, whatever inflated length was asked for.
  return inflated != nullptr ? inflated->components.data() : nullptr;
}

void tDecompressor::cleanupComponentDecompression(tComponentConfigurationNode*& nodes, void*& handle,
                                                  tStatus2& status) {
  cleanUp(nodes, handle, status.word());
}

}  // namespace nQelWendel230

std::vector<hosted::tDecompression> hosted::liveDecompressions() {
  const std::scoped_lock lock(nQelWendel230::mutex);
  std::vector<tDecompression> result;
  for (const auto* inflated : nQelWendel230::live) result.push_back(inflated->arguments);
  return result;
}
