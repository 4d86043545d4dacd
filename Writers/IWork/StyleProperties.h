#pragma once
// The property elements every iWork style (Pages, Numbers, Keynote) is assembled from: values,
// colours and fills, opacity, the font properties, strike-through and underline, dash patterns,
// strokes, text wrap, line spacing, indents, padding and tab stops; and the styles the three
// families build alike from them (DrawableStyles.cpp, CharacterLook.cpp). The families differ in the rules below only.
//
// Values are inserted as given, except the font name, which comes from the PDF and is escaped for
// its attribute. Floats are written with FormatFloat.

#include <string>
#include <vector>

#include "Writers/IWork/IWorkXml.h"

namespace nsPDFData {
class CColor;
class CTextWord;
}

namespace nsIWork {

struct StyleRules {
    // Pattern, stroke and line-spacing objects carry the next number of their kind as sfa:ID
    // ("sf:pattern-225", "sf:strok-226", "sf:linespacing-0") - Numbers and Keynote.
    bool numberObjects = false;
    // With numberObjects: "-page-" and this slide index follow each number, so no two Keynote
    // slides repeat an identifier; -1 for none.
    int page = -1;
    // The external text wrap ends with sf:inline-wrap-enabled="false" - Numbers and Keynote.
    bool inlineWrapAttribute = false;
};

// The colour type of every RGB colour the styles write.
inline constexpr wchar_t kRgbColorType[] = L"sfa:calibrated-rgb-color-type";

// A colour component on 0..255 as the styles write it: divided by 255 in single precision.
std::wstring FormatColorPart(double value);

// The rules of the families that number their objects; page as in StyleRules.
StyleRules NumberedRules(int page = -1);

class CStyleProperties {
public:
    explicit CStyleProperties(StyleRules rules = {});

    // <sf:number sfa:number="36" sfa:type="f"/>
    std::wstring CreateNumberStr(const std::wstring& number, const std::wstring& type) const;
    // <sf:string sfa:string=".."/>, the text as given.
    std::wstring CreateStringStr(const std::wstring& text) const;
    std::wstring CreateNullStr() const;
    std::wstring CreateColorStr(const std::wstring& colorType, const std::wstring& r, const std::wstring& g,
                                const std::wstring& b, const std::wstring& a) const;
    std::wstring CreateFillColorStr(const std::wstring& colorType, const std::wstring& r, const std::wstring& g,
                                    const std::wstring& b, const std::wstring& a) const;
    // <sf:property-map/> for empty content.
    std::wstring CreatePropertyMapStr(const std::wstring& content) const;
    std::wstring CreateOpacityStr(const std::wstring& number, const std::wstring& type) const;

    // Font properties.
    std::wstring CreateFontSize(const std::wstring& number, const std::wstring& type) const;
    // sf:bold, sf:italic, sf:strikethru, sf:underline and the like: the element around a number.
    std::wstring CreateBoldOrItalicOrStrikeOrUnderLineStr(const std::wstring& element, const std::wstring& number,
                                                          const std::wstring& type) const;
    // The name escaped for its attribute.
    std::wstring CreateFontName(const std::wstring& name) const;
    std::wstring CreateFontColor(const std::wstring& colorType, const std::wstring& r, const std::wstring& g,
                                 const std::wstring& b, const std::wstring& a) const;
    // A text colour: r, g, b (0..1) as given; alpha "1" for exactly 255 or 1, else "0".
    std::wstring CreateFontColor(const std::wstring& colorType, float r, float g, float b, float a) const;
    // Empty content gives <sf:strikethruWidth/> / <sf:underlineWidth/>.
    std::wstring CreateStrikeWidthStr(const std::wstring& content) const;
    std::wstring CreateUnderLineWidthStr(const std::wstring& content) const;
    // Empty content gives the element holding <sf:null/>.
    std::wstring CreateStrikeColorStr(const std::wstring& content) const;
    std::wstring CreateUnderLineColorStr(const std::wstring& content) const;

