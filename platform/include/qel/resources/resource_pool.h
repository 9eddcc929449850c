#pragma once

#include <qel/resources/identifiers.h>
#include <qel/resources/reservation_strategy.h>

namespace nQelRokkel100 {

class iRuntimeFacade;

/// Hands out resources to tasks. A task is known by the address of its facade.
class iResourcePool : public tImplements<iResourcePool> {
 public:
  virtual void addResource(const iResourceIdentifier& identifier, iResourcePool* resource, tStatus2& status) = 0;
  virtual void removeResource(const iResourceIdentifier& identifier, tStatus2& status) = 0;

  /// The leaf that now holds the reservation, or null. A strategy may write its choice into the identifier's chain.
  virtual iResourcePool* reserveResource(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) = 0;
  virtual void releaseResource(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) = 0;

  virtual bool isEmpty(tStatus2& status) const = 0;
};

/// A pool that is one resource. The subclass is its strategy: it supplies `reserve` and `release`.
class iLeafResourcePool : public tImplements<iLeafResourcePool, iResourcePool, iReservationStrategy> {
 public:
  iLeafResourcePool() = default;
  iLeafResourcePool(const iLeafResourcePool&) = delete;
  iLeafResourcePool& operator=(const iLeafResourcePool&) = delete;
  ~iLeafResourcePool() override;

  // Nothing can be published below a leaf: kNotSupported.
  void addResource(const iResourceIdentifier& identifier, iResourcePool* resource, tStatus2& status) override;
  void removeResource(const iResourceIdentifier& identifier, tStatus2& status) override;

  /// Asks the strategy, records the reservation for the task and answers this pool.
  iResourcePool* reserveResource(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) override;

  /// kResourceNotReserved, without asking the strategy, when the task holds no reservation here.
  void releaseResource(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) override;

  /// Whether no reservation is recorded.
  bool isEmpty(tStatus2& status) const override;

  /// Not 0 while the resource is held.
  virtual u32 getReservationState(tStatus2& status) = 0;

 private:
  struct tReservation;

  tReservation* reservations_ = nullptr;
};

/// The one pool in which the drivers of all devices publish their leaves, which stay theirs. Calls are serialised.
///
/// - `addResource` keeps a clone of the identifier and replaces an equal entry of the same class.
/// - `removeResource` removes the equal entry of the identifier's own class; a `tGUIDIdentifier` removes every entry
///   of its device. Nothing to remove is kResourceNotFoundWarning.
/// - `reserveResource` and `releaseResource` go to the entry whose identifier says it is equal to the caller's,
///   general identifiers last, so that an entry for a whole device hides that device's resources. No entry is
///   kResourceNotFound. The leaf is handed the caller's next identifier, or the caller's own when it has none.
class tResourcePool : public tImplements<tResourcePool, iResourcePool> {
 public:
  /// Null when handed an error.
  static tResourcePool* instance(tStatus2& status);
};

}  // namespace nQelRokkel100

extern template struct nQelLisk100::tClassWord<nQelRokkel100::iResourcePool>;
extern template struct nQelLisk100::tClassWord<nQelRokkel100::iLeafResourcePool>;
extern template struct nQelLisk100::tClassWord<nQelRokkel100::tResourcePool>;
