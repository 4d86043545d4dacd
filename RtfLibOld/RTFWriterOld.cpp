/*
 * Turns analysed pages into RTF in which lines keep their vertical place. After initConvert,
 * writePage builds the drawn objects and text boxes, then walks flows, blocks, lines and words,
 * and hands the page string to m_pConvert; writeRTFFile writes the document and releases the
 * helpers. Three members link the steps of the walk: m_pNextLine is the element below the current
 * one and bounds its height, m_fErrorValue carries fractions lost in twips to the next distance,
 * and m_fFlowBottom tracks how far columns reach down. The order of calls therefore matters, and
 * the index lookups need initConvert first.
 */
#include "RtfLibOld/RTFWriterOld.h"

#include <algorithm>
#include <cmath>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "RtfLib/RTFConvert.h"
#include "RtfLib/RTFPageParts.h"
#include "RtfLib/RTFTextHelper.h"
#include "RtfLibOld/RTFCreateOld.h"
#include "RtfLibOld/RTFGraphicsOld.h"
#include "RtfLibOld/RTFImageOld.h"
#include "RtfLibOld/RTFTableOld.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {
// 14 twips, or 0.7 point: a paragraph that takes almost no height, for places where a table or the
// drawn objects need one after them.
const char kThinParagraph[] = "\\pard\\sl-14\\slmult0\\par";

float Top(const CTextBase& e) { return e.m_layout.pos.y; }
float Left(const CTextBase& e) { return e.m_layout.pos.x; }
float Right(const CTextBase& e) { return e.m_layout.pos.x + e.m_layout.siz.sx; }
}  // namespace

CRTFWriterOld::CRTFWriterOld() = default;
CRTFWriterOld::~CRTFWriterOld() = default;

void CRTFWriterOld::Release()
{
    m_pConvert.reset();
    m_pCreate.reset();
    m_pGraphics.reset();
    m_pImage.reset();
}

void CRTFWriterOld::initConvert(int, const std::wstring& destPath, const std::wstring&, const std::wstring&,
                                GetStringWidthFunc measure)
{
    Release();
    m_pConvert = std::make_unique<RTFConvert>(false);
    m_pConvert->SetConvertFileName(destPath);
    m_fPageHeight = m_fPageWidth = 0.0f;
    m_bFlowMultiColumn = false;
    m_iPageNum = 0;
    m_fFlowBottom = m_fErrorValue = 0.0f;
    m_pNextLine = nullptr;
    // May be null; word sizes then come from the layout.
    m_pGetStringWidth = measure;
}

// The folder is ignored, as the path was set in initConvert. Release runs whether or not writing
// worked, so a second call returns false and later pages are skipped until initConvert.
bool CRTFWriterOld::writeRTFFile(const std::wstring&)
{
    const bool ok = m_pConvert != nullptr && m_pConvert->WriteInFile();
    Release();
    return ok;
}

int CRTFWriterOld::GetFontTblIndex(const std::wstring& name) { return m_pConvert->FontNumber(name); }

int CRTFWriterOld::GetColorTblIndex(double r, double g, double b, bool scale)
{
    return m_pConvert->ColorPosition(r, g, b, scale);
}

bool CRTFWriterOld::GetStringWidth(const nsPDFData::CTextWord& word, bool space, float& width, float& height) const
{
    width = height = 0.0f;
    if (m_pGetStringWidth == nullptr) return false;
    return m_pGetStringWidth(space ? std::wstring(L" ") : word.m_wstrText, word.m_font.m_wstrName, word.m_font.m_fSize,
                             word.m_font.m_bBold, word.m_font.m_bItalic, width, height);
}

// A section with lines A and B followed by a table T yields A, B, T. A line yields itself, so a
// bare line can stand in for a block. The pointers are borrowed from the page, and callers compare
// them to find the last element of a block.
CRTFWriterOld::Elements CRTFWriterOld::Children(const CTextLine& element)
{
    Elements out;
    if (element.m_type == CTextBase::emLine) {
        out.push_back(&element);
        return out;
    }
    for (const CTextBase* child : element.m_lstChildren) {
        if (child == nullptr) continue;
        if (child->m_type == CTextBase::emLine || child->m_type == CTextBase::emTable) {
            out.push_back(child);
        } else if (child->m_type == CTextBase::emSection || child->m_type == CTextBase::emBlock) {
            // Paragraphs and nested blocks are read as the lines they hold.
            const Elements inner = Children(*static_cast<const CTextLine*>(child));
            out.insert(out.end(), inner.begin(), inner.end());
        }
    }
    return out;
}

