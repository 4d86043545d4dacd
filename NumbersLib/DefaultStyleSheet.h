#pragma once
// The default style sheet block (root sf:styles) that every Numbers document carries.

#include <string>

#include "NumbersLib/TemplateEmitter.h"

namespace nsNumbersWriter {
namespace nsTemplates {

// The block as an element tree, freshly built (nothing is numbered until it is written).
nsTemplate::NodePtr DefaultStyleSheetTree();
// The family renames every Numbers template block follows (sf:path numbers as "NSBezierPath").
void ConfigureEmitter(nsTemplate::CTemplateEmitter& emitter);
// The block's markup (ASCII).
std::string DefaultStyleSheetText();

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
