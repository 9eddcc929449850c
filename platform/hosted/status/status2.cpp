/*
 * Carries a status code with optional details: where it was reported and a description. The
 * details live in a heap object that the status owns, and they count only while their code equals
 * the current one, since the code can also change through the plain word. The getters check this
 * and otherwise give empty values, and both the text and the wire form are built from the getters,
 * so outdated details appear in neither.
 */
#include <qel/broker/reader.h>
#include <qel/broker/writer.h>
#include <qel/status/description.h>
#include <qel/status/status2.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

using nQelSarvo100::tStatus2Description;

// Kept outside the platform allocator: a status has to work when that is exhausted, and at any level.
struct tStatus2::tImplementation {
  i32 code;  // what these details belong to; a code set through the plain word since then has none
  std::string component;
  std::string file;
  u32 line;
  std::optional<tStatus2Description> description;
};

bool tStatus2::hasDetails() const { return implementation_ && implementation_->code == code_; }
const char* tStatus2::getComponent() const { return hasDetails() ? implementation_->component.c_str() : ""; }
const char* tStatus2::getFile() const { return hasDetails() ? implementation_->file.c_str() : ""; }
u32 tStatus2::getLine() const { return hasDetails() ? implementation_->line : 0; }

const tStatus2Description* tStatus2::getDescription() const {
  return hasDetails() && implementation_->description ? &*implementation_->description : nullptr;
}

void tStatus2::setDescription(const tStatus2Description& description) {
  // A success takes no description. For other codes the place is passed on again, because the call
  // replaces the details as a whole.
  if (!isSuccess()) _allocateImplementationObject(code_, getComponent(), getFile(), getLine(), &description);
}

bool tStatus2::_allocateImplementationObject(i32 code, const char* component, const char* file, u32 line,
                                             const tStatus2Description* description) {
  auto* details = new tImplementation{code, component, file, line, std::nullopt};
  if (description) details->description.emplace(*description);
  // The old details go only after the new ones are complete, because component and file may point
  // into them, as they do when setDescription calls.
  delete std::exchange(implementation_, details);
  code_ = code;
  return true;
}

void tStatus2::_assign(const tStatus2& other) {
  // The copy is made before the old object is deleted, so assigning a status to itself keeps its
  // details. Details that no longer match the other's code are not copied.
  delete std::exchange(implementation_, other.hasDetails() ? new tImplementation(*other.implementation_) : nullptr);
  code_ = other.code_;
}

void tStatus2::releaseImplementation() { delete std::exchange(implementation_, nullptr); }

void tStatus2::toString(char* buffer, size_t size) const {
  // A full text looks like "error -50 at core task.cpp:12 (item 1: 0x5)"; without a file the place
  // is left out, and without items the brackets are.
  std::string text = isSuccess() ? "success" : (isFatal() ? "error " : "warning ") + std::to_string(code_);
  if (*getFile() != '\0')
    text += std::string(" at ") + getComponent() + ' ' + getFile() + ':' + std::to_string(getLine());
  if (const auto* description = getDescription(); description && !description->getItems().empty()) {
    char items[256];
    // The item list is cut at 255 characters, whatever size the caller's buffer has.
    description->toString(items, sizeof items);
    text += std::string(" (") + items + ')';
  }
  std::snprintf(buffer, size, "%s", text.c_str());
}

// On the wire: code, component, file, line, a byte that tells whether a description follows, the description.
void tStatus2::writeExternal(nQelLisk100::iObjectWriter& writer, i32& status) const {
  const tStatus2Description* description = getDescription();
  writer.writeI32(code_, status);
  writer.writeString(getComponent(), status);
  writer.writeString(getFile(), status);
  writer.writeU32(getLine(), status);
  writer.writeU8(description != nullptr, status);
  if (description) description->writeExternal(writer, status);
}

void tStatus2::readExternal(nQelLisk100::iObjectReader& reader, i32& status) {
  const i32 code = reader.readI32(status);
  const nQelLisk100::tString component = reader.readString(status);
  const nQelLisk100::tString file = reader.readString(status);
  const u32 line = reader.readU32(status);
  const bool described = reader.readU8(status) != 0;
  tStatus2Description description;
  if (described) description.readExternal(reader, status);
  // Nothing is stored until the whole record has been read, so a failed read leaves this status as
  // it was.
  if (status < 0) return;
  _allocateImplementationObject(code, component.c_str(), file.c_str(), line, described ? &description : nullptr);
}
