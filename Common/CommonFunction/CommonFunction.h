#pragma once
// All common text, number, colour, file and archive helpers.

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/FontNames.h"
#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "Common/CommonFunction/ZipWriter.h"
