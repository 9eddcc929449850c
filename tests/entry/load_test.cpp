#include <algorithm>
#include <set>

#include "bus/server/empty_versions.h"
#include "entry/initializers.h"
#include "entry/statics.h"
#include "frame/driver_parameters.h"
#include "frame/registry_provider.h"
#include "frame/resource_names.h"
#include "platform/hosted/broker/registry.h"
#include "platform/hosted/hrt/memory.h"
#include "platform/hosted/hrt/module.h"
#include "platform/hosted/kernel/logs.h"
#include "tests/entry/class_order.h"
#include "tests/support/module_fixture.h"

namespace nQelVarnel100 {
namespace {

using hosted::moduleHost;

extern "C" tNtStatus DriverEntry(void* driver, const tUnicodeString* registryPath);
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

class Load : public tPlatformFixture {
 protected:
  static tNtStatus load() { return DllInitialize(hosted::servicePath()); }

  /// The module's registrations, oldest first.
  std::vector<std::string> classes() const {
    const std::vector<std::string> all = hosted::registeredClassNames();
    return {all.begin() + libraryClasses_, all.end()};
  }

  void expectUnloaded() const {
    EXPECT_THAT(classes(), IsEmpty());
    EXPECT_THAT(hosted::liveResources(), IsEmpty());
    EXPECT_EQ(moduleHost().module, nullptr);
  }

 private:
  const size_t libraryClasses_ = hosted::registeredClassNames().size();
};

TEST_F(Load, RegistersTheModuleAndLogsBothEnds) {
  ASSERT_EQ(load(), kNtSuccess);
  const _tLibModuleInfo& module = *moduleHost().module;
  EXPECT_STREQ(module.name, "vedazeduri");
  EXPECT_EQ(pkgSetWDMWrapperLoadStateAndGetGUID(0), &module.package->descriptor->guid);
  EXPECT_EQ(resourceName(tResourceName::kFreqOut), "FREQ OUT");
  EXPECT_EQ(resourceName(tResourceName::kGenPurpose_C), "GenPurpose_C");

  EXPECT_EQ(DllUnload(), kNtSuccess);
  expectUnloaded();
  const auto& events = moduleHost().packageEvents;
  ASSERT_THAT(events, ElementsAre(Field(&hosted::tPackageEvent::kind, 0), Field(&hosted::tPackageEvent::kind, 1)));
  EXPECT_EQ(events[0].moduleFile, "vedazeduri.dll");
  EXPECT_THAT(events[0].buildText, testing::MatchesRegex("25.5.0f292 ..../../.. ..:..:.. vedazeduri/.*"));
}

TEST_F(Load, StaticsOutliveNestedLoadsAndAreBuiltAnewAfterUnload) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(load(), kNtSuccess);
    const std::vector<std::string> built = classes();
    const size_t live = hosted::liveResourceCount();
    ASSERT_FALSE(built.empty());
    for (u32 reason : {0, 0, 2, 1, 3, 7, 1}) {
      EXPECT_EQ(pkgWDMWrapperCallSSMain(reason), 0);
      EXPECT_EQ(classes(), built);
      EXPECT_EQ(hosted::liveResourceCount(), live);
    }
    DllUnload();
    expectUnloaded();
  }
}

TEST_F(Load, WhatWasBuiltLastGoesFirst) {
  static std::string seen;
  seen.clear();
  const tStaticGroup first = {{[] { seen += 'A'; }, [] { seen += 'a'; }}, {[] { seen += 'B'; }, [] { seen += 'b'; }}};
  const tStaticGroup none = {};
  const tStaticGroup last = {{[] { seen += 'C'; }, [] { seen += 'c'; }}};
  const tStaticGroup* const table[] = {&first, &none, &last};
  buildStatics(table);
  destroyStatics(table);
  EXPECT_EQ(seen, "ABCcba");
}

TEST_F(Load, AShortageOfMemoryIsNotReportedAndEndsWithTheUnload) {
  for (const hosted::tFailureSpan span : {hosted::kOnce, hosted::kFromThenOn}) {
    const auto loadAndUnload = [&] {
      const bool loaded = load() == kNtSuccess && !classes().empty();
      DllUnload();
      expectUnloaded();
      return loaded;
    };
    EXPECT_EQ(failEachAllocation(loadAndUnload, span), 0u);
  }
}

TEST_F(Load, AnUnloadTooManyDoesNotSpoilTheNextLoad) {
  EXPECT_EQ(pkgWDMWrapperCallSSMain(kModuleUnload), 0);
  ASSERT_EQ(load(), kNtSuccess);
  EXPECT_FALSE(classes().empty());
  DllUnload();
  expectUnloaded();
}

