#pragma once

/// Stops the system. Only for states that cannot be reported and cannot be survived.
extern "C" [[noreturn]] void ssHalt(const char* reason = "");
