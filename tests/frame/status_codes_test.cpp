#include "frame/device_codes.h"

#include <gtest/gtest.h>

// The numbers that the framework and the other libraries see. The tests of the drivers compare codes by these names,
// so a name that drifted from its number would go unnoticed there: each is written out here.
namespace nQelPellam100 {
namespace {

TEST(StatusCodes, EachNameHoldsTheNumberItIsKnownBy) {
  const struct {
    i32 code, number;
    const char* name;
  } cases[] = {
      {kAbstractClass, -88306, "kAbstractClass"},
      {kAccessoryAbsent, -201343, "kAccessoryAbsent"},
      {kAccessoryChanged, -201341, "kAccessoryChanged"},
      {kAnalogInterfaceFault, -224611, "kAnalogInterfaceFault"},
      {kArmAfterModuleError, -224613, "kArmAfterModuleError"},
      {kBadCast, -89000, "kBadCast"},
      {kBadCount, -50008, "kBadCount"},
      {kBadDataSize, -50005, "kBadDataSize"},
      {kBadMode, -50006, "kBadMode"},
      {kBadOffset, -50007, "kBadOffset"},
      {kBadPointer, -50004, "kBadPointer"},
      {kBadSelector, -50003, "kBadSelector"},
      {kBadState, -50150, "kBadState"},
      {kBadVersionText, -240008, "kBadVersionText"},
      {kCommitRefused, -201025, "kCommitRefused"},
      {kConversionOverrun, -200019, "kConversionOverrun"},
      {kConverterFault, -224627, "kConverterFault"},
      {kDeviceFailed, -201377, "kDeviceFailed"},
      {kDeviceNotAvailable, -200324, "kDeviceNotAvailable"},
      {kDeviceNotRoutedWarning, 89130, "kDeviceNotRoutedWarning"},
      {kDeviceRemoved, -201177, "kDeviceRemoved"},
      {kFPGANotConfigured, -201166, "kFPGANotConfigured"},
      {kFPGATooNew, -201165, "kFPGATooNew"},
      {kFPGATooOld, -201168, "kFPGATooOld"},
      {kFieldNotFound, -240035, "kFieldNotFound"},
      {kFirmwareFault, -50151, "kFirmwareFault"},
      {kHandshakeTimeout, -224609, "kHandshakeTimeout"},
      {kHardwareTimeout, -50152, "kHardwareTimeout"},
      {kHardwareTimeoutWarning, 50152, "kHardwareTimeoutWarning"},
      {kMapOperationNotSupported, -240009, "kMapOperationNotSupported"},
      {kMemoryFull, -50352, "kMemoryFull"},
      {kMemoryNameTaken, -240004, "kMemoryNameTaken"},
      {kNotSupported, -50256, "kNotSupported"},
      {kOpenValueMissing, -201427, "kOpenValueMissing"},
      {kOutOfMemory, -52000, "kOutOfMemory"},
      {kOutputUnderflow, -200621, "kOutputUnderflow"},
      {kPLLFaultBit3, -201506, "kPLLFaultBit3"},
      {kPLLFaultBit4, -201504, "kPLLFaultBit4"},
      {kPLLFaultBit6, -201507, "kPLLFaultBit6"},
      {kPLLLockTimeout, -201366, "kPLLLockTimeout"},
      {kPLLUnlocked, -200246, "kPLLUnlocked"},
      {kPowerSupplyFault, -201282, "kPowerSupplyFault"},
      {kPropertyConflict, -200106, "kPropertyConflict"},
      {kRegisterMapNameTaken, -240003, "kRegisterMapNameTaken"},
      {kRequestedVersionTooNewWarning, 240000, "kRequestedVersionTooNewWarning"},
      {kRequestedVersionTooOld, -240000, "kRequestedVersionTooOld"},
      {kResourceNotFound, -88708, "kResourceNotFound"},
      {kResourceNotReserved, -50102, "kResourceNotReserved"},
      {kResourceReserved, -50103, "kResourceReserved"},
      {kRouteForbidden, -89137, "kRouteForbidden"},
      {kSamplesOverwritten, -200010, "kSamplesOverwritten"},
      {kSelfTestFailed, -200020, "kSelfTestFailed"},
      {kSelfTestOutOfRange, -209816, "kSelfTestOutOfRange"},
      {kSinglePointOverflow, -200714, "kSinglePointOverflow"},
      {kStorageMapNameTaken, -240027, "kStorageMapNameTaken"},
      {kStorageMapNotFound, -240034, "kStorageMapNotFound"},
      {kSuccess, 0, "kSuccess"},
      {kSystemFault, -50202, "kSystemFault"},
      {kTEDSNotDetected, -200709, "kTEDSNotDetected"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, c.number) << c.name;
}

}  // namespace
}  // namespace nQelPellam100
