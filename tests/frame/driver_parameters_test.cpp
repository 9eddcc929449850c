/*
 * Reads driver parameters through a cache that sits in front of the registry. A parameter carries
 * a name, a default and a flag that asks for a reread; without the flag a cached name is answered
 * from memory. The tests change the registry between reads and compare value, code and line
 * together, which tells a default given on failure from one given for a missing value.
 */
#include "frame/driver_parameters.h"

#include "frame/registry_provider.h"
#include "platform/hosted/kernel/registry.h"
#include "tests/support/platform_fixture.h"

using namespace nQelPellam100;
using namespace testing;

namespace {

// Differs from the defaults and stored values used here, so seeing it again means that
// getParameter never wrote the value.
constexpr u32 kUntouched = 0xDEAD;

struct DriverParameters : tPlatformFixture {
  /// The value, the code and its line.
  static std::tuple<u32, i32, u32> read(tGlobalDriverParametersImpl& from, const tDriverParameter& parameter) {
    u32 value = kUntouched;
    tStatus2 status;
    from.getParameter(parameter, value, status);
    return {value, status.getCode(), status.getLine()};
  }
  auto read(const tDriverParameter& parameter) { return read(cache, parameter); }

  const std::u16string key = hosted::parametersKey();
  tGlobalDriverParametersImpl cache;
};

TEST_F(DriverParameters, KeyIsThatOfTheKernelHalfsService) {
  // The name sampleu leads to the key of samplek, while the other two names keep their own.
  const std::pair<const char*, const char16_t*> cases[] = {
      {"vedazeduri", u"vedazeduri"}, {"samplek", u"samplek"}, {"sampleu", u"samplek"}};
  tStatus2 status;
  tWideString path;
  for (const auto& [component, service] : cases) {
    tRegistryDriverParametersDataProvider::buildKeyPath(component, path, status);
    EXPECT_TRUE(path.view() == hosted::parametersKey(service)) << component;
  }
  tRegistryDriverParametersDataProvider::buildKeyPath("", path, status);
  EXPECT_EQ(status.getCode(), kBadSelector);
}

TEST_F(DriverParameters, OnlyARereadSeesAChange) {
  EXPECT_THAT(read(kIgnoreFPGAVersion), FieldsAre(0, 0, 0));
  EXPECT_THAT(read(kPLLDebounceHigh), FieldsAre(500, 0, 0));
  hosted::setRegistryValue(key, u"IgnoreFPGAVersion", 1);
  hosted::setRegistryValue(key, u"PLLDebounceHigh", 700);
  // The flag is false and the name is cached, so neither the new registry value 1 nor the default
  // 9 appears.
  EXPECT_THAT(read({u"IgnoreFPGAVersion", 9, false}), FieldsAre(0, 0, 0));
  EXPECT_THAT(read(kPLLDebounceHigh), FieldsAre(700, 0, 0));
  hosted::removeRegistryValue(key, u"PLLDebounceHigh");
  // The removed value lives on in the cache as 700; the reread on the next line finds nothing and
  // returns to 500.
  EXPECT_THAT(read({u"PLLDebounceHigh", 9, false}), FieldsAre(700, 0, 0));
  EXPECT_THAT(read(kPLLDebounceHigh), FieldsAre(500, 0, 0));
}

TEST_F(DriverParameters, ABadValueGivesTheDefaultAndIsNotCached) {
  // With no reread flag, a cached default would come back with code 0. An error on each read shows
  // that nothing was stored.
  const tDriverParameter parameter = {u"Value", 5, false};
  hosted::setRegistryValue(key, u"Value", kRegQword, std::vector<u8>(8, 1));
  EXPECT_THAT(read(parameter), FieldsAre(5, kBadState, 155));
  // A kRegDword of one byte fails at the same line as the wrong type above.
  hosted::setRegistryValue(key, u"Value", kRegDword, {1});
  EXPECT_THAT(read(parameter), FieldsAre(5, kBadState, 155));
  hosted::setRegistryValue(key, u"Value", kRegSz, std::vector<u8>(10, 1));
  EXPECT_THAT(read(parameter), FieldsAre(5, kSystemFault, 151));
  hosted::denyRegistryKey(key);
  EXPECT_THAT(read(parameter), FieldsAre(5, kSystemFault, 127));
}

TEST_F(DriverParameters, EveryFailedAllocationIsReported) {
  hosted::setRegistryValue(key, u"PLLDebounceLow", 33);
  std::vector<std::tuple<u32, i32, u32>> outcomes;
  std::vector<i32> laterCodes;
  failEachAllocation([&] {
    tGlobalDriverParametersImpl fresh;
    outcomes.push_back(read(fresh, kPLLDebounceLow));
    // Returning true ends the series: this run got through without a failed allocation, hence
    // exactly one success among the outcomes.
    if (std::get<1>(outcomes.back()) == kSuccess) return true;
    laterCodes.push_back(std::get<1>(read(fresh, kPLLDebounceHigh)));
    return false;
  });
  // The first allocation fails before any value is written, so not even the default is delivered.
  EXPECT_THAT(outcomes.front(), FieldsAre(kUntouched, kOutOfMemory, 38));
  // 90 is the default; the stored 33 is not delivered when the code is kMemoryFull.
  EXPECT_THAT(outcomes, Contains(FieldsAre(90, kMemoryFull, _)));
  EXPECT_THAT(outcomes, Contains(FieldsAre(33, kSuccess, _)).Times(1));
  EXPECT_EQ(laterCodes.back(), kMemoryFull) << "a failed insertion is never forgotten";
}

// A name that is already cached is only updated by a reread, which allocates nothing of its own: it must still report
// the insertion that failed before it.
TEST_F(DriverParameters, AReadThatOnlyUpdatesStillReportsAnEarlierFailedInsertion) {
  std::vector<std::pair<i32, i32>> codes;  // of a new name's read, then of a reread of the cached one
  failEachAllocation([&] {
    tGlobalDriverParametersImpl fresh;
    // The first name has to be cached before the rest means anything, so a run that fails here is
    // skipped.
    if (std::get<1>(read(fresh, kPLLDebounceHigh)) != kSuccess) return false;
    const i32 inserting = std::get<1>(read(fresh, kPLLDebounceLow));
    codes.emplace_back(inserting, std::get<1>(read(fresh, kPLLDebounceHigh)));
    return codes.back() == std::pair{kSuccess, kSuccess};
  });
  // The second code belongs to a reread of a name cached successfully, so it can only repeat the
  // failure of the insertion before it.
  EXPECT_THAT(codes, Contains(Pair(kMemoryFull, kMemoryFull)));
}

}  // namespace