void CRTFWriterOld::writePage(const nsPDFData::CTextPage& page, int position)
{
    if (m_pConvert == nullptr) return;
    m_fPageHeight = page.m_layout.siz.sy;
    m_fPageWidth = page.m_layout.siz.sx;
    m_iPageNum = position;
    m_pNextLine = nullptr;
    // A new builder per page keeps a pending remainder or last word position from reaching the
    // next page.
    m_pCreate = std::make_unique<RTFCreateOld>();
    if (m_iPageNum == 1)
        m_pConvert->SetPagerInfoStr(m_pCreate->CreatePaperInfoStr(page.m_layout.siz.sx, page.m_layout.siz.sy));

    auto graphics = [this]() -> RTFGraphicsOld& {
        if (!m_pGraphics) m_pGraphics = std::make_unique<RTFGraphicsOld>(m_ids);
        return *m_pGraphics;
    };
    std::string shapes;
    if (!page.m_vecGraphics.empty()) shapes = graphics().GetPageGraphicsElements(page.m_vecGraphics);
    const int graphicCount = static_cast<int>(page.m_vecGraphics.size());
    std::string images;
    if (!page.m_lstImages.empty()) {
        if (!m_pImage) m_pImage = std::make_unique<RTFImageOld>();
        images = PictureFrames(page, graphics(), *m_pImage);
    }
    const int imageCount = static_cast<int>(page.m_lstImages.size());
    std::string boxes;
    int j = 0;
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr) continue;
        const nsPDFData::CLayout& r = box->m_layout;
        std::string content;
        const CTextBase* c = box->m_pContent;
        if (c != nullptr && (c->m_type == CTextBase::emBlock || c->m_type == CTextBase::emSection)) {
            const auto& block = *static_cast<const CTextLine*>(c);
            const float rightGap = r.siz.sx - Right(block);
            // The box is walked as a lone flow, so its last line has nothing after it and measures
            // down to the box's lower edge.
            content = GetPdfTextLinesStr(block, nullptr, 1, 0, r.pos.y, r.pos.x, rightGap, 0, false,
                                         r.pos.y + r.siz.sy);
        } else if (c != nullptr && c->m_type == CTextBase::emTable) {
            int height = 0;
            content = GetPDFTextTableStr(*static_cast<const nsPDFData::CLogicTable*>(c), true, r.pos.x, r.pos.y, height);
        } else if (c != nullptr && c->m_type == CTextBase::emLine) {
            content = GetTextBoxContentStr(*static_cast<const CTextLine*>(c), *box);
        }
        // With 3 graphics and 2 pictures the first box gets number 5 and the second 6; null boxes
        // use up no number.
        boxes += graphics().GetImageFrameStr(r.pos.x, r.pos.y, r.pos.x + r.siz.sx, r.pos.y + r.siz.sy, content,
                                             box->m_iRotation > 0, box->m_iRotation, graphicCount + imageCount + j);
        ++j;
    }

    std::string pageStr;
    if (!HasFlows(page)) {
        pageStr = m_pCreate->CreateSectStr(m_iPageNum, page.m_layout.siz.sx, page.m_layout.siz.sy);
        if (shapes.empty() && images.empty() && boxes.empty())
            pageStr += "\\pard\\par";
        else
            pageStr += shapes + images + boxes;
    } else {
        pageStr = GetPdfTextFlowsStr(page);
        InsertAfterBreak(pageStr, m_iPageNum, shapes + images + boxes + kThinParagraph);
    }
    // The next page starts at its own top, so this page's lost fractions must not shift it.
    m_fErrorValue = 0.0f;
    m_pConvert->SetContentStr(pageStr);
    m_pCreate.reset();
}

std::string CRTFWriterOld::GetPdfTextFlowsStr(const nsPDFData::CTextPage& page)
{
    std::vector<const CTextLine*> flows;
    for (const CTextBase* t : page.m_lstTexts)
        if (t != nullptr && t->m_type == CTextBase::emFlow) flows.push_back(static_cast<const CTextLine*>(t));
    const int count = static_cast<int>(flows.size());
    std::string out;
    for (int i = 0; i < count; ++i) {
        // The first flow opens the page's section; later ones add a section without a page break,
        // so that the column layout can change within the page.
        out += i == 0 ? m_pCreate->CreateSectStr(m_iPageNum, page.m_layout.siz.sx, page.m_layout.siz.sy)
                      : std::string("\\sect\\sectd\\sbknone");
        out += GetPdfTextBlocksStr(*flows[i], i + 1 < count ? flows[i + 1] : nullptr, count, i);
    }
    return out;
}

