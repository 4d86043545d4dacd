/*
 * GetSlideStr assembles a slide from the other element methods, which return text and change
 * nothing. The page size and the closing block are asked for separately, outside any slide.
 */
#pragma once
// The fixed frame of a slide (placeholders, page with its layers, thumbnail record, notes), the
// presentation's size element and its closing block.

#include <string>

#include "KeynoteLib/XmlHelper.h"

namespace nsKeynoteWriter {

class CKeynotSlideHelper {
public:
    // slideIndex must be unique in the document, because the ids of the slide's parts are built
    // from it.
    std::wstring GetSlideStr(int slideIndex, const std::wstring& drawables, const std::wstring& styleSheet,
                             int styleSheetNum) const;
    // Wraps finished content in key:slide; it adds no parts of its own.
    std::wstring GetSlideHeaderInfo(const std::wstring& content, int slideIndex) const;
    std::wstring GetDefaultTitlePlaceHolderElement(int slideIndex, int styleSheetNum) const;
    std::wstring GetDefaultBodyPlaceHoldeElement(int slideIndex, int styleSheetNum) const;
    std::wstring GetDefaultObjectPlaceHolderElement(int slideIndex) const;
    std::wstring GetDefaultSlideNumberPlaceHolderElement(int slideIndex) const;
    std::wstring GetPageElement(int slideIndex, const std::wstring& drawables) const;
    std::wstring GetLayersElement(int slideIndex, const std::wstring& drawables) const;
    // background selects the layer's name and ids, and also leaves the drawables out.
    std::wstring GetLayerElement(bool background, const std::wstring& drawables, int slideIndex) const;
    std::wstring GetThumbnailsElement(int slideIndex, int styleSheetNum) const;
    std::wstring GetKeynotePageSize(float width, float height) const;
    std::wstring GetKeynoteUIState() const;

private:
    CXmlHelper m_xml;
};

}  // namespace nsKeynoteWriter
