// Vertical layout of the legacy Word body: every text line becomes a paragraph placed at the y the
// scan shows. The gap above a line becomes space before (small gaps) or exact-height spacer
// paragraphs, the line's measured height its exact line spacing (or a proportional one when the
// next line crowds it), and the blocks of a flow the columns of one section. Line rectangles are
// moved in place as they are fitted, so later steps see where a line really went.
#include "DocxLibOld/DocxGenerate/LegacyLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "DocxLib/DocxGenerate/DocxTable.h"
#include "DocxLib/DocxGenerate/ParagraphWriter.h"
#include "DocxLibOld/DocxGenerate/LegacyRuns.h"
#include "Writers/Text/GapBound.h"

namespace nsDocxWriterOld {
namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

// Height of the column-break paragraph that opens every later column.
constexpr float kColumnBreakHeight = 0.95f;
// A line rectangle this much taller than its measured text is shrunk to the text.
constexpr float kHeightTolerance = 2.0f;
// Largest gap written as space before; larger gaps become spacer paragraphs.
constexpr float kLargestSpaceBefore = 4.0f;
// Gaps up to this are too small to count for the 10 pt spacer pieces.
constexpr float kSmallestSpacerGap = 0.01f;
// Height of one spacer piece of a large gap.
constexpr float kSpacerPiece = 10.0f;
// Below this multiple of the largest font a crowded line gets proportional spacing.
constexpr double kProportionalFontShare = 1.1;
// Twelfths per line of proportional spacing.
constexpr float kTwelfths = 12.0f;
// Room below a table outside multi-column flows, as a share of its height.
constexpr double kTableAllowance = 0.01;
// Share of a space that still counts as one space in a text-box line.
constexpr float kHalfSpace = 0.5f;
// Width of an unmeasurable space, as a share of the font size.
constexpr float kSpaceShareOfSize = 0.2f;
// Height a line is measured at when none of its words can be, as a multiple of its largest font.
constexpr float kFontHeightShare = 1.2f;
// The smallest line spacing the format is given: one twip.
constexpr float kOneTwip = 1.0f / 20.0f;

const wchar_t kFallbackFont[] = L"Times New Roman";

const CTextWord* AsWord(const CTextBase* element) {
    return element != nullptr && element->m_type == CTextBase::emWord ? static_cast<const CTextWord*>(element)
                                                                      : nullptr;
}

bool IsTable(const CTextBase& element) { return element.m_type == CTextBase::emTable; }

bool HasWords(const CTextLine& line) {
    for (const CTextBase* element : line.m_lstWords)
        if (AsWord(element) != nullptr) return true;
    return false;
}

// The next whole twip strictly above v.
float Ceil20(float v) { return (std::trunc(v * 20.0f) + 1.0f) / 20.0f; }

std::wstring Twips(float points) { return ConvertIntToWstring(POUNDS_TO_T(points), 10); }

// A line spacing of at least one twip: the format has no room for a zero or negative line.
std::wstring LineTwips(float value) {
    return ConvertIntToWstring(std::max(1, std::isfinite(value) ? POUNDS_TO_T(value) : 1), 10);
}

// Text measured in the font as it stands. Height out; false when the font cannot measure it.
bool MeasureHeight(GetStringWidthFunc measure, const nsPDFData::CFont& font, const std::wstring& text, float& width,
                   float& height) {
    width = 0.0f;
    height = 0.0f;
    if (measure == nullptr) return false;
    float w = 0.0f;
    float h = 0.0f;
    if (!measure(text, font.m_wstrName, font.m_fSize, font.m_bBold, font.m_bItalic, w, h)) return false;
    if (!std::isfinite(w) || !std::isfinite(h)) return false;
    width = w;
    height = h;
    return true;
}

// The lines a block lays out, in order: its tables and its lines with words. A block without
// children is its own line. Paragraphs and table wrappers (elements without words holding lines or
// a table) give their own lines, so none of their text is lost. Lines without any word stand for
// nothing a reader can show; they are left out and take no room.
void CollectLines(CTextLine& node, std::vector<CTextLine*>& out, int depth) {
    if (node.m_lstChildren.empty()) {
        if (IsTable(node) || HasWords(node)) out.push_back(&node);
        return;
    }
    for (CTextBase* child : node.m_lstChildren) {
        if (child == nullptr) continue;
        auto* line = dynamic_cast<CTextLine*>(child);
        if (line == nullptr) continue;
        if (IsTable(*line) || HasWords(*line)) {
            out.push_back(line);
        } else if (!line->m_lstChildren.empty() && depth < 8) {
            CollectLines(*line, out, depth + 1);
        }
    }
}

// Measured height of a line, or, when nothing in it can be measured, its own rectangle's height,
// else 1.2 times its largest font: the layout needs a positive height to place the line.
float UsableLineHeight(CTextLine& line, GetStringWidthFunc measure) {
    const float h = CSectionWriter::getLineHeight(line, measure);
    if (h > 0.0f && std::isfinite(h)) return h;
    if (IsTable(line)) return std::max(0.0f, std::isfinite(h) ? h : 0.0f);
    const float own = line.m_layout.siz.sy;
    if (own > 0.0f && std::isfinite(own)) return own;
    const float font = CSectionWriter::getLineMaxFontSize(line);
    if (font > 0.0f && std::isfinite(font)) return kFontHeightShare * font;
    return kOneTwip;
}

// Spacers filling a gap: one piece up to 20 pt, else 10 pt pieces and a last piece of 10 to 20 pt.
void AppendSpacers(std::wstring& out, float gap, float indent, int pageNumber) {
    if (!(gap > 0.0f) || !std::isfinite(gap)) return;
    gap = nsWriters::BoundedGap(gap);
    const long whole = gap > kSmallestSpacerGap
                           ? static_cast<long>(std::min(gap, static_cast<float>(std::numeric_limits<int>::max())))
                           : 0;
    const long t = whole / 10;
    if (t <= 1) {
        out += CSectionWriter::writeBlackSection(gap, 1, indent, false, false, pageNumber);
        return;
    }
    const float pieces = static_cast<float>(t - 1);
    out += CSectionWriter::writeBlackSection(kSpacerPiece, static_cast<int>(t - 1), indent, false, false, pageNumber);
    out += CSectionWriter::writeBlackSection(gap - kSpacerPiece * pieces, 1, indent, false, false, pageNumber);
}

}  // namespace

