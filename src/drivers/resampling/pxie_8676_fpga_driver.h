#pragma once

#include "bus/server/regi_marshal.h"
#include "drivers/resampling/engine_driver.h"
#include "primitives/channels/dynamic_signal/pxie_8676_input_config.h"

namespace nQelVarnel100 {

/// The layout of the 8676's FPGA, as far as all modules that carry it use it.
namespace n8676 {

inline constexpr tEngineBases kInputEngines[] = {{0x800, 0xC00}, {0x880, 0xC80}};
inline constexpr u32 kInputErrors[] = {0x2174, 0x2A09, 0x29E6, 0x2174, 0x2174, 0x2174, 0x2174};
inline constexpr u32 kInputErrorAliases[] = {0x31C5, 0x31C6, 0x31C7, 0x31C8, 0x31C9, 0x31CA, 0x31CB};
inline constexpr tEngineGroup kInputGroup{
    .engines = kInputEngines, .streamMappedIO = 0x4000, .errorIdentifiers = kInputErrors};

constexpr tEngineFamily family(const char* source, std::span<const tModelIdentification> models,
                               std::span<const tEngineGroup> groups, std::span<const tPublished> publication,
                               std::span<const u32> synchronizers) {
  return {
      .source = source,
      .models = models,
      .routing = tRoutingFamily::kPXIe_8676,
      .statusRegisterOffset = 0x2200,
      .groups = groups,
      .publication = publication,
      .synchronizers = synchronizers,
      .sensor = tEngineFamily::k8676Sensor,
      .pllInterrupt = 2,
      .sharedFIFOInterrupt = 5,
      .tedsInterrupt = 3,
      .internalStreamCircuit = true,
  };
}

}  // namespace n8676

/// What the two drivers of the 8676's FPGA share. Each reaches its registers through maps of another kind, and
/// publishes those by name.
template <class tMaps>
class tPXIe_8676FPGADriver : public tEngineFamilyDriver<tMaps> {
 public:
  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override {
    if (status.isFatal()) return;
    if (code == nDriverControl::kReadFrontEndStatus) {
      this->answerWord({code, in, out}, status, [&] { return readDiagnostics(status); });
    } else if (code == nDriverControl::kReadPowerSupplyFaults) {
      this->answerFaults({code, in, out}, status, [&](bool clear) { return readSupplyFaults(clear, status); });
    } else if (nRegisterAccess::isServerCode(code)) {
      bool handled = false;
      server_.handleRequest(code, handled, in, out, status);
    } else {
      tEngineDriver::control(code, in, out, status);
    }
  }

 protected:
  explicit tPXIe_8676FPGADriver(const tEngineFamily& family) : tEngineFamilyDriver<tMaps>(family) {}

  // Called only while the maps exist.
  virtual u32 readDiagnostics(tStatus2& status) = 0;
  virtual u32 readSupplyFaults(bool clear, tStatus2& status) = 0;

  void createInputChannels(tEngineUnit& engine, const tChannelConfigParts& parts,
                           iPXIe8676_PXIe8676AnalogInterfaceRegMap& frontEnd, tDspSynchronizers synchronizers,
                           tStatus2& status) {
    engine.makeChannels<tPXIe_8676AIChannelConfigPrimitive>(status, parts, frontEnd, synchronizers, this->sensor(),
                                                            *this->caps_, n8676::kInputErrorAliases, status);
  }

  tRegiMarshal& server() { return server_; }

  /// At close, before anything goes that it publishes.
  void emptyServer(tStatus2& status) { server_.reset(status); }

 private:
  void getInitialPLLSource(u32& source, tStatus2& status) final {
    if (status.isNotFatal()) source = kPLLSourceClk100;
  }

  bool testModule(tStatus2& status) final {
    constexpr u32 kConverterFaults = 0x3;
    if (readDiagnostics(status) & kConverterFaults)
      setTStatus2(status, kConverterFault, {this->family_.source, __LINE__});
    if (readSupplyFaults(false, status) != 0) setTStatus2(status, kPowerSupplyFault, {this->family_.source, __LINE__});
    return status.isNotFatal();
  }

  tRegiMarshal server_;
};

}  // namespace nQelVarnel100
