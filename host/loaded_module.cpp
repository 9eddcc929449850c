/*
 * Maps the driver library, resolves its entry points by symbol name and pairs its initialisation
 * with its unloading.
 */
#include "host/loaded_module.h"

#include <dlfcn.h>

#include <stdexcept>

#include "entry/exports.h"
#include "platform/hosted/hrt/service_path.h"

namespace host {

template <class tFunction>
tFunction* tLoadedModule::find(const char* symbol) const {
  void* address = dlsym(library_.get(), symbol);
  if (address == nullptr) throw std::runtime_error(dlerror());
  return reinterpret_cast<tFunction*>(address);
}

tLoadedModule::tLoadedModule(const std::filesystem::path& library)
    : library_(dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL), dlclose) {
  if (!library_) throw std::runtime_error(dlerror());
  // Found before initialisation, so a library without this symbol is rejected before it is
  // started.
  unload_ = find<decltype(DllUnload)>("DllUnload");
  if (find<decltype(DllInitialize)>("DllInitialize")(hosted::servicePath()) != kNtSuccess) {
    throw std::runtime_error(library.string() + " refused to load");
  }
}

// The body runs before the members are destroyed, so the library is still mapped during this call.
tLoadedModule::~tLoadedModule() { unload_(); }

std::string tLoadedModule::version() const {
  i32 status = 0;
  char text[tSSVersion::kTextSize];
  // A C++ function, so it is looked up by its mangled name.
  find<decltype(nQelVarnel100::getCurrentVersion)>("_ZN13nQelVarnel10017getCurrentVersionERi")(status).toString(text);
  return text;
}

}  // namespace host
