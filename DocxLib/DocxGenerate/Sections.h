#pragma once
// Sections, columns, spacer paragraphs and page bookmarks of the Word body, and the paragraph writer
// (ParagraphWriter.cpp) that shares the class. Every operation returns a fragment for the caller to
// append; the append* forms write into the caller's string so a page is built in one buffer.
//
// The body places text by paragraph indents on pages without margins; sections start each page on a
// new page, lay the side-by-side blocks of a flow out as columns, and close pages that carry no text.

#include <string>
#include <vector>

#include "Common/BaseData/Geometry.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "DocxLib/DocxGenerate/WordJobState.h"
#include "Writers/Ooxml/Units.h"

namespace nsPDFData {
class CTextBase;
class CTextLine;
class CLogicUnitCell;
}  // namespace nsPDFData

namespace nsDocxWriter {

class CSectionWriter {
public:
    // ---- sections and spacers ----

    // The section ending a flow: one column per block of the flow (none for a single block). Wrapped
    // in a paragraph unless it is the document's last section (wrap false).
    static std::wstring writeSection(const nsPDFData::CSize& pageSize, const nsPDFData::CTextLine& flow,
                                     bool continuous, bool wrap);
    static void appendSection(std::wstring& out, const nsPDFData::CSize& pageSize, const nsPDFData::CTextLine& flow,
                              bool continuous, bool wrap);
    // One empty paragraph of exact height (points), optionally opening the next column.
    static std::wstring writeBlackSection(float height, float leftIndent, bool columnBreak, bool flowFlag,
                                          int pageNumber);
    static void appendBlackSection(std::wstring& out, float height, float leftIndent, bool columnBreak);
    // A blank flow: a spacer, then a one-column section whose left page margin is the flow's indent.
    static std::wstring writeWhiteParagraph(float height, float leftIndent, bool continuous, bool flowFlag,
                                            const nsPDFData::CSize& pageSize, int pageNumber);
    // The same; wrap false leaves the section bare when it ends the document.
    static void appendWhiteParagraph(std::wstring& out, float height, float leftIndent, bool continuous, bool wrap,
                                     const nsPDFData::CSize& pageSize);
    // Closes a page without flowing text: its bookmark paragraph and a new-page section.
    static std::wstring writeGraphSect(const nsPDFData::CSize& pageSize, bool wrap, int pageNumber);
    static void appendGraphSect(std::wstring& out, const nsPDFData::CSize& pageSize, bool wrap, int pageNumber);
    // Sets the job's left page margin of the page being written, for the table indent.
    static void setPageTextMargin(CWordJobState& job, float left, float top, float right, float bottom);

    // ---- page bookmarks and page links ----

    // Bookmark "PageMark<n>" with id n - 1, standing directly in the body (for pages closed by a flow).
    static void appendPageBookmark(std::wstring& out, int pageNumber);
    // The page mark a link to the given page may name, or 0 when no bookmark of that number is sure
    // to exist in the document: targets beyond the job's pages (or, when the page count is not known,
    // beyond the page being written) are not linked.
    static int pageMarkFor(const CWordJobState& job, long targetPage);

    // ---- paragraphs (ParagraphWriter.cpp) ----

    // One child of a block: a paragraph, a table wrapper, or a bare line written as a paragraph.
    static std::wstring writeParagraphLines(const nsPDFData::CTextBase* paragraph, bool columnBreak, bool firstBlock,
                                            bool lastBlock, bool flowFlag, int pageNumber, bool noIndent,
                                            CRelationshipList& relationships, const CWordJobState& job);
    static void appendParagraphLines(std::wstring& out, const nsPDFData::CTextBase* paragraph, bool columnBreak,
                                     bool firstBlock, int pageNumber, bool noIndent, CRelationshipList& relationships,
                                     const CWordJobState& job);
    // The same for the block of a rotated text box.
    static std::wstring writeRotatedParagraphLines(const nsPDFData::CTextBase* paragraph, bool columnBreak,
                                                   bool firstBlock, bool lastBlock, bool flowFlag, int pageNumber,
                                                   bool noIndent, CRelationshipList& relationships,
                                                   const CWordJobState& job);
    // The runs of one line; records its tab stops and whether it holds East-Asian text.
    static std::wstring writeLineWords(const nsPDFData::CTextLine* line, std::vector<long>& tabStops, bool& eastAsian,
                                       CRelationshipList& relationships, const CWordJobState& job);
    // onPanel: the paragraph carries the shading of the panel behind it, so the runs carry none.
    static void appendLineWords(std::wstring& out, const nsPDFData::CTextLine* line, std::vector<long>& tabStops,
                                bool& eastAsian, CRelationshipList& relationships, const CWordJobState& job,
                                bool dropFinalSpaces, bool onPanel = false);
    // Content of one table cell; always ends with a paragraph.
    static std::wstring writeLogicUnitCell(const nsPDFData::CLogicUnitCell* cell, int pageNumber,
                                           CRelationshipList& relationships, const CWordJobState& job);
};

// twips of a length in points, as decimal text.
using nsWriters::TwipsText;

// Both Word bodies' section columns, page marks and spacers.

// One column of a section: its width and the space after it, points.
struct CSectionColumn {
    float width = 0.0f;
    float space = 0.0f;
};
// The w:cols element of the columns (widths and spaces unsigned; the last column's space is not
// written); nothing for fewer than two columns.
std::wstring SectionColumns(const std::vector<CSectionColumn>& columns);
// The page bookmark "PageMark<n>" with id n - 1: before goes ahead of its start, between between
// its start and its end.
void AppendPageMark(std::wstring& out, int pageNumber, const wchar_t* before, const wchar_t* between);
// An empty paragraph of exact line height and left indent (twips texts), optionally opening the
// next column and carrying the page bookmark.
void AppendSpacerParagraph(std::wstring& out, const std::wstring& lineTwips, const std::wstring& leftTwips,
                           bool columnBreak, bool bookmark, int pageNumber);

}  // namespace nsDocxWriter
