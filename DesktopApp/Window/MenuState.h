#pragma once
// Which of the Add, Start and Cancel menu items are enabled.

struct MenuEnabling {
    bool add = false;
    bool start = false;
    bool cancel = false;
    bool operator==(const MenuEnabling&) const = default;
};

// Outside sheets: during a run only Cancel; otherwise Add, and Start when the queue holds a file.
MenuEnabling MenuForState(bool converting, bool queueEmpty);

// While a window-modal dialog is up on the main window nothing is enabled.
MenuEnabling MenuWhileSheetUp();
