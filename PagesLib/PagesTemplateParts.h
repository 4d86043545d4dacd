#pragma once
// Building blocks of the fixed templates (section prototypes and default style sheet): property
// values in the style vocabulary, and the stock styles every style sheet of a document repeats
// (list, layout, section, graphic, connection and character defaults) with the identifiers each
// sheet gives them.

#include <string>
#include <vector>

#include "Writers/IWork/PagesTemplateEmitter.h"

namespace nsPagesTemplate {

using N = nsIWork::CPagesTemplateNode;
using Attrs = std::vector<std::pair<std::wstring, std::wstring>>;

N Num(const std::wstring& value, const std::wstring& type);
N Prop(const std::wstring& name, N value);
// A property map; empty gives <sf:property-map/>.
N Props(std::vector<N> properties);
N Rgb(const std::wstring& r, const std::wstring& g, const std::wstring& b, const std::wstring& a);
N White(const std::wstring& w, const std::wstring& a);
N Str(const std::wstring& value);
N Null();
// sf:pattern (sfa:ID first when given) holding an empty inner pattern.
N Pattern(const std::wstring& id, const std::wstring& type);
// The sf:stroke value element; sfa:ID first when given.
N Stroke(const std::wstring& id, const std::wstring& width, N color, N pattern);
N Shadow(const std::wstring& id);
N Padding(const std::wstring& id, const std::wstring& top, const std::wstring& left, const std::wstring& bottom,
          const std::wstring& right);
// A style element with sf:parent-ident, sf:name, sf:ident and sfa:ID, each left out when empty.
N Style(const std::wstring& tag, const std::wstring& parent, const std::wstring& name, const std::wstring& ident,
        const std::wstring& id, std::vector<N> properties);

// Character formatting of a named paragraph style.
struct ParagraphLook {
    const wchar_t* font;
    const wchar_t* size;
    bool bold;
    bool italic;
    const wchar_t* spaceBefore;
    const wchar_t* spaceAfter;
    const wchar_t* alignment;  // 0 left, 1 right, 2 centre, 3 justified
};
std::vector<N> ParagraphProperties(const ParagraphLook& look);

// Identifiers one style sheet gives its stock styles; empty leaves the style without sfa:ID.
struct StockIds {
    std::wstring listDefault;
    std::wstring listWarning;
    std::wstring padding;          // of layout-style-default
    std::wstring textboxLayout;    // the named layout style nested in graphic-textbox-style-default
    std::wstring sectionNormal2;   // section-style-0, or empty when the sheet has section-style-10
    std::wstring imageFilter;      // defines SFRCIFilterDescriptor-0 when set
    std::wstring imageFilterRef;   // refers to it when set
    std::vector<std::wstring> strokes;  // sfa:IDs for the stock strokes, in order of use (may be short)
    std::wstring shadowShape, shadowImage, shadowTextbox;
    std::wstring strokePattern;    // sfa:ID of the connection line's dash pattern
    std::wstring lineParagraph;    // nested paragraph style of graphic-line-layout-style-default
    std::wstring textboxParagraph; // nested paragraph style of graphic-textbox-layout-style-default
    std::wstring shapeParagraph;   // nested paragraph style of graphic-shape-layout-style-default
};

// Declares the shared objects the stock styles nest (the text-box layout style, the nested layout
// paragraph styles), so that a top-level Use() can name them.
void ShareStock(nsIWork::CPagesTemplateEmitter& emitter, const StockIds& ids);

N ListDefault(const StockIds& ids);
N ListWarning(const StockIds& ids);
N LayoutDefault(const StockIds& ids);
N LayoutNormal22();
N LayoutTextbox(const StockIds& ids);
N LayoutShape(const StockIds& ids);
N LayoutLine(const StockIds& ids);
N SectionDefault();
N SectionNormal8();
N SectionNormal2(const StockIds& ids);
N SectionNull();
N GraphicImage(const StockIds& ids, size_t& stroke);
N GraphicWarningBubble(const StockIds& ids, size_t& stroke);
N GraphicShape(const StockIds& ids, size_t& stroke);
N GraphicTextbox(const StockIds& ids);
N GraphicMovie();
N GraphicLine(const StockIds& ids, size_t& stroke);
N ConnectionLine(const StockIds& ids, size_t& stroke);
N CharacterNull();
// The list, layout and section styles every sheet opens its list with, middleSection (the sheet's
// own "Normal" variant) between the default and the null section style.
std::vector<N> StockListLayoutSection(const StockIds& ids, N middleSection);
// The six stock graphic styles: image, warning bubble, shape, text box, movie, line.
std::vector<N> StockGraphics(const StockIds& ids, size_t& stroke);
N ParagraphFreeForm(const std::wstring& id, std::vector<N> extra = {});

}  // namespace nsPagesTemplate
