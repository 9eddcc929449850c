/*
 * Reports the range of versions this module serves and checks a caller's desired range against it.
 * compareVersion passes the range to judgeRange, merges the resulting code into the caller's
 * status, and has traceRefusal log both ranges if setStatusWord returns true.
 */
#include <qel/status/check.h>

#include "entry/exports.h"
#include "entry/module.h"
#include "frame/version.h"

namespace nQelVarnel100 {
namespace {

using namespace nQelSarvo100;

constexpr char kSource[] = "versionFunctions";
constexpr u32 kUnnamedCallerLine = 105;
constexpr u32 kNamedCallerLine = 117;

// The suffix applies to the whole concatenated literal, so the macro must expand to a string
// literal.
constexpr tSSVersion kCurrent = VEDAZEDURI_VERSION ""_version;
constexpr tSSVersion kOldestCompatible = "2.0.0a0"_version;

// Keeps the text inside the object, so the pointers given to putf stay valid while the named
// locals live.
struct tVersionText {
  explicit tVersionText(tSSVersion version) { version.toString(text); }
  char text[tSSVersion::kTextSize];
};

// Accepts ranges that overlap the served one, with both ends inclusive: a newest version equal to
// kOldestCompatible passes, while 1.9.0 gives kModuleTooNew. The inverted range is ruled out
// first, since the overlap tests assume oldest <= newest.
i32 judgeRange(tSSVersion newest, tSSVersion oldest) {
  if (newest < oldest) return kIrrelevantAttribute;
  if (newest < kOldestCompatible) return kModuleTooNew;
  if (oldest > kCurrent) return kModuleTooOld;
  return kSuccess;
}

void traceRefusal(tSSVersion newest, tSSVersion oldest, i32 code, const char* component) {
  const tVersionText wantedTo(newest), wantedFrom(oldest), servedFrom(kOldestCompatible), servedTo(kCurrent);
  const tCheck check = {tCheckKind::kWarning, kStatusComponent, 0, kSource,
                        component != nullptr ? kNamedCallerLine : kUnnamedCallerLine};
  if (!evalCheck(check)) return;
  notificationAction(check, "CHECK(hrtStatusIsNonfatal(status))");
  continuationAction(check);

  tTrace& trace = tTrace::getInstance();
  trace.putPrefix(check.component, check.version, check.line, check.file, kUnnamedCallerLine, 0);
  if (component == nullptr) {
    trace.putf(
        "version check failed with status = %d. The calling component desires the range %s - %s however the "
        "installed range is %s - %s",
        code, wantedFrom.text, wantedTo.text, servedFrom.text, servedTo.text);
  } else {
    trace.putf(
        "version check failed with status = %d. Component '%s' desires the range %s - %s however the installed range "
        "is %s - %s",
        code, component, wantedFrom.text, wantedTo.text, servedFrom.text, servedTo.text);
  }
  trace.endl();
}

}  // namespace

tSSVersion getCurrentVersion(i32&) { return kCurrent; }
tSSVersion getOldestCompatibleVersion(i32&) { return kOldestCompatible; }

void compareVersion(const tSSVersion& newest, const tSSVersion& oldest, i32& status, const char* component) {
  // The trace shows the status as it stands after the merge.
  if (setStatusWord(status, judgeRange(newest, oldest))) traceRefusal(newest, oldest, status, component);
}

}  // namespace nQelVarnel100