std::string CRTFWriterOld::GetPdfTextBlocksStr(const CTextLine& flow, const CTextBase* nextFlow, int flowCount,
                                               int flowIndex)
{
    m_fFlowBottom = flow.m_layout.pos.y + flow.m_layout.siz.sy;
    std::vector<const CTextLine*> blocks;
    for (const CTextBase* b : flow.m_lstChildren)
        if (b != nullptr && b->m_type != CTextBase::emWord && b->m_type != CTextBase::emTable)
            blocks.push_back(static_cast<const CTextLine*>(b));
    const int n = static_cast<int>(blocks.size());
    // Reads the column state the previous flow left, so it has to run before m_bFlowMultiColumn is
    // set anew.
    std::string out = RTFTextHelper::GetResetColumnAttributeStr(m_iPageNum, n, m_bFlowMultiColumn, m_fPageWidth);
    std::string columns;
    m_bFlowMultiColumn = RTFTextHelper::HasMultiColumns(n, columns);
    const bool multi = m_bFlowMultiColumn;
    // The first flow measures from the page top; a later one starts at its own top because the
    // space down to it is left to the flow before.
    const float startY = (flowCount == 1 || flowIndex == 0) ? 0.0f : Top(flow);
    std::string body;
    for (int c = 1; c <= n; ++c) {
        const CTextLine& block = *blocks[c - 1];
        // Column widths add up to the page width. On a 600-point page with blocks from 50 to 250
        // and from 320 to 550, column 1 gets 50 + 200 + 70 = 320 and column 2 gets 230 + 50 = 280.
        const float rightGap = (c < n ? Left(*blocks[c]) : m_fPageWidth) - Right(block);
        const float leftGap = c == 1 ? Left(block) : 0.0f;
        if (multi) columns += m_pCreate->CreateColumnsStr(c, leftGap + block.m_layout.siz.sx + rightGap, false, 0.0f);
        const float x0 = multi && c > 1 ? Left(block) : 0.0f;
        body += GetPdfTextLinesStr(block, nextFlow, flowCount, flowIndex, startY, x0, rightGap, c, false, m_fPageHeight);
        if (multi && c < n) body += "\\column";
    }
    std::string tail;
    // GetSurplusLines writes nothing below a column's last element, so the gap to the next flow is
    // made up here in a one-column section. With no carried error, 300 down to 325.5 gives two
    // ten-point spacers and one of 5.5.
    if (multi && m_pNextLine != nullptr) {
        const float gap = Top(*m_pNextLine) - m_fFlowBottom;
        if (std::isfinite(gap) && std::trunc(gap) > 0.0f) {
            tail = "\\sect\\sectd\\sbknone\\cols1\\colno1\\colw" + std::to_string(POUNDS_TO_T(m_fPageWidth));
            tail += m_pCreate->CreateGapLinesStr(gap, true, m_fErrorValue, false);
            m_fErrorValue = RTFCreateOld::GetErrorValue(PoundToTi(gap), gap);
        }
    }
    m_fFlowBottom = 0.0f;
    return out + columns + body + tail;
}

std::string CRTFWriterOld::GetPdfTextLinesStr(const CTextLine& block, const CTextBase* following, int flowCount,
                                              int flowIndex, float startY, float x0, float rightGap, int column,
                                              bool inTable, float bottom)
{
    const Elements children = Children(block);
    std::string out;
    for (size_t i = 0; i < children.size(); ++i) {
        const CTextBase& child = *children[i];
        // The last child looks to the following flow, or to nothing in the final flow, where
        // bottom takes its place.
        if (i + 1 < children.size())
            m_pNextLine = children[i + 1];
        else
            m_pNextLine = flowIndex + 1 == flowCount ? nullptr : following;
        const float distance = (m_pNextLine != nullptr ? Top(*m_pNextLine) : bottom) - Top(child);
        if (i == 0) {
            out += m_pCreate->CreateEmptyLinesStr(Top(child), startY, m_fErrorValue, inTable);
            m_fErrorValue = RTFCreateOld::GetErrorValue(startY, Top(child));
        }
        if (child.m_type == CTextBase::emTable) {
            const auto& table = static_cast<const nsPDFData::CLogicTable&>(child);
            // Table rows take no space before, so a pending remainder is written out first.
            out += m_pCreate->CreateBeforeTblSurplusLines();
            // Cells are walked by this same method, which overwrites m_pNextLine, so it is saved
            // and put back.
            const CTextBase* next = m_pNextLine;
            int height = 0;
            out += GetPDFTextTableStr(table, false, 0.0f, 0.0f, height);
            m_pNextLine = next;
            if (next != nullptr)
                out += GetSurplusLines(next, false, distance, static_cast<float>(height) + table.m_layout.siz.sy, table,
                                       block, false);
            else
                out += kThinParagraph;
            continue;
        }
        out += GetPdfCurrentLineStr(static_cast<const CTextLine&>(child), block, distance, x0, rightGap, column,
                                    inTable);
    }
    return out;
}

