#pragma once
// List files of the data folder: one entry per line, key TAB value, LF after
// every line. Writers clean keys and values; readers take fields as they are
// (made valid UTF-8).
// Every write replaces the file atomically: a failed write leaves the old one.
// A save that fails keeps its text: readers of the file get that text, it is
// tried again every 10 s until written (a newer save of the file replaces
// it), and the user is told once, through the store hooks, naming the files
// (no more while one told of still waits).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Settings {

// Writes one line per value (an empty key where keys runs short). False when
// the file could not be written.
bool SaveList(const std::string& fileName, const std::vector<std::string>& keys,
              const std::vector<std::string>& values);
// A key or value as the list files hold it: TAB, LF and CR become spaces,
// then white space at both ends goes.
std::string Clean(std::string_view text);
// Appends Clean(text) to out, with no text of its own on the way.
void AppendClean(std::string& out, std::string_view text);
// The text SaveList writes for those lists.
// With thirds, a third field after each value that has a non-empty one, which
// readers of two fields pass over.
std::string ListText(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                     const std::vector<std::string>* thirds = nullptr);
// Appends every entry of the file to keys and values; a line with fewer than
// two fields is skipped and counted as a damaged row, a third field ignored
// unless thirds takes it (empty for a line without one).
// A missing or unreadable file adds nothing.
void LoadList(const std::string& fileName, std::vector<std::string>& keys, std::vector<std::string>& values,
              std::vector<std::string>* thirds = nullptr);
// The same for a list file's text already read; the number of lines skipped
// (empty ones aside), for NoteBadRows.
std::size_t ParseList(std::string_view text, std::vector<std::string>& keys, std::vector<std::string>& values,
                      std::vector<std::string>* thirds = nullptr);

// The text of a file of the data folder, row by row: a line with a NUL or
// bytes outside UTF-8 is left out and counted, the others kept. Nothing when
// it is missing, cannot be read, is not a regular file (opened without
// waiting: a pipe or a folder in its place never holds the program up) or
// holds no readable row. A file with rows left
// out is copied aside; one that gives nothing although it exists is moved
// aside (before the next write replaces it, should that fail now); either way
// the user is told once, naming the file, the rows lost and the copy. Copies
// are name + ".illisible", then ".illisible.2" and on: a later one never
// replaces an earlier one, and the newest few are kept.
std::optional<std::string> ReadDataFile(const std::string& fileName);
// The message naming damaged files (the store hooks' filesDamaged) has gone:
// files damaged later make a message of their own, no longer the same one.
void DamagedFilesMessageClosed();
// A store that found rows it could not take (a field missing, a value out of
// its form) in a file read: they count with the damaged ones, the file is
// copied aside once and the user told.
void NoteBadRows(const std::string& fileName, std::size_t rows);
// ReadDataFile in three steps, for a large file whose reading from the disk
// runs on a worker: BeginDataFileRead on the loop (a save still on its way
// ends first, and the text of one that failed and waits is taken), then
// ReadDataFileOnWorker anywhere (reads the disk unless a text was taken;
// touches nothing of the loop's), then NoteDataFileRead on the loop (sets the
// file aside and tells of its damage, as ReadDataFile does); text is then what
// ReadDataFile gives.
struct DataFileRead {
  std::string fileName;
  std::string path;
  bool taken = false;  // the text of a save that waits, not the disk's
  std::optional<std::string> text;
  std::string problem;  // why a file that exists gave no text
  std::size_t bad_rows = 0;  // lines left out
  bool not_regular = false;
};
DataFileRead BeginDataFileRead(const std::string& fileName);
void ReadDataFileOnWorker(DataFileRead& read);
void NoteDataFileRead(const DataFileRead& read);
// The same, reading no more than the file's first maxLines lines.
std::optional<std::string> ReadDataFileLines(const std::string& fileName, std::size_t maxLines);
// The same, reading no more than the file's last maxLines lines.
std::optional<std::string> ReadDataFileLastLines(const std::string& fileName, std::size_t maxLines);
// Replaces a file of the data folder atomically; false when it failed.
bool WriteDataFile(const std::string& fileName, std::string_view text);
// Replaces a file of the data folder that other processes (the browser and
// its web apps) write too: under a lock on a file beside it (name + ".lock"),
// merge is given what the file holds now (nothing when missing or unreadable)
// and returns the text to write, so that no process writes over what another
// wrote since it last read. False when the write failed.
bool MergeDataFile(const std::string& fileName,
                   const std::function<std::string(const std::optional<std::string>& now)>& merge);
// Removes the copies of those files of the data folder that interrupted saves
// left behind (a save still on its way in this run ends first).
void RemoveLeftoverCopies(const std::vector<std::string>& fileNames);
// At start, holding the data folder: removes every such copy, in the data
// folder and the folders in it, last changed before that time (seconds since
// 1970). The number removed.
int RemoveLeftoverCopiesOlderThan(double seconds);
// The same off the interface thread, for files saved at every user action: the
// text is taken now and written by a worker, the writes of one file in the
// order given (a text given while an older one still waits replaces it). False
// only when refused at once (an unreadable file could not be put aside); a
// write that fails later goes to the error log.
bool WriteDataFileOffLoop(const std::string& fileName, std::string text);
// Waits until every write handed off so far has ended; false when one of them
// failed since the last wait. Called at quit.
bool FlushDataFileWrites();
// At quit, after the flush: tries every save that failed once more; the
// message naming those that still could not be written, "" when none is left.
std::string WriteKeptSaves();

namespace testing {
// While held, the worker waits before each write, as a slow disk would make it.
void HoldDataFileWrites(bool hold);
// Waits until the worker has written every text handed to it, taking nothing
// of what it did: the disk then holds what the stores saved.
void WaitForDataFileWrites();
// Forgets the saves that failed, as at the start of a run.
void ForgetKeptSaves();
// Forgets the damaged files told of, as at the start of a run.
void ForgetDamagedFiles();
}  // namespace testing

}  // namespace Settings
