/*
 * Turns text blocks, paragraphs and table cell contents into a:p elements.
 * CBlockWriter::writeBlock walks the paragraphs of a block and hands each one to WriteParagraph,
 * or to writeBlackSection when it is blank; writeLogicUnitCell does the same for a cell through
 * writeBlock. WriteParagraph gets its runs from CWordWriter and works out indents, tab stops and
 * line breaks from the positions of lines and words relative to the text area. The relationship
 * list is passed down to the word writer, and the indent flag is carried from paragraph to
 * paragraph.
 */
#include "PptxLib/SectionWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "PptxLib/WordWriter.h"

namespace PptxWriter {
namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// Multiplies, then drops the fraction. Results that are not finite count as 0 and large ones stop
// at two thousand million either way, since converting a float outside the integer's range is
// undefined.
int64_t Scaled(float value, float factor)
{
    const float v = value * factor;
    if (!std::isfinite(v)) return 0;
    if (v >= 2.0e9f) return 2000000000;
    if (v <= -2.0e9f) return -2000000000;
    return static_cast<int64_t>(v);
}

// Hundredths of a point: 12.5 gives 1250, and a negative spacing becomes 0.
std::wstring SpacingPoints(float points)
{
    return DecimalText(ClampTo(Scaled(points, 100.0f), kMinSpacingPoints, kMaxSpacingPoints));
}

std::wstring LineSpacing(const CTextLine& section)
{
    std::wstring s = Indent(7) + L"<a:lnSpc>" + Indent(8);
    switch (section.m_lineMode) {
        case nsPDFData::emLineSingle:
            s += L"<a:spcPct val=\"100000\"/>";
            break;
        case nsPDFData::emLineMultiple: {
            // A multiple is stored as points on a base of 12, and 100000 stands for 100 percent:
            // 18 / 12 * 100000 = 150000, one and a half lines.
            const float v = section.m_fLineSpacing / 12.0f * 100000.0f;
            const int64_t pct = std::isfinite(v) && v < 2.0e9f ? static_cast<int64_t>(v) : 0;
            s += L"<a:spcPct val=\"" + DecimalText(ClampTo(pct, 0, kMaxSpacingPercent)) + L"\"/>";
            break;
        }
        default:
            s += L"<a:spcPts val=\"" + SpacingPoints(section.m_fLineSpacing) + L"\"/>";
            break;
    }
    s += Indent(7) + L"</a:lnSpc>";
    return s;
}

// Compares underline and strike only; font, size and colour play no part.
bool SameDecoration(const CTextWord& a, const CTextWord& b)
{
    const nsPDFData::CFont& x = a.m_font;
    const nsPDFData::CFont& y = b.m_font;
    return x.m_bUnderLine == y.m_bUnderLine && x.m_iUnderLineType == y.m_iUnderLineType &&
           x.m_bStrike == y.m_bStrike && x.m_iStrikeType == y.m_iStrikeType;
}

// The lines of a paragraph: a section's line children, or a plain line itself.
std::vector<const CTextLine*> LinesOf(const CTextLine& paragraph)
{
    std::vector<const CTextLine*> lines;
    if (paragraph.m_type == CTextBase::emLine) {
        lines.push_back(&paragraph);
        return lines;
    }
    for (const CTextBase* child : paragraph.m_lstChildren) {
        if (child != nullptr && child->m_type == CTextBase::emLine) lines.push_back(static_cast<const CTextLine*>(child));
    }
    return lines;
}

// Keeps the words and skips null entries and other node types, so the cast is made only on real
// words.
std::vector<const CTextWord*> WordsOf(const CTextLine& line)
{
    std::vector<const CTextWord*> words;
    words.reserve(line.m_lstWords.size());
    for (const CTextBase* w : line.m_lstWords) {
        if (w != nullptr && w->m_type == CTextBase::emWord) words.push_back(static_cast<const CTextWord*>(w));
    }
    return words;
}

// Sorted, without duplicates, at most the number of stops a list may hold.
std::vector<int64_t> TabStops(const std::vector<float>& found)
{
    std::vector<int64_t> stops;
    stops.reserve(found.size());
    // Converting first lets positions that fall on the same EMU count as one stop. After sorting,
    // the cut drops the rightmost stops.
    for (float pos : found) stops.push_back(EmuOf(pos));
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    if (stops.size() > kMaxTabStops) stops.resize(kMaxTabStops);
    return stops;
}

// This test has to come before a child is cast to CTextLine, the type used for both sections and
// lines.
bool IsParagraph(const CTextBase* child)
{
    return child != nullptr && (child->m_type == CTextBase::emSection || child->m_type == CTextBase::emLine);
}

// The size of the first word in the paragraphs, 0 when they hold none.
float FirstWordSize(const CTextLine& block)
{
    for (const CTextBase* child : block.m_lstChildren) {
        if (!IsParagraph(child)) continue;
        for (const CTextLine* line : LinesOf(static_cast<const CTextLine&>(*child))) {
            const std::vector<const CTextWord*> words = WordsOf(*line);
            if (!words.empty()) return words.front()->m_font.m_fSize;
        }
    }
    return 0.0f;
}

// A renderer sizes a paragraph's end mark, and with it an empty paragraph, by the mark's own size,
// not by the runs before it; left unsized it takes the default, much larger than small table text.
std::wstring EndMark(float size)
{
    std::wstring s = Indent(5) + L"<a:endParaRPr lang=\"en-US\"";
    // A size of 0 means no word was found and leaves the attribute out. 10.5 points gives 1050;
    // very small sizes are raised to 100.
    if (size > 0.0f) s += L" sz=\"" + DecimalText(ClampTo(Scaled(size, 100.0f), kMinFontSize, kMaxFontSize)) + L"\"";
    return s + L" dirty=\"0\" smtClean=\"0\"/>";
}

}  // namespace

