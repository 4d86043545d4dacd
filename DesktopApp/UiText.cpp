/*
 * Looks the key up as wide text and converts the result to a QString.
 */
#include "DesktopApp/UiText.h"

#include "DesktopApp/LocalizedStrings.h"

QString L(const std::string& key) { return QString::fromStdWString(LocalizedString(key)); }
