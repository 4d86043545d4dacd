#pragma once
// The RTF document of one conversion apart from its page content: destination, font table, colour
// table, paper size and the pages gathered so far. The writers hand it finished 7-bit fragments and
// ask it for font and colour numbers; at the end it joins everything and writes the file.

#include <string>
#include <vector>

class RTFConvert {
public:
    // The flowing family writes a style sheet after the font table; the line-exact family does not.
    explicit RTFConvert(bool withStyleSheet = true);

    void SetConvertFileName(const std::wstring& path) { m_strFileName = path; }
    // Font number of the name (exact, case-sensitive comparison); a new name is appended and found is false.
    int GetFontNamesIndex(const std::wstring& name, bool& found);
    // Puts a finished "{\fN\fnil\fcharset0 name;}" entry at the end of the font table.
    void SetFontTableStr(const std::string& entry) { m_strFontEntries += entry; }
    // 0-based position of the colour; scale multiplies the components by 255 first. Components
    // match exactly after scaling; a new colour is appended and found is false.
    int GetColorInTblIndex(double r, double g, double b, bool& found, bool scale);
    void SetColorTableStr(const std::string& entry);
    // The lookups the writers use: the number or position, with a table entry added for a new font or colour.
    int FontNumber(const std::wstring& name);
    int ColorPosition(double r, double g, double b, bool scale);
    void SetPagerInfoStr(const std::string& fragment) { m_strDocumentInfo += fragment; }
    void SetContentStr(const std::string& fragment) { m_strContent += fragment; }

    // The whole document.
    std::string CombineRTFStr() const;
    // Writes the document to the destination; false when it could not be written.
    bool WriteInFile() const;

    // A font name as it may stand in the font table: "\", "{" and "}" escaped, every character from
    // 128 up as "\u<dec>\?" (above U+FFFF as its two UTF-16 halves). Stops at the first NUL.
    static std::string TranslateRTFFontName(const std::wstring& name);

private:
    struct Color {
        double r, g, b;
    };
    bool m_bStyleSheet;
    std::wstring m_strFileName;
    std::string m_strFontEntries;
    std::string m_strColorEntries;
    bool m_bHasColorTable = false;
    std::string m_strDocumentInfo = "\\jexpand\\dntblnsbdb\\viewkind1";
    std::string m_strContent = " ";
    std::vector<std::wstring> m_vecFontNames;
    std::vector<Color> m_vecColorTables;
};
