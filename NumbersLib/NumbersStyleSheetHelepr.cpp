#include "NumbersLib/NumbersStyleSheetHelepr.h"

#include "NumbersLib/DefaultStyleSheet.h"
#include "NumbersLib/TablePrototypes.h"

namespace nsNumbersWriter {

namespace {

// The blocks are ASCII, so widening is one character per byte.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

std::wstring CNumbersStyleSheetHelepr::GetXmlDefaultSheetStyleDefaultStyleStr() const
{
    // Built once: the block is the same in every document.
    static const std::wstring block = Widen(nsTemplates::DefaultStyleSheetText());
    return block;
}

std::wstring CNumbersStyleSheetHelepr::GetDefaultStyleStr() const { return GetXmlDefaultSheetStyleDefaultStyleStr(); }

std::wstring CNumbersStyleSheetHelepr::GetXmlDefaultSectionType() const
{
    static const std::wstring block = Widen(nsTemplates::TablePrototypesText());
    return block;
}

}  // namespace nsNumbersWriter
