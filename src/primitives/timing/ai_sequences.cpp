/*
 * Changes the analog-input engine's registers through their cached copies. The terminal selects
 * share programLane, which merges one byte into a cached 32-bit register and sends it, so the
 * other bytes go out as the cache holds them. The cache must therefore match the intended state
 * before the first select.
 */
#include "primitives/timing/ai_sequences.h"

#include <optional>

#include "regmaps/controller/ai.h"

namespace nQelPellam100 {
namespace {

// Within the lane, bits 0 to 5 take the terminal, bit 6 the flag and bit 7 the mode: lane 2 uses
// bits 16 to 21, 22 and 23. One flush sends all the fields together.
void programLane(tRegister& select, u32 lane, u32 terminal, u32 mode, std::optional<u32> flag, tStatus2& status) {
  if (status.isFatal()) return;
  const u32 low = 8 * lane;
  select.setBits(tBits(low + 5, low), terminal, status);
  select.setBits(tBits(low + 7), mode, status);
  // A lane without a flag keeps the cached value of this bit.
  if (flag) select.setBits(tBits(low + 6), *flag, status);
  select.flush(status);
  select.readStatusRegister(status);
}

}  // namespace

void resetAIRegisterCache(tAIEngineRecord& engine, tStatus2& status) {
  if (status.isFatal()) return;
  tAI& ai = engine.map;
  tRegister* const first[] = {&ai.reg000, &ai.reg004, &ai.reg008, &ai.reg00C, &ai.reg010, &ai.reg014,
                              &ai.reg016, &ai.reg018, &ai.reg01A, &ai.reg034, &ai.reg01E};
  // Later partial changes build on these cached zeros, so bits that nothing sets go out as 0.
  for (tRegister* target : first) target->setRegister(0, status);
  for (tRegister& element : ai.reg020Array) element.setRegister(0, status);
  tRegister* const last[] = {&ai.reg028, &ai.reg02C, &ai.reg030};
  for (tRegister* target : last) target->setRegister(0, status);
  ai.readStatusRegister(status);
}

void programAITerminalSelect2C0(tAIEngineRecord& engine, u32 terminal, u32 mode, u32 flag, tStatus2& status) {
  programLane(engine.map.reg02C, 0, terminal, mode, flag, status);
}

void programAITerminalSelect2C1(tAIEngineRecord& engine, u32 terminal, u32 mode, u32 flag, tStatus2& status) {
  programLane(engine.map.reg02C, 1, terminal, mode, flag, status);
}

void programAITerminalSelect2C2(tAIEngineRecord& engine, u32 terminal, u32 mode, tStatus2& status) {
  programLane(engine.map.reg02C, 2, terminal, mode, std::nullopt, status);
}

void programAITerminalSelect2C3(tAIEngineRecord& engine, u32 terminal, u32 mode, tStatus2& status) {
  programLane(engine.map.reg02C, 3, terminal, mode, std::nullopt, status);
}

void programAITerminalSelect302(tAIEngineRecord& engine, u32 terminal, u32 mode, u32 flag, tStatus2& status) {
  programLane(engine.map.reg030, 2, terminal, mode, flag, status);
}

}  // namespace nQelPellam100
