#pragma once

#include <qel/broker/string.h>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// The names under which drivers publish their primitives and supervisors look them up.
enum class tResourceName {
  kAnalogTrigger,
  kTemperatureSensor,
  kCalSource,
  kAIScanningFrontEnd,
  kAITimingController,
  kAI_ADC,
  kAIDeviceFIFO,
  kAIImmediateTransfer,
  kAISubsystem,
  kAI_DMATransfer,
  kAI_WFNVXPrimitive,
  kInputHWTSPControllerPrimitive,
  kAO_DAC,
  kAOGroundRef,
  kAOTiming,
  kAOScanlist,
  kOutputHWTSPControllerPrimitive,
  kAOMappedIO,
  kCDI_DMATransfer,
  kCDI_FIFO,
  kCDIImmediateTransfer,
  kCDITiming,
  kCDO_DMATransfer,
  kCDO_FIFO,
  kCDOImmediateTransfer,
  kImmedDigWriteRedirector,
  kCDOTiming,
  kImmedDigLatchingPrim,
  kImmedDigLatchedPrim,
  kDOMappedIO,
  kDOPriming,
  kKRX9ImmedDigPrim,
  kTriggerMappedIO,
  kChangeDetectionPrim,
  kFreqOut,
  kEEPROM,
  kTEDSCommunicator,
  kAOChannelInterface,
  kChannelInterface,
  kPXIe_VX_Accessory,
  kPXIe_VX_AccessoryLED,
  kPXIe_VX_CalAccessory,
  kResamplingVibrexDsp,
  kResamplingVibrexDspBuffered,
  kResamplingVibrexDspHWTSP,
  kPXIe_VX_AdcBank,
  kPowerAmplifierPrim,
  kTimebaseCal,
  kTEDSChannel,
  kRawDataPrim,
  kGenPurpose_A,
  kGenPurpose_B,
  kGenPurpose_C,
};

/// Valid while the module is loaded. A name that could not be allocated is empty and has its failure flag set.
const tString& resourceName(tResourceName name);

void buildResourceNames();
void destroyResourceNames();

}  // namespace nQelPellam100
