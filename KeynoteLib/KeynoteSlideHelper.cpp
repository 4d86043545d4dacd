/*
 * Builds the markup of one slide from nested string pieces. GetSlideStr puts the caller's style
 * sheet first, then the four placeholders, the page with its layers, and the thumbnail and notes
 * block, and wraps it all in key:slide. Ids are made from a class name, the slide index and a
 * fixed suffix, so they stay unique as long as the index is unique and no suffix is used twice for
 * one class. The size element and the closing block are separate methods for the presentation as a
 * whole.
 */
#include "KeynoteLib/KeynoteSlideHelper.h"

#include "KeynoteLib/MarkupEmitter.h"

namespace nsKeynoteWriter {

namespace {

// The fixed parts of one placeholder's ids. The slide index goes between prefix and suffix, so the
// title of slide 2 becomes BGTitlePlaceholderInfo-2-15; the other suffixes follow class names
// written in Placeholder.
struct SPlaceholder {
    const wchar_t* element;
    const wchar_t* prefix;
    const wchar_t* suffix;
    const wchar_t* geometry;
    const wchar_t* style;
    // Null here means the placeholder has no text, and frame and paragraph are then not read.
    const wchar_t* layout;     // text placeholders only
    // Serves both the SFWPFrame and the SFWPStorage id; the class names keep the two apart.
    const wchar_t* frame;
    const wchar_t* paragraph;
    bool listLevel;
};

// Title and body share the suffix -15 without clashing because their prefixes differ. Their
// geometry, style, layout, frame and paragraph suffixes go with common class names and must
// differ.
constexpr SPlaceholder kTitle = {L"key:title-placeholder", L"BGTitlePlaceholderInfo-", L"-15", L"-87", L"-56",
                                 L"-273", L"-4", L"-387", false};
constexpr SPlaceholder kBody = {L"key:body-placeholder", L"BGBodyPlaceholderInfo-", L"-15", L"-88", L"-57",
                                L"-274", L"-5", L"-386", true};
constexpr SPlaceholder kObject = {L"key:object-placeholder", L"BGObjectPlaceholderInfo-", L"-14", L"-83", L"-59",
                                  nullptr, nullptr, nullptr, false};
constexpr SPlaceholder kNumber = {L"key:slide-number-placeholder", L"BGSlideNumberPlaceholderInfo-", L"-14", L"-84",
                                  L"-58", nullptr, nullptr, nullptr, false};

// i is the slide index already turned into text. sheet is the full id of the slide's style sheet
// and matters only for placeholders with text.
std::wstring Placeholder(const SPlaceholder& p, const std::wstring& i, const std::wstring& sheet)
{
    std::wstring content =
        Element(L"sf:geometry", {{L"sf:sizesLocked", L"true"}, {L"sfa:ID", L"SFDAffineGeometry-" + i + p.geometry}},
                EmptyElement(L"sf:naturalSize", {{L"sfa:h", L"100"}, {L"sfa:w", L"100"}}) +
                    EmptyElement(L"sf:size", {{L"sfa:h", L"100"}, {L"sfa:w", L"100"}}) +
                    EmptyElement(L"sf:position", {{L"sfa:x", L"0"}, {L"sfa:y", L"0"}}));
    content += Wrap(L"sf:style",
                    EmptyElement(L"sf:placeholder-style-ref", {{L"sfa:IDREF", L"BGPlaceholderStyle-" + i + p.style}}));
    // The styles named below are only references. Styles with these ids must be defined in the
    // markup, or the empty paragraph points at nothing.
    if (p.layout != nullptr) {
        const std::wstring paragraphStyle = L"SFWPParagraphStyle-" + i + p.paragraph;
        // Only the body paragraph carries a list level; the attribute is left out for the title,
        // not set to zero.
        const std::wstring paragraph =
            p.listLevel ? EmptyElement(L"sf:p", {{L"sf:list-level", L"1"}, {L"sf:style", paragraphStyle}})
                        : EmptyElement(L"sf:p", {{L"sf:style", paragraphStyle}});
        content += Element(
            L"key:text",
            {{L"sf:layoutstyle", L"SFWPLayoutStyle-" + i + p.layout}, {L"sfa:ID", L"SFWPFrame-" + i + p.frame}},
            Element(L"sf:text-storage",
                    {{L"sf:excl", L"G"}, {L"sf:kind", L"textbox"}, {L"sfa:ID", L"SFWPStorage-" + i + p.frame}},
                    EmptyElement(L"sf:stylesheet-ref", {{L"sfa:IDREF", sheet}}) + Wrap(L"sf:text-body", paragraph)));
    }
    return Element(p.element, {{L"sfa:ID", p.prefix + i + p.suffix}}, content);
}

}  // namespace

// styleSheet is finished markup, while styleSheetNum is the number used to refer to it. Both must
// describe the same sheet, since the title, body and notes text look it up as SFSStylesheet plus
// that number.
std::wstring CKeynotSlideHelper::GetSlideStr(int slideIndex, const std::wstring& drawables,
                                             const std::wstring& styleSheet, int styleSheetNum) const
{
    std::wstring content = GetDefaultTitlePlaceHolderElement(slideIndex, styleSheetNum);
    content += GetDefaultBodyPlaceHoldeElement(slideIndex, styleSheetNum);
    content += GetDefaultObjectPlaceHolderElement(slideIndex);
    content += GetDefaultSlideNumberPlaceHolderElement(slideIndex);
    content += GetPageElement(slideIndex, drawables);
    content += GetThumbnailsElement(slideIndex, styleSheetNum);
    // The style sheet goes in front of the elements that refer to its styles.
    return GetSlideHeaderInfo(styleSheet + content, slideIndex);
}

std::wstring CKeynotSlideHelper::GetSlideHeaderInfo(const std::wstring& content, int slideIndex) const
{
    return Element(L"key:slide",
                   {{L"key:depth", L"0"}, {L"sfa:ID", L"BGSlide-" + m_xml.ConvertValueToWStrByWStream(slideIndex)}},
                   content);
}

std::wstring CKeynotSlideHelper::GetDefaultTitlePlaceHolderElement(int slideIndex, int styleSheetNum) const
{
    return Placeholder(kTitle, m_xml.ConvertValueToWStrByWStream(slideIndex),
                       L"SFSStylesheet-" + m_xml.ConvertValueToWStrByWStream(styleSheetNum));
}

std::wstring CKeynotSlideHelper::GetDefaultBodyPlaceHoldeElement(int slideIndex, int styleSheetNum) const
{
    return Placeholder(kBody, m_xml.ConvertValueToWStrByWStream(slideIndex),
                       L"SFSStylesheet-" + m_xml.ConvertValueToWStrByWStream(styleSheetNum));
}

// This kind has no text storage, so the sheet id is passed empty and not used.
std::wstring CKeynotSlideHelper::GetDefaultObjectPlaceHolderElement(int slideIndex) const
{
    return Placeholder(kObject, m_xml.ConvertValueToWStrByWStream(slideIndex), L"");
}

std::wstring CKeynotSlideHelper::GetDefaultSlideNumberPlaceHolderElement(int slideIndex) const
{
    return Placeholder(kNumber, m_xml.ConvertValueToWStrByWStream(slideIndex), L"");
}

// The page's own geometry is all zeros; the slide size is not repeated here. The suffix -97 keeps
// its id apart from the placeholders' geometries, which use -83, -84, -87 and -88.
std::wstring CKeynotSlideHelper::GetPageElement(int slideIndex, const std::wstring& drawables) const
{
    const std::wstring i = m_xml.ConvertValueToWStrByWStream(slideIndex);
    const std::wstring geometry =
        Element(L"sf:geometry", {{L"sf:sizesLocked", L"true"}, {L"sfa:ID", L"SFDAffineGeometry-" + i + L"-97"}},
                EmptyElement(L"sf:naturalSize", {{L"sfa:h", L"0"}, {L"sfa:w", L"0"}}) +
                    EmptyElement(L"sf:size", {{L"sfa:h", L"0"}, {L"sfa:w", L"0"}}) +
                    EmptyElement(L"sf:position", {{L"sfa:x", L"0"}, {L"sfa:y", L"0"}}));
    return Element(L"key:page", {{L"sfa:ID", L"SFDPageInfo-" + i + L"-16"}},
                   geometry + Element(L"sf:layers", {{L"sfa:ID", L"NSMutableArray-" + i + L"-200"}},
                                      GetLayersElement(slideIndex, drawables)));
}

std::wstring CKeynotSlideHelper::GetLayersElement(int slideIndex, const std::wstring& drawables) const
{
    const std::wstring i = m_xml.ConvertValueToWStrByWStream(slideIndex);
    // The reference must match the id GetLayerElement gives the background layer, so its -28 and
    // the one here change together.
    const std::wstring proxy =
        Element(L"sf:proxy-master-layer", {{L"sfa:ID", L"BGProxyMasterLayerInfo-" + i + L"-2"}},
                Element(L"sf:type", {{L"sfa:ID", L"NSArray-" + i + L"-141"}},
                        EmptyElement(L"sf:string", {{L"sfa:string", L"BGMasterSlideLayer"}})) +
                    EmptyElement(L"sf:layer-ref", {{L"sfa:IDREF", L"SFDLayerInfo-" + i + L"-28"}}));
    return GetLayerElement(true, L"", slideIndex) + proxy + GetLayerElement(false, drawables, slideIndex);
}

// One body serves both layers, with a separate set of id suffixes for each. Drawables passed for
// the background are ignored.
std::wstring CKeynotSlideHelper::GetLayerElement(bool background, const std::wstring& drawables, int slideIndex) const
{
    const std::wstring i = m_xml.ConvertValueToWStrByWStream(slideIndex);
    const wchar_t* name = background ? L"BGSlideBackgroundLayer" : L"BGSlideForegroundLayer";
    // Also used for the guides' NSMutableSet id: on slide 0 the foreground gives SFDLayerInfo-0-31
    // and NSMutableSet-0-31.
    const wchar_t* layer = background ? L"-28" : L"-31";
    const wchar_t* type = background ? L"-125" : L"-130";
    const wchar_t* list = background ? L"-310" : L"-317";
    const std::wstring listId = L"NSMutableArray-" + i + list;
    // With nothing to draw the list is still written, as an empty element with its id.
    const std::wstring drawn = (background || drawables.empty())
                                   ? EmptyElement(L"sf:drawables", {{L"sfa:ID", listId}})
                                   : Element(L"sf:drawables", {{L"sfa:ID", listId}}, drawables);
    return Element(L"sf:layer", {{L"sfa:ID", L"SFDLayerInfo-" + i + layer}},
                   Element(L"sf:type", {{L"sfa:ID", L"NSArray-" + i + type}},
                           EmptyElement(L"sf:string", {{L"sfa:string", name}})) +
                       drawn + EmptyElement(L"sf:guides", {{L"sfa:ID", L"NSMutableSet-" + i + layer}}));
}

// Covers more than the thumbnail: it also writes the events, sticky notes, build chunks, master
// reference and notes that end a slide. The image path and sizes are constants, so slides differ
// here only in their ids and sheet number.
std::wstring CKeynotSlideHelper::GetThumbnailsElement(int slideIndex, int styleSheetNum) const
{
    const std::wstring i = m_xml.ConvertValueToWStrByWStream(slideIndex);
    // The thumbnail record carries the slide index, like every other per-slide object, so that no
    // identifier is defined twice in the document.
    const std::wstring data = EmptyElement(L"sf:data", {{L"sf:delay-archiving", L"true"},
                                                        {L"sf:displayname", L"thumbs/st0.jpg"},
                                                        {L"sf:hfs-type", L"1246774599"},
                                                        {L"sf:path", L"thumbs/st0.jpg"},
                                                        {L"sf:sharable", L"false"},
                                                        {L"sf:size", L"4597"},
                                                        {L"sfa:ID", L"SFEData-" + i + L"-34"}});
    std::wstring out = Element(
        L"key:thumbnails", {{L"sfa:ID", L"NSMutableArray-" + i + L"-312"}},
        Element(L"key:binary", {{L"sfa:ID", L"SFRImageBinary-" + i + L"-22"}},
                EmptyElement(L"sf:size", {{L"sfa:h", L"45"}, {L"sfa:w", L"60"}}) + data));
    // These lists share the class NSMutableArray with the page's layers and drawables. A new list
    // needs a suffix other than -200, -205, -310, -312, -313, -314 and -317.
    out += EmptyElement(L"key:events", {{L"sfa:ID", L"NSMutableArray-" + i + L"-313"}});
    out += EmptyElement(L"key:sticky-notes", {{L"sfa:ID", L"NSMutableArray-" + i + L"-205"}});
    out += EmptyElement(L"key:build-chunks", {{L"sfa:ID", L"NSMutableArray-" + i + L"-314"}});
    // Each slide uses the same master, so the theme's table must contain a master numbered 3.
    out += EmptyElement(L"key:master-ref", {{L"sfa:IDREF", L"BGMasterSlide-3"}});
    // Suffix -6 follows the title's -4 and the body's -5, so the three frames and storages of a
    // slide stay distinct. The notes hold one empty paragraph.
    out += Element(
        L"key:notes", {{L"sf:layoutstyle", L"layout-style-default"}, {L"sfa:ID", L"SFWPFrame-" + i + L"-6"}},
        Element(
            L"sf:text-storage", {{L"sf:excl", L"G"}, {L"sf:kind", L"note"}, {L"sfa:ID", L"SFWPStorage-" + i + L"-6"}},
            EmptyElement(L"sf:stylesheet-ref",
                         {{L"sfa:IDREF", L"SFSStylesheet-" + m_xml.ConvertValueToWStrByWStream(styleSheetNum)}}) +
                Wrap(L"sf:text-body", EmptyElement(L"sf:p", {{L"sf:style", L"SFWPParagraphStyle-" + i + L"-388"}}))));
    return out;
}

// Gives a complete, self-contained size element, unlike the theme text, which writes its own
// key:size in two halves.
std::wstring CKeynotSlideHelper::GetKeynotePageSize(float width, float height) const
{
    return m_xml.GetNodeWithAttriWStr(true, L"key:size", L"sfa:w", m_xml.ConvertValueToWStrByWStream(width), L"sfa:h",
                                      m_xml.ConvertValueToWStrByWStream(height));
}

// Constant text that selects and activates BGSlide-0, so slide numbering has to start at 0. Its
// other ids lack a slide index and are therefore listed as reserved in CThemeIds; adding one here
// means adding it there.
std::wstring CKeynotSlideHelper::GetKeynoteUIState() const
{
    return L"<key:ui-state>"
           L"<key:BGShowUIStateSelectedSlides><key:mutable-array sfa:ID=\"NSMutableArray-322\">"
           L"<key:slide-ref sfa:IDREF=\"BGSlide-0\"/></key:mutable-array></key:BGShowUIStateSelectedSlides>"
           L"<key:BGShowUIStateNotesVisible><key:number sfa:number=\"0\" sfa:type=\"c\"/>"
           L"</key:BGShowUIStateNotesVisible>"
           L"<key:BGShowUIStateCanvasOrigin><key:string sfa:string=\"{0, 4}\"/></key:BGShowUIStateCanvasOrigin>"
           L"<key:BGShowUIStateSelectedDrawables><key:array sfa:ID=\"NSArray-131\"/>"
           L"</key:BGShowUIStateSelectedDrawables>"
           L"<key:BGShowUIStateMotionPathSelection><key:pk-dict sfa:ID=\"SFUPointerKeyDictionary-1\"/>"
           L"</key:BGShowUIStateMotionPathSelection>"
           L"<key:BGShowUIStateActiveSlide><key:slide-ref sfa:IDREF=\"BGSlide-0\"/></key:BGShowUIStateActiveSlide>"
           L"</key:ui-state>"
           L"<key:metadata/>"
           L"<key:soundtrack-list key:mode=\"once\" sfa:ID=\"NSMutableArray-208\"/>"
           L"<sf:calc-engine sfa:ID=\"SFTCalculationEngine-0\"/>"
           L"<key:version-history sfa:ID=\"NSMutableArray-209\"><key:number sfa:number=\"92008102400\" sfa:type=\"q\"/>"
           L"</key:version-history>";
}

}  // namespace nsKeynoteWriter
