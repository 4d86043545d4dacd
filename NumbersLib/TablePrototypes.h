#pragma once
// The closing block of every Numbers document: the six table prototypes with their style sheets,
// the document information (printer and paper) and the empty list of custom cell formats.

#include <string>

#include "NumbersLib/TemplateEmitter.h"

namespace nsNumbersWriter {
namespace nsTemplates {

// The printer named in the document information: one fixed neutral name, so documents never
// depend on (or reveal) the printers of the machine that wrote them.
extern const char kPrinterIdentifier[];

// The block as an element tree: a nameless holder of its three top-level elements.
nsTemplate::NodePtr TablePrototypesTree();
std::string TablePrototypesText();

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
