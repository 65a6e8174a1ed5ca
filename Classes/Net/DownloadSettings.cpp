/*
 * Builds the transfer limits by starting from the defaults and overwriting each one that has an
 * acceptable stored value.
 */
#include "Net/DownloadSettings.h"

#include "Assets/UserDefault.h"
#include "Base/Log.h"

namespace {

// A stored value replaces target only when it lies in [low, high]; absent keys read as the
// sentinel and change nothing.
template <class T>
void readRanged(const char* key, long long low, long long high, T& target) {
  // Lies below every range used here, so no valid setting can be mistaken for an absent one.
  constexpr double kAbsent = -1e300;
  const double value = kv::UserDefault::getInstance()->getDoubleForKey(key, kAbsent);
  if (value == kAbsent) return;
  // Negating the in-range test also rejects NaN, for which both comparisons are false.
  if (!(value >= static_cast<double>(low) && value <= static_cast<double>(high))) {
    kv::logWarning("settings: %s out of range, keeping %lld", key, static_cast<long long>(target));
    return;
  }
  // The range check comes first because converting an unrepresentable double is undefined.
  // Fractions are dropped: 2.9 becomes 2.
  target = static_cast<T>(value);
}

}  // namespace

DownloadSettings readDownloadSettings() {
  namespace key = DownloadSettingsKey;
  DownloadSettings settings;
  readRanged(key::kConnectTimeout, 1, 300, settings.connectTimeoutSeconds);
  readRanged(key::kTimeout, 0, 86400, settings.timeoutSeconds);
  readRanged(key::kLowSpeedLimit, 0, 1048576, settings.lowSpeedLimitBytes);
  readRanged(key::kLowSpeedTime, 1, 600, settings.lowSpeedTimeSeconds);
  readRanged(key::kMaxRedirects, 0, 20, settings.maxRedirects);
  readRanged(key::kMemoryLimit, 1, 1073741824, settings.memoryLimitBytes);
  return settings;
}
