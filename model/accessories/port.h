#pragma once

#include <memory>

#include "model/accessories/accessory.h"
#include "model/accessories/image.h"
#include "model/controller/interrupt_sources.h"

namespace model {

// Where a chip has its accessory blocks. The offsets count from its endpoint's base and first interrupt word.
struct tAccessoryWiring {
  u32 link;   // the board-services block
  u32 lines;  // the digital-input block
  u32 interruptByteOffset;
  u32 pushChannel;
};

// In the timing controller.
constexpr tAccessoryWiring kControllerAccessoryWiring = {0, 0x530, 12, 6};
// In the module FPGA of Brisa and Corvo.
constexpr tAccessoryWiring kScanningModuleAccessoryWiring = {0x400, 0x500, 0, 0};

// A module's accessory connector: the serial link, and the input lines with their change detection. It starts empty,
// with its power good. The operations take the board's lock.
class tAccessoryPort : public tDevice {
 public:
  tAccessoryPort(tBoard& board, tEndpoint& endpoint, const tAccessoryWiring& wiring);

  // The accessory lives until it is pulled. One that was there is pulled first.
  template <class T = tAccessory>
  T& plug(tImage image = accessoryImage()) {
    const auto lock = board().lock();
    pull();
    auto* accessory = new T(schedule(), std::move(image));
    accessory_.reset(accessory);
    setLines(lowLines_ | bit(kDetectionLine), portLines_);
    return *accessory;
  }
  void pull();
  void setPowerGood(bool good) { setPortLine(kPowerLine, good); }
  void setPortLine(u32 line, bool level);
  void setLowLine(u32 line, bool level);

  bool isSelected() const;

  tInterruptSources interrupts;
  std::vector<tImage> frames;  // what the driver has sent, in order
  tTime byteTime = 8us;
  bool stuckBusy = false;

 private:
  static constexpr u32 kDetectionLine = 0;
  static constexpr u32 kPowerLine = 31;

  void control(u8 value);
  void setLines(u32 lowLines, u32 portLines);

  tEndpoint& endpoint_;
  u32 pushChannel_;
  std::unique_ptr<tAccessory> accessory_;

  u8 control_ = 0;
  u8 enable_ = 0;
  u8 sent_ = 0;
  u8 received_ = 0;
  tImage frame_;
  tTime busyUntil_{};

  u16 lowLines_ = 0;
  u32 portLines_ = bit(kPowerLine);
  u32 portRising_ = 0;
  u32 portFalling_ = 0;
  u32 lowEdges_ = 0;  // rising in the low half, falling in the high one
};

}  // namespace model
