/*
 * Prepares the package folder and generates the parts that depend on the number of slides: the
 * content types, the presentation's relationships and the presentation itself. The three parts
 * must be built with the same slide count, because they describe the same slides by shared
 * numbering. Slide k is the file slide<k>.xml, has the relationship id SlideRelId(k + 7) and the
 * slide id 255 + k. The remaining names in these parts are fixed and have to match the files in
 * the package folder, which must be complete before it is archived.
 */
#include "PptxLib/PptxPackage.h"

#include <filesystem>
#include <system_error>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"
#include "PptxLib/PptxUnits.h"
#include "Writers/Ooxml/Relationships.h"
#include "Writers/Package/PackageTree.h"

namespace PptxWriter {
namespace {

namespace fs = std::filesystem;

const wchar_t kXmlDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
// Name of the package folder inside the private temporary folder.
const wchar_t kPackageFolderName[] = L"QuorvelPDFTempDir";

// Parents stand before their children, so that a folder exists by the time its subfolder is made.
const wchar_t* const kPartFolders[] = {L"docProps", L"ppt", L"ppt/_rels", L"ppt/slides", L"ppt/slides/_rels",
                                       L"ppt/media"};

// Copies the contents of source into destination, which must already exist. A failed entry does
// not stop the copy: the rest is still attempted and the final result is false.
bool CopyTree(const fs::path& source, const fs::path& destination)
{
    std::error_code ec;
    fs::directory_iterator it(source, ec);
    if (ec) return false;
    bool ok = true;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // The status is that of the entry itself, not of a link's target. Links and special files
        // match neither branch below, so they are skipped without counting as failures.
        const fs::file_status st = entry.symlink_status(ec);
        if (ec) {
            ok = false;
            continue;
        }
        if (fs::is_directory(st)) {
            const fs::path sub = destination / name;
            fs::create_directory(sub, ec);
            // The recursive call stands before ok, so an earlier failure does not prevent this
            // subfolder from being copied. It is skipped only when the subfolder could not be
            // created.
            ok = !ec && CopyTree(entry.path(), sub) && ok;
        } else if (fs::is_regular_file(st)) {
            // The package format requires the root relationships file to be named .rels, so
            // _rels/temp.rels is copied as _rels/.rels. The renaming applies at every depth.
            const fs::path target = destination / (name == "temp.rels" ? std::string(".rels") : name);
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
            ok = !ec && ok;
        }
    }
    return ok;
}

std::wstring LayoutOverride(int k)
{
    return L"<Override PartName=\"/ppt/slideLayouts/slideLayout" + DecimalText(k) +
           L".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>";
}

std::wstring PresentationRel(const std::wstring& id, const wchar_t* type, const std::wstring& target)
{
    return Indent(1) + L"<Relationship Id=\"" + id + L"\" Type=\"" + nsWriters::kRelationshipTypeBase + type + L"\" Target=\"" + target +
           L"\"/>";
}

}  // namespace

std::wstring JoinPptxPath(const std::wstring& folder, const std::wstring& name)
{
    return nsWriters::JoinPackagePath(folder, name);
}

std::wstring PptxPackageDirFor(const std::wstring& tempRoot)
{
    return nsWriters::JoinPackagePath(tempRoot, kPackageFolderName);
}

bool InitialPptxResW(const std::wstring& source, const std::wstring& destination)
{
    std::string from;
    std::string to;
    // Both paths must be non-empty and convertible to bytes, otherwise nothing is copied.
    if (source.empty() || destination.empty() || !PathToBytes(source, from) || !PathToBytes(destination, to))
        return false;
    return CopyTree(fs::path(from), fs::path(to));
}

bool CreatePptxPartFolders(const std::wstring& packageDir)
{
    bool ok = !packageDir.empty();
    // The call stands before ok, so the remaining folders are still attempted after one fails.
    for (const wchar_t* name : kPartFolders) ok = nsWriters::CreatePackageSubDir(packageDir, name) && ok;
    return ok;
}

