#pragma once

#include "settings/task_settings.h"
#include "storage/board/temperature_sensor.h"
#include "supervisors/base/reserving_supervisor.h"

namespace nQelVarnel100 {

/// In: u32 count, u32 sensor index. Out: the number of readings taken, then each as a u32.
inline constexpr u32 kControlReadTemperatures = 256;

/// Lets a task read a module's temperature sensor: the one that its first settings named.
class tTemperatureSensorSupervisor final
    : public tImplements<tTemperatureSensorSupervisor,
                         tReservingSupervisor<tTemperatureSensorSettings, iTemperatureSensorPrimitive>> {
 public:
  tTemperatureSensorSupervisor();

  void initialize(const iPrimitiveSettings& first, iRuntimeFacade* runtimeFacade, tStatus2& status) override;

  /// Gives the sensor back even when handed an error.
  void unreserve(tStatus2& status) override;

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return identifier_; }
  void onUnreserve(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;

  void readTemperatures(const tControlRequest& request, tStatus2& status);

  tGeneralIdentifier identifier_;
};

}  // namespace nQelVarnel100
