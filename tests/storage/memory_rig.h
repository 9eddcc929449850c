/*
 * Builds the storage code under test on a simulated board. A storage case pairs a model with its
 * memory layout and store family; the rig puts a bridge and that store on a board, maps the
 * registers, and builds the port helper, controller bus and board services on the mapped window.
 * The memory itself comes from open(), which must run before the accessors that go through it.
 * Calls share one status, which open() and takeCode() empty.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

#include "bus/ports/config_port_helper.h"
#include "bus/register_space.h"
#include "frame/caps/caps_list.h"
#include "model/core/slot.h"
#include "model/recipes/chips.h"
#include "model/recipes/storage.h"
#include "model/serial/serial_eeprom.h"
#include "model/serial/spi_flash.h"
#include "regmaps/controller/brd_services.h"
#include "storage/non_volatile_memory.h"

namespace nQelPellam100 {

/// A model, its memory's layout and what its store holds.
struct tStorageCase {
  std::string_view model;
  tMemoryLayout layout;
  model::tStoreFamily family;

  // Takes the first listed device whose name contains the model's digits. The search result is
  // dereferenced as it is, so a new case must name a model that the list has.
  const tDeviceCaps& caps() const {
    return *std::ranges::find_if(tCapsList::all(), [&](const tDeviceCaps& caps) {
      return std::string_view(caps.modelName).find(model) != std::string_view::npos;
    });
  }
  model::tStoreContents contents() const { return model::tStoreContents(family); }
};

inline constexpr tStorageCase kBrisa{"8562", tMemoryLayout::kBrisa, model::tStoreFamily::kBrisa};
inline constexpr tStorageCase kCorvo{"8564", tMemoryLayout::kCorvo, model::tStoreFamily::kCorvo};
inline constexpr tStorageCase kGorsk{"8546", tMemoryLayout::kGorsk, model::tStoreFamily::kGorsk};
inline constexpr tStorageCase kIlvar{"8541", tMemoryLayout::kIlvar, model::tStoreFamily::kIlvar};
inline constexpr tStorageCase k8535{"8535", tMemoryLayout::k8535, model::tStoreFamily::k8535};
inline constexpr tStorageCase kFalun{"8671", tMemoryLayout::kResampling, model::tStoreFamily::kResampling};
// Shares its layout with the 8671 and differs in store family, so a test that branches on the
// layout treats both alike.
inline constexpr tStorageCase k8676{"8676", tMemoryLayout::kResampling, model::tStoreFamily::kLargeResampling};
inline constexpr tStorageCase kDunmar{"8512", tMemoryLayout::kDunmar, model::tStoreFamily::kDunmar};
inline constexpr tStorageCase kPradis{"8532", tMemoryLayout::kPradis, model::tStoreFamily::kPradis};
inline constexpr tStorageCase kQuarro{"8698", tMemoryLayout::kQuarro, model::tStoreFamily::kQuarro};
inline constexpr tStorageCase kStorageCases[] = {kBrisa, kCorvo, kGorsk,  kIlvar,  k8535,
                                                 kFalun, k8676,  kDunmar, kPradis, kQuarro};

/// A bridge with a store behind it, and the memory that is built on them. The board records nothing at first.
struct tMemoryRig {
  explicit tMemoryRig(const tStorageCase& which) : tMemoryRig(which, which.contents()) {}
  tMemoryRig(const tStorageCase& which, const model::tStoreContents& contents)
      : layout(which.layout), caps(which.caps()) {
    board.setRecording(false);
    model::addBridge(board);
    model::addStorage(board, contents);
    space.map(slot.node(), board.barSize(), false, status);
    bridge = {space.getBase(), space.getLength()};
    ports.emplace(bridge, model::kControllerBase, status);
    controller.emplace(bridge.base() + model::kControllerBase, 0x100, 0, status);
    boardServices.emplace(*controller, status);
  }

  /// Destroys the memory and builds it again; answers the code of that.
  i32 open(bool simulated = false) {
    // The old memory goes first, and the status is emptied after that, so the code answered
    // belongs to the new build. The board and its store stay, which lets a test reopen what an
    // earlier memory wrote.
    memory.reset();
    releaseStatus2(status);
    memory.emplace(layout, caps, simulated ? nullptr : &*ports, &*boardServices, simulated, status);
    return takeCode();
  }

  i32 takeCode() { return std::exchange(status, {}).getCode(); }

  tEEPROM& eeprom() { return memory->getEEPROM(); }
  iEEPROMContentMap& map() { return *memory->getContentMap(); }
  model::tSPIFlash& flash() { return board.get<model::tSPIFlash>(); }
  model::tSerialEEPROM& chip() { return board.get<model::tSerialEEPROM>(); }

  u32 sectionAddress(u32 section = kCalibrationSection) { return eeprom().getSectionAddress(section, status); }
  /// From the store's copy in RAM.
  model::tImage value(u32 address, u32 length) {
    // The fill shows up in a comparison if the read leaves bytes untouched.
    model::tImage bytes(length, 0xEE);
    eeprom().readValue(address, bytes, status);
    return bytes;
  }
  model::tImage section(u32 id = kCalibrationSection) {
    return value(sectionAddress(id), eeprom().getSectionSize(id, status));
  }
  model::tImage bytes(u32 address, u32 length) {
    model::tImage bytes(length, 0xEE);
    eeprom().readBytes(address, bytes, status);
    return bytes;
  }

  // The order matters: each member is built on earlier ones and destroyed before them, so the
  // memory goes while its ports, services and board still exist.
  tMemoryLayout layout;
  // A copy, so a test can change a field without touching the shared list.
  tDeviceCaps caps;
  model::tBoard board;
  model::tSlot slot{board};
  tStatus2 status;
  tRegisterSpace space;
  tBridgeWindow bridge;
  std::optional<tConfigPortHelper> ports;
  std::optional<tMappedRegisterBus> controller;
  std::optional<tBrdServices> boardServices;
  std::optional<tVXNonVolatileMemory> memory;
};

/// Bytes that differ from their neighbours, and from those of another seed.
inline model::tImage pattern(size_t size, u8 seed) {
  model::tImage bytes(size);
  // The step of 7 is odd, so values repeat after 256 bytes and not sooner: seed 1 gives 1, 8, 15
  // and so on, wrapping at 256.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<u8>(seed + 7 * i);
  return bytes;
}

}  // namespace nQelPellam100
