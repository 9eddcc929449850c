/*
 * Shared base of the model-parameterised suites: labels each case by family and product ID, and
 * expects nothing left published once a test is torn down.
 */
#pragma once

#include <set>

#include "host/device_run.h"
#include "host/text.h"
#include "tests/support/device_fixture.h"

namespace host {

inline std::string nameOf(const testing::TestParamInfo<const tDeviceCaps*>& info) {
  return familyNameOf(*info.param) + "_" + hex(info.param->productID(), 4).substr(2);
}

class tModelFixture : public tModuleFixture, public testing::WithParamInterface<const tDeviceCaps*> {
 protected:
  ~tModelFixture() override { EXPECT_EQ(hosted::publishedResourceCount(), 0u); }
};

}  // namespace host
