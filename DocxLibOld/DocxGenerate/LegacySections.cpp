// Sections and spacer paragraphs of the legacy Word body. The section properties themselves are the
// Word writer's; the legacy columns tile the page width from its left edge.
#include <algorithm>
#include <cmath>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "DocxLib/DocxGenerate/Sections.h"
#include "DocxLibOld/DocxGenerate/LegacySections.h"
#include "Writers/Ooxml/Units.h"
#include "Writers/Text/GapBound.h"

namespace nsDocxWriterOld {
namespace {

// Gaps up to this height above a flow are not worth a section of their own.
constexpr double kSmallestWhiteGap = 0.95;
// The flow writer's own spacer piece: what it leaves of a gap is rounded up to the twip.
constexpr float kSpacerPiece = 10.0f;

// The Word writer's section, one column, optionally wrapped in its paragraph.
std::wstring PlainSection(const nsPDFData::CSize& pageSize, bool continuous, bool wrap) {
    const nsPDFData::CTextLine noBlocks(nsPDFData::CTextBase::emFlow);
    return nsDocxWriter::CSectionWriter::writeSection(pageSize, noBlocks, continuous, wrap);
}

// One column per block: the first from the page's left edge, each from its block's left edge to the
// next block's, the last to the page's right edge. Columns never leave a gap between them.
std::wstring ColumnsElement(const nsPDFData::CTextLine& flow, float pageWidth) {
    std::vector<nsDocxWriter::CSectionColumn> columns;
    for (auto it = flow.m_lstChildren.begin(); it != flow.m_lstChildren.end(); ++it) {
        const nsPDFData::CLayout& r = (*it)->m_layout;
        const auto next = std::next(it);
        if (next == flow.m_lstChildren.end()) {
            columns.push_back({pageWidth - r.pos.x, 0.0f});
            break;
        }
        // Overlapping blocks would call for a negative space, which the format does not take: the
        // column then simply ends where the next one starts.
        const float start = it == flow.m_lstChildren.begin() ? 0.0f : r.pos.x;
        columns.push_back({(*next)->m_layout.pos.x - start, 0.0f});
    }
    return nsDocxWriter::SectionColumns(columns);
}

}  // namespace

std::wstring CSectionWriter::writeSection(const nsPDFData::CSize& pageSize, const nsPDFData::CTextLine& flow,
                                          bool continuous, bool wrap) {
    std::wstring out = PlainSection(pageSize, continuous, wrap);
    const std::wstring columns = ColumnsElement(flow, pageSize.sx);
    if (columns.empty()) return out;
    const size_t end = out.rfind(L"\n\t\t\t</w:sectPr>");
    if (end != std::wstring::npos) out.insert(end, columns);
    return out;
}

std::wstring CSectionWriter::writeBlackSection(float height, int count, float leftIndent, bool columnBreak,
                                               bool bookmark, int pageNumber) {
    std::wstring out;
    if (count <= 0) return out;
    count = std::min(count, nsWriters::kMaxGapTens);
    height = nsWriters::BoundedGap(height);
    // A spacer is at least one twip high: an exact line of 0 is no height a reader keeps.
    const std::wstring line = ConvertIntToWstring(std::max(1, POUNDS_TO_T(height)), 10);
    const std::wstring indent = nsWriters::UnsignedTwipsText(leftIndent);
    // A bookmark name may stand only once in the document: the first copy carries it.
    for (int i = 0; i < count; ++i)
        nsDocxWriter::AppendSpacerParagraph(out, line, indent, columnBreak, bookmark && i == 0, pageNumber);
    return out;
}

std::wstring CSectionWriter::writeGraphSect(const nsPDFData::CSize& pageSize, bool wrap, int pageNumber) {
    return nsDocxWriter::CSectionWriter::writeGraphSect(pageSize, wrap, pageNumber);
}

std::wstring CSectionWriter::writeWhiteParagraph(float top, const nsPDFData::CTextLine& flow, bool continuous,
                                                 bool bookmark, const nsPDFData::CSize& pageSize, int pageNumber,
                                                 bool& written, float& remainder) {
    const float gap = flow.m_layout.pos.y - top;
    written = false;
    remainder = std::isfinite(gap) ? gap : 0.0f;
    if (!std::isfinite(gap) || static_cast<double>(gap) <= kSmallestWhiteGap || flow.m_lstChildren.size() == 1)
        return std::wstring();

    written = true;
    std::wstring out = writeBlackSection(gap, 1, flow.m_layout.pos.x, false, bookmark, pageNumber);
    // What the flow writer will still place below the spacer is rounded up to the next twip; the
    // flow starts that much higher so its first line lands where the page shows it.
    const float excess = std::max(0.0f, gap - kSpacerPiece);
    remainder = excess > 0.0f ? excess - (std::floor(20.0f * excess) + 1.0f) / 20.0f : 0.0f;
    out += PlainSection(pageSize, continuous, true);
    return out;
}

}  // namespace nsDocxWriterOld
