/*
 * Rebuilds one cell's text from positioned words, either as a rich-text si element with one run
 * per word or as plain CSV text. Both forms go through ForEachWord, which turns the horizontal gap
 * before a word into a number of spaces, and block cells also turn vertical gaps between lines
 * into line breaks. Callers enter through letsGetSiString for the workbook, or choose the line or
 * block CSV method with IsBlockCell. The only state kept between calls is a per-thread record of
 * the last space width; the running string count belongs to the caller.
 */
#include "XlsxLib/SharedTextGenerator.h"

#include <cmath>

#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "XlsxLib/CellFormat.h"
#include "XlsxLib/XlsxSetting.h"

namespace XlsxGenerator {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Limits both the spaces in a gap and the break steps between lines, so a stray coordinate cannot
// blow up a cell's text.
constexpr int kMaxSpaces = 1000;

const CTextLine* AsLine(const CTextBase* e)
{
    // Words and pages are refused before the cast. A table passes, so a caller that does not want
    // one must test for it.
    if (e == nullptr || e->m_type == CTextBase::emWord || e->m_type == CTextBase::emPage) return nullptr;
    return static_cast<const CTextLine*>(e);
}

float Right(const CTextBase& e) { return e.m_layout.pos.x + e.m_layout.siz.sx; }
float Bottom(const CTextBase& e) { return e.m_layout.pos.y + e.m_layout.siz.sy; }

std::wstring Escaped(const std::wstring& text)
{
    std::wstring out;
    ConvertSpecialChar(text, out);
    return out;
}

// A font size as the integer the runs carry: truncated, kept within what spreadsheet programs accept.
std::wstring SizeValue(float size)
{
    int v = 1;
    // Infinity and NaN keep the 1, since converting them to int is undefined. 10.9 gives 10, 0.5
    // gives 1 and 500 gives 409.
    if (std::isfinite(size)) v = size >= 409.0f ? 409 : size < 1.0f ? 1 : static_cast<int>(size);
    return ConvertIntToWstring(v, 10);
}

// Line-break count before a block's line: the gap in whole 10-point steps, 0 when negative.
int BreakSteps(float gap)
{
    if (!(gap >= 0.0f)) return 0;
    const float steps = gap / 10.0f;
    // The cap is applied before the cast, which could not hold a huge value. A gap of 27 gives 2.
    return steps >= static_cast<float>(kMaxSpaces) ? kMaxSpaces : static_cast<int>(steps);
}

const CTextWord* FirstWord(const CTextLine& line)
{
    for (const CTextBase* w : line.m_lstWords)
        if (w != nullptr && w->m_type == CTextBase::emWord) return static_cast<const CTextWord*>(w);
    return nullptr;
}

std::wstring Run(const std::wstring& properties, const std::wstring& text)
{
    // Both arguments go in as they are, so callers escape names and text first. The preserve
    // attribute protects the leading spaces that stand for gaps.
    std::wstring out = L"\n\t\t<r>\n\t\t\t<rPr>";
    out += properties;
    out += L"\n\t\t\t</rPr>\n\t\t\t<t xml:space=\"preserve\">";
    out += text;
    out += L"</t>\n\t\t</r>";
    return out;
}

std::wstring WrapSi(const std::wstring& body) { return L"\n\t<si>" + body + L"\n\t</si>"; }

// Calls visit(word, spaces) for each word of the line, spaces counted in the gap after the previous word's
// right edge (x0 for the first word).
template <class Visit>
void ForEachWord(float x0, const CTextLine& line, GetStringWidthFunc measure, Visit visit)
{
    float previousRight = x0;
    for (const CTextBase* w : line.m_lstWords) {
        if (w == nullptr || w->m_type != CTextBase::emWord) continue;
        const auto& word = static_cast<const CTextWord&>(*w);
        visit(word, SharedTextGenerator::SpacesInGap(word.m_layout.pos.x - previousRight,
                                                     SharedTextGenerator::SpaceWidth(word, measure)));
        // The next gap starts here, so words that touch or overlap get a gap of 0 or less and no
        // space.
        previousRight = Right(word);
    }
}

}  // namespace