void deletePptDS_StoreFilesW(const std::wstring& folder) { nsWriters::deleteDS_StoreFiles(folder); }

bool CopyPptxThumbnail(const std::wstring& coverFile, const std::wstring& packageDir)
{
    // The target has a .jpeg name, which ContentTypesPart declares as image/jpeg. A cover in
    // another format would contradict that type, so it is refused.
    if (coverFile.empty() || packageDir.empty() || !nsWriters::IsJpegFile(coverFile)) return false;
    return copyFile(coverFile, JoinPptxPath(packageDir, L"docProps/thumbnail.jpeg"));
}

bool ArchivePptxPackage(const std::wstring& packageDir, const std::wstring& outPath)
{
    return nsWriters::ArchivePackage(packageDir, outPath);
}

// Lists the type of every kind of part. A Default applies to a file extension, and an Override
// names one part and takes precedence over it. A new XML part with a specific type needs its own
// Override, or it counts as plain application/xml.
std::wstring ContentTypesPart(int slideCount)
{
    const std::wstring lt = Indent(1);
    std::wstring s = kXmlDeclaration;
    s += L"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    s += lt + L"<Override PartName=\"/docProps/core.xml\" "
              L"ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
    s += lt + L"<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>";
    // The layouts are spread over five places: 6, 8, 1, 11, 3, then 5, then 7, 9, 10, then 2, and
    // finally 4. Together they cover 1 to 11 once each, which must stay so, because a part may not
    // have two overrides.
    for (int k : {6, 8, 1, 11, 3}) s += lt + LayoutOverride(k);
    s += lt + L"<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    s += lt + L"<Override PartName=\"/docProps/app.xml\" "
              L"ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>";
    s += lt + L"<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
              L"ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>";
    s += lt + LayoutOverride(5);
    s += lt + L"<Override PartName=\"/ppt/viewProps.xml\" "
              L"ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.viewProps+xml\"/>";
    for (int k : {7, 9, 10}) s += lt + LayoutOverride(k);
    s += lt + L"<Override PartName=\"/ppt/presProps.xml\" "
              L"ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presProps+xml\"/>";
    s += lt + L"<Override PartName=\"/ppt/presentation.xml\" "
              L"ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>";
    s += lt + LayoutOverride(2);
    // Covers printerSettings1.bin, which PresentationRelsPart refers to.
    s += lt + L"<Default Extension=\"bin\" "
              L"ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.printerSettings\"/>";
    // Covers the pictures in ppt/media and the thumbnail, so they need no overrides of their own.
    s += lt + L"<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>";
    s += LayoutOverride(4);
    s += lt + L"<Override PartName=\"/ppt/tableStyles.xml\" "
              L"ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml\"/>";
    s += lt + L"<Override PartName=\"/ppt/theme/theme1.xml\" "
              L"ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>";
    // One entry for each slide file, numbered from 1. A count of 0 adds none.
    for (int k = 1; k <= slideCount; ++k) {
        s += lt + L"<Override PartName=\"/ppt/slides/slide" + DecimalText(k) +
             L".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>";
    }
    s += Indent(0) + L"</Types>";
    return s;
}

// Targets are relative to the ppt folder, so slides/slide1.xml here is the part called
// /ppt/slides/slide1.xml in the content types.
std::wstring PresentationRelsPart(int slideCount)
{
    std::wstring s = kXmlDeclaration;
    s += Indent(0) + L"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    s += PresentationRel(L"rId3", L"printerSettings", L"printerSettings/printerSettings1.bin");
    s += PresentationRel(L"rId4", L"presProps", L"presProps.xml");
    s += PresentationRel(L"rId5", L"viewProps", L"viewProps.xml");
    s += PresentationRel(L"rId6", L"theme", L"theme/theme1.xml");
    s += PresentationRel(L"rId7", L"tableStyles", L"tableStyles.xml");
    s += PresentationRel(L"rId1", L"slideMaster", L"slideMasters/slideMaster1.xml");
    // The fixed entries above use ids up to rId7, so slides start at number 8. PresentationPart
    // adds the same 7, and changing only one of the two would make slides point at wrong parts.
    for (int k = 1; k <= slideCount; ++k)
        s += PresentationRel(SlideRelId(static_cast<size_t>(k) + 7), L"slide", L"slides/slide" + DecimalText(k) + L".xml");
    s += Indent(0) + L"</Relationships>";
    return s;
}

