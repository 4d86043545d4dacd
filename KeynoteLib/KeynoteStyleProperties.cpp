// The Keynote slide's style builder: the shared iWork property builders, numbered per slide.
#include "KeynoteLib/KeynoteStyleSheetHelper.h"

namespace nsKeynoteWriter {

CKeynoteStyleSheetHelepr::CKeynoteStyleSheetHelepr(int slideIndex) : nsIWork::CStyleProperties(nsIWork::NumberedRules(slideIndex))
{
}

}  // namespace nsKeynoteWriter
