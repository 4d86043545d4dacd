#pragma once
// Style hints read from a PDF font name (case-insensitive, ASCII letters only).

// True when the name holds "BOLD", or "BD" outside a six-letter subset prefix ("ABCDEF+").
bool FindBoldString(const char* fontName);
// True when the name holds "ITAL" or "OBLIQU".
bool FindItalicString(const char* fontName);
