#include <cstdlib>
#include <string>

#include "frame/version.h"

using namespace nQelPellam100;

// Version texts come from user mode. Whatever is accepted must survive being printed and read again.
extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  tStatus status;
  const tRegiVersion version = parseVersion(std::string(data, data + size).c_str(), status);
  if (status.isFatal()) {
    if (version != tRegiVersion{}) std::abort();
    return 0;
  }
  char text[kVersionTextSize];
  formatVersion(version, text, status);
  if (parseVersion(text, status) != version || status.isFatal()) std::abort();
  return 0;
}
