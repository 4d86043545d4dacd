#include "DocxLib/DocxGenerate/DocxPackage.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/ZipWriter.h"

namespace nsDocxWriter {

const wchar_t kPackageFolderName[] = L"QuorvelPDFTempDir";

namespace {

// Template source below the resource folder -> part in the package. The first ten are the package's
// own parts; footnotes and endnotes back the fixed relationships rId4 and rId5.
struct TemplateCopy {
    const wchar_t* source;
    const wchar_t* destination;
};
const TemplateCopy kTemplates[] = {
    {L"DocxRes/_rels/temp.rels", L"_rels/.rels"},
    {L"DocxRes/docProps/app.xml", L"docProps/app.xml"},
    {L"DocxRes/docProps/core.xml", L"docProps/core.xml"},
    {L"DocxRes/docProps/thumbnail.jpeg", L"docProps/thumbnail.jpeg"},
    {L"DocxRes/word/theme/theme1.xml", L"word/theme/theme1.xml"},
    {L"DocxRes/word/fontTable.xml", L"word/fontTable.xml"},
    {L"DocxRes/word/settings.xml", L"word/settings.xml"},
    {L"DocxRes/word/styles.xml", L"word/styles.xml"},
    {L"DocxRes/word/webSettings.xml", L"word/webSettings.xml"},
    {L"DocxRes/[Content_Types].xml", L"[Content_Types].xml"},
    {L"DocxRes/word/footnotes.xml", L"word/footnotes.xml"},
    {L"DocxRes/word/endnotes.xml", L"word/endnotes.xml"},
};

const wchar_t* const kSubDirs[] = {L"_rels",  L"docProps",   L"word",           L"word/_rels",
                                   L"word/theme", L"word/media", L"word/media/image"};

bool IsJpegFile(const std::wstring& path)
{
    std::string bytes;
    if (!PathToBytes(path, bytes) || bytes.empty()) return false;
    std::ifstream in(bytes, std::ios::binary);
    unsigned char head[3] = {0, 0, 0};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return in.gcount() == 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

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
    head += L" xml:space=\"preserve\">";
    head += L"\n<w:body>";
    return head;
}

}  // namespace

std::wstring JoinPackagePath(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty()) return std::wstring();
    size_t end = folder.size();
    while (end > 1 && folder[end - 1] == L'/') --end;
    size_t start = 0;
    while (start < name.size() && name[start] == L'/') ++start;
    std::wstring path(folder, 0, end);
    if (path.back() != L'/') path += L'/';
    path.append(name, start, std::wstring::npos);
    return path;
}

std::wstring PackageDirFor(const std::wstring& tempRoot)
{
    return JoinPackagePath(tempRoot, kPackageFolderName);
}

bool CreatePackageSubDir(const std::wstring& packageDir, const std::wstring& name)
{
    const std::wstring path = JoinPackagePath(packageDir, name);
    return !path.empty() && CreatePathDir(path);
}

bool CreatePackageTree(const std::wstring& packageDir)
{
    if (packageDir.empty()) return false;
    deletePathDir(packageDir);
    if (!CreatePathDir(packageDir)) return false;
    bool ok = true;
    for (const wchar_t* name : kSubDirs) ok = CreatePackageSubDir(packageDir, name) && ok;
    return ok;
}

bool CopyPackageTemplates(const std::wstring& resourceDir, const std::wstring& packageDir)
{
    if (resourceDir.empty() || packageDir.empty()) return false;
    bool ok = true;
    for (const TemplateCopy& t : kTemplates)
        ok = copyFile(JoinPackagePath(resourceDir, t.source), JoinPackagePath(packageDir, t.destination)) && ok;
    return ok;
}

bool CopyThumbnail(const std::wstring& pageImageFile, const std::wstring& packageDir)
{
    if (pageImageFile.empty() || packageDir.empty() || !IsJpegFile(pageImageFile)) return false;
    return copyFile(pageImageFile, JoinPackagePath(packageDir, L"docProps/thumbnail.jpeg"));
}

const std::wstring& DocumentHead()
{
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
    return JoinPackagePath(packageDir, L"word/" + ImagePartTarget(number));
}

bool WriteRelationshipsPart(const std::wstring& packageDir, const CRelationshipList& relationships,
                            EWebTargetRule rule)
{
    if (packageDir.empty()) return false;
    return fileFromString(DocumentRelsPath(packageDir), BuildRelationshipsPart(relationships, rule));
}

void deleteDS_StoreFiles(const std::wstring& folder)
{
    std::string bytes;
    if (folder.empty() || !PathToBytes(folder, bytes)) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> found;
    // Default options: symbolic links to folders are listed but not entered.
    for (fs::recursive_directory_iterator it(fs::path(bytes), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == ".DS_Store" && !it->is_directory(ec)) found.push_back(it->path());
    }
    for (const fs::path& p : found) fs::remove(p, ec);
}

bool ArchivePackage(const std::wstring& packageDir, const std::wstring& outPath)
{
    if (packageDir.empty()) return false;
    deleteDS_StoreFiles(packageDir);
    const bool ok = !outPath.empty() && writeZipFile(packageDir, outPath);
    deletePathDir(packageDir);
    return ok;
}

}  // namespace nsDocxWriter
