// Cell text of a table: acceptance test, text taken by each cell, duplicate clean-up, cell content
// and the removal of the moved words from the page's text tree.
//
// Every element handled before formatLogicCellText is a CTextLineCopy tree sharing the page's
// words, so deleting one never frees a word; words leave the page only in ClearTextsForTable.

#include "Analysis/Table/CellText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "Analysis/Bands.h"
#include "Analysis/Geometry.h"
#include "Analysis/WordMerge.h"

namespace nsAnalysis {

using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextLineCopy;
using nsPDFData::CTextWord;

namespace {

bool IsTable(const CTextBase* node) { return node != nullptr && node->m_type == CTextBase::emTable; }

// A child that can hold lines or words: any text node except a table, whose text lives in its cells.
CTextLine* TextNode(CTextBase* node) {
    auto* line = AsTextLine(node);
    return line != nullptr && !IsTable(line) ? line : nullptr;
}
const CTextLine* TextNode(const CTextBase* node) {
    const auto* line = AsTextLine(node);
    return line != nullptr && !IsTable(line) ? line : nullptr;
}

// The element's block when it has exactly one, else null.
const CTextLine* SoleBlock(const CTextBase* text) {
    const CTextLine* node = TextNode(text);
    if (node == nullptr || node->m_lstChildren.size() != 1) {
        return nullptr;
    }
    return TextNode(node->m_lstChildren.front());
}

// Captured shape: the element holds one block holding one line. Only such elements are merged or
// discarded as a whole, so no line beyond the first can go with them.
struct Shape {
    CTextLine* flow = nullptr;
    CTextLine* block = nullptr;
    CTextLine* line = nullptr;
};
bool CapturedShape(CTextBase* text, Shape& shape) {
    shape.flow = TextNode(text);
    if (shape.flow == nullptr || shape.flow->m_lstChildren.size() != 1) {
        return false;
    }
    shape.block = TextNode(shape.flow->m_lstChildren.front());
    if (shape.block == nullptr || shape.block->m_lstChildren.size() != 1) {
        return false;
    }
    shape.line = TextNode(shape.block->m_lstChildren.front());
    return shape.line != nullptr;
}

float Middle(const CTextBase* word) { return word->m_layout.pos.x + word->m_layout.siz.sx / 2.0f; }

template <class Pred>
bool AnyWordOfBlock(const CTextLine* block, Pred pred) {
    for (const CTextBase* child : block->m_lstChildren) {
        const CTextLine* line = TextNode(child);
        if (line == nullptr) {
            continue;
        }
        for (const CTextBase* word : line->m_lstWords) {
            if (word != nullptr && pred(word)) {
                return true;
            }
        }
    }
    return false;
}

bool HasAnyWord(const CTextLine* node) {
    if (!node->m_lstWords.empty()) {
        return true;
    }
    for (const CTextBase* child : node->m_lstChildren) {
        const CTextLine* c = TextNode(child);
        if (c != nullptr && HasAnyWord(c)) {
            return true;
        }
    }
    return false;
}

// A node of a cut or of a cell content: a copy, so that it frees no word until it is told to own them.
CTextLineCopy* NewCopyNode(CTextBase::eTextType type, int32_t seq) {
    auto* node = new CTextLineCopy(nullptr);
    node->m_type = type;
    node->m_iTextSeq = seq;
    return node;
}

// Sequence range of an element; 64 bits so that max + 1 cannot overflow.
int64_t MaxSeq(const CTextBase* text) {
    int min = 0;
    int max = 0;
    GetMinMaxSeq(TextNode(text), min, max);
    return max;
}
int64_t MinSeq(const CTextBase* text) {
    int min = 0;
    int max = 0;
    GetMinMaxSeq(TextNode(text), min, max);
    return min;
}

void MarkDestroyAndDetach(CTextLine* node) {
    for (CTextBase* base : node->m_lstWords) {
        if (auto* word = AsTextWord(base)) {
            word->m_iTextSeq = kSeqDestroy;
        }
    }
    // The page still links these words and frees them; the element must not hold them any more.
    node->m_lstWords.clear();
    for (CTextBase* child : node->m_lstChildren) {
        if (auto* c = AsTextLine(child)) {
            MarkDestroyAndDetach(c);
        }
    }
}

void MarkTree(CTextLine* node) {
    MarkTextLineForTable(node);
    for (CTextBase* child : node->m_lstChildren) {
        if (CTextLine* c = TextNode(child)) {
            MarkTree(c);
        }
    }
}

void SetOwnsWords(CTextLine* node) {
    if (auto* copy = dynamic_cast<CTextLineCopy*>(node)) {
        copy->m_bOwnsWords = true;
    }
    for (CTextBase* child : node->m_lstChildren) {
        if (CTextLine* c = TextNode(child)) {
            SetOwnsWords(c);
        }
    }
}

// Builds a cell's content group by group (one group = one visual line of the cell).
class ContentBuilder {
public:
    explicit ContentBuilder(CLogicUnitCell* cell) : m_cell(cell) {}

