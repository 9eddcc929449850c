#pragma once

#include <qel/broker/class.h>

namespace hosted {

/// Registers a concrete class of one of the libraries.
template <class T>
class tLibraryClass : public nQelLisk100::tClassImplementation {
 public:
  explicit tLibraryClass(std::string_view name)
      : tClassImplementation(name, nQelLisk100::newInstance<T>, nQelLisk100::deleteObjectInstance,
                             nQelLisk100::classIDOf<T>()) {}
};

}  // namespace hosted
