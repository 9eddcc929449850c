/*
 * Passes a stored trigger to two circuits: commit programs the module's own trigger registers
 * first and then the timing controller's input, and arm later touches the controller alone. In the
 * mode without a trigger neither step writes anything, so the registers keep their earlier values.
 */
#include "primitives/channels/scanning/analog_trigger_module.h"

#include "primitives/translators/channel_translators.h"
#include "regmaps/controller/triggers.h"
#include "regmaps/modules/scanned/analog_trigger.h"

namespace nQelPellam100 {
namespace {

// How the timing controller takes a trigger that the module FPGA has already evaluated.
constexpr u32 kControllerTriggerSource = 3;
constexpr u32 kControllerTriggerMode = 1;

}  // namespace

void tAnalogTriggerChannelInterfaceModule::commit(tStatus2& status) {
  if (status.isFatal() || trigger_.mode == kNoAnalogTrigger) return;
  registers_.reg000.setMode(translateAnalogTriggerMode(trigger_.mode, status), status).writeBit4(1, status);
  registers_.reg004.writeBits4To0(trigger_.selector, status);
  registers_.reg008.writeRegister(static_cast<u32>(trigger_.firstLevel), status);
  registers_.reg00C.writeRegister(static_cast<u32>(trigger_.secondLevel), status);
  registers_.readStatusRegister(status);

  // The source is only set here and goes out together with the mode in one write. Arming is left
  // to arm.
  triggers_.reg0A0.setBits9To8(kControllerTriggerSource, status).writeBits2To0(kControllerTriggerMode, status);
  triggers_.readStatusRegister(status);
}

void tAnalogTriggerChannelInterfaceModule::arm(tStatus2& status) {
  if (status.isFatal() || trigger_.mode == kNoAnalogTrigger) return;
  triggers_.reg0A0.writeArm(1, status);
  triggers_.readStatusRegister(status);
}

}  // namespace nQelPellam100
