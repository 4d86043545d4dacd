/*
 * Makes CSV names and fields and puts finished content on disk as UTF-8. The field functions only
 * work on strings; both file functions join folder and name first and fail on an empty path before
 * opening anything. A file built in pieces needs fresh for its first piece alone, since fresh
 * empties the file.
 */
#include "XlsxLib/CsvField.h"

#include <fstream>

#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Writers/Package/PackageTree.h"
#include "Writers/Package/SpillParts.h"
#include "Writers/Text/Utf8File.h"

namespace nsXlsxPackage {

std::wstring CsvFileName(bool allInOneSheet, int pagePosition)
{
    if (allInOneSheet) return L"sheet.csv";
    return L"Page" + ConvertIntToWstring(pagePosition, 10) + L".csv";
}

bool StartsLikeFormula(const std::wstring& field)
{
    if (field.empty()) return false;
    switch (field[0]) {
        case L'=':
        case L'+':
        case L'-':
        case L'@':
        case L'\t':
        case L'\r':
            return true;
        default:
            return false;
    }
}

std::wstring GuardCsvFormula(const std::wstring& field, bool isNumber)
{
    if (isNumber || !StartsLikeFormula(field)) return field;
    return L"'" + field;
}

void AppendCsvEscaped(std::wstring& out, const std::wstring& text)
{
    for (wchar_t c : text) {
        // Text ends at the first null character; whatever follows it is dropped.
        if (c == L'\0') break;
        if (c == L'"') out += L'"';
        out += c;
    }
}

bool WriteCsvFile(const std::wstring& folder, const std::wstring& name, const std::wstring& content)
{
    const std::wstring path = nsWriters::JoinPackagePath(folder, name);
    return !path.empty() && nsWriters::WriteUtf8File(path, content, false);
}

bool AppendCsvFile(const std::wstring& folder, const std::wstring& name, const std::wstring& content, bool fresh)
{
    const std::wstring path = nsWriters::JoinPackagePath(folder, name);
    std::string bytes;
    if (path.empty() || !PathToBytes(path, bytes)) return false;
    // Binary mode keeps line ends as the caller wrote them on every platform.
    std::ofstream out(bytes, std::ios::binary | (fresh ? std::ios::trunc : std::ios::app));
    if (!out || !nsWriters::WriteUtf8(out, content)) return false;
    // Closing flushes buffered bytes, so a full disk may show only here; the stream is therefore
    // tested after it.
    out.close();
    return !out.fail();
}

}  // namespace nsXlsxPackage
