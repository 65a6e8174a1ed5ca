#include "App/IdentityHolders.h"

#include <ctime>

#include "Base/Random.h"

VirtualUDID* VirtualUDID::GetInstance() {
  static VirtualUDID* instance = new VirtualUDID();
  return instance;
}

void VirtualUDID::init() {
  kv::seedRandom(static_cast<uint64_t>(std::time(nullptr)));
  m_udid = "notuse";
}

ChainUDID* ChainUDID::GetInstance() {
  static ChainUDID* instance = new ChainUDID();
  return instance;
}

void ChainUDID::init() {
  m_udid = "notuse";
  m_initialised = true;
}
