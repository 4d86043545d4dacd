/*
 * Writes a document page by page: initConvert creates the converter, writePage adds one page's
 * text to it, and writeRTFFile has the file written and lets everything go. Within a page, the
 * floating objects are rendered first, then the text tree is followed from flows through blocks,
 * sections and lines down to words. Tables branch off on the way, and their cells lead back into
 * the section and line methods. Fonts and colours are registered in the converter as words and
 * cells are formatted, while the paragraph builder m_pCreate lives for a single page.
 */
#include "RtfLib/RTFWriter.h"

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "RtfLib/RTFConvert.h"
#include "RtfLib/RTFCreate.h"
#include "RtfLib/RTFGraphics.h"
#include "RtfLib/RTFImage.h"
#include "RtfLib/RTFPageParts.h"
#include "RtfLib/RTFTable.h"
#include "RtfLib/RTFTextHelper.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

CRTFWriter::CRTFWriter() = default;
CRTFWriter::~CRTFWriter() = default;

// Runs before a new document and after writing one, so a writer object can be used again. Until
// the next initConvert, writePage does nothing.
void CRTFWriter::Release()
{
    m_pConvert.reset();
    m_pCreate.reset();
    m_pGraphics.reset();
    m_pImage.reset();
}

// Of the arguments just the destination path is used. Page number and column flag are reset so
// that nothing from an earlier document affects the first page of this one.
void CRTFWriter::initConvert(int, const std::wstring& destPath, const std::wstring&, const std::wstring&,
                             GetStringWidthFunc)
{
    Release();
    m_pConvert = std::make_unique<RTFConvert>(true);
    m_pConvert->SetConvertFileName(destPath);
    m_fPageWidth = 0.0f;
    m_iPageNum = 0;
    m_bFlowMultiColumn = false;
}

// The path argument is ignored, because the converter got its file name in initConvert. Everything
// is released whether or not writing succeeded, so a second call returns false.
bool CRTFWriter::writeRTFFile(const std::wstring&)
{
    const bool ok = m_pConvert != nullptr && m_pConvert->WriteInFile();
    Release();
    return ok;
}

// Needs a live converter, so it can be called between initConvert and writeRTFFile.
int CRTFWriter::GetFontTblIndex(const std::wstring& name) { return m_pConvert->FontNumber(name); }

int CRTFWriter::GetColorTblIndex(double r, double g, double b, bool scale)
{
    return m_pConvert->ColorPosition(r, g, b, scale);
}

// The position is the page number counted from 1. Page 1 also supplies the paper size for the
// whole document, so a document whose numbering starts elsewhere gets no paper information from
// here.
void CRTFWriter::writePage(const nsPDFData::CTextPage& page, int position)
{
    if (m_pConvert == nullptr) return;
    m_fPageWidth = page.m_layout.siz.sx;
    m_iPageNum = position;
    // Must exist before text boxes and flows are rendered, since their lines and words are
    // formatted through it; it is dropped again at the end of the page.
    m_pCreate = std::make_unique<RTFCreate>();
    if (m_iPageNum == 1)
        m_pConvert->SetPagerInfoStr(m_pCreate->CreatePaperInfoStr(page.m_layout.siz.sx, page.m_layout.siz.sy));

    std::string graphics;
    if (!page.m_vecGraphics.empty()) {
        // Created at first need and kept for later pages until Release.
        if (!m_pGraphics) m_pGraphics = std::make_unique<RTFGraphics>(m_ids);
        graphics = m_pGraphics->GetPageGraphicsElements(page.m_vecGraphics);
    }
    const int graphicCount = static_cast<int>(page.m_vecGraphics.size());
    std::string images;
    if (!page.m_lstImages.empty()) {
        if (!m_pGraphics) m_pGraphics = std::make_unique<RTFGraphics>(m_ids);
        if (!m_pImage) m_pImage = std::make_unique<RTFImage>();
        images = PictureFrames(page, *m_pGraphics, *m_pImage);
    }
    // Null images are included in this count although PictureFrames skips them when numbering, so
    // box numbers still start above the last picture's.
    const int imageCount = static_cast<int>(page.m_lstImages.size());
    std::string boxes;
    int j = 0;
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr) continue;
        // Rendered ahead of the flows, so fonts and colours used in boxes are registered before
        // those of the running text.
        const std::string content = TextBoxContentStr(box->m_pContent);
        if (!m_pGraphics) m_pGraphics = std::make_unique<RTFGraphics>(m_ids);
        const nsPDFData::CLayout& r = box->m_layout;
        // Stacking numbers continue across the three kinds of object: with 2 graphics and 3
        // images, the first box gets 5.
        boxes += m_pGraphics->GetImageFrameStr(r.pos.x, r.pos.y, r.pos.x + r.siz.sx, r.pos.y + r.siz.sy, content,
                                               box->m_iRotation > 0, box->m_iRotation, graphicCount + imageCount + j);
        ++j;
    }

    std::string pageStr;
    // Without a flow nothing else would open the page's section, so it is opened here. A page with
    // no content at all gets one empty paragraph to stand for it.
    if (!HasFlows(page)) {
        pageStr = m_pCreate->CreateSectStr(m_iPageNum, page.m_layout.siz.sx, page.m_layout.siz.sy);
        if (graphics.empty() && images.empty() && boxes.empty())
            pageStr += "\\pard\\par";
        else
            pageStr += graphics + images + boxes;
    } else {
        pageStr = GetPdfTextFlowsStr(page);
        // The flows have already written the section break, so the floating objects are placed
        // behind it to belong to this page and not to the one before.
        InsertAfterBreak(pageStr, m_iPageNum, graphics + images + boxes);
    }
    m_pConvert->SetContentStr(pageStr);
    m_pCreate.reset();
}

