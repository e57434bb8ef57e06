#include "core/settings_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <variant>

#include "core/setting_values.h"
#include "core/text.h"

namespace {

// What the readers of the table take for granted: keys and switch names that
// no two rows share whatever their case, record places 1, 2, 3... on synced
// rows only, and switches that are booleans in the file.
TEST(SettingsTable, KeysSwitchesAndRecordPlacesAreEachOnce) {
  std::set<std::string> keys, pages;
  std::set<int> places;
  for (const Settings::Setting& row : Settings::Table()) {
    SCOPED_TRACE(row.key);
    EXPECT_TRUE(keys.insert(Text::Lower(row.key)).second);
    std::string shouted = row.key;
    for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Settings::Find(shouted), &row);
    if (row.record > 0) {
      EXPECT_TRUE(row.synced);
      EXPECT_TRUE(places.insert(row.record).second);
    }
    if (row.page) {
      EXPECT_TRUE(pages.insert(Text::Lower(row.page)).second);
      EXPECT_TRUE(std::holds_alternative<bool Settings::Values::*>(row.field));
      EXPECT_EQ(Settings::FindSwitch(row.page), &row);
    }
    EXPECT_EQ(Settings::InFile(row), row.rule != Settings::Rule::SiteZoom);
  }
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(*places.begin(), 1);
  EXPECT_EQ(*places.rbegin(), static_cast<int>(places.size()));
  EXPECT_EQ(Settings::Find("nothing"), nullptr);
  EXPECT_EQ(Settings::FindSwitch("home"), nullptr);  // a row without a switch
}

}  // namespace
