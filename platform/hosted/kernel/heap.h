#pragma once

#include <string>

#include "platform/hosted/kernel/verifier.h"

namespace hosted {

/// Larger requests fail, so that a size taken from bad input cannot exhaust the machine.
inline constexpr size_t kLargestAllocation = size_t{64} << 20;

/// Lowers that limit for blocks until the next reset, for a fuzzer that would spend its time filling large ones.
void limitBlockSize(size_t bytes);

/// The largest block asked for since the last reset, granted or not, so that a test can show what a request made the
/// module reserve; and the start of a new such measurement.
size_t largestBlockRequested();
void forgetLargestBlockRequested();

/// What memory holds that nobody has written yet.
inline constexpr u8 kUninitialisedByte = 0xA5;

/// The tracked, fallible memory behind both the pool and the platform allocator.
void* allocateBlock(tResourceKind kind, const std::string& description, size_t size);
void freeBlock(void* block, const std::string& description);

}  // namespace hosted
