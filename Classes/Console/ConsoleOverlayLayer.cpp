/*
 * Puts the console over a scene: it builds the view, connects a controller to it, adds the toggle
 * button and registers the game's entries. Later presses only add or remove the view as a child,
 * while the layer's own reference keeps it alive. A file-wide count of living overlays decides
 * when the shared registry and similarity helper are released.
 */
#include "Console/ConsoleOverlayLayer.h"

#include "Console/ConsoleControllerBase.h"
#include "Console/ConsoleDataManager.h"
#include "Console/ConsoleGameEntries.h"
#include "Console/ConsoleScreenView.h"
#include "Console/StringSimilarHelper.h"
#include "Core/Director.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"

namespace ConsoleLib {

namespace {
// The registry is shared by every overlay; the last one to go releases it.
int g_livingOverlays = 0;
constexpr float kButtonScale = 0.45f;
}  // namespace

ConsoleOverlayLayer* ConsoleOverlayLayer::create() {
  auto* layer = new ConsoleOverlayLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

ConsoleOverlayLayer::~ConsoleOverlayLayer() {
  delete m_controller;  // detaches itself from the view
  m_controller = nullptr;
  m_view.reset();
  if (m_counted && --g_livingOverlays == 0) {
    ConsoleDataManager::Release();
    StringSimilarHelper::Release();
  }
}

bool ConsoleOverlayLayer::init() {
  if (!kv::Layer::init()) return false;
  kv::Director* director = kv::Director::getInstance();
  const kv::Size size = director->getVisibleSize();
  setPosition(director->getVisibleOrigin());
  // Counted before the steps that can fail, so the destructor that create runs after a failed init
  // takes back exactly what was added.
  ++g_livingOverlays;
  m_counted = true;

  m_view = ConsoleScreenView::create();
  if (!m_view) return false;
  auto* controller = new ConsoleControllerBase();
  if (!controller->Init()) {
    delete controller;
  } else {
    m_controller = controller;
    m_controller->SetView(m_view.get());
  }

  m_button = kv::MenuItemImage::create(kButtonFile, kButtonFile, this,
                                       menu_selector(ConsoleOverlayLayer::onConsoleButtonClick));
  if (!m_button) return false;
  m_button->setScale(kButtonScale);
  m_button->setOpacity(kClosedOpacity);
  // With the menu at (0, 0) these are offsets from the layer's origin: a 960 x 640 area gives (48,
  // 563.2).
  m_button->setPosition(0.05f * size.width, 0.88f * size.height);
  kv::Menu* menu = kv::Menu::create({m_button});
  if (!menu) return false;
  menu->setPosition(0, 0);
  menu->setTouchPriority(kButtonTouchPriority);
  addChild(menu, 1);
  return initCVarAndCCmd();
}

bool ConsoleOverlayLayer::initCVarAndCCmd() {
  // A second overlay registers the same names again, which replaces the entries and returns their
  // values to the defaults.
  RegisterConsoleGameEntries(ConsoleDataManager::GetSingleton());
  return true;
}

bool ConsoleOverlayLayer::IsOpen() const { return m_view && m_view->getParent() == this; }

void ConsoleOverlayLayer::onConsoleButtonClick(kv::Ref*) {
  if (!m_view || !m_button) return;
  // The button's opacity is the open/closed flag: 255 > 128 means open, so this press closes.
  if (m_button->getOpacity() > kClosedOpacity) {
    m_button->setOpacity(kClosedOpacity);
    // Kept whole (no clean-up): the same view opens again with its state.
    removeChild(m_view.get(), false);
  } else {
    m_button->setOpacity(kOpenOpacity);
    addChild(m_view.get());
  }
}

}  // namespace ConsoleLib