// The node's type decides the cast, so m_type must match the real class. Content is rendered as
// positioned, which makes tables inside it relative to their own corner.
std::string CRTFWriter::TextBoxContentStr(const CTextBase* content)
{
    if (content == nullptr) return std::string();
    switch (content->m_type) {
        case CTextBase::emBlock:
            return GetPdfTextSectionsStr(*static_cast<const CTextLine*>(content), false, true);
        case CTextBase::emSection:
            return GetPdfTextLinesStr(*static_cast<const CTextLine*>(content), false, true, true);
        case CTextBase::emLine: {
            // A box of one line still holds text: it gets a plain paragraph rather than an empty frame.
            const auto& line = *static_cast<const CTextLine*>(content);
            return "\\pard " + GetPdfCurrentLineStr(line) + "\\par";
        }
        case CTextBase::emTable: {
            const auto& table = *static_cast<const nsPDFData::CLogicTable*>(content);
            // The frame already places the box on the page, so the table's own position is
            // subtracted; "\pard" then leaves the table's paragraph settings.
            return GetPDFTextTableStr(table, true, table.m_layout.pos.x, table.m_layout.pos.y) + "\\pard";
        }
        default: return std::string();
    }
}

std::string CRTFWriter::ChildTableStr(const CTextBase& table, bool positioned)
{
    // In a frame, a table at x 72 whose first column ends at 172 gets a right edge of 100. In
    // running text the offset is 0 and page coordinates are kept.
    const float x = positioned ? table.m_layout.pos.x : 0.0f;
    const float y = positioned ? table.m_layout.pos.y : 0.0f;
    return GetPDFTextTableStr(static_cast<const nsPDFData::CLogicTable&>(table), positioned, x, y) + "\\pard";
}

std::string CRTFWriter::BlankStr(const CTextLine& e, bool inTable)
{
    return m_pCreate->CreateEmptyLineStr(e.m_fSpaceBefore, e.m_fSpaceAfter, e.m_fLeftIndent, e.m_fRightIndent,
                                         e.m_fFirstLineIndent, e.m_fLineSpacing, e.m_lineMode, inTable);
}

namespace {

// True when the first thing a flow writes is a table: its first child, followed down through blocks and sections.
bool OpensWithTable(const CTextLine& flow)
{
    const CTextBase* node = &flow;
    while (node != nullptr && node->m_type != CTextBase::emTable) {
        if (node->m_type != CTextBase::emFlow && node->m_type != CTextBase::emBlock &&
            node->m_type != CTextBase::emSection)
            return false;
        const auto& children = static_cast<const CTextLine*>(node)->m_lstChildren;
        // If no child is found, node stays null, so an empty container ends the loop with false.
        node = nullptr;
        for (const CTextBase* child : children)
            if (child != nullptr) {
                node = child;
                break;
            }
    }
    return node != nullptr;
}

// A page break whose section opens with a table row is dropped by LibreOffice's reader, which then runs
// the pages together; a paragraph one point high before the table keeps the break.
const char kParagraphBeforeTable[] = "\\pard\\sl-20\\slmult0\\fs2\\par";

}  // namespace

