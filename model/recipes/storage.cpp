/*
 * Puts a family's memory part, filled with the image built from its contents, and any temperature
 * sensor on the board.
 */
#include "model/recipes/storage.h"

#include "model/serial/serial_eeprom.h"
#include "model/serial/spi_flash.h"
#include "model/serial/tmp101.h"

namespace model {

void addStorage(tBoard& board, const tStoreContents& contents) {
  using enum tStoreFamily;
  const tStoreFamily family = contents.family;
  // The EEPROM takes no size, unlike the flash, because its length is fixed at 2048 bytes.
  if (family == kQuarro) {
    board.add<tSerialEEPROM>(contents.build());
  } else {
    board.add<tSPIFlash>(contents.storeSize, contents.build());
  }
  if (family == kBrisa || family == kCorvo || family == kGorsk || family == kDunmar) board.add<tTMP101>(2);
  if (family == kIlvar) board.add<tTMP101>(1);
}

}  // namespace model
