#pragma once
// Shared enumerations and the two host callbacks of the page model. Kept apart from the
// model classes so that the text-metrics bridge and the option records need no model headers.

#include <cstdint>
#include <string>

static_assert(sizeof(wchar_t) == 4, "text is UCS-4 in 32-bit wide characters");

namespace nsPDFData {

// Destination of a job.
enum EFileType : int32_t {
    emFileTypeNone = 0,
    emDocx = 1,
    emPptx = 2,
    emXlsx = 3,
    emCsv = 4,
    emTxt = 5,
    emEpub = 6,
    emHtml = 7,
    emImage = 8,
    emRtf = 9,
    emDoc = 10,
    emPages = 11,
    emNumbers = 12,
    emKeynote = 13,
};

// Word layout option: 1 and 2 run the word-processor layout passes, 3 keeps captured positions.
enum EWordOption : int32_t {
    emWordOptionNone = 0,
    emWordOption1 = 1,
    emWordOption2 = 2,
    emWordOption3 = 3,
};

// How a section's line-spacing value is read.
enum ELineMode : int32_t {
    emLineModeNone = 0,
    emLineSingle = 1,    // value 12
    emLineExact = 2,     // value in points
    emLineMultiple = 3,  // value in twelfths of a line
};

}  // namespace nsPDFData

// Text-measuring callback: text, font name, size (pt), bold, italic in; width and height (pt)
// out; true on success (both outputs 0 on failure).
typedef bool (*GetStringWidthFunc)(const std::wstring& text, const std::wstring& fontName, float size,
                                   bool bold, bool italic, float& width, float& height);

// Font-coverage callback: how many UTF-16 code units of the text the named font has glyphs for.
typedef int (*GetFontCanTakeStringFunc)(const std::wstring& text, const std::wstring& fontName);