// ---- flows ---------------------------------------------------------------------------------------

std::wstring CFlowWriter::writeFlow(CTextLine& flow, float top, float bottom, float& reached, bool continuous,
                                    bool wrap, bool pageMark, int pageNumber, const nsPDFData::CSize& pageSize,
                                    CRelationshipList& relationships, const CWordJobState& job) {
    if (flow.m_lstChildren.empty()) return std::wstring();
    const int n = static_cast<int>(flow.m_lstChildren.size());
    const bool multiColumn = n != 1;
    const float bottomLimit = multiColumn ? bottom - kColumnBreakHeight : bottom;

    std::wstring out;
    float blockEnd = 0.0f;
    int k = 0;
    for (auto it = flow.m_lstChildren.begin(); it != flow.m_lstChildren.end(); ++it, ++k) {
        auto* block = *it != nullptr ? dynamic_cast<CTextLine*>(*it) : nullptr;
        if (block == nullptr) continue;
        const auto next = std::next(it);
        const float right = next != flow.m_lstChildren.end() && *next != nullptr ? (*next)->m_layout.pos.x
                                                                                  : pageSize.sx;
        // Every column starts level with the first.
        if (k == 0) {
            out += CBlockWriter::writeBlock(*block, 0.0f, top, right, bottomLimit, blockEnd, 0.0f, true, relationships,
                                            job, pageMark, pageNumber, false, false, multiColumn);
        } else {
            const float breakIndent = getBlockLineWhiteSpace(it, k, n, pageSize);
            out += CBlockWriter::writeBlock(*block, block->m_layout.pos.x, top, right, bottomLimit, blockEnd,
                                            breakIndent, false, relationships, job, false, pageNumber, false, false,
                                            multiColumn);
        }
        // The column-break paragraph that opens the next column stands at this column's foot.
        if (multiColumn && k + 1 < n) blockEnd += kColumnBreakHeight;
        if (blockEnd > reached) reached = blockEnd;
    }
    out += CSectionWriter::writeSection(pageSize, flow, continuous, wrap);
    return out;
}