// Walks the tree depth first and appends childless elements in child order. The element passed in
// is never appended itself, so a plain line yields nothing.
void CollectCellLines(const CTextBase* element, std::vector<const CTextLine*>& lines)
{
    const CTextLine* node = AsLine(element);
    if (node == nullptr) return;
    for (const CTextBase* child : node->m_lstChildren) {
        const CTextLine* c = AsLine(child);
        if (c == nullptr || c->m_type == CTextBase::emTable) continue;
        if (c->m_lstChildren.empty())
            lines.push_back(c);
        else
            CollectCellLines(c, lines);
    }
}

// Goes by children, not by the type tag, so a childless block counts as a line, the same split
// letsGetSiString makes.
bool IsBlockCell(const CTextBase* element)
{
    const CTextLine* node = AsLine(element);
    return node != nullptr && !node->m_lstChildren.empty();
}

float SharedTextGenerator::SpaceWidth(const CTextWord& word, GetStringWidthFunc measure)
{
    const nsPDFData::CFont& f = word.m_font;
    // One worker thread writes a file and words of one font follow each other: remember the last font.
    thread_local std::wstring lastName;
    thread_local float lastSize = -1.0f;
    thread_local bool lastBold = false, lastItalic = false;
    thread_local GetStringWidthFunc lastMeasure = nullptr;
    thread_local float lastWidth = 0.0f;
    // The key covers every input that can change the measurement, so a difference in any of them
    // measures again. A fallback width is remembered too.
    if (measure == lastMeasure && f.m_fSize == lastSize && f.m_bBold == lastBold && f.m_bItalic == lastItalic &&
        f.m_wstrName == lastName)
        return lastWidth;
    float width = 0.0f, height = 0.0f;
    const bool measured = measure != nullptr && measure(L" ", f.m_wstrName, f.m_fSize, f.m_bBold, f.m_bItalic, width, height);
    // Using less than the measured width lets a slightly tight gap still count: a measured 3 gives
    // 2.4, so a gap of 2.5 is one space.
    const float result = (!measured || IsFloatEqual(width, 0.0f)) ? 0.2f * f.m_fSize : 0.8f * width;
    lastName = f.m_wstrName;
    lastSize = f.m_fSize;
    lastBold = f.m_bBold;
    lastItalic = f.m_bItalic;
    lastMeasure = measure;
    lastWidth = result;
    return result;
}

int SharedTextGenerator::SpacesInGap(float gap, float spaceWidth)
{
    if (!(gap > 0.0f)) return 0;
    if (!(spaceWidth > 0.0f) || !std::isfinite(spaceWidth)) return 1;
    const float n = gap / spaceWidth;
    // Tested before the cast, because a huge or infinite quotient does not fit an int. A gap of 10
    // with width 3 gives 3.
    if (!(n < static_cast<float>(kMaxSpaces))) return kMaxSpaces;
    return static_cast<int>(n);
}

std::wstring SharedTextGenerator::letsGetSiString(int64_t& count, float x, float y, const CTextBase* text,
                                                  GetStringWidthFunc measure)
{
    const CTextLine* node = AsLine(text);
    if (node == nullptr) {
        // An element without a line still writes an empty si and is counted: count must match the
        // si elements written, or later cells would point at the wrong strings.
        ++count;
        return WrapSi(std::wstring());
    }
    // A line is measured from its own left edge; x and y matter for blocks alone.
    if (node->m_lstChildren.empty()) return letsGetTextLineSiString(count, *node, node->m_layout.pos.x, measure);
    return letsGetBlockSiString(count, x, y, *node, measure);
}

std::wstring SharedTextGenerator::letsGetTextLineSiString(int64_t& count, const CTextLine& line, float x0,
                                                          GetStringWidthFunc measure)
{
    ++count;
    return WrapSi(letsGetNormalPaString(x0, line, measure));
}

std::wstring SharedTextGenerator::letsGetBlockSiString(int64_t& count, float x, float y, const CTextLine& block,
                                                       GetStringWidthFunc measure)
{
    ++count;
    std::vector<const CTextLine*> lines;
    CollectCellLines(&block, lines);
    std::wstring body;
    for (size_t i = 0; i < lines.size(); ++i) {
        const CTextLine& line = *lines[i];
        const float previousBottom = i == 0 ? y : Bottom(*lines[i - 1]);
        const int h = BreakSteps(line.m_layout.pos.y - previousBottom);
        if (h > 0) body += letsGetNullPaString(10.0f, i == 0 ? h : h + 1, line);
        // All lines are measured from the same x, so indents inside the block survive as leading
        // spaces.
        body += letsGetNormalPaString(x, line, measure);
    }
    return WrapSi(body);
}

