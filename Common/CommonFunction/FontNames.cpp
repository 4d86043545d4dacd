#include "Common/CommonFunction/FontNames.h"

#include <string>

namespace {

std::string UpperAscii(const char* name)
{
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace

bool FindBoldString(const char* fontName)
{
    if (fontName == nullptr) return false;
    const std::string upper = UpperAscii(fontName);
    if (upper.find("BOLD") != std::string::npos) return true;
    const size_t start = (upper.size() > 6 && upper[6] == '+') ? 7 : 0;
    return upper.find("BD", start) != std::string::npos;
}

bool FindItalicString(const char* fontName)
{
    if (fontName == nullptr) return false;
    const std::string upper = UpperAscii(fontName);
    return upper.find("ITAL") != std::string::npos || upper.find("OBLIQU") != std::string::npos;
}
