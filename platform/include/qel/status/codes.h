#pragma once

#include <qel/types.h>

// The status codes that all libraries share. Negative is an error, positive a warning.

inline constexpr i32 kSuccess = 0;

inline constexpr i32 kIrrelevantAttribute = -50000;
inline constexpr i32 kBadSelector = -50003;
inline constexpr i32 kBadPointer = -50004;
inline constexpr i32 kBadDataSize = -50005;
inline constexpr i32 kBadMode = -50006;
inline constexpr i32 kBadOffset = -50007;
inline constexpr i32 kBadCount = -50008;
inline constexpr i32 kNotReadable = -50009;
inline constexpr i32 kNotWritable = -50012;
inline constexpr i32 kResourceNotReserved = -50102;
inline constexpr i32 kResourceReserved = -50103;
inline constexpr i32 kNotStarted = -50104;
inline constexpr i32 kResourceBusy = -50106;
inline constexpr i32 kBadState = -50150;  // a precondition does not hold
inline constexpr i32 kFirmwareFault = -50151;
inline constexpr i32 kHardwareTimeout = -50152;
inline constexpr i32 kValueOutOfRange = -50175;
inline constexpr i32 kSystemFault = -50202;
inline constexpr i32 kModuleTooOld = -50252;
inline constexpr i32 kModuleTooNew = -50253;
inline constexpr i32 kNotSupported = -50256;
inline constexpr i32 kMemoryFull = -50352;
inline constexpr i32 kTransferTimeout = -50400;

inline constexpr i32 kHardwareTimeoutWarning = 50152;
inline constexpr i32 kSystemFaultWarning = 50202;

// The portable layer and the by-identifier register maps.
inline constexpr i32 kOutOfMemory = -52000;
inline constexpr i32 kUnsupportedOperation = -52002;
inline constexpr i32 kInvalidParameter = -52005;
inline constexpr i32 kInaccessible = -52006;
inline constexpr i32 kNotConfigured = -52017;
inline constexpr i32 kBufferTooSmall = -52019;

// The object broker and the frameworks.
inline constexpr i32 kClassNotFound = -88302;
inline constexpr i32 kAbstractClass = -88306;
inline constexpr i32 kResourceNotFound = -88708;
inline constexpr i32 kOperationAborted = -88709;
inline constexpr i32 kOperationStopped = -88710;
inline constexpr i32 kBadCast = -89000;
inline constexpr i32 kRouteForbidden = -89137;

inline constexpr i32 kResourceNotFoundWarning = 88708;
inline constexpr i32 kEndOfBufferWarning = 88800;
inline constexpr i32 kDeviceNotRoutedWarning = 89130;
