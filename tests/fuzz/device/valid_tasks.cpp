/*
 * Collects the requests of tasks to start fuzzing from. A service is built with one supervisor on
 * a throwaway task and recorded, then replayed on a fresh task and kept if it can be reserved; the
 * family's own tasks are recorded without that check. supervisorsFor works the other way and looks
 * for classes that take given settings.
 */
#include "tests/fuzz/device/valid_tasks.h"

#include "platform/hosted/broker/registry.h"
#include "settings/accessory_settings.h"
#include "settings/task_settings.h"

namespace fuzz {
namespace {

using namespace host;

template <class tSettings>
tRequests service(const std::string& supervisorClass, const std::string& settingsClass,
                  const tGeneralIdentifier& resource, tSettings settings = {}) {
  // settings is a copy, so the caller's teds can serve two entries with different identifiers.
  settings.identifier = resource;
  return recordRequests([&] {
    tTask task;
    tStatus2 status;
    addSupervisor(task, supervisorClass, settingsClass, settings, status);
  });
}

std::vector<tRequests> services(const tPluggedModule& module) {
  const auto named = [&](const char* name) { return module.identifier(name); };
  tTEDSSettings teds;
  teds.numbers.append(0u);
  // These are candidates, listed whether or not the module has the resource; recordValidTasks
  // drops those that cannot be reserved.
  return {
      service<tEEPROMSettings>("tEEPROMSupervisor", "tEEPROMSettings", named("tEEPROM")),
      service<tTemperatureSensorSettings>("tTemperatureSensorSupervisor", "tTemperatureSensorSettings",
                                          named("TemperatureSensor")),
      service<tCalSourceSettings>("tCalSourceSupervisor", "tCalSourceSettings", named("CalSource")),
      service<tResamplingVibrex_TCXOSettings>("tResamplingVibrex_TCXOSupervisor", "tResamplingVibrex_TCXOSettings",
                                              named("TimebaseCal")),
      service("tResamplingVibrex_TEDSSupervisor", "tTEDSSettings", named("TEDSCommunicator"), teds),
      service(channelSupervisorClass("tGorskChannelInterfacePrimitive", "tTEDSSettings"), "tTEDSSettings",
              named("ChannelInterface"), teds),
      service<tAccSettings>("tAccSupervisor", "tAccSettings", named("PXIe_VX_Accessory")),
      service<tAccessoryLEDSettings>("tSmartAccessoryLEDSupervisor", "tAccessoryLEDSettings",
                                     named("PXIe_VX_AccessoryLED")),
      service<tHemlaAccessorySettings>("tHemlaAccessorySupervisor", "tHemlaAccessorySettings",
                                       named("PXIe_VX_CalAccessory")),
      service<tMorvikAccessoryConfigurationSettings>(
          "tMorvikAccessorySupervisor", "tMorvikAccessoryConfigurationSettings", named("PXIe_VX_CalAccessory")),
      service<tCalAccessoryConfigurationSettings>("tCalAccessoryConfigurationSupervisor",
                                                  "tCalAccessoryConfigurationSettings", named("PXIe_VX_CalAccessory")),
  };
}

// The results of add are not looked at. One status runs through the adds and the state change, and
// a warning in it still passes.
bool canReserve(const tRequests& requests) {
  tTask task;
  tStatus2 status;
  for (const tSupervisorRequest& r : requests) task.add(r.supervisorClass, r.settingsClass, r.settings, status);
  task.goTo(hosted::tTaskState::kReserved, status);
  return status.isNotFatal();
}

}  // namespace

std::vector<tRequests> recordValidTasks(tPluggedModule& module) {
  std::vector<tRequests> tasks;
  for (tRequests& requests : services(module)) {
    if (canReserve(requests)) tasks.push_back(std::move(requests));
  }
  for (const tTaskKind& kind : module.family.tasks) {
    tStatus2 status;
    // Inserting at the front puts family tasks ahead of services and in reverse: kinds A and B
    // with service S give B, A, S.
    tasks.insert(tasks.begin(), recordRequests([&] { kind.run(module, status); }));
  }
  return tasks;
}

std::vector<std::string> supervisorsFor(const tSupervisorRequest& request) {
  std::vector<std::string> names = hosted::registeredClassNames();
  std::erase_if(names, [&](const std::string& name) {
    // A new task for each name keeps supervisors added by earlier trials out of this one.
    tTask task;
    tStatus2 status;
    return name.find("Supervisor") == name.npos || !task.add(name, request.settingsClass, request.settings, status);
  });
  return names;
}

}  // namespace fuzz
