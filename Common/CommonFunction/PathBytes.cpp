/*
 * Both directions check the whole input before converting, because the converters they call would
 * replace bad characters with U+FFFD instead of failing.
 */
#include "Common/CommonFunction/PathBytes.h"

#include "Common/CommonFunction/StringConvert.h"
#include "Common/CommonFunction/Utf8Scan.h"

bool PathToBytes(const std::wstring& path, std::string& bytes)
{
    bytes.clear();
    for (wchar_t c : path)
        if (c == L'\0' || !nsUtf8Scan::IsScalarValue(c)) return false;
    WCStrToCharStr(path, bytes);
    return true;
}

// Steps by whole sequences; an empty input succeeds with an empty path.
bool PathFromBytes(const std::string& bytes, std::wstring& path)
{
    path.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        bool valid = false;
        const size_t len = nsUtf8Scan::SequenceLength(p, end, valid);
        if (!valid || *p == 0) return false;
        p += len;
    }
    utf8string_to_wstring(bytes, path);
    return true;
}