std::wstring CFlowWriter::writeWhiteFlow(float previousBottom, const CTextLine& flow, bool continuous, bool pageMark,
                                         const nsPDFData::CSize& pageSize, int pageNumber, bool& written,
                                         float& remainder) {
    return CSectionWriter::writeWhiteParagraph(previousBottom, flow, continuous, pageMark, pageSize, pageNumber,
                                               written, remainder);
}

float getBlockLineWhiteSpace(std::list<CTextBase*>::const_iterator block, int index, int count,
                             const nsPDFData::CSize& pageSize) {
    if (index < 1 || *block == nullptr) return 0.0f;
    const CTextBase* previous = *std::prev(block);
    if (previous == nullptr) return 0.0f;
    const float base = index == 1 ? 0.0f : previous->m_layout.pos.x;
    // The last line of the previous column; a block without lines is its own line.
    float lastX = previous->m_layout.pos.x;
    if (const auto* prevLine = dynamic_cast<const CTextLine*>(previous);
        prevLine != nullptr && !prevLine->m_lstChildren.empty() && prevLine->m_lstChildren.back() != nullptr)
        lastX = prevLine->m_lstChildren.back()->m_layout.pos.x;
    const float indent = lastX - base;
    float nextX = pageSize.sx;
    if (index + 1 < count) {
        const CTextBase* next = *std::next(block);
        if (next != nullptr) nextX = next->m_layout.pos.x;
    }
    const float room = nextX - (*block)->m_layout.pos.x;
    return indent < room ? indent : 0.0f;
}

// ---- blocks --------------------------------------------------------------------------------------

std::wstring CBlockWriter::writeBlock(CTextLine& block, float left, float top, float right, float bottom,
                                      float& reached, float breakIndent, bool firstBlock,
                                      CRelationshipList& relationships, const CWordJobState& job, bool pageMark,
                                      int pageNumber, bool,
                                      bool noTableIndent, bool inColumns) {
    std::vector<CTextLine*> lines;
    CollectLines(block, lines, 0);

    std::wstring out;
    float cursor = top;
    const float spacerIndent = block.m_layout.pos.x - left;
    for (size_t i = 0; i < lines.size(); ++i) {
        CTextLine& line = *lines[i];
        // The next line's top as the page shows it, before that line is fitted in turn.
        const float nextTop = i + 1 < lines.size() ? lines[i + 1]->m_layout.pos.y : bottom;
        const bool table = IsTable(line);

        // Height fit: a rectangle much taller than its text keeps its bottom edge.
        const float h = UsableLineHeight(line, job.measure);
        if (line.m_layout.siz.sy > h + kHeightTolerance) {
            line.m_layout.pos.y += line.m_layout.siz.sy - h;
            line.m_layout.siz.sy = h;
        }

        // The first line of a later column sits below that column's break paragraph.
        const float start = i == 0 && !firstBlock ? cursor + kColumnBreakHeight : cursor;

        float gap = line.m_layout.pos.y - start;
        float spaceBefore = -1.0f;
        if (!table && gap < 0.0f) {
            // Overlapping the line above: it goes right below it, shortened by the overlap.
            line.m_layout.pos.y = start;
            line.m_layout.siz.sy += gap;
            gap = 0.0f;
        } else if (!table && gap > 0.0f) {
            // Whole twips: the line moves down to where its rounded gap puts it.
            const float g = Ceil20(gap);
            const float shift = g - gap;
            if (shift > 0.0f) {
                line.m_layout.pos.y += shift;
                line.m_layout.siz.sy -= shift;
            }
            if (g > kLargestSpaceBefore) {
                gap = g;
            } else {
                spaceBefore = g;
                gap = 0.0f;
            }
        } else if (table && gap > 0.0f && gap <= kLargestSpaceBefore) {
            // A table takes no space before: a small gap is simply dropped.
            spaceBefore = gap;
            gap = 0.0f;
        }

        if (i == 0 && !firstBlock) out += CSectionWriter::writeLineShift(breakIndent, kColumnBreakHeight);

        nsPDFData::ELineMode mode = nsPDFData::emLineExact;
        float value = 0.0f;
        const float end = CSectionWriter::getLineEndPosWithModeValue(line, nextTop, h, mode, value, inColumns);
        reached = end;
        cursor = end;

        AppendSpacers(out, gap, spacerIndent, pageNumber);
        out += CSectionWriter::writeParagraph(left, right, line, relationships, job, pageMark && i == 0, pageNumber,
                                              mode, value, spaceBefore, noTableIndent, inColumns);
    }
    // A later column without any line still opens its column, so the next one lands in its own.
    if (lines.empty() && !firstBlock) {
        out += CSectionWriter::writeLineShift(breakIndent, kColumnBreakHeight);
        reached = top + kColumnBreakHeight;
    }
    return out;
}

