/*
 * Gives the identifier classes their hashing, comparison, cloning and serialisation. One template,
 * tValueIdentifier, does this for all five, and the overloads of lostText, hash, write and read
 * adapt it to the type of the value. A string that could not keep its text says so only through
 * hasFailed, so storing, cloning and writing ask for that and turn it into kMemoryFull.
 */
#include <qel/broker/reader.h>
#include <qel/broker/writer.h>
#include <qel/resources/identifiers.h>
#include "platform/hosted/status/report.h"

#include <functional>

#include "platform/hosted/broker/instances.h"
#include "platform/hosted/broker/library_class.h"

template struct nQelLisk100::tClassWord<nQelRokkel100::iResourceIdentifier>;
template struct nQelLisk100::tClassWord<nQelRokkel100::tGUIDIdentifier>;
template struct nQelLisk100::tClassWord<nQelRokkel100::tStringIdentifier>;
template struct nQelLisk100::tClassWord<nQelRokkel100::tNumberIdentifier>;
template struct nQelLisk100::tClassWord<nQelRokkel100::tMaskedIdentifier>;
template struct nQelLisk100::tClassWord<nQelRokkel100::tGeneralIdentifier>;

namespace nQelRokkel100 {
namespace {

const hosted::tLibraryClass<tGUIDIdentifier> kGUIDClass("nQelRokkel100::tGUIDIdentifier");
const hosted::tLibraryClass<tStringIdentifier> kStringClass("nQelRokkel100::tStringIdentifier");
const hosted::tLibraryClass<tNumberIdentifier> kNumberClass("nQelRokkel100::tNumberIdentifier");
const hosted::tLibraryClass<tMaskedIdentifier> kMaskedClass("nQelRokkel100::tMaskedIdentifier");
const hosted::tLibraryClass<tGeneralIdentifier> kGeneralClass("nQelRokkel100::tGeneralIdentifier");

void storeName(tString& target, std::string_view name, tStatus2& status) {
  if (status.isFatal()) return;
  // The assignment itself reports nothing, so the string has to be asked whether it kept the text.
  // A fatal status leaves the old name in place.
  target = name;
  if (target.hasFailed()) hosted::report(status, kMemoryFull, "tStringIdentifier", 129);
}

// Catches the value types without text. A new type that holds a tString needs its own overload, or
// a lost text would go unnoticed.
bool lostText(const auto&) { return false; }
bool lostText(const tString& text) { return text.hasFailed(); }
bool lostText(const tResourceAddress& address) { return address.name.hasFailed(); }

u32 hash(u32 value) { return value; }
u32 hash(const tGUID& guid) { return guid.getHashCode(); }
u32 hash(const tString& text) { return static_cast<u32>(std::hash<std::string_view>()(text)); }
// Equal addresses get equal hashes; two that differ only in the numbers 0 and 3 differ in the
// lowest two bits.
u32 hash(const tResourceAddress& address) { return hash(address.device) ^ hash(address.name) ^ hash(address.number); }

void write(iObjectWriter& writer, u32 value, i32& status) { writer.writeU32(value, status); }
void write(iObjectWriter& writer, i32 value, i32& status) { writer.writeI32(value, status); }
void write(iObjectWriter& writer, const tGUID& guid, i32& status) { guid.writeExternal(writer, status); }
void write(iObjectWriter& writer, const tString& text, i32& status) { writer.writeString(text, status); }
void write(iObjectWriter& writer, const tResourceAddress& address, i32& status) {
  // The order device, name, number is the stream format, and the matching read overload has to
  // follow it.
  write(writer, address.device, status);
  write(writer, address.name, status);
  write(writer, address.number, status);
}

void read(iObjectReader& reader, u32& value, i32& status) { value = reader.readU32(status); }
void read(iObjectReader& reader, i32& value, i32& status) { value = reader.readI32(status); }
void read(iObjectReader& reader, tGUID& guid, i32& status) { guid.readExternal(reader, status); }
void read(iObjectReader& reader, tString& text, i32& status) { text = reader.readString(status); }
void read(iObjectReader& reader, tResourceAddress& address, i32& status) {
  read(reader, address.device, status);
  read(reader, address.name, status);
  read(reader, address.number, status);
}

}  // namespace

template <class tSelf, class tValue>
u32 tValueIdentifier<tSelf, tValue>::getHashCode() const {
  return hash(value_);
}

// Identifiers of unrelated classes are unequal even with the same value, such as a
// tNumberIdentifier of 3 and a tMaskedIdentifier of 3.
template <class tSelf, class tValue>
bool tValueIdentifier<tSelf, tValue>::equalTo(const iResourceIdentifier* other) const {
  const tValueIdentifier* sameClass = objectCast<tSelf>(other);
  return sameClass && sameClass->value_ == value_;
}

template <class tSelf, class tValue>
iCloneable* tValueIdentifier<tSelf, tValue>::clone(i32& status) const {
  if (lostText(value_)) hosted::setWord(status, kMemoryFull);
  tValueIdentifier* copy = hosted::cloneObject(static_cast<const tSelf&>(*this), status);
  // The copy needs a text of its own, so it is checked as well as the original. One that lost its
  // text is discarded, because it would name another resource.
  if (!copy || !lostText(copy->value_)) return copy;
  hosted::setWord(status, kMemoryFull);
  hosted::discardInstance(copy, status);
  return nullptr;
}

template <class tSelf, class tValue>
void tValueIdentifier<tSelf, tValue>::writeExternal(iObjectWriter& writer, i32& status) const {
  if (lostText(value_)) hosted::setWord(status, kMemoryFull);
  write(writer, value_, status);
}

template <class tSelf, class tValue>
void tValueIdentifier<tSelf, tValue>::readExternal(iObjectReader& reader, i32& status) {
  if (lostText(value_)) hosted::setWord(status, kMemoryFull);
  // Only a negative word stops the read, and the object then keeps its value.
  if (status >= 0) read(reader, value_, status);
}

// The member templates are defined only in this file, so each identifier class needs its
// instantiation here. The overloads for u32 and i32 must stay above the templates, as
// argument-dependent lookup finds nothing for built-in types.
template class tValueIdentifier<tGUIDIdentifier, tGUID>;
template class tValueIdentifier<tStringIdentifier, tString>;
template class tValueIdentifier<tNumberIdentifier, i32>;
template class tValueIdentifier<tMaskedIdentifier, u32>;
template class tValueIdentifier<tGeneralIdentifier, tResourceAddress>;

tStringIdentifier::tStringIdentifier(std::string_view name, tStatus2& status) { storeName(value_, name, status); }

tGeneralIdentifier::tGeneralIdentifier(const tGUID& device, std::string_view name, i32 number, tStatus2& status) {
  // Device and number are set whatever the status says; only the name depends on it.
  setGUID(device);
  setName(name, status);
  setNumber(number);
}

void tGeneralIdentifier::setName(std::string_view name, tStatus2& status) { storeName(value_.name, name, status); }

}  // namespace nQelRokkel100
