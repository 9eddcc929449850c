#include "bus/register_space.h"

#include <qel/hrt/memory.h>
#include <qel/kernel/memory_manager.h>

#include "frame/memory_block.h"
#include "frame/status_record.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tRegisterSpace";

constexpr u32 kSimulatedAlignment = 16;

}  // namespace

void tRegisterSpace::map(iDevice& node, u32 length, bool simulated, tStatus2& status) {
  if (status.isFatal()) return;
  unmap();
  node_ = &node;
  simulated_ = simulated;
  length_ = length;

  platformDevice_ = node.acquirePlatformDevice(&status.word());
  if (platformDevice_ != nullptr && simulated) {
    simulatedMemory_.allocate(length, &status.word(), kObjectAllocation, kSimulatedAlignment);
    base_ = static_cast<u8*>(simulatedMemory_.getPageLockedPointer(&status.word()));
    address_ = reinterpret_cast<std::uintptr_t>(base_);
  } else if (platformDevice_ != nullptr) {
    address_ = platformDevice_->getAddress(iPlatformDevice::kRegisterBar, iPlatformDevice::kMemorySpace,
                                           iPlatformDevice::kPhysicalAddress, &status.word());
    base_ = static_cast<u8*>(
        withRecord(status, [&](tStatus& record) { return mapDeviceMemoryWindowToProcess(address_, length, record); }));
  }

  if (base_ == nullptr || address_ == 0 || status.isFatal()) {
    unmap();
    setTStatus2(status, kMemoryFull, {kSource, __LINE__});
  }
}

void tRegisterSpace::unmap() {
  if (simulated_) {
    simulatedMemory_.free();
  } else if (base_ != nullptr) {
    MmUnmapIoSpace(base_, length_);
  }
  address_ = 0;
  base_ = nullptr;
  length_ = 0;
  if (platformDevice_ != nullptr) node_->releasePlatformDevice(platformDevice_, nullptr);
}

}  // namespace nQelPellam100
