/*
 * Hands out tracked memory filled with a marker byte, refusing requests above an adjustable limit,
 * and records the largest size asked for.
 */
#include "platform/hosted/kernel/heap.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace hosted {
namespace {

size_t largestBlock = kLargestAllocation;
std::atomic<size_t> largestRequest = 0;
const tResetHook kReset([] {
  largestBlock = kLargestAllocation;
  largestRequest = 0;
});

}  // namespace

void limitBlockSize(size_t bytes) { largestBlock = bytes; }

size_t largestBlockRequested() { return largestRequest; }

void forgetLargestBlockRequested() { largestRequest = 0; }

void* allocateBlock(tResourceKind kind, const std::string& description, size_t size) {
  // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once
  // another thread has stored something at least as large.
  for (size_t seen = largestRequest; size > seen && !largestRequest.compare_exchange_weak(seen, size);) {
  }
  if (!mayAllocate(kind) || size > largestBlock) return nullptr;
  // A request for zero bytes still gets a block of its own, because malloc(0) may return null.
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) return nullptr;
  std::memset(block, kUninitialisedByte, size);
  trackResource(block, description, size);
  return block;
}

void freeBlock(void* block, const std::string& description) {
  if (untrackResource(block, description)) std::free(block);
}

}  // namespace hosted
