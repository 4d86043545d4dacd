/*
 * Builds template nodes in layers, from single values up to whole stock styles. A value element is
 * wrapped by Prop in its property element, and Style gathers the properties into one property map
 * under the style's tag. StockIds decides which ids and nested styles appear, and a stroke counter
 * passed by reference through the graphic styles hands out stroke ids in call order. ShareStock
 * declares the styles that the layout and text box styles name through Use, so both sides must get
 * the same StockIds.
 */
#include "PagesLib/PagesTemplateParts.h"

namespace nsPagesTemplate {

using nsIWork::El;
using nsIWork::Use;

namespace {

// An empty value means no attribute at all, not an empty one. Attributes keep the order of the
// calls.
void AddIf(Attrs& attrs, const wchar_t* name, const std::wstring& value)
{
    if (!value.empty()) attrs.emplace_back(name, value);
}

// Once the list is used up this returns an empty id and the counter stands still, and Stroke then
// writes no sfa:ID. With two ids, a third call returns an empty string and the counter stays at 2.
std::wstring NextStroke(const StockIds& ids, size_t& stroke)
{
    return stroke < ids.strokes.size() ? ids.strokes[stroke++] : std::wstring();
}

N Black() { return Rgb(L"0", L"0", L"0", L"1"); }

// Only the wrap style and the floating wrap type differ between the stock graphics; the margin and
// the other settings are shared by all users.
N Wrap(const wchar_t* style, const wchar_t* type)
{
    return Prop(L"sf:externalTextWrap", El(L"sf:external-text-wrap", {{L"sf:wrap-style", style},
                                                                      {L"sf:floating-wrap-enabled", L"true"},
                                                                      {L"sf:direction", L"both"},
                                                                      {L"sf:attachment-wrap-type", L"aligned"},
                                                                      {L"sf:floating-wrap-type", type},
                                                                      {L"sf:margin", L"12"},
                                                                      {L"sf:alpha-threshold", L"0.5"}}));
}

// A layout style's own paragraph style, nested at its first use.
N LayoutParagraph(const std::wstring& id) { return Prop(L"sf:layoutParagraphStyle", Use(id)); }

}  // namespace

// The value is passed as text and written as given, so no number formatting can change it. In
// these templates sizes and opacity use type f, switches use c, and choices such as alignment use
// i.
N Num(const std::wstring& value, const std::wstring& type)
{
    return El(L"sf:number", {{L"sfa:number", value}, {L"sfa:type", type}});
}

N Prop(const std::wstring& name, N value) { return El(name, {}, {std::move(value)}); }

N Props(std::vector<N> properties) { return El(L"sf:property-map", {}, std::move(properties)); }

N Rgb(const std::wstring& r, const std::wstring& g, const std::wstring& b, const std::wstring& a)
{
    return El(L"sf:color",
              {{L"xsi:type", L"sfa:calibrated-rgb-color-type"}, {L"sfa:r", r}, {L"sfa:g", g}, {L"sfa:b", b}, {L"sfa:a", a}});
}

N White(const std::wstring& w, const std::wstring& a)
{
    return El(L"sf:color", {{L"xsi:type", L"sfa:calibrated-white-color-type"}, {L"sfa:w", w}, {L"sfa:a", a}});
}

N Str(const std::wstring& value) { return El(L"sf:string", {{L"sfa:string", value}}); }

// An explicit null is written where a style has to state that it has no value, such as the text
// box's fill, instead of leaving the property out.
N Null() { return El(L"sf:null"); }

N Pattern(const std::wstring& id, const std::wstring& type)
{
    Attrs attrs;
    AddIf(attrs, L"sfa:ID", id);
    attrs.emplace_back(L"sf:phase", L"0");
    attrs.emplace_back(L"sf:type", type);
    return El(L"sf:pattern", std::move(attrs), {El(L"sf:pattern")});
}

// Returns the bare value, which callers wrap in Prop themselves, unlike Shadow and Padding, which
// return the finished property.
N Stroke(const std::wstring& id, const std::wstring& width, N color, N pattern)
{
    Attrs attrs;
    AddIf(attrs, L"sfa:ID", id);
    attrs.insert(attrs.end(), {{L"sf:miter-limit", L"4"}, {L"sf:width", width}, {L"sf:cap", L"butt"}, {L"sf:join", L"miter"}});
    return El(L"sf:stroke", std::move(attrs), {std::move(color), std::move(pattern)});
}

// An empty id replaces the whole shadow with a null value, where Stroke and Padding would only
// drop the attribute. With an id the shadow is fully described but switched off.
N Shadow(const std::wstring& id)
{
    if (id.empty()) return Prop(L"sf:shadow", Null());
    return Prop(L"sf:shadow", El(L"sf:shadow",
                                 {{L"sfa:ID", id}, {L"sf:angle", L"-45"}, {L"sf:offset", L"4"}, {L"sf:radius", L"4"},
                                  {L"sf:opacity", L"0.75"}, {L"sf:is-enabled", L"false"}},
                                 {Black()}));
}

// The sides go top, left, bottom, right, so left comes second and right last.
N Padding(const std::wstring& id, const std::wstring& top, const std::wstring& left, const std::wstring& bottom,
          const std::wstring& right)
{
    Attrs attrs;
    AddIf(attrs, L"sfa:ID", id);
    attrs.insert(attrs.end(), {{L"sf:top", top}, {L"sf:left", left}, {L"sf:bottom", bottom}, {L"sf:right", right}});
    return Prop(L"sf:padding", El(L"sf:padding", std::move(attrs)));
}

// The four strings before the properties share one type, so a swapped pair still compiles: the
// order is parent, name, ident, id. The property map is written even when there are no properties.
N Style(const std::wstring& tag, const std::wstring& parent, const std::wstring& name, const std::wstring& ident,
        const std::wstring& id, std::vector<N> properties)
{
    Attrs attrs;
    AddIf(attrs, L"sf:parent-ident", parent);
    AddIf(attrs, L"sf:name", name);
    AddIf(attrs, L"sf:ident", ident);
    AddIf(attrs, L"sfa:ID", id);
    return El(tag, std::move(attrs), {Props(std::move(properties))});
}

// Gives the full set of nine properties in a fixed order. Font colour (black) and line spacing (1,
// relative) don't come from the look, so a style that needs others can't get them through it.
std::vector<N> ParagraphProperties(const ParagraphLook& look)
{
    return {Prop(L"sf:fontName", Str(look.font)),
            Prop(L"sf:fontSize", Num(look.size, L"f")),
            Prop(L"sf:bold", Num(look.bold ? L"1" : L"0", L"c")),
            Prop(L"sf:italic", Num(look.italic ? L"1" : L"0", L"c")),
            Prop(L"sf:fontColor", Black()),
            Prop(L"sf:alignment", Num(look.alignment, L"i")),
            Prop(L"sf:spaceBefore", Num(look.spaceBefore, L"f")),
            Prop(L"sf:spaceAfter", Num(look.spaceAfter, L"f")),
            Prop(L"sf:lineSpacing", El(L"sf:linespacing", {{L"sf:amt", L"1"}, {L"sf:mode", L"relative"}}))};
}

// Each shared style depends on the same id that the style naming it tests, so an empty id drops
// both the declaration and the reference.
void ShareStock(nsIWork::CPagesTemplateEmitter& emitter, const StockIds& ids)
{
    if (!ids.textboxLayout.empty()) {
        // The parent named here is the style LayoutTextbox builds, so the shared style adds only
        // its vertical alignment to that one's padding and paragraph style.
        emitter.Share(Style(L"sf:layoutstyle", L"graphic-textbox-layout-style-default", L"Text Box",
                            L"layout-style-textbox", ids.textboxLayout,
                            {Prop(L"sf:verticalAlignment", Num(L"0", L"i"))}));
    }
    // The last three fields are space before, space after and alignment, so this look is left
    // aligned without extra spacing.
    const ParagraphLook small = {L"Helvetica", L"11", false, false, L"0", L"0", L"0"};
    if (!ids.lineParagraph.empty()) emitter.Share(ParagraphFreeForm(ids.lineParagraph));
    if (!ids.textboxParagraph.empty()) {
        emitter.Share(Style(L"sf:paragraphstyle", L"paragraph-style-default", L"Text Box", L"paragraph-style-39",
                            ids.textboxParagraph, ParagraphProperties(small)));
    }
    if (!ids.shapeParagraph.empty()) {
        // Differs from the small look only in its last field, alignment 2.
        const ParagraphLook centred = {L"Helvetica", L"11", false, false, L"0", L"0", L"2"};
        emitter.Share(Style(L"sf:paragraphstyle", L"paragraph-style-default", L"Shape", L"paragraph-style-40",
                            ids.shapeParagraph, ParagraphProperties(centred)));
    }
}

N ListDefault(const StockIds& ids)
{
    return Style(L"sf:liststyle", L"", L"None", L"list-style-default", ids.listDefault, {});
}

// Refers to its parent by the ident that ListDefault writes; renaming one means renaming the
// other.
N ListWarning(const StockIds& ids)
{
    return Style(L"sf:liststyle", L"list-style-default", L"", L"kSFTErrorWarningListStyleID", ids.listWarning, {});
}

// The id goes on the padding element; the style itself carries none.
N LayoutDefault(const StockIds& ids)
{
    return Style(L"sf:layoutstyle", L"", L"Normal", L"layout-style-default", L"",
                 {Padding(ids.padding, L"0", L"0", L"0", L"0"), Prop(L"sf:verticalAlignment", Num(L"0", L"i"))});
}

// Has an empty property map, so it adds nothing of its own to the parent.
N LayoutNormal22()
{
    return Style(L"sf:layoutstyle", L"layout-style-default", L"Normal 22", L"layout-style-20", L"", {});
}

// Sets no vertical alignment, leaving that to layout-style-default, and replaces the parent's zero
// padding with 4 on each side.
N LayoutTextbox(const StockIds& ids)
{
    std::vector<N> props = {Padding(L"", L"4", L"4", L"4", L"4")};
    if (!ids.textboxParagraph.empty()) props.push_back(LayoutParagraph(ids.textboxParagraph));
    return Style(L"sf:layoutstyle", L"layout-style-default", L"", L"graphic-textbox-layout-style-default", L"",
                 std::move(props));
}

N LayoutShape(const StockIds& ids)
{
    std::vector<N> props = {Padding(L"", L"4", L"4", L"4", L"4"), Prop(L"sf:verticalAlignment", Num(L"1", L"i"))};
    if (!ids.shapeParagraph.empty()) props.push_back(LayoutParagraph(ids.shapeParagraph));
    return Style(L"sf:layoutstyle", L"layout-style-default", L"", L"graphic-shape-layout-style-default", L"",
                 std::move(props));
}

// Sets no padding, unlike the text box and shape layouts, so the zero padding of
// layout-style-default stands.
N LayoutLine(const StockIds& ids)
{
    std::vector<N> props = {Prop(L"sf:verticalAlignment", Num(L"1", L"i"))};
    if (!ids.lineParagraph.empty()) props.push_back(LayoutParagraph(ids.lineParagraph));
    return Style(L"sf:layoutstyle", L"layout-style-default", L"", L"graphic-line-layout-style-default", L"",
                 std::move(props));
}

N SectionDefault()
{
    return Style(L"sf:sectionstyle", L"", L"Normal", L"section-style-default", L"",
                 {Prop(L"sf:SLSectionStartNewPageProperty", Num(L"0", L"c"))});
}

N SectionNormal8()
{
    return Style(L"sf:sectionstyle", L"section-style-default", L"Normal 8", L"section-style-10", L"", {});
}

// Can serve as the middle section of StockListLayoutSection, as can SectionNormal8; of the two
// only this one can carry an id.
N SectionNormal2(const StockIds& ids)
{
    return Style(L"sf:sectionstyle", L"section-style-default", L"Normal 2", L"section-style-0", ids.sectionNormal2, {});
}

N SectionNull() { return Style(L"sf:sectionstyle", L"", L"[Null]", L"section-style-null", L"", {}); }

N GraphicImage(const StockIds& ids, size_t& stroke)
{
    // The stroke has an empty pattern but still takes the next id, which shifts the ids of the
    // graphics after it.
    std::vector<N> props = {Prop(L"sf:stroke", Stroke(NextStroke(ids, stroke), L"1", Black(), Pattern(L"", L"empty"))),
                            Prop(L"sf:opacity", Num(L"1", L"f")), Shadow(ids.shadowImage), Wrap(L"regular", L"directional")};
    // A definition wins over a reference when both ids are set, and with neither the property is
    // left out.
    if (!ids.imageFilter.empty()) {
        props.push_back(Prop(L"sf:imageFilters", El(L"sf:core-image-filter-descriptor",
                                                     {{L"sfa:ID", ids.imageFilter},
                                                      {L"sf:filterClassName", L"SFIColorAdjustFilter"},
                                                      {L"sf:filterName", L"Adjust Colors"}})));
    } else if (!ids.imageFilterRef.empty()) {
        props.push_back(Prop(L"sf:imageFilters",
                             El(L"sf:core-image-filter-descriptor-ref", {{L"sfa:IDREF", ids.imageFilterRef}})));
    }
    return Style(L"sf:graphic-style", L"", L"", L"graphic-image-style-default", L"", std::move(props));
}

// Names the shape style as parent and overrides only fill and stroke; opacity, shadow and wrap are
// left to that parent.
N GraphicWarningBubble(const StockIds& ids, size_t& stroke)
{
    return Style(L"sf:graphic-style", L"graphic-shape-style-default", L"", L"kSFTErrorWarningBubbleStyleID", L"",
                 {Prop(L"sf:fill", Rgb(L"1", L"1", L"0.8", L"1")),
                  Prop(L"sf:stroke", Stroke(NextStroke(ids, stroke), L"1", Rgb(L"0.6", L"0.6", L"0.6", L"1"),
                                            Pattern(L"", L"solid")))});
}

N GraphicShape(const StockIds& ids, size_t& stroke)
{
    return Style(L"sf:graphic-style", L"", L"", L"graphic-shape-style-default", L"",
                 {Prop(L"sf:fill", Rgb(L"0.6", L"0.7", L"0.9", L"1")),
                  Prop(L"sf:stroke", Stroke(NextStroke(ids, stroke), L"1", Black(), Pattern(L"", L"solid"))),
                  Prop(L"sf:opacity", Num(L"1", L"f")), Shadow(ids.shadowShape), Wrap(L"regular", L"directional")});
}

// Takes no stroke counter: its zero-width, transparent stroke has no id, so the text box doesn't
// use one up.
N GraphicTextbox(const StockIds& ids)
{
    std::vector<N> props = {Prop(L"sf:fill", Null()),
                            Prop(L"sf:stroke", Stroke(L"", L"0", Rgb(L"0", L"0", L"0", L"0"), Pattern(L"", L"empty"))),
                            Prop(L"sf:opacity", Num(L"1", L"f")), Shadow(ids.shadowTextbox),
                            Wrap(L"tight", L"directional")};
    // Use only names the layout style, which ShareStock has to declare for the same id.
    if (!ids.textboxLayout.empty()) props.push_back(Prop(L"sf:layoutStyle", Use(ids.textboxLayout)));
    return Style(L"sf:graphic-style", L"", L"", L"graphic-textbox-style-default", L"", std::move(props));
}

N GraphicMovie()
{
    return Style(L"sf:graphic-style", L"", L"", L"graphic-movie-style-default", L"",
                 {Prop(L"sf:opacity", Num(L"1", L"f"))});
}

N GraphicLine(const StockIds& ids, size_t& stroke)
{
    return Style(L"sf:graphic-style", L"", L"", L"graphic-line-style-default", L"",
                 {Prop(L"sf:stroke", Stroke(NextStroke(ids, stroke), L"1", Black(), Pattern(L"", L"solid"))),
                  Prop(L"sf:opacity", Num(L"1", L"f"))});
}

// Not part of StockGraphics. A caller that passes on the counter after that call gets the fifth
// stroke id here, as four are used by then. It is also the one stock stroke whose pattern can
// carry an id.
N ConnectionLine(const StockIds& ids, size_t& stroke)
{
    return Style(L"sf:connection-style", L"graphic-line-style-default", L"", L"graphic-connection-line-style-default",
                 L"",
                 {Prop(L"sf:stroke", Stroke(NextStroke(ids, stroke), L"1", Black(), Pattern(ids.strokePattern, L"solid"))),
                  Prop(L"sf:opacity", Num(L"1", L"f"))});
}

N CharacterNull() { return Style(L"sf:characterstyle", L"", L"None", L"character-style-null", L"", {}); }

// Extra properties follow the nine standard ones and are not merged with them, so an extra that
// repeats a standard name is written a second time. The ident is the parent named by the shared
// text box and shape paragraph styles.
N ParagraphFreeForm(const std::wstring& id, std::vector<N> extra)
{
    const ParagraphLook look = {L"Helvetica", L"11", false, false, L"0", L"0", L"0"};
    std::vector<N> props = ParagraphProperties(look);
    for (N& e : extra) props.push_back(std::move(e));
    return Style(L"sf:paragraphstyle", L"", L"Free Form", L"paragraph-style-default", id, std::move(props));
}

// The sheet's own section style lands in ninth place. No stroke ids are used here, so this call
// can come before or after StockGraphics without changing them.
std::vector<N> StockListLayoutSection(const StockIds& ids, N middleSection)
{
    return {ListDefault(ids),    ListWarning(ids), LayoutDefault(ids), LayoutTextbox(ids),       LayoutShape(ids),
            LayoutNormal22(),    LayoutLine(ids),  SectionDefault(),   std::move(middleSection), SectionNull()};
}

std::vector<N> StockGraphics(const StockIds& ids, size_t& stroke)
{
    std::vector<N> out;
    out.push_back(GraphicImage(ids, stroke));
    out.push_back(GraphicWarningBubble(ids, stroke));
    out.push_back(GraphicShape(ids, stroke));
    out.push_back(GraphicTextbox(ids));
    out.push_back(GraphicMovie());
    out.push_back(GraphicLine(ids, stroke));
    return out;
}

}  // namespace nsPagesTemplate
