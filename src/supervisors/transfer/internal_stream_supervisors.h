#pragma once

#include "primitives/streams/lumbra_raw_stream.h"
#include "primitives/streams/pxie_8676_stream.h"
#include "settings/input_transfer_settings.h"
#include "supervisors/base/auto_controller.h"
#include "supervisors/base/reserving_supervisor.h"
#include "supervisors/reservation/lumbra_board_claim.h"
#include "supervisors/reservation/multi_reserver.h"

namespace nQelVarnel100 {

/// Holds a module's internal stream for a task. Codes that are not actions are ignored.
template <class tSettings, class tPrimitive>
class tInternalStreamSupervisor : public tReservingSupervisor<tSettings, tPrimitive> {
 public:
  tInternalStreamSupervisor()
      : tReservingSupervisor<tSettings, tPrimitive>({.actions = kAllActions & ~kSupportsDisarm, .unknownCode = {}}) {}

 private:
  static constexpr char kStreamSource[] = "tInternalStreamSupervisor";

  void applySettings(tPrimitive& stream, tStatus2& status) override {
    reportFailure(this->settings().data.channels, status, {kStreamSource, __LINE__});
    stream.setSettings(this->settings().data, status);
  }

  void onControl(const tControlRequest& request, tStatus2& status) override {
    applyAction(request.code, this->primitive(), status);
  }
};

class tPXIe_8676InternalStreamSupervisor final
    : public tImplements<
          tPXIe_8676InternalStreamSupervisor,
          tInternalStreamSupervisor<tPXIe_8676InternalStreamSettings, tPXIe_8676InternalStreamPrimitive>> {
  const iResourceIdentifier& resourceIdentifier() const override { return settings().link.identifier; }
};

/// Also holds the parts of the analog board that the stream shares with other tasks. What is to be reserved is fixed by
/// the last `configure` before the reservation.
class tLumbraRawInternalStreamSupervisor final
    : public tImplements<
          tLumbraRawInternalStreamSupervisor,
          tInternalStreamSupervisor<tLumbraRawInternalStreamSettings, tLumbraRawInternalStreamPrimitive>> {
  void onInitialize(tStatus2& status) override;
  void onConfigure(tStatus2& status) override;
  const iResourceIdentifier& resourceIdentifier() const override { return streamIdentifier_; }
  void reserveCompanions(tStatus2& status) override { companions_.reserve(status); }
  void releaseCompanions(tStatus2& status) override { companions_.unreserve(status); }

  void chooseResources(tStatus2& status);
  void addCompanion(tLumbraBoardClaim& resource, i32 owner, tStatus2& status);

  tGeneralIdentifier streamIdentifier_;
  tLumbraBoardClaim generalPurposeC_;
  tLumbraBoardClaim generalPurposeB_;
  tMultiReserver companions_;
};

}  // namespace nQelVarnel100
