// Ranges of text sequence numbers (the drawing order of the text commands) of lines, blocks and
// flows, and the test whether a band continues the columns of the bands above it.

#include <algorithm>
#include <climits>

#include "Analysis/Bands.h"
#include "Analysis/BandsDetail.h"

namespace nsAnalysis {

using namespace bands_detail;
using nsPDFData::CTextWord;

namespace {

constexpr int kNoMin = 65535;
constexpr int kNoMax = -1;

// Running range; the defaults are reported only when no word was seen, so a sequence above 65535
// still yields its true minimum.
struct SeqRange {
    bool any = false;
    int min = INT_MAX;
    int max = INT_MIN;

    void AddWords(const CTextLine* node) {
        for (const CTextBase* base : node->m_lstWords) {
            if (const auto* word = AsTextWord(base)) {
                any = true;
                min = std::min(min, static_cast<int>(word->m_iTextSeq));
                max = std::max(max, static_cast<int>(word->m_iTextSeq));
            }
        }
    }
    // Words of the node and of everything below it (lines of blocks, lines of sections).
    void AddTree(const CTextLine* node) {
        AddWords(node);
        for (const CTextBase* child : node->m_lstChildren) {
            if (const CTextLine* c = AsNode(child)) {
                AddTree(c);
            }
        }
    }
    void Write(int& outMin, int& outMax) const {
        outMin = any ? min : kNoMin;
        outMax = any ? max : kNoMax;
    }
};

// Middle of a gap: the bound of the columns on either side.
float Middle(const CLayout* gap) { return gap->pos.x + 0.5f * gap->siz.sx; }

bool InColumn(const CLayout& block, float lo, float hi) { return lo < block.pos.x && RightOf(block) < hi; }

// Adds the words of the flow's blocks that lie in the column between lo and hi. Blocks without
// words carry no sequence and add nothing.
void AddColumn(SeqRange& range, const CTextLine* flow, float lo, float hi) {
    for (const CTextBase* blockBase : flow->m_lstChildren) {
        const CTextLine* block = AsNode(blockBase);
        if (block != nullptr && InColumn(block->m_layout, lo, hi)) {
            range.AddTree(block);
        }
    }
}

}  // namespace

void GetLineMinMaxSeq(const CTextLine* line, int& min, int& max) {
    SeqRange range;
    if (line != nullptr) {
        range.AddWords(line);
    }
    range.Write(min, max);
}

void GetMinMaxSeq(const CTextLine* flow, int& min, int& max) {
    SeqRange range;
    if (flow != nullptr) {
        range.AddTree(flow);
    }
    range.Write(min, max);
}

void GetBlockMinMaxSeqNum(const CTextLine* block, int& max, int& min) {
    SeqRange range;
    if (block != nullptr) {
        range.AddTree(block);
    }
    range.Write(min, max);
}

bool IsBlockSeqNumContinuous(int count, const std::vector<CTextLine*>& flows, const std::vector<CLayout*>& gaps,
                             const CTextLine* B) {
    if (B == nullptr) {
        return false;
    }
    const int usable = static_cast<int>(std::min<long long>(count, static_cast<long long>(gaps.size())));
    bool counted = false;
    for (int c = 1; c < usable; ++c) {
        if (gaps[c - 1] == nullptr || gaps[c] == nullptr) {
            continue;
        }
        const float lo = Middle(gaps[c - 1]);
        const float hi = Middle(gaps[c]);

        SeqRange group;
        for (const CTextLine* flow : flows) {
            if (flow != nullptr) {
                AddColumn(group, flow, lo, hi);
            }
        }
        SeqRange band;
        AddColumn(band, B, lo, hi);
        if (group.any && band.any) {
            counted = true;
            if (static_cast<long long>(group.max) + 1 != band.min) {
                return false;
            }
        }
    }
    return counted;
}

}  // namespace nsAnalysis
