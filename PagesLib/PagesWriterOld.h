#pragma once
// Legacy Pages writer (Pages output with OCR): one Pages document per job in the iWork '09 XML format. One
// instance lives in the driver and is used from its worker thread only; the entry points are
// virtual so that the driver can be exercised with a recording writer.
//
// The whole document is held in memory as text until the final write, which joins the pieces into
// "index.xml", copies nothing more (pictures are copied page by page) and archives the package.
// Two layouts: flowing (a flow of one block goes into the body text, its vertical position kept by
// empty paragraphs) and text boxes (every block a positioned text box). Pictures, shapes, tables
// and text boxes are always drawables of their page.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CLogicTable;
class CLogicUnitCell;
class CTextLine;
class CTextPage;
class CTextWord;
}  // namespace nsPDFData

class CPaegsTextHelperOld;
class CPageStyleSheetHeleprOld;
class CPageInfoHelper;

namespace nsPagesWriterOld {

class CPagesWriter {
public:
    CPagesWriter();
    CPagesWriter(int pageCount, nsPDFData::EFileType type, const std::wstring& destPath,
                 const std::wstring& resourcePath, const std::wstring& tempPath, GetStringWidthFunc measure,
                 bool useTextBox);
    virtual ~CPagesWriter();
    CPagesWriter(const CPagesWriter&) = delete;
    CPagesWriter& operator=(const CPagesWriter&) = delete;

    virtual void InitPagesConvert(int pageCount, nsPDFData::EFileType type, const std::wstring& destPath,
                                  const std::wstring& resourcePath,
                                  const std::wstring& tempPath, GetStringWidthFunc measure, bool useTextBox);
    virtual void WritePage(const nsPDFData::CTextPage& page, int position);
    // False when the document could not be written.
    virtual bool WritePagesFile(const std::wstring& destDir);
    // Drops the per-document helpers; the driver calls it after every final write.
    virtual void Close();

    // ---- A page's parts.
    // Text boxes from the page's single-line boxes; its block and table boxes go to the drawables.
    std::wstring GetPdfTextBox(const nsPDFData::CTextPage& page);
    // A flow's share of the page's body text (its blocks go to the drawables unless it flows).
    std::wstring GetPdfBlocks(const nsPDFData::CTextLine* flow, bool lastFlow);
    // Flowing: the block's paragraphs; otherwise one text box, or "" when it wrote no paragraph.
    std::wstring GetPdfLines(const nsPDFData::CTextLine* block, float top, float left, bool flowing, bool lastFlow);
    // The runs of a line; lineHeight shrinks to its smallest measured word, lineWidth grows by
    // every word and its white space, each tab adds a stop.
    std::wstring GetPdfWords(const nsPDFData::CTextLine* line, float& lineHeight, float& lineWidth, float left,
                             std::vector<float>& tabStops, bool relative);
    std::wstring GetPdfBlockInTableCell(const nsPDFData::CTextLine* content, float left, float top);
    // Empty paragraphs for a vertical gap: one of 10 points per whole 10, then one of the rest.
    std::wstring GetEmptyParagraphElements(float gap);
    void SetPdfWordsStyle(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                          const nsPDFData::CTextWord* first, std::wstring& charStyle, std::wstring& spaceStyle);
    void GetLogicTable(const nsPDFData::CLogicTable* table);

    // ---- State of the current document (set by InitPagesConvert).
    std::unique_ptr<CPaegsTextHelperOld> m_pTextHelper;
    std::unique_ptr<CPageStyleSheetHeleprOld> m_pStyleSheetHelper;
    std::unique_ptr<CPageInfoHelper> m_pPageInfoHelper;
    GetStringWidthFunc m_pfnStringWidth = nullptr;
    std::wstring m_wstrCharacterStyles;
    std::wstring m_wstrParagraphStyles;
    std::wstring m_wstrEmptyLineStyles;
    std::wstring m_wstrImageStyles;
    std::wstring m_wstrBodyText;
    std::wstring m_wstrPageDrawables;
    std::wstring m_wstrPageGroups;
    float m_fFlowTop = 0.0f;
    int m_nCurPage = 0;
    int m_nPageCount = 0;
    int m_nShapeIndex = 1;
    std::wstring m_wstrOutputPath;
    std::wstring m_wstrPackageDir;
    bool m_bTableStyleWritten = false;
    int m_nCharStyleIndex = 0;
    int m_nPictureIndex = 0;
    int m_nTableIndex = 0;
    bool m_bImageStyleWritten = false;
    bool m_bFlowLayout = true;
    int m_nBoxPadding = 0;
    int m_nTopOrder = 65535;
    // The package folder could not be made: the final write fails.
    bool m_bFailed = false;
    // A table is being written: a table nested in one of its cells is left out.
    bool m_bInTable = false;

private:
    void ReleaseHelpers();
    // The page's pictures and shapes, into the page's drawables.
    void WriteDrawables(const nsPDFData::CTextPage& page, int& order);
    // An empty paragraph of height points holding a line break, and a section break unless the page is the last.
    std::wstring PageEndParagraph(float height);
    std::wstring EmptyLineStyle(float height);
    std::wstring AssembleDocument() const;
};

}  // namespace nsPagesWriterOld
