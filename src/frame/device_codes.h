/*
 * Names the status numbers that the module raises, so that code tests and reports them by name.
 * The sign carries the severity: a check such as status < 0 stops at an error and lets a warning
 * through. The groups follow the subject and not the number, and neighbouring values are spread
 * over several groups, so search the whole list before adding one.
 */
#pragma once

#include <qel/status/codes.h>

#include "frame/namespaces.h"

// The status codes that only this module raises. Negative is an error, positive a warning.
namespace nQelPellam100 {

// Devices and their FPGAs.
inline constexpr i32 kSelfTestFailed = -200020;
inline constexpr i32 kDeviceNotAvailable = -200324;
inline constexpr i32 kImageSignatureMismatch = -200961;
inline constexpr i32 kFPGATooNew = -201165;
inline constexpr i32 kFPGANotConfigured = -201166;
inline constexpr i32 kFPGATooOld = -201168;
inline constexpr i32 kDeviceRemoved = -201177;
inline constexpr i32 kPowerSupplyFault = -201282;
inline constexpr i32 kDeviceFailed = -201377;
inline constexpr i32 kOpenValueMissing = -201427;
inline constexpr i32 kSelfTestOutOfRange = -209816;
// Set by tCapsList::findCaps when no record has the identifier. A device without a node in the
// device tree gives a null record without this code.
inline constexpr i32 kUnknownProduct = -223747;
inline constexpr i32 kAnalogInterfaceFault = -224611;
inline constexpr i32 kConverterFault = -224627;

// Tasks and their settings.
inline constexpr i32 kPropertyConflict = -200106;
inline constexpr i32 kTriggerNotSupportedInMode = -200758;
inline constexpr i32 kCommitRefused = -201025;
inline constexpr i32 kLinkChangedBeforeCommit = -201315;
inline constexpr i32 kTimingValueOutOfRange = -223749;
inline constexpr i32 kInvalidConfiguration = -224618;
inline constexpr i32 kUnknownEntryKind = -224619;

// Acquisition and generation.
inline constexpr i32 kSamplesOverwritten = -200010;
inline constexpr i32 kOutputOverrun = -200018;
inline constexpr i32 kConversionOverrun = -200019;
inline constexpr i32 kReadPastEnd = -200278;
inline constexpr i32 kWritePastEnd = -200288;
inline constexpr i32 kFIFOOverflow = -200361;
inline constexpr i32 kWriteFormNotSupported = -200454;
inline constexpr i32 kReadFormNotSupported = -200455;
inline constexpr i32 kOperationTimeout = -200474;  // a read, a write or a wait of the task
inline constexpr i32 kOutputUnderflow = -200621;
inline constexpr i32 kScanOverrun = -201319;
inline constexpr i32 kEngineNotRunning = -201347;
inline constexpr i32 kEngineFault = -201364;
inline constexpr i32 kTimerResetTimeout = -201417;
inline constexpr i32 kHandshakeTimeout = -224609;
inline constexpr i32 kArmAfterModuleError = -224613;
// Timeouts have separate codes, so a caller that handles only kOperationTimeout does not catch
// this one, nor kHandshakeTimeout or kTimerResetTimeout.
inline constexpr i32 kFIFOTimeout = -224614;
// The numbers run against the bits: bit 7 is -224616 and bit 6 is -224617.
inline constexpr i32 kEngineErrorBit7 = -224616;
inline constexpr i32 kEngineErrorBit6 = -224617;
inline constexpr i32 kUnexpectedEngineState = -224629;

// Hardware-timed single-point transfers.
inline constexpr i32 kSinglePointOverflow = -200714;
inline constexpr i32 kWriteMissedUpdate = -200748;
// This code and the next two have warning twins with the sign flipped: -209800 here, 209800 for
// kSamplesMissedWarning.
inline constexpr i32 kSamplesMissed = -209800;
inline constexpr i32 kWriteLate = -209801;
inline constexpr i32 kSampleClockMissed = -209802;
// Not the negated error: kWriteMissedUpdate is -200748, so this pair cannot be converted by
// changing the sign.
inline constexpr i32 kWriteMissedUpdateWarning = 200033;
// Has no error counterpart in this list.
inline constexpr i32 kNoNewSampleWarning = 200060;
inline constexpr i32 kSamplesMissedWarning = 209800;
inline constexpr i32 kWriteLateWarning = 209801;
inline constexpr i32 kSampleClockMissedWarning = 209802;

// Clocks. The resampling PLL's faults are named after their bits in its status register.
inline constexpr i32 kPLLUnlocked = -200246;
inline constexpr i32 kPLLLockTimeout = -201366;
// The codes do not follow the bit order: bits 4, 3 and 6 map to -201504, -201506 and -201507. Map
// each bit explicitly and do not compute the code from its position.
inline constexpr i32 kPLLFaultBit4 = -201504;
inline constexpr i32 kPLLFaultBit3 = -201506;
inline constexpr i32 kPLLFaultBit6 = -201507;
inline constexpr i32 kMeasurementInvalid = -224612;

// Pages shared with user mode.
inline constexpr i32 kMappedByOtherProcess = -223787;
inline constexpr i32 kUserMappingFailed = -223788;
inline constexpr i32 kPagesAlreadyAllocated = -223789;
inline constexpr i32 kNoPagesToMap = -223791;

// Non-volatile storage.
inline constexpr i32 kStorageCorrupt = -200152;
inline constexpr i32 kStorageWriteTimeout = -200221;
inline constexpr i32 kStorageFormatObsolete = -224600;
// The storage warnings are positive, so a caller that tests only for errors carries on after them;
// one that cares has to compare the code.
inline constexpr i32 kOnlyCopyInvalidWarning = 200045;
// Section numbers and codes are out of step: section 1 is 200046, section 0 is 200047 and section
// 2 is 200054. Adding the section number to a base would report the wrong section.
inline constexpr i32 kSection1CRCWarning = 200046;
inline constexpr i32 kSection0CRCWarning = 200047;
inline constexpr i32 kSection2CRCWarning = 200054;
inline constexpr i32 kNoValidCopyWarning = 200055;

// Accessories and TEDS sensors.
inline constexpr i32 kTEDSNotDetected = -200709;
inline constexpr i32 kTEDSWriteFailed = -200836;
inline constexpr i32 kAccessoryChanged = -201341;
inline constexpr i32 kAccessoryFormatTooNew = -201342;
inline constexpr i32 kAccessoryAbsent = -201343;
inline constexpr i32 kAccessoryChainTooLong = -201376;
inline constexpr i32 kAccessoryNotSupported = -201413;
inline constexpr i32 kAccessoryLineOutOfRange = -224599;

// The register-access server and its versions.
inline constexpr i32 kRequestedVersionTooOld = -240000;
inline constexpr i32 kRegisterMapNameTaken = -240003;
inline constexpr i32 kMemoryNameTaken = -240004;
inline constexpr i32 kRegisterMapNotFound = -240005;
inline constexpr i32 kMemoryNotFound = -240006;
inline constexpr i32 kBadVersionText = -240008;
inline constexpr i32 kMapOperationNotSupported = -240009;
inline constexpr i32 kShortMemoryRead = -240014;
inline constexpr i32 kNameNotFound = -240024;
inline constexpr i32 kVersionOutOfRange = -240026;
inline constexpr i32 kStorageMapNameTaken = -240027;
inline constexpr i32 kNullArgument = -240031;
inline constexpr i32 kStorageMapNotFound = -240034;
inline constexpr i32 kNarrowingOverflow = -240036;
inline constexpr i32 kTransferFlagMissing = -240037;
// Shares its magnitude with kRequestedVersionTooOld but means the opposite case, so the sign must
// be kept when the code is stored or compared.
inline constexpr i32 kRequestedVersionTooNewWarning = 240000;
inline constexpr i32 kRefreshFlagMissingWarning = 240001;

// Storage maps and the flash window.
inline constexpr i32 kElementOutOfRange = -240015;
inline constexpr i32 kElementSizeMismatch = -240025;
inline constexpr i32 kAddressOutOfRange = -240029;
inline constexpr i32 kSizeNotSectorMultiple = -240030;
inline constexpr i32 kSizeNotPowerOfTwo = -240032;
inline constexpr i32 kFieldNotFound = -240035;
inline constexpr i32 kFieldTypeMismatch = -240039;
inline constexpr i32 kMapHasNoCRC = -240044;
inline constexpr i32 kCRCFieldReadOnly = -240045;

}  // namespace nQelPellam100
