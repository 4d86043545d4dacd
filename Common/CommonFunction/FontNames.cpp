#include "Common/CommonFunction/FontNames.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

// The name with its ASCII letters in upper case, in a buffer on the stack for the usual lengths:
// the styles are looked up for every glyph the capture reads.
class UpperName {
public:
    explicit UpperName(const char* name) : m_size(std::strlen(name))
    {
        char* out = m_size <= sizeof m_small ? m_small : (m_large.resize(m_size), m_large.data());
        for (size_t i = 0; i < m_size; ++i) {
            const auto c = static_cast<unsigned char>(name[i]);
            out[i] = static_cast<char>(static_cast<unsigned char>(c - 'a') < 26 ? c - ('a' - 'A') : c);
        }
        m_text = std::string_view(out, m_size);
    }
    std::string_view text() const { return m_text; }

private:
    size_t m_size;
    char m_small[128];
    std::string m_large;
    std::string_view m_text;
};

}  // namespace

bool FindBoldString(const char* fontName)
{
    if (fontName == nullptr) return false;
    const UpperName name(fontName);
    const std::string_view upper = name.text();
    if (upper.find("BOLD") != std::string_view::npos) return true;
    const size_t start = (upper.size() > 6 && upper[6] == '+') ? 7 : 0;
    return upper.find("BD", start) != std::string_view::npos;
}

bool FindItalicString(const char* fontName)
{
    if (fontName == nullptr) return false;
    const UpperName name(fontName);
    const std::string_view upper = name.text();
    return upper.find("ITAL") != std::string_view::npos || upper.find("OBLIQU") != std::string_view::npos;
}
