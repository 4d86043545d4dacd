#pragma once
// The one-line progress bar velmora-convert draws on a terminal: the file, the page being converted
// and the percentage, redrawn in place.

#include <cstdio>
#include <string>

namespace nsTools {

// The bar's text, at most `columns` - 1 characters wide (a full line would make the terminal wrap
// and the carriage return would then redraw only the last part): the name, shortened from the
// front with "..." when it does not fit, "page n of N", a bar of '#' and '-' and the percentage.
std::string ProgressLine(const std::wstring& name, int page, int pages, float fraction, int columns);

class CProgressBar {
public:
    explicit CProgressBar(std::FILE* terminal) : m_terminal(terminal) {}

    // Redraws the line in place; nothing when it would look the same as the last one drawn.
    void Show(const std::wstring& name, int page, int pages, float fraction);
    // Leaves the line drawn last on the screen and moves to the next one.
    void Finish();

private:
    std::FILE* m_terminal;
    std::string m_shown;  // the line on the screen, empty when none
};

// The terminal's width in columns, 80 when it cannot be told.
int TerminalColumns(int fd);

}  // namespace nsTools
