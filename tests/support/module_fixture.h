#pragma once

#include <qel/broker/class.h>

#include <string_view>

#include "entry/exports.h"
#include "frame/namespaces.h"
#include "platform/hosted/broker/instance.h"
#include "platform/hosted/hrt/service_path.h"
#include "tests/support/platform_fixture.h"

using hosted::tInstance;

/// The statically linked module is loaded before the members of a derived fixture exist and unloaded after they are
/// gone; whatever is left then fails the test.
class tModuleFixture : public tPlatformFixture {
 protected:
  tModuleFixture() { EXPECT_EQ(DllInitialize(hosted::servicePath()), kNtSuccess); }
  ~tModuleFixture() override { DllUnload(); }

  /// Creates an object by its qualified class name; null and a code when that fails or it is no T.
  template <class T = nQelLisk100::tObject>
  static tInstance<T> create(std::string_view name, i32& status) {
    return tInstance<T>(hosted::newInstanceAs<T>(nQelLisk100::tClass::forName(name, status), status));
  }

  /// The same where a failure fails the test.
  template <class T = nQelLisk100::tObject>
  static tInstance<T> create(std::string_view name) {
    i32 status = kSuccess;
    tInstance<T> object = create<T>(name, status);
    EXPECT_EQ(status, kSuccess) << "creating " << name;
    return object;
  }
};
