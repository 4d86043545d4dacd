#pragma once
// Cell formats of the text-position spreadsheet writer: fill, borders, alignment and number format of
// a text cell, their equality, the de-duplicated list a file collects and the style tables built from it.

#include <string>
#include <vector>

#include "Common/BaseData/Geometry.h"
#include "Common/BaseData/TextTree.h"

namespace nsPDFData {

// Colours of these records are on 0..1.
class CCellFillAttr {
public:
    virtual ~CCellFillAttr() = default;

    CColor m_fillColor;       // solid fill colour
    int m_iPatternType = 0;   // 0 none, 1 grey 12.5 %, 2 solid in m_fillColor
};

class CCellBorderAttr {
public:
    virtual ~CCellBorderAttr() = default;
    bool operator==(const CCellBorderAttr& other) const;

    CColor m_leftColor, m_rightColor, m_topColor, m_bottomColor;
    int m_iLeftStyle = 0, m_iRightStyle = 0, m_iTopStyle = 0, m_iBottomStyle = 0;  // -1 no line, else thin
};

class CCellAlignment {
public:
    virtual ~CCellAlignment() = default;

    int m_iHorizontal = 0;  // 0 left, 1 center, 2 right
    int m_iVertical = 0;    // 0 top, 1 center, 2 bottom
    bool m_bWrapText = false;
    int m_iNumFmt = 0;      // number-format code; 0 general
};

class CCellFmt {
public:
    CCellFmt();
    virtual ~CCellFmt() = default;
    // Fill, border and alignment; the font travels in the text runs and is not compared.
    bool operator==(const CCellFmt& other) const;

    CFont m_font;
    CCellFillAttr m_fillAttr;
    CCellBorderAttr m_borderAttr;
    CCellAlignment m_alignment;
};

// Table positions of one distinct format.
struct CCellFmtRet {
    int m_iNumFmtIndex = 0;
    int m_iFillIndex = 0;
    int m_iBorderIndex = 0;
};

}  // namespace nsPDFData

namespace XlsxGenerator {

// The style index of a format: its position in formats (appended when new) plus 2, the two fixed
// cell formats coming first.
int letsGetCellFmtIndex(const nsPDFData::CCellFmt& format, std::vector<nsPDFData::CCellFmt>& formats);

// The style tables of the formats, in first-use order. fills and borders hold the two fixed entries
// (FixedFills, FixedBorders) on entry; numFmts and results start empty.
void letsGetXlsxAttrs(const std::vector<nsPDFData::CCellFmt>& formats, std::vector<int>& numFmts,
                      std::vector<nsPDFData::CCellFillAttr>& fills, std::vector<nsPDFData::CCellBorderAttr>& borders,
                      std::vector<nsPDFData::CCellFmtRet>& results);
std::vector<nsPDFData::CCellFillAttr> FixedFills();
std::vector<nsPDFData::CCellBorderAttr> FixedBorders();

// "FF" and the colour's components (0..1) times 255 in lower-case hexadecimal.
std::wstring ArgbOf(const nsPDFData::CColor& color);

// The body of "xl/styles.xml" up to and including cellXfs (fonts, fills, borders, cellStyleXfs, cellXfs),
// one element a line, indented by tabs.
std::wstring StyleTablesXml(const std::vector<nsPDFData::CCellFmt>& formats);

}  // namespace XlsxGenerator
