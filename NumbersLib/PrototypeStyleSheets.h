#pragma once
// The style sheet each table prototype carries: the named styles of the "Basic" table style and
// the prototype's anonymous styles (its grouping styles and the styles of its special cells).

#include "NumbersLib/TemplateValues.h"

namespace nsNumbersWriter {
namespace nsTemplates {

struct CPrototypeStyleSheet {
    NodePtr stylesheet;  // ls:stylesheet
    NodePtr tableStyle;  // the anonymous table style the prototype's table uses
    // Anonymous cell styles of special cells; null where the prototype has none.
    NodePtr headerRow;
    NodePtr headerColumn;
    NodePtr footer;
    NodePtr body;
};

// Prototype index 0 to 5 (Headers, Basic, Sums, Plain, Checklist, Sums Checklist). The table
// style's null shadow is one object for all six: defined in the first prototype written.
CPrototypeStyleSheet PrototypeStyleSheet(int prototype, const NodePtr& tableShadow);

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
