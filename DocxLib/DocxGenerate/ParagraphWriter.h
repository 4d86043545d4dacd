#pragma once
// Paragraphs of the Word body: the properties of one paragraph (tab stops, East-Asian spacing,
// line spacing, indents), an optional column break and the runs of its lines. The operations are
// members of CSectionWriter (declared in Sections.h) and defined in ParagraphWriter.cpp.
//
// A block child that is a bare line (positioned output builds no paragraphs) is written as a
// paragraph of its own with single spacing and no indents, so its text is never lost.

#include "DocxLib/DocxGenerate/Sections.h"

namespace nsDocxWriter {

// The w:tabs element of a paragraph: one left stop per position (twips), in the order given;
// nothing for no stops.
void AppendTabStops(std::wstring& out, const std::vector<long>& tabStops);

}  // namespace nsDocxWriter
