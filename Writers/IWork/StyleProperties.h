#pragma once
// The property elements every iWork style (Pages, Numbers, Keynote) is assembled from: values,
// colours and fills, opacity, the font properties, strike-through and underline, dash patterns,
// strokes, text wrap, line spacing, indents, padding and tab stops. The families differ in two
// things only: Numbers and Keynote number their pattern, stroke, line-spacing and tab-set objects
// (CNumberedStyleProperties), and they write sf:inline-wrap-enabled on the external text wrap.
//
// Values are inserted as given, except the font name, which comes from the PDF and is escaped for
// its attribute. Floats are written with FormatFloat.

#include <string>
#include <vector>

#include "Writers/IWork/IWorkXml.h"

namespace nsIWork {

class CStyleProperties {
public:
    // inlineWrapAttribute: the external text wrap ends with sf:inline-wrap-enabled="false".
    explicit CStyleProperties(bool inlineWrapAttribute = false);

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

    // Strokes and drawables.
    // <sf:pattern sf:phase=".." sf:type=".."><sf:pattern/></sf:pattern>
    std::wstring CreatePatternStr(const std::wstring& phase, const std::wstring& type) const;
    // The inner sf:pattern holds the dash elements.
    std::wstring CreatePatternStr(const std::wstring& phase, const std::wstring& type,
                                  const std::wstring& elements) const;
    // Left open: the caller inserts the colour and pattern before its end tag.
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
    // <name><sf:number sfa:number="value" sfa:type="type"/></name>
    std::wstring CreateIndentStr(float value, const std::wstring& type, const std::wstring& name) const;
    // <sf:tabs><sf:tabs> one left-aligned sf:tabstop per position </sf:tabs></sf:tabs>
    std::wstring CreateTabStopsStr(const std::vector<float>& positions) const;

protected:
    // The same elements with an sfa:ID before their other attributes.
    std::wstring PatternElement(const std::wstring& id, const std::wstring& phase, const std::wstring& type,
                                const std::wstring* elements) const;
    std::wstring StrokeElement(const std::wstring& id, const std::wstring& miterLimit, const std::wstring& width,
                               const std::wstring& cap, const std::wstring& join) const;
    std::wstring LineSpacingElement(const std::wstring& id, const std::wstring& amount,
                                    const std::wstring& mode) const;
    std::wstring TabStopsElement(const std::wstring& id, const std::vector<float>& positions) const;

    CXmlBuilder m_builder;

private:
    bool m_inlineWrapAttribute;
};

// The Numbers and Keynote builders: each pattern, stroke and line-spacing object gets the next
// number of its kind ("sf:pattern-225", "sf:strok-226", "sf:linespacing-0"), followed on a
// Keynote slide by "-page-" and the slide index, so that no two slides repeat an identifier.
class CNumberedStyleProperties : public CStyleProperties {
public:
    // page: the slide whose objects these are; -1 for a document without slides.
    explicit CNumberedStyleProperties(int page = -1);

    std::wstring CreatePatternStr(const std::wstring& phase, const std::wstring& type);
    std::wstring CreatePatternStr(const std::wstring& phase, const std::wstring& type, const std::wstring& elements);
    std::wstring CreateStrokeStr(const std::wstring& miterLimit, const std::wstring& width, const std::wstring& cap,
                                 const std::wstring& join);
    std::wstring CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode);
    // Numbered for the given slide rather than the builder's own.
    std::wstring CreateLineSpacingStr(const std::wstring& amount, const std::wstring& mode, int page);
    // Tab sets are numbered by the caller's counter ("sf:tabs-N"), which it advances.
    std::wstring CreateTabStopsStr(const std::vector<float>& positions, int& tabSetNum) const;

    int m_patternNum = 225;
    int m_strokeNum = 225;
    int m_lineSpacingNum = 0;

private:
    std::wstring NextId(const wchar_t* prefix, int& counter, int page) const;

    int m_page;
};

}  // namespace nsIWork