std::string CRTFWriterOld::GetSurplusLines(const CTextBase* next, bool useDistance, float distance, float used,
                                           const CTextBase& element, const CTextLine& block, bool inTable)
{
    if (next == nullptr) return std::string();
    // A line with multiple spacing already fills the whole distance, which leaves nothing for
    // spacers.
    if (useDistance) used = distance;
    // In columns the space below the last element is held back, and the lowest foot is kept for
    // the tail that GetPdfTextBlocksStr writes. An element at 100 that uses 12 raises it to at
    // least 112.
    if (m_bFlowMultiColumn) {
        const Elements children = Children(block);
        if (!children.empty() && children.back() == &element) {
            m_fFlowBottom = std::max(m_fFlowBottom, Top(element) + used);
            return std::string();
        }
    }
    const std::string out = m_pCreate->CreateSurPlusEmptyLineStr(Top(element), distance, used, m_fErrorValue, inTable);
    m_fErrorValue = RTFCreateOld::GetErrorValue(Top(element) + used, Top(element) + distance);
    return out;
}

std::string CRTFWriterOld::GetPdfCurrentLineStr(const CTextLine& line, const CTextLine& block, float distance,
                                                float x0, float rightGap, int column, bool inTable)
{
    const LineWords words = GetPdfCurrentLineWordsStr(line, x0, x0);
    bool multiple = false;
    // The carried fraction is added before truncation and renewed afterwards, so rounding does not
    // build up down the page.
    const float spacing =
        RTFTextHelper::GetLineRangeValue(distance, words.tallest, words.tallestSize, multiple) + m_fErrorValue;
    // The line may spread into part of the free space at its right: 200 points wide with 50 free
    // gives 235 outside a table. The character scale comes from setting the needed width against
    // this.
    const float available = inTable ? 0.8f * rightGap + block.m_layout.siz.sx : 0.7f * rightGap + line.m_layout.siz.sx;
    const int scale = RTFTextHelper::GetLineZoomPercent(words.needed, available);
    float indent = Left(line);
    // Later columns begin at their block's left edge, so the indent drops that part.
    if (m_bFlowMultiColumn && column != 1) indent = Left(line) - Left(block);
    std::string out = m_pCreate->CreateCurrentLineInfo(multiple, spacing, indent, scale, inTable ? x0 : 0.0f, inTable);
    m_fErrorValue = RTFCreateOld::GetErrorValue(PoundToTi(spacing), spacing);
    out += words.runs;
    const Elements children = Children(block);
    // \cell ends the last paragraph of a cell; a \par here would add an empty line.
    const bool lastInCell = inTable && !children.empty() && children.back() == &line;
    if (!lastInCell) {
        out += "\\par";
        out += GetSurplusLines(m_pNextLine, multiple, distance, spacing, line, block, inTable);
    }
    m_pCreate->RealseStructTextAttri();
    return out;
}

CRTFWriterOld::LineWords CRTFWriterOld::GetPdfCurrentLineWordsStr(const CTextLine& line, float startX, float x0)
{
    LineWords out;
    int count = 0;
    for (const CTextBase* w : line.m_lstWords)
        if (w != nullptr && w->m_type == CTextBase::emWord) ++count;
    const nsPDFData::CTextWord* previous = nullptr;
    for (const CTextBase* w : line.m_lstWords) {
        if (w == nullptr || w->m_type != CTextBase::emWord) continue;
        const auto& word = *static_cast<const nsPDFData::CTextWord*>(w);
        float width = 0.0f, height = 0.0f;
        // The blank before a word is measured in the font of the word before it; the first word
        // stands in for its own predecessor.
        out.runs += GetTextWordStr(count, out.needed, width, height, x0, word, previous ? *previous : word);
        if (previous == nullptr) out.firstOffset = Left(word) - startX;
        if (height > out.tallest) {
            out.tallest = height;
            out.tallestSize = word.m_font.m_fSize;
        }
        previous = &word;
    }
    return out;
}

