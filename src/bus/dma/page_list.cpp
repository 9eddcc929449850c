#include "bus/dma/page_list.h"

#include "frame/device_codes.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tkrx9pagelist";

void tKRX9PageList::allocate(u64 length, u32 flags, tStatus2& status) {
  if (!block_.isEmpty()) setTStatus2(status, kPagesAlreadyAllocated, {kSource, 45});
  if (status.isFatal()) return;
  withRecord(status, [&](tStatus& record) { block_.allocate(length, flags | kZeroedMemory, kPageSize, record); });
  if (status.isNotFatal()) length_ = length;
}

void* tKRX9PageList::getSystemAddress(tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (systemAddress_ == nullptr) {
    systemAddress_ =
        withRecord(status, [&](tStatus& record) { return block_.mapMdl(0, block_.getSize(), mapping_, record); });
  }
  return systemAddress_;
}

void tKRX9PageList::free() {
  block_.unmapMdl(mapping_);
  systemAddress_ = nullptr;
  length_ = 0;
  block_.free();
}

}  // namespace nQelPellam100
