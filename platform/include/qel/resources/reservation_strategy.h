#pragma once

#include <qel/status/status2.h>

namespace nQelRokkel100 {

class iResourceIdentifier;

/// Decides who may hold a resource. The identifier may be null, and a strategy may write its choice into it. The
/// global pool serialises the calls.
class iReservationStrategy {
 public:
  virtual ~iReservationStrategy() = default;

  /// True when granted.
  virtual bool reserve(iResourceIdentifier* identifier, tStatus2& status) = 0;
  virtual void release(iResourceIdentifier* identifier, tStatus2& status) = 0;
};

/// One holder at a time; any other is refused with kResourceReserved.
class tExclusiveReservationStrategy : public iReservationStrategy {
 public:
  bool reserve(iResourceIdentifier* identifier, tStatus2& status) override;
  void release(iResourceIdentifier* identifier, tStatus2& status) override;

  /// 1 while held, else 0.
  u32 getState() const { return state_; }

 private:
  u32 state_ = 0;
};

/// Any number of holders whose masks do not overlap; any other is refused with kResourceReserved. An identifier that
/// is not a `tMaskedIdentifier` asks for every bit.
class tMaskedReservationStrategy : public iReservationStrategy {
 public:
  bool reserve(iResourceIdentifier* identifier, tStatus2& status) override;
  void release(iResourceIdentifier* identifier, tStatus2& status) override;

  u32 getHeldMask() const { return held_; }
  u32 getReservationCount() const { return count_; }

 private:
  u32 held_ = 0;
  u32 count_ = 0;
};

}  // namespace nQelRokkel100