    // The group's elements are consumed (deleted) and the list emptied.
    void Flush(std::vector<CTextBase*>& group) {
        std::stable_sort(group.begin(), group.end(), SortByXPos);
        CTextLine* opening = nullptr;  // the content line this visual line starts with
        bool first = true;
        for (CTextBase* element : group) {
            CTextLine* node = TextNode(element);
            if (node != nullptr) {
                if (first) {
                    opening = TakeFirst(node);
                } else {
                    opening = TakeFurther(node, opening);
                }
            }
            delete element;
            first = false;
        }
        group.clear();
    }

private:
    CTextLine* Content() {
        if (m_cell->m_pContent == nullptr) {
            m_cell->m_pContent = NewCopyNode(CTextBase::emBlock, 0);
        }
        return m_cell->m_pContent;
    }

    // The first element's block becomes the content, or its lines join the content. Returns the
    // first of those lines (null when the block had none).
    CTextLine* TakeFirst(CTextLine* node) {
        CTextLine* opening = nullptr;
        bool tookBlock = false;
        for (auto it = node->m_lstChildren.begin(); it != node->m_lstChildren.end();) {
            CTextLine* block = TextNode(*it);
            if (block == nullptr) {
                ++it;
                continue;
            }
            it = node->m_lstChildren.erase(it);
            if (!tookBlock && opening == nullptr && !block->m_lstChildren.empty()) {
                opening = TextNode(block->m_lstChildren.front());
            }
            if (!tookBlock && m_cell->m_pContent == nullptr) {
                m_cell->m_pContent = block;
            } else {
                // Further blocks cannot occur for taken elements (they hold one block); their lines
                // are kept rather than lost.
                CTextLine* content = Content();
                content->m_lstChildren.splice(content->m_lstChildren.end(), block->m_lstChildren);
                delete block;
            }
            tookBlock = true;
        }
        return opening;
    }

