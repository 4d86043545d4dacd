/*
 * Builds the section, spacer and bookmark markup of a Word body as plain text fragments. The write
 * forms fill a string of their own through the matching append forms, so both give the same
 * markup. A flow's blocks become column widths and gaps, then a w:cols element, then part of the
 * section properties. Those properties end a section, so they must be appended after the content
 * they govern. Two functions deal with the job state instead: one stores the left margin of the
 * current page, the other decides from the page counts which bookmark a link may name.
 */
#include "DocxLib/DocxGenerate/Sections.h"

#include <algorithm>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Writers/Ooxml/Units.h"

namespace nsDocxWriter {

using nsWriters::UnsignedTwipsText;

namespace {

// Word takes pages of 1 twip up to 22 inches a side.
std::wstring PageTwipsText(float points)
{
    // The clamp works on twips, after the conversion: 22 inches at 1440 twips is 31680, and a side
    // of 0 points becomes 1. Without it an empty or huge page would give a size Word rejects.
    return ConvertIntToWstring(std::clamp(POUNDS_TO_T(points), 1, 31680), 10);
}

// The children stand in the order the schema asks for: type, page size, margins, columns. Without
// a w:type element Word starts the section on a new page, so only the continuous case writes one.
void AppendSectPr(std::wstring& out, const nsPDFData::CSize& pageSize, bool continuous, const std::wstring& leftMargin,
                  const std::wstring& columns)
{
    out += L"\n\t\t\t<w:sectPr>";
    if (continuous) out += L"\n\t\t\t\t<w:type w:val=\"continuous\"/>";
    out += L"\n\t\t\t\t\t<w:pgSz w:w=\"";
    out += PageTwipsText(pageSize.sx);
    out += L"\" w:h=\"";
    out += PageTwipsText(pageSize.sy);
    out += L"\"/>";
    out += L"\n\t\t\t\t\t<w:pgMar w:header=\"0\" w:footer=\"0\" w:top=\"0\" w:bottom=\"0\" w:left=\"";
    out += leftMargin;
    out += L"\" w:right=\"0\" w:gutter=\"0\"/>";
    out += columns;
    out += L"\n\t\t\t</w:sectPr>";
}

// Word reads section properties inside a paragraph's w:pPr as the end of a section, while those of
// the last section stand directly in the body. With wrap true this adds an empty paragraph just to
// carry them.
void AppendSectionParagraph(std::wstring& out, const nsPDFData::CSize& pageSize, bool continuous,
                            const std::wstring& leftMargin, const std::wstring& columns, bool wrap)
{
    if (!wrap) {
        AppendSectPr(out, pageSize, continuous, leftMargin, columns);
        return;
    }
    out += L"\n\t<w:p>\n\t\t<w:pPr>";
    AppendSectPr(out, pageSize, continuous, leftMargin, columns);
    out += L"\n\t\t</w:pPr>\n\t</w:p>";
}

// Blocks must be non-null and listed left to right, since each gap runs from a block's right edge
// to the next one's left edge. Blocks at x 50, width 200, and x 270, width 250, give the columns
// {200, 20} and {250, 0}.
std::wstring ColumnsElement(const nsPDFData::CTextLine& flow)
{
    std::vector<CSectionColumn> columns;
    for (auto it = flow.m_lstChildren.begin(); it != flow.m_lstChildren.end(); ++it) {
        const nsPDFData::CLayout& r = (*it)->m_layout;
        const auto next = std::next(it);
        // Overlapping blocks would give a negative gap, which the format does not allow.
        const float gap = next == flow.m_lstChildren.end() ? 0.0f : (*next)->m_layout.pos.x - (r.pos.x + r.siz.sx);
        columns.push_back(CSectionColumn{r.siz.sx, gap});
    }
    return SectionColumns(columns);
}

}  // namespace

std::wstring SectionColumns(const std::vector<CSectionColumn>& columns)
{
    const size_t n = columns.size();
    // Leaving w:cols out gives Word's default single column. The early return also keeps n - 1
    // below from wrapping round when the list is empty.
    if (n < 2) return std::wstring();
    std::wstring cols = L"\n\t\t\t\t<w:cols w:num=\"";
    cols += ConvertIntToWstring(static_cast<long>(n), 10);
    cols += L"\" w:equalWidth=\"0\">";
    for (size_t i = 0; i + 1 < n; ++i) {
        cols += L"\n\t\t\t\t\t<w:col w:w=\"";
        cols += UnsignedTwipsText(columns[i].width);
        cols += L"\" w:space=\"";
        cols += UnsignedTwipsText(columns[i].space);
        cols += L"\"/>";
    }
    // The last column has nothing after it, so its space is dropped here whatever the caller
    // stored.
    cols += L"<w:col w:w=\"";
    cols += UnsignedTwipsText(columns[n - 1].width);
    cols += L"\"/>";
    cols += L"\n\t\t\t\t</w:cols>";
    return cols;
}

// The id pairs the start with its end, so both must use the same text. Page 3 gives id 2 and the
// name PageMark3; a second call for the same page would duplicate both.
void AppendPageMark(std::wstring& out, int pageNumber, const wchar_t* before, const wchar_t* between)
{
    const std::wstring id = ConvertIntToWstring(static_cast<long>(pageNumber) - 1, 10);
    out += before;
    out += L"<w:bookmarkStart w:id=\"";
    out += id;
    out += L"\" w:name=\"PageMark";
    out += ConvertIntToWstring(pageNumber, 10);
    out += L"\"/>";
    out += between;
    out += L"<w:bookmarkEnd w:id=\"";
    out += id;
    out += L"\"/>";
}

// The exact line rule makes the paragraph as high as lineTwips says, whatever the font. Both
// measures arrive as finished twips text, so the caller picks the conversion.
void AppendSpacerParagraph(std::wstring& out, const std::wstring& lineTwips, const std::wstring& leftTwips,
                           bool columnBreak, bool bookmark, int pageNumber)
{
    out += L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"";
    out += lineTwips;
    out += L"\" w:lineRule=\"exact\"/>\n\t\t\t<w:ind w:left=\"";
    out += leftTwips;
    out += L"\" w:right=\"0\"/>\n\t\t</w:pPr>";
    // A break is run content: it stands in a run of its own.
    if (columnBreak) out += L"\n\t\t<w:r><w:br w:type=\"column\"/></w:r>";
    if (bookmark) AppendPageMark(out, pageNumber, L"\n\t", L"\n\t");
    out += L"\n\t</w:p>";
}

void CSectionWriter::appendSection(std::wstring& out, const nsPDFData::CSize& pageSize, const nsPDFData::CTextLine& flow,
                                   bool continuous, bool wrap)
{
    AppendSectionParagraph(out, pageSize, continuous, L"0", ColumnsElement(flow), wrap);
}

std::wstring CSectionWriter::writeSection(const nsPDFData::CSize& pageSize, const nsPDFData::CTextLine& flow,
                                          bool continuous, bool wrap)
{
    std::wstring out;
    appendSection(out, pageSize, flow, continuous, wrap);
    return out;
}

void CSectionWriter::appendBlackSection(std::wstring& out, float height, float leftIndent, bool columnBreak)
{
    // With the bookmark switched off, the page number 0 never reaches the output.
    AppendSpacerParagraph(out, UnsignedTwipsText(height), TwipsText(leftIndent), columnBreak, false, 0);
}

std::wstring CSectionWriter::writeBlackSection(float height, float leftIndent, bool columnBreak, bool, int)
{
    std::wstring out;
    appendBlackSection(out, height, leftIndent, columnBreak);
    return out;
}

void CSectionWriter::appendWhiteParagraph(std::wstring& out, float height, float leftIndent, bool continuous, bool wrap,
                                          const nsPDFData::CSize& pageSize)
{
    // The spacer gets no indent because the flow's indent becomes the left margin of the section
    // below; using it in both places would shift the paragraph twice.
    appendBlackSection(out, height, 0.0f, false);
    AppendSectionParagraph(out, pageSize, continuous, UnsignedTwipsText(leftIndent), std::wstring(), wrap);
}

std::wstring CSectionWriter::writeWhiteParagraph(float height, float leftIndent, bool continuous, bool,
                                                 const nsPDFData::CSize& pageSize, int)
{
    std::wstring out;
    appendWhiteParagraph(out, height, leftIndent, continuous, true, pageSize);
    return out;
}

void CSectionWriter::appendGraphSect(std::wstring& out, const nsPDFData::CSize& pageSize, bool wrap, int pageNumber)
{
    // The bookmark needs a paragraph to stand in on a page without text. Its line is 240 twips,
    // which is 12 points, and its indent of 2000 twips is 100 points.
    out += L"\n\t<w:p>\n\t\t<w:pPr>\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"exact\"/>"
           L"\n\t\t\t<w:ind w:left=\"2000\" w:right=\"0\"/>\n\t\t</w:pPr>";
    AppendPageMark(out, pageNumber, L"\n\t\t", L"\n\t\t");
    out += L"</w:p>";
    AppendSectionParagraph(out, pageSize, false, L"0", std::wstring(), wrap);
}

std::wstring CSectionWriter::writeGraphSect(const nsPDFData::CSize& pageSize, bool wrap, int pageNumber)
{
    std::wstring out;
    appendGraphSect(out, pageSize, wrap, pageNumber);
    return out;
}

void CSectionWriter::setPageTextMargin(CWordJobState& job, float left, float, float, float)
{
    const double l = std::max(static_cast<double>(left), 0.0);
    // The result stays between 0 and 84 points: a left of 5 gives 0, 72 gives 66.1, and 100 is
    // capped at 84. Tables without a formatted wrapper measure their indent from this value, so it
    // has to be set before the page's tables are written.
    job.pageMarginStart = l > 5.9 ? static_cast<float>(std::min(84.0, l - 5.9)) : 0.0f;
}

void CSectionWriter::appendPageBookmark(std::wstring& out, int pageNumber)
{
    AppendPageMark(out, pageNumber, L"\n\t", L"");
}

int CSectionWriter::pageMarkFor(const CWordJobState& job, long targetPage)
{
    if (targetPage < 1) return 0;
    // Every page of the job carries its mark, so any position up to the job's end exists; without
    // the count only the pages written so far are certain.
    const long last = job.pageCount > 0 ? std::max(job.pageCount, job.currentPage) : job.currentPage;
    // With 10 pages known and page 4 being written, target 9 is returned and 11 gives 0; with no
    // count, 4 is the highest target. The cast cannot lose digits, as the target is at most last,
    // which comes from int values.
    return targetPage <= last ? static_cast<int>(targetPage) : 0;
}

}  // namespace nsDocxWriter
