/*
 * Formats a table cell: right edge in twips, then text, then its end mark.
 */
#include "RtfLibOld/RTFTableOld.h"

std::string RTFTableOld::CreateTextInCellStr(float right, const std::string& text) const
{
    return "\n\\cltxlrtb\\cellx" + std::to_string(T(right)) + " " + text + " \\cell";
}
