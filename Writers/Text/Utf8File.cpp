/*
 * Converts the whole text to UTF-8 in memory, puts the three-byte mark in front when asked, and
 * saves the result in one call.
 */
#include "Writers/Text/Utf8File.h"

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/StringConvert.h"

namespace nsWriters {

bool WriteUtf8File(const std::wstring& path, const std::wstring& text, bool byteOrderMark)
{
    std::string bytes;
    wstring_to_utf8string(text, bytes);
    if (byteOrderMark) bytes.insert(0, "\xEF\xBB\xBF");
    return fileFromString(path, bytes.data(), bytes.size());
}

}  // namespace nsWriters
