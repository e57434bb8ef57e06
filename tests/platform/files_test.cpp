/*
 * Exercises the file helpers on real files: reads, atomic and piecewise writes, listing, extended
 * attributes and file addresses. Each test that touches the disk works in a TempHome of its own,
 * so none depends on files left by another. The write tests look both at the target and at the
 * temporary files beside it, since a replacement is built under a temporary name and takes the
 * target's place by a rename.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
namespace files = platform::files;
using testsupport::ReadText;
using testsupport::TempHome;
using testsupport::WriteText;

TEST(FilesTest, ReadTellsMissingFromUnreadable) {
  TempHome home;
  fs::path p = home.Root() / "a.txt";
  EXPECT_EQ(files::ReadFile(p).status, files::ReadStatus::Missing);
  WriteText(p, "bonjour\n");
  auto r = files::ReadFile(p);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.data, "bonjour\n");
  EXPECT_EQ(files::ReadFile(home.Root()).status, files::ReadStatus::Unreadable);  // a folder
  if (geteuid() != 0) {  // root reads everything
    // Mode 0 denies reading even to the file's owner.
    chmod(p.c_str(), 0);
    EXPECT_EQ(files::ReadFile(p).status, files::ReadStatus::Unreadable);
  }
}

// Only the bytes asked for are read: a pipe still open for writing, which a
// whole read would wait on for ever, gives its first bytes.
TEST(FilesTest, ReadStartReadsOnlyTheBytesAskedFor) {
  TempHome home;
  const fs::path pipe = home.Root() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // On Linux, opening a pipe for both reading and writing succeeds with no other end present,
  // where a non-blocking open for writing alone would fail. It also keeps a writer alive, so a
  // reader never meets the end of the file.
  const int writer = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "%PDF-1.7 and more", 17), 17);
  EXPECT_EQ(files::ReadStart(pipe, 4), "%PDF");
  close(writer);

  // A file shorter than the count gives what it has: "%P" comes back as two bytes when four are
  // asked for.
  const struct {
    const char* content;
    const char* start;
  } cases[] = {{"%PDF-1.4", "%PDF"}, {"%P", "%P"}, {"", ""}};
  for (const auto& c : cases) {
    WriteText(home.Root() / "f", c.content);
    EXPECT_EQ(files::ReadStart(home.Root() / "f", 4), c.start) << c.content;
  }
  EXPECT_EQ(files::ReadStart(home.Root() / "missing", 4), "");
}

TEST(FilesTest, LastLinesAreReadFromTheEndAcrossPieces) {
  TempHome home;
  const fs::path file = home.Root() / "f";
  // A long line that the reading from the end takes in more than one piece.
  const std::string giant(200000, 'g');
  // A final newline closes the last line and does not open an empty one, so two lines of
  // "a\nb\nc\n" are "b\nc\n"; an unfinished last line counts as well. Blank lines count too:
  // "\n\nx\n" holds three lines, and its last two are "\nx\n". Asking for more lines than there
  // are gives the whole file.
  const struct {
    std::string content;
    std::size_t lines;
    std::string last;
  } cases[] = {
      {"a\nb\nc\n", 2, "b\nc\n"},
      {"a\nb\nc", 2, "b\nc"},
      {"a\nb\n", 5, "a\nb\n"},
      {"\n\nx\n", 2, "\nx\n"},
      {"", 3, ""},
      {"a\nb\n", 0, ""},
      {"a\n" + giant + "\nz\n", 2, giant + "\nz\n"},
  };
  for (const auto& c : cases) {
    WriteText(file, c.content);
    const files::ReadResult r = files::ReadFileLastLines(file, c.lines);
    // The message is cut to ten characters so that the giant line does not flood the output.
    ASSERT_TRUE(r.ok()) << c.content.substr(0, 10);
    EXPECT_EQ(r.data, c.last) << c.content.substr(0, 10) << " " << c.lines;
  }
  EXPECT_EQ(files::ReadFileLastLines(home.Root() / "missing", 3).status, files::ReadStatus::Missing);
  EXPECT_EQ(files::ReadFileLastLines(home.Root(), 3).status, files::ReadStatus::Unreadable);
}

TEST(FilesTest, AtomicWriteReplacesWholeAndHonoursPrivateMode) {
  TempHome home;
  fs::path p = home.Root() / "reglages.txt";
  ASSERT_TRUE(files::WriteFileAtomic(p, "old"));
  // The length is given because a string built from the literal alone would stop at the zero byte:
  // 3 + 1 + 4 = 8 bytes. The file already exists from the first write, so the private mode must
  // hold on a replacement too.
  ASSERT_TRUE(files::WriteFileAtomic(p, std::string("new\0data", 8), {.private_mode = true}));
  EXPECT_EQ(ReadText(p), std::string("new\0data", 8));
  struct stat st {};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(files::List(home.Root()).size(), 3u);  // home, run, reglages.txt; no temporary left over
}

TEST(FilesTest, AWriteThatFailsMidwayLeavesTheOldFileWhole) {
  TempHome home;
  fs::path p = home.Root() / "historique.txt";
  const std::string old = "ancien contenu\n";
  WriteText(p, old);

  // Let the file grow to 16 bytes only: the write fails part way through.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the process may raise the soft one
  // again.
  small.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  // With SIGXFSZ ignored, writing past the limit returns an error instead of killing the process.
  // Of the 4096 bytes at most 16 fit.
  bool ok = files::WriteFileAtomic(p, std::string(4096, 'x'), {}, &error);
  // Restored before any expectation, since the limit covers every file the process writes,
  // including those of later tests.
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(ReadText(p), old);
  // The temporary file carries the target's name between dots, and a failed write must remove it.
  for (const auto& e : files::List(home.Root())) EXPECT_EQ(e.name.find(".historique.txt."), std::string::npos);

  // A folder that does not exist fails at once and says so.
  EXPECT_FALSE(files::WriteFileAtomic(home.Root() / "nope/x.txt", "x", {}, &error));
  EXPECT_FALSE(error.empty());
}

TEST(FilesTest, APendingFileIsWrittenInPiecesKeptFromSweepsAndPutInPlaceByItsRename) {
  TempHome home;
  const fs::path p = home.Root() / "coffre";
  WriteText(p, "old");
  // Lists the folder anew on each call, so it shows the temporary files of that moment.
  auto temporaries = [&] {
    std::vector<fs::path> found;
    for (const auto& e : files::List(home.Root()))
      if (files::IsTemporaryName(e.name)) found.push_back(home.Root() / e.name);
    return found;
  };
  const std::string big(300 * 1024, 'b');  // past what is held before a write
  {
    files::PendingFile pending(p, {.private_mode = true});
    ASSERT_TRUE(pending.Write("new "));
    ASSERT_TRUE(pending.Write(big));
    ASSERT_TRUE(pending.Write(" end"));
    ASSERT_EQ(temporaries().size(), 1u);
    // Its writer still holds it: a sweep leaves it, and the old file stays whole.
    EXPECT_FALSE(files::RemoveAbandonedTemporary(temporaries()[0]));
    // Finish completes the temporary file without touching the target; only Commit renames it over
    // the old content.
    ASSERT_TRUE(pending.Finish());
    EXPECT_EQ(ReadText(p), "old");
    ASSERT_TRUE(pending.Commit());
  }
  EXPECT_EQ(ReadText(p), "new " + big + " end");
  struct stat st {};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(temporaries().empty());

  // Dropped before its rename, it leaves nothing behind.
  {
    // The inner block ends without a Commit, so the destructor has to remove the temporary file.
    files::PendingFile dropped(p);
    ASSERT_TRUE(dropped.Write("dropped"));
    ASSERT_TRUE(dropped.Finish());
  }
  EXPECT_TRUE(temporaries().empty());
  EXPECT_EQ(ReadText(p), "new " + big + " end");

  // One whose temporary file was swept away replaces nothing.
  files::PendingFile swept(p);
  ASSERT_TRUE(swept.Write("late"));
  ASSERT_EQ(temporaries().size(), 1u);
  // Linux lets an open file be unlinked, so the writer's descriptor stays valid, but the name to
  // rename from is gone.
  fs::remove(temporaries()[0]);
  // Either step may report the loss; what matters is that they do not both succeed.
  EXPECT_FALSE(swept.Finish() && swept.Commit());
  EXPECT_EQ(ReadText(p), "new " + big + " end");

  // A temporary file nobody holds is a leftover.
  WriteText(home.Root() / ".coffre.Ab12Cd", "left behind");
  // Same naming as a live temporary file, but no writer holds it, so the sweep may remove it.
  EXPECT_TRUE(files::RemoveAbandonedTemporary(home.Root() / ".coffre.Ab12Cd"));
  EXPECT_FALSE(fs::exists(home.Root() / ".coffre.Ab12Cd"));
}

TEST(FilesTest, ListCopyMoveDeleteAndTimes) {
  TempHome home;
  fs::path dir = home.Root() / "d";
  ASSERT_TRUE(files::MakeFolder(dir / "sub"));
  WriteText(dir / "b.txt", "bb");
  WriteText(dir / "a.txt", "a");
  auto list = files::List(dir);
  ASSERT_EQ(list.size(), 3u);
  // b.txt was written first, yet a.txt is expected first: the order does not follow creation, and
  // the indexes here rely on that.
  EXPECT_EQ(list[0].name, "a.txt");
  EXPECT_EQ(list[1].size, 2u);
  EXPECT_TRUE(list[2].is_directory);

  // The destination exists with two bytes; the copy replaces it, which is why the moved file
  // measures one byte below.
  ASSERT_TRUE(files::Copy(dir / "a.txt", dir / "b.txt"));
  EXPECT_EQ(ReadText(dir / "b.txt"), "a");
  ASSERT_TRUE(files::Move(dir / "b.txt", dir / "sub/c.txt"));
  EXPECT_FALSE(files::Exists(dir / "b.txt"));
  EXPECT_EQ(files::FileSize(dir / "sub/c.txt"), 1u);

  auto mtime = files::ModifiedTime(dir / "a.txt");
  ASSERT_TRUE(mtime);
  // Unix time in seconds is well past this bound, so a zero time or one counted from a recent
  // start would fail.
  EXPECT_GT(*mtime, 1.6e9);
  EXPECT_FALSE(files::ModifiedTime(dir / "none"));

  // The folder still holds a.txt and sub/c.txt, so the deletion has to be recursive.
  EXPECT_TRUE(files::Delete(dir));
  EXPECT_FALSE(files::Exists(dir));
  EXPECT_TRUE(files::Delete(dir));  // nothing there is still success
}

TEST(FilesTest, ExtendedAttributesInTheUserNamespace) {
  TempHome home;
  fs::path p = home.Root() / "film.mp4.rezuvid";
  WriteText(p, "partial");
  if (!files::SetXattr(p, "zer.arrvweb.url", "https://example.org/film.mp4")) {
    GTEST_SKIP() << "this file system keeps no user extended attributes";
  }
  // Set without the "user." prefix and read with it: both spellings name the same attribute.
  EXPECT_EQ(files::GetXattr(p, "user.zer.arrvweb.url"), "https://example.org/film.mp4");
  EXPECT_FALSE(files::GetXattr(p, "zer.arrvweb.total"));
  EXPECT_TRUE(files::RemoveXattr(p, "zer.arrvweb.url"));
  EXPECT_FALSE(files::GetXattr(p, "zer.arrvweb.url"));
}

TEST(FilesTest, FileAddressesEscapeThePathAndReadBackToIt) {
  // '#', '%' and '?' are escaped because they would start a fragment, an escape or a query, while
  // slashes stay. Other bytes are escaped one by one in UTF-8, so "é" becomes %C3%A9.
  struct Case {
    std::string path, url;
  } cases[] = {
      {"/tmp/page.html", "file:///tmp/page.html"},
      {"/tmp/a#b/c%d?e.html", "file:///tmp/a%23b/c%25d%3Fe.html"},
      {"/tmp/deux mots/été.pdf", "file:///tmp/deux%20mots/%C3%A9t%C3%A9.pdf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files::FileURL(c.path), c.url) << c.path;
    EXPECT_EQ(files::PathOfFileURL(c.url), fs::path(c.path)) << c.url;
  }
  EXPECT_EQ(files::FileURL("relative/page.html"), "");

  // Read back: the scheme in any case, "localhost", a query or fragment after the path.
  const std::pair<std::string, std::string> read[] = {
      {"FILE:///tmp/x.html", "/tmp/x.html"},
      {"file://localhost/tmp/x.html", "/tmp/x.html"},
      {"file:///tmp/x%20y.html?q=1#top", "/tmp/x y.html"},
      {"file://elsewhere.test/tmp/x.html", ""},  // another machine's file
      {"file:///tmp/a%2F..%2Fb.html", ""},        // an escaped slash names no path
      {"file:///tmp/a%00b.html", ""},
      {"file:relative.html", ""},
      {"https://example.org/x.html", ""},
      {"", ""},
  };
  // The query and fragment are cut before the escapes are decoded: "x%20y.html?q=1#top" gives "x
  // y.html", while a %3F in the table above stays part of the name. A %00 is refused, since a zero
  // byte would end the path early in a system call.
  for (const auto& [url, path] : read) EXPECT_EQ(files::PathOfFileURL(url), fs::path(path)) << url;
}

}  // namespace
