#pragma once
// The two device-identity holders whose texts the save file records. Both are placeholders on
// this platform: their text is "notuse". VirtualUDID's init() also seeds the game's random
// source with the wall-clock seconds, once per launch.

#include <string>

#include "Base/Singleton.h"

class VirtualUDID {
 public:
  static VirtualUDID* GetInstance();
  void init();
  const std::string& GetUDID() const { return m_udid; }
  // Kept for callers; the text never changes.
  void UpdateUDID(const std::string& /*text*/) {}
  bool IsInitOK() const { return true; }

 private:
  friend class kv::Singleton<VirtualUDID>;
  VirtualUDID() = default;
  std::string m_udid;
};

class ChainUDID {
 public:
  static ChainUDID* GetInstance();
  void init();
  const std::string& GetUDID() const { return m_udid; }
  bool IsInitOK() const { return m_initialised; }

 private:
  friend class kv::Singleton<ChainUDID>;
  ChainUDID() = default;
  std::string m_udid;
  bool m_initialised = false;
};
