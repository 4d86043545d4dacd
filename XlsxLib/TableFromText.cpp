// Tables rebuilt from text positions: every line (cut where the gap between two words is wide) and every
// text box becomes a candidate; candidates are grouped into rows by vertical overlap and into columns by
// horizontal extent. The row and column passes compare candidates pairwise, so a page costs time
// quadratic in its candidates; ties between equal edges keep filing order (stable sorts), so a page
// always gives the same table.
#include <algorithm>
#include <memory>

#include "XlsxLib/SheetGenerator.h"
#include "XlsxLib/XlsxSetting.h"

namespace XlsxGenerator {

using nsPDFData::CLayout;
using nsPDFData::CSortCell;
using nsPDFData::CTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;
using nsPDFData::TableGetAttr;

namespace {

float Right(const CLayout& r) { return r.pos.x + r.siz.sx; }
float Bottom(const CLayout& r) { return r.pos.y + r.siz.sy; }

// Adds the element to each area that holds enough of it, so overlapping areas can both receive it;
// an element that fits none is dropped.
void File(const CTextBase* element, const std::vector<TableGetAttr>& areas,
          std::vector<std::vector<CSortCell>>& cellsPerArea)
{
    CSortCell cell;
    cell.m_pText = element;
    for (size_t a = 0; a < areas.size() && a < cellsPerArea.size(); ++a)
        if (ifExcelRectsIntersect(element->m_layout, areas[a].m_layout)) cellsPerArea[a].push_back(cell);
}

// A piece of a cut line: it lists the page's words without owning them.
const CTextLine* MakePiece(const CTextLine& line, std::vector<CTextBase*>::const_iterator first,
                           std::vector<CTextBase*>::const_iterator last)
{
    auto piece = std::make_unique<CTextLine>(CTextBase::emLine);
    piece->m_bSharesContent = true;
    piece->m_lstWords.assign(first, last);
    const CLayout& a = (*first)->m_layout;
    const CLayout& b = (*(last - 1))->m_layout;
    // The width runs from the first word's left edge to the last word's right edge, while top and
    // height come from the whole line, so pieces of one line share a bottom edge and can meet
    // again in one row.
    piece->m_layout = CLayout(a.pos.x, line.m_layout.pos.y, Right(b) - a.pos.x, line.m_layout.siz.sy);
    const CTextLine* result = piece.get();
    // The settings take ownership so that the pointer put into the cells stays valid after the
    // return; moving the unique_ptr does not change the object's address. The piece lives until it
    // is removed from that list.
    XlsxSetting::GetInstance()->m_vecLinesToFree.push_back(std::move(piece));
    return result;
}

void FileLines(const CTextBase* element, const std::vector<TableGetAttr>& areas,
               std::vector<std::vector<CSortCell>>& cellsPerArea)
{
    // Tables are skipped with all they contain; other elements that are not lines serve only as
    // containers to descend into.
    if (element == nullptr || element->m_type == CTextBase::emWord || element->m_type == CTextBase::emTable ||
        element->m_type == CTextBase::emPage)
        return;
    const auto* node = static_cast<const CTextLine*>(element);
    if (node->m_type == CTextBase::emLine) {
        sortTextLineBaseRectLayout(*node, areas, cellsPerArea);
        return;
    }
    for (const CTextBase* child : node->m_lstChildren) FileLines(child, areas, cellsPerArea);
}

struct Box {
    float x, y, w, h, right, bottom;
};

}  // namespace

bool ifExcelRectsIntersect(const CLayout& text, const CLayout& area)
{
    // An area narrower or lower than one point holds nothing.
    if (!(area.siz.sx >= 1.0f) || !(area.siz.sy >= 1.0f)) return false;
    const float overlapX = std::min(Right(text), Right(area)) - std::max(text.pos.x, area.pos.x);
    const float overlapY = std::min(Bottom(text), Bottom(area)) - std::max(text.pos.y, area.pos.y);
    if (!(overlapX > 0.0f) || !(overlapY > 0.0f)) return false;
    // The share is taken of the text's own area, so a small text inside a large area scores 1.
    // With its full height inside, a text 100 wide scores 0.7 when 70 of it lies inside and
    // belongs; with 50 it does not. Positive overlaps require a positive text size, so the divisor
    // is not 0.
    return (overlapX * overlapY) / (text.siz.sx * text.siz.sy) > 0.6f;
}

void sortTextLineBaseRectLayout(const CTextLine& line, const std::vector<TableGetAttr>& areas,
                                std::vector<std::vector<CSortCell>>& cellsPerArea)
{
    std::vector<CTextBase*> words;
    words.reserve(line.m_lstWords.size());
    for (CTextBase* w : line.m_lstWords)
        if (w != nullptr && w->m_type == CTextBase::emWord) words.push_back(w);
    if (words.size() < 2) {
        File(&line, areas, cellsPerArea);
        return;
    }
    std::vector<size_t> cuts;
    for (size_t k = 1; k < words.size(); ++k) {
        const float gap = words[k]->m_layout.pos.x - Right(words[k - 1]->m_layout);
        const double size = static_cast<const CTextWord*>(words[k])->m_font.m_fSize;
        // A cut is the index of the word that opens a new piece, and the limit follows that word's
        // size: before a 10-point word a gap of 9 cuts and a gap of 7 does not.
        if (static_cast<double>(gap) > 0.8 * size) cuts.push_back(k);
    }
    if (cuts.empty()) {
        File(&line, areas, cellsPerArea);
        return;
    }
    size_t start = 0;
    // The word count closes the last piece: five words with a cut at 2 give pieces 0-1 and 2-4.
    // Cuts start at 1 and rise strictly, so no piece is empty; MakePiece reads the first and last
    // word and relies on that.
    cuts.push_back(words.size());
    for (size_t end : cuts) {
        File(MakePiece(line, words.begin() + static_cast<long>(start), words.begin() + static_cast<long>(end)), areas,
             cellsPerArea);
        start = end;
    }
}

bool judgeIfHaveUpDownLineInSet(const std::vector<const CSortCell*>& set, const CSortCell& candidate)
{
    const CLayout& c = candidate.m_pText->m_layout;
    for (const CSortCell* member : set) {
        const CLayout& m = member->m_pText->m_layout;
        const float overlap = std::min(Right(m), Right(c)) - std::max(m.pos.x, c.pos.x);
        const float narrower = std::min(m.siz.sx, c.siz.sx);
        // Widths of 40 and 100 set the limit at 12: an overlap of 15 counts and one of 5 does not.
        // Texts side by side have a negative overlap.
        if (!(0.3 * static_cast<double>(narrower) > static_cast<double>(overlap))) return true;
    }
    return false;
}

void SheetGenerator::letsSortTextBaseRectLayout(const nsPDFData::CTextPage& page, const std::vector<TableGetAttr>& areas,
                                                std::vector<std::vector<CSortCell>>& cellsPerArea)
{
    for (const CTextBase* top : page.m_lstTexts) FileLines(top, areas, cellsPerArea);
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr || box->m_pContent == nullptr) continue;
        const CTextBase* content = box->m_pContent;
        if (content->m_type == CTextBase::emLine)
            sortTextLineBaseRectLayout(*static_cast<const CTextLine*>(content), areas, cellsPerArea);
        else if (content->m_type == CTextBase::emBlock || content->m_type == CTextBase::emSection)
            File(content, areas, cellsPerArea);  // a box of several lines is one cell
    }
}