std::wstring CBlockWriter::writeTextbox(CTextLine& line, float origin, float, CRelationshipList& relationships,
                                        const CWordJobState& job, int, int rotation) {
    return CSectionWriter::writeTextboxPara(line, origin, relationships, job, rotation);
}

// ---- lines ---------------------------------------------------------------------------------------

float CSectionWriter::getLineHeight(CTextLine& line, GetStringWidthFunc measure) {
    if (IsTable(line)) return line.m_layout.siz.sy;
    float best = -1.0f;
    for (CTextBase* element : line.m_lstWords) {
        if (element == nullptr || element->m_type != CTextBase::emWord) continue;
        auto& word = static_cast<CTextWord&>(*element);
        float w = 0.0f;
        float h = 0.0f;
        bool ok = MeasureHeight(measure, word.m_font, word.m_wstrText, w, h);
        if (!ok) {
            word.m_font.m_wstrName = kFallbackFont;
            ok = MeasureHeight(measure, word.m_font, word.m_wstrText, w, h);
        }
        if (ok && h > best) best = h;
    }
    return best;
}

float CSectionWriter::getLineMaxFontSize(const CTextLine& line) {
    float best = -1.0f;
    bool any = false;
    for (const CTextBase* element : line.m_lstWords) {
        const CTextWord* word = AsWord(element);
        if (word == nullptr) continue;
        if (!any || word->m_font.m_fSize > best) best = word->m_font.m_fSize;
        any = true;
    }
    return best;
}

float CSectionWriter::getLineEndPosWithModeValue(const CTextLine& line, float nextTop, float lineHeight,
                                                 nsPDFData::ELineMode& mode, float& value, bool inColumns) {
    const float y = line.m_layout.pos.y;
    if (IsTable(line)) {
        const float height = line.m_layout.siz.sy;
        mode = nsPDFData::emLineExact;
        value = lineHeight;
        float end = y + height;
        if (!inColumns)
            end = static_cast<float>(static_cast<double>(end) + static_cast<double>(height) * kTableAllowance);
        return end;
    }
    const float h = lineHeight > 0.0f && std::isfinite(lineHeight) ? lineHeight : kOneTwip;
    const float d = nextTop - y;
    // A next line at or above this one (an overlap) leaves no pitch to keep: the line keeps its own
    // height, and the next line is placed below it.
    if (d >= h || !(d > 0.0f)) {
        mode = nsPDFData::emLineExact;
        value = Ceil20(h);
        return y + value;
    }
    if (kProportionalFontShare * static_cast<double>(getLineMaxFontSize(line)) > static_cast<double>(d)) {
        mode = nsPDFData::emLineMultiple;
        value = Ceil20(d / h * kTwelfths);
        return y + value / kTwelfths * h;
    }
    mode = nsPDFData::emLineExact;
    value = Ceil20(d);
    return y + value;
}

