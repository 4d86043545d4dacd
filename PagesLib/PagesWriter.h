#pragma once
// Pages writer: one Pages document per job in the iWork '09 XML format. One
// instance lives in the driver and is used from its worker thread only; the entry points are
// virtual so that the driver can be exercised with a recording writer.
//
// A page's drawables (pictures, shapes, text boxes, tables) and its character styles go to spill
// files inside the package folder at the end of the page, so memory holds only the body text and
// the document-wide styles; "index.xml" is streamed part by part at the final write.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "PagesLib/PagesPageDrawables.h"

namespace nsPDFData {
class CTextBase;
class CTextPage;
class CTextLine;
class CLogicTable;
}  // namespace nsPDFData

class CPaegsTextHelper;
class CPageStyleSheetHelepr;
class CPageInfoHelper;

namespace nsPagesWriter {

class CPagesWriter {
public:
    CPagesWriter();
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

    // ---- Body text layout (flows, blocks, paragraphs, blank paragraphs, reserved heights).
    std::wstring GetPdfBlocks(const nsPDFData::CTextLine* flow, bool bLastItem);
    std::wstring GetPdfSection(const nsPDFData::CTextLine* block, bool bBody, bool bEndsPage, bool bInBox,
                               bool bLastColumn, bool bUseFactor, float fFactor, bool bLastItem, bool bInCell);
    std::wstring GetPdfLines(const nsPDFData::CTextLine* paragraph, bool bBody, bool bEndsPage, bool bInBox,
                             bool bLastParagraph, bool bLastColumn, float blockX, bool bUseFactor, float fFactor,
                             bool bLastItem, bool bInCell);
    std::wstring GetBlankSpaceStr(bool bEndsPage, bool bLast, int pageCount, int pageNo, float height,
                                  bool bNoColumnBreak1, bool bNoColumnBreak2);
    std::wstring GetBrOrSectBrStr(bool bEndsPage, bool bLast, int pageCount, int pageNo, bool bNoColumnBreak1,
                                  bool bNoColumnBreak2) const;
    std::wstring GetEmptyParagraphElements(float height);
    static void GetSurPlus(float value, float& remainder, float& truncated, bool hundredths);
    bool CanSurplusValUse(float& remainder);

    // ---- Runs of one line.
    std::wstring GetPdfWords(const nsPDFData::CTextLine* line, std::vector<float>& tabStops, float blockX,
                             float& maxHeight);
    void SetPdfWordsStyle(const nsPDFData::CTextBase* word, const nsPDFData::CTextBase* next,
                          const nsPDFData::CTextBase* lastWord, std::wstring& charStyle, std::wstring& spaceStyle);

    // ---- Floating text boxes and tables.
    std::wstring GetPdfTextBox(const nsPDFData::CTextPage& page);
    static float GetRotateVerTextBoxRowSpacingValue(const nsPDFData::CTextLine* block);
    void GetLogicTable(const nsPDFData::CLogicTable* table);

    // ---- State of the current conversion (reset by InitPagesConvert).
    std::unique_ptr<CPaegsTextHelper> m_pTextHelper;
    std::unique_ptr<CPageStyleSheetHelepr> m_pStyleSheetHelper;
    std::unique_ptr<CPageInfoHelper> m_pPageInfoHelper;
    GetStringWidthFunc m_pGetStringWidthFunc = nullptr;
    std::wstring m_wstrCharacterStyles;
    std::wstring m_wstrGraphicStyles;
    std::wstring m_wstrEmptyLineStyles;
    std::wstring m_wstrImageAndLayoutStyles;
    std::wstring m_wstrBodyText;
    std::wstring m_wstrPageDrawables;
    std::wstring m_wstrPageGroups;
    int m_iCurPage = 0;
    int m_iPageCount = 0;
    int m_iGraphicNum = 1;
    std::wstring m_wstrOutputPath;
    std::wstring m_wstrTempDir;
    bool m_bTableStyleAdded = false;
    int m_iSpaceStyleNum = 0;
    int m_iPictureNum = 0;
    int m_iTableNum = 0;
    int m_iLayoutStyleNum = 23;
    bool m_bImageStyleAdded = false;
    bool m_bFlowText = true;
    int m_iTopOrder = 65535;
    std::vector<std::wstring> m_vecCharaFiles;
    std::vector<std::wstring> m_vecDrawablesFiles;
    float m_fBodyWidth = 0.0f;
    float m_fSurplus = 0.0f;
    bool m_bPendingColumnBreak = false;
    // Something the final write needs could not be made or written (package folder, spill file).
    bool m_bFailed = false;
    // A table is being written: a table nested in one of its cells is left out.
    bool m_bInTable = false;

private:
    void ReleaseHelpers();
    void WritePictures(const nsPDFData::CTextPage& page, int& order);
    void WriteGraphics(const nsPDFData::CTextPage& page, int& order);
    CPageDrawableCounters Counters() const;
    void TakeCounters(const CPageDrawableCounters& counters);
    bool WriteIndex(const std::wstring& indexPath);
};

}  // namespace nsPagesWriter
