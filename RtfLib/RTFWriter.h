#pragma once
// RTF writer, flowing mode (types 9 and 10 without OCR): ".rtf" and ".doc" destinations receive the same RTF
// content. One instance lives in the driver and is used from its worker thread only; the entry
// points are virtual so that the driver can be exercised with a recording writer.

#include <memory>
#include <string>

#include "Common/BaseData/DataTypes.h"
#include "Writers/Random/PseudoRandom.h"

namespace nsPDFData {
class CTextPage;
class CTextBase;
class CTextLine;
class CTextWord;
class CLogicTable;
}  // namespace nsPDFData
class RTFConvert;
class RTFCreate;
class RTFGraphics;
class RTFImage;

class CRTFWriter {
public:
    CRTFWriter();
    virtual ~CRTFWriter();
    CRTFWriter(const CRTFWriter&) = delete;
    CRTFWriter& operator=(const CRTFWriter&) = delete;

    virtual void initConvert(int pageCount, const std::wstring& destPath, const std::wstring& resourcePath,
                             const std::wstring& tempPath, GetStringWidthFunc measure);
    virtual void writePage(const nsPDFData::CTextPage& page, int position);
    // False when the document could not be written.
    virtual bool writeRTFFile(const std::wstring& destDir);

    // Fixes the shape-id sequence, so that tests get repeatable documents.
    void SeedShapeIds(uint32_t seed) { m_ids.Seed(seed); }

    // The page walk; public so that tests can check the fragments.
    std::string GetPdfTextFlowsStr(const nsPDFData::CTextPage& page);
    std::string GetPdfTextBlocksStr(const nsPDFData::CTextLine& flow, bool pageOpensWithTable);
    std::string GetPdfTextSectionsStr(const nsPDFData::CTextLine& block, bool inTable, bool positioned);
    std::string GetPdfTextLinesStr(const nsPDFData::CTextLine& section, bool inTable, bool last, bool positioned);
    std::string GetPdfCurrentLineStr(const nsPDFData::CTextLine& line);
    std::string GetTextWordStr(const nsPDFData::CTextWord& word, int wordCount);
    std::string GetPDFTextTableStr(const nsPDFData::CLogicTable& table, bool positioned, float xOffset, float yOffset);
    int GetFontTblIndex(const std::wstring& name);
    int GetColorTblIndex(double r, double g, double b, bool scale);

private:
    // A table among the children of a block or section, with the writer's extra "\\pard".
    std::string ChildTableStr(const nsPDFData::CTextBase& table, bool positioned);
    std::string BlankStr(const nsPDFData::CTextLine& element, bool inTable);
    std::string TextBoxContentStr(const nsPDFData::CTextBase* content);
    void Release();

    float m_fPageWidth = 0.0f;
    int m_iPageNum = 0;
    bool m_bFlowMultiColumn = false;
    std::unique_ptr<RTFConvert> m_pConvert;
    std::unique_ptr<RTFCreate> m_pCreate;
    std::unique_ptr<RTFGraphics> m_pGraphics;
    std::unique_ptr<RTFImage> m_pImage;
    nsWriters::CPseudoRandom m_ids;
};
