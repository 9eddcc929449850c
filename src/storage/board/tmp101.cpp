/*
 * Reads a temperature sensor over an I2C port that is claimed in the constructor and released in
 * the destructor. A simulated sensor touches no port and reads zeros.
 */
#include "storage/board/tmp101.h"

#include <algorithm>

#include "bus/ports/config_port_helper.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tTMP101TemperatureSensor";

constexpr u8 kAddress = 0x90;
constexpr u8 kTemperatureRegister = 0;
constexpr u8 kConfigurationRegister = 1;
constexpr u8 kTwelveBitResolution = 0x60;
constexpr u32 kResultBits = 12;  // the top of the register's 16

}  // namespace

tTMP101TemperatureSensor::tTMP101TemperatureSensor(tConfigPortHelper* ports, u8 port, bool simulated, tStatus2& status)
    : port_(port), simulated_(simulated) {
  if (simulated) return;
  if (ports != nullptr && ports->openI2CPort(port, status) != nullptr) {
    // Set only after the port has opened, so the destructor never releases a port that this object
    // did not claim.
    ports_ = ports;
  } else {
    setTStatus2(status, kBadPointer, {kSource, 47});
  }
}

tTMP101TemperatureSensor::~tTMP101TemperatureSensor() {
  // A destructor has no caller to report to, so the outcome of the release goes into a status of
  // its own.
  tStatus2 dropped;
  if (ports_ != nullptr) ports_->releasePort(port_, dropped);
}

u32 tTMP101TemperatureSensor::readTemperatures(u32* values, u32 count, u32 /*sensorIndex*/, tStatus2& status) {
  if (values == nullptr) setTStatus2(status, kBadState, {kSource, 166});
  if (!simulated_ && ports_ == nullptr) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return 0;

  // The count is answered whatever happens, and the values go to user mode.
  std::fill_n(values, count, 0);
  if (simulated_) return count;

  // Read first, so that the resolution bits are added and the other configuration bits stay as
  // they were.
  const u8 configuration = ports_->i2cRead(port_, kAddress, kConfigurationRegister, status);
  ports_->i2cWrite(port_, kAddress, kConfigurationRegister, configuration | kTwelveBitResolution, status);
  for (u32 i = 0; i < count && status.isNotFatal(); ++i) {
    const u16 reading = ports_->i2cRead16(port_, kAddress, kTemperatureRegister, status);
    // A failed read leaves the 0 filled in above. A reading of 0xE700 is shifted to 0xE70 and
    // widened to -400.
    if (status.isNotFatal()) values[i] = signExtend(reading >> (16 - kResultBits), kResultBits);
  }
  return count;
}

}  // namespace nQelPellam100
