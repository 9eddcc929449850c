#include "bus/status_push/user_memory_handle.h"

#include <qel/hrt/thread.h>

#include "frame/device_codes.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tKRX9UserMemoryHandle";

/// A live mapping, with a reference of its own to the pages. It must be destroyed in its process.
class tKRX9UserMemoryHandle::tMapping final : public iProcessExitAction {
 public:
  explicit tMapping(const tMemoryBlock& block)
      : block_(block),
        address_(MmMapLockedPagesSpecifyCache(block.getMdl(), kUserMode, kCached, nullptr, false,
                                              kNormalPagePriority | kMappingNoExecute)) {}
  ~tMapping() override {
    if (address_ != nullptr) MmUnmapLockedPages(address_, block_.getMdl());
  }

  void* getAddress() const { return address_; }
  bool belongsToCaller() const { return process_ == tProcessUtility::getCurrentProcessId(); }

  /// Leaves the mapping to the end of its process.
  static void orphan(tOwned<tMapping> mapping) {
    const u32 process = mapping->process_;
    tProcessUtility::runAtExit(process, *mapping.release());
  }

 private:
  void processEnded() override { const tOwned<tMapping> self(this); }

  const tMemoryBlock block_;
  const u32 process_ = tProcessUtility::getCurrentProcessId();
  void* const address_;
};

tKRX9UserMemoryHandle::tKRX9UserMemoryHandle() = default;

tKRX9UserMemoryHandle::~tKRX9UserMemoryHandle() {
  if (mapping_ != nullptr && !mapping_->belongsToCaller()) tMapping::orphan(std::move(mapping_));
}

void tKRX9UserMemoryHandle::copyMemoryBlockRef(const tMemoryBlock& source, tStatus2& status) {
  if (status.isNotFatal()) block_ = source;
}

void* tKRX9UserMemoryHandle::map(tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (mapping_ != nullptr) {
    if (!mapping_->belongsToCaller()) setTStatus2(status, kMappedByOtherProcess, {kSource, __LINE__});
  } else if (getSize() == 0) {
    setTStatus2(status, kNoPagesToMap, {kSource, __LINE__});
  } else {
    mapping_ = tryMake<tMapping>(block_);
    if (mapping_ == nullptr || mapping_->getAddress() == nullptr) {
      mapping_.reset();
      setTStatus2(status, kUserMappingFailed, {kSource, __LINE__});
    }
  }
  return status.isFatal() ? nullptr : mapping_->getAddress();
}

bool tKRX9UserMemoryHandle::unmap(tStatus2& status) {
  if (status.isFatal()) return false;
  if (mapping_ != nullptr && mapping_->belongsToCaller()) mapping_.reset();
  return mapping_ == nullptr;
}

}  // namespace nQelPellam100
