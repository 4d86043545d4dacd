// "SFTTableStyle-1": the one table style of a document, written with its first table. Every
// property points at a rule or cell style of the default style sheet.

#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesTableStyleProperties.h"
#include "Writers/Xml/XmlMarkup.h"

// Walks the same property table as the default tabular style and writes one node per row, holding
// a rule reference, a cell reference or a plain number. The result derives from that default
// style, and its references resolve only while the default sheet keeps the same SFTVectorStyle and
// SFTCellStyle numbers.
std::wstring CPageStyleSheetHelepr::GetXmlTableStyleStr() const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    std::wstring props = x.GetNodeWithContentWStr(L"sf:fill", CreateNullStr());
    for (const nsPagesTemplate::TableStyleProperty& p : nsPagesTemplate::kTableStyleProperties) {
        std::wstring value;
        const std::wstring number = x.ConvertValueToWStrByWStream(p.number);
        switch (p.kind) {
        case nsPagesTemplate::TableRefKind::Vector:
            value = x.GetNodeWithAttriWStr(true, L"sf:vector-style-ref", L"sfa:IDREF", L"SFTVectorStyle-" + number);
            break;
        case nsPagesTemplate::TableRefKind::Cell:
            value = x.GetNodeWithAttriWStr(true, L"sf:cell-style-ref", L"sfa:IDREF", L"SFTCellStyle-" + number);
            break;
        case nsPagesTemplate::TableRefKind::Flag:
            // The number goes out as it stands, whereas the default style turns any non-zero value
            // into 1; rows of 0 or 1 keep the two alike.
            value = CreateNumberStr(number, L"c");
            break;
        }
        props += x.GetNodeWithContentWStr(std::wstring(L"sf:") + p.name, value);
    }
    // The default tabular style sets no text wrap, so it is added here.
    props += CreateExternalTextWrapStr(L"regular", L"false", L"both", L"aligned", L"neither", L"12", L"0");
    return nsWriters::Element(L"sf:tabular-style",
                              {{L"sf:parent-ident", L"tabular-default-style-id"}, {L"sfa:ID", L"SFTTableStyle-1"}},
                              CreatePropertyMapStr(props));
}
