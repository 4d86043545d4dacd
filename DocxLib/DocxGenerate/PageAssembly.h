#pragma once
// Page assembly: the body XML of one analysed page, and the flow and block writers it is made of.
//
// A page reads: its bookmark, one drawing paragraph holding the page's graphics and pictures in
// painting order and its floating text boxes (positioned output: every block in a text box too),
// then the text flows, each ending with its section, and a closing section when no flow wrote one.
// Drawings are run content, so they stand in runs of a paragraph of 1 twip that does not move text.

#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Geometry.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "DocxLib/DocxGenerate/WordJobState.h"

namespace nsPDFData {
class CGraphicsLine;
class CImage;
class CTextBase;
class CTextBox;
class CTextLine;
class CTextPage;
}  // namespace nsPDFData

namespace nsDocxWriter {

// One graphic or image of a page, sorted by painting order.
struct GraphicsImageObject {
    int order = 0;                               // painting order (the drawing command's sequence)
    bool isGraph = false;                        // a vector graphic; else an image
    const nsPDFData::CImage* image = nullptr;    // the image, or null
    const nsPDFData::CGraphicsLine* graphic = nullptr;  // the graphic, or null
    bool overText = false;                       // graphic: overlaps text; image: placed behind the text
};

class CPageWriter {
public:
    // The page's body XML. Pictures go into packageDir and append to the relationship list;
    // lastPage closes the document's last section; pageNumber is the 1-based position among the
    // converted pages, which becomes the job's current page along with the page's margin. Word
    // option 2 gives the empty string; options other than 2 and 3 flow as 1.
    static std::wstring getPageString(const nsPDFData::CTextPage& page, CRelationshipList& relationships,
                                      CWordJobState& job, const std::wstring& packageDir, bool lastPage, int pageNumber,
                                      nsPDFData::EWordOption wordOption, bool* pictureLost = nullptr);
    // The page's graphics and images in painting order (graphics first among equal orders), with
    // their flags for the given option and text rectangles.
    static std::vector<GraphicsImageObject> sortedDrawings(const nsPDFData::CTextPage& page,
                                                           const std::vector<nsPDFData::CLayout>& textRects,
                                                           nsPDFData::EWordOption wordOption);
    // The rectangles of every child of every block of every flow, in that nested order.
    static std::vector<nsPDFData::CLayout> textRects(const nsPDFData::CTextPage& page);
};

class CFlowWriter {
public:
    // A flow's blocks, one column each, then its section; a flow without blocks gives nothing.
    static std::wstring writeFlow(const nsPDFData::CTextLine& flow, bool continuous, bool wrap, bool flowFlag,
                                  int pageNumber, const nsPDFData::CSize& pageSize, CRelationshipList& relationships,
                                  const CWordJobState& job);
    static void appendFlow(std::wstring& out, const nsPDFData::CTextLine& flow, bool continuous, bool wrap,
                           int pageNumber, const nsPDFData::CSize& pageSize, CRelationshipList& relationships,
                           const CWordJobState& job);
};

class CBlockWriter {
public:
    // A block's children one after another; every block but a flow's first opens its column with a
    // column break. A bare line handed in as a block is written as one paragraph.
    static std::wstring writeBlock(const nsPDFData::CTextLine& block, bool severalBlocks, bool firstBlock,
                                   bool lastBlock, bool flowFlag, int pageNumber, bool noIndent,
                                   CRelationshipList& relationships, const CWordJobState& job);
    static void appendBlock(std::wstring& out, const nsPDFData::CTextLine& block, bool severalBlocks, bool firstBlock,
                            int pageNumber, bool noIndent, CRelationshipList& relationships,
                            const CWordJobState& job);
    // The block of a rotated text box: no column breaks, blank children get no spacer.
    static std::wstring writeRotatedBlock(const nsPDFData::CTextLine& block, bool severalBlocks, bool firstBlock,
                                          bool lastBlock, bool flowFlag, int pageNumber, bool noIndent,
                                          CRelationshipList& relationships, const CWordJobState& job);
};

// Pieces both Word bodies lay their drawings out with.

// A drawing is run content: each w:pict goes into a run of the page's drawing paragraph.
void AppendDrawingRun(std::wstring& runs, const std::wstring& pict);
// One paragraph of exact height 1 twip and no indents carries the page's drawings, so the text
// that follows keeps its place. Nothing when there are no runs.
void AppendDrawingParagraph(std::wstring& out, const std::wstring& runs);
// A filled, unstroked graphic painted pure white: a page or box background.
bool IsWhiteBackground(const nsPDFData::CGraphicsLine& graphic);
// The page's graphics and images in painting order (graphics first among equal orders). A graphic
// is over text when it crosses a text rectangle; an image when it does or the option is 3.
// backgroundsFirst: white backgrounds sort ahead of everything and, with option 3, lie behind text.
std::vector<GraphicsImageObject> SortDrawings(const nsPDFData::CTextPage& page,
                                              const std::vector<nsPDFData::CLayout>& textRects,
                                              nsPDFData::EWordOption wordOption, bool backgroundsFirst);

// How a Word body writes the drawings of its drawing paragraph.
struct CDrawingWriters {
    std::wstring (*graph)(const nsPDFData::CGraphicsLine& graphic, CRelationshipList& relationships, bool overText);
    std::wstring (*rotatedTextbox)(CRelationshipList& relationships, const CWordJobState& job,
                                   nsPDFData::CTextBox& box, int pageNumber);
    std::wstring (*blockTextbox)(CRelationshipList& relationships, const CWordJobState& job,
                                 const nsPDFData::CLayout& rect, int pageNumber, nsPDFData::CTextBase& element,
                                 bool flag);
};
// The runs of the page's drawing paragraph: the sorted graphics and pictures, the floating text
// boxes, and in positioned output every child of every flow in a text box of its own. A picture
// whose file could not be written into the package sets *pictureLost (when given).
std::wstring DrawingRuns(const nsPDFData::CTextPage& page, const std::vector<GraphicsImageObject>& sorted,
                         CRelationshipList& relationships, const CWordJobState& job, const std::wstring& packageDir,
                         int pageNumber, bool positioned, const CDrawingWriters& writers,
                         bool* pictureLost = nullptr);

// Whether two rectangles overlap by a positive area (touching edges do not).
bool isCross(const nsPDFData::CLayout& a, const nsPDFData::CLayout& b);
// Whether rect overlaps any rectangle of the list.
bool isCrossText(const nsPDFData::CLayout& rect, const std::vector<nsPDFData::CLayout>& list);

}  // namespace nsDocxWriter
