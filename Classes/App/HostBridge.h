#pragma once
// The device services of the phone's Java host, as the core sees them.
//
// The phone's JNI glue installs an implementation at load time, the desktop program its own
// stand-in (Host/Desktop/DesktopHostBridge.h); until one is installed (tests) every call is
// skipped: texts come back empty and questions false. An implementation never lets a host failure
// escape: a missing host method is skipped the same way.

#include <string>

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void ShowTipDialog(const std::string& title, const std::string& text) = 0;
  virtual void SendMail(const std::string& address, const std::string& subject, const std::string& cc) = 0;
  virtual void OpenUrl(const std::string& url) = 0;
  virtual bool IsSimpleChinese() = 0;
  // "" when the host has no identifier.
  virtual std::string GetUDID() = 0;
};

// Not owned; nullptr removes it. The bridge must outlive its installation.
void SetHostBridge(HostBridge* bridge);
HostBridge* GetHostBridge();
