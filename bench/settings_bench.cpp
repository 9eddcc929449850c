// How the time to read a settings object from its bytes grows with the object: a scan list of more and more entries.

#include <benchmark/benchmark.h>
#include <qel/broker/reader.h>

#include "bench/module_scope.h"
#include "platform/hosted/broker/byte_writer.h"
#include "settings/channel_settings.h"

namespace nQelVarnel100 {
namespace {

void SettingsRead(benchmark::State& state) {
  const tModuleScope loaded;
  const size_t entries = state.range(0);
  tBrisaChannelInterfaceSettings original;
  original.data.entries.resize(entries);
  hosted::tByteWriter writer;
  i32 status = kSuccess;
  original.writeExternal(writer, status);

  size_t read = 0;
  for (auto _ : state) {
    tBrisaChannelInterfaceSettings settings;
    tObjectReader reader(writer.bytes());
    settings.readExternal(reader, status);
    read = settings.data.entries.size();
  }
  if (status != kSuccess || read != entries) state.SkipWithError("not all was read");
  state.counters["bytes"] = writer.bytes().size();
}
BENCHMARK(SettingsRead)->RangeMultiplier(16)->Range(64, 16384)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nQelVarnel100
