#pragma once

#include "primitives/engines/orlan_engine.h"
#include "supervisors/timing/resampling_engine_supervisors.h"

namespace nQelVarnel100 {

class tOrlanVibrexTimingEngineSupervisor final
    : public tImplements<tOrlanVibrexTimingEngineSupervisor,
                         tHoldOffEngineSupervisor<tOrlanVibrexTimingEnginePrimitive>> {
 public:
  tOrlanVibrexTimingEngineSupervisor() : tImplements("tOrlanVibrexTimingEngineSupervisor", kPeerRequired) {}
};

}  // namespace nQelVarnel100