    // The first line's words of a further element go to the opening line; its other lines, which
    // the cell took with it, follow in the content instead of staying behind on the page.
    CTextLine* TakeFurther(CTextLine* node, CTextLine* opening) {
        std::vector<CTextBase*> lines;
        for (CTextBase* blockBase : node->m_lstChildren) {
            CTextLine* block = TextNode(blockBase);
            if (block == nullptr) {
                continue;
            }
            for (auto it = block->m_lstChildren.begin(); it != block->m_lstChildren.end();) {
                if (TextNode(*it) != nullptr) {
                    lines.push_back(*it);
                    it = block->m_lstChildren.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            auto* line = static_cast<CTextLine*>(lines[i]);
            if (i == 0 && opening != nullptr) {
                opening->m_lstWords.splice(opening->m_lstWords.end(), line->m_lstWords);
                delete line;
                continue;
            }
            Content()->m_lstChildren.push_back(line);
            if (opening == nullptr) {
                opening = line;
            }
        }
        return opening;
    }

    CLogicUnitCell* m_cell;
};

struct PruneResult {
    bool lost = false;     // some word left the node or below it
    bool emptied = false;  // the node had content and has none now
};

// Takes the negative-sequence words out of the node and below it, deleting what this empties.
PruneResult Prune(CTextLine* node) {
    PruneResult result;
    const bool had = !node->m_lstWords.empty() || !node->m_lstChildren.empty();
    for (auto it = node->m_lstWords.begin(); it != node->m_lstWords.end();) {
        auto* word = AsTextWord(*it);
        if (word == nullptr || word->m_iTextSeq >= 0) {
            ++it;
            continue;
        }
        if (word->m_iTextSeq != kSeqInCell) {
            delete word;  // -2 duplicates; any other negative mark names a word nobody else holds
        }
        it = node->m_lstWords.erase(it);
        result.lost = true;
    }
    for (auto it = node->m_lstChildren.begin(); it != node->m_lstChildren.end();) {
        CTextLine* child = TextNode(*it);
        if (child == nullptr) {
            ++it;
            continue;
        }
        const PruneResult sub = Prune(child);
        result.lost = result.lost || sub.lost;
        if (sub.emptied) {
            delete child;
            it = node->m_lstChildren.erase(it);
        } else {
            ++it;
        }
    }
    result.emptied = had && node->m_lstWords.empty() && node->m_lstChildren.empty();
    return result;
}

}  // namespace

int foundTextForLogicCell(const std::list<CTextBase*>& texts, const CLogicTable* table, const CLogicUnitCell* cell) {
    if (table == nullptr || cell == nullptr) {
        return 0;
    }
    const std::optional<CLayout> cellRect = table->GetCellRect(*cell);
    if (!cellRect) {
        return 0;
    }
    const CLayout& r = *cellRect;
    const CLayout& t = table->m_layout;
    if (r.siz.sx > kCellMostOfTable * t.siz.sx && r.siz.sy > kCellMostOfTable * t.siz.sy) {
        return -1;
    }
    for (const CTextBase* text : texts) {
        if (text == nullptr) {
            continue;
        }
        const CLayout& e = text->m_layout;
        if (r.pos.y > BottomOf(e)) {
            continue;
        }
        if (e.pos.y > BottomOf(r)) {
            return 0;
        }
        const CLayout common = CommonRect(r, e);
        if (common.siz.sx > kTextMostlyIn * e.siz.sx && common.siz.sy > kTextMostlyIn * e.siz.sy) {
            return 1;
        }
    }
    return 0;
}

CLayout getTextForLogicCells(std::list<CTextBase*>& texts, std::list<CTextBase*>& cellTexts, const CLogicTable* table,
                             const CLogicUnitCell* cell) {
    if (table == nullptr || cell == nullptr) {
        return EmptyRect();
    }
    const std::optional<CLayout> cellRect = table->GetCellRect(*cell);
    if (!cellRect) {
        return EmptyRect();
    }
    const CLayout r = *cellRect;
    for (auto it = texts.begin(); it != texts.end();) {
        CTextBase* text = *it;
        if (text == nullptr) {
            ++it;
            continue;
        }
        const CLayout e = text->m_layout;
        if (r.pos.y > BottomOf(e)) {
            ++it;
            continue;
        }
        if (e.pos.y > BottomOf(r)) {
            break;
        }
        const CLayout common = CommonRect(r, e);
        if (!(common.siz.sy > kTakeHeightShare * e.siz.sy && common.siz.sx > kTakeWidthShare * e.siz.sx &&
              HasTextWordIn(r, text))) {
            ++it;
            continue;
        }
        CTextBase* part = NeedCutTextLine(r, text) ? CutTextLineForLogicCell(r, text) : nullptr;
        if (part == nullptr) {
            cellTexts.push_back(text);
            it = texts.erase(it);
            continue;
        }
        cellTexts.push_back(part);
        CTextLine* rest = TextNode(text);  // a cut element is a text node
        if (!HasAnyWord(rest)) {
            delete text;
            it = texts.erase(it);
            continue;
        }
        CombineSubRect(rest);
        ++it;
    }
    return r;
}

bool HasTextWordIn(const CLayout& rect, const CTextBase* text) {
    const CTextLine* block = SoleBlock(text);
    if (block == nullptr) {
        return false;
    }
    const float edge = RightOf(rect);
    return AnyWordOfBlock(block, [edge](const CTextBase* word) { return Middle(word) <= edge; });
}

bool NeedCutTextLine(const CLayout& rect, const CTextBase* text) {
    const CTextLine* block = SoleBlock(text);
    if (block == nullptr) {
        return false;
    }
    const float edge = RightOf(rect);
    return AnyWordOfBlock(block, [edge](const CTextBase* word) { return Middle(word) > edge; });
}

CTextBase* CutTextLineForLogicCell(const CLayout& rect, CTextBase* text) {
    CTextLine* node = TextNode(text);
    if (SoleBlock(text) == nullptr) {
        return nullptr;
    }
    CTextLine* block = TextNode(node->m_lstChildren.front());
    const float edge = RightOf(rect);

    auto* newBlock = NewCopyNode(CTextBase::emBlock, block->m_iTextSeq);
    for (auto it = block->m_lstChildren.begin(); it != block->m_lstChildren.end();) {
        CTextLine* line = TextNode(*it);
        if (line == nullptr) {
            ++it;
            continue;
        }
        auto stop = std::find_if(line->m_lstWords.begin(), line->m_lstWords.end(),
                                 [edge](const CTextBase* word) { return word == nullptr || Middle(word) > edge; });
        if (stop == line->m_lstWords.begin()) {
            ++it;
            continue;
        }
        auto* newLine = NewCopyNode(CTextBase::emLine, line->m_iTextSeq);
        newLine->m_lstWords.splice(newLine->m_lstWords.end(), line->m_lstWords, line->m_lstWords.begin(), stop);
        newBlock->m_lstChildren.push_back(newLine);
        if (line->m_lstWords.empty()) {
            delete line;  // a copy that held only shared words, now none
            it = block->m_lstChildren.erase(it);
        } else {
            ++it;
        }
    }
    if (newBlock->m_lstChildren.empty()) {
        delete newBlock;
        return nullptr;
    }
    if (block->m_lstChildren.empty()) {
        delete block;
        node->m_lstChildren.clear();
    }
    auto* flow = NewCopyNode(CTextBase::emFlow, node->m_iTextSeq);
    flow->m_lstChildren.push_back(newBlock);
    CombineSubRect(flow);
    return flow;
}

void MergeLogicCellWords(std::list<CTextBase*>& cellTexts) {
    cellTexts.sort(SortBySequenceNum);  // std::list::sort is stable
    if (cellTexts.size() < 2) {
        return;
    }
    auto cur = cellTexts.begin();
    int64_t curMax = MaxSeq(*cur);
    for (;;) {
        auto next = std::next(cur);
        if (next == cellTexts.end()) {
            break;
        }
        CTextBase* c = *cur;
        CTextBase* n = *next;
        auto advance = [&]() {
            cur = next;
            curMax = MaxSeq(*cur);
        };
        if (c == nullptr || n == nullptr) {
            advance();
            continue;
        }
        const CLayout rc = c->m_layout;
        const CLayout rn = n->m_layout;
        const CLayout common = CommonRect(rc, rn);
        const double minHeight = std::min(static_cast<double>(rc.siz.sy), static_cast<double>(rn.siz.sy));
        Shape sc;
        Shape sn;
        if (!(static_cast<double>(common.siz.sy) > kSameLineShare * minHeight) || !CapturedShape(c, sc) ||
            !CapturedShape(n, sn)) {
            advance();
            continue;
        }

        if (common.siz.sx > 0.0f) {
            if (DeleteSameText(sc.flow, sn.flow, kSeqDestroy)) {
                cellTexts.erase(next);
                DeleteFlowForLogicCell(n);
                CombineSubRect(sc.flow);
                curMax = MaxSeq(c);
                continue;
            }
            bool containsA = false;
            if (DeleteSubText(sc.flow, sn.flow, containsA)) {
                if (containsA) {
                    cellTexts.erase(cur);
                    DeleteFlowForLogicCell(c);
                    cur = next;
                    curMax = MaxSeq(n);
                } else {
                    cellTexts.erase(next);
                    DeleteFlowForLogicCell(n);
                    curMax = MaxSeq(c);
                }
                continue;
            }
        }

        // Pieces of one line drawn by consecutive text commands.
        const float narrower = std::min(rc.siz.sx, rn.siz.sx);
        if (common.siz.sx < kPieceMaxOverlap && common.siz.sx < kPieceOverlapShare * narrower && rn.pos.x > rc.pos.x &&
            !sc.line->m_lstWords.empty() && !sn.line->m_lstWords.empty() && curMax + 1 == MinSeq(n)) {
            const int64_t nMax = MaxSeq(n);
            const CLayout united = UnionRect(sc.line->m_layout, sn.line->m_layout);
            if (sc.line->m_layout.pos.x > sn.line->m_layout.pos.x) {
                sc.line->m_lstWords.splice(sc.line->m_lstWords.begin(), sn.line->m_lstWords);
            } else {
                sc.line->m_lstWords.splice(sc.line->m_lstWords.end(), sn.line->m_lstWords);
            }
            sc.line->m_layout = united;
            sc.block->m_layout = united;
            sc.flow->m_layout = united;
            cellTexts.erase(next);
            DeleteFlowForLogicCell(n);
            curMax = nMax;
            continue;
        }
        advance();
    }
}

void DeleteFlowForLogicCell(CTextBase* text) {
    if (text == nullptr) {
        return;
    }
    if (auto* word = AsTextWord(text)) {
        word->m_iTextSeq = kSeqDestroy;  // a bare word is the page's; the page frees it
        return;
    }
    if (auto* node = AsTextLine(text)) {
        MarkDestroyAndDetach(node);
    }
    delete text;
}

void formatLogicCellText(CLogicUnitCell* cell, std::list<CTextBase*>& cellTexts) {
    if (cell == nullptr) {
        ClearTexts(cellTexts);  // the words stay on the page as they were
        return;
    }
    const bool hadContent = cell->m_pContent != nullptr;
    cellTexts.sort(SortByYPos);

    ContentBuilder builder(cell);
    std::vector<CTextBase*> group;
    for (CTextBase* element : cellTexts) {
        if (element == nullptr) {
            continue;
        }
        bool joins = true;
        for (const CTextBase* member : group) {
            const CLayout common = CommonRect(element->m_layout, member->m_layout);
            const float smaller = std::min(element->m_layout.siz.sy, member->m_layout.siz.sy);
            if (common.siz.sy < kContentLineShare * smaller) {
                joins = false;
                break;
            }
        }
        if (!joins) {
            builder.Flush(group);
        }
        group.push_back(element);
    }
    builder.Flush(group);
    cellTexts.clear();

    if (cell->m_pContent == nullptr) {
        return;
    }
    if (!hadContent && !HasAnyWord(cell->m_pContent)) {
        delete cell->m_pContent;  // nothing but empty copies: the cell took no text
        cell->m_pContent = nullptr;
        return;
    }
    MarkUnitCellTextWordsForTable(cell->m_pContent);
}

void MarkTextLineForTable(CTextLine* line) {
    if (line == nullptr) {
        return;
    }
    for (CTextBase* base : line->m_lstWords) {
        if (auto* word = AsTextWord(base)) {
            word->m_iTextSeq = kSeqInCell;
        }
    }
}

void MarkUnitCellTextWordsForTable(CTextLine* content) {
    if (content == nullptr) {
        return;
    }
    MarkTree(content);
    if (content->m_lstChildren.empty() && content->m_lstWords.empty()) {
        return;
    }
    CombineSubRect(content);
    SetOwnsWords(content);
}

void ClearTexts(std::list<CTextBase*>& texts) {
    for (CTextBase* text : texts) {
        delete text;
    }
    texts.clear();
}

void ClearTextsForTable(std::list<CTextBase*>& cellTexts, std::list<CTextBase*>& pageTexts) {
    ClearTexts(cellTexts);
    for (auto it = pageTexts.begin(); it != pageTexts.end();) {
        if (auto* word = AsTextWord(*it); word != nullptr && word->m_iTextSeq < 0) {
            if (word->m_iTextSeq != kSeqInCell) {
                delete word;
            }
            it = pageTexts.erase(it);
            continue;
        }
        CTextLine* node = TextNode(*it);
        if (node == nullptr) {
            ++it;
            continue;
        }
        const PruneResult result = Prune(node);
        if (result.emptied) {
            delete node;
            it = pageTexts.erase(it);
            continue;
        }
        if (result.lost) {
            CombineSubRect(node);
        }
        ++it;
    }
}

}  // namespace nsAnalysis
