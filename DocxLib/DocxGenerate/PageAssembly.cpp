#include "DocxLib/DocxGenerate/PageAssembly.h"

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"

namespace nsDocxWriter {
namespace {

// Interim body until the layout writers land: one plain paragraph per text line, in tree order,
// and one page-sized section per page. Replaced by the flow, block and section writers.
void AppendPlainLines(const nsPDFData::CTextBase& element, std::wstring& out)
{
    if (element.m_type == nsPDFData::CTextBase::emWord || element.m_type == nsPDFData::CTextBase::emTable) return;
    const auto& line = static_cast<const nsPDFData::CTextLine&>(element);
    if (!line.m_lstWords.empty()) {
        std::wstring text;
        for (const nsPDFData::CTextBase* w : line.m_lstWords) {
            if (w == nullptr || w->m_type != nsPDFData::CTextBase::emWord) continue;
            if (!text.empty()) text += L' ';
            text += static_cast<const nsPDFData::CTextWord*>(w)->m_wstrText;
        }
        std::wstring escaped;
        ConvertSpecialCharForWord(text, escaped);
        out += L"\n<w:p><w:r><w:t xml:space=\"preserve\">";
        out += escaped;
        out += L"</w:t></w:r></w:p>";
    }
    for (const nsPDFData::CTextBase* child : line.m_lstChildren)
        if (child != nullptr) AppendPlainLines(*child, out);
}

// Word takes pages of at most 22 inches a side.
std::wstring PageTwips(float points)
{
    const int twips = POUNDS_TO_T(points);
    return ConvertIntToWstring(twips < 1 ? 1 : (twips > 31680 ? 31680 : twips), 10);
}

std::wstring PlainSection(const nsPDFData::CTextPage& page)
{
    return L"<w:sectPr><w:pgSz w:w=\"" + PageTwips(page.m_layout.siz.sx) + L"\" w:h=\"" +
           PageTwips(page.m_layout.siz.sy) +
           L"\"/><w:pgMar w:top=\"0\" w:right=\"0\" w:bottom=\"0\" w:left=\"0\" w:header=\"0\" w:footer=\"0\" "
           L"w:gutter=\"0\"/></w:sectPr>";
}

}  // namespace

std::wstring CPageWriter::getPageString(const nsPDFData::CTextPage& page, CRelationshipList&, const std::wstring&,
                                        bool lastPage, int, nsPDFData::EWordOption wordOption)
{
    if (wordOption == nsPDFData::emWordOption2) return std::wstring();
    std::wstring out;
    for (const nsPDFData::CTextBase* flow : page.m_lstTexts)
        if (flow != nullptr) AppendPlainLines(*flow, out);
    if (lastPage)
        out += L"\n" + PlainSection(page);
    else
        out += L"\n<w:p><w:pPr>" + PlainSection(page) + L"</w:pPr></w:p>";
    return out;
}

}  // namespace nsDocxWriter