std::wstring CSectionWriter::writeLineShift(float indent, float height) {
    std::wstring out = L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"";
    out += LineTwips(height);
    out += L"\" w:lineRule=\"exact\"/>\n\t\t\t<w:ind w:left=\"";
    out += ConvertLongToWstring(POUNDS_TO_T(indent), 10);
    out += L"\" w:right=\"0\"/>\n\t\t</w:pPr>\n\t\t<w:r>\n\t\t\t<w:br w:type=\"column\" /> \n\t\t</w:r>\n\t</w:p>";
    return out;
}

// ---- paragraphs and tables -----------------------------------------------------------------------

std::wstring CSectionWriter::writeParagraph(float left, float right, CTextLine& line, CRelationshipList& relationships,
                                            const CWordJobState& job,
                                            bool pageMark, int pageNumber, nsPDFData::ELineMode mode, float value,
                                            float spaceBefore, bool noTableIndent, bool inColumns) {
    if (IsTable(line)) {
        auto* table = dynamic_cast<nsPDFData::CLogicTable*>(&line);
        if (table == nullptr) return std::wstring();
        const std::vector<float>& rows = table->m_vecRowBounds;
        const std::vector<float>& cols = table->m_vecColBounds;
        CDocxTable builder(static_cast<int>(rows.size()) - 1, static_cast<int>(cols.size()) - 1);
        for (nsPDFData::CLogicUnitCell* cell : table->m_vecCells) {
            if (cell == nullptr || !builder.AcceptsCell(*cell)) continue;
            const nsPDFData::CUnitCellBorderAttributes& border = cell->m_attributes.m_borderAttr;
            const float cellLeft = cols[static_cast<size_t>(cell->m_startCell.m_iColNum - 1)] + border.m_fLeftWidth;
            const float cellTop = rows[static_cast<size_t>(cell->m_startCell.m_iRowNum - 1)] + border.m_fTopWidth;
            const float cellRight = cols[static_cast<size_t>(cell->m_endCell.m_iColNum)];
            const float cellBottom = rows[static_cast<size_t>(cell->m_endCell.m_iRowNum)];
            builder.SetLogicCellStrInVec(
                *cell,
                writeLogicUnitCell(cell, cellLeft, cellTop, cellRight, cellBottom, pageNumber, relationships, job),
                cols, rows);
        }
        // The indent is measured from the column (or cell) the table stands in, as the reader does.
        std::wstring out = builder.GetLogicTableStr(cols, noTableIndent, left);
        if (!inColumns)
            out += writeBlackSection(line.m_layout.siz.sy * static_cast<float>(kTableAllowance), 1, 0.0f, false,
                                     pageMark, pageNumber);
        return out;
    }

    std::vector<long> tabStops;
    const std::wstring runs = writeWords(left, right, pageMark, pageNumber, line, tabStops, relationships, job);

    std::wstring out;
    out.reserve(runs.size() + 320);
    out += L"\n\t<w:p>\n\t\t<w:pPr>";
    nsDocxWriter::AppendTabStops(out, tabStops);
    out += L"\n\t\t\t<w:spacing w:before=\"";
    out += spaceBefore > 0.0f ? Twips(spaceBefore) : std::wstring(L"0");
    out += L"\" w:after=\"0\" w:line=\"";
    out += LineTwips(value);
    out += mode == nsPDFData::emLineMultiple ? L"\" w:lineRule=\"auto\"/>" : L"\" w:lineRule=\"exact\"/>";
    out += L"\n\t\t\t<w:ind w:left=\"";
    out += Twips(line.m_layout.pos.x - left);
    out += L"\" w:right=\"0\"/>\n\t\t</w:pPr>";
    out += runs;
    out += L"\n\t</w:p>";
    return out;
}

