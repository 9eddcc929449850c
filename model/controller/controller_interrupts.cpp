/*
 * Routes the timing controller's interrupt registers to groups of sources: analog input, output
 * timer, one group per counter and a general group. Tables tie source numbers to bits of the
 * command words, and the write handlers pass those words to the matching group. The two timers'
 * sources are enabled and disabled by the driver, while counter and general sources are enabled at
 * construction and then just acknowledged.
 */
#include "model/controller/controller_interrupts.h"

namespace model {
namespace {

constexpr u32 kInputTimer = 0x270 + 0x40;
constexpr u32 kOutputTimer = 0x400 + 0x70;
constexpr u32 kFirstCounter = 0x300;
constexpr u32 kCounterStride = 0x40;
constexpr u32 kBoardServices = 0;

constexpr u32 kAllSources = 0xFFFF;

// The first number is the source's bit position: row 8 belongs to the scan overrun that
// analog_input.cpp raises as bit 8.
constexpr tInterruptCommandBits kAnalogInputBits[] = {
    {6, bit(6), bit(6), bit(31)},  {7, bit(9), bit(9), bit(30)},  {8, bit(8), bit(8), bit(22)},
    {9, bit(0), bit(0), bit(24)},  {10, bit(1), bit(1), bit(25)}, {11, bit(2), bit(2), bit(26)},
    {12, bit(3), bit(3), bit(27)}, {13, bit(4), bit(4), bit(28)}, {14, bit(5), bit(5), bit(29)},
    {15, bit(7), bit(7), 0},
};

constexpr tInterruptCommandBits kOutputTimerBits[] = {
    {9, bit(9), bit(9), bit(16)},  {10, bit(0), bit(0), bit(24)}, {11, bit(1), bit(1), bit(25)},
    {12, bit(2), bit(2), bit(26)}, {13, bit(5), bit(5), bit(29)}, {14, bit(6), bit(6), bit(23)},
    {15, bit(8), bit(8), 0},
};

// The middle columns are zero because the counters have no enable or disable register here.
constexpr tInterruptCommandBits kCounterBits[] = {
    {1, 0, 0, bit(31)}, {2, 0, 0, bit(30)},  {3, 0, 0, bit(19)},  {4, 0, 0, bit(21)},
    {5, 0, 0, bit(22)}, {6, 0, 0, bit(29)},  {7, 0, 0, bit(27)},  {8, 0, 0, bit(28)},
    {9, 0, 0, bit(20)}, {10, 0, 0, bit(26)}, {11, 0, 0, bit(25)}, {12, 0, 0, bit(24)},
};

constexpr tInterruptCommandBits kGeneralBits[] = {{0, 0, 0, bit(16)}, {1, 0, 0, bit(17)}};

}  // namespace

tControllerInterrupts::tControllerInterrupts(tBoard& board, tEndpoint& endpoint)
    : tDevice(board, endpoint.base()),
      analogInput(endpoint, 0, kAnalogInputBits),
      outputTimer(endpoint, 2, kOutputTimerBits),
      general(endpoint, 20, kGeneralBits) {
  onWrite<u32>(kInputTimer + 0x2C, [this](u32 value) { analogInput.writeEnableAndAcknowledge(value); });
  onWrite<u32>(kInputTimer + 0x30, [this](u32 value) { analogInput.writeDisable(value); });
  onWrite<u32>(kOutputTimer + 0x28, [this](u32 value) { outputTimer.writeEnableAndAcknowledge(value); });
  onWrite<u32>(kOutputTimer + 0x2C, [this](u32 value) { outputTimer.writeDisable(value); });

  for (u32 n = 0; n < kCounters; ++n) {
    // Counter 3 is given number 10 and acknowledges at offset 0x3EC from the controller's base.
    counters.emplace_back(endpoint, 4 + 2 * n, kCounterBits).enable(kAllSources);
    onWrite<u32>(kFirstCounter + kCounterStride * n + 0x2C,
                 [this, n](u32 value) { counters[n].writeAcknowledge(value); });
  }

  // No register enables these sources, so without this call they would stay as the group's
  // constructor left them.
  general.enable(kAllSources);
  onWrite<u32>(kBoardServices + 0x70, [this](u32 value) { general.writeAcknowledge(value); });
}

}  // namespace model
