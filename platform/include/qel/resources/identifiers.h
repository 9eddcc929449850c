#pragma once

#include <qel/broker/guid.h>
#include <qel/broker/string.h>

namespace nQelRokkel100 {

using namespace nQelLisk100;

/// Names a resource. A reservation may chain a second identifier behind the first, which then tells the leaf pool
/// what part of the resource is wanted. The link is not owned and belongs to the object's place, not to its value:
/// it is not copied, assigned, cloned, compared or externalised.
class iResourceIdentifier : public tImplements<iResourceIdentifier, iCloneableExternalizable> {
 public:
  virtual u32 getHashCode() const = 0;

  /// False for null.
  virtual bool equalTo(const iResourceIdentifier* other) const = 0;

  iResourceIdentifier* getNextIdentifier() const { return link_.next; }
  void setNextIdentifier(iResourceIdentifier* next, tStatus2& status) {
    if (status.isNotFatal()) link_.next = next;
  }

 private:
  struct tLink {
    tLink() = default;
    tLink(const tLink&) {}
    tLink& operator=(const tLink&) { return *this; }

    iResourceIdentifier* next = nullptr;
  };

  tLink link_;
};

/// The members that the framework's identifiers share, given the value that each holds.
template <class tSelf, class tValue>
class tValueIdentifier : public tImplements<tSelf, iResourceIdentifier> {
 public:
  u32 getHashCode() const override;

  /// True for an identifier of the same class with the same value.
  bool equalTo(const iResourceIdentifier* other) const override;

  iCloneable* clone(i32& status) const override;
  void writeExternal(iObjectWriter& writer, i32& status) const override;
  void readExternal(iObjectReader& reader, i32& status) override;

 protected:
  tValue value_{};
};

/// A whole device.
class tGUIDIdentifier final : public tValueIdentifier<tGUIDIdentifier, tGUID> {
 public:
  tGUIDIdentifier() = default;
  explicit tGUIDIdentifier(const tGUID& guid) { value_ = guid; }

  const tGUID& getGUID() const { return value_; }
};

class tStringIdentifier final : public tValueIdentifier<tStringIdentifier, tString> {
 public:
  tStringIdentifier() = default;
  tStringIdentifier(std::string_view name, tStatus2& status);

  const tString& getName() const { return value_; }
};

class tNumberIdentifier final : public tValueIdentifier<tNumberIdentifier, i32> {
 public:
  explicit tNumberIdentifier(i32 number = 0) { value_ = number; }

  i32 getNumber() const { return value_; }
  void setNumber(i32 number) { value_ = number; }
};

/// Some of a resource's 32 parts, usually channels.
class tMaskedIdentifier final : public tValueIdentifier<tMaskedIdentifier, u32> {
 public:
  explicit tMaskedIdentifier(u32 mask = 0) { value_ = mask; }

  u32 getMask() const { return value_; }
  void setMask(u32 mask) { value_ = mask; }
};

/// In the order of the wire.
struct tResourceAddress {
  tGUID device;
  tString name;
  i32 number = 0;

  bool operator==(const tResourceAddress&) const = default;
};

/// One resource of one device: the identifier under which drivers publish.
class tGeneralIdentifier final : public tValueIdentifier<tGeneralIdentifier, tResourceAddress> {
 public:
  tGeneralIdentifier() = default;
  tGeneralIdentifier(const tGUID& device, std::string_view name, i32 number, tStatus2& status);

  const tGUID& getGUID() const { return value_.device; }
  const tString& getName() const { return value_.name; }
  i32 getNumber() const { return value_.number; }

  void setGUID(const tGUID& device) { value_.device = device; }
  /// kMemoryFull when the name cannot be stored.
  void setName(std::string_view name, tStatus2& status);
  void setNumber(i32 number) { value_.number = number; }

  /// Whether the name was lost in a copy. Such an identifier is refused, with kMemoryFull, wherever it is used.
  bool hasFailed() const { return value_.name.hasFailed(); }
};

extern template class tValueIdentifier<tGUIDIdentifier, tGUID>;
extern template class tValueIdentifier<tStringIdentifier, tString>;
extern template class tValueIdentifier<tNumberIdentifier, i32>;
extern template class tValueIdentifier<tMaskedIdentifier, u32>;
extern template class tValueIdentifier<tGeneralIdentifier, tResourceAddress>;

}  // namespace nQelRokkel100

extern template struct nQelLisk100::tClassWord<nQelRokkel100::iResourceIdentifier>;
extern template struct nQelLisk100::tClassWord<nQelRokkel100::tGUIDIdentifier>;
extern template struct nQelLisk100::tClassWord<nQelRokkel100::tStringIdentifier>;
extern template struct nQelLisk100::tClassWord<nQelRokkel100::tNumberIdentifier>;
extern template struct nQelLisk100::tClassWord<nQelRokkel100::tMaskedIdentifier>;
extern template struct nQelLisk100::tClassWord<nQelRokkel100::tGeneralIdentifier>;
