/*
 * Builds the theme markup as one string from the style and master tables. ThemeBody produces
 * everything after the slide height once, and GetThemeDefaultStr puts the opening tags and the
 * size in front of that cached text on each call. One CThemeIds object runs through the whole
 * build, handing its identifiers to the root sheet first and then to each master. The two halves
 * meet inside an attribute value, so neither is well-formed alone.
 */
#include "KeynoteLib/KeynoteHelper.h"

#include <map>
#include <set>

#include "KeynoteLib/KeynoteThemeData.h"
#include "KeynoteLib/MarkupEmitter.h"

namespace nsKeynoteWriter {

namespace {

// Numbers the theme's objects per class, skipping the identifiers the rest of the document uses.
class CThemeIds {
public:
    // Counts up from 0 for each class, since a new map entry starts at zero. For NSMutableArray
    // the first result is NSMutableArray-1, because 0 is reserved; after 41 comes 43.
    std::wstring Next(const std::wstring& cls)
    {
        // A reference, so the increment below stays in the map and a skipped number is not tried
        // again.
        int& n = m_next[cls];
        for (;;) {
            const std::wstring id = cls + L"-" + std::to_wstring(n++);
            if (Reserved().count(id) == 0) return id;
        }
    }

private:
    // Holds fixed ids written literally by this code and by GetKeynoteUIState, such as
    // NSMutableArray-322 and NSArray-131. A new literal id of the form class-number belongs here
    // as well, or Next could hand it out a second time. Slide objects carry two numbers, as in
    // NSMutableArray-0-200, and so cannot collide with these.
    static const std::set<std::wstring>& Reserved()
    {
        static const std::set<std::wstring> reserved = {
            L"NSMutableArray-0",   L"NSMutableArray-42",  L"NSMutableArray-199",       L"NSMutableArray-208",
            L"NSMutableArray-209", L"NSMutableArray-322", L"NSArray-131",              L"SFUPointerKeyDictionary-1",
            L"SFTCalculationEngine-0", L"SFEData-34",     L"BGShow-0",                 L"BGSlideTree-0",
            L"BGTheme-0"};
        return reserved;
    }

