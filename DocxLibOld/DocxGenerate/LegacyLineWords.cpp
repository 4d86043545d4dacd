// The horizontal side of a legacy line: the gaps between words become spaces or tab stops, and the
// line gets one text scale when its measured text is wider than the room it has.
#include "DocxLibOld/DocxGenerate/LegacyLineWords.h"

#include <algorithm>
#include <cmath>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "DocxLibOld/DocxGenerate/LegacyRuns.h"
#include "DocxLib/DocxGenerate/Sections.h"
#include "DocxLibOld/DocxGenerate/LegacySections.h"

namespace nsDocxWriterOld {
namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextWord;

const wchar_t kFirstFallback[] = L"Times New Roman";
const wchar_t kSecondFallback[] = L"Arial Unicode MS";

// Share of a space that still counts as one space.
constexpr float kHalfSpace = 0.5f;
// Width of a space, as a share of the font size, when it cannot be measured.
constexpr float kSpaceShareOfSize = 0.2f;
// Share of the room right of a line that its scale may use.
constexpr float kRoomShare = 0.8f;
// Fit ratio above which the line keeps its natural width.
constexpr double kNoScaleRatio = 0.995;
// Share of the shorter word's height that two stacked words overlap at most.
constexpr float kStackShare = 0.5f;

CTextWord* AsWord(CTextBase* element) {
    return element != nullptr && element->m_type == CTextBase::emWord ? static_cast<CTextWord*>(element) : nullptr;
}

bool MeasureIn(GetStringWidthFunc measure, const nsPDFData::CFont& font, const std::wstring& text, float& width) {
    width = 0.0f;
    if (measure == nullptr) return false;
    float w = 0.0f;
    float h = 0.0f;
    if (!measure(text, font.m_wstrName, font.m_fSize, font.m_bBold, font.m_bItalic, w, h)) return false;
    if (!std::isfinite(w)) return false;
    width = w;
    return true;
}

// Two words one above the other: they share hardly any of their vertical extent.
bool Stacked(const CTextWord& a, const CTextWord& b) {
    const nsPDFData::CLayout& p = a.m_layout;
    const nsPDFData::CLayout& q = b.m_layout;
    const float yOverlap = std::min(p.pos.y + p.siz.sy, q.pos.y + q.siz.sy) - std::max(p.pos.y, q.pos.y);
    return yOverlap < kStackShare * std::min(p.siz.sy, q.siz.sy);
}

// A line whose words run down (or up) the page, as recognition gives for text set vertically: the
// words together are taller than wide. Recognition may also hand over neighbouring vertical lines
// as one such line.
bool IsVerticalLine(const nsPDFData::CTextLine& line) {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    int count = 0;
    for (CTextBase* element : line.m_lstWords) {
        const CTextWord* word = AsWord(element);
        if (word == nullptr) continue;
        const nsPDFData::CLayout& r = word->m_layout;
        left = count == 0 ? r.pos.x : std::min(left, r.pos.x);
        top = count == 0 ? r.pos.y : std::min(top, r.pos.y);
        right = count == 0 ? r.pos.x + r.siz.sx : std::max(right, r.pos.x + r.siz.sx);
        bottom = count == 0 ? r.pos.y + r.siz.sy : std::max(bottom, r.pos.y + r.siz.sy);
        ++count;
    }
    return count >= 2 && bottom - top > right - left;
}

// Spaces between two words of a line. Words side by side are apart along x. Words stacked in a
// vertical line are apart along y, whichever of the two is higher (their x gap is negative or
// tiny); as the paragraph carries the text across the page, that distance has no horizontal place
// to keep, so it stands for at most one space.
int SeparatorCount(const CTextWord& previous, const CTextWord& word, bool vertical, float space) {
    const nsPDFData::CLayout& p = previous.m_layout;
    const nsPDFData::CLayout& w = word.m_layout;
    if (!vertical || !Stacked(previous, word)) return SpaceCount(w.pos.x - (p.pos.x + p.siz.sx), space);
    const float gap = std::max(w.pos.y - (p.pos.y + p.siz.sy), p.pos.y - (w.pos.y + w.siz.sy));
    return std::min(SpaceCount(gap, space), 1);
}

}  // namespace

