#pragma once

#include "primitives/streams/lumbra_raw_stream.h"
#include "supervisors/identifiers/resource_name.h"
#include "supervisors/identifiers/set_exclusive_identifier.h"
#include "supervisors/reservation/singular_reserver.h"

namespace nQelVarnel100 {

/// A claim on a part of Lumbra's analog board that both the raw stream and the fault detection use: GenPurpose_B is the
/// detection's switch, and GenPurpose_C the board's own source. The tasks of one owner share a part.
class tLumbraBoardClaim final : public iReserver {
 public:
  // The owners: those who need the part set up for fault detection, and those who need it otherwise.
  static constexpr i32 kOthers = 0;
  static constexpr i32 kDetection = 1;

  void prepare(tResourceName name, iRuntimeFacade* task, tStatus2& status) {
    claim_.setSets({0}, status);
    nameResource(identifier_, {}, name, 0, status);
    identifier_.setNextIdentifier(&claim_, status);
    reserver_.aim(identifier_, task);
  }

  void aim(const tGUID& device, i32 owner) {
    identifier_.setGUID(device);
    claim_.setOwner(owner);
  }

  void reserve(tStatus2& status) override { reserver_.reserve(status); }
  void unreserve(tStatus2& status) override { reserver_.unreserve(status); }

 private:
  tGeneralIdentifier identifier_;
  tSetExclusiveIdentifier claim_;
  tSingularReserver<tLumbraRawInternalStreamPrimitive> reserver_;
};

}  // namespace nQelVarnel100
