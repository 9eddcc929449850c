#pragma once

#include <set>

#include "host/device_run.h"
#include "host/text.h"
#include "tests/support/device_fixture.h"

namespace host {

inline std::string nameOf(const testing::TestParamInfo<const tDeviceCaps*>& info) {
  return familyNameOf(*info.param) + "_" + hex(info.param->productID(), 4).substr(2);
}

/// The first model of each family.
inline std::vector<const tDeviceCaps*> families() {
  std::set<const tFamily*> seen;
  std::vector<const tDeviceCaps*> models = supportedModels();
  std::erase_if(models, [&](const tDeviceCaps* caps) { return !seen.insert(findFamily(*caps)).second; });
  return models;
}

inline void runTasks(tPluggedModule& module, tStatus2& status) {
  for (const tTaskKind& task : module.family.tasks) {
    if (status.isNotFatal()) task.run(module, status);
  }
}

class tModelFixture : public tModuleFixture, public testing::WithParamInterface<const tDeviceCaps*> {
 protected:
  ~tModelFixture() override { EXPECT_EQ(hosted::publishedResourceCount(), 0u); }
};

}  // namespace host
