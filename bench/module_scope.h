#pragma once

#include "entry/exports.h"
#include "platform/hosted/hrt/service_path.h"

/// The statically linked module is loaded while this exists.
struct tModuleScope {
  tModuleScope() { DllInitialize(hosted::servicePath()); }
  tModuleScope(const tModuleScope&) = delete;
  ~tModuleScope() { DllUnload(); }
};