std::string CRTFWriter::GetPdfTextFlowsStr(const nsPDFData::CTextPage& page)
{
    std::string out;
    bool first = true;
    for (const CTextBase* t : page.m_lstTexts) {
        if (t == nullptr || t->m_type != CTextBase::emFlow) continue;
        const auto& flow = *static_cast<const CTextLine*>(t);
        // The first flow carries the page's break; later flows open a new section with \sbknone,
        // which changes the column layout without starting a new page.
        out += first ? m_pCreate->CreateSectStr(m_iPageNum, page.m_layout.siz.sx, page.m_layout.siz.sy)
                     : std::string("\\sect\\sectd\\sbknone");
        // Page 1 follows no other page, so it has no break to protect.
        const bool pageOpensWithTable = first && m_iPageNum >= 2 && !flow.m_bBlank && OpensWithTable(flow);
        first = false;
        // A blank flow leaves m_bFlowMultiColumn alone, so a column reset that is still due falls
        // to the next flow with blocks.
        out += flow.m_bBlank ? BlankStr(flow, false) : GetPdfTextBlocksStr(flow, pageOpensWithTable);
    }
    return out;
}

std::string CRTFWriter::GetPdfTextBlocksStr(const CTextLine& flow, bool pageOpensWithTable)
{
    int n = 0;
    for (const CTextBase* b : flow.m_lstChildren)
        if (b != nullptr) ++n;
    // Has to come before the flag is set again below: it reads the flag the previous flow left, to
    // tell whether columns must be switched back to one.
    std::string out = RTFTextHelper::GetResetColumnAttributeStr(m_iPageNum, n, m_bFlowMultiColumn, m_fPageWidth);
    std::string columns;
    m_bFlowMultiColumn = RTFTextHelper::HasMultiColumns(n, columns);
    std::string body;
    int c = 1;
    float prevRight = 0.0f;
    for (const CTextBase* b : flow.m_lstChildren) {
        if (b == nullptr) continue;
        // The last argument is the gap to the column before. A block at x 72 and 200 wide ends at
        // 272, so a next block at 300 gets 28; the first block gets its distance from the page's
        // left edge.
        if (m_bFlowMultiColumn)
            columns += m_pCreate->CreateColumnsStr(c, b->m_layout.siz.sx, true, b->m_layout.pos.x - prevRight);
        // A carried block's break stands inside the previous block's last paragraph.
        const bool carried = b->m_type == CTextBase::emBlock && static_cast<const CTextLine*>(b)->m_bColumnCarried;
        if (m_bFlowMultiColumn && c > 1 && !carried) body += "\\column";
        if (b->m_type == CTextBase::emBlock || b->m_type == CTextBase::emFlow) {
            body += GetPdfTextSectionsStr(*static_cast<const CTextLine*>(b), false, false);
        } else if (b->m_type == CTextBase::emSection) {
            body += GetPdfTextLinesStr(*static_cast<const CTextLine*>(b), false, true, false);
        }
        prevRight = b->m_layout.pos.x + b->m_layout.siz.sx;
        ++c;
    }
    // Column settings belong to the section and must stand before its first paragraph, so they are
    // collected apart from the body and joined here.
    return out + columns + (pageOpensWithTable ? kParagraphBeforeTable : "") + body;
}

std::string CRTFWriter::GetPdfTextSectionsStr(const CTextLine& block, bool inTable, bool positioned)
{
    std::string out;
    size_t i = 0;
    const size_t count = block.m_lstChildren.size();
    for (const CTextBase* child : block.m_lstChildren) {
        ++i;
        if (child == nullptr) continue;
        // Tells whether this is the final entry of the list; inside a cell that paragraph is
        // treated differently.
        const bool last = i == count;
        if (child->m_type == CTextBase::emTable) {
            out += ChildTableStr(*child, positioned);
            continue;
        }
        const auto& section = *static_cast<const CTextLine*>(child);
        if (section.m_bBlank) {
            out += BlankStr(section, inTable);
        } else if (section.m_type == CTextBase::emLine) {
            std::string para = (inTable ? "\\pard\\intbl " : "\\pard ") + GetPdfCurrentLineStr(section);
            // In a cell the last paragraph stays without an end mark, because the "\cell" that
            // RTFTable appends ends it; another "\par" would add an empty line.
            out += inTable && last ? para : RTFCreate::CreateParagraphInfoEndFlagWithParaStr(para);
        } else {
            out += GetPdfTextLinesStr(section, inTable, last, positioned);
        }
    }
    return out;
}

