#pragma once

#include <qel/krx9/factories.h>

#include <array>
#include <vector>

// The library's products. Buffered streaming is not modelled, so they only keep what their driver gave them; each is a
// leaf pool for one task at a time. Whoever has reserved one reads it through `recordOf`.
namespace hosted {

template <class tInterface, class tRecord>
class tRecorder : public tInterface {
 public:
  explicit tRecorder(tRecord given) : record(std::move(given)) {}

  bool reserve(nQelRokkel100::iResourceIdentifier* identifier, tStatus2& status) override {
    return strategy_.reserve(identifier, status);
  }
  void release(nQelRokkel100::iResourceIdentifier* identifier, tStatus2& status) override {
    strategy_.release(identifier, status);
  }
  u32 getReservationState(tStatus2&) override { return strategy_.getState(); }

  const tRecord record;

 private:
  nQelRokkel100::tExclusiveReservationStrategy strategy_;
};

struct tMappedIORecord {
  u64 address;
  u32 size;
  std::array<u32, 3> extra;
  u32 statusRegisterOffset;
  u32 flag;

  bool operator==(const tMappedIORecord&) const = default;
};

const tMappedIORecord& recordOf(const nQelKRX9R100::iMappedIOResource& resource);
const nQelKRX9R100::tZorbelKernelTransferResourceParameter& recordOf(
    const nQelKRX9R100::iKernelTransferResource& resource);
const nQelKRX9R100::tCounterResourceParameterZorbelPCIe& recordOf(const nQelKRX9R100::iCounterResource& resource);
const nQelKRX9R100::tFREQOUTResourceParameterPCIUniversal& recordOf(const nQelKRX9R100::iFREQOUTResource& resource);
/// The trigger identifiers.
const std::vector<u32>& recordOf(const nQelKRX9R100::iTriggerFilterLineResource& resource);
const nQelKRX9R100::tPLLPrimitiveParameterPCIUniversal& recordOf(const nQelKRX9R100::iPLLPrimitive& pll);

/// The `nth` kernel transfer asked for from now on (1 is the next) comes back null, and no error says so.
void dropKernelTransfer(u32 nth);

/// Tells the PLL's enabled observers of a change of its lock.
void notifyObservers(nQelKRX9R100::iPLLPrimitive& pll, i32 code);

}  // namespace hosted
