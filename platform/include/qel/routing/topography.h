#pragma once

#include <qel/broker/externalizable.h>

namespace nQelWendel210 {

/// A family's routing graph, in the library's own form.
struct tTopographyInformation;

class iTopography : public nQelLisk100::tImplements<iTopography, nQelLisk100::iCloneableExternalizable> {
 public:
  virtual const tTopographyInformation* getTopographyInformation() const = 0;
};

}  // namespace nQelWendel210

namespace nQelWendel230 {

/// A topography whose information exists only while somebody holds a reference.
class iReferenceCountingTopography
    : public nQelLisk100::tImplements<iReferenceCountingTopography, nQelWendel210::iTopography> {
 public:
  virtual void acquire(i32& status) = 0;
  virtual void release(i32& status) = 0;
};

}  // namespace nQelWendel230

extern template struct nQelLisk100::tClassWord<nQelWendel210::iTopography>;
extern template struct nQelLisk100::tClassWord<nQelWendel230::iReferenceCountingTopography>;
