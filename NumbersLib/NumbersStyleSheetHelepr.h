#pragma once
// The Numbers writer's style builder. Here: the two fixed blocks every document carries, the
// default style sheet and the table prototypes with the document information.

#include <string>

namespace nsNumbersWriter {

class CNumbersStyleSheetHelepr {
public:
    // The default style sheet block (sf:styles), written before the document's anonymous styles.
    std::wstring GetXmlDefaultSheetStyleDefaultStyleStr() const;
    // The same text.
    std::wstring GetDefaultStyleStr() const;
    // The table prototypes, document information and custom cell formats, written after the
    // sheets and before the root's end tag.
    std::wstring GetXmlDefaultSectionType() const;
};

}  // namespace nsNumbersWriter
