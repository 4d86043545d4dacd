/*
 * Turns a text block or a floating box into one positioned shape: a table frame when a floating
 * box holds a table, a text box otherwise. writeRotatedTextbox snaps the angle and passes the
 * content on to writeTextbox, which chooses the kind, has the paragraphs or cells written, and
 * lets Place work out the rectangle. Place and TextShape must get the same angle, since the stored
 * rectangle depends on it. Links met in the text are added to the caller's list, and an empty
 * result means that no shape was made.
 */
#include "PptxLib/TextboxWriter.h"

#include <cstdlib>

#include "Common/BaseData/Tables.h"
#include "Common/BaseData/TextTree.h"
#include "PptxLib/PptxTable.h"
#include "PptxLib/SectionWriter.h"

namespace PptxWriter {
namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

const CTextBase* FirstChild(const CTextBase* node)
{
    if (node == nullptr || node->m_type == CTextBase::emWord) return nullptr;
    const auto* line = static_cast<const CTextLine*>(node);
    return line->m_lstChildren.empty() ? nullptr : line->m_lstChildren.front();
}

// Accepts null and gives null for a missing or word child, so calls can be nested without checks
// in between.
const CTextLine* FirstChildLine(const CTextBase* node)
{
    const CTextBase* c = FirstChild(node);
    return c == nullptr || c->m_type == CTextBase::emWord ? nullptr : static_cast<const CTextLine*>(c);
}

struct Geometry {
    float x, y, cx, cy;
};

// Rectangle for the shape as stored, before turning. A quarter turn swaps width and height around
// the centre, with fixed shifts and margins on top: x 50, y 200, w 20, h 100 at 90 gives x 15, y
// 235, cx 110, cy 20. Angles other than 90, 180 and 270 take the plain rectangle widened by extra.
Geometry Place(const nsPDFData::CLayout& r, int a, float extra)
{
    const float x = r.pos.x, y = r.pos.y, w = r.siz.sx, h = r.siz.sy;
    switch (a) {
        case 180:
            return {x - 10.0f, y, w + 10.0f, h};
        case 90:
            return {x + w / 2.0f - h / 2.0f + 5.0f, y + h / 2.0f - w / 2.0f - 5.0f, h + 10.0f, w};
        case 270:
            return {x + w / 2.0f - h / 2.0f + 5.0f, y + h / 2.0f - w / 2.0f - 5.0f, h, extra == 10.0f ? w + 10.0f : w};
        default:
            return {x, y, w + extra, h};
    }
}

std::wstring Extent(const Geometry& g)
{
    // Negative sizes become 0 and huge ones stop at INT32_MAX, as an extent may not be negative.
    return L"cx=\"" + DecimalText(ClampTo(EmuOf(g.cx), 0, INT32_MAX)) + L"\" cy=\"" +
           DecimalText(ClampTo(EmuOf(g.cy), 0, INT32_MAX)) + L"\"";
}

std::wstring TableFrame(const Geometry& g, const std::wstring& id, const std::wstring& table)
{
    std::wstring s = Indent(3) + L"<p:graphicFrame>";
    s += Indent(4) + L"<p:nvGraphicFramePr>";
    s += Indent(5) + L"<p:cNvPr id=\"" + id + L"\" name=\"object " + id + L"\"/>";
    s += Indent(5) + L"<p:cNvGraphicFramePr>";
    s += Indent(6) + L"<a:graphicFrameLocks noGrp=\"1\"/>";
    s += Indent(5) + L"</p:cNvGraphicFramePr>";
    s += Indent(5) + L"<p:nvPr/>";
    s += Indent(4) + L"</p:nvGraphicFramePr>";
    s += Indent(4) + L"<p:xfrm>";
    s += Indent(5) + L"<a:off x=\"" + POUNDS_TO_UNIT(g.x) + L"\" y=\"" + POUNDS_TO_UNIT(g.y) + L"\"/>";
    s += Indent(5) + L"<a:ext " + Extent(g) + L"/>";
    s += Indent(4) + L"</p:xfrm>";
    s += Indent(4) + L"<a:graphic>";
    s += Indent(5) + L"<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\">";
    s += table;
    s += Indent(5) + L"</a:graphicData>";
    s += Indent(4) + L"</a:graphic>";
    s += Indent(3) + L"</p:graphicFrame>";
    return s;
}

std::wstring TextShape(const Geometry& g, int a, const std::wstring& id, const std::wstring& paragraphs)
{
    std::wstring s = Indent(3) + L"<p:sp>";
    s += Indent(4) + L"<p:nvSpPr>";
    s += Indent(5) + L"<p:cNvPr id=\"" + id + L"\" name=\"TextBox " + id + L"\"/>";
    s += Indent(5) + L"<p:cNvSpPr txBox=\"1\"/>";
    s += Indent(5) + L"<p:nvPr/>";
    s += Indent(4) + L"</p:nvSpPr>";
    s += Indent(4) + L"<p:spPr>";
    if (a != 0) {
        // DrawingML counts clockwise in 60000ths of a degree, so the angle is taken from 360: 90
        // becomes 270 degrees, written as 16200000.
        const int64_t rot = (360LL - a) * 60000LL;
        s += Indent(5) + L"<a:xfrm rot=\"" + DecimalText(rot) + L"\">";
    } else {
        s += Indent(5) + L"<a:xfrm>";
    }
    s += Indent(6) + L"<a:off x=\"" + POUNDS_TO_UNIT(g.x) + L"\" y=\"" + POUNDS_TO_UNIT(g.y) + L"\"/>";
    s += Indent(6) + L"<a:ext " + Extent(g) + L"/>";
    s += Indent(5) + L"</a:xfrm>";
    s += Indent(5) + L"<a:prstGeom prst=\"rect\">";
    s += Indent(6) + L"<a:avLst/>";
    s += Indent(5) + L"</a:prstGeom>";
    s += Indent(5) + L"<a:noFill/>";
    s += Indent(4) + L"</p:spPr>";
    s += Indent(4) + L"<p:txBody>";
    // Zero insets put the text at the box edge; left out, the format's non-zero default insets
    // would move it inwards.
    s += Indent(5) + L"<a:bodyPr wrap=\"square\" lIns=\"0\" tIns=\"0\" rIns=\"0\" bIns=\"0\" rtlCol=\"0\">";
    s += Indent(6) + L"<a:spAutoFit/>";
    s += Indent(5) + L"</a:bodyPr>";
    s += Indent(5) + L"<a:lstStyle/>";
    // A text body must hold at least one paragraph.
    s += paragraphs.empty() ? Indent(5) + L"<a:p>" + Indent(6) + L"<a:endParaRPr lang=\"en-US\"/>" + Indent(5) + L"</a:p>"
                            : paragraphs;
    s += Indent(4) + L"</p:txBody>";
    s += Indent(3) + L"</p:sp>";
    return s;
}

}  // namespace

