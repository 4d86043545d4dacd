// The Numbers document's style builder: the shared iWork property builders, numbering the
// document's pattern, stroke and line-spacing objects.
#include "NumbersLib/NumbersStyleSheetHelepr.h"

namespace nsNumbersWriter {

CNumbersStyleSheetHelepr::CNumbersStyleSheetHelepr() : nsIWork::CStyleProperties(nsIWork::NumberedRules()) {}

}  // namespace nsNumbersWriter
