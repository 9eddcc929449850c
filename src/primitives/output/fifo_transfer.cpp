/*
 * Moves scans from the caller's buffer into the output FIFO by polling. A write checks the whole
 * request first, then sends scan by scan, and asks between the pieces whether time, status and
 * abort flag let it go on. A commit clears an earlier abort and a start resets the count of a
 * finite generation, so both belong before the writes of a new run.
 */
#include "primitives/output/fifo_transfer.h"

namespace nQelVarnel100 {
namespace {

using tTransfer = tOutputFIFOTransferPrimitive;

constexpr char kSource[] = "tOutputFIFOTransferPrimitive";

}  // namespace

void tTransfer::setTimingController(tKRX9OutputTimingControllerPrimitive* controller, tStatus2& status) {
  if (status.isNotFatal()) fifo_ = controller != nullptr ? &controller->getFIFO() : nullptr;
}

void tTransfer::commit(tStatus2& status) {
  if (status.isNotFatal()) abortRequested_ = false;
}

void tTransfer::start(tStatus2& status) {
  if (status.isFatal()) return;
  scansWritten_ = 0;
  finished_ = false;
}

void tTransfer::arm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 81}); }

void tTransfer::stop(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 101}); }

void tTransfer::disarm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 109}); }

u32 tTransfer::write(u32 scans, u32 timeoutMs, const void* data, u32 dataSize, tStatus2& status) {
  if (status.isFatal() || scans == 0) return 0;
  checkRequest(scans, dataSize, status);
  if (status.isFatal()) return 0;

  tPreciseTimer timer({timeoutMs, kMilliseconds}, true);
  const auto* scan = static_cast<const u8*>(data);
  u32 count = 0;
  // The order of the tests matters: sendScan comes last, so nothing is sent once one of the others
  // has failed.
  while (count < scans && !finished_ && mayGoOn(timer, status) && sendScan(scan, timer, status)) {
    ++count;
    scan += settings_.bytesPerScan;
    // With 100 scans in total and 50 already written, a request for 60 sends 50, sets finished_
    // and returns 50; the next request gets kWritePastEnd.
    if (settings_.finiteScans != 0) finished_ = ++scansWritten_ >= settings_.totalScans;
  }

  // The abort is looked at first, so it is reported even when the time has run out as well.
  if (abortRequested_) {
    setTStatus2(status, kOperationAborted, {kSource, 204});
  } else if (count < scans && timer.isExpired()) {
    setTStatus2(status, kOperationTimeout, {kSource, 208});
  }
  return count;
}

void tTransfer::checkRequest(u32 scans, u32 dataSize, tStatus2& status) const {
  if (finished_) setTStatus2(status, kWritePastEnd, {kSource, 167});
  // Scans without bytes need no FIFO and no data: sendScan succeeds at once and they are merely
  // counted.
  if (settings_.bytesPerScan == 0) return;
  if (fifo_ == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  // A scan must consist of whole FIFO writes. With 6 bytes per scan and 4 per write, the second
  // write would run past the scan's end.
  if (settings_.bytesPerWrite == 0 || settings_.bytesPerScan % settings_.bytesPerWrite != 0)
    setTStatus2(status, kBadState, {kSource, __LINE__});
  // The product is taken in 64 bits, since 65536 scans of 65536 bytes would come to 0 in 32 bits.
  if (u64{scans} * settings_.bytesPerScan > dataSize) setTStatus2(status, kBadState, {kSource, __LINE__});
}

bool tTransfer::mayGoOn(tPreciseTimer& timer, const tStatus2& status) const {
  return !timer.isExpired() && status.isNotFatal() && !abortRequested_;
}

// False when it was cut short. The bytes that are already in the FIFO stay there, though the
// caller does not count the scan.
bool tTransfer::sendScan(const u8* scan, tPreciseTimer& timer, tStatus2& status) {
  u32 sent = 0;
  while (sent < settings_.bytesPerScan && mayGoOn(timer, status)) {
    if (!fifo_->isFIFOState3(status)) sent += fifo_->writeData(scan + sent, settings_.bytesPerWrite, status);
  }
  return sent == settings_.bytesPerScan;
}

u32 tTransfer::writeInPlace(tStatus2& status) {
  setTStatus2(status, kWriteFormNotSupported, {kSource, 219});
  return 0;
}

}  // namespace nQelVarnel100
