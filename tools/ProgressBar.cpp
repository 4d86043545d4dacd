#include "tools/ProgressBar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "Common/CommonFunction/PathBytes.h"

namespace nsTools {

namespace {

constexpr int kBarWidth = 24;

std::string Utf8(const std::wstring& text) {
    std::string bytes;
    PathToBytes(text, bytes);
    return bytes;
}

}  // namespace

std::string ProgressLine(const std::wstring& name, int page, int pages, float fraction, int columns) {
    const float clamped = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
    const int percent = static_cast<int>(std::floor(clamped * 100.0f + 0.5f));
    const int filled = static_cast<int>(std::floor(clamped * kBarWidth + 0.5f));
    std::string tail = "  page " + std::to_string(page) + " of " + std::to_string(pages) + "  [" +
                       std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(kBarWidth - filled), '-') + "] " +
                       std::to_string(percent) + " %";
    // Wide characters stand for one column each; that is close enough for file names.
    const int room = std::max(columns - 1 - static_cast<int>(tail.size()), 0);
    std::wstring shown = name;
    if (static_cast<int>(shown.size()) > room)
        shown = room > 3 ? L"..." + shown.substr(shown.size() - static_cast<size_t>(room - 3)) : std::wstring();
    if (shown.empty()) {
        // A terminal too narrow even for the numbers: cut them (they are plain ASCII).
        tail.erase(0, 2);
        if (columns > 1 && static_cast<int>(tail.size()) > columns - 1) tail.resize(static_cast<size_t>(columns - 1));
        return tail;
    }
    return Utf8(shown) + tail;
}

void CProgressBar::Show(const std::wstring& name, int page, int pages, float fraction) {
    const std::string line = ProgressLine(name, page, pages, fraction, TerminalColumns(fileno(m_terminal)));
    if (line == m_shown) return;
    // Back to the start of the line, the new text, then clear what a longer old line left.
    std::fprintf(m_terminal, "\r%s\033[K", line.c_str());
    std::fflush(m_terminal);
    m_shown = line;
}

void CProgressBar::Finish() {
    if (m_shown.empty()) return;
    std::fputc('\n', m_terminal);
    std::fflush(m_terminal);
    m_shown.clear();
}

int TerminalColumns(int fd) {
    struct winsize size {};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace nsTools
