#pragma once

#include <qel/types.h>

#include <string_view>
#include <type_traits>
#include <vector>

/// The bytes of a parameter block that also holds texts. A text is its length and its characters, a vector of bytes is
/// taken as it is, and a number is as wide as its type.
std::vector<u8> wire(const auto&... items) {
  std::vector<u8> bytes;
  const auto putNumber = [&](auto number) {
    for (size_t i = 0; i < sizeof(number); ++i) bytes.push_back(static_cast<u8>(static_cast<u64>(number) >> (8 * i)));
  };
  [[maybe_unused]] const auto put = [&]<class T>(const T& item) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
      putNumber(static_cast<u32>(std::string_view(item).size()));
      for (const char character : std::string_view(item)) putNumber(character);
    } else if constexpr (std::is_same_v<T, std::vector<u8>>) {
      bytes.insert(bytes.end(), item.begin(), item.end());
    } else {
      putNumber(item);
    }
  };
  (put(items), ...);
  return bytes;
}
