#include "bus/ports/config_port_helper.h"
#include "drivers/base/driver.h"
#include "frame/polling.h"
#include "frame/rollback.h"
#include "regmaps/controller/triggers.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tPXIe_VXDriver";

// The flash's select is output line 3 of the trigger block, driven by software.
constexpr u32 kSelectLine = 3;
constexpr u32 kSoftwareSource = 16;

struct tCommand {
  u32 word;
  tDuration wait;
};

constexpr tCommand kBeforeImage[] = {
    {0x80000F00, 50000_us}, {0x80000C00, 1000_us}, {0x80003500, 1000000_us}, {0x061F0000, 1000_us}};
constexpr u32 kImageFollows = 0x05000000;
constexpr tDuration kImageWait = 10000_us;
constexpr tCommand kAfterImage = {0x7B000000, 10000_us};
constexpr tCommand kLastCommand = {0x80000E00, 100000_us};
constexpr u32 kCommandBytes = (std::size(kBeforeImage) + 3) * sizeof(u32);

/// The conversation with the configuration flash, on the claimed port.
class tFlashWriter {
 public:
  tFlashWriter(tConfigPortHelper& port, tTriggers& triggers) : port_(port), triggers_(triggers) {}

  void prepareSelect(tStatus2& status) {
    triggers_.writeLow7Bits(triggers_.reg0BAArray.at<kSelectLine>(), kSoftwareSource, status);
    triggers_.reg0A4.writeBit3(1, status);
    triggers_.readStatusRegister(status);
  }

  void write(std::span<const u8> image, tStatus2& status) {
    for (const tCommand& command : kBeforeImage) send(command, status);
    beginCommand(kImageFollows, status);
    setSelect(true, status);
    setSelect(false, status);
    port_.writeFPGAImage(image, status);
    setSelect(true, status);
    sleepFor(kImageWait, status);
    send(kAfterImage, status);

    beginCommand(kLastCommand.word, status);
    // The flash is deselected whatever failed before, so that it is not left listening to the port.
    runDiscarded([&](tStatus2& own) { setSelect(true, own); });
    if (status.isFatal()) return;
    sleepFor(kLastCommand.wait, status);
    if (port_.readFPGAStatus(status) != tConfigPortHelper::kFPGADone)
      setTStatus2(status, kFirmwareFault, {kSource, 554});
  }

 private:
  void send(const tCommand& command, tStatus2& status) {
    beginCommand(command.word, status);
    setSelect(true, status);
    sleepFor(command.wait, status);
  }

  void beginCommand(u32 word, tStatus2& status) {
    setSelect(false, status);
    port_.writeFPGAWord(__builtin_bswap32(word), status);
  }

  void setSelect(bool high, tStatus2& status) {
    if (status.isFatal()) return;
    triggers_.reg0E0.writeBits(tBits(kSelectLine), high, status);
    triggers_.readStatusRegister(status);
  }

  tConfigPortHelper& port_;
  tTriggers& triggers_;
};

}  // namespace

void tPXIe_VXDriver::programFPGAFlash(std::span<const u8> image, tStatus2& status) {
  if (!chipset_.hasBus()) createBus(status);
  if (status.isFatal()) return;
  tConfigPortHelper& port = *chipset_.bus().getConfigPortHelper();
  tTriggers* const triggers = chipset_.bus().getTriggers(status);
  port.openFPGAPort(status);
  if (status.isFatal()) return;

  port.beginFPGAConfiguration(image.size() + kCommandBytes, status);
  if (status.isNotFatal()) {
    tFlashWriter writer(port, *triggers);
    // Marked only once it worked, so that a preparation that failed is made again by the next image.
    if (!flashSelectPrepared_) {
      writer.prepareSelect(status);
      flashSelectPrepared_ = status.isNotFatal();
    }
    writer.write(image, status);
  }
  runMerged(status, [&](tStatus2& step) { port.releasePort(tConfigPortHelper::kFPGAPort, step); });
}

}  // namespace nQelVarnel100
