/*
 * Maps the conversion state to the menu items the user may pick.
 */
#include "DesktopApp/Window/MenuState.h"

MenuEnabling MenuForState(bool converting, bool queueEmpty) {
    if (converting) return {false, false, true};
    return {true, !queueEmpty, false};
}

MenuEnabling MenuWhileSheetUp() { return {}; }
