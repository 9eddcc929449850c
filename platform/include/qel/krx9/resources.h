#pragma once

#include <qel/resources/resource_pool.h>

namespace nQelKRX9R100 {

/// A register window that the library's streaming code may use.
class iMappedIOResource : public nQelLisk100::tImplements<iMappedIOResource, nQelRokkel100::iLeafResourcePool> {};

/// The DMA channel and stream circuit of one timing engine.
class iKernelTransferResource
    : public nQelLisk100::tImplements<iKernelTransferResource, nQelRokkel100::iLeafResourcePool> {};

class iCounterResource : public nQelLisk100::tImplements<iCounterResource, nQelRokkel100::iLeafResourcePool> {};

class iFREQOUTResource : public nQelLisk100::tImplements<iFREQOUTResource, nQelRokkel100::iLeafResourcePool> {};

class iTriggerFilterLineResource
    : public nQelLisk100::tImplements<iTriggerFilterLineResource, nQelRokkel100::iLeafResourcePool> {};

/// A supervisor that reserves the library's resources for its task when a caller asks for them.
class iConciergeSupervisor : public nQelLisk100::tImplements<iConciergeSupervisor> {
 public:
  virtual void reserveResource(const nQelRokkel100::iResourceIdentifier& identifier, tStatus2& status) = 0;

  /// The reserved resource of that name, or null.
  virtual nQelRokkel100::iResourcePool* getResource(const nQelRokkel100::iResourceIdentifier& identifier,
                                                    tStatus2& status) = 0;

  virtual void releaseResource(const nQelRokkel100::iResourceIdentifier& identifier, tStatus2& status) = 0;
};

}  // namespace nQelKRX9R100

extern template struct nQelLisk100::tClassWord<nQelKRX9R100::iMappedIOResource>;
extern template struct nQelLisk100::tClassWord<nQelKRX9R100::iKernelTransferResource>;
extern template struct nQelLisk100::tClassWord<nQelKRX9R100::iConciergeSupervisor>;
extern template struct nQelLisk100::tClassWord<nQelKRX9R100::iCounterResource>;
extern template struct nQelLisk100::tClassWord<nQelKRX9R100::iFREQOUTResource>;
extern template struct nQelLisk100::tClassWord<nQelKRX9R100::iTriggerFilterLineResource>;
