#pragma once

#include "primitives/streams/internal_stream.h"

namespace nQelPellam100 {

class tLumbraAnalogBoardControlRegMap;
class tLumbraModuleRegMaps;

/// Streams signals of Lumbra's analog board: two sources for each of the four channels, and one of the board itself.
class tLumbraRawInternalStreamPrimitive final : public tInternalStreamPrimitive {
 public:
  /// The kind of the board's own source. Its values from `kSecondGroup` up go through the fault detection's switch.
  static constexpr u8 kBoardSource = 8;
  static constexpr u8 kSecondGroup = 100;

  tLumbraRawInternalStreamPrimitive(tLumbraModuleRegMaps& maps, tModulePLL& pll);

  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

 private:
  void prepareModule(tStatus2& status) override;
  void programSources(std::span<const tInternalStreamChannel> sources, tStatus2& status) override;
  void selectChannelSource(const tInternalStreamChannel& source, tStatus2& status);
  void selectBoardSource(u32 value, tStatus2& status);
  void applyChannelSources(tStatus2& status);

  tLumbraAnalogBoardControlRegMap& board_;
};

}  // namespace nQelPellam100
