/*
 * Parses the command line, then loads the driver library and runs a modelled module through its
 * steps, for one model or for each supported one. A run yields an empty string on success or a
 * description of what failed, and its callers turn that into the exit status. Leaked blocks count
 * as a failure even when every step passed. The library is loaded afresh for each model, and the
 * hosted platform is reset after it.
 */
#include <iostream>
#include <stdexcept>

#include "frame/caps/caps_list.h"
#include "host/device_run.h"
#include "host/loaded_module.h"
#include "host/text.h"
#include "platform/hosted/kernel/verifier.h"

namespace host {
namespace {

constexpr int kStepFailed = 1;
constexpr int kBadUsage = 2;
constexpr char kDefaultModel[] = "8562";

constexpr char kHelp[] = R"(usage: ./run [MODEL | all | list] [--simulated] [--trace]

Loads the driver library, plugs in a modelled module, and opens, tests, uses and closes it.

  MODEL        a model number (8562, the default) or a product identifier (0x3A47)
  all          every model that has a driver, one line each
  list         the models with their product identifiers and families
  --simulated  use the driver's own simulated mode instead of the model; no samples are moved
  --trace      print every register access that reaches the model
  --help       print this text

Exit status: 0 when all went well, 1 when a step failed or something leaked, 2 for a bad argument.
)";

struct tOptions {
  std::optional<std::string> target;
  bool simulated = false;
  bool trace = false;
};

void printLine(const std::string& label, const std::string& text, int width = 14) {
  // The alignment stays set on the stream, which is why printSamples sets its own.
  std::cout << std::left << std::setw(width) << label << text << '\n';
}

void printSamples(const tSamples& samples) {
  if (samples.points.empty()) return;
  std::cout << std::right << std::setw(9) << "point";
  for (const u32 channel : samples.channels) std::cout << std::setw(12) << "channel " + std::to_string(channel);
  std::cout << '\n';
  for (size_t point = 0; point < samples.points.size(); ++point) {
    std::cout << std::setw(9) << point;
    for (const u32 value : samples.points[point]) std::cout << std::setw(12) << hex(value, 8);
    std::cout << '\n';
  }
}

void printStep(const tStepResult& step) {
  const tStatus2& status = step.status;
  // The first match wins: a failure hides a warning, and either hides the step's remark.
  printLine(step.name, status.isFatal()      ? "failed: " + describe(status)
                       : status.isWarning()  ? "ok, with warning " + describe(status)
                       : step.remark.empty() ? "ok"
                                             : step.remark);
  printSamples(step.samples);
}

/// From load to unload. Answers what went wrong; nothing when all went well.
std::string runModel(const tDeviceCaps& caps, const tOptions& options, bool verbose) {
  // Declared outside the block so that it outlives the module and the library. At the end of the
  // block the module goes first, then the library, because the module's driver runs code from that
  // library.
  std::optional<tStepResult> failure;
  {
    // The link leads to the running program, so the library is looked for beside it, whatever the
    // working directory.
    const tLoadedModule library(std::filesystem::read_symlink("/proc/self/exe").replace_filename("libvedazeduri.so"));
    if (verbose) printLine("load", "ok, vedazeduri " + library.version());
    tPluggedModule module(caps, options.simulated);
    module.board.setRecording(false);
    // The trace prints each access as it happens, so it works with recording turned off.
    if (options.trace) module.board.observe([](const model::tAccess& access) { std::cout << "  " << access << '\n'; });
    failure = runDevice(module, verbose ? printStep : nullptr);
  }
  // Taken after the block, so that whatever the destructors of the module and the library release
  // is not counted, and before the reset.
  const std::vector<std::string> leaks = hosted::liveResources();
  if (verbose) {
    printLine("unload", "ok");
    for (const std::string& leak : leaks) std::cout << "  " << leak << '\n';
    std::cout << leaks.size() << " blocks leaked\n";
  }
  // Gives the next model in runAll a fresh start; the GUID serial, for one, begins again at zero.
  hosted::reset();
  // A failed step takes precedence, so leaks that come with it show only in the verbose output.
  if (failure) return failure->name + " failed: " + describe(failure->status);
  return leaks.empty() ? "" : std::to_string(leaks.size()) + " blocks leaked";
}

constexpr int kNameWidth = 27;

int runAll(const tOptions& options) {
  int result = EXIT_SUCCESS;
  for (const tDeviceCaps* caps : supportedModels()) {
    const std::string failure = runModel(*caps, options, false);
    printLine(caps->modelName, failure.empty() ? "ok" : failure, kNameWidth);
    // A failed model does not stop the loop, but one is enough to fail the whole run. An exception
    // while loading does end it, in main.
    if (!failure.empty()) result = kStepFailed;
  }
  return result;
}

int list() {
  for (const tDeviceCaps& caps : tCapsList::all()) {
    printLine(caps.modelName, hex(caps.productID(), 4) + "  " + familyNameOf(caps), kNameWidth);
  }
  return EXIT_SUCCESS;
}

int refuse(const std::string& reason) {
  std::cerr << reason << '\n';
  return kBadUsage;
}

int run(const std::vector<std::string>& arguments) {
  tOptions options;
  // Arguments are taken from left to right, so help wins over whatever follows it, but a bad
  // argument before it is refused first.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::cout << kHelp;
      return EXIT_SUCCESS;
    } else if (argument == "--simulated") {
      options.simulated = true;
    } else if (argument == "--trace") {
      // Options may stand before or after the model.
      options.trace = true;
    } else if (argument.starts_with('-')) {
      // Tested before the target, so a misspelt option is never taken for a model name.
      return refuse("unknown option '" + argument + "'; see ./run --help");
    } else if (options.target) {
      return refuse("unexpected argument '" + argument + "'; give one model, or 'all'");
    } else {
      options.target = argument;
    }
  }
  // An absent target equals neither word, so it falls through to the default model.
  if (options.target == "list") return list();
  if (options.target == "all") return runAll(options);

  const std::string model = options.target.value_or(kDefaultModel);
  const tDeviceCaps* caps = findModel(model);
  if (caps == nullptr) return refuse("unknown model '" + model + "'; see ./run list");
  // Checked here because tPluggedModule dereferences the family without a test.
  if (findFamily(*caps) == nullptr) return refuse(std::string("there is no driver for the ") + caps->modelName);
  std::cout << caps->modelName << " (" << familyNameOf(*caps) << (options.simulated ? ", simulated)\n" : ")\n");
  return runModel(*caps, options, true).empty() ? EXIT_SUCCESS : kStepFailed;
}

}  // namespace
}  // namespace host

int main(int count, char** arguments) {
  try {
    // Skips the program's own name; without further arguments the list is empty.
    return host::run({arguments + 1, arguments + count});
  } catch (const std::runtime_error& error) {
    // Also catches a failure to read the program's link, since filesystem errors derive from
    // std::runtime_error.
    std::cerr << "load failed: " << error.what() << '\n';
    return host::kStepFailed;
  }
}
