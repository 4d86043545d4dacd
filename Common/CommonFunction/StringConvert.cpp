#include "Common/CommonFunction/StringConvert.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <iconv.h>

#include "Common/CommonFunction/Utf8Scan.h"

static_assert(sizeof(wchar_t) == 4, "wide strings hold one 32-bit code point per character");

namespace {

constexpr const char* kWideCode = std::endian::native == std::endian::little ? "UCS-4LE" : "UCS-4BE";
constexpr wchar_t kReplacement = 0xFFFD;

// Set once this thread's cached converters are gone. Plain bool, so it stays readable while the
// thread (or the program) ends and static destructors still convert text.
thread_local bool t_cachedConvertersGone = false;

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
        t_cachedConvertersGone = true;
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts one input that is known to be valid. Returns the number of output bytes or -1.
    long convert(const char* in, size_t inLen, char* out, size_t outCap)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) return -1;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* ip = const_cast<char*>(in);
        char* op = out;
        size_t il = inLen, ol = outCap;
        if (iconv(m_cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return -1;
        return static_cast<long>(outCap - ol);
    }

private:
    iconv_t m_cd;
};

enum class Direction { ToWide, ToUtf8 };

long Convert(Direction direction, const char* in, size_t inLen, char* out, size_t outCap)
{
    const char* to = direction == Direction::ToWide ? kWideCode : "UTF-8";
    const char* from = direction == Direction::ToWide ? "UTF-8" : kWideCode;
    if (!t_cachedConvertersGone) {
        // One converter per thread and direction: opening one costs far more than converting a
        // short string, and a handle must not be shared between threads.
        thread_local IconvHandle toWide(kWideCode, "UTF-8"), toUtf8("UTF-8", kWideCode);
        return (direction == Direction::ToWide ? toWide : toUtf8).convert(in, inLen, out, outCap);
    }
    IconvHandle once(to, from);
    return once.convert(in, inLen, out, outCap);
}

// Decodes n bytes; each maximal ill-formed subpart becomes one U+FFFD.
std::wstring DecodeUtf8(const char* text, size_t n)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(text);
    const auto* end = begin + n;
    // First pass: the exact output length, and whether the text can go to the converter in one piece.
    size_t count = 0;
    bool allValid = true;
    for (const unsigned char* p = begin; p < end; ++count) {
        bool valid = false;
        p += nsUtf8Scan::SequenceLength(p, end, valid);
        allValid = allValid && valid;
    }
    std::wstring result(count, L'\0');
    if (count == 0) return result;

    size_t produced = 0;
    const unsigned char* p = begin;
    while (p < end) {
        const unsigned char* runStart = p;
        bool valid = true;
        size_t len = 0;
        if (allValid) {
            p = end;
        } else {
            while (p < end) {
                len = nsUtf8Scan::SequenceLength(p, end, valid);
                if (!valid) break;
                p += len;
            }
        }
        if (p > runStart) {
            const long bytes = Convert(Direction::ToWide, reinterpret_cast<const char*>(runStart),
                                       static_cast<size_t>(p - runStart),
                                       reinterpret_cast<char*>(result.data() + produced),
                                       (count - produced) * sizeof(wchar_t));
            if (bytes < 0)
                result[produced++] = kReplacement;  // the converter is unavailable
            else
                produced += static_cast<size_t>(bytes) / sizeof(wchar_t);
        }
        if (!valid) {
            result[produced++] = kReplacement;
            p += len;
        }
    }
    result.resize(produced);
    return result;
}

// Encodes n wide characters; a value that is not a Unicode scalar value is written as U+FFFD.
std::string EncodeUtf8(const wchar_t* text, size_t n)
{
    size_t bytes = 0;
    bool allValid = true;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = static_cast<uint32_t>(text[i]);
        if (!nsUtf8Scan::IsScalarValue(text[i])) {
            allValid = false;
            bytes += 3;  // U+FFFD
        } else {
            bytes += v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
        }
    }
    std::string result(bytes, '\0');
    if (bytes == 0) return result;
    std::wstring cleaned;
    if (!allValid) {
        cleaned.assign(text, n);
        for (wchar_t& c : cleaned)
            if (!nsUtf8Scan::IsScalarValue(c)) c = kReplacement;
        text = cleaned.data();
    }
    const long written = Convert(Direction::ToUtf8, reinterpret_cast<const char*>(text), n * sizeof(wchar_t),
                                 result.data(), result.size());
    result.resize(written < 0 ? 0 : static_cast<size_t>(written));
    return result;
}

}  // namespace

void utf8string_to_wstring(const std::string& utf8, std::wstring& out)
{
    out = DecodeUtf8(utf8.data(), utf8.size());
}

void wstring_to_utf8string(const std::wstring& text, std::string& out)
{
    out = EncodeUtf8(text.data(), text.size());
}

void WCStrToCharStr(const std::wstring& text, std::string& out)
{
    out = EncodeUtf8(text.data(), text.size());
}

void MultiBytesToWideChar(const char* source, std::wstring& out, int /*lengthHint*/)
{
    out.clear();
    if (source == nullptr) return;
    out = DecodeUtf8(source, std::strlen(source));
}

int WideCharToMultiBytes(const wchar_t* source, char* buffer, int bufferSize)
{
    if (source == nullptr) return -1;
    const std::string bytes = EncodeUtf8(source, std::wcslen(source));
    if (bytes.size() >= static_cast<size_t>(INT_MAX)) return -1;
    const int needed = static_cast<int>(bytes.size()) + 1;  // with the terminating zero
    if (buffer == nullptr || bufferSize < needed) return needed;
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    return 0;
}

void MultiBytesStringToWideString(const std::string& bytes, std::wstring& out)
{
    // A zero byte in UTF-8 is only ever U+0000, so stopping there equals stopping at the first zero
    // character of the decoded text.
    const size_t zero = bytes.find('\0');
    out = DecodeUtf8(bytes.data(), zero == std::string::npos ? bytes.size() : zero);
}

void WideStringToMultiBytesString(const std::wstring& text, std::string& out)
{
    const size_t zero = text.find(L'\0');
    out = EncodeUtf8(text.data(), zero == std::wstring::npos ? text.size() : zero);
}