void SheetGenerator::letsGetTablesFromTableBaseTextLayout(const nsPDFData::CTextPage& page,
                                                          const std::vector<TableGetAttr>& areas,
                                                          std::vector<CTable*>& tables)
{
    std::vector<std::vector<CSortCell>> cellsPerArea(areas.size());
    letsSortTextBaseRectLayout(page, areas, cellsPerArea);
    for (std::vector<CSortCell>& cells : cellsPerArea) {
        auto table = std::make_unique<CTable>();
        letsGetTableFormTextSort(cells, *table);
        // Tables come out in area order, one for each area even when no text fell in it. The
        // settings own them; the caller gets plain pointers.
        tables.push_back(table.get());
        XlsxSetting::GetInstance()->m_vecTablesToFree.push_back(std::move(table));
    }
}

// Rows are built first, because the column pass must know each candidate's row. Number 0 means not
// placed yet, so the cells must arrive with both numbers at 0, and the table must be empty.
void SheetGenerator::letsGetTableFormTextSort(std::vector<CSortCell>& cells, CTable& table)
{
    const size_t n = cells.size();
    std::vector<Box> box(n);
    for (size_t i = 0; i < n; ++i) {
        const CLayout& r = cells[i].m_pText->m_layout;
        box[i] = Box{r.pos.x, r.pos.y, r.siz.sx, r.siz.sy, Right(r), Bottom(r)};
    }

    // Rows: anchors in order of their bottom edge; a later candidate joins when it reaches more than
    // 10 % of the anchor's height above the anchor's bottom and stands under or over no member.
    std::vector<size_t> order(n);
    // Only this index list is sorted; the cells stay put, so box indexes and the pointers in
    // rowSet remain valid.
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&box](size_t a, size_t b) { return box[a].bottom < box[b].bottom; });
    int64_t rowCount = 0;
    std::vector<const CSortCell*> rowSet;
    for (size_t p = 0; p < n; ++p) {
        CSortCell& anchor = cells[order[p]];
        const Box& a = box[order[p]];
        if (anchor.m_iRowNum == 0) {
            rowSet.assign(1, &anchor);
            // The first boundary is the top of the first anchor and each row adds its anchor's
            // bottom, so the list is one longer than the number of rows.
            if (table.m_vecRowPos.empty()) table.m_vecRowPos.push_back(a.y);
            table.m_vecRowPos.push_back(a.bottom);
            anchor.m_iRowNum = ++rowCount;
            const double reach = 0.1 * static_cast<double>(a.h);
            for (size_t q = p + 1; q < n; ++q) {
                CSortCell& c = cells[order[q]];
                if (c.m_iRowNum != 0) continue;
                // Later candidates never end above the anchor, so only their tops need testing.
                // For an anchor from 100 to 110 the reach is 1: a top at 108 rises 2 and may join,
                // one at 109.5 rises 0.5 and may not.
                const float rise = (a.y + a.h) - box[order[q]].y;
                // The overlap test covers the whole row so far, not just the anchor, so texts
                // standing over one another stay in separate rows.
                if (static_cast<double>(rise) > reach && !judgeIfHaveUpDownLineInSet(rowSet, c)) {
                    c.m_iRowNum = rowCount;
                    c.m_bAloneInRow = 0;
                    anchor.m_bAloneInRow = 0;
                    rowSet.push_back(&c);
                }
            }
        }
        anchor.m_bSortByRight = 1;
    }

    // Columns: anchors in order of their right edge; a later candidate joins when it starts left of the
    // column's right limit and its row has no member yet. A candidate alone in its row never widens the
    // limit. After each join the candidates after the anchor are scanned once more.
    std::stable_sort(order.begin(), order.end(), [&box](size_t a, size_t b) { return box[a].right < box[b].right; });
    int64_t colCount = 0;
    std::vector<char> rowTaken(static_cast<size_t>(rowCount) + 1, 0);
    std::vector<int64_t> touched;
    for (size_t p = 0; p < n; ++p) {
        CSortCell& anchor = cells[order[p]];
        if (anchor.m_iColNum != 0) continue;
        float limit = box[order[p]].right;
        if (table.m_vecColPos.empty()) table.m_vecColPos.push_back(box[order[p]].x);
        // The stored boundary is the anchor's right edge; later growth of limit only decides who
        // may still join.
        table.m_vecColPos.push_back(limit);
        anchor.m_iColNum = ++colCount;
        rowTaken[static_cast<size_t>(anchor.m_iRowNum)] = 1;
        touched.assign(1, anchor.m_iRowNum);
        auto joins = [&](size_t k) {
            const CSortCell& c = cells[k];
            return c.m_iColNum == 0 && box[k].x < limit && !rowTaken[static_cast<size_t>(c.m_iRowNum)];
        };
        // With limit at 80, taking a text that ends at 95 and shares its row lets one starting at
        // 90 join too.
        auto take = [&](size_t k) {
            CSortCell& c = cells[k];
            c.m_iColNum = colCount;
            if (box[k].right > limit && c.m_bAloneInRow == 0) limit = box[k].right;
            rowTaken[static_cast<size_t>(c.m_iRowNum)] = 1;
            touched.push_back(c.m_iRowNum);
        };
        for (size_t q = p + 1; q < n; ++q) {
            if (!joins(order[q])) continue;
            take(order[q]);
            // A wider limit can admit a candidate already passed over, so the scan restarts just
            // after the anchor. Everything before the anchor is placed by then.
            for (size_t s = p + 1; s < n; ++s)
                if (joins(order[s])) take(order[s]);
        }
        // Clearing just the rows this column used brings all flags back to 0 for the next anchor.
        for (int64_t r : touched) rowTaken[static_cast<size_t>(r)] = 0;
    }

    if (rowCount == 0) return;
    table.m_vecExcelCells.assign(static_cast<size_t>(rowCount),
                                 std::vector<nsPDFData::CExcelCell>(static_cast<size_t>(colCount)));
    table.m_vecShowCells.reserve(n);
    // Show cells follow the right-edge order and are numbered from 1. rowTaken admitted one
    // candidate per row and column, so no grid position is written twice.
    for (size_t p = 0; p < n; ++p) {
        const CSortCell& c = cells[order[p]];
        auto show = std::make_unique<nsPDFData::CShowCell>();
        show->m_pText = c.m_pText;
        show->m_startCell = nsPDFData::CCellNum(c.m_iRowNum, c.m_iColNum);
        show->m_endCell = show->m_startCell;
        show->m_fOriginX = table.m_vecColPos[static_cast<size_t>(c.m_iColNum - 1)];
        show->m_fOriginY = table.m_vecRowPos[static_cast<size_t>(c.m_iRowNum - 1)];
        table.m_vecShowCells.push_back(std::move(show));
        table.m_vecExcelCells[static_cast<size_t>(c.m_iRowNum - 1)][static_cast<size_t>(c.m_iColNum - 1)]
            .m_iShowCellIndex = static_cast<int64_t>(p + 1);
    }
}