std::wstring PresentationPart(int slideCount, float slideWidth, float slideHeight)
{
    std::wstring s = kXmlDeclaration;
    s += Indent(0) +
         L"<p:presentation xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         L"xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         L"xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
         L"xmlns:mv=\"urn:schemas-microsoft-com:mac:vml\" mc:Ignorable=\"mv\" mc:PreserveAttributes=\"mv:*\" "
         L"xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" saveSubsetFonts=\"1\" "
         L"autoCompressPictures=\"0\">";
    // The master id is 2^31, the lowest value the format allows for masters, and slide ids must
    // stay below it. The rId1 here must match the slideMaster entry in PresentationRelsPart.
    s += Indent(1) + L"<p:sldMasterIdLst>" + Indent(2) + L"<p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>" + Indent(1) +
         L"</p:sldMasterIdLst>";
    s += Indent(1) + L"<p:sldIdLst>";
    // Slide ids start at 256, the lowest value allowed, so slide 1 gets 256 and slide 10 gets 265.
    // The order of the entries is the order in which slides are shown.
    for (int k = 1; k <= slideCount; ++k) {
        s += Indent(2) + L"<p:sldId id=\"" + DecimalText(255 + k) + L"\" r:id=\"" +
             SlideRelId(static_cast<size_t>(k) + 7) + L"\"/>";
    }
    s += Indent(1) + L"</p:sldIdLst>";
    // The format limits the slide size, so a page outside the limits gets a slide that differs
    // from it in size.
    s += Indent(1) + L"<p:sldSz cx=\"" + DecimalText(ClampTo(EmuOf(slideWidth), kMinSlideSize, kMaxSlideSize)) +
         L"\" cy=\"" + DecimalText(ClampTo(EmuOf(slideHeight), kMinSlideSize, kMaxSlideSize)) + L"\"/>";
    // Notes pages are fixed at 7.5 by 10 inches, at 914400 EMU per inch, whatever the slide size.
    s += L"<p:notesSz cx=\"6858000\" cy=\"9144000\"/>";
    s += L"<p:defaultTextStyle><a:defPPr><a:defRPr lang=\"en-US\"/></a:defPPr>";
    // Defines the nine text levels of the format, each indented half an inch (457200 EMU) more
    // than the one before. Level 1 has margin 0, level 3 has 914400 and level 9 has 3657600.
    for (int level = 1; level <= 9; ++level) {
        const std::wstring tag = L"a:lvl" + DecimalText(level) + L"pPr";
        s += L"<" + tag + L" marL=\"" + DecimalText(457200LL * (level - 1)) +
             L"\" algn=\"l\" defTabSz=\"914400\" rtl=\"0\" eaLnBrk=\"1\" latinLnBrk=\"0\" hangingPunct=\"1\">";
        // The size is in hundredths of a point, so 1800 is 18 points. The +mn names refer to the
        // theme's minor fonts, so a change of theme also changes the typeface.
        s += L"<a:defRPr sz=\"1800\" kern=\"1200\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill>"
             L"<a:latin typeface=\"+mn-lt\"/><a:ea typeface=\"+mn-ea\"/><a:cs typeface=\"+mn-cs\"/></a:defRPr>";
        s += L"</" + tag + L">";
    }
    s += L"</p:defaultTextStyle></p:presentation>";
    return s;
}

}  // namespace PptxWriter
