// Which one-word cells are stored as numbers.
#include "XlsxLib/SheetGenerator.h"

namespace XlsxGenerator {

namespace {

// A spreadsheet keeps 15 significant digits; longer digit strings (account, card and ID numbers) would
// lose their last digits, so they stay text.
constexpr size_t kMaxSignificantDigits = 15;

size_t SignificantDigits(const std::wstring& integerPart, const std::wstring& fraction)
{
    const std::wstring digits = integerPart + fraction;
    const size_t first = digits.find_first_not_of(L'0');
    return first == std::wstring::npos ? 0 : digits.size() - first;
}

}  // namespace

bool SheetGenerator::isNumberString(const std::wstring& text)
{
    if (text.empty()) return false;
    for (wchar_t c : text)
        if (c < L'0' || c > L'9') return false;
    return true;
}

bool SheetGenerator::isFloathString(std::wstring& text)
{
    std::wstring rest = text;
    bool negative = false;
    if (!rest.empty() && (rest[0] == L'+' || rest[0] == L'-')) {
        negative = rest[0] == L'-';
        rest.erase(0, 1);
    }
    const size_t dot = rest.find(L'.');
    std::wstring integerPart = dot == std::wstring::npos ? rest : rest.substr(0, dot);
    const std::wstring fraction = dot == std::wstring::npos ? std::wstring() : rest.substr(dot + 1);
    if (dot == std::wstring::npos) {
        if (!isNumberString(rest)) return false;
    } else {
        if (integerPart.empty()) integerPart = L"0";
        if (!isNumberString(integerPart) || !isNumberString(fraction)) return false;
    }
    if (SignificantDigits(integerPart, fraction) > kMaxSignificantDigits) return false;
    std::wstring written = dot == 0 ? L"0" + rest : rest;
    if (negative) written.insert(written.begin(), L'-');
    text = written;
    return true;
}

}  // namespace XlsxGenerator