std::wstring CSectionWriter::writeLogicUnitCell(nsPDFData::CLogicUnitCell* cell, float left, float top, float right,
                                                float bottom, int pageNumber, CRelationshipList& relationships,
                                                const CWordJobState& job) {
    if (cell == nullptr || cell->m_pContent == nullptr) return L"<w:p><w:pPr/></w:p>";
    float end = 0.0f;
    return CBlockWriter::writeBlock(*cell->m_pContent, left, top, right, bottom, end, 0.0f, true, relationships, job,
                                    false, pageNumber, false, false, false);
}

// ---- the line of a rotated text box --------------------------------------------------------------

std::wstring CSectionWriter::writeTextboxPara(CTextLine& line, float origin, CRelationshipList& relationships,
                                              const CWordJobState& job,
                                              int rotation) {
    // A line without words shows nothing; the text box closes its content on its own.
    if (!HasWords(line)) return std::wstring();

    std::wstring runs;
    const CTextWord* previous = nullptr;
    for (CTextBase* element : line.m_lstWords) {
        const CTextWord* word = AsWord(element);
        if (word == nullptr) continue;
        if (previous != nullptr) {
            const nsPDFData::CLayout& p = previous->m_layout;
            const nsPDFData::CLayout& w = word->m_layout;
            // The gap runs along the text: upwards at 90 degrees, downwards at 270.
            float gap = 0.0f;
            if (rotation == 90)
                gap = p.pos.y - (w.pos.y + w.siz.sy);
            else if (rotation == 270)
                gap = w.pos.y - (p.pos.y + p.siz.sy);
            else
                gap = w.pos.x - (p.pos.x + p.siz.sx);
            float measured = 0.0f;
            float unusedHeight = 0.0f;
            const bool ok =
                MeasureHeight(job.measure, previous->m_font, L" ", measured, unusedHeight) && measured > 0.0f;
            const float space = ok ? measured : kSpaceShareOfSize * previous->m_font.m_fSize;
            int count = 0;
            if (space > 0.0f && std::isfinite(gap)) {
                const float q = std::clamp(gap / space, -1.0e6f, 1.0e6f);
                count = static_cast<int>(q);
                // After a failed measurement any positive gap is worth one space.
                if (count <= 0 && (ok ? gap / measured > kHalfSpace : gap > 0.0f)) count = 1;
            } else if (gap > 0.0f) {
                count = 1;
            }
            CWordWriter::appendSpaceStr(runs, previous->m_font, count, previous, word, 100);
        }
        CWordWriter::appendWord(runs, *word, relationships, job, 100);
        previous = word;
    }

    const float h = getLineHeight(line, job.measure);
    const float extent = rotation == 90 || rotation == 270 ? line.m_layout.siz.sx : line.m_layout.siz.sy;
    // Unmeasurable text, or a line without extent, is spaced as a single line.
    const float value = h > 0.0f && extent > 0.0f && std::isfinite(h) && std::isfinite(extent)
                            ? extent / h * kTwelfths
                            : kTwelfths;

    std::wstring out;
    out.reserve(runs.size() + 240);
    out += L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"";
    out += LineTwips(value);
    out += L"\" w:lineRule=\"auto\"/>\n\t\t\t<w:ind w:left=\"";
    out += Twips(line.m_layout.pos.y - origin);
    out += L"\" w:right=\"0\"/>\n\t\t</w:pPr>";
    out += runs;
    out += L"\n\t</w:p>";
    return out;
}

}  // namespace nsDocxWriterOld
