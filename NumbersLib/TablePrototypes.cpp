#include "NumbersLib/TablePrototypes.h"

namespace nsNumbersWriter {
namespace nsTemplates {

const char kPrinterIdentifier[] = "Default";

std::string TablePrototypesText() { return std::string(); }

}  // namespace nsTemplates
}  // namespace nsNumbersWriter