namespace {

// One paragraph. indented tells whether an earlier paragraph of the same text body wrote a
// non-zero first-line indent, and becomes true once this one does.
std::wstring WriteParagraph(bool isFirstParagraph, const nsPDFData::CLayout& textArea, const CTextLine& sectionLine,
                            SlideRelationList& slideRelations, bool& indented, GetStringWidthFunc measure)
{
    if (sectionLine.m_bBlank)
        return CSectionWriter::writeBlackSection(sectionLine.m_fLineSpacing, FirstWordSize(sectionLine));

    const std::vector<const CTextLine*> lines = LinesOf(sectionLine);
    // The runs are collected first, because the tab stops and indents that go into a:pPr ahead of
    // them are known only after all lines have been walked.
    std::wstring runs;
    std::vector<float> tabs;
    float first = 0.0f;
    float margin = 0.0f;
    bool cjk = false;
    float lastSize = 0.0f;
    for (size_t li = 0; li < lines.size(); ++li) {
        const CTextLine& line = *lines[li];
        const std::vector<const CTextWord*> words = WordsOf(line);
        for (size_t wi = 0; wi < words.size(); ++wi) {
            const CTextWord& w = *words[wi];
            lastSize = w.m_font.m_fSize;
            const bool last = wi + 1 == words.size();
            if (w.m_iTrailingSpaces > 0) {
                runs += CWordWriter::letsGetWordDocxString(w, slideRelations, false, cjk);
                // The spaces are told whether the next word has the same underline and strike; the
                // last word of a line counts as different.
                const bool same = !last && SameDecoration(w, *words[wi + 1]);
                runs += CWordWriter::letsGetNullString(w, cjk, same);
            } else if (w.m_iTrailingSpaces < 0 && !last) {
                runs += CWordWriter::letsGetWordDocxString(w, slideRelations, true, cjk);
                tabs.push_back(words[wi + 1]->m_layout.pos.x - textArea.pos.x);
            } else {
                runs += CWordWriter::letsGetWordDocxString(w, slideRelations, false, cjk);
            }
        }
        if (li + 1 < lines.size()) {
            const float next = CSectionWriter::getTextWordContinueWidth(lines[li + 1], measure);
            // If the start of the next line would still have fitted here, the break was deliberate
            // and is written; otherwise the line ended by wrapping and the text flows on. With the
            // area's right edge at 472 and a next width of 50, a line ending at 400 gets a break
            // (448 is below 472), one ending at 440 does not (488).
            if (textArea.pos.x + textArea.siz.sx > line.m_layout.pos.x + line.m_layout.siz.sx + next - 2.0f)
                runs += Indent(6) + L"<a:br></a:br>";
        }
        // The first line gives the first-line position and the second the margin; later lines are
        // not looked at. With the area at 72 and lines at 72 and 90, the margin is 18 and the
        // indent -18, a hanging indent. A single line at 90 keeps margin 0 and gets indent 18.
        if (li == 0) first = line.m_layout.pos.x - textArea.pos.x;
        if (li == 1) margin = line.m_layout.pos.x - textArea.pos.x;
    }
    const float indent = first - margin;

    std::wstring s = Indent(5) + L"<a:p>" + Indent(6) + L"<a:pPr";
    if (lines.size() >= 2) s += L" hangingPunct=\"0\"";
    // A paragraph that leaves out marL or indent inherits the one of the paragraph before it in the
    // same text body. marL is always written; a zero indent only once an earlier paragraph wrote
    // another, as an explicit zero moves the tab stops of the paragraph in some renderers.
    s += L" marL=\"" + DecimalText(margin < 0.95f ? 0 : ClampTo(EmuOf(margin), 0, kMaxTextMargin)) + L"\"";
    if (std::fabs(indent) > 0.95f) {
        s += L" indent=\"" + DecimalText(ClampTo(EmuOf(indent), -kMaxTextMargin, kMaxTextMargin)) + L"\"";
        indented = true;
    } else if (indented) {
        s += L" indent=\"0\"";
    }
    s += L">";
    // The schema fixes the order inside a:pPr: line spacing, space before, tab stops.
    s += LineSpacing(sectionLine);
    // The first paragraph drops its space before, so the text starts at the top of its area.
    if (!isFirstParagraph && sectionLine.m_fSpaceBefore > 0.95f) {
        s += Indent(7) + L"<a:spcBef>" + Indent(8) + L"<a:spcPts val=\"" + SpacingPoints(sectionLine.m_fSpaceBefore) +
             L"\"/>" + Indent(7) + L"</a:spcBef>";
    }
    if (!tabs.empty()) {
        s += Indent(7) + L"<a:tabLst>";
        for (int64_t pos : TabStops(tabs)) s += Indent(8) + L"<a:tab pos=\"" + DecimalText(pos) + L"\" algn=\"l\"/>";
        s += Indent(7) + L"</a:tabLst>";
    }
    s += Indent(6) + L"</a:pPr>";
    s += runs;
    s += EndMark(lastSize);
    s += Indent(4) + L"</a:p>";
    return s;
}

}  // namespace

