#pragma once

#include <qel/broker/object.h>

// A class that reaches one interface along two paths, beside a plain base: what casts and class words must see through.
namespace diamond {

using nQelLisk100::tImplements;
using nQelLisk100::tVirtual;

struct iShared : tImplements<iShared> {};
struct iLeft : tImplements<iLeft, tVirtual<iShared>> {
  int left = 1;
};
struct iRight : tImplements<iRight, tVirtual<iShared>> {
  int right = 2;
};
struct tPlain {
  virtual ~tPlain() = default;
};

template <int kInstance>
struct tBoth : tImplements<tBoth<kInstance>, tPlain, iLeft, iRight> {};

struct tDerived : tImplements<tDerived, tBoth<1>> {
  int value = 0;
};

}  // namespace diamond
