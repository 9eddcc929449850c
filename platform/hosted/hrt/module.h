#pragma once

#include <qel/hrt/module.h>
#include <qel/hrt/version.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hosted {

struct tPackageEvent {
  u32 kind;
  std::string moduleFile;
  std::string buildText;
  std::string mainName;
  tModuleMain main;
};

enum class tDispatchRoutine { kGeneral, kPnp, kPower, kSystemControl };

struct tDispatchedRequest {
  tDispatchRoutine routine;
  tDeviceObject* device;
  tIrp request;  // as it arrived
};

/// How the platform layer answers a module, and what it has seen of it. Touch it only while no call is under way.
struct tModuleHost {
  bool initialized = true;
  tSSVersion version = tSSVersion::make(25, 5, 0, tSSVersion::kFinal, 116);
  i32 registrationStatus = 0;
  i32 unregistrationStatus = 0;
  tNtStatus dispatchStatus = kNtSuccess;

  /// The words of the latest version check: the version that the module was built against, and the oldest it takes.
  u32 builtAgainst = 0;
  u32 oldestAccepted = 0;
  /// Called as each of the load's and unload's calls begins, with the call's name.
  std::function<void(std::string_view call)> onCall;

  _tLibModuleInfo* module = nullptr;  // while one is registered
  std::vector<tPackageEvent> packageEvents;
  std::vector<tDispatchedRequest> requests;
};

tModuleHost& moduleHost();

}  // namespace hosted
