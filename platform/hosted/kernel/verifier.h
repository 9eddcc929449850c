#pragma once

#include <qel/types.h>

#include <string>
#include <vector>

/// The controls of the stand-ins, for whoever hosts the module.
namespace hosted {

// Violations: breaches of the rules that a kernel would punish.

/// Ends the process unless violations are being collected.
void reportViolation(const std::string& what);
void collectViolations(bool collect);
std::vector<std::string> takeViolations();

// Resources: whatever can run out and has to be given back.

enum tResourceKind : u32 {
  kAllocatorBlock = 1 << 0,
  kPoolBlock = 1 << 1,
  kSyncObject = 1 << 2,
  kPhysicalPages = 1 << 3,
  kSystemMapping = 1 << 4,
  kUserMapping = 1 << 5,
  kIoMapping = 1 << 6,
  kThread = 1 << 7,
  kAnyResource = 0xFF,
};

enum tFailureSpan { kOnce, kFromThenOn };

/// Makes the n-th request from now (1 is the next) for one of these kinds of resource fail.
void failAllocation(u64 n, tFailureSpan span = kOnce, u32 kinds = kAnyResource);
/// Ends that; true when a request did fail.
bool stopFailingAllocations();
/// All requests since the last reset, granted or not.
u64 allocationCount();

/// How many resources have not been given back, in all or of one description such as "pool block 'tamb'".
size_t liveResourceCount();
size_t liveResourceCount(const std::string& description);
/// One line for each of them, oldest first.
std::vector<std::string> liveResources();

// For the stand-ins themselves.

/// Counts a request; false when it has to fail.
bool mayAllocate(tResourceKind kind);
/// A resource is known by its address and its description.
void trackResource(const void* address, const std::string& description, size_t bytes = 0);
/// Reports a violation and answers false when no such resource is live.
bool untrackResource(const void* address, const std::string& description);

/// Registers, at load of the stand-ins, how one of them returns to its initial state.
struct tResetHook {
  explicit tResetHook(void (*reset)());
};

/// Returns every stand-in to its initial state, and forgets the live resources.
void reset();

/// The one instance of a stand-in's state. It is never destroyed, so that static destructors can still call in.
template <class T>
T& immortal() {
  static T& instance = *new T;
  return instance;
}

}  // namespace hosted
