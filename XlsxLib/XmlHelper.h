#pragma once
// The XML text builder of the spreadsheet writer from detected tables: the writer core's string
// builder (concatenation only: no indentation, no line breaks, no escaping; callers escape page text
// with ConvertSpecialChar first), with the SpreadsheetML declaration and colour digits. Stateless,
// so one instance serves any number of calls.

#include <string>

#include "Writers/IWork/IWorkXml.h"

class CXmlHelper : public nsIWork::CXmlBuilder {
public:
    // The 55-character declaration with encoding and standalone, nothing after it.
    std::wstring GetXmlHeadInfoWStr() const;
    // Upper-case hexadecimal digits without prefix or leading zeros.
    void GetHexadecimal(int value, std::wstring& out) const;
    // Two upper-case digits of a colour component on 0..255, truncated; out-of-range components are
    // clamped (the colour rule every writer shares), so a colour is always six digits.
    std::wstring GetHexColorWstring(float component) const;
    // Six digits, red first, no alpha and no prefix.
    std::wstring ConvertRGBColorToWstring(float red, float green, float blue) const;
};
