// The Word body of one page in the legacy writer: drawings first, then the text, then whatever
// closes the page.
#include <algorithm>
#include <cmath>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "DocxLib/DocxGenerate/DocxPackage.h"
#include "DocxLib/DocxGenerate/ImageWriter.h"
#include "DocxLib/DocxGenerate/Sections.h"
#include "DocxLibOld/DocxGenerate/LegacyDrawings.h"
#include "DocxLibOld/DocxGenerate/LegacyLayout.h"
#include "DocxLibOld/DocxGenerate/LegacySections.h"
#include "DocxLibOld/DocxGenerate/PageWriter.h"

namespace nsDocxWriterOld {
namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// Background graphics sort ahead of everything the page painted.
constexpr int kBackgroundOrder = 1;

CTextLine* AsLine(CTextBase* element) {
    return element != nullptr ? dynamic_cast<CTextLine*>(element) : nullptr;
}

// Drawings are run content: each w:pict goes into a run of the page's drawing paragraph.
void AppendDrawingRun(std::wstring& runs, const std::wstring& pict) {
    if (pict.empty()) return;
    runs += L"\n\t\t<w:r>";
    runs += pict;
    runs += L"\n\t\t</w:r>";
}

// One paragraph of exact height 1 twip and no indents carries the page's drawings, so the lines that
// follow stay where the layout puts them.
void AppendDrawingParagraph(std::wstring& out, const std::wstring& runs) {
    if (runs.empty()) return;
    out += L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"1\" w:lineRule=\"exact\"/>"
           L"\n\t\t\t<w:ind w:left=\"0\" w:right=\"0\"/>\n\t\t</w:pPr>";
    out += runs;
    out += L"\n\t</w:p>";
}

bool HasPageBookmark(const std::wstring& text, int pageNumber) {
    const std::wstring name = L"w:name=\"PageMark" + ConvertIntToWstring(pageNumber, 10) + L"\"";
    return text.find(name) != std::wstring::npos;
}

}  // namespace

bool CPageWriter::isCross(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b) {
    return nsDocxWriter::isCross(a, b);
}

bool CPageWriter::isCrossText(const nsPDFData::CLayout& rect, const std::vector<nsPDFData::CLayout>& list) {
    return nsDocxWriter::isCrossText(rect, list);
}

void CPageWriter::getPageImages(const nsPDFData::CTextPage&, const std::wstring&, int) {}

std::wstring CImageWriter::writeImage(const nsPDFData::CImage& image, CRelationshipList& relationships,
                                      const std::wstring& packageDir, bool behindText) {
    return nsDocxWriter::CImageWriter::writeImage(image, relationships, packageDir, behindText);
}

bool CPageWriter::isWhiteBackground(const nsPDFData::CGraphicsLine& graphic) {
    if (!graphic.m_bFilled || graphic.m_vecSegments.empty() || graphic.m_vecSegments.front() == nullptr) return false;
    if (graphic.m_vecSegments.front()->m_bStroked) return false;
    const nsPDFData::CColor& c = graphic.m_fillColor;
    auto is255 = [](double v) { return std::isfinite(v) && std::trunc(v) == 255.0; };
    return is255(c.r) && is255(c.g) && is255(c.b);
}

std::vector<GraphicsImageObject> CPageWriter::sortedDrawings(const nsPDFData::CTextPage& page,
                                                             const std::vector<nsPDFData::CLayout>& rects,
                                                             nsPDFData::EWordOption wordOption) {
    const bool positioned = wordOption == nsPDFData::emWordOption3;
    std::vector<GraphicsImageObject> entries;
    entries.reserve(page.m_vecGraphics.size() + page.m_lstImages.size());
    for (const nsPDFData::CGraphicsLine* g : page.m_vecGraphics) {
        if (g == nullptr) continue;
        GraphicsImageObject e;
        const bool background = isWhiteBackground(*g);
        e.order = background ? kBackgroundOrder : g->m_iCommandSeq;
        e.isGraph = true;
        e.graphic = g;
        // In positioned output a background lies behind the text boxes whatever it covers.
        e.overText = (positioned && e.order == kBackgroundOrder) || isCrossText(g->m_bounds, rects);
        entries.push_back(e);
    }
    for (const nsPDFData::CImage* img : page.m_lstImages) {
        if (img == nullptr) continue;
        GraphicsImageObject e;
        e.order = img->m_iCommandSeq;
        e.isGraph = false;
        e.image = img;
        e.overText = positioned || isCrossText(img->m_layout, rects);
        entries.push_back(e);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const GraphicsImageObject& a, const GraphicsImageObject& b) { return a.order < b.order; });
    return entries;
}

