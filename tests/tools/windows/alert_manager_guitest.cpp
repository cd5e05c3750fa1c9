// The alert manager as the merge reads it, and the template reload.
#include "tools/windows/alert_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/temp_folder.h"

using namespace torvask;

namespace fs = std::filesystem;

// The window is read through its AlertList base, so the widgets are the only store: an item
// appended to cbalert or a ticked box shows up in the next call, and setChecked writes back to
// cbalert.
TEST(AlertManager, AlertListReadsTheWindow) {
  TForm8 window("Form8", "Alert manager");
  const AlertList& list = window;
  EXPECT_EQ(list.count(), 0) << "starts empty";
  window.cbalert->appendItem("3C6444:followed", true);
  window.cbalert->appendItem("DLH400:not followed", false);
  window.cbexactsyntax->setChecked(true);
  window.cbfirstoccur->setChecked(true);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.line(0), "3C6444:followed");
  EXPECT_TRUE(list.checked(0));
  EXPECT_FALSE(list.checked(1));
  EXPECT_TRUE(list.exactSyntax());
  EXPECT_FALSE(list.makePicked());
  EXPECT_TRUE(list.firstOnly());
  window.setChecked(0, false);
  EXPECT_FALSE(window.cbalert->checked(0));
  EXPECT_EQ(window.bustartftp->text(), "Start");
  EXPECT_TRUE(window.bustartftp->isHidden());
}

// The reload is all or nothing. With only the aircraft file present it returns false and even the
// aircraft lists stay empty.
TEST(AlertManager, ReloadNeedsBothTemplateFiles) {
  const fs::path folder = MakeTempFolder("alerts");
  TForm8 window("Form8", "Alert manager");
  std::ofstream(folder / "aircraft.kml.gss") << "[%init%]\n<kml>\n[%control%]\nhistory=7\n";
  EXPECT_FALSE(window.ReloadKmlTemplates(folder));
  EXPECT_EQ(window.aircraftLists[0]->count(), 0);
  // This file has only an exit section, which lands in cockpitLists[5]. It sets no history, so the
  // cockpit value is expected to be 5 and not the 7 read from the aircraft file.
  std::ofstream(folder / "cockpit.kml.gss") << "[%exit%]\n</kml>\n";
  EXPECT_TRUE(window.ReloadKmlTemplates(folder));
  EXPECT_EQ(window.aircraftLists[0]->item(0)->text(), "<kml>");
  EXPECT_EQ(window.cockpitLists[5]->item(0)->text(), "</kml>");
  EXPECT_EQ(window.cockpitLists[5]->objectName(), "cgoogexit");
  EXPECT_EQ(window.kml().aircraftOptions.history, 7);
  EXPECT_EQ(window.kml().cockpitOptions.history, 5);
  fs::remove_all(folder);
}
