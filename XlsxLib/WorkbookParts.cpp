/*
 * Builds the workbook-level XML of an xlsx package as wide strings and stores it as UTF-8 files
 * under the package folder. The builders keep no state between calls; they depend on each other
 * through names and numbers instead. Sheet k has to be sheetk.xml in both the content types and
 * the relationships, and rIdk in both the relationships and the workbook. WriteWorkbookParts runs
 * the builders and combines the results of the writes. Style tables and shared-string items arrive
 * as finished markup and are inserted without escaping.
 */
#include "XlsxLib/WorkbookParts.h"

#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "Writers/Ooxml/Relationships.h"
#include "Writers/Package/PackageTree.h"
#include "Writers/Text/Utf8File.h"
#include "XlsxLib/SharedStringsSpill.h"

namespace nsXlsxPackage {

// Ends without a line break, because the root element brings its own through Nl; a break here
// would show up in the compact form too.
const wchar_t kXmlDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

namespace {

const wchar_t kMainNs[] = L"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Bound to the prefix r in WorkbookXml; without that binding the r:id attributes of the sheet
// elements would not be well-formed names.
const wchar_t kRelNs[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A new line indented to the level, or nothing for the compact form.
std::wstring Nl(bool indent, int level)
{
    if (!indent) return std::wstring();
    // The break goes before an element, not after it, so a part does not end in an empty line.
    // Level 2 gives a line feed and two tabs, level 0 the line feed alone.
    return L"\n" + std::wstring(static_cast<size_t>(level), L'\t');
}

// The value has to fit a long, which has 32 bits on Windows even though the parameter is wider.
std::wstring Num(long long v) { return ConvertLongToWstring(static_cast<long>(v), 10); }

std::wstring Escaped(const std::wstring& text)
{
    std::wstring out;
    ConvertSpecialChar(text, out);
    return out;
}

// The part name counts from the package root and needs its leading slash, unlike the relationship
// targets below, which are relative to the xl folder.
void Override(std::wstring& out, bool indent, const std::wstring& part, const wchar_t* type)
{
    out += Nl(indent, 1) + L"<Override PartName=\"" + part + L"\" ContentType=\"" + type + L"\"/>";
}

// type is only the last piece of the type address, such as "styles"; the common base is put before
// it. The id text has to equal the "rId" plus number that WorkbookXml spells out itself.
void Relationship(std::wstring& out, bool indent, long long id, const wchar_t* type, const std::wstring& target)
{
    out += Nl(indent, 1) + L"<Relationship Id=\"" + nsWriters::RelationshipId(static_cast<int>(id)) + L"\" Type=\"" +
           nsWriters::kRelationshipTypeBase + type + L"\" Target=\"" + target + L"\"/>";
}

}  // namespace

std::wstring ContentTypesXml(size_t sheetCount, bool indent)
{
    std::wstring out = kXmlDeclaration;
    out += Nl(indent, 0) + L"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    // Typed by extension, so the printer settings binary that the worksheets link to needs no
    // entry of its own.
    out += Nl(indent, 1) +
           L"<Default Extension=\"bin\" "
           L"ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings\"/>";
    Override(out, indent, L"/xl/theme/theme1.xml", L"application/vnd.openxmlformats-officedocument.theme+xml");
    Override(out, indent, L"/xl/styles.xml", L"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    out += Nl(indent, 1) +
           L"<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>";
    // An Override takes precedence over a Default, so the parts named one by one keep their
    // specific types although they also end in xml.
    out += Nl(indent, 1) + L"<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    Override(out, indent, L"/xl/workbook.xml",
             L"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    Override(out, indent, L"/docProps/app.xml",
             L"application/vnd.openxmlformats-officedocument.extended-properties+xml");
    // Part numbers start at 1: a count of 2 declares sheet1.xml and sheet2.xml, and a count of 0
    // declares none.
    for (size_t k = 1; k <= sheetCount; ++k)
        Override(out, indent, L"/xl/worksheets/sheet" + Num(static_cast<long long>(k)) + L".xml",
                 L"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    Override(out, indent, L"/xl/sharedStrings.xml",
             L"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
    // This part and the theme are declared here but are not among those WriteWorkbookParts writes,
    // so the package folder has to receive them separately.
    Override(out, indent, L"/docProps/core.xml", L"application/vnd.openxmlformats-package.core-properties+xml");
    out += Nl(indent, 0) + L"</Types>";
    return out;
}

std::wstring AppPropertiesXml(const std::vector<std::wstring>& sheetNames, bool indent)
{
    // Used twice below, as the worksheet count in HeadingPairs and as the size of the title
    // vector; both must agree with the number of names listed.
    const std::wstring n = Num(static_cast<long long>(sheetNames.size()));
    std::wstring out = kXmlDeclaration;
    out += Nl(indent, 0) +
           L"<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
           L"xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">";
    out += Nl(indent, 1) + L"<Application>Microsoft Excel</Application>";
    out += Nl(indent, 1) + L"<DocSecurity>0</DocSecurity>";
    out += Nl(indent, 1) + L"<ScaleCrop>false</ScaleCrop>";
    out += Nl(indent, 1) + L"<HeadingPairs>";
    // The size stays 2 for any number of sheets: it counts the two variants, the heading and its
    // number, not the worksheets.
    out += Nl(indent, 2) + L"<vt:vector size=\"2\" baseType=\"variant\">";
    out += Nl(indent, 3) + L"<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>";
    out += Nl(indent, 3) + L"<vt:variant>";
    out += Nl(indent, 4) + L"<vt:i4>" + n + L"</vt:i4>";
    out += Nl(indent, 3) + L"</vt:variant>";
    out += Nl(indent, 2) + L"</vt:vector>";
    out += Nl(indent, 1) + L"</HeadingPairs>";
    out += Nl(indent, 1) + L"<TitlesOfParts>";
    out += Nl(indent, 2) + L"<vt:vector size=\"" + n + L"\" baseType=\"lpstr\">";
    for (const std::wstring& name : sheetNames) out += Nl(indent, 3) + L"<vt:lpstr>" + Escaped(name) + L"</vt:lpstr>";
    out += Nl(indent, 2) + L"</vt:vector>";
    out += Nl(indent, 1) + L"</TitlesOfParts>";
    out += Nl(indent, 1) + L"<Company></Company>";
    out += Nl(indent, 1) + L"<LinksUpToDate>false</LinksUpToDate>";
    out += Nl(indent, 1) + L"<SharedDoc>false</SharedDoc>";
    out += Nl(indent, 1) + L"<HyperlinksChanged>false</HyperlinksChanged>";
    out += Nl(indent, 1) + L"<AppVersion>12.0000</AppVersion>";
    out += Nl(indent, 0) + L"</Properties>";
    return out;
}

// With two sheets the ids come out in the order rId2, rId1, rId5, rId4, rId3. Readers look
// relationships up by id, so their order in the part carries no meaning.
std::wstring WorkbookRelsXml(size_t sheetCount, bool indent)
{
    const long long n = static_cast<long long>(sheetCount);
    std::wstring out = kXmlDeclaration;
    out += Nl(indent, 0) + L"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // The targets name the parts exactly as they are stored: a reader that matches part names by case
    // finds no worksheet behind "Sheet1.xml".
    for (long long k = n; k >= 1; --k) Relationship(out, indent, k, L"worksheet", L"worksheets/sheet" + Num(k) + L".xml");
    // The three fixed parts are numbered after the last sheet, so their ids cannot collide with a
    // sheet's however many there are.
    Relationship(out, indent, n + 3, L"sharedStrings", L"sharedStrings.xml");
    Relationship(out, indent, n + 2, L"styles", L"styles.xml");
    Relationship(out, indent, n + 1, L"theme", L"theme/theme1.xml");
    out += Nl(indent, 0) + L"</Relationships>";
    return out;
}

std::wstring WorkbookXml(const std::vector<std::wstring>& sheetNames, bool indent)
{
    std::wstring out = kXmlDeclaration;
    out += Nl(indent, 0) + L"<workbook xmlns=\"" + kMainNs + L"\" xmlns:r=\"" + kRelNs + L"\">";
    out += Nl(indent, 1) + L"<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>";
    out += Nl(indent, 1) + L"<workbookPr filterPrivacy=\"1\" defaultThemeVersion=\"124226\"/>";
    out += Nl(indent, 1) +
           L"<bookViews><workbookView xWindow=\"0\" yWindow=\"90\" windowWidth=\"19200\" windowHeight=\"11640\"/>"
           L"</bookViews>";
    out += Nl(indent, 1) + L"<sheets>";
    for (size_t k = 1; k <= sheetNames.size(); ++k) {
        // One number serves as sheetId and as relationship id, which leads sheet k to
        // worksheets/sheetk.xml through WorkbookRelsXml. The order of sheetNames is therefore also
        // the order of the part files.
        const std::wstring id = Num(static_cast<long long>(k));
        out += Nl(indent, 2) + L"<sheet name=\"" + Escaped(sheetNames[k - 1]) + L"\" sheetId=\"" + id +
               L"\" r:id=\"rId" + id + L"\"/>";
    }
    out += Nl(indent, 1) + L"</sheets>";
    out += Nl(indent, 1) + L"<calcPr calcId=\"125725\"/>";
    out += Nl(indent, 0) + L"</workbook>";
    return out;
}

std::wstring StylesXml(const std::wstring& styleTables, bool indent)
{
    std::wstring out = kXmlDeclaration;
    out += Nl(indent, 0) + L"<styleSheet xmlns=\"" + kMainNs + L"\">";
    // Inserted as it is, so the caller's text must already have the whitespace that matches
    // indent. It has to stay before dxfs, since the schema fixes the order of these elements.
    out += styleTables;
    out += Nl(indent, 1) + L"<dxfs count=\"0\"/>";
    out += Nl(indent, 1) +
           L"<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/>";
    out += Nl(indent, 0) + L"</styleSheet>";
    return out;
}

// Takes no indent flag: the root follows the declaration directly in both forms. count and
// uniqueCount get the same number, so the caller passes the number of items, not a separate count
// of references.
std::wstring SharedStringsHead(int64_t count)
{
    const std::wstring c = Num(count);
    // The parentheses make the right side a std::wstring first; without them two plain character
    // pointers would be added, which does not compile.
    return kXmlDeclaration + (L"<sst xmlns=\"" + std::wstring(kMainNs) + L"\" count=\"" + c + L"\" uniqueCount=\"" + c + L"\">");
}

std::wstring SharedStringsTail(bool indent) { return Nl(indent, 0) + L"</sst>"; }

std::wstring SharedStringsXml(const std::wstring& items, int64_t count, bool indent)
{
    return SharedStringsHead(count) + items + SharedStringsTail(indent);
}

// Puts the items into a local spill and hands over to the overload below, so both forms share one
// writing path. The spill lives until that call returns.
bool WriteWorkbookParts(const std::wstring& packageDir, const std::vector<std::wstring>& sheetNames,
                        const std::wstring& styleTables, const std::wstring& sharedStrings, int64_t sharedCount,
                        bool indent)
{
    CSharedStringsSpill items;
    items.Append(sharedStrings);
    return WriteWorkbookParts(packageDir, sheetNames, styleTables, items, sharedCount, indent);
}

bool WriteWorkbookParts(const std::wstring& packageDir, const std::vector<std::wstring>& sheetNames,
                        const std::wstring& styleTables, const CSharedStringsSpill& sharedStrings,
                        int64_t sharedCount, bool indent)
{
    // Refused before anything is built, so an empty folder name leads to no write.
    if (packageDir.empty()) return false;
    auto write = [&packageDir](const wchar_t* name, const std::wstring& text) {
        return nsWriters::WriteUtf8File(nsWriters::JoinPackagePath(packageDir, name), text, false);
    };
    bool ok = write(L"[Content_Types].xml", ContentTypesXml(sheetNames.size(), indent));
    // The write stands left of && on purpose: with ok first, one failed part would keep the
    // following ones from being tried.
    ok = write(L"docProps/app.xml", AppPropertiesXml(sheetNames, indent)) && ok;
    ok = write(L"xl/_rels/workbook.xml.rels", WorkbookRelsXml(sheetNames.size(), indent)) && ok;
    ok = write(L"xl/workbook.xml", WorkbookXml(sheetNames, indent)) && ok;
    ok = write(L"xl/styles.xml", StylesXml(styleTables, indent)) && ok;
    ok = sharedStrings.WritePart(packageDir, sharedCount, indent) && ok;
    return ok;
}

}  // namespace nsXlsxPackage
