#pragma once
// The product's own addresses, kept in one place: where the main menu's mail button writes to,
// the subject it gives, and the pages the social buttons open. Placeholders under example.org
// until the product has real ones.
//
// The calls reach the phone's host through the shell (their bodies live in App, which the menus
// may not include). With --trace the desktop prints "bridge: mail <address>" and
// "bridge: open-url <url>"; the host itself does nothing on the desktop.

#include <string>

inline constexpr const char* kSupportMailAddress = "support@korvane.example.org";
inline constexpr const char* kSupportMailSubject = "Korvane";
inline constexpr const char* kFacebookPageUrl = "https://facebook.example.org/korvane";
inline constexpr const char* kTwitterPageUrl = "https://twitter.example.org/korvane";

// Opens the mail composer on the support address with the subject; `body` is prepared text the
// platform call does not carry.
void SendProductMail(const std::string& body);
void OpenProductPage(const std::string& url);
