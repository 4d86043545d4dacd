// The Keynote slide's style builder: the shared iWork property builders, numbered per slide.
#include "KeynoteLib/KeynoteStyleSheetHelper.h"

namespace nsKeynoteWriter {

CKeynoteStyleSheetHelepr::CKeynoteStyleSheetHelepr(int slideIndex) : nsIWork::CNumberedStyleProperties(slideIndex) {}

std::wstring CKeynoteStyleSheetHelepr::FormatColorPart(double value) const
{
    return nsIWork::FormatFloat(static_cast<float>(value) / 255.0f);
}

}  // namespace nsKeynoteWriter
