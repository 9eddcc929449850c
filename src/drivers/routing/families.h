#pragma once

#include <qel/routing/decompressor.h>

#include <array>
#include <span>
#include <string_view>

#include "frame/version.h"

namespace nQelVarnel100 {

enum class tRoutingFamily {
  kBrisa,
  kCorvo,
  kDunmar,
  kEskarel,
  kFalun,
  kGorsk,
  kIlvar,
  kJastro,
  kKelvor,
  kLumbra,
  kPXIe_8535,
  kPXIe_8676,
  kPXIe_8694_2AI_AD7768,
  kMorvik,
  kOrlan,
  kPradis,
};
inline constexpr size_t kRoutingFamilyCount = 16;

/// The version of the tool that made the routing data.
inline constexpr tSSVersion kRoutingGeneratorVersion = "1.0.0a18"_version;

/// A name's index is its bit in a node's terminal-set mask.
using tTerminalSetNames = std::array<const char*, kTerminalSetCount>;

/// Data in the routing library's compressed form.
struct tCompressedData {
  std::span<const u8> stream;
  u32 inflatedLength;
  std::span<const u32> dictionary;
};

/// How a family's routables share its component table.
struct tRoutableLayout {
  /// The records of each routing index; the slices follow each other.
  std::span<const u32> records;
  /// False where index 0 has records but no routable.
  bool hasFirstRoutable;
  /// The last routable then is the trigger lines', and the driver chooses the terminal sets.
  bool onTimingController;
};

struct tRoutingData {
  const char* topographyClass;
  tCompressedData topography;
  const tTerminalSetNames& terminalSets;
  u32 vertices;
  tRoutableLayout layout;
  tCompressedData components;
};

const tRoutingData& routingDataOf(tRoutingFamily family);

/// The bits of those names that are terminal sets of the family.
u32 parseTerminalSetsMask(tRoutingFamily family, std::span<const std::string_view> names);

}  // namespace nQelVarnel100
