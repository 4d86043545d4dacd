#pragma once
// The text-metrics bridge: the host's implementations of the page model's text-measuring and
// font-coverage callbacks, over the platform's font metrics.

#include <string>

#include "Common/BaseData/DataTypes.h"

// Process-wide measuring object. It keeps no state of its own: the font caches it relies on are
// shared and thread-safe, so every thread may call it.
class PDFCreator {
public:
    struct TextSize {
        double width = 0;
        double height = 0;
    };

    // Created on the first call; the driver makes that call on the main thread before any worker
    // starts (creation is thread-safe in any case).
    static PDFCreator* getInstance();

    // Width and height in points of `text` in the named font at `fontSize` points with the asked
    // traits; 0, 0 when the font or the face with those traits does not exist.
    TextSize getTextSize(const std::wstring& fontName, float fontSize, bool bold, bool italic,
                         const std::wstring& text) const;

    // How many UTF-16 code units of `text` the named font (at 12 points, no traits) has glyphs
    // for; 0 when the font does not exist.
    int GetFont(const std::wstring& fontName, const std::wstring& text) const;
};

// The measuring callback: the measured width and height. Implements GetStringWidthFunc.
bool GetWidthOfString(const std::wstring& text, const std::wstring& fontName, float size, bool bold, bool italic,
                      float& width, float& height);

// The measuring callback of a presentation: the same, but a successful measurement reports the
// height 1.2 x size.
bool GetWidthOfStringForPresentation(const std::wstring& text, const std::wstring& fontName, float size, bool bold,
                                     bool italic, float& width, float& height);

// The callback a job measures with: presentationHeight picks the presentation form.
GetStringWidthFunc MeasureFunctionFor(bool presentationHeight);

// The font-coverage callback. Implements GetFontCanTakeStringFunc.
int GetFontCanTakeString(const std::wstring& text, const std::wstring& fontName);
