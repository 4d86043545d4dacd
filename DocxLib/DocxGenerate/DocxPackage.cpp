/*
 * Lays out the unpacked folder of a Word document and supplies the fixed text around its body. The
 * folder tree comes first, then the templates, then the optional page thumbnail, which targets the
 * same part as a template. The document part is DocumentHead, the body content and DocumentTail in
 * that order, while its relationships are written separately. Apart from the two cached strings
 * nothing is kept between calls, so each call needs the same packageDir.
 */
#include "DocxLib/DocxGenerate/DocxPackage.h"

#include <iterator>

#include "Common/CommonFunction/FileHelpers.h"

namespace nsDocxWriter {

// The name is fixed, so packages that must stay apart need different temp roots.
const wchar_t kPackageFolderName[] = L"QuorvelPDFTempDir";

namespace {

// Template source below the resource folder -> part in the package. The first ten are the package's
// own parts; footnotes and endnotes back the fixed relationships rId4 and rId5.
const nsWriters::CTemplateCopy kTemplates[] = {
    {L"_rels/temp.rels", L"_rels/.rels"},
    {L"docProps/app.xml", L"docProps/app.xml"},
    {L"docProps/core.xml", L"docProps/core.xml"},
    {L"docProps/thumbnail.jpeg", L"docProps/thumbnail.jpeg"},
    {L"word/theme/theme1.xml", L"word/theme/theme1.xml"},
    {L"word/fontTable.xml", L"word/fontTable.xml"},
    {L"word/settings.xml", L"word/settings.xml"},
    {L"word/styles.xml", L"word/styles.xml"},
    {L"word/webSettings.xml", L"word/webSettings.xml"},
    {L"[Content_Types].xml", L"[Content_Types].xml"},
    {L"word/footnotes.xml", L"word/footnotes.xml"},
    {L"word/endnotes.xml", L"word/endnotes.xml"},
};

// Parents stand before their children, as word before word/_rels. Each folder that a template is
// copied into has to be listed here, so a template in a new folder needs an entry too.
const wchar_t* const kSubDirs[] = {L"_rels",  L"docProps",   L"word",           L"word/_rels",
                                   L"word/theme", L"word/media", L"word/media/image"};

// Leaves w:document and w:body open for DocumentTail to close. A prefix used in the body has to be
// declared here, or the part is not well-formed for a namespace-aware reader.
std::wstring BuildHead()
{
    std::wstring head = L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    head += L"\n<w:document";
    head += L" xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
    head += L" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";
    head += L" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    head += L" xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"";
    head += L" xmlns:v=\"urn:schemas-microsoft-com:vml\"";
    head += L" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"";
    head += L" xmlns:w10=\"urn:schemas-microsoft-com:office:word\"";
    head += L" xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    head += L" xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"";
    // Inherited by the elements inside, so leading and trailing spaces in text runs are kept.
    head += L" xml:space=\"preserve\">";
    head += L"\n<w:body>";
    return head;
}

}  // namespace

std::wstring PackageDirFor(const std::wstring& tempRoot)
{
    return JoinPackagePath(tempRoot, kPackageFolderName);
}

bool CreatePackageTree(const std::wstring& packageDir)
{
    return nsWriters::CreatePackageTree(packageDir, kSubDirs, std::size(kSubDirs));
}

bool CopyPackageTemplates(const std::wstring& resourceDir, const std::wstring& packageDir)
{
    return nsWriters::CopyPackageTemplates(resourceDir, L"DocxRes", packageDir, kTemplates, std::size(kTemplates));
}

bool CopyThumbnail(const std::wstring& pageImageFile, const std::wstring& packageDir)
{
    // The part's name ends in .jpeg, so other image types are refused. On false from this check
    // nothing is copied and a template thumbnail already in place stays.
    if (pageImageFile.empty() || packageDir.empty() || !IsJpegFile(pageImageFile)) return false;
    return copyFile(pageImageFile, JoinPackagePath(packageDir, L"docProps/thumbnail.jpeg"));
}

const std::wstring& DocumentHead()
{
    // Built at the first call; the returned reference stays valid until the program ends.
    static const std::wstring head = BuildHead();
    return head;
}

const std::wstring& DocumentTail()
{
    static const std::wstring tail = L"\n</w:body>\n</w:document>";
    return tail;
}

std::wstring DocumentPartPath(const std::wstring& packageDir)
{
    return JoinPackagePath(packageDir, L"word/document.xml");
}

std::wstring DocumentRelsPath(const std::wstring& packageDir)
{
    return JoinPackagePath(packageDir, L"word/_rels/document.xml.rels");
}

std::wstring ImagePartPath(const std::wstring& packageDir, int number)
{
    // ImagePartTarget gives a path relative to the word folder, as relationship targets of
    // document.xml are, so "word/" is added to reach the file from the package root.
    return JoinPackagePath(packageDir, L"word/" + ImagePartTarget(number));
}

bool WriteRelationshipsPart(const std::wstring& packageDir, const CRelationshipList& relationships,
                            EWebTargetRule rule)
{
    if (packageDir.empty()) return false;
    // The whole part is built and written in one go, so the list has to be complete before this
    // call.
    return fileFromString(DocumentRelsPath(packageDir), BuildRelationshipsPart(relationships, rule));
}

}  // namespace nsDocxWriter
