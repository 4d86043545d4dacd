#pragma once
// The file list's font for measuring names: the list's 11-point sans serif, through the same
// font stand-in the window draws with, so measured and drawn widths agree.

#include "DesktopApp/AppSeams.h"

class ListFontMeasure : public ITextMeasure {
public:
    double widthOf(const std::wstring& text) const override;
};
