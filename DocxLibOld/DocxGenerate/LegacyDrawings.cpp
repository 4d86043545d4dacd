// Vector graphics and text boxes of the legacy Word body. Graphics are the Word writer's own VML,
// except that a graphic clear of the text shares the text boxes' layer. Text boxes hold text laid
// out by the legacy block writer at its measured positions, so they are sized a little more
// generously than the Word writer's, and a horizontal box much taller than its one line is reduced
// to that line at its foot.
#include "DocxLibOld/DocxGenerate/LegacyDrawings.h"

#include "Common/BaseData/TextTree.h"
#include "DocxLib/DocxGenerate/GraphicsWriter.h"
#include "DocxLib/DocxGenerate/TextBoxWriter.h"
#include "DocxLibOld/DocxGenerate/LegacyLayout.h"

namespace nsDocxWriterOld {
namespace {

using nsDocxWriter::ETextboxFlow;
using nsDocxWriter::NearRotation;
using nsDocxWriter::TextboxPictXml;

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

const wchar_t kBehindText[] = L"z-index:-10";
const wchar_t kWithText[] = L"z-index:0";

// Room the measured text of a horizontal box gets beyond its rectangle.
constexpr float kWidthFactor = 1.2f;
constexpr float kHeightFactor = 1.1f;
// The box starts this far left of its text.
constexpr float kLeftShift = 2.0f;
// A horizontal box taller than its line by more than this is reduced to the line.
constexpr float kLineTolerance = 2.0f;

// The text of a vertical box: its line as one paragraph. A box holding several lines gives one
// paragraph per line, each starting at its own top.
std::wstring VerticalText(CTextLine& content, CRelationshipList& relationships, const CWordJobState& job,
                          int pageNumber, int rotation) {
    if (!content.m_lstWords.empty() || content.m_lstChildren.empty())
        return CBlockWriter::writeTextbox(content, content.m_layout.pos.y, content.m_layout.pos.x, relationships, job,
                                          pageNumber, rotation);
    std::wstring out;
    for (CTextBase* child : content.m_lstChildren) {
        auto* line = child != nullptr ? dynamic_cast<CTextLine*>(child) : nullptr;
        if (line == nullptr || line->m_type == CTextBase::emTable) continue;
        out += VerticalText(*line, relationships, job, pageNumber, rotation);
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

std::wstring CTextboxWriter::writeTextbox(CRelationshipList& relationships, const CWordJobState& job,
                                          const nsPDFData::CLayout& boxRect, int pageNumber, CTextBase& element,
                                          bool flag) {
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
                                                 rect.pos.y + rect.siz.sy, reached, 0.0f, true, relationships, job,
                                                 false, pageNumber, flag, true, false);
    return TextboxPictXml(rect.pos.x - kLeftShift, rect.pos.y, width, height, ETextboxFlow::Horizontal, std::move(text));
}

std::wstring CTextboxWriter::writeRotatedTextbox(CRelationshipList& relationships, const CWordJobState& job,
                                                 nsPDFData::CTextBox& box, int pageNumber) {
    auto* content = box.m_pContent != nullptr ? dynamic_cast<CTextLine*>(box.m_pContent) : nullptr;
    if (content == nullptr) return std::wstring();
    nsPDFData::CLayout& r = box.m_layout;

    const bool bottomToTop = NearRotation(box.m_iRotation, 90);
    if (bottomToTop || NearRotation(box.m_iRotation, 270)) {
        std::wstring text = VerticalText(*content, relationships, job, pageNumber, bottomToTop ? 90 : 270);
        return TextboxPictXml(r.pos.x, r.pos.y, r.siz.sx, r.siz.sy * kHeightFactor,
                              bottomToTop ? ETextboxFlow::BottomToTop : ETextboxFlow::TopToBottom, std::move(text));
    }

    // A box much taller than its one line keeps only that line, at its foot. Content whose height
    // cannot be measured (several lines, nothing measurable) keeps its box.
    const float h = CSectionWriter::getLineHeight(*content, job.measure);
    if (h > 0.0f && r.siz.sy > h + kLineTolerance) {
        r.pos.y = r.pos.y + r.siz.sy - h;
        r.siz.sy = h + 1.0f;
        content->m_layout.pos.y = r.pos.y;
        content->m_layout.siz.sy = r.siz.sy;
    }
    return writeTextbox(relationships, job, content->m_layout, pageNumber, *content, true);
}

}  // namespace nsDocxWriterOld
