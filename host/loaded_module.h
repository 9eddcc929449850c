#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace host {

/// The module's library, mapped and initialised as the platform layer would do it. While this exists, the module's
/// classes can be created by name.
class tLoadedModule {
 public:
  /// Throws std::runtime_error when the library cannot be mapped or refuses to load.
  explicit tLoadedModule(const std::filesystem::path& library);
  ~tLoadedModule();

  std::string version() const;

 private:
  template <class tFunction>
  tFunction* find(const char* symbol) const;

  std::unique_ptr<void, int (*)(void*)> library_;
  int (*unload_)() = nullptr;
};

}  // namespace host
