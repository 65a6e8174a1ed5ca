// The battle map layer's sea (the moving sea bed and wave overlay), clouds and smoke.

#include <algorithm>
#include <cmath>

#include "Actions/Actions.h"
#include "Battle/MapArt.h"
#include "Battle/MapLayerHelper.h"
#include "Sprites/ParticleSystem.h"
#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "Tmx/TMXTiledMap.h"

namespace {

constexpr int kSeaBedZ = -10;
constexpr int kWaveOverlayZ = -3;
constexpr int kCloudZ = 100;  // in the effects batch
constexpr int kSmokeZ = 1;
constexpr uint8_t kCloudOpacity = 140;
constexpr uint8_t kShadowOpacity = 60;
constexpr float kCloudTurnOutside = 300;  // clouds turn round this far beyond the map's sides
constexpr float kSmokeScale = 0.25f;

// Opacity is a byte; bounds from a sea map may lie outside it.
uint8_t opacityByte(int value) { return uint8_t(std::clamp(value, 0, 255)); }

// A sea picture across the map and one image width to its left, so that moving it right by one
// width and jumping back repeats seamlessly.
kv::Sprite* seaSprite(const std::string& image, const kv::Size& mapSize) {
  kv::Sprite* sprite = CreateRepeatingSprite(image, mapSize);
  if (!sprite) return nullptr;
  const float width = sprite->getTexture()->getContentSize().width;
  sprite->setTextureRect(kv::Rect(0, 0, mapSize.width + width, mapSize.height));
  sprite->setPosition(-width, 0);
  return sprite;
}

}  // namespace

void MapLayerHelper::BuildSea() {
  const SeaMapSettings sea = LoadSeaMapSettings(m_seaMapName);
  m_waveOpacityMax = sea.waveOpacityMax;
  m_waveOpacityMin = sea.waveOpacityMin;

  m_seaBed = seaSprite(sea.seaBedImage, m_mapSize);
  if (m_seaBed) {
    const kv::Vec2 start = m_seaBed->getPosition();
    m_mapNode->addChild(m_seaBed, kSeaBedZ);
    const float width = -start.x;
    m_seaBed->runAction(kv::RepeatForever::create(kv::Sequence::create(
        kv::MoveBy::create(sea.moveDuration, kv::Vec2(width, 0)), kv::Place::create(start))));
  }

  // A foreground the map names replaces the wave picture; one that does not load falls back to
  // it, as a missing file would.
  m_waveOverlay = nullptr;
  if (!m_foregroundImage.empty()) m_waveOverlay = seaSprite(m_foregroundImage, m_mapSize);
  if (!m_waveOverlay) m_waveOverlay = seaSprite(sea.waveImage, m_mapSize);
  if (m_waveOverlay) {
    m_mapNode->addChild(m_waveOverlay, kWaveOverlayZ);
    const kv::Vec2 move(sea.waveMove, 0);
    m_waveOverlay->runAction(kv::RepeatForever::create(kv::Sequence::create(
        kv::Spawn::create(kv::MoveBy::create(sea.waveDuration, move),
                          kv::ScaleTo::create(sea.waveDuration, sea.waveScale)),
        kv::Spawn::create(kv::MoveBy::create(sea.waveDuration, -move),
                          kv::ScaleTo::create(sea.waveDuration, 1)))));
    m_waveOverlay->setOpacity(opacityByte(m_waveOpacity));
  }
  if (sea.waveOpacityDuration > 0 && m_waveOpacityMax != m_waveOpacityMin)
    schedule(schedule_selector(MapLayerHelper::WaveOpacityUpdate), sea.waveOpacityDuration);
}

void MapLayerHelper::WaveOpacityUpdate(float) {
  if (m_waveOverlay) m_waveOverlay->setOpacity(opacityByte(m_waveOpacity));
  if (m_waveOpacityRising) {
    if (++m_waveOpacity >= m_waveOpacityMax) m_waveOpacityRising = false;
  } else {
    if (--m_waveOpacity <= m_waveOpacityMin) m_waveOpacityRising = true;
  }
}

void MapLayerHelper::BuildMapEffects() {
  for (const MapEffectNode& effect : m_mapEffects) {
    if (effect.type == MapEffectNode::kCloud) {
      kv::Sprite* cloud = kv::Sprite::createWithSpriteFrameName("cloud.png");
      kv::Sprite* shadow = kv::Sprite::createWithSpriteFrameName("cloud.png");
      if (!cloud || !shadow) continue;
      cloud->setOpacity(kCloudOpacity);
      cloud->setScale(effect.scale);
      shadow->setScale(effect.scale / 2);
      shadow->setColor(kv::Color3B(0, 0, 0));
      shadow->setOpacity(kShadowOpacity);
      const kv::Size size = cloud->getContentSize();
      shadow->setPosition(size.width * 0.7f, -size.height * 0.3f);
      cloud->addChild(shadow, -2);
      cloud->setPosition(effect.position);
      // Every pass takes the time of the first, from the start to the far side: the later passes,
      // from side to side, go faster.
      const float y = effect.position.y;
      const float left = -kCloudTurnOutside;
      const float right = m_mapSize.width + kCloudTurnOutside;
      const float far = effect.dir == 0 ? left : right;
      const float near = effect.dir == 0 ? right : left;
      const float passTime = std::fabs(far - effect.position.x) / effect.speed;
      // A cloud without a positive speed never arrives: it stays where the map puts it.
      if (effect.speed > 0 && std::isfinite(passTime)) {
        cloud->runAction(kv::RepeatForever::create(kv::Sequence::create(
            kv::MoveTo::create(passTime, kv::Vec2(far, y)), kv::Place::create(kv::Vec2(near, y)))));
      }
      AddEffect(cloud, kCloudZ);
    } else if (effect.type == MapEffectNode::kSmoke) {
      kv::ParticleSmoke* smoke = kv::ParticleSmoke::create();
      if (!smoke) continue;
      smoke->setScale(kSmokeScale);
      if (kv::Texture2D* fire = kv::TextureCache::getInstance()->addImage("fire.png"))
        smoke->setTexture(fire);
      smoke->setPosition(effect.position);
      smoke->setRotation(float(effect.dir));
      AddToMainNode(smoke, kSmokeZ);
    }
  }
}
