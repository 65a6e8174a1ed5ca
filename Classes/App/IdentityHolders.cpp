/*
 * Creates each holder on first use and never frees it; until its init() has run, its text is an
 * empty string.
 */
#include "App/IdentityHolders.h"

#include "Base/Random.h"

VirtualUDID* VirtualUDID::GetInstance() {
  static VirtualUDID* instance = new VirtualUDID();
  return instance;
}

void VirtualUDID::init() {
  kv::seedRandomForLaunch();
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