TEST_F(Load, ClassesAreRegisteredInOrderAndCreatedByName) {
  ASSERT_EQ(load(), kNtSuccess);
  static_assert(std::size(kClassOrder) == 159 &&
                std::ranges::count(kClassOrder, true, &tExpectedClass::abstract) == 11);
  const std::vector<std::string> names = classes();
  EXPECT_EQ(names.size(), std::size(kClassOrder));
  for (size_t place = 0; place < std::min(names.size(), std::size(kClassOrder)); ++place) {
    const std::string& name = names[place];
    const tExpectedClass* const expected = &kClassOrder[place];
    SCOPED_TRACE(name);
    EXPECT_EQ(name, expected->name);

    i32 status = kSuccess;
    const tClass* registered = tClass::forName(name, status);
    const tInstance<tObject> object(registered->newInstance(status));
    EXPECT_EQ(status, expected->abstract ? kAbstractClass : kSuccess);
    EXPECT_EQ(object ? object->getClassID() : nullptr, expected->abstract ? nullptr : registered->getClassID());
    // Only the timing-engine immediate-transfer primitives are allocated with flags 4.
    const bool engineTransfer = name.starts_with("nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<");
    if (object) {
      EXPECT_EQ(hosted::allocationFlagsOf(dynamic_cast<const void*>(object.get())), engineTransfer ? 4u : 0u);
    }
  }
  DllUnload();
  expectUnloaded();
}

TEST_F(Load, TheParameterProviderPrecedesItsCacheAndTheServersEmptyVersionsFollowTheSetExclusiveClass) {
  std::vector<void (*)()> builds;
  for (const tStaticRow& row : kServiceStatics) builds.push_back(row.build);
  const auto at = [&](void (*build)()) { return std::ranges::find(builds, build) - builds.begin(); };
  const ptrdiff_t names = at(buildResourceNames);
  EXPECT_EQ(at(buildRegistryProvider), names + 1);
  EXPECT_EQ(at(buildDriverParameters), names + 2);
  EXPECT_EQ(at(buildEmptyVersions), names + 4);  // after the set-exclusive identifier, before the last two classes
  EXPECT_EQ(at(buildEmptyVersions), std::ssize(builds) - 3);

  ASSERT_EQ(load(), kNtSuccess);
  for (const tRegiVersion& version : emptyVersions()) EXPECT_EQ(version, tRegiVersion{});
  DllUnload();
  expectUnloaded();
}

TEST_F(Load, EveryResourceNameIsBuiltWithItsTextAndDistinct) {
  ASSERT_EQ(load(), kNtSuccess);
  std::set<std::string_view> names;
  for (int name = 0; name <= static_cast<int>(tResourceName::kGenPurpose_C); ++name) {
    names.insert(resourceName(static_cast<tResourceName>(name)));
    EXPECT_EQ(resourceName(static_cast<tResourceName>(name)), kResourceNameOrder[name]);
  }
  EXPECT_EQ(names.size(), 53u);
  EXPECT_FALSE(names.contains(""));
  DllUnload();
}

TEST_F(Load, AnUnfitPlatformBuildsNothing) {
  moduleHost().initialized = false;
  EXPECT_EQ(load(), kNtDriverUnableToLoad);
  EXPECT_EQ(hosted::platformOutput(), "");

  moduleHost().initialized = true;
  moduleHost().version = tSSVersion::make(1, 15, 0, tSSVersion::kFinal, 0);
  EXPECT_EQ(load(), kNtDriverUnableToLoad);
  EXPECT_EQ(hosted::platformOutput(), "Qel-Hrt Version 2.0 or later required\n");

  EXPECT_EQ(hosted::allocationCount(), 0u);
  EXPECT_THAT(moduleHost().packageEvents, IsEmpty());
}

TEST_F(Load, ThePlatformGateTakesTheOldestVersionAndRefusesTheOneBelowIt) {
  const struct {
    u32 platform;
    tNtStatus answer;
    const char* printed;
  } cases[] = {
      {0x02000000, 0, ""},  // 2.0.0d0; first, as the output is kept
      {0x01FFFFFF, static_cast<tNtStatus>(0xC000026C), "Qel-Hrt Version 2.0 or later required\n"},
  };
  for (const auto& [platform, answer, printed] : cases) {
    SCOPED_TRACE(platform);
    moduleHost().version = tSSVersion{platform};
    EXPECT_EQ(load(), answer);
    EXPECT_EQ(moduleHost().builtAgainst, 0x1950C074u);  // 25.5.0f116
    EXPECT_EQ(moduleHost().oldestAccepted, 0x02000000u);
    EXPECT_EQ(hosted::platformOutput(), printed);
    EXPECT_EQ(classes().empty(), answer != 0);
    DllUnload();
    expectUnloaded();
  }
}

