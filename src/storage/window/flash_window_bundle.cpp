#include "storage/window/flash_window_bundle.h"

namespace nQelPellam100 {

namespace {
constexpr char kSource[] = "tFlashWindowMemory";
}  // namespace
namespace {

/// An empty sequence has no storage, but the window refuses a null buffer whatever the length.
auto* bufferOf(auto& data, u8& spare) { return data.empty() ? &spare : data.data(); }

template <class tOperation>
void viaRecord(tStatus2& status, tOperation operation) {
  if (status.isNotFatal()) withRecord(status, operation);
}

template <class T, class... tArguments>
tOwned<T> buildPart(tStatus2& status, tArguments&... arguments) {
  if (status.isFatal()) return nullptr;
  tOwned<T> part = withRecord(status, [&](tStatus& record) { return tryMake<T>(arguments..., record); });
  if (!part) setStatusCode(status, kMemoryFull);
  return part;
}

}  // namespace

void tFlashWindowMemory::flushRange(u32 address, u32 count, u32 force, tStatus2& status) {
  viaRecord(status, [&](tStatus& record) { window_.commit(address, count, force == kForce, record); });
}

void tFlashWindowMemory::flushAll(u32 force, tStatus2& status) { flushRange(0, getSize(status), force, status); }

void tFlashWindowMemory::setBytes(u32 address, const tSequence<u8>& data, tStatus2& status) {
  u8 spare = 0;
  viaRecord(status, [&](tStatus& record) { window_.write(bufferOf(data, spare), address, data.size(), record); });
}

void tFlashWindowMemory::writeBytes(u32 address, const tSequence<u8>& data, u32 force, tStatus2& status) {
  u8 spare = 0;
  viaRecord(status, [&](tStatus& record) {
    window_.writeThrough(bufferOf(data, spare), address, data.size(), force == kForce, record);
  });
}

void tFlashWindowMemory::fetch(tRead read, u32 address, u32 count, tSequence<u8>& data, tStatus2& status) {
  if (status.isFatal()) return;
  // The count is the tool's word: nothing is reserved for a range that the window refuses.
  data.resize(fitsWithin(address, count, window_.getSize()) ? count : 0);
  reportFailure(data, status, {kSource, __LINE__});
  u8 spare = 0;
  viaRecord(status, [&](tStatus& record) { (window_.*read)(address, count, bufferOf(data, spare), record); });
}

void tFlashWindowMemory::getBytes(u32 address, u32 count, tSequence<u8>& data, tStatus2& status) {
  fetch(&iDeviceWindow::read, address, count, data, status);
}

void tFlashWindowMemory::readBytes(u32 address, u32 count, tSequence<u8>& data, tStatus2& status) {
  fetch(&iDeviceWindow::readThrough, address, count, data, status);
}

u32 tFlashWindowMemory::getSize(tStatus2& status) { return status.isFatal() ? 0 : static_cast<u32>(window_.getSize()); }

void tFlashWindowBundle::build(iEEPROMDevice& device, u32 size, tStatus2& status) {
  if (status.isFatal()) return;
  teardown();
  controller_ = buildPart<tEEPROMFlashController>(status, device, size);
  if (status.isFatal()) return;
  window_ = buildPart<tFlashWindow>(status, *controller_);
  if (status.isFatal()) return;
  memory_ = make<tFlashWindowMemory>(status, *window_);
}

void tFlashWindowBundle::teardown() {
  memory_.reset();
  window_.reset();
  controller_.reset();
}

}  // namespace nQelPellam100
