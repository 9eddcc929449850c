#pragma once

// The names under which drivers publish the library's resources.

namespace nQelKRX9R100::nResourceNames {

inline constexpr char kPLLResource[] = "PLLResource";
inline constexpr char kTriggerFilterLineResource[] = "TriggerFilterLineResource";
inline constexpr char kCounterResource[] = "CounterResource";
inline constexpr char kFREQOUTResource[] = "FREQOUTResource";
inline constexpr char kDMAMappedIO[] = "DMAMappedIO";
inline constexpr char kSubsystemWithStreamCircuitMappedIO[] = "SubsystemWithStreamCircuitMappedIO";

}  // namespace nQelKRX9R100::nResourceNames

namespace nQelKRX9R100::nPimbrelResourceNames {

inline constexpr char kKernelTransferResourceName[] = "KernelTransferResourceName";

}  // namespace nQelKRX9R100::nPimbrelResourceNames
