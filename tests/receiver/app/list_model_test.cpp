// The list view's rows follow the receiver's list through every kind of
// change, each with the fewest row signals: appends insert, lines moved to
// the log leave from the front, a Mode A/C repeat replaces the last row.
#include "receiver/app/list_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/temp_folder.h"

using namespace pellwin;

namespace {

struct RowSignals {
  std::vector<std::string> events;  // "+first..last" inserted, "-first..last" removed
  void watch(ReceiverListModel& model) {
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
      events.push_back("+" + std::to_string(first) + ".." + std::to_string(last));
    });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
      events.push_back("-" + std::to_string(first) + ".." + std::to_string(last));
    });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { events.push_back("reset"); });
  }
};

// The rows show exactly the list's lines, in order, with their objects.
void ExpectRowsShowTheList(const ReceiverListModel& model, const ReceiverList& list) {
  ASSERT_EQ(model.rowCount(), static_cast<int>(list.lines().size()));
  for (int row = 0; row < model.rowCount(); ++row) {
    const ListEntry& line = list.lines()[static_cast<std::size_t>(row)];
    EXPECT_EQ(model.index(row).data().toString().toStdString(), line.text) << row;
    EXPECT_EQ(model.index(row).data(ReceiverListModel::kObjectRole).toInt(), line.object) << row;
  }
}

TEST(ReceiverListModel, FollowsEveryChangeOfTheList) {
  ReceiverList list{std::filesystem::path()};
  list.AddLogLine("first");
  ReceiverListModel model(list);
  RowSignals rowSignals;
  rowSignals.watch(model);
  ExpectRowsShowTheList(model, list);

  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> events;
  };
  const std::vector<Step> steps = {
      {"one line", [&] { list.AddLogLine("A*8D 48 40 D6", 7); }, {"+1..1"}},
      {"three lines in one run",
       [&] {
         for (int i = 0; i < 3; ++i) list.AddLogLine("line " + std::to_string(i));
       },
       {"+2..4"}},
      {"no change", [] {}, {}},
      {"up to 101 lines", [&] { while (list.lines().size() < 101) list.AddLogLine("filler"); }, {"+5..100"}},
      // The 102nd line moves the first 51 out of the list.
      {"trim", [&] { list.AddLogLine("after the trim"); }, {"-0..50", "+50..50"}},
      {"trim and more lines in one run",
       [&] {
         while (list.lines().size() < 101) list.AddLogLine("filler");
         list.AddLogLine("x");
         list.AddLogLine("y");
       },
       {"-0..50", "+0..51"}},  // none of the rows shown before is left
      {"repeat extends the last line",
       [&] {
         std::string last;
         list.TakeLastLine(last);
         list.AddLogLine(last + ".");
       },
       {"-51..51", "+51..51"}},
      {"cleared and rebuilt",
       [&] {
         list.Clear();
         list.AddLogLine("ICAO   C/S", -1);
         list.AddLogLine("4840D6 KLM1023", 12);
       },
       {"-0..51", "+0..1"}},
      {"cleared", [&] { list.Clear(); }, {"-0..1"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    rowSignals.events.clear();
    step.change();
    model.sync();
    EXPECT_EQ(rowSignals.events, step.events);
    ExpectRowsShowTheList(model, list);
  }
}

TEST(ReceiverListModel, ShowsTheDrawnTextAndEmptyRowsForLinesGoneBeforeTheSync) {
  ReceiverList list{std::filesystem::path()};
  list.AddLogLine("ALT#4840D6 KLM1023 \x02\x08", 3);
  ReceiverListModel model(list);
  EXPECT_EQ(model.index(0).data().toString(), QString::fromUtf8("4840D6 KLM1023 \u263B\u25D8"));
  list.Clear();
  EXPECT_EQ(model.rowCount(), 1);  // until the next sync
  EXPECT_EQ(model.index(0).data().toString(), QString());
  EXPECT_EQ(model.index(0).data(ReceiverListModel::kObjectRole).toInt(), -1);
  EXPECT_TRUE(model.sync());
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(model.sync());
}

}  // namespace
