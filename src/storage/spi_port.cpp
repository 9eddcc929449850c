#include "storage/spi_port.h"

#include "bus/ports/config_port_helper.h"
#include "regmaps/controller/zorbel_config_port_spi.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tSPIPort";

constexpr u8 kPartBusy = 1 << 0;

}  // namespace

tSPIPort::~tSPIPort() {
  tStatus2 dropped;
  release(dropped);
}

void tSPIPort::claim(u32 windowSize, const char* source, tStatus2& status) {
  if (status.isFatal()) return;
  registers_ = helper_ != nullptr ? helper_->openPort0(status) : nullptr;
  if (registers_ == nullptr) {
    setTStatus2(status, kBadPointer, {source, __LINE__});
    return;
  }
  window_ = helper_->openWindow(windowSize, status);
  if (status.isFatal()) release(status);
}

void tSPIPort::release(tStatus2& status) {
  if (std::exchange(window_, nullptr) != nullptr) {
    runMerged(status, [&](tStatus2& step) { helper_->closeWindow(step); });
  }
  if (std::exchange(registers_, nullptr) != nullptr) {
    runMerged(status, [&](tStatus2& step) { helper_->releasePort(tConfigPortHelper::kSPIPort, step); });
  }
}

bool tSPIPort::isUsable(tStatus2& status) const {
  if (window_ == nullptr) setTStatus2(status, kBadState, {kSource, __LINE__});
  return status.isNotFatal();
}

tZorbelConfigPortSPI* tSPIPort::registers(tStatus2& status) { return isUsable(status) ? registers_ : nullptr; }

void tSPIPort::setTiming(const tSPIPortTiming& timing, tStatus2& status) {
  tZorbelConfigPortSPI* const spi = registers(status);
  if (spi == nullptr) return;
  spi->setReg0Bit31(0, status);
  spi->setReg0Bits29To24(timing.bits29To24, status);
  spi->setReg0Bit23(0, status);
  spi->setReg0Bit22(0, status);
  spi->setReg0Bits21To16(timing.bits21To16, status);
  spi->setReg0Bit15(0, status);
  spi->setReg0Bit14(1, status);
  spi->setReg0Bits13To8(4, status);
  spi->setReg0Bits7To0(timing.bits7To0, status);
  spi->flushReg0(status);
}

void tSPIPort::setWindowPage(u32 address, tStatus2& status) {
  if (isUsable(status)) helper_->setWindowPage(address, status);
}

u8 tSPIPort::readWindow(u32 offset, tStatus2& status) { return isUsable(status) ? window_->read8(offset, status) : 0; }

void tSPIPort::writeWindow(u32 offset, u8 value, tStatus2& status) {
  if (isUsable(status)) window_->write8(offset, value, status);
}

bool tSPIPort::isPartBusy(tStatus2& status) { return (readWindow(0, status) & kPartBusy) != 0; }

}  // namespace nQelPellam100
