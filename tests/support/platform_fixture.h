#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/hosted/kernel/clock.h"
#include "platform/hosted/kernel/verifier.h"

/// The base of every fixture: the stand-ins start fresh, and a leak or a violation fails the test. The check runs
/// after the members of a derived fixture are gone. A test that provokes a violation takes it with `takeViolations`.
class tPlatformFixture : public testing::Test {
 protected:
  tPlatformFixture();
  ~tPlatformFixture() override;
};

/// Runs a scenario with its first allocation failing, then its second, and so on until a run meets no failure. Every
/// run must give back what it took. The scenario answers whether it succeeded, which the last run has to, and asserts
/// whatever else must hold. Returns the number of runs that did not succeed.
size_t failEachAllocation(const std::function<bool()>& scenario, hosted::tFailureSpan span = hosted::kOnce,
                          u32 kinds = hosted::kAnyResource);