    std::map<std::wstring, int> m_next;
};

const wchar_t* const kEmptyMap = L"<sf:property-map/>";

// The default paragraph style gives text without a font of its own a readable face and size;
// text boxes and table cells have no inset, so their text stands where it stood on the page.
// LibreOffice's import drops the cells' inset on its way to Impress, which then pads every cell
// by its own default: its rows run taller than these, and no other property of the file helps.
std::wstring StyleMap(const SThemeStyle& s)
{
    // Comparing through a view makes == test the characters and not the address of a literal.
    const std::wstring_view ident = s.ident;
    if (ident == L"paragraph-style-default")
        return L"<sf:property-map><sf:fontName><sf:string sfa:string=\"Helvetica\"/></sf:fontName>"
               L"<sf:fontSize><sf:number sfa:number=\"12\" sfa:type=\"f\"/></sf:fontSize></sf:property-map>";
    if (ident == L"textboxLayoutStyleID" || ident == L"tabular-default-body-cell-layout-style-id")
        return L"<sf:property-map><sf:padding><sf:padding sf:left=\"0\" sf:top=\"0\" sf:right=\"0\" "
               L"sf:bottom=\"0\"/></sf:padding></sf:property-map>";
    return kEmptyMap;
}

// The named styles of a style sheet, the same in the root and in every master (a slide finds them
// through its master). idByIdent receives their ids, for the master's references.
std::wstring NamedStyles(CThemeIds& ids, std::map<std::wstring, std::wstring>& idByIdent)
{
    // Every sheet repeats the same idents but draws fresh ids, so a style is found by ident within
    // its sheet and by id across the document. If an ident occurred twice in the table, the map
    // would keep the later id.
    std::wstring styles;
    for (const SThemeStyle& s : kThemeStyles) {
        const std::wstring id = ids.Next(ThemeStyleClass(s.kind));
        idByIdent[s.ident] = id;
        styles += Element(ThemeStyleElement(s.kind), {{L"sf:ident", s.ident}, {L"sfa:ID", id}},
                          StyleMap(s));
    }
    return Wrap(L"sf:styles", styles);
}

// style is the id of a style already numbered, not its ident. The 100 by 100 box at the origin is
// the same for each placeholder.
std::wstring MasterPlaceholder(CThemeIds& ids, const wchar_t* element, const wchar_t* cls, const std::wstring& style)
{
    const std::wstring geometry =
        Element(L"sf:geometry", {{L"sf:sizesLocked", L"true"}, {L"sfa:ID", ids.Next(L"SFDAffineGeometry")}},
                EmptyElement(L"sf:naturalSize", {{L"sfa:h", L"100"}, {L"sfa:w", L"100"}}) +
                    EmptyElement(L"sf:size", {{L"sfa:h", L"100"}, {L"sfa:w", L"100"}}) +
                    EmptyElement(L"sf:position", {{L"sfa:x", L"0"}, {L"sfa:y", L"0"}}));
    return Element(element, {{L"sfa:ID", ids.Next(cls)}},
                   geometry + Wrap(L"sf:style", EmptyElement(L"sf:placeholder-style-ref", {{L"sfa:IDREF", style}})));
}

// NamedStyles has to run before the references are written, because it fills idByIdent. The
// lookups use operator[], so an ident absent from kThemeStyles would silently give an empty IDREF;
// renaming one in the table means renaming it here.
std::wstring MasterSlide(CThemeIds& ids, const SThemeMaster& m)
{
    // Local to this master, so its references lead to its own sheet and not to the root or another
    // master.
    std::map<std::wstring, std::wstring> idByIdent;
    // This number comes from the table and not from CThemeIds, so it must be unique there and
    // differ from 0, the root sheet that parent-ref names.
    const std::wstring sheetId = L"SFSStylesheet-" + std::to_wstring(m.styleSheet);
    std::wstring content = Element(L"key:stylesheet", {{L"sfa:ID", sheetId}},
                                   NamedStyles(ids, idByIdent) + L"<sf:anon-styles/>" +
                                       EmptyElement(L"sf:parent-ref", {{L"sfa:IDREF", L"SFSStylesheet-0"}}));
    content += EmptyElement(L"key:style-ref", {{L"sfa:IDREF", idByIdent[L"slideStyleID"]}});
    content += MasterPlaceholder(ids, L"key:title-placeholder", L"BGTitlePlaceholderInfo",
                                 idByIdent[L"titlePlaceholderStyleID"]);
    content += MasterPlaceholder(ids, L"key:body-placeholder", L"BGBodyPlaceholderInfo",
                                 idByIdent[L"bodyPlaceholderStyleID"]);
    content += MasterPlaceholder(ids, L"key:object-placeholder", L"BGObjectPlaceholderInfo",
                                 idByIdent[L"objectPlaceholderStyleID"]);
    content += MasterPlaceholder(ids, L"key:slide-number-placeholder", L"BGSlideNumberPlaceholderInfo",
                                 idByIdent[L"slideNumberPlaceholderStyleID"]);
    // C++ leaves open which Next call in such an expression runs first. The numbers may therefore
    // differ between builds, but they stay unique, which is all that is needed.
    const std::wstring layer =
        Element(L"sf:layer", {{L"sfa:ID", ids.Next(L"SFDLayerInfo")}},
                Element(L"sf:type", {{L"sfa:ID", ids.Next(L"NSArray")}},
                        EmptyElement(L"sf:string", {{L"sfa:string", L"BGMasterSlideLayer"}})) +
                    EmptyElement(L"sf:drawables", {{L"sfa:ID", ids.Next(L"NSMutableArray")}}) +
                    EmptyElement(L"sf:guides", {{L"sfa:ID", ids.Next(L"NSMutableSet")}}));
    content += Element(
        L"key:page", {{L"sfa:ID", ids.Next(L"SFDPageInfo")}},
        Element(L"sf:geometry", {{L"sf:sizesLocked", L"true"}, {L"sfa:ID", ids.Next(L"SFDAffineGeometry")}},
                EmptyElement(L"sf:naturalSize", {{L"sfa:h", L"0"}, {L"sfa:w", L"0"}}) +
                    EmptyElement(L"sf:size", {{L"sfa:h", L"0"}, {L"sfa:w", L"0"}}) +
                    EmptyElement(L"sf:position", {{L"sfa:x", L"0"}, {L"sfa:y", L"0"}})) +
            Element(L"sf:layers", {{L"sfa:ID", ids.Next(L"NSMutableArray")}}, layer));
    content += EmptyElement(L"key:thumbnails", {{L"sfa:ID", ids.Next(L"NSMutableArray")}});
    content += EmptyElement(L"key:events", {{L"sfa:ID", ids.Next(L"NSMutableArray")}});
    content += EmptyElement(L"key:sticky-notes", {{L"sfa:ID", ids.Next(L"NSMutableArray")}});
    content += EmptyElement(L"key:build-chunks", {{L"sfa:ID", ids.Next(L"NSMutableArray")}});
    return Element(L"key:master-slide",
                   {{L"sfa:ID", L"BGMasterSlide-" + std::to_wstring(m.number)}, {L"key:name", m.name}}, content);
}

// Everything after the height value: the end of key:size through key:master-order.
std::wstring ThemeBody()
{
    // Shared by the root sheet and all masters; a separate counter per master would repeat ids.
    CThemeIds ids;
    std::map<std::wstring, std::wstring> rootIds;
    // Closes the sfa:h value and the key:size element that GetThemeDefaultStr leaves open.
    std::wstring body = L"\"/>";
    body += Element(L"key:stylesheet", {{L"sfa:ID", L"SFSStylesheet-0"}},
                    NamedStyles(ids, rootIds) + L"<sf:anon-styles/>");
    std::wstring masters;
    for (const SThemeMaster& m : kThemeMasters) masters += MasterSlide(ids, m);
    // The id is fixed and reserved, so Next steps over it while the masters inside are numbered.
    body += Element(L"key:master-slides", {{L"sfa:ID", L"NSMutableArray-42"}}, masters);
    body += L"</key:theme></key:theme-list>";
    std::wstring order;
    // Each number must also appear in kThemeMasters, otherwise the reference points at a master
    // that was not written.
    for (int n : kThemeMasterOrder)
        order += EmptyElement(L"key:master-slide-ref", {{L"sfa:IDREF", L"BGMasterSlide-" + std::to_wstring(n)}});
    body += Element(L"key:master-order", {{L"sfa:ID", L"NSMutableArray-199"}}, order);
    return body;
}

}  // namespace

// The body is built on the first call and kept for the life of the process; C++ makes that
// initialisation happen once even with several threads. It must not come to depend on the
// arguments, since later calls would still get the first result.
std::wstring CKeynoeteHelper::GetThemeDefaultStr(float width, float height) const
{
    static const std::wstring body = ThemeBody();
    std::wstring out = L"<key:theme-list sfa:ID=\"NSMutableArray-0\"><key:theme sfa:ID=\"BGTheme-0\" key:name=\"Theme\" "
                       L"key:group-uuid=\"2633E368-B891-452E-BDE3-9B68008B2C68\" key:decimal-tab=\".\">"
                       L"<key:size sfa:w=\"";
    out += m_xml.ConvertValueToWStrByWStream(width);
    out += L"\" sfa:h=\"";
    out += m_xml.ConvertValueToWStrByWStream(height);
    out += body;
    return out;
}

}  // namespace nsKeynoteWriter
