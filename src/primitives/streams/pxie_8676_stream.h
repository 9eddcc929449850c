#pragma once

#include <array>

#include "primitives/streams/internal_stream.h"

namespace nQelPellam100 {

class iPXIe8676_PXIe8676AnalogInterfaceRegMap;
class tPuretoneStreamMuxRegMap;
class tPXIe8676RawDataFifoAdapterRegMap;

/// Streams the 8676's converters, and signals of its pure-tone generators through a multiplexer for each.
class tPXIe_8676InternalStreamPrimitive final : public tInternalStreamPrimitive {
 public:
  using tMultiplexers = std::array<tPuretoneStreamMuxRegMap*, 2>;

  tPXIe_8676InternalStreamPrimitive(tPXIe8676RawDataFifoAdapterRegMap& adapter,
                                    iPXIe8676_PXIe8676AnalogInterfaceRegMap& analogInterface,
                                    const tMultiplexers& multiplexers, tModulePLL& pll);

  void stop(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

 private:
  void programSources(std::span<const tInternalStreamChannel> sources, tStatus2& status) override;
  void synchronizeConverter(const tInternalStreamChannel& source, tStatus2& status);

  iPXIe8676_PXIe8676AnalogInterfaceRegMap& analogInterface_;
  const tMultiplexers multiplexers_;
};

}  // namespace nQelPellam100