void SheetGenerator::letsCombineTablesToOneTable(const std::vector<CTable*>& tables, CTable& table)
{
    bool any = false;
    for (const CTable* t : tables) any = any || (t != nullptr && !t->Empty());
    if (!any) return;

    size_t n = 0;
    for (const CTable* t : tables)
        if (t != nullptr) n = std::max(n, t->m_vecColPos.size());
    table.m_vecColPos.assign(1, 0.0f);
    for (size_t j = 1; j < n; ++j) {
        // A column takes its widest width among the inputs: 50 and 30 in one table with 40 and 60
        // in another give positions 0, 50 and 110.
        float widest = 0.0f;
        for (const CTable* t : tables)
            if (t != nullptr && t->m_vecColPos.size() > j)
                widest = std::max(widest, t->m_vecColPos[j] - t->m_vecColPos[j - 1]);
        table.m_vecColPos.push_back(table.m_vecColPos.back() + widest);
    }
    const size_t columns = n > 0 ? n - 1 : 0;
    // Template for the blank row between tables and for the columns a narrower table lacks.
    const std::vector<nsPDFData::CExcelCell> fillerRow(columns, [] {
        nsPDFData::CExcelCell c;
        c.m_iShowCellIndex = -2;
        return c;
    }());

    table.m_vecRowPos.clear();
    int64_t cellsBefore = 0;
    for (size_t t = 0; t < tables.size(); ++t) {
        const CTable* input = tables[t];
        if (input == nullptr) continue;
        const int64_t rowsBefore = static_cast<int64_t>(table.m_vecExcelCells.size());
        for (const auto& cell : input->m_vecShowCells) {
            // The copy keeps the text pointer and the page origins; only its row numbers move, and
            // the input table stays as it was.
            auto copy = std::make_unique<nsPDFData::CShowCell>(*cell);
            copy->m_startCell.m_iRowNum += rowsBefore;
            copy->m_endCell.m_iRowNum += rowsBefore;
            table.m_vecShowCells.push_back(std::move(copy));
        }
        for (size_t r = 0; r < input->m_vecExcelCells.size(); ++r) {
            if (t == 0 && r == 0)
                table.m_vecRowPos.push_back(0.0f);
            else if (!table.m_vecRowPos.empty())
                table.m_vecRowPos.push_back(static_cast<float>(static_cast<double>(table.m_vecRowPos.back()) + 8.38));
            std::vector<nsPDFData::CExcelCell> row = fillerRow;
            const auto& source = input->m_vecExcelCells[r];
            for (size_t c = 0; c < source.size() && c < row.size(); ++c) {
                row[c].m_bCovered = source[c].m_bCovered;
                // Indexes move past the show cells of earlier tables: with 4 cells before it,
                // index 1 becomes 5. An empty position stays -1.
                row[c].m_iShowCellIndex =
                    source[c].m_iShowCellIndex == -1 ? -1 : source[c].m_iShowCellIndex + cellsBefore;
            }
            table.m_vecExcelCells.push_back(std::move(row));
        }
        cellsBefore += static_cast<int64_t>(input->m_vecShowCells.size());
        if (t + 1 < tables.size() && !table.m_vecRowPos.empty()) {
            table.m_vecRowPos.push_back(static_cast<float>(static_cast<double>(table.m_vecRowPos.back()) + 8.38));
            table.m_vecExcelCells.push_back(fillerRow);
        }
    }
}

}  // namespace XlsxGenerator
