#pragma once
// Controls that take typed characters for themselves: a window that passes
// its keys on to a keyboard map leaves the keys of such a control alone, or
// no text could be typed into it.
class QWidget;

// A line edit, an editable combo box (or its edit), a spin box or an
// editable text box.
bool IsTextEntry(const QWidget* widget);
