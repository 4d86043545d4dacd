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

using nsDocxWriter::AppendDrawingParagraph;
using nsDocxWriter::AppendDrawingRun;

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
    return nsDocxWriter::IsWhiteBackground(graphic);
}

// White backgrounds go first: the legacy layout keeps them behind everything the page painted.
std::vector<GraphicsImageObject> CPageWriter::sortedDrawings(const nsPDFData::CTextPage& page,
                                                             const std::vector<nsPDFData::CLayout>& rects,
                                                             nsPDFData::EWordOption wordOption) {
    return nsDocxWriter::SortDrawings(page, rects, wordOption, true);
}

std::wstring CPageWriter::getPageString(nsPDFData::CTextPage& page, CRelationshipList& relationships,
                                        nsDocxWriter::CWordJobState& job, const std::wstring& packageDir, bool lastPage,
                                        int pageNumber, nsPDFData::EWordOption wordOption, bool firstPage) {
    // Option 2 is laid out like option 1: a document without its text would be no conversion at all.
    const bool positioned = wordOption == nsPDFData::emWordOption3;
    const nsPDFData::CSize pageSize = page.m_layout.siz;
    job.currentPage = pageNumber;

    std::wstring out;
    out.reserve(1 << 14);

    const std::vector<nsPDFData::CLayout> rects = nsDocxWriter::CPageWriter::textRects(page);
    const nsDocxWriter::CDrawingWriters writers{&CGraphWriter::writeGraph, &CTextboxWriter::writeRotatedTextbox,
                                                &CTextboxWriter::writeTextbox};
    const std::wstring drawings = nsDocxWriter::DrawingRuns(page, sortedDrawings(page, rects, wordOption), relationships,
                                                            job, packageDir, pageNumber, positioned, writers);
    AppendDrawingParagraph(out, drawings);

    // Flows without blocks write nothing: a spacer for one would only push the next flow down a
    // second time, and a section of its own would hold no text.
    std::vector<CTextLine*> flows;
    if (!positioned) {
        for (CTextBase* f : page.m_lstTexts) {
            CTextLine* flow = nsPDFData::AsTextLine(f);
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
                                          firstFlow && !written, pageNumber, pageSize, relationships, job);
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