std::string CRTFWriterOld::GetTextWordStr(int wordCount, float& needed, float& width, float& height, float x0,
                                          const nsPDFData::CTextWord& w, const nsPDFData::CTextWord& previous)
{
    RtfRun run = WordRun(w, wordCount, *m_pConvert);
    if (!GetStringWidth(w, false, width, height)) {
        width = w.m_layout.siz.sx;
        height = w.m_layout.siz.sy;
    }
    float spaceWidth = 0.0f, spaceHeight = 0.0f;
    if (!GetStringWidth(previous, true, spaceWidth, spaceHeight)) spaceWidth = 0.0f;
    run.x = Left(w);
    // The gap to the next word is judged by page positions, hence the layout width; the measured
    // width counts toward needed alone.
    run.width = w.m_layout.siz.sx;
    run.spaceWidth = spaceWidth;
    float gap = 0.0f;
    run.gap = &gap;
    run.xOrigin = x0;
    std::string out = m_pCreate->CreateTextStr(run);
    // gap is filled in through run.gap while the run is built, so it can't be added earlier. A
    // word 40 wide after a gap of 5 adds 45.
    needed += width + gap;
    return out;
}

std::string CRTFWriterOld::GetTextBoxContentStr(const CTextLine& line, const nsPDFData::CTextBox& box)
{
    const nsPDFData::CLayout& r = box.m_layout;
    LineWords words = GetPdfCurrentLineWordsStr(line, r.pos.x, r.pos.x);
    words.needed += words.firstOffset;
    std::string out = m_pCreate->CreateEmptyLinesStr(Top(line), r.pos.y, 0.0f, false);
    // Kept local so that a box neither takes nor changes the fraction carried by the page text.
    const float err = RTFCreateOld::GetErrorValue(r.pos.y, Top(line));
    bool multiple = false;
    const float spacing = RTFTextHelper::GetLineRangeValue(r.siz.sy, words.tallest, words.tallestSize, multiple) + err;
    const float available = 0.8f * (r.siz.sx - line.m_layout.siz.sx) + line.m_layout.siz.sx;
    const int scale = RTFTextHelper::GetLineZoomPercent(words.needed, available);
    out += m_pCreate->CreateCurrentLineInfo(multiple, spacing, Left(line) - r.pos.x, scale, 0.0f, false);
    out += words.runs;
    out += "\\par";
    m_pCreate->RealseStructTextAttri();
    return out;
}

std::string CRTFWriterOld::GetPDFTextTableStr(const nsPDFData::CLogicTable& table, bool positioned, float xOffset,
                                              float yOffset, int& height)
{
    RTFTableOld builder;
    builder.GetTableAllRowsStr(table, yOffset, positioned);
    const auto& rows = table.m_vecRowBounds;
    const auto& cols = table.m_vecColBounds;
    for (const nsPDFData::CLogicUnitCell* cell : table.m_vecCells) {
        if (cell == nullptr) continue;
        const auto& b = cell->m_attributes.m_borderAttr;
        const auto& fill = cell->m_attributes.m_fillAttr.m_fillColor;
        const RTFTable::CellColors colors = CellColors(*cell, *m_pConvert);
        std::string text;
        const int r1 = cell->m_startCell.m_iRowNum, c1 = cell->m_startCell.m_iColNum;
        const int r2 = cell->m_endCell.m_iRowNum, c2 = cell->m_endCell.m_iColNum;
        // Rows and columns count from 1, and their bounds include both outer edges. With row
        // bounds 100, 120, 150 a cell over rows 1 and 2 runs from 100 to 150. A cell outside the
        // grid is still written, without text.
        const bool inGrid = r1 >= 1 && c1 >= 1 && r2 >= r1 && c2 >= c1 && static_cast<size_t>(r2) < rows.size() &&
                            static_cast<size_t>(c2) < cols.size();
        if (cell->m_pContent != nullptr && inGrid) {
            const CTextLine& content = *cell->m_pContent;
            // Text starts below the top border; the cell is walked as a lone flow ending at its
            // lower bound.
            const float startY = rows[r1 - 1] + b.m_fTopWidth;
            const float x0 = cols[c1 - 1];
            const float rightGap = cols[c2] - cols[c1 - 1] - content.m_layout.siz.sx;
            text = GetPdfTextLinesStr(content, nullptr, 1, 0, startY, x0, rightGap, 1, true, rows[r2]);
            // Tells the caller how much to add to the table's layout height, truncated to whole
            // points, and 0 if not finite.
            height = std::isfinite(b.m_fTopWidth) ? static_cast<int>(b.m_fTopWidth) : 0;
        }
        builder.GetLogicCellStr(*cell, cols, text, colors, fill.a, xOffset);
    }
    const int columns = cols.size() >= 2 ? static_cast<int>(cols.size()) - 1 : 0;
    return builder.GetTableStr(columns);
}
