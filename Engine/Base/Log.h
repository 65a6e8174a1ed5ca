#pragma once
// Developer log. Messages go to standard error with a level prefix; tests may capture them.
// Never put player-visible text or secrets through it.

#include <functional>
#include <string>

namespace kv {

enum class LogLevel { Debug, Info, Warning, Error, Assert };

// printf-style; the format must be a literal of ours, never text from a file.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Assertion log: a broken precondition the game survives (logged, never aborts).
void logAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink and returns the one it replaced (nullptr means standard error), so whoever
// borrows the log can put back what was there. Tests use it to read what was logged.
using LogSink = std::function<void(LogLevel, const std::string&)>;
LogSink setLogSink(LogSink sink);
// One line to standard error as the log writes it with no sink: "warning: ", "error: " or
// "assert: " before the text. For a sink that still wants its lines seen.
void writeLogLine(LogLevel level, const std::string& line);

// Reports a broken internal invariant: a state of ours that no input, file or caller mistake can
// reach. Debug and sanitizer builds stop on the spot, so the fault is found where it happens;
// release builds log it as an assertion and go on. Refusals of bad input or of a caller's
// mistake are not invariants: they stay logWarning / logError / logAssert lines.
[[noreturn]] void trapInvariant(const char* file, int line, const char* condition);
// kInvariantsTrap: whether KV_ASSERT stops the program in this build.
#if !defined(NDEBUG) || defined(KV_TRAP_INVARIANTS)
inline constexpr bool kInvariantsTrap = true;
#define KV_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::kv::trapInvariant(__FILE__, __LINE__, #condition))
#else
inline constexpr bool kInvariantsTrap = false;
#define KV_ASSERT(condition)          \
  ((condition) ? static_cast<void>(0) \
               : ::kv::logAssert("invariant broken at %s:%d: %s", __FILE__, __LINE__, #condition))
#endif

}  // namespace kv
