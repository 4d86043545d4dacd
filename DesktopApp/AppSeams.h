#pragma once
// What the plain logic of the desktop application asks of the window and the platform. The window
// implements these over Qt; the tests implement them with plain recording objects, so nothing here
// needs a display or an event loop.

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The user's settings (an INI file under the XDG config folder in the application).
class ISettings {
public:
    virtual ~ISettings() = default;
    // The value stored under key when it is an integer; nothing when absent or not a number.
    virtual std::optional<int> intValue(const std::string& key) const = 0;
    virtual void setIntValue(const std::string& key, int value) = 0;
};

// Measures a text in the file list's font, in points.
class ITextMeasure {
public:
    virtual ~ITextMeasure() = default;
    virtual double widthOf(const std::wstring& text) const = 0;
};

// A sheet on the main window: a message, an informative text and buttons, all given by their keys
// of the localised strings. The informative text is the text of informativeKey followed by
// informativeSuffix (file names, already in the user's terms).
struct AlertRequest {
    std::string messageKey;
    std::string informativeKey;
    std::wstring informativeSuffix;
    std::vector<std::string> buttonKeys;
};

class IAlerts {
public:
    virtual ~IAlerts() = default;
    // Shows the sheet and returns at once; onClose gets the index of the button that closed it.
    virtual void showAlert(const AlertRequest& request, std::function<void(int button)> onClose) = 0;
};

// Runs work on the main thread later, without waiting: the one way the driver's worker hands
// results to the window.
class IMainThread {
public:
    virtual ~IMainThread() = default;
    virtual void post(std::function<void()> work) = 0;
};
