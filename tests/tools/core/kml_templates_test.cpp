/*
 * Checks how KML template files are split into sections and how their control section becomes
 * options. Each test writes small files into its own folder, loads them into a KmlTemplates and
 * compares the lists or options. Aircraft and cockpit templates are held side by side, so the
 * tests also check that loading one leaves the other alone and that a failed load changes neither
 * lists nor options.
 */
#include "tools/core/kml_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/temp_folder.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

class KmlTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTempFolder("kml"); }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path write(const char* name, const std::string& text) {
    const fs::path file = folder_ / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a loader opens it. Binary mode keeps the line ends exactly as given.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  fs::path folder_;
};

// Holds a marker with text around it, blank lines, indented lines and markers that follow each
// other directly. It has no marker for the last entry of kKmlSections, which the first test uses
// to show that such a list is kept.
constexpr const char* kAircraftFile =
    "<?xml version=\"1.0\"?> [%init%] header text\r\n"
    "  <kml>  \r\n"
    "\r\n"
    "   \r\n"
    "<Document>\r\n"
    "[%trails%]\r\n"
    "[%peers%]\r\n"
    "<peer/>\r\n"
    "  <!-- [%flights%] -->\r\n"
    "\t<flight/>\t\r\n"
    "[%selected%]\r\n"
    "[%control%]\r\n"
    "peers=0\r\n"
    "history=12\r\n";

}  // namespace

TEST_F(KmlTemplatesTest, SectionsAsTheTemplateFileHoldsThem) {
  const fs::path aircraft = write("aircraft.kml.gss", kAircraftFile);
  KmlTemplates kml;
  kml.aircraft[5] = {"kept exit"};
  kml.cockpit[0] = {"cockpit untouched"};
  ASSERT_TRUE(LoadKmlTemplates(aircraft, {}, kml));
  // In the order of kKmlSections, since the loop below pairs both by index.
  const Lines expected[] = {
      {"<kml>", "<Document>"},  // marker with text around it; blank lines dropped, lines trimmed
      {},                       // followed directly by another marker
      {"<peer/>"},              // ends at a line holding a marker of any section
      {"<flight/>"},
      {},                       // "%control%" is a marker too
      {"kept exit"},            // a section the file lacks keeps its list
  };
  for (std::size_t i = 0; i < kKmlSections.size(); ++i) EXPECT_EQ(kml.aircraft[i], expected[i]) << kKmlSections[i];
  EXPECT_EQ(kml.cockpit[0], Lines{"cockpit untouched"}) << "an empty cockpit file name is skipped";
}

TEST_F(KmlTemplatesTest, ControlSectionWithItsDefaults) {
  const fs::path aircraft = write("aircraft.kml.gss", kAircraftFile);
  // This file ends its lines with LF alone, while the aircraft file uses CR LF, and both have to
  // be read.
  const fs::path cockpit = write("cockpit.kml.gss", "[%init%]\nx\n[%control%]\ntrails=1\nonground=1\n");
  KmlTemplates kml;
  ASSERT_TRUE(LoadKmlControl(false, aircraft, kml));
  ASSERT_TRUE(LoadKmlControl(true, cockpit, kml));
  // The aircraft file sets just peers and history, so trails and flights show their defaults here:
  // off for trails, on for flights. The cockpit file leaves out selected, which is off by default.
  EXPECT_FALSE(kml.aircraftOptions.trails);
  EXPECT_FALSE(kml.aircraftOptions.peers);
  EXPECT_TRUE(kml.aircraftOptions.flights);
  EXPECT_EQ(kml.aircraftOptions.history, 12);
  EXPECT_TRUE(kml.cockpitOptions.trails);
  EXPECT_TRUE(kml.cockpitOptions.peers) << "missing: true";
  EXPECT_TRUE(kml.cockpitOptions.onground);
  EXPECT_FALSE(kml.cockpitOptions.selected);
  EXPECT_EQ(kml.cockpitOptions.history, 5) << "missing: 5";
}

TEST_F(KmlTemplatesTest, FileThatCannotBeOpenedChangesNothing) {
  KmlTemplates kml;
  // Values set beforehand make a loader visible that clears or resets its target before it finds
  // the file missing.
  kml.aircraft[0] = {"before"};
  kml.aircraftOptions.history = 9;
  const fs::path missing = folder_ / "missing.kml.gss";
  EXPECT_FALSE(ReadKmlSection("init", missing, kml.aircraft[0]));
  EXPECT_FALSE(LoadKmlTemplates(missing, {}, kml));
  EXPECT_FALSE(LoadKmlControl(false, missing, kml));
  EXPECT_EQ(kml.aircraft[0], Lines{"before"});
  EXPECT_EQ(kml.aircraftOptions.history, 9);
}
