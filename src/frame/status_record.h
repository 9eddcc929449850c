#pragma once

#include <array>
#include <type_traits>

#include "frame/status.h"

namespace nQelPellam100 {

/// The status of the portable functions: a plain record that needs no library and no allocation.
struct tStatus {
  static constexpr u32 kFullSize = 208;

  /// Below kFullSize the record ends after `code`, and nothing behind that is touched.
  u32 size = kFullSize;
  i32 code = kSuccess;
  char component[10] = {};
  char file[101] = {};
  u32 line = 0;
  std::array<u64, 10> stack = {};  // return addresses, up to the first zero

  bool isFatal() const { return code < 0; }
  bool isNotFatal() const { return code >= 0; }

  /// Records a code unless the record holds something graver; true when it did. The component is cut to fit, and a
  /// long file name loses its middle.
  bool set(i32 newCode, const tOrigin& origin);

  /// Takes over the other record, with its stack, if it is graver.
  bool merge(const tStatus& other);
};

static_assert(sizeof(tStatus) == tStatus::kFullSize);

// Each merges its first argument into its second.
void toStatus2(const tStatus& record, tStatus2& status);
void fromStatus2(const tStatus2& status, tStatus& record);

/// Runs a portable function with a record that stands in for the status, and returns what the function returns.
template <class tFunction>
auto withRecord(tStatus2& status, tFunction&& function) {
  tStatus record;
  fromStatus2(status, record);
  if constexpr (std::is_void_v<decltype(function(record))>) {
    function(record);
    toStatus2(record, status);
  } else {
    auto result = function(record);
    toStatus2(record, status);
    return result;
  }
}

}  // namespace nQelPellam100
