#pragma once
// RTF writer, line-exact mode (types 9 and 10 with OCR): ".rtf" and ".doc" destinations receive the same RTF
// content. One instance lives in the driver and is used from its worker thread only; the entry
// points are virtual so that the driver can be exercised with a recording writer.

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/DataTypes.h"
#include "Writers/Random/PseudoRandom.h"

namespace nsPDFData {
class CTextPage;
class CTextBase;
class CTextLine;
class CTextWord;
class CTextBox;
class CLogicTable;
}  // namespace nsPDFData
class RTFConvert;
class RTFCreateOld;
class RTFGraphicsOld;
class RTFImageOld;

class CRTFWriterOld {
public:
    CRTFWriterOld();
    virtual ~CRTFWriterOld();
    CRTFWriterOld(const CRTFWriterOld&) = delete;
    CRTFWriterOld& operator=(const CRTFWriterOld&) = delete;

    virtual void initConvert(int pageCount, const std::wstring& destPath, const std::wstring& resourcePath,
                             const std::wstring& tempPath, GetStringWidthFunc measure);
    virtual void writePage(const nsPDFData::CTextPage& page, int position);
    // False when the document could not be written.
    virtual bool writeRTFFile(const std::wstring& destDir);

    // Fixes the shape-id sequence, so that tests get repeatable documents.
    void SeedShapeIds(uint32_t seed) { m_ids.Seed(seed); }

private:
    using Elements = std::vector<const nsPDFData::CTextBase*>;

    std::string GetPdfTextFlowsStr(const nsPDFData::CTextPage& page);
    std::string GetPdfTextBlocksStr(const nsPDFData::CTextLine& flow, const nsPDFData::CTextBase* nextFlow,
                                    int flowCount, int flowIndex);
    std::string GetPdfTextLinesStr(const nsPDFData::CTextLine& block, const nsPDFData::CTextBase* following,
                                   int flowCount, int flowIndex, float startY, float x0, float rightGap, int column,
                                   bool inTable, float bottom);
    std::string GetSurplusLines(const nsPDFData::CTextBase* next, bool useDistance, float distance, float used,
                                const nsPDFData::CTextBase& element, const nsPDFData::CTextLine& block, bool inTable);
    std::string GetPdfCurrentLineStr(const nsPDFData::CTextLine& line, const nsPDFData::CTextLine& block,
                                     float distance, float x0, float rightGap, int column, bool inTable);
    struct LineWords {
        std::string runs;
        float needed = 0.0f;
        float firstOffset = 0.0f;
        float tallest = 0.0f;
        float tallestSize = 0.0f;
    };
    LineWords GetPdfCurrentLineWordsStr(const nsPDFData::CTextLine& line, float startX, float x0);
    std::string GetTextWordStr(int wordCount, float& needed, float& width, float& height, float x0,
                               const nsPDFData::CTextWord& word, const nsPDFData::CTextWord& previous);
    std::string GetTextBoxContentStr(const nsPDFData::CTextLine& line, const nsPDFData::CTextBox& box);
    std::string GetPDFTextTableStr(const nsPDFData::CLogicTable& table, bool positioned, float xOffset, float yOffset,
                                   int& height);
    int GetFontTblIndex(const std::wstring& name);
    int GetColorTblIndex(double r, double g, double b, bool scale);
    bool GetStringWidth(const nsPDFData::CTextWord& word, bool space, float& width, float& height) const;
    // The lines and tables of a block, section or cell content, in order; a line stands for itself.
    static Elements Children(const nsPDFData::CTextLine& element);
    void Release();

    float m_fPageHeight = 0.0f;
    float m_fPageWidth = 0.0f;
    bool m_bFlowMultiColumn = false;
    int m_iPageNum = 0;
    float m_fFlowBottom = 0.0f;
    float m_fErrorValue = 0.0f;
    const nsPDFData::CTextBase* m_pNextLine = nullptr;
    GetStringWidthFunc m_pGetStringWidth = nullptr;
    std::unique_ptr<RTFConvert> m_pConvert;
    std::unique_ptr<RTFCreateOld> m_pCreate;
    std::unique_ptr<RTFGraphicsOld> m_pGraphics;
    std::unique_ptr<RTFImageOld> m_pImage;
    nsWriters::CPseudoRandom m_ids;
};
