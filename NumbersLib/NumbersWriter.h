#pragma once
// Numbers writer: one Numbers document per job in the iWork '09 XML format. One instance lives in
// the driver and is used from its worker thread only; the entry points are virtual so that the
// driver can be exercised with a recording writer.
//
// Each page's pictures, shapes, text boxes and tables become drawables of a sheet (one sheet per
// page, or every page stacked on one sheet). A page's character styles and drawables are spilled
// to files in the package folder as soon as the page is written; the final write streams
// "index.xml" from the fixed blocks, the styles and those files, and archives the package.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "NumbersLib/NumbersConvertOption.h"

namespace nsPDFData {
class CTextPage;
class CTextLine;
class CTextWord;
class CLogicTable;
}  // namespace nsPDFData

namespace nsIWork {
struct CLineRuns;
struct CPaintedDrawable;
struct STableView;
}

namespace nsNumbersWriter {

class CNumbersTextHelper;
class CNumbersInfoHelper;
class CNumbersStyleSheetHelepr;

class CNumbersWriter {
public:
    CNumbersWriter();
    virtual ~CNumbersWriter();
    CNumbersWriter(const CNumbersWriter&) = delete;
    CNumbersWriter& operator=(const CNumbersWriter&) = delete;

    virtual void InitNumbersConvert(int pageCount, nsPDFData::EFileType type, const std::wstring& destPath,
                                    const std::wstring& resourcePath, const std::wstring& tempPath,
                                    GetStringWidthFunc measure, nsPDFData::NumbersConvertOption option);
    // The page is only read: with formatting not kept, words are written from reset copies.
    virtual void WritePage(const nsPDFData::CTextPage& page, int position, bool reserveTextAttr);
    // False when the document could not be written: "index.xml", a spill file, or the archive.
    virtual bool WritePagesFile(const std::wstring& destDir);
    // Drops the per-document helpers; the driver calls it after every final write.
    virtual void Close();

    // Page text (also used by the table cells).
    std::wstring GetPdfBlocks(const nsPDFData::CTextLine* flow);
    std::wstring GetPdfLines(const nsPDFData::CTextLine* block, float top, float left);
    std::wstring GetPdfTextBox(const nsPDFData::CTextPage& page);
    // The line's words as runs; runs' height comes in as the line's own.
    std::wstring GetPdfWords(const nsPDFData::CTextLine* line, float left, bool relative, nsIWork::CLineRuns& runs);
    void SetPdfWordsStyle(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                          const nsPDFData::CTextWord* first, std::wstring& characterStyle, std::wstring& spaceStyle);
    std::wstring GetEmptyParagraphElements(float gap);

    // Tables.
    void GetLogicTable(const nsPDFData::CLogicTable* table);
    std::wstring GetPdfBlockInTableCell(const nsPDFData::CTextLine* content, float left, float top);
    // The cell holds one line of one word that reads as a number; text receives the number.
    bool IsTxtCanNumberFormat(const nsPDFData::CTextLine* content, std::wstring& text) const;

    // Per-document state (read by the tests).
    std::vector<std::wstring> m_vecCharaFiles;
    std::vector<std::wstring> m_vecWorkspaceFiles;
    std::unique_ptr<CNumbersTextHelper> m_pTextHelper;
    std::unique_ptr<CNumbersInfoHelper> m_pInfoHelper;
    std::unique_ptr<CNumbersStyleSheetHelepr> m_pStyleSheetHelper;
    std::wstring m_strZOrder;
    std::wstring m_strDrawables;
    std::wstring m_strWorkspace;
    int m_iMediaNum = 0;
    int m_iShapeNum = 0;
    int m_iTableNum = 0;
    int m_iPageCount = 0;
    int m_iGeometryNum = 21;
    int m_iTabsNum = 1;
    float m_fMaxBottom = 0.0f;
    float m_fPageOffset = 0.0f;
    int m_iCurPage = 0;
    nsPDFData::NumbersConvertOption m_option;
    GetStringWidthFunc m_pWidthFunc = nullptr;
    std::wstring m_strDestPath;
    std::wstring m_strTempDir;
    bool m_bTablesOnly = false;
    float m_fStackY = 0.0f;
    bool m_bKeepFormatting = true;
    std::wstring m_strCharaStyles;
    std::wstring m_strStyles;
    std::wstring m_strEmptyLineStyles;
    std::wstring m_strImageStyle;
    bool m_bTableStyleDone = false;
    int m_iSpaceStyleNum = 0;
    bool m_bImageStyleDone = false;
    bool m_bFailed = false;  // the package folder or a spill file could not be written

private:
    void ResetDocument();
    // Shared sheet: the lowest bottom of the drawables placed so far, this one's bottom given on
    // its page.
    void NoteBottom(float bottom);
    void WritePictures(const nsPDFData::CTextPage& page, std::vector<nsIWork::CPaintedDrawable>& order);
    void WriteGraphics(const nsPDFData::CTextPage& page, std::vector<nsIWork::CPaintedDrawable>& order);
    void SpillPage(int position);
    void WriteTableView(const nsIWork::STableView& view);
    // The word as written: itself, or a reset copy when formatting is not kept.
    const nsPDFData::CTextWord* WordAsWritten(const nsPDFData::CTextWord* word, nsPDFData::CTextWord& scratch) const;
};

}  // namespace nsNumbersWriter
