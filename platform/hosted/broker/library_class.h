#pragma once

#include "platform/hosted/broker/instances.h"

namespace hosted {

/// Registers a concrete class of one of the libraries.
template <class T>
class tLibraryClass : public nQelLisk100::tClassImplementation {
 public:
  explicit tLibraryClass(std::string_view name)
      : tClassImplementation(name, hosted::newInstance<T>, hosted::deleteObjectInstance, nQelLisk100::classIDOf<T>()) {}
};

}  // namespace hosted
