// The two stock page templates ("Text Page" and "Blank") every document carries, each with a style
// sheet of its own. Built from data on each call; the text is the same every time.

#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesTemplateParts.h"

using namespace nsPagesTemplate;
using nsIWork::El;
using nsIWork::TextEl;
using nsIWork::Use;

namespace {

// The title and the two heading looks are used by the Text Page template alone.
const ParagraphLook kTitle = {L"Helvetica-Bold", L"24", true, false, L"0", L"12", L"2"};
const ParagraphLook kHeading1 = {L"Helvetica-Bold", L"18", true, false, L"12", L"6", L"0"};
const ParagraphLook kHeading2 = {L"Helvetica-Bold", L"14", true, false, L"10", L"4", L"0"};
// Both templates take this look through ShareBody, so a change here alters the Body style of each.
const ParagraphLook kBody = {L"Helvetica", L"11", false, false, L"0", L"6", L"0"};

// Takes the new nodes by value and moves them over, so whole subtrees are not copied a second
// time.
void Append(std::vector<N>& to, std::vector<N> more)
{
    for (N& n : more) to.push_back(std::move(n));
}

// Names the style for the paragraph after this one. The ID must belong to a style handed to the
// emitter, as ShareBody does for Body.
N Following(const std::wstring& id) { return Prop(L"sf:followingParagraphStyle", Use(id)); }

// Builds a named paragraph style on the default one. The look's properties come first and the
// extra ones follow, in the order given.
N Named(const wchar_t* ident, const wchar_t* name, const std::wstring& id, const ParagraphLook& look,
        std::vector<N> extra)
{
    std::vector<N> props = ParagraphProperties(look);
    for (N& e : extra) props.push_back(std::move(e));
    return Style(L"sf:paragraphstyle", L"paragraph-style-default", name, ident, id, std::move(props));
}

N Toc(const wchar_t* ident, const wchar_t* id, const wchar_t* indent)
{
    return Style(L"sf:tocstyle", L"", L"", ident, id, {Prop(L"sf:leftIndent", Num(indent, L"f"))});
}

// The Body paragraph style of a template with its nested bullet list style.
void ShareBody(nsIWork::CPagesTemplateEmitter& e, const std::wstring& bodyId, const std::wstring& listId)
{
    // The same list ID goes into this style and into the Body property below that refers to it,
    // which ties the two together.
    e.Share(Style(L"sf:liststyle", L"list-style-default", L"Bullet", L"list-style-2", listId, {}));
    std::vector<N> props = ParagraphProperties(kBody);
    props.push_back(Prop(L"sf:listStyle", Use(listId)));
    e.Share(Style(L"sf:paragraphstyle", L"paragraph-style-default", L"Body", L"paragraph-style-32", bodyId,
                  std::move(props)));
}

// A null ghost text gives an empty paragraph; otherwise the text becomes placeholder content
// inside it.
N Paragraph(const wchar_t* style, const wchar_t* ghost)
{
    N p = El(L"sf:p", {{L"sf:style", style}});
    if (ghost != nullptr) p.children.push_back(TextEl(L"sf:ghost-text", ghost));
    return p;
}

// Assembles a template from its styles and its section. The sheet ID is written twice, as the
// style sheet's own ID and as the reference in the text storage, so the body text uses this
// template's sheet and not the other one's.
N Prototype(const wchar_t* name, const wchar_t* sheetId, std::vector<N> styles, N section, const wchar_t* thumb)
{
    // The thumb argument is only the number in the file name: 1 gives PageCapThumbV2-1.tiff. The
    // name serves as both path end and display name.
    const std::wstring thumbName = std::wstring(L"PageCapThumbV2-") + thumb + L".tiff";
    return El(L"sl:prototype", {{L"sl:name", name}, {L"sl:apl-pageset", L"true"}},
              {El(L"sf:stylesheet", {{L"sfa:ID", sheetId}}, {El(L"sf:styles", {}, std::move(styles)), El(L"sf:anon-styles")}),
               El(L"sl:drawables"), El(L"sf:headers"), El(L"sf:footers"),
               El(L"sf:text-storage", {{L"sf:kind", L"body"}},
                  {El(L"sf:stylesheet-ref", {{L"sfa:IDREF", sheetId}}), El(L"sf:text-body", {}, {std::move(section)})}),
               El(L"sl:thumbnails", {},
                  {El(L"sf:size", {{L"sfa:w", L"45"}, {L"sfa:h", L"56"}}),
                   El(L"sf:data", {{L"sf:path", L"Templates/Blank.template/thumbs/" + thumbName},
                                   {L"sf:displayname", thumbName}})})});
}

// Builds the template with sample text. Shared nodes are given to the emitter first, and the style
// list then places them by ID through Use.
N TextPage(nsIWork::CPagesTemplateEmitter& e)
{
    // Both templates end up in the same XML, so their IDs must not collide: the text box layout is
    // SFWPLayoutStyle-3 here and SFWPLayoutStyle-8 in Blank.
    StockIds ids;
    ids.listDefault = L"SFWPListStyle-0";
    ids.listWarning = L"SFWPListStyle-1";
    ids.padding = L"SFWPPadding-0";
    ids.textboxLayout = L"SFWPLayoutStyle-3";
    ids.imageFilter = L"SFRCIFilterDescriptor-0";
    ShareStock(e, ids);
    ShareBody(e, L"SFWPParagraphStyle-0", L"SFWPListStyle-2");
    // Each template starts this value at 0 and hands the same variable to StockGraphics and later
    // to ConnectionLine.
    size_t stroke = 0;
    std::vector<N> styles = StockListLayoutSection(ids, SectionNormal8());
    Append(styles, {Toc(L"toc-paragraph-style-1", L"SLTOCParagraphStyle-0", L"0"),
                    Toc(L"toc-paragraph-style-2", L"SLTOCParagraphStyle-1", L"18"),
                    Toc(L"toc-paragraph-style-3", L"SLTOCParagraphStyle-2", L"36")});
    Append(styles, StockGraphics(ids, stroke));
    // The last three entries refer to the text box layout, Body and the bullet list. Their IDs
    // must stay equal to those set in ids and passed to ShareBody above.
    Append(styles, {
        Named(L"paragraph-style-35", L"Heading 1", L"", kHeading1, {Following(L"SFWPParagraphStyle-0")}),
        ParagraphFreeForm(L"SFWPParagraphStyle-2", {Prop(L"sf:tabs", El(L"sf:tabs", {{L"sfa:ID", L"SFWPTabs-0"}}))}),
        Named(L"paragraph-style-38", L"Title", L"", kTitle, {Following(L"SFWPParagraphStyle-0")}),
        Named(L"paragraph-style-33", L"Heading 2", L"", kHeading2, {Following(L"SFWPParagraphStyle-0")}),
        ConnectionLine(ids, stroke), CharacterNull(),
        Use(L"SFWPLayoutStyle-3"), Use(L"SFWPParagraphStyle-0"), Use(L"SFWPListStyle-2")});
    // Paragraphs name their style by ident, not by ID: 38 is Title, 35 is Heading 1, 33 is Heading
    // 2 and 32 is Body. Renaming an ident above means changing it here too.
    N layout = El(L"sf:layout", {{L"sf:style", L"layout-style-20"}},
                  {Paragraph(L"paragraph-style-38", L"Title"), Paragraph(L"paragraph-style-35", L"Heading"),
                   Paragraph(L"paragraph-style-32", L"Type your text here."), Paragraph(L"paragraph-style-32", nullptr),
                   Paragraph(L"paragraph-style-33", L"Subheading"),
                   Paragraph(L"paragraph-style-32", L"Type more text here."), Paragraph(L"paragraph-style-32", nullptr),
                   Paragraph(L"paragraph-style-33", L"Subheading"),
                   Paragraph(L"paragraph-style-32", L"Type the closing text here.")});
    N section = El(L"sf:section", {{L"sf:name", L"Text Page"}, {L"sf:style", L"section-style-10"}}, {std::move(layout)});
    return Prototype(L"Text Page", L"SFSStylesheet-0", std::move(styles), std::move(section), L"1");
}

// Follows the same steps as TextPage, without the contents styles, title and headings.
N Blank(nsIWork::CPagesTemplateEmitter& e)
{
    // Only the padding and layout IDs are set; the list and image filter IDs keep the defaults of
    // StockIds.
    StockIds ids;
    ids.padding = L"SFWPPadding-2";
    ids.textboxLayout = L"SFWPLayoutStyle-8";
    ShareStock(e, ids);
    ShareBody(e, L"SFWPParagraphStyle-6", L"SFWPListStyle-3");
    size_t stroke = 0;
    std::vector<N> styles = StockListLayoutSection(ids, SectionNormal2(ids));
    Append(styles, StockGraphics(ids, stroke));
    Append(styles, {ParagraphFreeForm(L""), Use(L"SFWPParagraphStyle-6"), ConnectionLine(ids, stroke), CharacterNull(),
                    Use(L"SFWPLayoutStyle-8"), Use(L"SFWPListStyle-3")});
    // The section still holds one empty Body paragraph, which gives the user a place to type.
    N section = El(L"sf:section", {{L"sf:name", L"Blank"}, {L"sf:style", L"section-style-0"}},
                   {El(L"sf:layout", {{L"sf:style", L"layout-style-20"}}, {Paragraph(L"paragraph-style-32", nullptr)})});
    return Prototype(L"Blank", L"SFSStylesheet-1", std::move(styles), std::move(section), L"2");
}

}  // namespace

std::wstring CPageStyleSheetHelepr::GetXmlDefaultSectionPrototypesStr() const
{
    // One emitter serves both templates and must exist until Emit, since the nodes they share are
    // registered in it.
    nsIWork::CPagesTemplateEmitter e;
    N textPage = TextPage(e);
    N blank = Blank(e);
    // Emit comes last, when both trees are complete; Text Page precedes Blank in the output.
    return e.Emit(El(L"sl:section-prototypes", {}, {std::move(textPage), std::move(blank)}));
}
