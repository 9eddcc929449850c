#pragma once

#include "frame/device_codes.h"
#include "tests/storage/memory_rig.h"
#include "tests/support/access_matchers.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {

using namespace std::chrono_literals;
using model::tImage;
using testing::ElementsAre;
using testing::IsEmpty;

// Where the image builder puts the regions' copies. The first copy is the current one at first.
inline constexpr u32 kCalibrationA = 0xA000, kCalibrationB = 0xB000;
inline constexpr u32 kWordBlockA = 0xC000, kWordBlockB = 0xD000;
inline constexpr u32 kCustomA = 0xE000, kCustomB = 0xF000;

inline hosted::tTime timeOf(const std::function<void()>& action) {
  const hosted::tTime start = hosted::now();
  action();
  return hosted::now() - start;
}

inline auto Lasts(hosted::tTime time) { return testing::AllOf(testing::Ge(time), testing::Le(time + time / 10)); }

}  // namespace nQelPellam100
