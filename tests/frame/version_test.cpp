#include "frame/version.h"

#include <gtest/gtest.h>

#include "frame/device_codes.h"

namespace nQelPellam100 {
namespace {

static_assert("25.5.0f292"_version == tSSVersion{0x1950C124} && "2.0.0a0"_version == tSSVersion{0x02004000});

TEST(Version, ParsesBothFormsAndPrintsTheDottedOne) {
  const struct {
    const char* text;
    tRegiVersion version;
    const char* printed;
  } cases[] = {
      {"25.5.0f292", {{0x1950C124}, 0}, "25.5.0f292"},
      {"1.2.3b16383", {{0x0123BFFF}, 0}, "1.2.3b16383"},
      {"1.2.3b20000", {{0x01238000}, 20000}, "1.2.3b20000"},
      {"255.15.15f4294967295", {{0xFFFFC000}, 0xFFFFFFFF}, "255.15.15f4294967295"},
      {"250a7", {{0x02504007}, 0}, "2.5.0a7"},
      {"01.02.03a04", {{0x01234004}, 0}, "1.2.3a4"},
      {"4294967296.0.0d0", {}, "0.0.0d0"},
      {"", {}, "0.0.0d0"},
      {nullptr, {}, "0.0.0d0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    tStatus status;
    char text[kVersionTextSize];
    EXPECT_EQ(parseVersion(c.text, status), c.version);
    formatVersion(c.version, text, status);
    EXPECT_STREQ(text, c.printed);
    EXPECT_EQ(status.code, kSuccess);
  }
}

TEST(Version, TheFirstFaultInATextIsTheOneRecorded) {
  const struct {
    const char* text;
    u32 line;
    i32 code = kBadVersionText;
  } cases[] = {
      {"200a", 75},
      {"2x0a7", 228},
      {"250x7", 201},
      {"250ax", 247},
      {"1.2.3", 201},
      {"1.2.3A4", 201},
      {"1.2.3a", 247},
      {"1..3a4", 247},
      {"1.2", 265},
      {"1.2.3a4 ", 287},
      {"256.0.0d0", 174, kVersionOutOfRange},
      {"1.16.0d0", 174, kVersionOutOfRange},
      {"1.0.16d0", 174, kVersionOutOfRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    tStatus status;
    EXPECT_EQ(parseVersion(c.text, status), tRegiVersion{});
    EXPECT_EQ(status.code, c.code);
    EXPECT_EQ(status.line, c.line);
  }
}

TEST(Version, AnExtendedBuildSortsBelowBuildOne) {
  tStatus status;
  EXPECT_LT(parseVersion("1.2.3b20000", status), parseVersion("1.2.3b1", status));
}

TEST(FormatBounded, AlwaysTerminates) {
  char text[4] = "xyz";
  EXPECT_LT(formatBounded(text, 0, "%d", 1), 0);
  EXPECT_STREQ(text, "xyz");
  EXPECT_LT(formatBounded(text, sizeof text, "%d", 123456), 0);
  EXPECT_STREQ(text, "123");
}

}  // namespace
}  // namespace nQelPellam100
