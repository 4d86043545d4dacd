/*
 * Asks the shared PDFCreator for the text's size at 11 points and keeps only the width.
 */
#include "DesktopApp/TextMeasure.h"

#include "Driver/PDFCreator.h"

double ListFontMeasure::widthOf(const std::wstring& text) const {
    return PDFCreator::getInstance()->getTextSize(L"DejaVu Sans", 11.0f, false, false, text).width;
}
