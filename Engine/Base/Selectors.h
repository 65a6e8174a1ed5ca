#pragma once
// Callbacks are a target plus a member function of it; an empty pair means "no callback".
// The macros turn a derived class's member function into the base pointer type the holders store.

namespace kv {

class Ref;
class Node;

using SEL_SCHEDULE = void (Ref::*)(float dt);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node* node);
using SEL_CallFuncND = void (Ref::*)(Node* node, void* data);
using SEL_CallFuncO = void (Ref::*)(Ref* object);
using SEL_MenuHandler = void (Ref::*)(Ref* sender);
using SEL_Notification = void (Ref::*)(Ref* object);

}  // namespace kv

#define schedule_selector(_SELECTOR) static_cast<kv::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<kv::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<kv::SEL_CallFuncN>(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) static_cast<kv::SEL_CallFuncND>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<kv::SEL_CallFuncO>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<kv::SEL_MenuHandler>(&_SELECTOR)
#define notification_selector(_SELECTOR) static_cast<kv::SEL_Notification>(&_SELECTOR)
