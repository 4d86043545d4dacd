/*
 * Builds one slide from a page: pictures and graphics are merged by paint order, then text blocks
 * and floating boxes follow, so later shapes cover earlier ones. The shape writers return XML
 * fragments, and the picture and text writers share one relation list for what their shapes refer
 * to. SlidePart wraps the fragments and RelationshipsPart turns the list into numbered entries.
 * The list must be complete before RelationshipsPart runs, and its order must not change, because
 * positions in it give the ids.
 */
#include "PptxLib/SlideWriter.h"

#include <algorithm>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "PptxLib/GraphWriter.h"
#include "PptxLib/ImageWriter.h"
#include "PptxLib/PptxPackage.h"
#include "PptxLib/SlideLinks.h"
#include "PptxLib/TextboxWriter.h"
#include "Writers/Ooxml/Relationships.h"

namespace PptxWriter {
namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// One drawable for the merged paint-order sort. m_bGraph tells which of the two pointers is set,
// the other being null; both point into the page, which must outlive the list.
struct PptGraphicsImageObject {
    int32_t m_order = 0;
    bool m_bGraph = false;
    const nsPDFData::CImage* m_pImage = nullptr;
    const nsPDFData::CGraphicsLine* m_pGraph = nullptr;
};

// The target goes into the attribute as given, so the caller must have escaped it, as
// PreparedLinkTarget does.
std::wstring Relationship(const std::wstring& id, const wchar_t* type, const std::wstring& target, bool external)
{
    std::wstring s = Indent(1) + L"<Relationship Id=\"" + id + L"\" Type=\"" + nsWriters::kRelationshipTypeBase + type + L"\" Target=\"" +
                     target + L"\"";
    if (external) s += L" TargetMode=\"External\"";
    s += L"/>";
    return s;
}

}  // namespace

std::wstring CSlideWriter::SlidePart(const std::wstring& shapes)
{
    std::wstring s;
    s.reserve(shapes.size() + 1024);
    s += L"<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         L"xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         L"xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">";
    s += Indent(1) + L"<p:cSld>";
    s += Indent(2) + L"<p:spTree>";
    s += Indent(3) + L"<p:nvGrpSpPr>";
    s += Indent(4) + L"<p:cNvPr id=\"1\" name=\"\"/>";
    s += Indent(4) + L"<p:cNvGrpSpPr/>";
    s += Indent(4) + L"<p:nvPr/>";
    s += Indent(3) + L"</p:nvGrpSpPr>";
    s += Indent(3) + L"<p:grpSpPr>";
    s += Indent(4) + L"<a:xfrm>";
    s += Indent(5) + L"<a:off x=\"0\" y=\"0\"/>";
    s += Indent(5) + L"<a:ext cx=\"0\" cy=\"0\"/>";
    s += Indent(5) + L"<a:chOff x=\"0\" y=\"0\"/>";
    s += Indent(5) + L"<a:chExt cx=\"0\" cy=\"0\"/>";
    s += Indent(4) + L"</a:xfrm>";
    s += Indent(3) + L"</p:grpSpPr>";
    // Fragments go after the group's properties, the place the schema gives to child shapes. Their
    // order here is the stacking order, last on top.
    s += shapes;
    s += Indent(2) + L"</p:spTree>";
    s += Indent(1) + L"</p:cSld>";
    s += Indent(1) + L"<p:clrMapOvr>";
    s += Indent(2) + L"<a:masterClrMapping/>";
    s += Indent(1) + L"</p:clrMapOvr>";
    s += Indent(0) + L"</p:sld>";
    return s;
}

