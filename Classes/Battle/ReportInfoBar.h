#pragma once
// One line of the service record: a grey frame (300 × 50) centred on the node with a blue frame
// (150 × 50) over its left half; the name is centred in the blue part, the value sits at three
// quarters of the grey frame's width. Both labels in the normal font, size 20, with a shadow.

#include <string>

#include "Core/Node.h"

namespace kv {
class LabelTTF;
}

class ReportInfoBar : public kv::Node {
 public:
  static constexpr float kWidth = 300;
  static constexpr float kHeight = 50;
  static constexpr float kNameWidth = 150;

  static ReportInfoBar* create(const std::string& name, const std::string& value);
  using kv::Node::init;
  bool init(const std::string& name, const std::string& value);

  kv::LabelTTF* GetNameLabel() const { return m_name; }
  kv::LabelTTF* GetValueLabel() const { return m_value; }

 private:
  kv::LabelTTF* m_name = nullptr;  // children
  kv::LabelTTF* m_value = nullptr;
};
