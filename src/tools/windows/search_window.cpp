/*
 * Builds the search window's controls and layout; the only behaviour wired here is that of the two
 * display radio buttons, which switch each other off when clicked.
 */
#include "tools/windows/search_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "traffic/settings/control_names.h"
#include "ui/controls.h"

namespace torvask {

namespace {

// Picking one radio button puts the other off. Qt's own exclusion would
// refuse to put the checked button off from code, which a settings file
// with both switches off needs.
void ExcludeEachOther(QRadioButton* a, QRadioButton* b) {
  // Both need it off, since Qt groups auto-exclusive radio buttons that share a parent.
  a->setAutoExclusive(false);
  b->setAutoExclusive(false);
  // clicked comes from a click and not from setChecked, so code can set either button without
  // touching the other.
  QObject::connect(a, &QRadioButton::clicked, b, [a, b] {
    // Without auto-exclusion a click on a checked button unchecks it; this puts it back, so the
    // user can't turn both off.
    a->setChecked(true);
    b->setChecked(false);
  });
  QObject::connect(b, &QRadioButton::clicked, a, [a, b] {
    b->setChecked(true);
    a->setChecked(false);
  });
}

}  // namespace

Tfosearch::Tfosearch() : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(window_names::kSearch);
  setWindowTitle("Search");
  Edit1 = NewControl<QLineEdit>(this, "Edit1");
  Button1 = NewControl<QPushButton>(this, "Button1", "Flights");
  Button2 = NewControl<QPushButton>(this, "Button2", "Waypoints");
  Button3 = NewControl<QPushButton>(this, "Button3", "<<<");
  Button6 = NewControl<QPushButton>(this, "Button6", ">>>");
  Button5 = NewControl<QPushButton>(this, "Button5", "Entry screen");
  Button4 = NewControl<QPushButton>(this, "Button4", "Entry screen + exit");
  ListBox1 = NewControl<QListWidget>(this, "ListBox1");
  cbsearch1 = NewControl<QRadioButton>(this, "cbsearch1", "Display #1");
  cbsearch2 = NewControl<QRadioButton>(this, "cbsearch2", "Display #2");
  cbfollow = NewControl<QCheckBox>(this, "cbfollow", "Follow");
  ExcludeEachOther(cbsearch1, cbsearch2);
  // This emits no clicked signal; cbsearch1 is off simply because radio buttons start unchecked.
  cbsearch2->setChecked(true);

  auto* search = new QHBoxLayout;
  search->addWidget(Edit1, 1);
  search->addWidget(Button1);
  search->addWidget(Button2);
  auto* paging = new QHBoxLayout;
  paging->addWidget(Button3);
  paging->addWidget(Button6);
  paging->addStretch();
  paging->addWidget(Button5);
  paging->addWidget(Button4);
  auto* switches = new QHBoxLayout;
  switches->addWidget(cbsearch1);
  switches->addWidget(cbsearch2);
  switches->addWidget(cbfollow);
  switches->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(search);
  layout->addWidget(ListBox1, 1);
  layout->addLayout(paging);
  layout->addLayout(switches);
  // This must follow the layouts, as the size hint comes from them. A hint of 380 by 320 would
  // give 420 by 320.
  setFixedSize(sizeHint().expandedTo(QSize(420, 300)));
}

}  // namespace torvask