// Outside cells, blank paragraphs ahead of the first text are dropped, and that first text
// paragraph loses its space before. In a cell pending starts as false, so both are kept. Blank
// paragraphs take the size of the first word in the whole block. A block without paragraphs gives
// an empty string, which CPptxTable::GetTcPrStr replaces with its own small paragraph.
std::wstring CBlockWriter::writeBlock(const CTextLine& textBlock, SlideRelationList& slideRelations, bool inCell,
                                      GetStringWidthFunc measure)
{
    std::wstring result;
    bool pending = !inCell;
    bool indented = false;
    const float textSize = FirstWordSize(textBlock);
    for (const CTextBase* child : textBlock.m_lstChildren) {
        if (!IsParagraph(child)) continue;
        const auto& paragraph = static_cast<const CTextLine&>(*child);
        if (pending && paragraph.m_bBlank) continue;
        if (paragraph.m_bBlank) {
            result += CSectionWriter::writeBlackSection(paragraph.m_fLineSpacing, textSize);
            continue;
        }
        result += WriteParagraph(pending, textBlock.m_sectionLayout, paragraph, slideRelations, indented, measure);
        if (!paragraph.m_bBlank) pending = false;
    }
    return result;
}

// The blank's height becomes an exact line spacing in points, and the end mark gets the size of
// nearby text so that it does not enlarge the line.
std::wstring CSectionWriter::writeBlackSection(float blankHeight, float textSize)
{
    // Indents left out would be inherited from the paragraph before.
    std::wstring s = Indent(5) + L"<a:p>" + Indent(6) + L"<a:pPr marL=\"0\" indent=\"0\">" + Indent(7) + L"<a:lnSpc>";
    s += Indent(8) + L"<a:spcPts val=\"" + SpacingPoints(blankHeight) + L"\"/>";
    s += Indent(7) + L"</a:lnSpc>" + Indent(6) + L"</a:pPr>";
    s += EndMark(textSize);
    s += Indent(4) + L"</a:p>";
    return s;
}

