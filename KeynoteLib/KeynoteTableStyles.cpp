// The table defaults of a slide: the default styles of a table's regions, the table style that
// names them and references to the styles nested in them. Fixed text around the slide index ("#").
#include "KeynoteLib/KeynoteStyleSheetHelper.h"
#include "KeynoteLib/MarkupEmitter.h"

namespace nsKeynoteWriter {

namespace {

// Cell and SharedCell both give a cell style and differ in where its paragraph and layout styles
// come from. Cell writes both inside the cell style's own property map, while SharedCell points by
// id at two styles that rows of kDefaults have already written.
enum class EKind { Layout, Vector, Cell, Paragraph, SharedCell };

// Layout, Vector and Paragraph rows use just parent and suffix and leave the other pointers null.
// A Cell row needs all of them, and a SharedCell row needs the paragraph and layout suffixes but
// no parents for them, since it writes references. DefaultsTemplate joins these pointers to
// strings without a null test, so a row must fill what its kind reads.
struct SDefault {
    EKind kind;
    const wchar_t* parent;     // after "tabular-default-"
    const wchar_t* suffix;     // "-143"; for the cell layout style, empty
    const wchar_t* paragraph;  // cell styles: paragraph suffix and its parent
    const wchar_t* paragraphParent;
    const wchar_t* layout;     // cell styles: layout suffix and its parent
    const wchar_t* layoutParent;
};

// Rows are written in this order, which matters for grl-1: its paragraph style -379 and layout
// style -259 stand just before the SharedCell row that refers to them. kTableProperties and kRefs
// repeat the suffixes to build the same ids, so a suffix changed here has to change there too.
// Each parent, once prefixed, is an ident in kThemeStyles, so the spelling must be kept even where
// it varies, as in header-column-cell-style-id and header-col-cell-paragraph-style-id.
constexpr SDefault kDefaults[] = {
    {EKind::Layout, L"body-cell-layout-style-id", L"", nullptr, nullptr, nullptr, nullptr},
    {EKind::Vector, L"header-separator-vector-style-id", L"-202", nullptr, nullptr, nullptr, nullptr},
    {EKind::Vector, L"grl-0-vector-style-id", L"-203", nullptr, nullptr, nullptr, nullptr},
    {EKind::Cell, L"body-cell-style-id", L"-143", L"-378", L"body-cell-paragraph-style-id", L"-266",
     L"body-cell-layout-style-id"},
    {EKind::Vector, L"footer-body-vector-style-id", L"-200", nullptr, nullptr, nullptr, nullptr},
    {EKind::Vector, L"body-vector-style-id", L"-206", nullptr, nullptr, nullptr, nullptr},
    {EKind::Vector, L"grl-3-vector-style-id", L"-199", nullptr, nullptr, nullptr, nullptr},
    {EKind::Cell, L"header-row-cell-style-id", L"-142", L"-377", L"header-row-cell-paragraph-style-id", L"-265",
     L"header-row-cell-layout-style-id"},
    {EKind::Cell, L"grl-4-cell-style-id", L"-135", L"-368", L"grl-4-cell-paragraph-style-id", L"-256",
     L"grl-4-cell-layout-style-id"},
    {EKind::Vector, L"footer-separator-vector-style-id", L"-205", nullptr, nullptr, nullptr, nullptr},
    {EKind::Vector, L"grl-1-vector-style-id", L"-198", nullptr, nullptr, nullptr, nullptr},
    {EKind::Cell, L"grl-3-cell-style-id", L"-139", L"-372", L"grl-3-cell-paragraph-style-id", L"-262",
     L"grl-3-cell-layout-style-id"},
    {EKind::Vector, L"grl-4-vector-style-id", L"-195", nullptr, nullptr, nullptr, nullptr},
    {EKind::Cell, L"grl-2-cell-style-id", L"-136", L"-369", L"grl-2-cell-paragraph-style-id", L"-257",
     L"grl-2-cell-layout-style-id"},
    {EKind::Cell, L"header-column-cell-style-id", L"-138", L"-371", L"header-col-cell-paragraph-style-id", L"-261",
     L"header-col-cell-layout-style-id"},
    {EKind::Paragraph, L"grl-1-cell-paragraph-style-id", L"-379", nullptr, nullptr, nullptr, nullptr},
    {EKind::Layout, L"grl-1-cell-layout-style-id", L"-259", nullptr, nullptr, nullptr, nullptr},
    {EKind::SharedCell, L"grl-1-cell-style-id", L"-144", L"-379", nullptr, L"-259", nullptr},
    {EKind::Vector, L"grl-2-vector-style-id", L"-201", nullptr, nullptr, nullptr, nullptr},
    {EKind::Cell, L"grl-0-cell-style-id", L"-137", L"-370", L"grl-0-cell-paragraph-style-id", L"-260",
     L"grl-0-cell-layout-style-id"},
    {EKind::Vector, L"footer-border-vector-style-id", L"-196", nullptr, nullptr, nullptr, nullptr},
    {EKind::Cell, L"footer-row-cell-style-id", L"-141", L"-375", L"footer-cell-paragraph-style-id", L"-264",
     L"footer-cell-layout-style-id"},
    {EKind::Vector, L"header-border-vector-style-id", L"-204", nullptr, nullptr, nullptr, nullptr},
    {EKind::Vector, L"border-vector-style-id", L"-197", nullptr, nullptr, nullptr, nullptr},
};

const wchar_t* const kEmptyMap = L"<sf:property-map/>";

std::wstring Parent(const wchar_t* tail) { return std::wstring(L"tabular-default-") + tail; }

std::wstring Anon(const wchar_t* element, const std::wstring& parent, const std::wstring& id, std::wstring_view map)
{
    return Element(element, {{L"sf:parent-ident", parent}, {L"sfa:ID", id}}, map);
}

// Builds text that fits any slide, keeping "#" where the index goes. Each row adds one top-level
// style; with slide index 3 the header separator row becomes a vector style with the id
// SFTVectorStyle-3-202.
std::wstring DefaultsTemplate()
{
    std::wstring s;
    for (const SDefault& d : kDefaults) {
        switch (d.kind) {
        case EKind::Layout:
            // Only the first row has an empty suffix. Its id puts the index last, as in
            // SFWPLayoutStyle-tabel-cell-page-3, and its map names vertical alignment and padding
            // instead of being empty. The spelling is part of the id, so a reference must repeat
            // it letter for letter.
            if (*d.suffix == L'\0')
                s += Anon(L"sf:layoutstyle", Parent(d.parent), L"SFWPLayoutStyle-tabel-cell-page-#",
                          L"<sf:property-map><sf:verticalAlignment/><sf:padding/></sf:property-map>");
            else
                s += Anon(L"sf:layoutstyle", Parent(d.parent), std::wstring(L"SFWPLayoutStyle-#") + d.suffix, kEmptyMap);
            break;
        case EKind::Vector:
            s += Anon(L"sf:vector-style", Parent(d.parent), std::wstring(L"SFTVectorStyle-#") + d.suffix, kEmptyMap);
            break;
        case EKind::Paragraph:
            s += Anon(L"sf:paragraphstyle", Parent(d.parent), std::wstring(L"SFWPParagraphStyle-#") + d.suffix,
                      kEmptyMap);
            break;
        case EKind::Cell:
        case EKind::SharedCell: {
            std::wstring paragraph, layout;
            // For the -143 row this nests SFWPParagraphStyle-#-378 and SFWPLayoutStyle-#-266 in
            // the cell style, each with its own parent.
            if (d.kind == EKind::Cell) {
                paragraph = Anon(L"sf:paragraphstyle", Parent(d.paragraphParent),
                                 std::wstring(L"SFWPParagraphStyle-#") + d.paragraph, kEmptyMap);
                layout = Anon(L"sf:layoutstyle", Parent(d.layoutParent), std::wstring(L"SFWPLayoutStyle-#") + d.layout,
                              kEmptyMap);
            } else {
                // The parents are null in this kind, so Parent must not be called here. The
                // references lead to the -379 and -259 styles of the two rows before.
                paragraph = EmptyElement(L"sf:paragraphstyle-ref",
                                         {{L"sfa:IDREF", std::wstring(L"SFWPParagraphStyle-#") + d.paragraph}});
                layout = EmptyElement(L"sf:layoutstyle-ref", {{L"sfa:IDREF", std::wstring(L"SFWPLayoutStyle-#") + d.layout}});
            }
            const std::wstring map = Wrap(L"sf:property-map", Wrap(L"sf:SFTCellStylePropertyParagraphStyle", paragraph) +
                                                                  Wrap(L"sf:SFTCellStylePropertyLayoutStyle", layout));
            const std::wstring id = std::wstring(L"SFTCellStyle-#") + d.suffix;
            // Compares the characters, since == on two wide-character pointers would compare
            // addresses. The body cell style alone carries the line height attribute, which Anon
            // has no way to add.
            if (std::wstring_view(d.suffix) == L"-143")
                s += Element(L"sf:cell-style",
                             {{L"sf:cell-style-default-line-height", L"41"},
                              {L"sf:parent-ident", Parent(d.parent)},
                              {L"sfa:ID", id}},
                             map);
            else
                s += Anon(L"sf:cell-style", Parent(d.parent), id, map);
            break;
        }
        }
    }
    return s;
}

struct STableProperty {
    const wchar_t* name;
    bool cell;             // a cell style; otherwise a vector style
    const wchar_t* suffix;
};

// Every suffix here belongs to a row of kDefaults of the matching kind: cell is true for Cell and
// SharedCell rows, false for Vector rows. A wrong flag would build an id with the wrong prefix,
// such as SFTVectorStyle-#-143, that no style has. The header-body entry has a null suffix because
// kDefaults holds no row for it.
constexpr STableProperty kTableProperties[] = {
    {L"sf:SFTDefaultHeaderSeparatorVectorStyleProperty", false, L"-202"},
    {L"sf:SFTDefaultGroupingLevel0VectorStyleProperty", false, L"-203"},
    {L"sf:SFTDefaultBodyCellStyleProperty", true, L"-143"},
    {L"sf:SFTDefaultHeaderBodyVectorStyleProperty", false, nullptr},  // written in full, below
    {L"sf:SFTDefaultFooterBodyVectorStyleProperty", false, L"-200"},
    {L"sf:SFTDefaultBodyVectorStyleProperty", false, L"-206"},
    {L"sf:SFTDefaultGroupingLevel3VectorStyleProperty", false, L"-199"},
    {L"sf:SFTDefaultHeaderRowCellStyleProperty", true, L"-142"},
    {L"sf:SFTDefaultGroupingRow4CellStyleProperty", true, L"-135"},
    {L"sf:SFTDefaultFooterSeparatorVectorStyleProperty", false, L"-205"},
    {L"sf:SFTDefaultGroupingLevel1VectorStyleProperty", false, L"-198"},
    {L"sf:SFTDefaultGroupingRow3CellStyleProperty", true, L"-139"},
    {L"sf:SFTDefaultGroupingLevel4VectorStyleProperty", false, L"-195"},
    {L"sf:SFTDefaultGroupingRow2CellStyleProperty", true, L"-136"},
    {L"sf:SFTDefaultHeaderColumnCellStyleProperty", true, L"-138"},
    {L"sf:SFTDefaultGroupingRow1CellStyleProperty", true, L"-144"},
    {L"sf:SFTDefaultGroupingLevel2VectorStyleProperty", false, L"-201"},
    {L"sf:SFTDefaultGroupingRow0CellStyleProperty", true, L"-137"},
    {L"sf:SFTDefaultFooterBorderVectorStyleProperty", false, L"-196"},
    {L"sf:SFTDefaultFooterRowCellStyleProperty", true, L"-141"},
    {L"sf:SFTDefaultHeaderBorderVectorStyleProperty", false, L"-204"},
    {L"sf:SFTDefaultBorderVectorStyleProperty", false, L"-197"},
};

std::wstring TableStyleTemplate()
{
    std::wstring map;
    for (const STableProperty& p : kTableProperties) {
        std::wstring value;
        // Tested first because the other two branches add suffix to a string, which a null pointer
        // does not allow.
        if (p.suffix == nullptr)
            value = Anon(L"sf:vector-style", L"tabular-default-header-body-vector-style-id", L"SFTVectorStyle-#-207",
                         kEmptyMap);
        else if (p.cell)
            value = EmptyElement(L"sf:cell-style-ref", {{L"sfa:IDREF", std::wstring(L"SFTCellStyle-#") + p.suffix}});
        else
            value = EmptyElement(L"sf:vector-style-ref", {{L"sfa:IDREF", std::wstring(L"SFTVectorStyle-#") + p.suffix}});
        map += Wrap(p.name, value);
    }
    return Anon(L"sf:tabular-style", L"tabular-default-style-id", L"SFTTableStyle-#-15", Wrap(L"sf:property-map", map));
}

struct SRef {
    bool paragraph;
    const wchar_t* suffix;
};

// Each number repeats a paragraph or layout suffix nested in a Cell row of kDefaults: -369 and
// -257, for example, both belong to grl-2. The flag picks the id's prefix, so it has to agree with
// the column the number came from.
constexpr SRef kRefs[] = {
    {true, L"-369"},  {true, L"-370"}, {false, L"-260"}, {true, L"-372"}, {true, L"-377"},  {false, L"-257"},
    {false, L"-265"}, {true, L"-371"}, {true, L"-368"},  {false, L"-261"}, {true, L"-378"}, {false, L"-262"},
};

std::wstring RefsTemplate()
{
    std::wstring s;
    for (const SRef& r : kRefs)
        s += r.paragraph
                 ? EmptyElement(L"sf:paragraphstyle-ref", {{L"sfa:IDREF", std::wstring(L"SFWPParagraphStyle-#") + r.suffix}})
                 : EmptyElement(L"sf:layoutstyle-ref", {{L"sfa:IDREF", std::wstring(L"SFWPLayoutStyle-#") + r.suffix}});
    return s;
}

}  // namespace

// The template is a function-local static, built on the first call and shared by all helpers
// afterwards, so a later call only splices in the index. WriteTableView puts this text ahead of
// the other two, so the styles precede the references to them.
std::wstring CKeynoteStyleSheetHelepr::GetSlideDefaultAnonStyleForTable(int slideIndex)
{
    static const std::wstring templ = DefaultsTemplate();
    return SpliceIndex(templ, m_xml.ConvertValueToWStrByWStream(slideIndex));
}

// Needs the same slideIndex as GetSlideDefaultAnonStyleForTable, or its references would name the
// styles of another slide.
std::wstring CKeynoteStyleSheetHelepr::GetXmlTableStyleStr(int slideIndex)
{
    static const std::wstring templ = TableStyleTemplate();
    return SpliceIndex(templ, m_xml.ConvertValueToWStrByWStream(slideIndex));
}

std::wstring CKeynoteStyleSheetHelepr::GetSlideDefaultAnonStyleRef(int slideIndex)
{
    static const std::wstring templ = RefsTemplate();
    return SpliceIndex(templ, m_xml.ConvertValueToWStrByWStream(slideIndex));
}

}  // namespace nsKeynoteWriter
