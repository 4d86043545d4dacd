/*
 * Gathers the font table, colour table, page settings and page text of one RTF document in
 * separate strings and joins them at the end. Font and colour lookups number a value by its place
 * in a list and add its table entry when it is first met, so list and table stay in step as long
 * as writers use the lookups that do both. Joining puts the tables ahead of the text that refers
 * to them by number.
 */
#include "RtfLib/RTFConvert.h"

#include "Common/CommonFunction/FileHelpers.h"
#include "RtfLib/RTFCreate.h"
#include "RtfLib/RTFTextHelper.h"

namespace {
const char kStyleSheet[] =
    "{\\stylesheet{\\sqformat\\spriority1 Normal}{\\s1\\sbasedon0\\sqformat\\spriority1 Body Text}"
    "{\\s2\\sbasedon0\\sqformat\\spriority1 List Paragraph}{\\s3\\sbasedon0\\sqformat\\spriority1 Table Paragraph}}";
}

RTFConvert::RTFConvert(bool withStyleSheet) : m_bStyleSheet(withStyleSheet) {}

int RTFConvert::GetFontNamesIndex(const std::wstring& name, bool& found)
{
    for (size_t i = 0; i < m_vecFontNames.size(); ++i) {
        if (m_vecFontNames[i] == name) {
            found = true;
            return static_cast<int>(i);
        }
    }
    m_vecFontNames.push_back(name);
    found = false;
    return static_cast<int>(m_vecFontNames.size()) - 1;
}

int RTFConvert::GetColorInTblIndex(double r, double g, double b, bool& found, bool scale)
{
    // The list keeps the scaled values, so 0.5 with scale and 127.5 without it share one position.
    // They are compared before truncation: 127.2 and 127.5 take two positions although both are
    // written as 127.
    if (scale) {
        r *= 255.0;
        g *= 255.0;
        b *= 255.0;
    }
    for (size_t i = 0; i < m_vecColorTables.size(); ++i) {
        const Color& c = m_vecColorTables[i];
        if (c.r == r && c.g == g && c.b == b) {
            found = true;
            return static_cast<int>(i);
        }
    }
    m_vecColorTables.push_back(Color{r, g, b});
    found = false;
    return static_cast<int>(m_vecColorTables.size()) - 1;
}

void RTFConvert::SetColorTableStr(const std::string& entry)
{
    m_strColorEntries += entry;
    m_bHasColorTable = true;
}

int RTFConvert::FontNumber(const std::wstring& name)
{
    bool found = false;
    const int index = GetFontNamesIndex(name, found);
    if (!found) SetFontTableStr(RTFCreate::CreateFontTableStr(index, TranslateRTFFontName(name)));
    return index;
}

// The position is 0-based but the table opens with an empty entry, so position 0 is RTF colour 1;
// CreateTextStr adds that 1 for the text colour.
int RTFConvert::ColorPosition(double r, double g, double b, bool scale)
{
    bool found = false;
    const int index = GetColorInTblIndex(r, g, b, found, scale);
    if (!found) SetColorTableStr(RTFCreate::CreateColorTableStr(r, g, b, scale));
    return index;
}

std::string RTFConvert::CombineRTFStr() const
{
    std::string out;
    out.reserve(m_strContent.size() + m_strFontEntries.size() + m_strColorEntries.size() + 512);
    out += "{\\rtf1\\ansi\\ansicpg936 {\\fonttbl ";
    out += m_strFontEntries;
    out += "}";
    if (m_bStyleSheet) out += kStyleSheet;
    if (m_bHasColorTable) {
        out += "{\\colortbl ;";
        out += m_strColorEntries;
        out += "}";
    }
    out += m_strDocumentInfo;
    // The content starts with a space, which ends the last control word of the document info.
    out += m_strContent;
    out += "}";
    return out;
}

bool RTFConvert::WriteInFile() const
{
    if (m_strFileName.empty()) return false;
    const std::string text = CombineRTFStr();
    if (fileFromString(m_strFileName, text.data(), text.size())) return true;
    deleteFile(m_strFileName);  // a document cut short is worse than none
    return false;
}

std::string RTFConvert::TranslateRTFFontName(const std::wstring& name)
{
    std::string out;
    for (wchar_t ch : name) {
        if (ch == 0) break;
        const uint32_t c = static_cast<uint32_t>(ch);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 128) {
            out += static_cast<char>(c);
        } else {
            for (uint32_t unit : RTFTextHelper::Utf16Units(c)) {
                out += "\\u";
                out += std::to_string(unit);
                out += "\\?";
            }
        }
    }
    return out;
}
