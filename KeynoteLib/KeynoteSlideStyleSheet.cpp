// The slide's own style sheet: its named default styles, its seven default anonymous styles, the
// page's styles and the link to the master's style sheet. Fixed text around the slide index ("#").
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/MarkupEmitter.h"

namespace nsKeynoteWriter {

namespace {

// One row of a property table. PropertyMap writes the rows as child elements in table order.
struct SProperty {
    const wchar_t* name;
    bool null;  // holds <sf:null/>; otherwise an empty element
};

constexpr SProperty kLayoutDefaults[] = {
    {L"sf:shrinkTextToFit", false}, {L"sf:padding", false},          {L"sf:minimumHorizontalInset", false},
    {L"sf:followingLayoutStyle", true}, {L"sf:verticalAlignment", false}, {L"sf:verticalText", false},
    {L"sf:layoutMargins", false},   {L"sf:layoutParagraphStyle", true}, {L"sf:columns", false},
    {L"sf:layoutContinuous", false},
};

// The null flag belongs to the single property, not to its group: strikethruColor is null while
// strikethruWidth is empty, and fontColor is empty while outlineColor is null. Keep each flag with
// its name when rows move.
constexpr SProperty kParagraphDefaults[] = {
    {L"sf:rightIndent", false},       {L"sf:pageBreakBefore", false},     {L"sf:tracking", false},
    {L"sf:keepLinesTogether", false}, {L"sf:spaceAfter", false},          {L"sf:baselineShift", false},
    {L"sf:strikethruColor", true},    {L"sf:paragraphRuleWidth", false},  {L"sf:strikethruWidth", false},
    {L"sf:listStyle", true},          {L"sf:language", false},            {L"sf:outlineStyleType", false},
    {L"sf:tocStyle", true},           {L"sf:showInTOC", false},           {L"sf:atsuFontFeatures", false},
    {L"sf:fontColor", false},         {L"sf:paragraphFill", true},        {L"sf:followingParagraphStyle", true},
    {L"sf:firstLineIndent", false},   {L"sf:underline", false},           {L"sf:superscript", false},
    {L"sf:widowControl", false},      {L"sf:leftIndent", false},          {L"sf:capitalization", false},
    {L"sf:strikethru", false},        {L"sf:word_underline", false},      {L"sf:underlineColor", true},
    {L"sf:hidden", false},            {L"sf:decimalTab", false},          {L"sf:textBackground", true},
    {L"sf:hyphenate", false},         {L"sf:kerning", false},             {L"sf:fontName", false},
    {L"sf:lineSpacing", false},       {L"sf:bold", false},                {L"sf:textShadow", false},
    {L"sf:spaceBefore", false},       {L"sf:word_strikethrough", false},  {L"sf:paragraphBorderType", false},
    {L"sf:fontSize", false},          {L"sf:tabs", false},                {L"sf:firstTopicNumber", false},
    {L"sf:outline", false},           {L"sf:underlineWidth", false},      {L"sf:outlineColor", true},
    {L"sf:defaultTabStops", false},   {L"sf:paragraphStroke", true},      {L"sf:italic", false},
    {L"sf:outlineLevel", false},      {L"sf:keepWithNext", false},        {L"sf:alignment", false},
    {L"sf:dropCap", false},           {L"sf:ligatures", false},           {L"sf:paragraphRuleOffset", false},
};

// N is deduced from the array, so a row added to a table is written without a count to update. A
// row {sf:columns, false} gives an empty sf:columns element; {sf:listStyle, true} gives an
// sf:listStyle around the null marker.
template <size_t N>
std::wstring PropertyMap(const SProperty (&props)[N])
{
    std::wstring map;
    for (const SProperty& p : props)
        map += p.null ? Wrap(p.name, L"<sf:null/>") : EmptyElement(p.name);
    return Wrap(L"sf:property-map", map);
}

const wchar_t* const kEmptyMap = L"<sf:property-map/>";

// The style takes its own ident as parent-ident, so the parent is the style of that name in the
// sheet that parent-ref names in GetSlideStyleSheetAndStyleRef. The map goes in as it is and must
// be a complete sf:property-map element.
std::wstring IdentStyle(const wchar_t* element, const wchar_t* ident, const std::wstring& id, std::wstring_view map)
{
    return Element(element, {{L"sf:ident", ident}, {L"sf:parent-ident", ident}, {L"sfa:ID", id}}, map);
}

std::wstring PlaceholderStyle(const wchar_t* ident, const std::wstring& id, std::wstring_view map)
{
    return Element(L"sf:placeholder-style",
                   {{L"sf:ident", ident}, {L"sf:parent-ident", ident}, {L"sfa:ID", id}, {L"sfa:sfclass", L""}}, map);
}

// Builds a list style of nine levels. Its four arrays run in parallel, so each holds nine entries:
// one type definition plus eight references to it, nine geometries, nine label indents and nine
// text indents. A change in the number of levels has to reach all three loops.
std::wstring ListStyle()
{
    std::wstring types = EmptyElement(L"sf:list-label-typeinfo",
                                      {{L"sf:type", L"none"}, {L"sfa:ID", L"SFWPListLabelTypeInfo-#-262"}});
    for (int k = 0; k < 8; ++k)
        types += EmptyElement(L"sf:list-label-typeinfo-ref", {{L"sfa:IDREF", L"SFWPListLabelTypeInfo-#-262"}});
    std::wstring geometries;
    // The bound is inclusive, so 262 to 270 makes nine geometries. The type info also ends in 262,
    // but its prefix differs and the IDs stay distinct.
    for (int k = 262; k <= 270; ++k)
        geometries +=
            EmptyElement(L"sf:list-label-geometry", {{L"sf:align", L"left"},
                                                     {L"sf:offset", L"0"},
                                                     {L"sf:scale", L"1"},
                                                     {L"sf:scale-with-text", L"true"},
                                                     {L"sfa:ID", L"SFWPListLabelGeometry-#-" + std::to_wstring(k)}});
    std::wstring labelIndents, textIndents;
    // Labels keep indent 0 on every level while the text moves in by 36 per level: level 0 gives
    // 0, level 3 gives 108 and level 8 gives 288.
    for (int level = 0; level < 9; ++level) {
        labelIndents += EmptyElement(L"sf:number", {{L"sfa:number", L"0"}, {L"sfa:type", L"f"}});
        textIndents += EmptyElement(L"sf:number", {{L"sfa:number", std::to_wstring(36 * level)}, {L"sfa:type", L"f"}});
    }
    const std::wstring map =
        Wrap(L"sf:listLabelTypes", Element(L"sf:array", {{L"sfa:ID", L"NSArray-#-88"}}, types)) +
        Wrap(L"sf:listLabelGeometries", Element(L"sf:array", {{L"sfa:ID", L"NSArray-#-89"}}, geometries)) +
        Wrap(L"sf:listLabelIndents", Element(L"sf:array", {{L"sfa:ID", L"NSArray-#-90"}}, labelIndents)) +
        Wrap(L"sf:listTextIndents", Element(L"sf:array", {{L"sfa:ID", L"NSArray-#-91"}}, textIndents));
    return Element(L"sf:liststyle",
                   {{L"sf:ident", L"list-style-default"}, {L"sf:name", L"None"}, {L"sfa:ID", L"SFWPListStyle-#-34"}},
                   Wrap(L"sf:property-map", map));
}

// Styles here refer to one another by ID, and each reference stands after the element that defines
// its target; moving a block can break that order. An ID changed here must change in its
// references too.
std::wstring DefaultStylesTemplate()
{
    std::wstring s;
    // The reference written by GetSlideStyleSheetAndStyleRef is put together with the same ending,
    // 14: on slide 3 both read BGSlideStyle-3-14.
    s += Element(L"sf:slide-style",
                 {{L"sf:ident", L"slideStyleID"},
                  {L"sf:parent-ident", L"slideStyleID"},
                  {L"sfa:ID", L"BGSlideStyle-#-14"},
                  {L"sfa:sfclass", L""}},
                 Wrap(L"sf:property-map",
                      Wrap(L"sf:titlePlaceholderVisibility", L"<sf:number sfa:number=\"0\" sfa:type=\"c\"/>") +
                          Wrap(L"sf:bodyPlaceholderVisibility", L"<sf:number sfa:number=\"0\" sfa:type=\"c\"/>")));
    s += Element(
        L"sf:layoutstyle",
        {{L"sf:ident", L"layout-style-default"}, {L"sf:name", L"Normal"}, {L"sfa:ID", L"SFWPLayoutStyle-#-253"}},
        PropertyMap(kLayoutDefaults));
    s += Element(L"sf:paragraphstyle",
                 {{L"sf:ident", L"paragraph-style-default"},
                  {L"sf:name", L"Free Form"},
                  {L"sfa:ID", L"SFWPParagraphStyle-#-365"}},
                 PropertyMap(kParagraphDefaults));
    s += IdentStyle(L"sf:paragraphstyle", L"kBGObjectPlaceholderParagraphStyleID", L"SFWPParagraphStyle-#-366",
                    kEmptyMap);
    s += Element(
        L"sf:characterstyle",
        {{L"sf:ident", L"character-style-null"}, {L"sf:name", L"None"}, {L"sfa:ID", L"SFWPCharacterStyle-#-37"}},
        kEmptyMap);
    // Paragraph style 367 is defined inside this layout style's property instead of beside it. The
    // layout style itself, 254, is what the slide number placeholder style below points to.
    s += IdentStyle(L"sf:layoutstyle", L"kBGSlideNumberPlaceholderLayoutStyleID", L"SFWPLayoutStyle-#-254",
                    Wrap(L"sf:property-map",
                         Wrap(L"sf:layoutParagraphStyle",
                              IdentStyle(L"sf:paragraphstyle", L"kBGSlideNumberPlaceholderParagraphStyleID",
                                         L"SFWPParagraphStyle-#-367", kEmptyMap))));
    s += PlaceholderStyle(L"titlePlaceholderStyleID", L"BGPlaceholderStyle-#-56", kEmptyMap);
    s += ListStyle();
    s += IdentStyle(L"sf:layoutstyle", L"kBGObjectPlaceholderLayoutStyleID", L"SFWPLayoutStyle-#-255",
                    Wrap(L"sf:property-map",
                         Wrap(L"sf:layoutParagraphStyle",
                              EmptyElement(L"sf:paragraphstyle-ref", {{L"sfa:IDREF", L"SFWPParagraphStyle-#-366"}}))));
    // Lists 367 at the top level by reference, since its definition is nested in layout style 254
    // and a second definition would repeat the ID.
    s += EmptyElement(L"sf:paragraphstyle-ref", {{L"sfa:IDREF", L"SFWPParagraphStyle-#-367"}});
    s += PlaceholderStyle(L"bodyPlaceholderStyleID", L"BGPlaceholderStyle-#-57", kEmptyMap);
    s += PlaceholderStyle(L"slideNumberPlaceholderStyleID", L"BGPlaceholderStyle-#-58",
                          Wrap(L"sf:property-map",
                               Wrap(L"sf:layoutStyle",
                                    EmptyElement(L"sf:layoutstyle-ref", {{L"sfa:IDREF", L"SFWPLayoutStyle-#-254"}}))));
    // End of a chain: this placeholder style points to layout style 255, which points to paragraph
    // style 366.
    s += PlaceholderStyle(L"objectPlaceholderStyleID", L"BGPlaceholderStyle-#-59",
                          Wrap(L"sf:property-map",
                               Wrap(L"sf:layoutStyle",
                                    EmptyElement(L"sf:layoutstyle-ref", {{L"sfa:IDREF", L"SFWPLayoutStyle-#-255"}}))));
    return Wrap(L"sf:styles", s);
}

// An anonymous style has a parent name and an ID but no ident. Its map is finished markup, not a
// property table.
struct SAnonStyle {
    const wchar_t* element;
    const wchar_t* parent;
    const wchar_t* id;
    const wchar_t* map;
};

// GetPdfLines and GetPdfTextBox name layout style 258 for their text boxes, on slide 2 as
// SFWPLayoutStyle-2-258. Renumbering it only here would leave those boxes without their layout
// style.
constexpr SAnonStyle kDefaultAnon[] = {
    {L"sf:paragraphstyle", L"level1HeadlineParagraphStyleID", L"SFWPParagraphStyle-#-386", L"<sf:property-map/>"},
    {L"sf:paragraphstyle", L"titleHeadlineParagraphStyleID", L"SFWPParagraphStyle-#-387", L"<sf:property-map/>"},
    {L"sf:layoutstyle", L"titlePlaceholderLayoutStyleID", L"SFWPLayoutStyle-#-273", L"<sf:property-map/>"},
    {L"sf:paragraphstyle", L"slideNotesParagraphStyleID", L"SFWPParagraphStyle-#-388", L"<sf:property-map/>"},
    {L"sf:layoutstyle", L"bodyPlaceholderLayoutStyleID", L"SFWPLayoutStyle-#-274", L"<sf:property-map/>"},
    {L"sf:layoutstyle", L"textboxLayoutStyleID", L"SFWPLayoutStyle-#-258",
     L"<sf:property-map><sf:verticalAlignment/><sf:padding/></sf:property-map>"},
    {L"sf:graphic-style", L"textboxStyleID", L"SFDGraphicStyle-#-57", L"<sf:property-map/>"},
};

// Returns the styles side by side without a container, so the page's own styles can join them in
// one sf:anon-styles element.
std::wstring DefaultAnonTemplate()
{
    std::wstring s;
    for (const SAnonStyle& a : kDefaultAnon)
        s += Element(a.element, {{L"sf:parent-ident", a.parent}, {L"sfa:ID", a.id}}, a.map);
    return s;
}

}  // namespace

// The template is built on the first call and then shared by all helper objects, so it must not
// depend on slideIndex or on members: the first slide's value would stick. Only the splice runs
// per slide; for index 3, SFWPListStyle-#-34 becomes SFWPListStyle-3-34.
std::wstring CKeynoteStyleSheetHelepr::GetSlideDefaultStyle(int slideIndex)
{
    static const std::wstring templ = DefaultStylesTemplate();
    return SpliceIndex(templ, m_xml.ConvertValueToWStrByWStream(slideIndex));
}

std::wstring CKeynoteStyleSheetHelepr::GetSlideDefaultAnonStyle(int slideIndex)
{
    static const std::wstring templ = DefaultAnonTemplate();
    return SpliceIndex(templ, m_xml.ConvertValueToWStrByWStream(slideIndex));
}

// Nothing is spliced here, so the IDs in content must already be final.
std::wstring CKeynoteStyleSheetHelepr::GetSlideAnonStyle(const std::wstring& content)
{
    return Element(L"sf:anon-styles", {}, content);
}

// Returns two siblings: the sheet and the reference to the slide style defined in it. The two
// numbers are independent: styleSheetNum names the sheet, and text storages cite a sheet by the
// same SFSStylesheet- prefix, while slideIndex numbers the styles inside. anonStyles is copied in
// during the call, so the page's styles must be complete by then.
std::wstring CKeynoteStyleSheetHelepr::GetSlideStyleSheetAndStyleRef(const std::wstring& anonStyles,
                                                                      int styleSheetNum, int slideIndex)
{
    // The default anonymous styles come before the page's in one container, which is therefore
    // never empty, even when anonStyles is.
    const std::wstring content = GetSlideDefaultStyle(slideIndex) +
                                 GetSlideAnonStyle(GetSlideDefaultAnonStyle(slideIndex) + anonStyles) +
                                 EmptyElement(L"sf:parent-ref", {{L"sfa:IDREF", L"SFSStylesheet-4"}});
    return Element(L"key:stylesheet",
                   {{L"sfa:ID", L"SFSStylesheet-" + m_xml.ConvertValueToWStrByWStream(styleSheetNum)}}, content) +
           EmptyElement(L"key:style-ref",
                        {{L"sfa:IDREF", L"BGSlideStyle-" + m_xml.ConvertValueToWStrByWStream(slideIndex) + L"-14"}});
}

}  // namespace nsKeynoteWriter
