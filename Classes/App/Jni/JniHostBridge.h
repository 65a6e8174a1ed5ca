#pragma once
// HostBridge over the static methods of com.quillmoor.utility.UtilityBridge:
//   showTipDialog (String, String) void     SendMail (String, String, String) void
//   OpenURL (String) void                   IsSimpleChinese () boolean
//   GetUDID () String
// A method the host lacks, or one that throws, is skipped with nothing left pending: texts ""
// and questions false. Calls are made on the calling thread (the GL thread).

#include "App/HostBridge.h"

class JniHostBridge : public HostBridge {
 public:
  static constexpr const char* kClassName = "com/quillmoor/utility/UtilityBridge";

  void ShowTipDialog(const std::string& title, const std::string& text) override;
  void SendMail(const std::string& address, const std::string& subject, const std::string& cc) override;
  void OpenUrl(const std::string& url) override;
  bool IsSimpleChinese() override;
  std::string GetUDID() override;
};
