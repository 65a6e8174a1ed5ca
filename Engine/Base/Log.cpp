/*
 * Formats log messages and sends each to the installed sink, or to standard error when there is
 * none. g_sinkMutex guards the sink and is held while it runs. writeLogLine and trapInvariant go
 * directly to writeLine and take no lock.
 */
#include "Base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace kv {
namespace {

std::mutex g_sinkMutex;
LogSink g_sink;

void writeLine(LogLevel level, const char* line) {
  // Indexed by the numeric value of LogLevel, so the entries must follow the enum's order.
  static const char* const kPrefix[] = {"", "", "warning: ", "error: ", "assert: "};
  std::fprintf(stderr, "%s%s\n", kPrefix[static_cast<int>(level)], line);
}

void emit(LogLevel level, const char* format, va_list args) {
  char buffer[2048];
  // Longer messages are cut to 2047 characters plus the terminator.
  vsnprintf(buffer, sizeof buffer, format, args);
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  if (g_sink) {
    // The mutex is not recursive: a sink must not log through emit or call setLogSink, but it may
    // use writeLogLine.
    g_sink(level, buffer);
    return;
  }
  writeLine(level, buffer);
}

}  // namespace

#define KV_LOG_FUNCTION(name, level)  \
  void name(const char* format, ...) { \
    va_list args;                      \
    va_start(args, format);            \
    emit(level, format, args);         \
    va_end(args);                      \
  }

KV_LOG_FUNCTION(log, LogLevel::Debug)
KV_LOG_FUNCTION(logWarning, LogLevel::Warning)
KV_LOG_FUNCTION(logError, LogLevel::Error)
KV_LOG_FUNCTION(logAssert, LogLevel::Assert)

LogSink setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  LogSink previous = std::move(g_sink);
  g_sink = std::move(sink);
  return previous;
}

void writeLogLine(LogLevel level, const std::string& line) { writeLine(level, line.c_str()); }

void trapInvariant(const char* file, int line, const char* condition) {
  // Straight to standard error, past any sink: nobody reads a capture of a program that stops.
  char buffer[2048];
  std::snprintf(buffer, sizeof buffer, "invariant broken at %s:%d: %s", file, line, condition);
  writeLine(LogLevel::Assert, buffer);
  std::fflush(stderr);
  __builtin_trap();
}

}  // namespace kv
