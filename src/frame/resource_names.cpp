#include "frame/resource_names.h"

#include <iterator>

#include "frame/static_object.h"

namespace nQelPellam100 {
namespace {

using enum tResourceName;

constexpr struct {
  tResourceName name;
  std::string_view text;
} kNames[] = {
    {kAnalogTrigger, "AnalogTrigger"},
    {kTemperatureSensor, "TemperatureSensor"},
    {kCalSource, "CalSource"},
    {kAIScanningFrontEnd, "AIScanningFrontEnd"},
    {kAITimingController, "AITimingController"},
    {kAI_ADC, "AI_ADC"},
    {kAIDeviceFIFO, "AIDeviceFIFO"},
    {kAIImmediateTransfer, "AIImmediateTransfer"},
    {kAISubsystem, "AISubsystem"},
    {kAI_DMATransfer, "AI_DMATransfer"},
    {kAI_WFNVXPrimitive, "AI_WFNVXPrimitive"},
    {kInputHWTSPControllerPrimitive, "InputHWTSPControllerPrimitive"},
    {kAO_DAC, "AO_DAC"},
    {kAOGroundRef, "AOGroundRef"},
    {kAOTiming, "AOTiming"},
    {kAOScanlist, "AOScanlist"},
    {kOutputHWTSPControllerPrimitive, "OutputHWTSPControllerPrimitive"},
    {kAOMappedIO, "AOMappedIO"},
    {kCDI_DMATransfer, "CDI_DMATransfer"},
    {kCDI_FIFO, "CDI_FIFO"},
    {kCDIImmediateTransfer, "CDIImmediateTransfer"},
    {kCDITiming, "CDITiming"},
    {kCDO_DMATransfer, "CDO_DMATransfer"},
    {kCDO_FIFO, "CDO_FIFO"},
    {kCDOImmediateTransfer, "CDOImmediateTransfer"},
    {kImmedDigWriteRedirector, "ImmedDigWriteRedirector"},
    {kCDOTiming, "CDOTiming"},
    {kImmedDigLatchingPrim, "ImmedDigLatchingPrim"},
    {kImmedDigLatchedPrim, "ImmedDigLatchedPrim"},
    {kDOMappedIO, "DOMappedIO"},
    {kDOPriming, "DOPriming"},
    {kKRX9ImmedDigPrim, "KRX9ImmedDigPrim"},
    {kTriggerMappedIO, "TriggerMappedIO"},
    {kChangeDetectionPrim, "ChangeDetectionPrim"},
    {kFreqOut, "FREQ OUT"},
    {kEEPROM, "tEEPROM"},
    {kTEDSCommunicator, "TEDSCommunicator"},
    {kAOChannelInterface, "AOChannelInterface"},
    {kChannelInterface, "ChannelInterface"},
    {kPXIe_VX_Accessory, "PXIe_VX_Accessory"},
    {kPXIe_VX_AccessoryLED, "PXIe_VX_AccessoryLED"},
    {kPXIe_VX_CalAccessory, "PXIe_VX_CalAccessory"},
    {kResamplingVibrexDsp, "ResamplingVibrexDsp"},
    {kResamplingVibrexDspBuffered, "ResamplingVibrexDspBuffered"},
    {kResamplingVibrexDspHWTSP, "ResamplingVibrexDspHWTSP"},
    {kPXIe_VX_AdcBank, "PXIe_VX_AdcBank"},
    {kPowerAmplifierPrim, "PowerAmplifierPrim"},
    {kTimebaseCal, "TimebaseCal"},
    {kTEDSChannel, "TEDSChannel"},
    {kRawDataPrim, "RawDataPrim"},
    {kGenPurpose_A, "GenPurpose_A"},
    {kGenPurpose_B, "GenPurpose_B"},
    {kGenPurpose_C, "GenPurpose_C"},
};

constinit tStaticObject<tString> gNames[std::size(kNames)];

tStaticObject<tString>& slot(tResourceName name) { return gNames[static_cast<size_t>(name)]; }

}  // namespace

const tString& resourceName(tResourceName name) { return *slot(name); }

void buildResourceNames() {
  for (const auto& [name, text] : kNames) slot(name).construct(text);
}

void destroyResourceNames() {
  for (size_t i = std::size(gNames); i-- > 0;) gNames[i].destroy();
}

}  // namespace nQelPellam100
