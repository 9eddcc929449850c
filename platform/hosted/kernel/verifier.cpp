#include "platform/hosted/kernel/verifier.h"

#include <qel/hrt/halt.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/hosted/kernel/footprint.h"
#include "platform/hosted/kernel/releases.h"

namespace hosted {
namespace {

struct tResource {
  std::string description;
  size_t bytes;
  u64 serial;
  u64 request;  // the allocation count when it was granted
  bool forgotten = false;
};

struct tFailurePlan {
  u64 countdown = 0;  // 0: nothing is to fail
  tFailureSpan span = kOnce;
  u32 kinds = 0;
  bool struck = false;
};

struct tVerifier {
  std::mutex mutex;
  bool collecting = false;
  std::vector<std::string> violations;
  // A multimap, because one address can be live under several descriptions at once.
  std::unordered_multimap<const void*, tResource> resources;
  u64 serial = 0;
  u64 requests = 0;
  tFailurePlan plan;
  std::vector<void (*)()> resetHooks;
  tReleaseWatcher releaseWatcher;
};

// Built on the first call, so a tResetHook in another file can register during static
// initialisation, whatever the order of the files.
tVerifier& verifier() { return immortal<tVerifier>(); }

}  // namespace

void reportViolation(const std::string& what) {
  std::lock_guard lock(verifier().mutex);
  if (!verifier().collecting) ssHalt(what.c_str());
  verifier().violations.push_back(what);
}

void collectViolations(bool collect) {
  std::lock_guard lock(verifier().mutex);
  verifier().collecting = collect;
}

std::vector<std::string> takeViolations() {
  std::lock_guard lock(verifier().mutex);
  return std::exchange(verifier().violations, {});
}

void failAllocation(u64 n, tFailureSpan span, u32 kinds) {
  std::lock_guard lock(verifier().mutex);
  // Replacing the whole plan also clears struck, so stopFailingAllocations answers for the latest
  // plan alone.
  verifier().plan = {n, span, kinds};
}

bool stopFailingAllocations() {
  std::lock_guard lock(verifier().mutex);
  return std::exchange(verifier().plan, {}).struck;
}

u64 allocationCount() {
  std::lock_guard lock(verifier().mutex);
  return verifier().requests;
}

bool mayAllocate(tResourceKind kind) {
  std::lock_guard lock(verifier().mutex);
  ++verifier().requests;
  tFailurePlan& plan = verifier().plan;
  // The order of the tests matters: a request of another kind must not reach the decrement. With n
  // = 2 and kFromThenOn the first matching request takes countdown from 2 to 1 and passes, the
  // second takes it to 0 and fails, and setting it back to 1 makes the later ones fail too. With
  // kOnce it stays at 0, which means no plan.
  if (plan.countdown == 0 || (plan.kinds & kind) == 0 || --plan.countdown != 0) return true;
  plan.struck = true;
  if (plan.span == kFromThenOn) plan.countdown = 1;
  return false;
}

size_t liveResourceCount() {
  std::lock_guard lock(verifier().mutex);
  return std::ranges::count_if(verifier().resources, [](const auto& entry) { return !entry.second.forgotten; });
}

size_t liveResourceCount(const std::string& description) {
  std::lock_guard lock(verifier().mutex);
  return std::ranges::count_if(verifier().resources, [&](const auto& entry) {
    return !entry.second.forgotten && entry.second.description == description;
  });
}

size_t liveBlockBytes() {
  std::lock_guard lock(verifier().mutex);
  size_t bytes = 0;
  for (const auto& [address, resource] : verifier().resources) {
    if (!resource.forgotten && resource.description.find(" block") != std::string::npos) bytes += resource.bytes;
  }
  return bytes;
}

namespace {

// Gives for example "pool block 'tamb' of 64 bytes (request 7)"; a size of 0 leaves the byte part
// out.
std::string lineOf(const tResource& resource) {
  const std::string size = resource.bytes != 0 ? " of " + std::to_string(resource.bytes) + " bytes" : "";
  return resource.description + size + " (request " + std::to_string(resource.request) + ")";
}

}  // namespace

std::vector<std::string> liveResources() {
  std::lock_guard lock(verifier().mutex);
  // The multimap is not ordered by age, so the serials sort the entries. The pointers stay valid
  // because the lock is held until the lines are built.
  std::map<u64, const tResource*> byAge;
  for (const auto& [address, resource] : verifier().resources) {
    if (!resource.forgotten) byAge[resource.serial] = &resource;
  }
  std::vector<std::string> lines;
  for (const auto& [serial, resource] : byAge) lines.push_back(lineOf(*resource));
  return lines;
}

void watchReleases(tReleaseWatcher watcher) {
  std::lock_guard lock(verifier().mutex);
  verifier().releaseWatcher = std::move(watcher);
}

void trackResource(const void* address, const std::string& description, size_t bytes) {
  std::lock_guard lock(verifier().mutex);
  verifier().resources.emplace(address, tResource{description, bytes, ++verifier().serial, verifier().requests});
}

bool untrackResource(const void* address, const std::string& description) {
  {
    std::unique_lock lock(verifier().mutex);
    const auto [first, last] = verifier().resources.equal_range(address);
    const auto found = std::find_if(first, last, [&](auto& entry) { return entry.second.description == description; });
    if (found != last) {
      // A resource forgotten by reset is still erased, but the empty line keeps the watcher from
      // hearing of it.
      const std::string line = found->second.forgotten ? "" : lineOf(found->second);
      verifier().resources.erase(found);
      // Copied here and called after the unlock, so the watcher may call back into the verifier
      // without a deadlock.
      const tReleaseWatcher watcher = verifier().releaseWatcher;
      lock.unlock();
      if (watcher && !line.empty()) watcher(line);
      return true;
    }
  }
  reportViolation("release of a " + description + " that is not live: released twice, or never obtained as one");
  return false;
}

tResetHook::tResetHook(void (*reset)()) { verifier().resetHooks.push_back(reset); }

void reset() {
  // Runs before the lock is taken, so that a hook can release resources, which locks the mutex
  // itself.
  for (const auto hook : verifier().resetHooks) hook();
  std::lock_guard lock(verifier().mutex);
  // They no longer count as leaks, but their owners may still give them back.
  for (auto& [address, resource] : verifier().resources) resource.forgotten = true;
  verifier().violations.clear();
  verifier().requests = 0;
  verifier().plan = {};
  verifier().releaseWatcher = nullptr;
}

}  // namespace hosted
