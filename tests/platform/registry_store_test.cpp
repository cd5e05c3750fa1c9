/*
 * Tests a registry-like store that keeps each key in a file below a root folder. A RegistryStore
 * turns key names into paths and hands out key objects, whose typed reads and writes work on that
 * file. The root does not exist until a key is created, so the tests also cover opening without
 * creating. Later ones damage the file, cut a write short and let several threads write to one
 * key.
 */
#include "platform/registry_store.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "folder_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "\\Software\\Quarvex\\Skarnel\\TavrixEdition";

class RegistryStoreTest : public FolderFixture {
 protected:
  void SetUp() override {
    FolderFixture::SetUp();
    root_ = folder_ / "root";  // not there until a key is created
  }

  fs::path root_;
};

}  // namespace

TEST_F(RegistryStoreTest, KeysMapToFilesInsideTheRoot) {
  RegistryStore store(root_);
  // Names are put in lower case, either slash separates them and a leading one is ignored. The
  // last part gets ".key", so the file of a key can stand beside the folder that holds its
  // subkeys.
  EXPECT_EQ(store.keyFile(kKey), root_ / "software" / "quarvex" / "skarnel" / "tavrixedition.key");
  EXPECT_EQ(store.keyFile("Software/Quarvex"), root_ / "software" / "quarvex.key");
  EXPECT_TRUE(store.keyFile("\\\\").empty());
  // Nothing climbs out of the root, whatever the name holds.
  for (const char* hostile : {"..\\..\\etc\\passwd", "/../../x", "a\\..\\..\\b", "..", "."}) {
    const fs::path file = store.keyFile(hostile).lexically_normal();
    // Only the text of the paths is compared, so no file needs to exist. A path outside the root
    // would give a relative path that begins with "..".
    const auto rel = file.lexically_relative(root_);
    EXPECT_FALSE(rel.empty()) << hostile;
    EXPECT_NE(*rel.begin(), "..") << hostile << " -> " << file;
  }
}

TEST_F(RegistryStoreTest, OpenCreatesOnlyWhenAsked) {
  RegistryStore store(root_);
  EXPECT_FALSE(store.openKey(kKey, false));
  // The refused open above must not have created the key on the side.
  EXPECT_FALSE(store.keyExists(kKey));
  ASSERT_TRUE(store.openKey(kKey, true));
  EXPECT_TRUE(store.keyExists(kKey));
  EXPECT_TRUE(store.openKey("\\software\\QUARVEX\\skarnel\\tavrixedition", false));
}

TEST_F(RegistryStoreTest, TypedValuesSurviveAReopen) {
  RegistryStore store(root_);
  {
    auto key = store.openKey(kKey, true);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->writeBool("Active", true));
    // The value holds quotes, a backslash, a line break and a byte above 127. The file keeps one
    // value per line, so these have to be escaped on writing and restored on reading.
    EXPECT_TRUE(key->writeString("Version", "V 1.2 \"beta\"\\x\r\n\xB0"));
    EXPECT_TRUE(key->writeString("Folder", "/opt/skarnel/"));
    EXPECT_TRUE(key->writeInteger("Count", -5));
  }
  // The first key object is gone with its block, so the values read here can only come from the
  // file.
  auto key = store.openKey(kKey, false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->readBool("Active"), true);
  // A bool is stored as an integer, so it can be read as either kind; text and integers do not
  // convert into each other.
  EXPECT_EQ(key->readInteger("Active"), 1);
  EXPECT_EQ(key->readString("Version"), "V 1.2 \"beta\"\\x\r\n\xB0");
  EXPECT_EQ(key->readString("folder"), "/opt/skarnel/");
  EXPECT_EQ(key->readInteger("Count"), -5);
  EXPECT_EQ(key->valueNames(), (std::vector<std::string>{"Active", "Version", "Folder", "Count"}));

  // Wrong kind or missing: no value.
  EXPECT_FALSE(key->readString("Active"));
  EXPECT_FALSE(key->readInteger("Version"));
  EXPECT_FALSE(key->readBool("Missing"));

  // Rewriting keeps the first spelling and the order; false is 0.
  EXPECT_TRUE(key->writeBool("ACTIVE", false));
  // Compared with false because EXPECT_FALSE would also pass if the value were missing.
  EXPECT_EQ(key->readBool("Active"), false);
  EXPECT_EQ(key->valueNames().front(), "Active");
  EXPECT_TRUE(key->deleteValue("count"));
  EXPECT_FALSE(key->hasValue("Count"));
}

