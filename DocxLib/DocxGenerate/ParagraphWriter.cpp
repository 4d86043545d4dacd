#include "DocxLib/DocxGenerate/ParagraphWriter.h"

#include <cmath>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "DocxLib/DocxGenerate/PageAssembly.h"
#include "DocxLib/DocxGenerate/RunWriter.h"
#include "DocxLib/DocxGenerate/TableWriter.h"

namespace nsDocxWriter {
void AppendTabStops(std::wstring& out, const std::vector<long>& tabStops)
{
    if (tabStops.empty()) return;
    out += L"\n\t\t\t<w:tabs>";
    for (long pos : tabStops) {
        out += L"\n\t\t\t\t<w:tab w:val=\"left\" w:pos=\"";
        out += ConvertLongToWstring(pos, 10);
        out += L"\"/>";
    }
    out += L"\n\t\t\t</w:tabs>";
}

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// Below this code point no character asks for East-Asian spacing rules.
constexpr wchar_t kFirstEastAsian = 0x2E80;

const wchar_t kColumnBreak[] = L"\n\t\t<w:r><w:br w:type=\"column\"/></w:r>";

// A paragraph that keeps nothing apart from a table cell's or text box's end; Word requires one there.
const wchar_t kClosingParagraph[] =
    L"<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/></w:pPr></w:p>";

std::wstring Unsigned(float points)
{
    const int t = POUNDS_TO_T(points);
    return ConvertIntToWstring(t > 0 ? t : 0, 10);
}

// The table a block child stands for: a table itself, or a wrapper whose only child is one.
const nsPDFData::CLogicTable* TableOf(const CTextBase& element)
{
    if (element.m_type == CTextBase::emTable) return dynamic_cast<const nsPDFData::CLogicTable*>(&element);
    const auto* line = dynamic_cast<const CTextLine*>(&element);
    if (line == nullptr || line->m_lstChildren.size() != 1) return nullptr;
    const CTextBase* only = line->m_lstChildren.front();
    if (only == nullptr || only->m_type != CTextBase::emTable) return nullptr;
    return dynamic_cast<const nsPDFData::CLogicTable*>(only);
}

struct ParagraphFormat {
    nsPDFData::ELineMode lineMode = nsPDFData::emLineSingle;
    float spaceBefore = 0.0f;
    float lineValue = 12.0f;
    float leftIndent = 0.0f;
    float rightIndent = 0.0f;
    float firstLineIndent = 0.0f;
    bool shaded = false;             // the paragraph stands on a shaded panel of colour shade
    nsPDFData::CColor shade;
};

ParagraphFormat FormatOf(const CTextLine& p)
{
    ParagraphFormat f;
    f.lineMode = p.m_lineMode;
    f.spaceBefore = p.m_fSpaceBefore;
    f.lineValue = p.m_fLineSpacing;
    f.leftIndent = p.m_fLeftIndent;
    f.rightIndent = p.m_fRightIndent;
    f.firstLineIndent = p.m_fFirstLineIndent;
    return f;
}

// Assembles the paragraph around runs already built: the properties depend on what the runs met.
void AppendParagraph(std::wstring& out, const ParagraphFormat& f, bool columnBreak, const std::vector<long>& tabStops,
                     bool eastAsian, const std::wstring& runs)
{
    out += L"\n\t<w:p>\n\t\t<w:pPr>";
    // Schema order: shd, tabs, autoSpaceDE, autoSpaceDN, spacing, ind.
    if (f.shaded) {
        out += L"\n\t\t\t";
        out += CWordWriter::getShadingStr(f.shade);
    }
    AppendTabStops(out, tabStops);
    if (eastAsian) out += L"\n\t\t\t<w:autoSpaceDE w:val=\"0\" />\n\t\t\t<w:autoSpaceDN w:val=\"0\"/>";
    // Space before and line heights are unsigned in the format: a negative (or not-a-number) space
    // before is written as 0.
    switch (f.lineMode) {
    case nsPDFData::emLineSingle:
        out += L"\n\t\t\t<w:spacing w:before=\"";
        out += Unsigned(f.spaceBefore);
        out += L"\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>";
        break;
    case nsPDFData::emLineExact:
    case nsPDFData::emLineMultiple:
        out += L"\n\t\t\t<w:spacing w:before=\"";
        out += Unsigned(f.spaceBefore);
        out += L"\" w:after=\"0\" w:line=\"";
        out += Unsigned(f.lineValue);
        out += f.lineMode == nsPDFData::emLineExact ? L"\" w:lineRule=\"exact\"/>" : L"\" w:lineRule=\"auto\"/>";
        break;
    default:
        break;
    }
    out += L"\n\t\t\t<w:ind w:left=\"";
    out += TwipsText(f.leftIndent);
    out += L"\" w:right=\"";
    out += TwipsText(f.rightIndent);
    // A first line that starts further left is a hanging indent; the format has no negative first line.
    const int first = POUNDS_TO_T(f.firstLineIndent);
    if (first < 0) {
        out += L"\" w:hanging=\"";
        out += ConvertIntToWstring(-static_cast<long>(first), 10);
    } else {
        out += L"\" w:firstLine=\"";
        out += ConvertIntToWstring(first, 10);
    }
    out += L"\"/> \n\t\t</w:pPr>";
    if (columnBreak) out += kColumnBreak;
    out += runs;
    out += L"\n\t</w:p>";
}

}  // namespace

