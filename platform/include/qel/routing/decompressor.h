#pragma once

#include <qel/routing/device_node.h>
#include <qel/routing/topography.h>

namespace nQelWendel230 {

inline constexpr size_t kTerminalSetCount = 32;

/// Inflates a family's routing data. A result is valid until its clean-up, which clears both pointers.
class tDecompressor {
 public:
  static const nQelWendel210::tTopographyInformation* decompressTopography(
      const tSSVersion& generatorVersion, u32 inflatedLength, const u8* stream, u32 streamLength, const u32* dictionary,
      u32 dictionaryCount, const char* const* terminalSetNames, void*& handle, i32& status);
  static void cleanupTopographyDecompression(const nQelWendel210::tTopographyInformation*& information, void*& handle,
                                             i32& status);

  static nQelWendel210::tComponentConfigurationNode* decompressComponents(const tSSVersion& generatorVersion,
                                                                          u32 inflatedLength, const u8* stream,
                                                                          u32 streamLength, const u32* dictionary,
                                                                          u32 dictionaryCount, void*& handle,
                                                                          tStatus2& status);
  static void cleanupComponentDecompression(nQelWendel210::tComponentConfigurationNode*& nodes, void*& handle,
                                            tStatus2& status);
};

}  // namespace nQelWendel230
