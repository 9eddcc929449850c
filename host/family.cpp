/*
 * Keeps the table of families and finds models in the capabilities list. Registrations fill the
 * table during static initialization, keyed by driver class, and lookups strip the namespace from
 * a model's driver class to match it.
 */
#include "host/family.h"

#include <strings.h>

#include <map>

#include "frame/caps/caps_list.h"
#include "host/text.h"

namespace host {
namespace {

std::map<std::string, tFamily>& families() {
  // Built on the first call, so registrations in other source files may run in any order.
  static std::map<std::string, tFamily> registered;
  return registered;
}

std::string driverClassOf(const tDeviceCaps& caps) {
  const std::string qualified = caps.driverClass;
  // "a::tIlvarDriver" gives "tIlvarDriver". Without a colon rfind answers npos, and npos + 1 is 0,
  // which keeps the whole name.
  return qualified.substr(qualified.rfind(':') + 1);
}

bool isCalled(const tDeviceCaps& caps, const std::string& text) {
  const std::string name = caps.modelName;
  const std::string productID = hex(caps.productID(), 4);
  // A model answers to its name, the part after the first hyphen, or its product ID with or
  // without the first two characters, in any case. A name without a hyphen is kept whole.
  for (const std::string& form : {name, name.substr(name.find('-') + 1), productID, productID.substr(2)}) {
    if (strcasecmp(form.c_str(), text.c_str()) == 0) return true;
  }
  return false;
}

}  // namespace

// With emplace, a second family for the same driver class is ignored and the first one stays.
tFamilyRegistration::tFamilyRegistration(tFamily family) { families().emplace(family.driverClass, family); }

const tFamily* findFamily(const tDeviceCaps& caps) {
  const auto entry = families().find(driverClassOf(caps));
  // Map entries do not move, so the pointer outlasts later registrations.
  return entry != families().end() ? &entry->second : nullptr;
}

std::string familyNameOf(const tDeviceCaps& caps) {
  const std::string name = driverClassOf(caps);
  // "tIlvarDriver" has "Driver" at 6, so 5 characters from index 1 give "Ilvar".
  return name.substr(1, name.rfind("Driver") - 1);
}

const tDeviceCaps* findModel(std::string_view text) {
  for (const tDeviceCaps& caps : tCapsList::all()) {
    // The first match in list order wins when several models share a form.
    if (isCalled(caps, std::string(text))) return &caps;
  }
  return nullptr;
}

std::vector<const tDeviceCaps*> supportedModels() {
  std::vector<const tDeviceCaps*> models;
  for (const tDeviceCaps& caps : tCapsList::all()) {
    if (findFamily(caps) != nullptr) models.push_back(&caps);
  }
  return models;
}

}  // namespace host