std::wstring SharedTextGenerator::letsGetNormalPaString(float x0, const CTextLine& line, GetStringWidthFunc measure)
{
    std::wstring runs;
    ForEachWord(x0, line, measure, [&runs](const CTextWord& word, int spaces) { runs += letsGetWordString(word, spaces); });
    return runs;
}

std::wstring SharedTextGenerator::letsGetWordString(const CTextWord& word, int spaces)
{
    // The spaces go into the word's own run, in the font SpaceWidth measured them with.
    std::wstring text(static_cast<size_t>(spaces > 0 ? spaces : 0), L' ');
    text += Escaped(word.m_wstrText);
    const std::wstring font = L"<rFont val=\"" + Escaped(word.m_font.m_wstrName) + L"\"/>";
    if (!XlsxSetting::GetInstance()->m_bTextAttr) return Run(font, text);
    std::wstring props;
    if (word.m_font.m_bBold) props += L"\n\t\t\t\t<b/>";
    if (word.m_font.m_bItalic) props += L"\n\t\t\t\t<i/>";
    if (word.m_font.m_bUnderLine) props += L"\n\t\t\t\t<u/>";
    props += L"\n\t\t\t\t<sz val=\"" + SizeValue(word.m_font.m_fSize) + L"\"/>";
    // Captured text colours are on 0..1.
    props += L"\n\t\t\t\t<color rgb=\"" + ArgbOf(word.m_textColor) + L"\"/>" + font;
    return Run(props, text);
}

// The block method passes size 10, equal to the step BreakSteps counts in. If the next line has no
// word, the font name is left empty.
std::wstring SharedTextGenerator::letsGetNullPaString(float size, int count, const CTextLine& next)
{
    const CTextWord* first = FirstWord(next);
    std::wstring props = L"\n\t\t\t\t<sz val=\"" + SizeValue(size) + L"\"/>";
    props += L"\n\t\t\t\t<color rgb=\"FF000000\"/><rFont val=\"" +
             Escaped(first != nullptr ? first->m_font.m_wstrName : std::wstring()) + L"\"/>";
    return Run(props, std::wstring(static_cast<size_t>(count > 0 ? count : 0), L'\n'));
}

std::wstring SharedTextGenerator::letsGetCellLineCsvText(float x, float, const nsPDFData::CShowCell& cell,
                                                         GetStringWidthFunc measure)
{
    const CTextLine* line = AsLine(cell.m_pText);
    return line != nullptr ? letsGetCsvNormalPaString(x, *line, measure) : std::wstring();
}

std::wstring SharedTextGenerator::letsGetCellBlockCsvText(float x, float y, const nsPDFData::CShowCell& cell,
                                                          GetStringWidthFunc measure)
{
    std::vector<const CTextLine*> lines;
    CollectCellLines(cell.m_pText, lines);
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float previousBottom = i == 0 ? y : Bottom(*lines[i - 1]);
        // However tall the gap, a CSV field gets a single line feed: gaps of 12 and 45 give the
        // same text.
        if (BreakSteps(lines[i]->m_layout.pos.y - previousBottom) > 0) text += letsGetChangeLineCsvText();
        text += letsGetCsvNormalPaString(x, *lines[i], measure);
    }
    return text;
}

std::wstring SharedTextGenerator::letsGetCsvNormalPaString(float x0, const CTextLine& line, GetStringWidthFunc measure)
{
    std::wstring text;
    // A CSV field keeps one space for any gap worth a space or more.
    ForEachWord(x0, line, measure, [&text](const CTextWord& word, int spaces) {
        if (spaces > 0) text += L' ';
        text += letsGetCsvWordString(word);
    });
    return text;
}

std::wstring SharedTextGenerator::letsGetCsvWordString(const CTextWord& word)
{
    // Text from the first null character on is dropped.
    const size_t end = word.m_wstrText.find(L'\0');
    return end == std::wstring::npos ? word.m_wstrText : word.m_wstrText.substr(0, end);
}

}  // namespace XlsxGenerator