std::wstring CPageWriter::getPageString(nsPDFData::CTextPage& page, CRelationshipList& relationships,
                                        const std::wstring& packageDir, bool lastPage, int pageNumber,
                                        nsPDFData::EWordOption wordOption, bool firstPage) {
    // Option 2 is laid out like option 1: a document without its text would be no conversion at all.
    const bool positioned = wordOption == nsPDFData::emWordOption3;
    const nsPDFData::CSize pageSize = page.m_layout.siz;
    nsDocxWriter::CSectionWriter::setCurrentPage(pageNumber);

    std::wstring out;
    out.reserve(1 << 14);

    const std::vector<nsPDFData::CLayout> rects = nsDocxWriter::CPageWriter::textRects(page);
    std::wstring drawings;
    for (const GraphicsImageObject& e : sortedDrawings(page, rects, wordOption)) {
        if (e.isGraph)
            AppendDrawingRun(drawings, CGraphWriter::writeGraph(*e.graphic, relationships, e.overText));
        else
            AppendDrawingRun(drawings, CImageWriter::writeImage(*e.image, relationships, packageDir, e.overText));
    }
    for (nsPDFData::CTextBox* box : page.m_vecTextBoxes)
        if (box != nullptr && box->m_pContent != nullptr)
            AppendDrawingRun(drawings, CTextboxWriter::writeRotatedTextbox(relationships, *box, pageNumber));
    if (positioned) {
        for (CTextBase* f : page.m_lstTexts) {
            CTextLine* flow = AsLine(f);
            if (flow == nullptr) continue;
            for (CTextBase* child : flow->m_lstChildren)
                if (child != nullptr)
                    AppendDrawingRun(drawings, CTextboxWriter::writeTextbox(relationships, child->m_layout, pageNumber,
                                                                            *child, false));
        }
    }
    AppendDrawingParagraph(out, drawings);

    // Flows without blocks write nothing: a spacer for one would only push the next flow down a
    // second time, and a section of its own would hold no text.
    std::vector<CTextLine*> flows;
    if (!positioned) {
        for (CTextBase* f : page.m_lstTexts) {
            CTextLine* flow = AsLine(f);
            if (flow != nullptr && !flow->m_lstChildren.empty()) flows.push_back(flow);
        }
    }

    if (flows.empty()) {
        out += CSectionWriter::writeGraphSect(pageSize, !lastPage, pageNumber);
    } else {
        float reached = 0.0f;
        for (size_t i = 0; i < flows.size(); ++i) {
            CTextLine& flow = *flows[i];
            const bool firstFlow = i == 0;
            const float previousBottom = firstFlow ? 0.0f : reached;
            const bool continuous = !firstFlow || firstPage;
            const bool wrap = !(lastPage && i + 1 == flows.size());
            bool written = false;
            float remainder = 0.0f;
            out += CFlowWriter::writeWhiteFlow(previousBottom, flow, continuous, firstFlow, pageSize, pageNumber, written,
                                               remainder);
            const float top = flow.m_layout.pos.y - remainder;
            const float bottom = i + 1 < flows.size() ? flows[i + 1]->m_layout.pos.y : pageSize.sy;
            out += CFlowWriter::writeFlow(flow, top, bottom, reached, continuous || written, wrap,
                                          firstFlow && !written, pageNumber, pageSize, relationships);
        }
    }

    // The page's bookmark normally rides in its first spacer or first line; a page whose first line
    // wrote none (a table in columns, a line without words) still gets it, ahead of the page.
    if (!HasPageBookmark(out, pageNumber)) {
        std::wstring mark;
        nsDocxWriter::CSectionWriter::appendPageBookmark(mark, pageNumber);
        out.insert(0, mark);
    }
    return out;
}

}  // namespace nsDocxWriterOld