// The package event of a load comes before the statics and the registration after them; an unload unregisters while
// they are all there, and logs its event once they are gone.
TEST_F(Load, LoadAndUnloadMeetThePlatformInTheirOrder) {
  std::vector<std::pair<std::string, size_t>> calls;
  moduleHost().onCall = [&](std::string_view call) { calls.emplace_back(call, classes().size()); };
  ASSERT_EQ(load(), kNtSuccess);
  const size_t all = classes().size();
  EXPECT_THAT(calls, ElementsAre(std::pair("hrtCompareVersion", 0), std::pair("pkgModulePackageEventLog", 0),
                                 std::pair("libRegisterModuleWithQelHrt", all)));
  calls.clear();
  DllUnload();
  EXPECT_THAT(calls,
              ElementsAre(std::pair("libUnregisterModuleWithQelHrt", all), std::pair("pkgModulePackageEventLog", 0)));
  moduleHost().onCall = nullptr;
  expectUnloaded();
}

TEST_F(Load, AFailedRegistrationDestroysTheStaticsAndAFailedUnregistrationToo) {
  moduleHost().registrationStatus = kMemoryFull;
  EXPECT_EQ(load(), kNtDriverUnableToLoad);
  expectUnloaded();

  moduleHost().registrationStatus = kSuccess;
  moduleHost().unregistrationStatus = kBadState;
  ASSERT_EQ(load(), kNtSuccess);
  EXPECT_FALSE(classes().empty());
  EXPECT_EQ(DllUnload(), kNtSuccess);
  EXPECT_THAT(classes(), IsEmpty());
}

// A registration that answers with a warning has worked: the module stays loaded with its statics.
TEST_F(Load, ARegistrationThatWarnsLoads) {
  moduleHost().registrationStatus = 88800;
  ASSERT_EQ(load(), kNtSuccess);
  EXPECT_FALSE(classes().empty());
  EXPECT_EQ(DllUnload(), kNtSuccess);
  expectUnloaded();
}

TEST_F(Load, ThePackageRecordKeepsACutPathAndTheLoadStates) {
  std::u16string text(300, u'x');
  const tUnicodeString path = {600, 600, text.data()};
  ASSERT_EQ(DllInitialize(&path), kNtSuccess);
  tPackageRecord& package = *moduleHost().module->package;
  EXPECT_EQ(package.registryPath.length, 520);
  EXPECT_EQ(package.registryPathArea[259], u'x');

  package.legacyCompanions[0] = package.legacyCompanions[1] = 9;
  pkgSetLegacyWrapperLoadState(3);
  EXPECT_EQ(package.legacyWrapperLoadState, 3u);
  EXPECT_THAT(package.legacyCompanions, ElementsAre(9, 9));
  pkgSetLegacyWrapperLoadState(0);
  EXPECT_THAT(package.legacyCompanions, ElementsAre(0, 0));

  const tModuleGuid* guid = pkgSetWDMWrapperLoadStateAndGetGUID(5);
  EXPECT_EQ(package.requestWrapperLoadState, 5);
  EXPECT_EQ(pkgSetWDMWrapperLoadStateAndGetGUID(0), guid);
  EXPECT_EQ(package.requestWrapperLoadState, 0);
  DllUnload();
}

TEST_F(Load, TheImageRefusesToStartAsADriverOfItsOwn) {
  EXPECT_EQ(DriverEntry(nullptr, hosted::servicePath()), static_cast<tNtStatus>(0xC000026C));
  EXPECT_THAT(classes(), IsEmpty());
  EXPECT_EQ(moduleHost().module, nullptr);
}

TEST_F(Load, AFailingModuleMainIsLogged) {
  ASSERT_EQ(load(), kNtSuccess);
  const tModuleMain original = std::exchange(moduleHost().module->main, [](i32) { return -7; });
  EXPECT_EQ(pkgWDMWrapperCallSSMain(2), -7);
  moduleHost().module->main = original;
  EXPECT_EQ(moduleHost().packageEvents.back().kind, 2u);
  EXPECT_THAT(hosted::eventLog(),
              ElementsAre(testing::AllOf(
                  Field(&hosted::tLogEvent::component, "ssKernelExportDriver"),
                  Field(&hosted::tLogEvent::location, ".\\source\\package\\windows\\clientPkgExportDriver:124 - "),
                  Field(&hosted::tLogEvent::level, 10), Field(&hosted::tLogEvent::text, ""),
                  Field(&hosted::tLogEvent::message, "ssMain(2) of vedazeduri failed with status -7\n"))));
  DllUnload();
}

}  // namespace
}  // namespace nQelVarnel100
