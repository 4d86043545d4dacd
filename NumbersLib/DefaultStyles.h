#pragma once
// The styles of the default style sheet every Numbers document carries, built as element trees and
// registered by ident. The text and layout styles come first: the table, graphic, chart and sheet
// styles nest them or refer to them.

#include <set>
#include <string>
#include <vector>

#include "NumbersLib/TemplateValues.h"

namespace nsNumbersWriter {
namespace nsTemplates {

// Paragraph, character, list and layout styles (77).
void AddDefaultTextStyles(StyleRegistry& styles);
// Cell, vector, table, graphic, connection, sheet, chart and chart series styles (38); needs the
// text styles in the registry.
void AddDefaultTableStyles(StyleRegistry& styles);

// The idents of the 40 chart paragraph styles below the chart root, in a fixed order.
std::vector<std::string> ChartParagraphStyleIdents();

// The 54 paragraph properties and the 10 layout properties in their written order.
const std::vector<std::string>& ParagraphPropertyOrder();
const std::vector<std::string>& LayoutPropertyOrder();
// The paragraph properties that hold sf:null when a style leaves them unset.
const std::set<std::string>& ParagraphNullProperties();

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
