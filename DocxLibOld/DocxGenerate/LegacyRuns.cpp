// Character runs of the legacy Word body. Run properties follow the format's element order: fonts,
// bold, italic, strike, colour, scale, sizes, highlight, underline.
#include "DocxLibOld/DocxGenerate/LegacyRuns.h"

#include <algorithm>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "DocxLib/DocxGenerate/RunWriter.h"
#include "DocxLib/DocxGenerate/Sections.h"

namespace nsDocxWriterOld {
namespace {

// The legacy output names the font the text was measured with, not its family.
void AppendFonts(std::wstring& out, const nsPDFData::CFont& font) {
    nsDocxWriter::AppendRunFonts(out, font.m_wstrName);
}

// The line's horizontal scale; text scales are 1..600 percent.
void AppendScale(std::wstring& out, int scale) {
    if (scale == 100) return;
    out += L"<w:w w:val=\"";
    out += ConvertIntToWstring(std::clamp(scale, 1, 600), 10);
    out += L"\" />";
}

}  // namespace

std::wstring CWordWriter::getUnderlineStr(const nsPDFData::CTextWord& word) {
    return nsDocxWriter::CWordWriter::getUnderlineStr(word);
}

std::wstring CWordWriter::getHighlightStr(const nsPDFData::CColor& color) {
    return nsDocxWriter::CWordWriter::getHighlightStr(color);
}

std::wstring CWordWriter::writeTab(int count) { return nsDocxWriter::CWordWriter::writeTab(count); }

void CWordWriter::appendWord(std::wstring& out, const nsPDFData::CTextWord& word, CRelationshipList& relationships,
                             const CWordJobState& job, int scale) {
    std::wstring scaleElement;
    AppendScale(scaleElement, scale);
    // The legacy output names the font the text was measured with and writes the bullet as XML's
    // middle dot.
    nsDocxWriter::AppendWordRun(out, word, relationships, job, word.m_font.m_wstrName, scaleElement,
                                nsDocxWriter::emWebTargetHttpPrefix, false);
}

std::wstring CWordWriter::writeWord(const nsPDFData::CTextWord& word, CRelationshipList& relationships,
                                    const CWordJobState& job, int scale) {
    std::wstring out;
    appendWord(out, word, relationships, job, scale);
    return out;
}

void CWordWriter::appendSpaceStr(std::wstring& out, const nsPDFData::CFont& font, int count,
                                 const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* next, int scale) {
    const bool both = word != nullptr && next != nullptr;
    const bool strike = both && word->m_font.m_bStrike && next->m_font.m_bStrike;
    const bool underline = both && word->m_font.m_bUnderLine && next->m_font.m_bUnderLine;
    const bool highlight = both && word->m_bHighlighted && next->m_bHighlighted;

    out += L"\n\t\t<w:r>\n\t\t\t<w:rPr>";
    AppendFonts(out, font);
    if (strike) out += L"<w:strike />";
    AppendScale(out, scale);
    nsDocxWriter::AppendRunSizes(out, font.m_fSize);
    if (highlight) out += getHighlightStr(word->m_highlightColor);
    if (underline) out += getUnderlineStr(*word);
    out += L"\n\t\t\t</w:rPr>\n\t\t\t<w:t>";
    if (count > 0) out.append(static_cast<size_t>(count), L' ');
    out += L"</w:t>\n\t\t</w:r>";
}

std::wstring CWordWriter::writeSpaceStr(const nsPDFData::CFont& font, int count, const nsPDFData::CTextWord* word,
                                        const nsPDFData::CTextWord* next, int scale) {
    std::wstring out;
    appendSpaceStr(out, font, count, word, next, scale);
    return out;
}

}  // namespace nsDocxWriterOld
