#include "sync/hist_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HistSync::Entries;

struct E {
  std::int64_t time;
  std::string title, url;
};

Entries L(const std::vector<E>& list) {
  Entries out;
  for (const E& e : list) out.Add(e.time, e.title, e.url);
  return out;
}

struct MergeCase {
  const char* name;
  std::vector<E> recent, cloud, base;
  bool has_base;
  std::vector<E> merged;
};

class HistMergeTable : public ::testing::TestWithParam<MergeCase> {};

TEST_P(HistMergeTable, MergesThreeWays) {
  const MergeCase& c = GetParam();
  const Entries base = L(c.base);
  EXPECT_EQ(HistSync::Merge(L(c.recent), L(c.cloud), c.has_base ? &base : nullptr), L(c.merged)) << c.name;
}

const E P{500, "P", "p"}, M{450, "M", "m"}, Q{400, "Q", "q"}, R{300, "R", "r"}, S{200, "S", "s"};

INSTANTIATE_TEST_SUITE_P(
    Cases, HistMergeTable,
    ::testing::Values(
        // Machine A visited p and deleted r; machine B visited m and deleted s.
        MergeCase{"worked example", {P, Q, S}, {M, Q, R}, {Q, R, S}, true, {P, M, Q}},
        MergeCase{"worked example, other side", {M, Q, R}, {P, M, Q}, {M, Q, R}, true, {P, M, Q}},
        // An empty local title takes the cloud's.
        MergeCase{"empty title", {P, {400, "", "q"}}, {Q}, {Q}, true, {P, Q}},
        // Equal times: this machine's entry first.
        MergeCase{"equal times", {{600, "A", "a"}, Q}, {{600, "B", "b"}, Q}, {Q}, true,
                  {{600, "A", "a"}, {600, "B", "b"}, Q}},
        // No base: the union, nothing deleted.
        MergeCase{"no base", {P, S}, {M, R}, {}, false, {P, M, R, S}},
        // A whole clear here: what the base knew goes from the cloud; what
        // others added since stays.
        MergeCase{"clear travels", {}, {M, Q, R}, {Q, R}, true, {M}},
        // Two visits in one second are one entry, the first.
        MergeCase{"same second", {{400, "one", "q"}, {400, "two", "q"}}, {}, {}, true, {{400, "one", "q"}}},
        // Addresses differing in the path's case alone are two entries; in the host's, one.
        MergeCase{"address case", {{400, "x", "https://h.test/A"}, {400, "y", "https://h.test/a"}},
                  {{400, "z", "https://H.TEST/A"}}, {}, false,
                  {{400, "x", "https://h.test/A"}, {400, "y", "https://h.test/a"}}},
        MergeCase{"empty cloud", {P, Q}, {}, {Q}, true, {P}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(HistMerge, KeepsTheNewestTwoThousand) {
  Entries recent, cloud;
  for (int i = 0; i < 1500; ++i) recent.Add(10000 - 2 * i, "", "l" + std::to_string(i));
  for (int i = 0; i < 1500; ++i) cloud.Add(9999 - 2 * i, "", "c" + std::to_string(i));
  const Entries merged = HistSync::Merge(recent, cloud, nullptr);
  ASSERT_EQ(merged.Size(), HistSync::kMaxEntries);
  EXPECT_EQ(merged.urls.front(), "l0");
  EXPECT_EQ(merged.urls[1], "c0");
  EXPECT_EQ(merged.times.back(), 10000 - 1999);
  for (std::size_t i = 1; i < merged.Size(); ++i) ASSERT_GE(merged.times[i - 1], merged.times[i]);
}

TEST(HistMerge, ReadsValidLinesOnly) {
  const std::int64_t cutoff = 100;
  const Entries entries = HistSync::ParseText(
      "500\tP\tp\r\n"
      "450\t\tm\textra\n"    // empty title, extra field
      "99\tOld\to\n"         // before the cutoff
      "100\tEdge\te\n"       // at the cutoff
      "400\tNo address\t\n"
      "x400\tBad\tb\n"
      "+400\tSign\tb\n"
      " 400\tBlank\tb\n"
      "400\tTwo fields\n"
      "99999999999999999999\tHuge\th\n"
      "-5\tNeg\tn\n"
      "\n"
      "400\tQ\tq\n"
      "400\tQ\tq",  // the same line twice gives two entries; no final LF
      cutoff);
  EXPECT_EQ(entries, L({{500, "P", "p"}, {450, "", "m"}, {100, "Edge", "e"}, {400, "Q", "q"}, {400, "Q", "q"}}));
  EXPECT_EQ(HistSync::ParseText("-5\tNeg\tn\n", -10), L({{-5, "Neg", "n"}}));
}

TEST(HistMerge, WritesWholeSecondsAndCleanedFields) {
  Entries entries = L({{500, " P\t1 ", "p"}, {-3, "", "n"}});
  EXPECT_EQ(HistSync::FormatText(entries), "500\tP 1\tp\n-3\t\tn\n");
  EXPECT_EQ(HistSync::CutoffAt(10000000.9), 10000000 - 7776000);
  EXPECT_EQ(HistSync::KeyOf(7, "HTTP://A.Test/B"), "7\thttp://a.test/B");
}

TEST(HistMerge, ConflictCopyAddsOnlyWhatTheCloudLacks) {
  Entries cloud = L({M, Q});
  HistSync::AddMissingEntries(cloud, L({{450, "other", "m"}, P, P}));
  EXPECT_EQ(cloud, L({M, Q, P}));
}

}  // namespace
