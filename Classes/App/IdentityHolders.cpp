/*
 * Fills the two identity singletons with a fixed text; before init() the texts are empty and
 * ChainUDID reports not ready.
 */
#include "App/IdentityHolders.h"

#include "Base/Random.h"
#include "Base/Singleton.h"

VirtualUDID* VirtualUDID::GetInstance() { return kv::Singleton<VirtualUDID>::getInstance(); }

void VirtualUDID::init() {
  kv::seedRandomForLaunch();
  m_udid = "notuse";
}

ChainUDID* ChainUDID::GetInstance() { return kv::Singleton<ChainUDID>::getInstance(); }

void ChainUDID::init() {
  m_udid = "notuse";
  m_initialised = true;
}