bool MeasureWithFallbacks(GetStringWidthFunc measure, CTextWord& word, const std::wstring& text, float& width) {
    if (MeasureIn(measure, word.m_font, text, width)) return true;
    word.m_font.m_wstrName = kFirstFallback;
    if (MeasureIn(measure, word.m_font, text, width)) return true;
    word.m_font.m_wstrName = kSecondFallback;
    return MeasureIn(measure, word.m_font, text, width);
}

int SpaceCount(float gap, float spaceWidth) {
    if (!std::isfinite(gap)) return 0;
    if (!(spaceWidth > 0.0f) || !std::isfinite(spaceWidth)) return gap > 0.0f ? 1 : 0;
    // Far beyond any page: the count only has to stay a tab.
    const float q = std::clamp(gap / spaceWidth, -1.0e6f, 1.0e6f);
    const int count = static_cast<int>(q);
    if (count <= 0 && q > kHalfSpace) return 1;
    return count;
}

bool CSectionWriter::calcLineCompress(float right, nsPDFData::CTextLine& line, GetStringWidthFunc measure,
                                      int& percent) {
    double total = 0.0;
    const bool vertical = IsVerticalLine(line);
    CTextWord* previous = nullptr;
    for (CTextBase* element : line.m_lstWords) {
        CTextWord* word = AsWord(element);
        if (word == nullptr) continue;
        if (previous != nullptr) {
            float space = 0.0f;
            if (!MeasureWithFallbacks(measure, *previous, L" ", space) || !(space > 0.0f)) return false;
            total += static_cast<double>(space) * SeparatorCount(*previous, *word, vertical, space);
        }
        float width = 0.0f;
        if (!MeasureWithFallbacks(measure, *word, word->m_wstrText, width)) return false;
        total += width;
        previous = word;
    }
    // Overlapping words can bring the total to nothing or below: such a line gets no scale.
    if (!(total > 0.0) || !std::isfinite(total)) return false;
    const float lineRight = line.m_layout.pos.x + line.m_layout.siz.sx;
    const float room = line.m_layout.siz.sx + kRoomShare * (right - lineRight);
    const double ratio = static_cast<double>(room) / total;
    if (!std::isfinite(ratio)) return false;
    if (ratio > kNoScaleRatio) {
        percent = 100;
        return true;
    }
    // A scale below 1 % is no text scale the format takes.
    const float scaled = std::clamp(static_cast<float>(ratio) * 100.0f, 1.0f, 100.0f);
    percent = static_cast<int>(scaled);
    return true;
}

std::wstring CSectionWriter::writeWords(float left, float right, bool pageMark, int pageNumber,
                                        nsPDFData::CTextLine& line, std::vector<long>& tabStops,
                                        CRelationshipList& relationships, const CWordJobState& job) {
    int percent = 100;
    const bool fits = calcLineCompress(right, line, job.measure, percent);
    const int scale = fits && percent < 100 ? percent : 100;

    std::wstring out;
    const bool vertical = IsVerticalLine(line);
    CTextWord* previous = nullptr;
    for (CTextBase* element : line.m_lstWords) {
        CTextWord* word = AsWord(element);
        if (word == nullptr) continue;
        if (previous == nullptr) {
            if (pageMark) nsDocxWriter::AppendPageMark(out, pageNumber, L"\n\t", L"\n\t");
        } else {
            float space = 0.0f;
            if (!MeasureWithFallbacks(job.measure, *previous, L" ", space) || IsFloatEqual(space, 0.0f))
                space = kSpaceShareOfSize * previous->m_font.m_fSize;
            const int count = SeparatorCount(*previous, *word, vertical, space);
            if (count > 1) {
                tabStops.push_back(POUNDS_TO_T(word->m_layout.pos.x - left));
                out += CWordWriter::writeTab(1);
            } else {
                CWordWriter::appendSpaceStr(out, previous->m_font, count, previous, word, scale);
            }
        }
        CWordWriter::appendWord(out, *word, relationships, job, scale);
        previous = word;
    }
    return out;
}

}  // namespace nsDocxWriterOld
