/*
 * Wraps text content in a VML shape placed at fixed page coordinates. The box writers first turn
 * the content tree into paragraphs through the block writer, which may add links to the
 * relationship list, then pass the finished text and a rectangle in points to one function that
 * builds the shape. The rotation picks the text direction and the rectangle: near 90 or 270
 * degrees the box's own is used, otherwise the content's. Content that is not a line type returns
 * empty text before anything is written or any link is added.
 */
#include "DocxLib/DocxGenerate/TextBoxWriter.h"

#include <cstdint>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "DocxLib/DocxGenerate/PageAssembly.h"

namespace nsDocxWriter {
namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// Each of these opens a v:textbox element that TextboxPictXml closes after the content. The zero
// inset overrides VML's default inner margins, which would push the text away from the measured
// position.
const wchar_t kHorizontalTextbox[] = L"\n\t\t\t<v:textbox inset=\"0,0,0,0\">";
const wchar_t kBottomToTopTextbox[] =
    L"\n\t\t\t<v:textbox inset=\"0,0,0,0\" style=\"layout-flow:vertical;mso-layout-flow-alt:bottom-to-top\">";
const wchar_t kTopToBottomTextbox[] = L"\n\t\t\t<v:textbox inset=\"0,0,0,0\" style=\"layout-flow:vertical\">";

// A paragraph that takes no room: a text box's content has to end with one.
const wchar_t kClosingParagraph[] =
    L"<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/></w:pPr></w:p>";

// Only an exact ending counts, so text ending in a table, or with a line break after the
// paragraph, is reported as false. The size test comes first because the subtraction would wrap
// round on shorter text.
bool EndsWithParagraph(const std::wstring& text)
{
    static const std::wstring kEnd = L"</w:p>";
    return text.size() >= kEnd.size() && text.compare(text.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

// Null stands for no child, several children, a null child or a child that is not a line type, so
// callers need one test only.
const CTextLine* OnlyChild(const CTextLine& line)
{
    if (line.m_lstChildren.size() != 1) return nullptr;
    const CTextBase* child = line.m_lstChildren.front();
    return child != nullptr ? dynamic_cast<const CTextLine*>(child) : nullptr;
}

// A block whose only child holds nothing but one table.
bool HoldsOnlyATable(const CTextLine& element)
{
    const CTextLine* child = OnlyChild(element);
    if (child == nullptr || child->m_lstChildren.size() != 1) return false;
    const CTextBase* grandchild = child->m_lstChildren.front();
    return grandchild != nullptr && grandchild->m_type == CTextBase::emTable;
}

}  // namespace

std::wstring TextboxPictXml(float left, float top, float width, float height, ETextboxFlow flow,
                            std::wstring content)
{
    // Empty content fails the test too, so w:txbxContent is never left empty.
    if (!EndsWithParagraph(content)) content += kClosingParagraph;
    std::wstring out;
    // The 900 is room for the markup around the content. It only saves reallocations; longer
    // output still works.
    out.reserve(content.size() + 900);
    out += L"\n\t<w:pict>";
    // The same shape type again in every box: each w:pict stands on its own.
    out += L"\n\t\t<v:shapetype id=\"_x0000_t202\" o:spt=\"202\" coordsize=\"21600,21600\" "
           L"path=\"m,l,21600r21600,l21600,xe\">"
           L"\n\t\t\t<v:stroke joinstyle=\"miter\"/>"
           L"\n\t\t\t<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/>"
           L"\n\t\t</v:shapetype>";
    // Left and top count from the corner of the page, not from the paragraph holding the shape,
    // because both positions are declared relative to the page. The type reference has to match
    // the id of the shape type written above.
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
    switch (flow) {
    case ETextboxFlow::Horizontal: out += kHorizontalTextbox; break;
    case ETextboxFlow::BottomToTop: out += kBottomToTopTextbox; break;
    case ETextboxFlow::TopToBottom: out += kTopToBottomTextbox; break;
    }
    out += L"\n\t\t\t\t<w:txbxContent>";
    out += content;
    out += L"\n\t\t\t\t</w:txbxContent>\n\t\t\t</v:textbox>";
    // The wrap setting belongs to the shape: a w:pict admits only VML and office elements.
    out += L"\n\t\t\t<w10:wrap type=\"none\"/>";
    out += L"\n\t\t</v:shape>\n\t</w:pict>";
    return out;
}

// Rotations 89 to 91 match a target of 90. The value is compared as it stands, without reducing it
// to one turn.
bool NearRotation(int32_t rotation, int target)
{
    const int64_t d = static_cast<int64_t>(rotation) - target;
    return d >= -1 && d <= 1;
}

std::wstring CTextboxWriter::writeTextbox(CRelationshipList& relationships, const CWordJobState& job,
                                          const nsPDFData::CLayout& rect, int pageNumber, const CTextBase& element,
                                          bool)
{
    const auto* line = dynamic_cast<const CTextLine*>(&element);
    if (line == nullptr) return std::wstring();
    // Text gets a tenth more room each way while the top left corner stays put: 200 by 50 points
    // becomes 220 by 55.
    float width = rect.siz.sx * 1.1f;
    float height = rect.siz.sy * 1.1f;
    if (HoldsOnlyATable(*line)) {
        // A table already has its exact size; the extra percent keeps its last rule inside the box.
        width = rect.siz.sx;
        // A table 200 by 50 points gets a box of 200 by 50.5.
        height = rect.siz.sy / 100.0f * 101.0f;
    }
    std::wstring content =
        CBlockWriter::writeBlock(*line, false, true, true, false, pageNumber, true, relationships, job);
    return TextboxPictXml(rect.pos.x, rect.pos.y, width, height, ETextboxFlow::Horizontal, std::move(content));
}

std::wstring CTextboxWriter::writeRotatedTextbox(CRelationshipList& relationships, const CWordJobState& job,
                                                 const nsPDFData::CTextBox& box, int pageNumber)
{
    const auto* content = box.m_pContent != nullptr ? dynamic_cast<const CTextLine*>(box.m_pContent) : nullptr;
    if (content == nullptr) return std::wstring();
    const nsPDFData::CLayout& r = box.m_layout;
    const bool bottomToTop = NearRotation(box.m_iRotation, 90);
    // Any other angle, such as 0 or 180, is written as horizontal text. It takes the content's
    // rectangle, not the box's.
    if (!bottomToTop && !NearRotation(box.m_iRotation, 270))
        return writeTextbox(relationships, job, content->m_layout, pageNumber, *content, false);

    std::wstring text =
        CBlockWriter::writeRotatedBlock(*content, false, true, true, false, pageNumber, true, relationships, job);
    // The vertical text needs 2 pt more than its measured height; bottom-to-top text grows upwards.
    const float top = bottomToTop ? r.pos.y - 2.0f : r.pos.y;
    // For a box at y 100 and 80 high, bottom-to-top text gets top 98 and height 82, so the lower
    // edge stays at 180. Top-to-bottom text keeps top 100 and its lower edge moves to 182.
    return TextboxPictXml(r.pos.x, top, r.siz.sx, r.siz.sy + 2.0f,
                          bottomToTop ? ETextboxFlow::BottomToTop : ETextboxFlow::TopToBottom, std::move(text));
}

}  // namespace nsDocxWriter
