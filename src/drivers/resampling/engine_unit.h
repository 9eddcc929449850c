#pragma once

#include "drivers/resampling/engine_family.h"
#include "drivers/resampling/engine_notifier.h"
#include "primitives/channels/resampling/channel_config.h"
#include "primitives/transfer/input_hwtsp_controller.h"
#include "regmaps/modules/resampling/single_fifo_adapter.h"
#include "regmaps/modules/resampling/task_manager.h"

namespace nQelVarnel100 {

/// Everything that a module has once for each timing engine. The maps exist from the start; the driver adds the rest
/// in the order of the members, and an open that fails may leave any of them null.
struct tEngineUnit {
  tEngineUnit(iRegisterBus& module, const tEngineGroup& group, u32 indexInGroup, u32 number,
              tMaskedReservationStrategy& channelStrategy, tStatus2& status)
      : group(group),
        indexInGroup(indexInGroup),
        number(number),
        taskManager(module, group.engines[indexInGroup].taskManager, status),
        fifoAdapter(module, group.engines[indexInGroup].fifoAdapter, status),
        channelStrategy_(channelStrategy) {}

  // Each makes a primitive with the pool that its supervisor looks for, and answers null under an error.

  template <class tChannels, class... tArguments>
  tChannels* makeChannels(tStatus2& status, tArguments&&... arguments) {
    tOwned<tChannels> made = make<tChannels>(status, std::forward<tArguments>(arguments)...);
    tChannels* const primitive = made.get();
    channels = std::move(made);
    if (group.reservesByChannel) {
      channelPool = make<tMaskedStrategyPool<tChannels>>(status, primitive, channelStrategy_);
    } else {
      channelPool = make<tExclusiveResourcePool<tChannels>>(status, primitive);
    }
    return status.isFatal() ? nullptr : primitive;
  }

  template <class tTiming, class... tArguments>
  tTiming* makeTiming(tStatus2& status, tArguments&&... arguments) {
    tOwned<tTiming> made = make<tTiming>(status, std::forward<tArguments>(arguments)...);
    tTiming* const primitive = made.get();
    timing = std::move(made);
    timingPool = make<tExclusiveResourcePool<tTiming>>(status, primitive);
    return status.isFatal() ? nullptr : primitive;
  }

  const tEngineGroup& group;
  const u32 indexInGroup;
  /// Within the module.
  const u32 number;
  tResampTEsTaskManagerRegMap taskManager;
  tSingleFifoAdapterRegMap fifoAdapter;
  tOwned<tStreamCircuitBlock> streamCircuit;

  tOwned<tResamplingVibrex_FIFOAdapterPrimitive> fifo;
  tOwned<tResamplingVibrexChannelConfigPrimitive> channels;
  tOwned<iLeafResourcePool> channelPool;
  tOwned<tResamplingVibrexTimingEngineInterruptDispatcher> dispatcher;
  tOwned<tResamplingVibrexTimingEnginePrimitive> timing;
  tOwned<iLeafResourcePool> timingPool;
  tOwned<tResamplingVibrexEventNotifierAdapter> notifier;
  tKernelTransferResourcePointer kernelTransfer;
  tMappedIOResourcePointer mappedIO;
  tOwned<tKRX9InputHWTSPControllerPrimitive> singlePoint;
  tOwned<iLeafResourcePool> singlePointPool;

 private:
  tMaskedReservationStrategy& channelStrategy_;
};

}  // namespace nQelVarnel100