std::string CRTFWriter::GetPdfTextLinesStr(const CTextLine& s, bool inTable, bool last, bool positioned)
{
    // Paragraph settings are written once, ahead of the lines, and apply to the whole section.
    std::string out = m_pCreate->CreateParagraphInfoStrWithoutEndParFlag(
        s.m_fSpaceBefore, s.m_fSpaceAfter, s.m_fLeftIndent, s.m_fRightIndent, s.m_fFirstLineIndent, s.m_fLineSpacing,
        s.m_lineMode, inTable);
    size_t i = 0;
    const size_t count = s.m_lstChildren.size();
    for (const CTextBase* child : s.m_lstChildren) {
        ++i;
        if (child == nullptr) continue;
        if (child->m_type == CTextBase::emTable) {
            out += ChildTableStr(*child, positioned);
            continue;
        }
        const auto& line = *static_cast<const CTextLine*>(child);
        // A paragraph the column cut runs on in the next column: the break stands inside it.
        if (line.m_bColumnBreakBefore && !inTable) out += "\\column ";
        out += GetPdfCurrentLineStr(line);
        // Outside a table the lines run together as one paragraph, so a section of three lines
        // gets one "\par". In a cell, a section that is not the last gets one after each of its
        // lines, and the last section gets none, since "\cell" closes it.
        const bool endPar = inTable ? !last : i == count;
        if (endPar) out += "\\par";
    }
    return out;
}

std::string CRTFWriter::GetPdfCurrentLineStr(const CTextLine& line)
{
    std::string out;
    const int count = static_cast<int>(line.m_lstWords.size());
    for (const CTextBase* w : line.m_lstWords) {
        if (w == nullptr || w->m_type != CTextBase::emWord) continue;
        out += GetTextWordStr(*static_cast<const nsPDFData::CTextWord*>(w), count);
    }
    // Called once per line after its words, also when the line has none.
    m_pCreate->RealseStructTextAttri();
    return out;
}

std::string CRTFWriter::GetTextWordStr(const nsPDFData::CTextWord& w, int wordCount)
{
    RtfRun run = WordRun(w, wordCount, *m_pConvert);
    run.trailingSpaces = w.m_iTrailingSpaces;
    // A negative number of trailing spaces marks a gap that is bridged by a tab to m_fTabPos;
    // otherwise the tab position is passed as 0.
    run.tab = w.m_iTrailingSpaces < 0 ? w.m_fTabPos : 0.0f;
    run.scale = w.m_iHScale;
    run.spaceScale = w.m_iSpaceHScale;
    run.spacing = w.m_fCharSpacing;
    run.spaceSpacing = w.m_fSpaceCharSpacing;
    return m_pCreate->CreateTextStr(run);
}

// Each call has its own builder, so a table inside a cell can be rendered through the same methods
// while the outer one is still being filled.
std::string CRTFWriter::GetPDFTextTableStr(const nsPDFData::CLogicTable& table, bool positioned, float xOffset,
                                           float yOffset)
{
    RTFTable builder;
    builder.GetTableAllRowsStr(table, yOffset, positioned);
    for (const nsPDFData::CLogicUnitCell* cell : table.m_vecCells) {
        if (cell == nullptr) continue;
        const auto& fill = cell->m_attributes.m_fillAttr.m_fillColor;
        const RTFTable::CellColors colors = CellColors(*cell, *m_pConvert);
        std::string text;
        if (cell->m_pContent != nullptr) {
            const CTextLine& content = *cell->m_pContent;
            // A section or a single line in a cell counts as its last paragraph and gets no
            // "\par"; other content goes through the section loop, which finds the last one
            // itself.
            if (content.m_type == CTextBase::emSection)
                text = GetPdfTextLinesStr(content, true, true, positioned);
            else if (content.m_type == CTextBase::emLine)
                text = "\\pard\\intbl " + GetPdfCurrentLineStr(content);
            else
                text = GetPdfTextSectionsStr(content, true, positioned);
        }
        builder.GetLogicCellStr(*cell, table.m_vecColBounds, text, colors, fill.a, xOffset);
    }
    // Same rule as in GetTableAllRowsStr, so 4 bounds give 3 columns in both places and the slots
    // are read back as they were filled.
    const int columns = table.m_vecColBounds.size() >= 2 ? static_cast<int>(table.m_vecColBounds.size()) - 1 : 0;
    return builder.GetTableStr(columns);
}