TEST_F(RegistryStoreTest, DamagedLinesAreIgnored) {
  RegistryStore store(root_);
  auto key = store.openKey("k", true);
  ASSERT_TRUE(key);
  {
    // The file is replaced after the key was opened, so the reads below succeed only if the key
    // goes back to the file instead of using a copy made on opening.
    std::ofstream out(key->file(), std::ios::binary | std::ios::trunc);
    // Three lines are unusable: one without quotes, one with no equals sign after the closing
    // quote and one whose digits are not hexadecimal. "Ok" ends in CRLF and still counts, 2a being
    // 2 * 16 + 10 = 42, and its second line is ignored.
    out << "garbage\n\"Open=\"x\n\"N\"=dword:zz\n\"Ok\"=dword:0000002a\r\n\"T\"=\"t\"\n\"Ok\"=\"second\"\n";
  }
  EXPECT_EQ(key->valueNames(), (std::vector<std::string>{"Ok", "T"}));
  EXPECT_EQ(key->readInteger("Ok"), 42);
}

TEST_F(RegistryStoreTest, UnwritableRootIsSkippedQuietly) {
  // A plain file where the root folder should be: nothing can be created below it.
  fs::create_directories(root_);
  { std::ofstream(root_ / "file") << "x"; }
  RegistryStore store(root_ / "file" / "HKLM");
  EXPECT_FALSE(store.openKey(kKey, true));
  EXPECT_FALSE(store.keyExists(kKey));
}

TEST_F(RegistryStoreTest, FailedWriteKeepsTheOldValues) {
  RegistryStore store(root_);
  auto key = store.openKey("k", true);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->writeString("A", "old"));
  bool written = true;
  {
    const FileSizeLimit limit(1024);
    ASSERT_TRUE(limit.ok());
    // The new value is four times the limit, so the write cannot finish; the read below must still
    // find the old text.
    written = key->writeString("A", std::string(4096, 'n'));
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(key->readString("A"), "old");
}

TEST_F(RegistryStoreTest, WritesFromSeveralThreadsNeverFailOrDamageTheFile) {
  RegistryStore store(root_);
  ASSERT_TRUE(store.openKey("k", true));
  constexpr int kThreads = 8, kWrites = 40;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing it. The rest is
    // captured by reference, which holds because the threads are joined before the test ends.
    threads.emplace_back([&, t] {
      // Each thread opens its own key object, so the writes must be kept apart by something that
      // works across objects on the same file.
      auto key = store.openKey("k", false);
      // Values of different lengths, so a file written over by a shorter one would show.
      const std::string value(static_cast<std::size_t>(1 + t * 50), static_cast<char>('a' + t));
      const std::string name = 'T' + std::to_string(t);
      for (int i = 0; i < kWrites; ++i)
        if (!key || !key->writeString(name, value)) ++failures;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  auto key = store.openKey("k", false);
  ASSERT_TRUE(key);
  std::ifstream in(key->file(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // A line looks like "T3"="ddd...", where T3 must hold 1 + 3 * 50 = 151 letters d. The name
    // runs from after the first quote to this position, and the value starts three characters on.
    const auto eq = line.find("\"=\"");
    ASSERT_NE(eq, std::string::npos) << line;
    const std::string name = line.substr(1, eq - 1);
    const int t = std::stoi(name.substr(1));
    std::string quoted(static_cast<std::size_t>(1 + t * 50), static_cast<char>('a' + t));
    quoted += '"';
    EXPECT_EQ(line.substr(eq + 3), quoted);
  }
  // The key's file must be the only entry, so no helper file may outlive the writes.
  for (const auto& entry : fs::directory_iterator(key->file().parent_path()))
    EXPECT_EQ(entry.path(), key->file()) << "left behind";
}

TEST(RegistryStoreFolders, LocalMachineLivesInTheUserConfigFolder) {
  // Uses the real environment of the test run. Without the variable only the second check applies,
  // which ties the two functions to each other.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) {
    EXPECT_EQ(RegistryStore::UserConfigFolder(), fs::path(xdg));
  }
  EXPECT_EQ(RegistryStore::LocalMachine().rootFolder(),
            RegistryStore::UserConfigFolder() / "skarnel-registry" / "HKEY_LOCAL_MACHINE");
}