// Pulls angles within one degree of a right angle onto it, so that Place finds its exact cases; a
// result of 0 drops the rot attribute. 88 stays 88: it is placed like an upright box but still
// written with its rotation.
int CTextboxWriter::SnapRotation(int r)
{
    if (std::abs(r - 90) < 2) return 90;
    if (std::abs(r - 180) < 2) return 180;
    if (std::abs(r - 270) < 2) return 270;
    if (std::abs(r - 360) < 2) return 0;
    if (std::abs(r) < 2) return 0;
    return r;
}

std::wstring CTextboxWriter::TableMarkup(const nsPDFData::CLogicTable& table, SlideRelationList& slideRelations,
                                        GetStringWidthFunc measure)
{
    // Bounds are edges, one more than the cells: 4 row bounds make 3 rows. The cast comes before
    // the subtraction, so an empty list gives -1 and not a huge unsigned number.
    const int rows = static_cast<int>(table.m_vecRowBounds.size()) - 1;
    const int columns = static_cast<int>(table.m_vecColBounds.size()) - 1;
    if (rows < 1 || columns < 1) return std::wstring();
    CPptxTable builder(rows, columns);
    for (const nsPDFData::CLogicUnitCell* cell : table.m_vecCells) {
        if (cell == nullptr) continue;
        builder.SetLogicCellStrInVec(cell, CSectionWriter::writeLogicUnitCell(cell, slideRelations, measure), columns,
                                     table.m_vecRowBounds);
    }
    return builder.GetTableStr(table.m_vecColBounds);
}

std::wstring CTextboxWriter::writeTextbox(nsPDFData::CLayout rect, const CTextLine& content, int64_t shapeId,
                                          SlideRelationList& slideRelations, int boxFlag, int rotation,
                                          GetStringWidthFunc measure)
{
    const std::wstring id = DecimalText(shapeId);
    if (boxFlag == 1) {
        // The table is either the content itself or the first child of its first child; a table
        // elsewhere in the box is not looked for.
        const CTextLine* item =
            content.m_type == CTextBase::emTable ? &content : FirstChildLine(FirstChildLine(&content));
        if (item != nullptr && item->m_type == CTextBase::emTable) {
            const std::wstring table = TableMarkup(static_cast<const nsPDFData::CLogicTable&>(*item), slideRelations, measure);
            if (table.empty()) return std::wstring();
            return TableFrame(Place(rect, rotation, 0.0f), id, table);
        }
    }
    float extra = 1.0f;
    if (boxFlag == 1) {
        extra = 10.0f;
    } else if (content.m_lstChildren.size() == 1) {
        const CTextLine* only = FirstChildLine(&content);
        // A block of one line with a single child gets 10 extra units of width instead of 1,
        // leaving more room before the renderer wraps it.
        if (only != nullptr && only->m_lstChildren.size() == 1) extra = 10.0f;
    }
    // A bare line (no block around it) is one paragraph of that line.
    const std::wstring paragraphs = content.m_type == CTextBase::emLine
                                        ? CSectionWriter::writeSection(true, content.m_layout, content, slideRelations, measure)
                                        : CBlockWriter::writeBlock(content, slideRelations, false, measure);
    return TextShape(Place(rect, rotation, extra), rotation, id, paragraphs);
}

std::wstring CTextboxWriter::writeRotatedTextbox(const nsPDFData::CTextBox& box, int64_t shapeId,
                                                 SlideRelationList& slideRelations, GetStringWidthFunc measure)
{
    const CTextBase* content = box.m_pContent;
    if (content == nullptr || content->m_type == CTextBase::emWord) return std::wstring();
    const auto& line = static_cast<const CTextLine&>(*content);
    return writeTextbox(line.m_layout, line, shapeId, slideRelations, 1, SnapRotation(box.m_iRotation), measure);
}

}  // namespace PptxWriter