std::wstring CSectionWriter::writeSection(bool isFirstParagraph, const nsPDFData::CLayout& textArea,
                                          const CTextLine& sectionLine, SlideRelationList& slideRelations,
                                          GetStringWidthFunc measure)
{
    // Alone, a paragraph cannot tell what it would inherit: both indents are written.
    bool indented = true;
    return WriteParagraph(isFirstParagraph, textArea, sectionLine, slideRelations, indented, measure);
}

// Estimates the width of the part of the next line that cannot be split, for the line break test
// in WriteParagraph. Without a next line or words the result is 0, and a break is then written
// unless the line ends 2 points or more past the area.
float CSectionWriter::getTextWordContinueWidth(const CTextLine* nextLine, GetStringWidthFunc measureFunc)
{
    if (nextLine == nullptr) return 0.0f;
    std::wstring buffer;
    float total = 0.0f;
    bool done = false;
    for (const CTextWord* w : WordsOf(*nextLine)) {
        for (wchar_t c : w->m_wstrText) {
            // Lines may break at the East Asian characters above this value, so the scan stops
            // there; such a character is counted only when nothing comes before it.
            if (static_cast<unsigned long>(c) > 0x2E7FUL) {
                done = true;
                if (buffer.empty()) buffer += c;
                break;
            }
            buffer += c;
        }
        // Any space or tab after a word ends the unbreakable part; words with a count of 0 join
        // the next one.
        if (!done && w->m_iTrailingSpaces != 0) done = true;
        float width = 0.0f;
        float height = 0.0f;
        // A missing callback or a failed measurement counts as width 0.
        if (measureFunc == nullptr ||
            !measureFunc(buffer, w->m_font.m_wstrName, w->m_font.m_fSize, w->m_font.m_bBold, w->m_font.m_bItalic,
                         width, height))
            width = 0.0f;
        // Horizontal scale is in percent: a width of 40 at 50 becomes 20. Character spacing is
        // added afterwards, so it is not scaled.
        if (w->m_iHScale != 100) width = static_cast<float>(w->m_iHScale) * width / 100.0f;
        if (std::fabs(w->m_fCharSpacing) > 0.04f) width += w->m_fCharSpacing * static_cast<float>(buffer.size());
        total += width;
        if (done) break;
    }
    return total;
}

const std::wstring& CSectionWriter::EmptyCellParagraph()
{
    // Built once on first use; callers get a reference that stays valid until the program ends.
    static const std::wstring paragraph =
        L"<a:p><a:pPr><a:lnSpc><a:spcPct val=\"100000\"/></a:lnSpc></a:pPr><a:r><a:rPr lang=\"en-US\" "
        L"altLang=\"zh-CN\" sz=\"600\" dirty=\"0\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
        L"<a:latin typeface=\"Times New Roman\"/><a:ea typeface=\"Times New Roman\"/></a:rPr><a:t> </a:t></a:r>"
        L"<a:endParaRPr lang=\"en-US\" sz=\"600\" dirty=\"0\"/></a:p>";
    return paragraph;
}

std::wstring CSectionWriter::writeLogicUnitCell(const nsPDFData::CLogicUnitCell* logicCell,
                                                SlideRelationList& slideRelations, GetStringWidthFunc measure)
{
    // A cell without content still needs a paragraph, as a text body must hold at least one.
    if (logicCell == nullptr || logicCell->m_pContent == nullptr) return EmptyCellParagraph();
    return CBlockWriter::writeBlock(*logicCell->m_pContent, slideRelations, true, measure);
}

}  // namespace PptxWriter
