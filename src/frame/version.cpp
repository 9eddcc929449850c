/*
 * Converts register map versions between text, separate fields and the packed record.
 * `parseVersion` moves a cursor through the text and hands five fields to `packVersion`, which
 * checks their ranges and writes the record; `formatVersion` goes the other way. A syntax error
 * does not stop the parse: it stays in the status while the remaining steps run, and `packVersion`
 * then declines to write, so the caller gets the empty version.
 */
#include "frame/version.h"

#include <cstdarg>

#include "frame/debug_print.h"
#include "frame/device_codes.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tRegiVersion";
// Three digits, a phase letter and one build digit, as in "123b4".
constexpr size_t kShortestCompactText = 5;
constexpr u32 kLargestMajor = 0xFF;
constexpr u32 kLargestMinorOrUpdate = 0xF;
// Fourteen bits; a larger build moves to `extendedBuild`.
constexpr u32 kLargestPackedBuild = 0x3FFF;

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

u8 parseVersionDigit(char c, tStatus& status) {
  if (!isDigit(c)) status.set(kBadVersionText, {kSource, 228});
  return status.isFatal() ? 0xFF : c - '0';
}

u32 parsePhaseLetter(char c, tStatus& status) {
  // The position of the letter is the phase, so 'b' gives 2.
  const size_t phase = kPhaseLetters.find(c);
  if (phase == std::string_view::npos) status.set(kBadVersionText, {kSource, 201});
  return status.isFatal() ? 0 : phase;
}

/// Steps through a text without ever passing its terminator.
struct tCursor {
  const char* next;
  tStatus& status;

  char take() { return *next != 0 ? *next++ : '\0'; }

  /// A run of digits that is too long wraps around.
  u32 number() {
    // Without a digit the loop below does not run, and the result is 0 along with the error.
    if (!isDigit(*next)) status.set(kBadVersionText, {kSource, 247});
    u32 value = 0;
    while (isDigit(*next)) value = value * 10 + (take() - '0');
    return value;
  }

  u32 numberAndDot() {
    const u32 value = number();
    if (take() != '.') status.set(kBadVersionText, {kSource, 265});
    return value;
  }
};

}  // namespace

tRegiVersion parseVersion(const char* text, tStatus& status) {
  tRegiVersion version;
  if (status.isFatal() || text == nullptr || *text == 0) return version;

  const std::string_view whole = text;
  // One dot anywhere selects the dotted form. Without it major, minor and update are one digit
  // each, so "123b4" reads as 1.2.3b4.
  const bool compact = whole.find('.') == std::string_view::npos;
  if (compact && whole.size() < kShortestCompactText) status.set(kBadVersionText, {kSource, 75});

  tCursor cursor{text, status};
  // These declarations must keep their order, since each one moves the cursor on for the next.
  const u32 major = compact ? parseVersionDigit(cursor.take(), status) : cursor.numberAndDot();
  const u32 minor = compact ? parseVersionDigit(cursor.take(), status) : cursor.numberAndDot();
  const u32 update = compact ? parseVersionDigit(cursor.take(), status) : cursor.number();
  const u32 phase = parsePhaseLetter(cursor.take(), status);
  const u32 build = cursor.number();
  // Refuses anything after the build: in "1.2.3b4x" the number ends at the 'x', which is taken
  // here.
  if (cursor.take() != 0) status.set(kBadVersionText, {kSource, 287});

  packVersion(version, major, minor, update, phase, build, status);
  return version;
}

void packVersion(tRegiVersion& version, u32 major, u32 minor, u32 update, u32 phase, u32 build, tStatus& status) {
  if (major > kLargestMajor || minor > kLargestMinorOrUpdate || update > kLargestMinorOrUpdate ||
      phase >= kPhaseLetters.size()) {
    status.set(kVersionOutOfRange, {kSource, 174});
  }
  if (status.isFatal()) return;
  // Build 16383 still fits the packed word; 16384 leaves 0 there and is stored whole in
  // `extendedBuild`.
  const bool extended = build > kLargestPackedBuild;
  version = {tSSVersion::make(major, minor, update, tSSVersion::tPhase(phase), extended ? 0 : build),
             extended ? build : 0};
}

void formatVersion(const tRegiVersion& version, std::span<char, kVersionTextSize> text, tStatus& status) {
  if (status.isFatal()) return;
  const tSSVersion word = version.packed;
  formatBounded(text.data(), text.size(), "%u.%u.%u%c%u", word.getMajor(), word.getMinor(), word.getUpdate(),
                kPhaseLetters[word.getPhase()], version.extendedBuild != 0 ? version.extendedBuild : word.getBuild());
}

i32 formatBounded(char* buffer, size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // Held in a variable because `va_end` has to run before the return.
  const i32 result = formatBoundedV(buffer, size, format, arguments);
  va_end(arguments);
  return result;
}

}  // namespace nQelPellam100