std::wstring CSlideWriter::RelationshipsPart(const SlideRelationList& relations)
{
    std::wstring s = L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    s += Indent(0) + L"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    s += Relationship(L"rId1", L"slideLayout", L"../slideLayouts/slideLayout1.xml", false);
    for (size_t k = 0; k < relations.size(); ++k) {
        // rId1 is the layout, so entry k gets number k + 2 and the first entry is 2. LinkNumber
        // counts the same way, and the two must change together.
        const std::wstring id = SlideRelId(k + 2);
        const auto& [kind, target] = relations[k];
        switch (kind) {
            case emSlideRelImage:
                s += Relationship(id, L"image", L"../media/" + target + L".jpeg", false);
                break;
            case emSlideRelWeb:
            case emSlideRelMail:
                s += Relationship(id, L"hyperlink", PreparedLinkTarget(static_cast<int>(kind), target), true);
                break;
            case emSlideRelJump:
                s += Relationship(id, L"slide", L"slide" + target + L".xml", false);
                break;
            // An unknown kind writes nothing but still uses up its number, so later ids stay
            // right.
            default:
                break;
        }
    }
    s += Indent(0) + L"</Relationships>";
    return s;
}

bool CSlideWriter::getPageString(const nsPDFData::CTextPage& page, const std::wstring& packageDir,
                                 int64_t& mediaIndex, int n, const CSlideJumps& jumps, GetStringWidthFunc measure)
{
    SlideRelationList relations;
    int64_t shapeId = 2;  // 1 is the slide's group
    bool ok = true;

    std::vector<PptGraphicsImageObject> items;
    items.reserve(page.m_vecGraphics.size() + page.m_lstImages.size());
    for (const nsPDFData::CGraphicsLine* g : page.m_vecGraphics)
        if (g != nullptr) items.push_back({g->m_iCommandSeq, true, nullptr, g});
    for (const nsPDFData::CImage* img : page.m_lstImages)
        if (img != nullptr) items.push_back({img->m_iCommandSeq, false, img, nullptr});
    // Stable, so on equal sequence numbers graphics stay below pictures, and each kind keeps its
    // order on the page.
    std::stable_sort(items.begin(), items.end(),
                     [](const PptGraphicsImageObject& a, const PptGraphicsImageObject& b) { return a.m_order < b.m_order; });

    std::wstring shapes;
    for (const PptGraphicsImageObject& item : items) {
        if (item.m_bGraph) {
            const std::wstring shape = CGraphWriter::writeGraph(*item.m_pGraph, shapeId);
            if (!shape.empty()) {
                shapes += shape;
                ++shapeId;
            }
            continue;
        }
        // A picture without data is left out and does not make the slide fail.
        if (!CImageWriter::HasImageData(*item.m_pImage)) continue;
        bool written = false;
        // The next media number is only offered here; mediaIndex moves on after success, so a
        // failed picture leaves its number and shape id to the next one.
        const std::wstring shape = CImageWriter::writeImage(
            *item.m_pImage, CImageWriter::ImageInputObj{shapeId, mediaIndex + 1}, relations, packageDir, jumps, written);
        if (!written) {
            ok = false;
            continue;
        }
        ++mediaIndex;
        ++shapeId;
        shapes += shape;
    }

    for (const CTextBase* flow : page.m_lstTexts) {
        // The cast below is only valid for nodes that hold children, so words are passed over at
        // both levels.
        if (flow == nullptr || flow->m_type == CTextBase::emWord) continue;
        for (const CTextBase* child : static_cast<const CTextLine*>(flow)->m_lstChildren) {
            if (child == nullptr || child->m_type == CTextBase::emWord) continue;
            const auto& block = static_cast<const CTextLine&>(*child);
            const std::wstring shape = CTextboxWriter::writeTextbox(block.m_sectionLayout, block, shapeId, relations, 0, 0, measure);
            if (!shape.empty()) {
                shapes += shape;
                ++shapeId;
            }
        }
    }
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        if (box == nullptr) continue;
        const std::wstring shape = CTextboxWriter::writeRotatedTextbox(*box, shapeId, relations, measure);
        if (!shape.empty()) {
            shapes += shape;
            ++shapeId;
        }
    }

    const std::wstring number = DecimalText(n);
    // The write stands left of && so that it runs even when ok is already false; both parts are
    // attempted whatever failed earlier.
    ok = fileFromString(JoinPptxPath(packageDir, L"ppt/slides/slide" + number + L".xml"), SlidePart(shapes)) && ok;
    ok = fileFromString(JoinPptxPath(packageDir, L"ppt/slides/_rels/slide" + number + L".xml.rels"),
                        RelationshipsPart(relations)) &&
         ok;
    return ok;
}

}  // namespace PptxWriter
