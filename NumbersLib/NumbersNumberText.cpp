/*
 * Decides whether a string is a plain decimal number and strips its commas. IsFloatNumberString
 * removes the sign, splits at the first dot and gives each side to IsIntNumberString, which checks
 * every comma through IsThousandCommaNumber.
 */
#include "NumbersLib/NumbersNumberText.h"

#include <vector>

namespace nsNumbersWriter {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

bool IsThousandCommaNumber(const std::wstring& text, int position, int count, int index)
{
    const size_t p = static_cast<size_t>(position);
    if (position < 0 || p + 3 >= text.size()) return false;
    for (size_t k = p + 1; k <= p + 3; ++k)
        if (!IsDigit(text[k])) return false;
    // In "1,2345" the comma is at 1 and the text ends at 5, not 4, so it fails.
    if (index == count - 1) return p + 3 == text.size() - 1;
    return true;
}

bool IsIntNumberString(const std::wstring& text)
{
    if (text.empty()) return false;
    std::vector<int> commas;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L',') {
            commas.push_back(static_cast<int>(i));
        } else if (!IsDigit(text[i])) {
            return false;
        }
    }
    if (text.front() == L',' || text.back() == L',') return false;
    const int count = static_cast<int>(commas.size());
    for (int k = 0; k < count; ++k) {
        // Neighbouring commas stand four apart, as at 1 and 5 in "1,234,567".
        if (k > 0 && commas[k] - commas[k - 1] != 4) return false;
        if (!IsThousandCommaNumber(text, commas[k], count, k)) return false;
    }
    return true;
}

bool IsFloatNumberString(std::wstring& text)
{
    const bool negative = !text.empty() && text.front() == L'-';
    std::wstring t = negative ? text.substr(1) : text;
    bool result = false;
    const size_t dot = t.find(L'.');
    if (dot == std::wstring::npos) {
        result = IsIntNumberString(t);
    } else {
        std::wstring whole = t.substr(0, dot);
        const std::wstring fraction = t.substr(dot + 1);
        if (fraction.find(L',') != std::wstring::npos) return false;
        // ".5" becomes "0.5" and "-.5" becomes "-0.5"; "5." fails because its fraction is empty.
        if (whole.empty()) {
            whole = L"0";
            t = L"0" + t;
        }
        result = IsIntNumberString(whole) && IsIntNumberString(fraction);
    }
    std::wstring normalised = negative ? L"-" + t : t;
    std::wstring out;
    for (wchar_t c : normalised)
        if (c != L',') out += c;
    // Rejected text is rewritten too: "a,b" comes back as "ab" with false.
    text = out;
    return result;
}

}  // namespace nsNumbersWriter
