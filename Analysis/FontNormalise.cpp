/*
 * Evens out word font sizes by counting whole-point sizes in a histogram and writing one size back
 * to a group of words. A table gets the commonest size among all its cells' words, nested ones
 * included. A block is cut into runs of consecutive lines of similar size, and each run gets the
 * largest of its lines' commonest sizes. Both paths measure first and write afterwards, and leave
 * the words alone when the result is below 1 pt.
 */
#include "Analysis/FontNormalise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace nsAnalysis {

using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Calls fn on every word of the line tree: the node's own words, then its children's, depth first.
template <class Fn>
void ForEachWord(CTextLine* node, Fn&& fn) {
    if (node == nullptr) {
        return;
    }
    for (CTextBase* w : node->m_lstWords) {
        if (w != nullptr && w->m_type == CTextBase::emWord) {
            fn(static_cast<CTextWord*>(w));
        }
    }
    for (CTextBase* child : node->m_lstChildren) {
        ForEachWord(AsTextLine(child), fn);
    }
}

// Reaches only the line's own words, not those of its children, and writes the size unchecked;
// closeRun tests it beforehand.
void SetWordsSize(CTextLine* line, int size) {
    if (line == nullptr) {
        return;
    }
    for (CTextBase* w : line->m_lstWords) {
        if (w != nullptr && w->m_type == CTextBase::emWord) {
            static_cast<CTextWord*>(w)->m_font.m_fSize = static_cast<float>(size);
        }
    }
}

// A normalised size below 1 pt would make the words unmeasurable (and divide by zero further on),
// so such a size is not written and the words keep what they had.
bool IsUsableSize(int size) { return size >= 1; }

}  // namespace

// NaN becomes 0, which IsUsableSize later rejects. Out-of-range values are clamped first because
// converting them to int is undefined.
int TruncatedFontSize(float size) {
    if (std::isnan(size)) {
        return 0;
    }
    const double d = static_cast<double>(size);
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(d);  // truncation toward zero
}

// Returns 0 for an empty histogram, so a line without words counts as size 0.
int findFontSizeInMap(const std::map<int, int>& histogram) {
    int best = 0;
    int bestCount = 0;
    bool found = false;
    for (const auto& [size, count] : histogram) {
        // Ascending keys and a strict comparison keep the smaller size on a tie.
        if (!found || count > bestCount) {
            best = size;
            bestCount = count;
            found = true;
        }
    }
    return best;
}

// Despite the name, this gives the commonest truncated size: words of 12.9, 12.1 and 18 pt count
// as {12: 2, 18: 1} and yield 12.
int FindLineMaxFontSize(const CTextLine* line) {
    if (line == nullptr) {
        return 0;
    }
    std::map<int, int> histogram;
    for (const CTextBase* w : line->m_lstWords) {
        if (w != nullptr && w->m_type == CTextBase::emWord) {
            ++histogram[TruncatedFontSize(static_cast<const CTextWord*>(w)->m_font.m_fSize)];
        }
    }
    return findFontSizeInMap(histogram);
}

void SetLineFont(CTextLine* line, int size) { SetWordsSize(line, size); }

void SetBlockLinesFont(CTextLine* block, std::list<CTextBase*>::iterator first, std::list<CTextBase*>::iterator last,
                       int size) {
    if (block == nullptr) {
        return;
    }
    for (auto it = first; it != last; ++it) {
        SetWordsSize(AsTextLine(*it), size);
    }
}

void SetFontSizeForTable(CLogicTable* table) {
    if (table == nullptr) {
        return;
    }
    // One histogram spans the whole table, so a heading cell in a larger font is brought to the
    // size of the majority too.
    std::map<int, int> histogram;
    for (CLogicUnitCell* cell : table->m_vecCells) {
        if (cell != nullptr) {
            ForEachWord(cell->m_pContent, [&](CTextWord* w) { ++histogram[TruncatedFontSize(w->m_font.m_fSize)]; });
        }
    }
    if (histogram.empty()) {
        return;
    }
    const int size = findFontSizeInMap(histogram);
    if (!IsUsableSize(size)) {
        return;
    }
    const float value = static_cast<float>(size);
    for (CLogicUnitCell* cell : table->m_vecCells) {
        if (cell != nullptr) {
            ForEachWord(cell->m_pContent, [&](CTextWord* w) { w->m_font.m_fSize = value; });
        }
    }
}

// The spread is measured over the whole run, not between neighbours: line sizes 10, 11, 12, 13
// split before 13 (13 - 10 > 2), and the first three lines become 12.
void SetBlockFontSizeRuns(CTextLine* block) {
    if (block == nullptr || block->m_lstChildren.empty()) {
        return;
    }
    auto& children = block->m_lstChildren;
    auto closeRun = [&](std::list<CTextBase*>::iterator first, std::list<CTextBase*>::iterator last, int size) {
        if (IsUsableSize(size)) {
            SetBlockLinesFont(block, first, last, size);
        }
    };

    auto runStart = children.begin();
    int largest = FindLineMaxFontSize(AsTextLine(*runStart));
    int smallest = largest;
    for (auto it = std::next(children.begin()); it != children.end(); ++it) {
        const int d = FindLineMaxFontSize(AsTextLine(*it));
        // Kept because the next step already mixes in the line that may turn out to start a new
        // run.
        const int before = largest;
        largest = std::max(largest, d);
        smallest = std::min(smallest, d);
        // 64-bit so that clamped extreme sizes cannot overflow the difference.
        if (static_cast<int64_t>(largest) - static_cast<int64_t>(smallest) > 2) {
            closeRun(runStart, it, before);
            runStart = it;
            largest = d;
            smallest = d;
        }
    }
    // The loop closes a run only when a later line breaks it, so the last one is still open here.
    closeRun(runStart, children.end(), largest);
}

}  // namespace nsAnalysis