    // Strokes and drawables. With numberObjects each pattern, stroke and line-spacing element
    // takes the next number of its kind, also from a const builder: identifiers are drawn as the
    // elements are written.
    // <sf:pattern sf:phase=".." sf:type=".."><sf:pattern/></sf:pattern>
    std::wstring CreatePatternStr(const std::wstring& phase, const std::wstring& type) const;
    // The inner sf:pattern holds the dash elements.
    std::wstring CreatePatternStr(const std::wstring& phase, const std::wstring& type,
                                  const std::wstring& elements) const;
    // The attributes of an sf:stroke. They draw the stroke's number when objects are numbered, so
    // they are made before the colour and pattern the stroke holds (which may draw numbers too).
    std::wstring StrokeAttributes(const std::wstring& miterLimit, const std::wstring& width, const std::wstring& cap,
                                  const std::wstring& join) const;
    // An empty sf:stroke with those attributes.
    std::wstring CreateStrokeStr(const std::wstring& miterLimit, const std::wstring& width, const std::wstring& cap,
                                 const std::wstring& join) const;
    std::wstring CreateExternalTextWrapStr(const std::wstring& wrapStyle, const std::wstring& floatingWrapEnabled,
                                           const std::wstring& direction, const std::wstring& attachmentWrapType,
                                           const std::wstring& floatingWrapType, const std::wstring& margin,
                                           const std::wstring& alphaThreshold) const;
    std::wstring CreatePaddingStr(const std::wstring& top, const std::wstring& left, const std::wstring& bottom,
                                  const std::wstring& right) const;

    // Paragraph properties.
    std::wstring CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode) const;
    // Numbered for the given slide rather than the builder's own.
    std::wstring CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode, int page) const;
    // <name><sf:number sfa:number="value" sfa:type="type"/></name>
    std::wstring CreateIndentStr(float value, const std::wstring& type, const std::wstring& name) const;
    // A paragraph's tab stops: nothing without positions, else
    // <sf:tabs><sf:tabs> one left-aligned sf:tabstop per position </sf:tabs></sf:tabs> and the
    // 36-point default tab stops.
    std::wstring CreateTabStopsStr(const std::vector<float>& positions) const;
    // The same with the inner sf:tabs numbered by the caller's counter ("sf:tabs-N"), which it
    // advances when there are positions.
    std::wstring CreateTabStopsStr(const std::vector<float>& positions, int& tabSetNum) const;

    // ---- Parts of the drawable and table styles every family builds alike (DrawableStyles.cpp).
    // Colours on 0..255 are written divided by 255.
    // The dash elements of dash styles 1 (dashed) and 2 (dotted); empty for any other.
    std::wstring DashElements(int dashStyle) const;
    // The pattern of a visible stroke: the dashes, else solid.
    std::wstring DashPatternStr(int dashStyle) const;
    // <sf:color xsi:type="sfa:calibrated-white-color-type" sfa:w="0" sfa:a="alpha"/>
    std::wstring WhiteColorStr(const std::wstring& alpha) const;
    // The property map content of a shape's graphic style: wrap, opacity, line ends, fill, stroke.
    // A missing or near-white fill is a clear colour with clearNoFill, else sf:null.
    std::wstring ShapeStyleProperties(float strokeWidth, float strokeR, float strokeG, float strokeB, float fillR,
                                      float fillG, float fillB, int dashStyle, bool filled, bool stroked,
                                      bool clearNoFill) const;
    // A picture's properties: an empty stroke, the default fill, opacity and the given text wrap.
    std::wstring PictureStyleProperties(const std::wstring& wrapStyle, const std::wstring& margin,
                                        const std::wstring& alphaThreshold) const;
    // One table border: an sf:vector-style holding the stroke of the given width, colour and dash
    // style; pure black is written as white level 0 of the given alpha.
    std::wstring GetTableBorderStyle(float r, float g, float b, float a, float width, int dashStyle,
                                     const std::wstring& id) const;
    // A cell's sf:fill: the colour, or sf:null when not filled.
    std::wstring CellFillStr(bool filled, float r, float g, float b, float a) const;

    // ---- Character properties (CharacterLook.cpp).
    // Bold and italic, strike-through and underline (left out with writeDecorations clear, and
    // written 0 where strikeOff / underlineOff), their empty colours and widths, the font name,
    // the size as given and the text colour.
    std::wstring FontProperties(const nsPDFData::CTextWord& word, const std::wstring& fontName,
                                const std::wstring& fontSize, bool writeDecorations, bool strikeOff,
                                bool underlineOff) const;
    // <sf:textBackground> around the highlight colour.
    std::wstring TextBackgroundStr(const nsPDFData::CColor& highlight) const;

    // Numbers drawn so far (read by the tests).
    mutable int m_patternNum = 225;
    mutable int m_strokeNum = 225;
    mutable int m_lineSpacingNum = 0;

protected:
    CXmlBuilder m_builder;

private:
    std::wstring NextId(const wchar_t* prefix, int& counter, int page) const;
    std::wstring PatternElement(const std::wstring& phase, const std::wstring& type,
                                const std::wstring* elements) const;
    std::wstring TabStopsElement(const std::wstring& id, const std::vector<float>& positions) const;

    StyleRules m_rules;
};

}  // namespace nsIWork
