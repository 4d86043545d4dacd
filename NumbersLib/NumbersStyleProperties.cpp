// The colour type and the dash patterns of the generated Numbers styles; the property builders
// themselves are the shared iWork ones.
#include "NumbersLib/NumbersStyleSheetHelepr.h"

namespace nsNumbersWriter {

const wchar_t kRgbColorType[] = L"sfa:calibrated-rgb-color-type";

std::wstring CNumbersStyleSheetHelepr::DashPattern(int dashStyle)
{
    const std::wstring two = m_xml.GetNodeWithAttriWStr(true, L"sf:element", L"sf:val", L"2");
    if (dashStyle == 1) return CreatePatternStr(L"0", L"pattern", two + two);
    if (dashStyle == 2) {
        const std::wstring dot =
            m_xml.GetNodeWithAttriWStr(true, L"sf:element", L"sf:val", L"0.0010000000474974513");
        return CreatePatternStr(L"0", L"pattern", dot + two);
    }
    return CreatePatternStr(L"0", L"solid");
}

}  // namespace nsNumbersWriter
