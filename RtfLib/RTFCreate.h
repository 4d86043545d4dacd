#pragma once
// Fragment builder of the flowing RTF writer: character runs (one per word, with font, colour,
// decorations and hyperlink fields), paragraph heads, sections and columns. The line-exact family
// derives from it and changes the twips rounding, the run's tail and the column form.
//
// A builder lives for one page; its run state lasts one line (RealseStructTextAttri ends it). The
// groups a run opens (hyperlink field, underline, strike-through, highlight) are kept on a stack and
// always closed innermost first, so no run text can land between "\fldinst" and "\fldrslt".

#include <string>
#include <vector>

// One word's run as the writers hand it to CreateTextStr.
struct RtfRun {
    std::string text;  // already escaped
    int font = 0;
    float size = 12.0f;
    int color = -1;  // 0-based colour position; -1 writes no "\cf"
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool link = false;
    int linkKind = 0;  // 2: mail address
    std::wstring address;
    int wordCount = 1;  // words in the line
    int underlineKind = 0;   // 1 single, 2 double, 3 dotted
    int underlineColor = 0;  // RTF colour number
    int strikeKind = 0;      // 1 single, 2 double
    bool highlight = false;
    int highlightColor = 0;  // RTF colour number
    // Flowing tail.
    int trailingSpaces = 0;
    float tab = 0.0f;
    int scale = 100;
    int spaceScale = 100;
    float spacing = 0.0f;
    float spaceSpacing = 0.0f;
    // Line-exact gap.
    float x = 0.0f;
    float width = 0.0f;
    float spaceWidth = 0.0f;
    float xOrigin = 0.0f;
    float* gap = nullptr;
};

class RTFCreate {
public:
    RTFCreate() = default;
    virtual ~RTFCreate() = default;
    RTFCreate(const RTFCreate&) = delete;
    RTFCreate& operator=(const RTFCreate&) = delete;

    // Points to twips for this family.
    virtual int T(float points) const;

    // Ends the current line's run state.
    void RealseStructTextAttri();
    static std::string CreateFontTableStr(int number, const std::string& escapedName);
    static std::string CreateColorTableStr(double r, double g, double b, bool scale);
    // The address a link run points to, or empty when it must not become a field: only http, https,
    // ftp and mailto targets are allowed. Kind 2 is a mail address without its scheme.
    static std::wstring LinkTarget(int kind, const std::wstring& address);
    // HYPERLINK field opening with the target percent-encoded and quoted.
    static std::string CreateHyperLinkStr(const std::wstring& target);
    // Everything outside the URI unreserved and reserved sets as %XX of its UTF-8 bytes.
    static std::string PercentEncode(const std::wstring& uri);
    static std::string CreateUnderLineStr(int kind, int color);
    static std::string CreateStrickOutStr(int kind);
    static std::string CreateHighLightStr(int color);

    // One word's run.
    std::string CreateTextStr(const RtfRun& run);
    std::string CreateWordCompressAndTigtenStr(float spacing, int scale) const;
    std::string CreateWordTabStr(float tab) const;
    std::string CreateWordSpaceStr(int count, float spacing, int scale) const;

    std::string CreatePaperInfoStr(float width, float height) const;
    std::string CreateSectStr(int pageNum, float width, float height) const;
    virtual std::string CreateColumnsStr(int column, float width, bool withSpacing, float spacing) const;
    static std::string GetLineModeNameStr(int mode);
    std::string CreateParagraphInfoStrWithoutEndParFlag(float spaceBefore, float spaceAfter, float leftIndent,
                                                        float rightIndent, float firstIndent, float lineValue,
                                                        int lineMode, bool inTable) const;
    static std::string CreateParagraphInfoEndFlagWithParaStr(const std::string& head) { return head + "\\par"; }
    std::string CreateEmptyLineStr(float spaceBefore, float spaceAfter, float leftIndent, float rightIndent,
                                   float firstIndent, float lineValue, int lineMode, bool inTable) const;

protected:
    // The part of the run between its properties and its end part.
    virtual void AppendTail(const RtfRun& run, bool propsWritten, std::string& body);
    // What the run's body starts with (the line-exact gap).
    virtual std::string BodyStart(const RtfRun&) { return std::string(); }

    struct Attri {
        int font = 0;
        float size = 0.0f;
        int color = -1;
        bool bold = false;
        bool italic = false;
    };
    enum EGroup { emLink, emUnderline, emStrike, emHighlight };
    struct Group {
        EGroup kind;
        std::wstring target;  // link
        int a = 0;            // underline kind, strike kind
        int b = 0;            // underline / highlight colour
        bool operator==(const Group& o) const { return kind == o.kind && target == o.target && a == o.a && b == o.b; }
    };
    bool m_bHasRecord = false;
    Attri m_record;
    int m_iRunIndex = 1;
    std::vector<Group> m_openGroups;  // bottom first
    bool m_bLineStart = true;

    static std::string CloseGroup(const Group& g) { return g.kind == emLink ? "}}" : "}"; }
};
