#pragma once
// What the side panel and its banner ask of the window: a few of the user's settings and the opener
// for web pages. The window answers them from its settings and its opener; the tests record them.

#include <string>

#include "DesktopApp/Window/WebLinks.h"

// The settings the side panel reads. Every address is empty by default, and an empty address means
// "not configured": no request, and no label.
namespace side_panel_keys {
inline constexpr const char* kBannerAddress = "Banner Address";       // the banner document (https)
// The support page: the same setting as the damaged-file alert's link and the Support item.
inline constexpr const char* kSupportAddress = kSupportUrlKey;
inline constexpr const char* kOtherAppsAddress = "Other Apps Address";  // the page of other applications
inline constexpr const char* kShowAdv = "Show Adv";                   // false once the banner was closed
}  // namespace side_panel_keys

class ISidePanelHost {
public:
    virtual ~ISidePanelHost() = default;
    // The text stored under key; empty when it has none.
    virtual std::string settingText(const std::string& key) const = 0;
    // Stores a flag and writes the settings to disk at once.
    virtual void storeSettingFlag(const std::string& key, bool value) = 0;
    // Opens a web page in the user's browser. Only ever called with an http or https address.
    virtual void openWebPage(const std::string& address) = 0;
};

// "Show Adv" as stored: true when it has no value or an empty one, false when it holds false.
bool ShowAdvFromSetting(const std::string& text);
