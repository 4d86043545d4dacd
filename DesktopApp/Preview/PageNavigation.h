#pragma once
// The window's page controls under the preview: the typed page number, the previous/next and zoom
// buttons' enabled states, and centring the controls whenever the preview changes size.

#include <QString>

class PageView;
class QWidget;

struct NavigationButtons {
    bool previous = false;
    bool next = false;
    bool zoomIn = false;
    bool zoomOut = false;
};

// What the view can do now; the buttons follow it after every page and scale change.
NavigationButtons NavigationState(const PageView& view);

// Goes to the page typed into the current-page field (1-based) when it is one of the document's;
// otherwise the view stays. Either way the view takes the keyboard focus. Returns what the field
// shows afterwards: the text as typed, or the current page number when it named no page.
QString GotoPage(PageView& view, const QString& field);

// Centres the label, current-page and total-page fields as one group under the preview and places
// the previous/next buttons left of it and the zoom buttons right of it (frames in the same parent).
void CentrePageControlWidgets(const QWidget& preview, QWidget& label, QWidget& current, QWidget& total,
                              QWidget& previous, QWidget& next, QWidget& zoomIn, QWidget& zoomOut);
