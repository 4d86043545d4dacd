#pragma once
// Keynote writer: one Keynote presentation per job, one slide per page. One instance lives in the
// driver and is used from its worker thread only; the entry points are virtual so that the driver
// can be exercised with a recording writer.
//
// Each page becomes a slide file in the working folder as soon as it is written; the final write
// streams "index.apxl" from the head, the theme, those files and the closing block, and archives
// the package. Memory holds one slide at a time.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"

namespace nsPDFData {
class CTextBase;
class CTextLine;
class CTextPage;
class CTextWord;
class CLogicTable;
}  // namespace nsPDFData

namespace nsIWork {
struct CLineRuns;
struct STableView;
}

namespace nsKeynoteWriter {

class CKeynoteTextHelper;
class CKeynoteStyleSheetHelepr;
class CKeynotSlideHelper;
using SKeynoteTableView = nsIWork::STableView;

class CKeynoteWriter {
public:
    CKeynoteWriter();
    virtual ~CKeynoteWriter();
    CKeynoteWriter(const CKeynoteWriter&) = delete;
    CKeynoteWriter& operator=(const CKeynoteWriter&) = delete;

    virtual void InitKeynoteConvert(int pageCount, const std::wstring& destPath, const std::wstring& resourcePath,
                                    const std::wstring& tempPath, GetStringWidthFunc measure);
    virtual void WritePage(const nsPDFData::CTextPage& page, int position);
    // False when the presentation could not be written whole: "index.apxl", a slide file or the
    // archive failed.
    virtual bool WriteKeynoteFile(const std::wstring& destDir);
    // Drops the per-document helper; the driver calls it after every final write.
    virtual void Close();

    // Slide text (also used by the table cells).
    std::wstring GetPdfBlocks(nsPDFData::CTextLine* flow);
    std::wstring GetPdfTextBox(const nsPDFData::CTextPage& page);
    std::wstring GetPdfLines(nsPDFData::CTextLine* block, float top, float left);
    // The line's words as runs; runs' height comes in as the line's own.
    std::wstring GetPdfWords(const nsPDFData::CTextLine* line, float left, bool relative, nsIWork::CLineRuns& runs);
    void SetPdfWordsStyle(const nsPDFData::CTextWord* word, const nsPDFData::CTextWord* previous,
                          const nsPDFData::CTextWord* first, std::wstring& wordStyle, std::wstring& spaceStyle);
    std::wstring GetEmptyParagraphElements(float gap, int slideIndex);

    // Tables.
    void GetLogicTable(const nsPDFData::CLogicTable* table);
    std::wstring GetPdfBlockInTableCell(const nsPDFData::CTextLine* block, float x, float y);

private:
    void WriteTableView(const SKeynoteTableView& view);
    void ResetDocument();
    int SlideIndex() const { return m_nPageNum - 1; }

public:
    // Per-document state (read by the tests).
    std::vector<std::wstring> m_vecSlideFiles;
    std::unique_ptr<CKeynoteTextHelper> m_pTextHelper;
    std::unique_ptr<CKeynoteStyleSheetHelepr> m_pStyleSheetHelper;
    std::unique_ptr<CKeynotSlideHelper> m_pSlideHelper;
    std::wstring m_strSlideContent;
    int m_nPictureNum = 0;
    int m_nGraphicStyleNum = 0;
    int m_nTableNum = 0;
    int m_nElementId = 21;
    int m_nParagraphStyleNum = 1;
    int m_nPageNum = 0;
    GetStringWidthFunc m_pfnGetStringWidth = nullptr;
    std::wstring m_strOutputPath;
    std::wstring m_strTempDir;
    float m_fSlideWidth = 0.0f;
    float m_fSlideHeight = 0.0f;
    int m_nSlideStyleSheetId = 15;
    std::wstring m_strCharacterStyles;
    std::wstring m_strGraphicStyles;
    std::wstring m_strEmptyLineStyles;
    std::wstring m_strImageStyle;
    bool m_bTableStyleAdded = false;
    int m_nSpaceStyleNum = 0;
    bool m_bImageStyleAdded = false;
    bool m_bFailed = false;  // the working folder or a slide file could not be written
};

}  // namespace nsKeynoteWriter
