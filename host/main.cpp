#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "host/loaded_module.h"
#include "platform/hosted/kernel/verifier.h"

namespace {

std::filesystem::path libraryBesideHost() {
  return std::filesystem::read_symlink("/proc/self/exe").replace_filename("libvedazeduri.so");
}

bool reportLeaks() {
  const std::vector<std::string> leaks = hosted::liveResources();
  for (const std::string& leak : leaks) std::cerr << "left after unload: " << leak << '\n';
  return !leaks.empty();
}

}  // namespace

int main() {
  try {
    const host::tLoadedModule module(libraryBesideHost());
    std::cout << "vedazeduri " << module.version() << '\n';
  } catch (const std::runtime_error& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
  }
  return reportLeaks() ? EXIT_FAILURE : EXIT_SUCCESS;
}
