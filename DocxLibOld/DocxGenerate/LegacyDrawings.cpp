// Vector graphics and text boxes of the legacy Word body. Graphics are the Word writer's own VML,
// except that a graphic clear of the text shares the text boxes' layer. Text boxes hold text laid
// out by the legacy block writer at its measured positions, so they are sized a little more
// generously than the Word writer's, and a horizontal box much taller than its one line is reduced
// to that line at its foot.
#include "DocxLibOld/DocxGenerate/LegacyDrawings.h"

#include <cstdint>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "DocxLib/DocxGenerate/GraphicsWriter.h"
#include "DocxLibOld/DocxGenerate/LegacyLayout.h"

namespace nsDocxWriterOld {
namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

const wchar_t kBehindText[] = L"z-index:-10";
const wchar_t kWithText[] = L"z-index:0";

const wchar_t kHorizontalTextbox[] = L"\n\t\t\t<v:textbox inset=\"0,0,0,0\">";
const wchar_t kBottomToTopTextbox[] =
    L"\n\t\t\t<v:textbox inset=\"0,0,0,0\" style=\"layout-flow:vertical;mso-layout-flow-alt:bottom-to-top\">";
const wchar_t kTopToBottomTextbox[] = L"\n\t\t\t<v:textbox inset=\"0,0,0,0\" style=\"layout-flow:vertical\">";

// A paragraph that takes no room: a text box's content has to end with one.
const wchar_t kClosingParagraph[] =
    L"<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/></w:pPr></w:p>";

// Room the measured text of a horizontal box gets beyond its rectangle.
constexpr float kWidthFactor = 1.2f;
constexpr float kHeightFactor = 1.1f;
// The box starts this far left of its text.
constexpr float kLeftShift = 2.0f;
// A horizontal box taller than its line by more than this is reduced to the line.
constexpr float kLineTolerance = 2.0f;

bool EndsWithParagraph(const std::wstring& text) {
    static const std::wstring kEnd = L"</w:p>";
    return text.size() >= kEnd.size() && text.compare(text.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

// Whole degrees within 1 of the target, computed wide so no rotation value can overflow.
bool Near(int32_t rotation, int target) {
    const int64_t d = static_cast<int64_t>(rotation) - target;
    return d >= -1 && d <= 1;
}

// The whole w:pict of one box around content already written.
std::wstring BoxXml(float left, float top, float width, float height, const wchar_t* textboxElement,
                    std::wstring content) {
    if (!EndsWithParagraph(content)) content += kClosingParagraph;
    std::wstring out;
    out.reserve(content.size() + 900);
    out += L"\n\t<w:pict>";
    // The same shape type again in every box: each w:pict stands on its own.
    out += L"\n\t\t<v:shapetype id=\"_x0000_t202\" o:spt=\"202\" coordsize=\"21600,21600\" "
           L"path=\"m,l,21600r21600,l21600,xe\">"
           L"\n\t\t\t<v:stroke joinstyle=\"miter\"/>"
           L"\n\t\t\t<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/>"
           L"\n\t\t</v:shapetype>";
    out += L"\n\t\t<v:shape style=\"position:absolute;margin-left:";
    out += ConvertFloatToWstring(left);
    out += L"pt;margin-top:";
    out += ConvertFloatToWstring(top);
    out += L"pt;width:";
    out += ConvertFloatToWstring(width);
    out += L"pt;height:";
    out += ConvertFloatToWstring(height);
    out += L"pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;z-index:0\" "
           L"type=\"#_x0000_t202\" filled=\"f\" stroked=\"f\">";
    out += textboxElement;
    out += L"\n\t\t\t\t<w:txbxContent>";
    out += content;
    out += L"\n\t\t\t\t</w:txbxContent>\n\t\t\t</v:textbox>";
    // The wrap setting belongs to the shape: a w:pict admits only VML and office elements.
    out += L"\n\t\t\t<w10:wrap type=\"none\"/>";
    out += L"\n\t\t</v:shape>\n\t</w:pict>";
    return out;
}

// The text of a vertical box: its line as one paragraph. A box holding several lines gives one
// paragraph per line, each starting at its own top.
std::wstring VerticalText(CTextLine& content, CRelationshipList& relationships, int pageNumber, int rotation) {
    if (!content.m_lstWords.empty() || content.m_lstChildren.empty())
        return CBlockWriter::writeTextbox(content, content.m_layout.pos.y, content.m_layout.pos.x, relationships,
                                          pageNumber, rotation);
    std::wstring out;
    for (CTextBase* child : content.m_lstChildren) {
        auto* line = child != nullptr ? dynamic_cast<CTextLine*>(child) : nullptr;
        if (line == nullptr || line->m_type == CTextBase::emTable) continue;
        out += VerticalText(*line, relationships, pageNumber, rotation);
    }
    return out;
}

}  // namespace

std::wstring CGraphWriter::writeGraph(const nsPDFData::CGraphicsLine& graphic, CRelationshipList& relationships,
                                      bool overlap) {
    std::wstring out = nsDocxWriter::CGraphWriter::writeGraph(graphic, relationships, overlap);
    // A graphic clear of the text lies in the text boxes' layer.
    if (!overlap) {
        const size_t at = out.find(kBehindText);
        if (at != std::wstring::npos) out.replace(at, sizeof(kBehindText) / sizeof(wchar_t) - 1, kWithText);
    }
    return out;
}

std::wstring CGraphWriter::writeLine(const nsPDFData::CLineObject& segment, bool isFirst) {
    return nsDocxWriter::CGraphWriter::writeLine(segment, isFirst);
}

std::wstring CTextboxWriter::writeTextbox(CRelationshipList& relationships, const nsPDFData::CLayout& boxRect,
                                          int pageNumber, CTextBase& element, bool flag) {
    // Callers pass the element's own rectangle, which its layout moves: keep the box where it was.
    const nsPDFData::CLayout rect = boxRect;
    auto* content = dynamic_cast<CTextLine*>(&element);
    if (content == nullptr) return std::wstring();
    float width = rect.siz.sx * kWidthFactor;
    float height = rect.siz.sy * kHeightFactor;
    if (element.m_type == CTextBase::emTable) {
        // A table already has its exact size; the extra percent keeps its last rule inside the box.
        width = rect.siz.sx;
        height = rect.siz.sy / 100.0f * 101.0f;
    }
    float reached = 0.0f;
    std::wstring text = CBlockWriter::writeBlock(*content, rect.pos.x, rect.pos.y, rect.pos.x + rect.siz.sx,
                                                 rect.pos.y + rect.siz.sy, reached, 0.0f, true, relationships, false,
                                                 pageNumber, flag, true, false);
    return BoxXml(rect.pos.x - kLeftShift, rect.pos.y, width, height, kHorizontalTextbox, std::move(text));
}

std::wstring CTextboxWriter::writeRotatedTextbox(CRelationshipList& relationships, nsPDFData::CTextBox& box,
                                                 int pageNumber) {
    auto* content = box.m_pContent != nullptr ? dynamic_cast<CTextLine*>(box.m_pContent) : nullptr;
    if (content == nullptr) return std::wstring();
    nsPDFData::CLayout& r = box.m_layout;

    const bool bottomToTop = Near(box.m_iRotation, 90);
    if (bottomToTop || Near(box.m_iRotation, 270)) {
        std::wstring text = VerticalText(*content, relationships, pageNumber, bottomToTop ? 90 : 270);
        return BoxXml(r.pos.x, r.pos.y, r.siz.sx, r.siz.sy * kHeightFactor,
                      bottomToTop ? kBottomToTopTextbox : kTopToBottomTextbox, std::move(text));
    }

    // A box much taller than its one line keeps only that line, at its foot. Content whose height
    // cannot be measured (several lines, nothing measurable) keeps its box.
    const float h = CSectionWriter::getLineHeight(*content);
    if (h > 0.0f && r.siz.sy > h + kLineTolerance) {
        r.pos.y = r.pos.y + r.siz.sy - h;
        r.siz.sy = h + 1.0f;
        content->m_layout.pos.y = r.pos.y;
        content->m_layout.siz.sy = r.siz.sy;
    }
    return writeTextbox(relationships, content->m_layout, pageNumber, *content, true);
}

}  // namespace nsDocxWriterOld
