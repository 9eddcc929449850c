#pragma once

#include <qel/broker/string.h>

#include <string_view>

#include "frame/kernel_locks.h"
#include "frame/sequence.h"

namespace nQelPellam100 {

/// A tuning switch in the registry.
struct tDriverParameter {
  std::u16string_view name;
  u32 defaultValue;
  bool reread;  // otherwise the first answer holds until unload
};

inline constexpr tDriverParameter kIgnoreFPGAVersion = {u"IgnoreFPGAVersion", 0, false};
inline constexpr tDriverParameter kPLLDebounceHigh = {u"PLLDebounceHigh", 500, true};
inline constexpr tDriverParameter kPLLDebounceLow = {u"PLLDebounceLow", 90, true};
inline constexpr tDriverParameter kInitPLLSourceToPXIeClk100 = {u"InitPLLSourceToPXIeClk100", 0, true};

/// The cache in front of the registry. For any thread at the passive level.
class tGlobalDriverParametersImpl {
 public:
  tGlobalDriverParametersImpl();

  /// Leaves the value alone under an error on entry. An absent or unreadable value gives the default.
  void getParameter(const tDriverParameter& parameter, u32& value, tStatus2& status);

 private:
  struct tEntry {
    tWideString name;
    u32 value;
  };

  tEntry* find(std::u16string_view name);
  void insert(std::u16string_view name, u32 value);

  tStatus constructionStatus_;
  tKernelMutex mutex_;
  tSequence<tEntry> cache_;
  bool insertionFailed_ = false;
};

// The module's instance.
void buildDriverParameters();
void destroyDriverParameters();
/// The default when the status holds an error.
u32 getDriverParameter(const tDriverParameter& parameter, tStatus2& status);

}  // namespace nQelPellam100
