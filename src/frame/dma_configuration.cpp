/*
 * Allocates and frees DMA memory, turning the device's addressing width and segment limit into
 * arguments for tMemoryBlock.
 */
#include "frame/dma_configuration.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tDMAConfiguration";

void tDMAConfiguration::allocate(tMemoryBlock& block, u64 length, u32 flags, u32 alignment, tStatus& status) {
  if (addressing_ == tAddressing::kNotSet) status.set(kUnsupportedOperation, {kSource, __LINE__});
  // Added to the caller's flags only for 32-bit addressing; 64-bit leaves them as they are.
  if (addressing_ == tAddressing::k32Bit) flags |= kMemoryBelow4Gb;
  // Without a device record, segments have no limit.
  const u32 maximumSegment = device_ != nullptr ? device_->maximumSegment : tMemoryBlock::kUnlimitedSegment;
  block.allocateLimited(length, flags, alignment, maximumSegment, status);
}

void tDMAConfiguration::release(tMemoryBlock& block) { block.free(); }

}  // namespace nQelPellam100
