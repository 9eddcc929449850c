#pragma once

#include <qel/acquisition/streams.h>

#include <array>

#include "frame/owned.h"
#include "primitives/output/dac_primitive.h"

namespace nQelPellam100 {
class tKRX9OutputTimingControllerPrimitive;
}

namespace nQelVarnel100 {

/// The stream of an on-demand output task. A sample is one 16-bit code for each DAC, the stride apart; the time-out of
/// a write is not used. It refuses every step of a task.
class iAOImmedTransferPrimitive : public tImplements<iAOImmedTransferPrimitive, iOutputStream, iTaskSteps> {
 public:
  // Null takes the last two away. Nothing changes under an error.
  virtual void setTransferSettings(const tAOImmedTransferData& settings, tStatus2& status) = 0;
  virtual void setTimingController(tKRX9OutputTimingControllerPrimitive* controller, tStatus2& status) = 0;
  virtual void setDACPrimitives(const tDACPrimitives* dacs, tStatus2& status) = 0;
};

/// Whether a software update follows each sample.
constexpr bool updatesAreEnabled(const tAOImmedTransferData& settings) {
  return settings.updateEnable != 0 && settings.updateInhibit == 0;
}

/// All of the two streams but their way to the DACs.
class tAOImmedTransferBase : public iAOImmedTransferPrimitive {
 public:
  /// Where a class records its refusals.
  struct tRefusals {
    const char* source;
    u32 writeInPlace;
    std::array<u32, 6> steps;
  };

  explicit tAOImmedTransferBase(const tRefusals& refusals) : refusals_(refusals) {}

  void setTransferSettings(const tAOImmedTransferData& settings, tStatus2& status) override;
  void setTimingController(tKRX9OutputTimingControllerPrimitive* controller, tStatus2& status) override;
  void setDACPrimitives(const tDACPrimitives* dacs, tStatus2& status) override;

  /// kBadPointer without DACs, or without the timing controller that its updates need.
  u32 write(u32 count, u32 timeoutMs, const void* data, u32 dataSize, tStatus2& status) final;
  u32 writeInPlace(tStatus2& status) override;

  void commit(tStatus2& status) override { refuseStep(0, status); }
  void arm(tStatus2& status) override { refuseStep(1, status); }
  void start(tStatus2& status) override { refuseStep(2, status); }
  void stop(tStatus2& status) override { refuseStep(3, status); }
  void disarm(tStatus2& status) override { refuseStep(4, status); }
  void uncommit(tStatus2& status) override { refuseStep(5, status); }

 protected:
  /// Walks over the caller's codes, which are known to be there.
  struct tCodes {
    const u8* data;
    u32 stride;
    size_t position = 0;

    i16 next();
  };

  virtual u32 writeSamples(u32 count, const tDACPrimitives& dacs, tCodes codes, tStatus2& status) = 0;
  void updateIfEnabled(tStatus2& status);

 private:
  void refuseStep(u32 step, tStatus2& status) {
    setTStatus2(status, kNotSupported, {refusals_.source, refusals_.steps[step]});
  }

  const tRefusals refusals_;
  tAOImmedTransferData settings_;
  const tDACPrimitives* dacs_ = nullptr;
  tKRX9OutputTimingControllerPrimitive* controller_ = nullptr;
};

/// Writes channel by channel. A sample that fails is not counted.
class tAOImmedTransferPrimitive final : public tImplements<tAOImmedTransferPrimitive, tAOImmedTransferBase> {
 public:
  tAOImmedTransferPrimitive();

 private:
  u32 writeSamples(u32 count, const tDACPrimitives& dacs, tCodes codes, tStatus2& status) override;
};

/// Issues the register writes of a sample together. A sample that fails is counted; a DAC that is no iPolyWriteDAC
/// gives kBadCast and a count of 0.
class tPolyWriteAOImmedTransferPrimitive final
    : public tImplements<tPolyWriteAOImmedTransferPrimitive, tAOImmedTransferBase> {
 public:
  tPolyWriteAOImmedTransferPrimitive();

 private:
  u32 writeSamples(u32 count, const tDACPrimitives& dacs, tCodes codes, tStatus2& status) override;
};

/// A task's settings name one of these by its class.
class iAOImmedTransferPrimitiveFactory : public tImplements<iAOImmedTransferPrimitiveFactory> {
 public:
  /// Null under an error.
  virtual iAOImmedTransferPrimitive* createPrimitive(tStatus2& status) = 0;

  /// Leaves the pointer null.
  void destroyPrimitive(iAOImmedTransferPrimitive*& primitive) {
    tOwned<iAOImmedTransferPrimitive>(std::exchange(primitive, nullptr)).reset();
  }
};

template <class tPrimitive>
class tAOImmedTransferFactory final
    : public tImplements<tAOImmedTransferFactory<tPrimitive>, iAOImmedTransferPrimitiveFactory> {
 public:
  iAOImmedTransferPrimitive* createPrimitive(tStatus2& status) override { return make<tPrimitive>(status).release(); }
};

using tAOImmedTransferPrimitiveFactory = tAOImmedTransferFactory<tAOImmedTransferPrimitive>;
using tPolyWriteAOImmedTransferPrimitiveFactory = tAOImmedTransferFactory<tPolyWriteAOImmedTransferPrimitive>;

}  // namespace nQelVarnel100