void CSectionWriter::appendLineWords(std::wstring& out, const CTextLine* line, std::vector<long>& tabStops,
                                     bool& eastAsian, CRelationshipList& relationships, const CWordJobState& job,
                                     bool dropFinalSpaces, bool onPanel)
{
    if (line == nullptr) return;
    const auto& words = line->m_lstWords;
    // One hyperlink spans the words of one link and the gaps between them, so a link over a phrase
    // or a whole contents entry is one link, not one per word.
    bool linkOpen = false;
    for (auto it = words.begin(); it != words.end(); ++it) {
        const auto* word = dynamic_cast<const CTextWord*>(*it);
        if (word == nullptr) continue;
        if (!linkOpen) linkOpen = AppendLinkStart(out, word->m_link, relationships, job, emWebTargetAsGiven);
        nsPDFData::CTextWord bare;
        if (onPanel) {
            bare = *word;
            bare.m_bHighlighted = false;
            word = &bare;
        }
        CWordWriter::appendWordRun(out, *word);
        if (!eastAsian) {
            for (wchar_t c : word->m_wstrText) {
                if (static_cast<uint32_t>(c) >= static_cast<uint32_t>(kFirstEastAsian)) {
                    eastAsian = true;
                    break;
                }
            }
        }
        const CTextWord* next = nullptr;
        for (auto n = std::next(it); n != words.end() && next == nullptr; ++n) next = dynamic_cast<const CTextWord*>(*n);
        if (linkOpen && (next == nullptr || !SameLink(word->m_link, next->m_link))) {
            AppendLinkEnd(out);
            linkOpen = false;
        }
        if (word->m_iTrailingSpaces > 0) {
            if (next != nullptr || !dropFinalSpaces) CWordWriter::appendSpaceCharacter(out, *word, next);
        } else if (word->m_iTrailingSpaces < 0) {
            tabStops.push_back(static_cast<long>(POUNDS_TO_T(word->m_fTabPos)));
            CWordWriter::appendTab(out, 1);
        }
    }
}

std::wstring CSectionWriter::writeLineWords(const CTextLine* line, std::vector<long>& tabStops, bool& eastAsian,
                                            CRelationshipList& relationships, const CWordJobState& job)
{
    std::wstring out;
    appendLineWords(out, line, tabStops, eastAsian, relationships, job, false);
    return out;
}

void CSectionWriter::appendParagraphLines(std::wstring& out, const CTextBase* paragraph, bool columnBreak,
                                          bool firstBlock, int pageNumber, bool noIndent,
                                          CRelationshipList& relationships, const CWordJobState& job)
{
    if (paragraph == nullptr) return;
    if (const nsPDFData::CLogicTable* table = TableOf(*paragraph)) {
        out += CTableWriter::writeLogicTable(*table, pageNumber, noIndent, relationships, job, paragraph);
        return;
    }
    const auto* p = dynamic_cast<const CTextLine*>(paragraph);
    if (p == nullptr) return;
    const bool breakHere = columnBreak && !firstBlock;
    std::vector<long> tabStops;
    bool eastAsian = false;
    std::wstring runs;

    if (p->m_lstChildren.empty()) {
        // A bare line where a paragraph belongs: one paragraph of its own, single spacing, no indents.
        // The spaces after its last word would only trail the paragraph.
        if (p->m_lstWords.empty()) return;
        appendLineWords(runs, p, tabStops, eastAsian, relationships, job, true);
        AppendParagraph(out, ParagraphFormat(), breakHere, tabStops, eastAsian, runs);
        return;
    }
    ParagraphFormat format = FormatOf(*p);
    float panelRight = 0.0f;
    format.shaded = nsPDFData::PanelOf(*p, format.shade, panelRight);
    for (const CTextBase* child : p->m_lstChildren) {
        const auto* line = dynamic_cast<const CTextLine*>(child);
        // A paragraph the column cut runs on in the next column: the break stands inside it.
        if (line != nullptr && line->m_bColumnBreakBefore) runs += kColumnBreak;
        appendLineWords(runs, line, tabStops, eastAsian, relationships, job, false, format.shaded);
    }
    AppendParagraph(out, format, breakHere, tabStops, eastAsian, runs);
}

std::wstring CSectionWriter::writeParagraphLines(const CTextBase* paragraph, bool columnBreak, bool firstBlock, bool,
                                                 bool, int pageNumber, bool noIndent, CRelationshipList& relationships,
                                                 const CWordJobState& job)
{
    std::wstring out;
    appendParagraphLines(out, paragraph, columnBreak, firstBlock, pageNumber, noIndent, relationships, job);
    return out;
}

// A table in a rotated box is written as anywhere else rather than lost.
std::wstring CSectionWriter::writeRotatedParagraphLines(const CTextBase* paragraph, bool columnBreak, bool firstBlock,
                                                        bool, bool, int pageNumber, bool noIndent,
                                                        CRelationshipList& relationships,
                                                        const CWordJobState& job)
{
    std::wstring out;
    appendParagraphLines(out, paragraph, columnBreak, firstBlock, pageNumber, noIndent, relationships, job);
    return out;
}

std::wstring CSectionWriter::writeLogicUnitCell(const nsPDFData::CLogicUnitCell* cell, int pageNumber,
                                                CRelationshipList& relationships, const CWordJobState& job)
{
    if (cell == nullptr || cell->m_pContent == nullptr) return L"<w:p><w:pPr/></w:p>";
    std::wstring out =
        CBlockWriter::writeBlock(*cell->m_pContent, false, true, true, false, pageNumber, false, relationships, job);
    // A cell must end with a paragraph, also when it is empty or ends with a nested table.
    static const std::wstring kEnd = L"</w:p>";
    if (out.size() < kEnd.size() || out.compare(out.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
        out += kClosingParagraph;
    return out;
}

}  // namespace nsDocxWriter
