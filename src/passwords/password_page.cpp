#include "passwords/password_page.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "core/host_key.h"
#include "core/in_parallel.h"
#include "core/numbers.h"
#include "core/page_file.h"
#include "core/pw_tools.h"
#include "core/script_literal.h"
#include "core/settings_privacy.h"
#include "platform/crypto.h"
#include "platform/let_go.h"
#include "platform/off_loop.h"
#include "platform/resources.h"
#include "tab/favicons.h"
#include "theme/theme_style.h"
#include "vault/vault.h"

namespace PasswordPage {
namespace {

std::int64_t Millis(double seconds) { return static_cast<std::int64_t>(seconds * 1000); }

// A digest of each entry's password under a key of this run, "" for an empty
// one: equal passwords give equal digests, and a digest kept in memory says
// nothing about its password outside this run.
const platform::crypto::Secret& RunKey() {
  static const platform::crypto::Secret run_key = platform::crypto::RandomSecret(32);
  return run_key;
}

// The entries a list is made of: the vault's own on the loop, or a copy of
// them anywhere.
struct Entries {
  const std::vector<Vault::Entry>* copy = nullptr;  // none: the vault's
  int Count() const { return copy ? int(copy->size()) : Vault::Count(); }
  const Vault::Entry& At(int i) const { return copy ? (*copy)[std::size_t(i)] : Vault::EntryAt(i); }
};

std::vector<std::string> PasswordDigests(const Entries& entries = {}) {
  const platform::crypto::Secret& run_key = RunKey();
  const int count = entries.Count();
  std::vector<std::string_view> passes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) passes[std::size_t(i)] = entries.At(i).pass.view();
  std::vector<std::string> digests(passes.size());
  // A large vault's digests are shared among a few threads, each setting the
  // key up once for its part, not for each of its passwords.
  InParallel::ForRanges(passes.size(), 2000, [&](std::size_t from, std::size_t to) {
    const platform::crypto::HmacStream keyed(platform::crypto::Digest::Sha256, run_key.view());
    for (std::size_t i = from; i < to; ++i)
      if (!passes[i].empty()) digests[i] = keyed.Of(passes[i]);
  });
  return digests;
}

std::vector<int> ReuseFromDigests(const std::vector<std::string>& digests, const Entries& entries = {}) {
  const int count = static_cast<int>(digests.size());
  std::unordered_map<std::string_view, int> live;  // digest to live entries holding it
  live.reserve(digests.size());
  for (int i = 0; i < count; ++i)
    if (!digests[std::size_t(i)].empty() && entries.At(i).deleted == 0) ++live[digests[std::size_t(i)]];
  std::vector<int> out(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    const std::string& digest = digests[std::size_t(i)];
    if (digest.empty()) continue;
    const auto found = live.find(digest);
    const int holders = found == live.end() ? 0 : found->second;
    out[std::size_t(i)] = holders - (entries.At(i).deleted == 0 ? 1 : 0);
  }
  return out;
}

// Strength scores already worked out, by entry id, each with the digest of
// the password it was worked out for: a refresh scores only the entries whose
// password changed. Entries gone from the vault leave at the next refresh.
struct KnownScore {
  std::string digest;
  int score = 0;
};
using Scores = std::unordered_map<std::string, KnownScore>;
Scores known_scores;
int scores_worked_out = 0;

// The host of each address met, kept for the lists to come: every list and
// its icons name the host of each entry, and working it out is most of their
// cost in a large vault. Let go of when it far outgrows the vault.
using Hosts = std::unordered_map<std::string, std::string>;
Hosts known_hosts;
int hosts_worked_out = 0;

// The icons last handed out: the same again for the same addresses while no
// icon has changed since.
struct LastIcons {
  std::vector<std::string> urls;
  std::uint64_t generation = 0;
  std::string text;
  bool made = false;
};
LastIcons last_icons;
int icon_lists_made = 0;

// The hosts kept stay where they are through a pass over the vault (a pass
// may hold on to them): they are let go of only before one.
void PruneHosts() {
  if (known_hosts.size() > 2 * std::size_t(Vault::Count()) + 1000) known_hosts.clear();
}

const std::string& HostIn(Hosts& hosts, int& worked_out, const std::string& url) {
  if (const auto found = hosts.find(url); found != hosts.end()) return found->second;
  ++worked_out;
  return hosts.emplace(url, Vault::HostOfURL(url)).first->second;
}

const std::string& HostOf(const std::string& url) { return HostIn(known_hosts, hosts_worked_out, url); }

}  // namespace

PasswordWindow* Current = nullptr;

std::vector<int> ReuseCounts() { return ReuseFromDigests(PasswordDigests()); }

namespace {

// A JSON string for the text, with each CR dropped as in the script form;
// the runs between the characters to escape go in whole.
void AppendJSON(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    if (c == '\r') continue;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

// One entry's record, after out's "[" or ",".
void AppendRecord(std::string& out, bool json, const Vault::Entry& e, const std::string& host, int strength,
                  int reused) {
  // name is the key after the "{" or "," that comes before it.
  const auto key = [&](const char* name) {
    out += name[0];
    if (json) out += '"';
    out += name + 1;
    out += json ? "\":" : ":";
  };
  const auto text = [&](const char* name, std::string_view value) {
    key(name);
    if (json)
      AppendJSON(out, value);
    else
      out += Js::BreaksEscapedInPage(value);
  };
  const auto number = [&](const char* name, std::int64_t value) {
    key(name);
    out += Numbers::Str(value);
  };
  text("{id", e.id);
  text(",t", e.title);
  text(",u", e.url);
  text(",h", host);
  text(",n", e.user);
  number(",o", e.otp.empty() ? 0 : 1);
  number(",w", strength);
  number(",r", reused);
  number(",k", static_cast<std::int64_t>(e.leak));
  number(",y", Millis(e.modified));
  number(",d", e.deleted > 0 ? Millis(e.deleted) : 0);
  out += '}';
}

// What an entry's record shows but its strength and reuse count, which
// follow its password: a password never changes without the entry's stamp.
std::uint64_t MarkOf(const Vault::Entry& e) {
  std::uint64_t h = 1469598103934665603ull;
  const auto add = [&h](std::string_view bytes) {
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h = (h ^ 0xff) * 1099511628211ull;  // keeps "ab","c" apart from "a","bc"
  };
  const auto number = [&add](double value) {
    add(std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
  };
  add(e.id);
  add(e.title);
  add(e.url);
  add(e.user);
  add(e.otp.empty() ? "0" : "1");
  number(static_cast<double>(e.leak));
  number(e.modified);
  number(e.deleted);
  return h;
}

// The strength of the entry's password, kept from the last list unless its password changed.
KnownScore ScoreOf(const Vault::Entry& e, const std::string& digest) {
  if (const auto found = known_scores.find(e.id); found != known_scores.end() && found->second.digest == digest)
    return found->second;
  ++scores_worked_out;
  return {digest, PwTools::Strength(e.pass.view())};
}

// The records of the entries, scores and hosts taken from and kept in the
// caches given, and the counts of what was worked out added to theirs.
struct Caches {
  Scores& scores;
  Hosts& hosts;
  int& scored;
  int& hosted;
};
// With part_ends, where each run of kRecordsPerPart records after the first ends in the text (at its comma).
std::string RecordsOf(const Entries& entries, bool json, SentList* sent, Caches work,
                      std::vector<std::size_t>* part_ends = nullptr) {
  std::vector<std::string> digests = PasswordDigests(entries);
  std::vector<int> reused = ReuseFromDigests(digests, entries);
  Scores kept;
  kept.reserve(digests.size());
  std::string out = "[";
  out.reserve(digests.size() * 200);
  const int count = std::min(entries.Count(), int(reused.size()));
  if (sent) {
    *sent = {};
    sent->ids.reserve(std::size_t(count));
    sent->marks.reserve(std::size_t(count));
    sent->hosts.reserve(std::size_t(count));
  }
  // The scores still to work out (all of them at a first list) are shared among a few threads.
  std::vector<int> scores(std::size_t(count), -1);
  std::vector<std::size_t> unscored;
  for (int i = 0; i < count; ++i) {
    const auto found = work.scores.find(entries.At(i).id);
    if (found != work.scores.end() && found->second.digest == digests[std::size_t(i)])
      scores[std::size_t(i)] = found->second.score;
    else
      unscored.push_back(std::size_t(i));
  }
  InParallel::ForRanges(unscored.size(), 2000, [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
      scores[unscored[k]] = PwTools::Strength(entries.At(int(unscored[k])).pass.view());
  });
  work.scored += int(unscored.size());
  for (int i = 0; i < count; ++i) {
    if (part_ends && i > 0 && std::size_t(i) % kRecordsPerPart == 0) part_ends->push_back(out.size());
    if (i > 0) out += ',';
    const Vault::Entry& e = entries.At(i);
    const std::string& host = HostIn(work.hosts, work.hosted, e.url);
    const int score = scores[std::size_t(i)];
    AppendRecord(out, json, e, host, score, reused[std::size_t(i)]);
    kept.emplace(e.id, KnownScore{digests[std::size_t(i)], score});
    if (sent) {
      sent->ids.push_back(e.id);
      sent->marks.push_back(MarkOf(e));
      sent->hosts.push_back(host);
    }
  }
  work.scores = std::move(kept);
  if (sent) {
    digests.resize(std::size_t(count));
    reused.resize(std::size_t(count));
    sent->digests = std::move(digests);
    sent->reused = std::move(reused);
    sent->valid = true;
  }
  return out + "]";
}

std::string Records(bool json, SentList* sent) {
  PruneHosts();
  return RecordsOf({}, json, sent, {known_scores, known_hosts, scores_worked_out, hosts_worked_out});
}

std::string ScriptOf(const std::string& records) { return "JSON.parse(" + Js::BreaksEscapedInPage(records) + ")"; }

// The digest of one password as PasswordDigests makes it.
std::string DigestOf(std::string_view pass) {
  if (pass.empty()) return "";
  const platform::crypto::HmacStream keyed(platform::crypto::Digest::Sha256, RunKey().view());
  return keyed.Of(pass);
}

}  // namespace

std::string DataJS() { return Records(false, nullptr); }

std::string DataJSON() { return Records(true, nullptr); }

std::string DataScript(SentList* sent) { return ScriptOf(Records(true, sent)); }

struct MadeList::Work {
  Scores scores;
  Hosts hosts;
  int scored = 0, hosted = 0;
};

MadeList::MadeList() : work_(std::make_unique<Work>()) {}
MadeList::~MadeList() = default;

std::shared_ptr<MadeList> MakeList(const std::vector<Vault::Entry>& entries) {
  auto made = std::make_shared<MadeList>();
  MadeList::Work& work = *made->work_;
  std::vector<std::size_t> ends;
  const std::string records =
      RecordsOf({&entries}, true, &made->sent, {work.scores, work.hosts, work.scored, work.hosted}, &ends);
  ends.push_back(records.size() - 1);  // the closing bracket
  std::size_t from = 1;                // past the opening one
  for (const std::size_t end : ends) {
    made->parts.push_back(ScriptOf("[" + records.substr(from, end - from) + "]"));
    from = end + 1;
  }
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& url = entries[i].url;
    if (url.empty()) continue;
    const std::string& host = made->sent.hosts[i];
    if (host.empty() || !seen.insert(host).second) continue;
    made->icon_hosts.push_back(host);
    made->icon_urls.push_back(url);
  }
  return made;
}

namespace {
int read_lists = 0;
std::mutex read_list_lock;  // the list is made on the reading thread
std::shared_ptr<MadeList> read_list;
}  // namespace

ReadLists::ReadLists() {
  if (read_lists++ > 0) return;
  Vault::SetReadWatcher([](const std::vector<Vault::Entry>& entries) {
    std::shared_ptr<MadeList> made = MakeList(entries);
    const std::lock_guard<std::mutex> hold(read_list_lock);
    read_list = std::move(made);
  });
}

ReadLists::~ReadLists() {
  if (--read_lists > 0) return;
  Vault::SetReadWatcher(nullptr);
  TakeReadList();
}

std::shared_ptr<MadeList> TakeReadList() {
  std::shared_ptr<MadeList> made;
  {
    const std::lock_guard<std::mutex> hold(read_list_lock);
    made = std::move(read_list);
  }
  if (!made || !Vault::AsLastRead()) return nullptr;
  return made;
}

std::string IconMembers(const MadeList& made, std::size_t from, std::size_t to) {
  to = std::min(to, made.icon_urls.size());
  if (from >= to) return "";
  const std::vector<std::string> urls(made.icon_urls.begin() + std::ptrdiff_t(from),
                                      made.icon_urls.begin() + std::ptrdiff_t(to));
  const std::vector<std::string> icons = Favicons::DataURIsFor(urls);
  std::string out;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    if (icons[i].empty()) continue;
    if (!out.empty()) out += ',';
    out += Js::BreaksEscapedInPage(made.icon_hosts[from + i]) + ":" + Js::BreaksEscapedInPage(icons[i]);
  }
  return out;
}

void KeepWork(MadeList& made) {
  auto old = std::make_shared<MadeList::Work>();
  MadeList::Work& work = *made.work_;
  // The hosts of the vault's addresses, all of them: those known before go, with the scores, off the loop.
  old->scores.swap(known_scores);
  old->hosts.swap(known_hosts);
  known_scores.swap(work.scores);
  known_hosts.swap(work.hosts);
  // Held by the work alone, or the loop may be left to free it.
  platform::RunOffLoop(
      [old = std::move(old)]() mutable {
        platform::EmptyInSlices(old->scores);
        platform::EmptyInSlices(old->hosts);
        old.reset();
      },
      [] {});
  scores_worked_out += work.scored;
  hosts_worked_out += work.hosted;
}

namespace testing {
int ScoresWorkedOut() { return scores_worked_out; }
int HostsWorkedOut() { return hosts_worked_out; }
int IconListsMade() { return icon_lists_made; }
void Reset() {
  last_icons = {};
  icon_lists_made = 0;
  known_scores.clear();
  scores_worked_out = 0;
  known_hosts.clear();
  hosts_worked_out = 0;
}
}  // namespace testing

std::string IconsJS() {
  // Views of the vault's addresses and of the hosts kept, copied only when the icons are looked up.
  PruneHosts();
  const std::size_t count = std::size_t(Vault::Count());
  std::unordered_set<std::string_view> seen;
  seen.reserve(count);
  std::vector<std::string_view> hosts, urls;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& url = Vault::EntryAt(int(i)).url;
    if (url.empty()) continue;
    const std::string& host = HostOf(url);
    if (host.empty() || !seen.insert(host).second) continue;
    hosts.push_back(host);
    urls.push_back(url);
  }
  // The same first addresses while no icon changed: the same icons.
  const std::uint64_t generation = Favicons::Generation();
  if (last_icons.made && last_icons.generation == generation &&
      std::equal(urls.begin(), urls.end(), last_icons.urls.begin(), last_icons.urls.end()))
    return last_icons.text;
  ++icon_lists_made;
  std::vector<std::string> url_texts(urls.begin(), urls.end());
  const std::vector<std::string> icons = Favicons::DataURIsFor(url_texts);
  std::string out = "{";
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    if (icons[i].empty()) continue;
    if (out.size() > 1) out += ',';
    out += Js::BreaksEscapedInPage(hosts[i]) + ":" + Js::BreaksEscapedInPage(icons[i]);
  }
  out += "}";
  last_icons = {std::move(url_texts), generation, out, true};
  return out;
}

std::string ChangesScript(SentList& sent) {
  if (!sent.valid) return "";
  sent.valid = false;  // made anew below, or the whole list goes
  PruneHosts();
  const std::size_t count = std::size_t(Vault::Count()), old_count = sent.ids.size();
  SentList now;
  now.ids.reserve(count);
  now.marks.reserve(count);
  now.digests.reserve(count);
  now.hosts.reserve(count);
  now.reused.reserve(count);
  std::vector<std::ptrdiff_t> was;  // each entry's position in the old list, -1 for one added
  std::vector<char> fresh;          // its record is new or changed
  was.reserve(count);
  fresh.reserve(count);
  std::vector<std::size_t> gone;
  std::size_t changes = 0;
  const auto take = [&](std::size_t i, std::ptrdiff_t old) {
    const Vault::Entry& e = Vault::EntryAt(int(i));
    const std::uint64_t mark = MarkOf(e);
    const bool same = old >= 0 && sent.ids[std::size_t(old)] == e.id && sent.marks[std::size_t(old)] == mark;
    // What an unchanged entry had is moved over; a changed one's stays for the counts below.
    now.ids.push_back(same ? std::move(sent.ids[std::size_t(old)]) : e.id);
    now.marks.push_back(mark);
    now.digests.push_back(same ? std::move(sent.digests[std::size_t(old)]) : DigestOf(e.pass.view()));
    now.hosts.push_back(same ? std::move(sent.hosts[std::size_t(old)]) : HostOf(e.url));
    now.reused.push_back(old >= 0 ? sent.reused[std::size_t(old)] : 0);
    was.push_back(old);
    fresh.push_back(!same);
    if (!same) ++changes;
  };
  // The vault keeps its order: entries are changed in place, dropped, or added at the end.
  constexpr std::size_t kLookAhead = 64;
  std::size_t i = 0, j = 0;
  while (i < count && j < old_count && changes + gone.size() <= kMostChanges) {
    const std::string& id = Vault::EntryAt(int(i)).id;
    std::size_t k = 0;
    while (k < kLookAhead && j + k < old_count && sent.ids[j + k] != id) ++k;
    if (k > 0 && k < kLookAhead && j + k < old_count) {
      for (; k > 0; --k) gone.push_back(j++);  // a run of entries that went
      continue;
    }
    take(i++, std::ptrdiff_t(j++));  // the same entry, or another in its place
  }
  while (j < old_count) gone.push_back(j++);
  while (i < count && changes + gone.size() <= kMostChanges) take(i++, -1);
  if (changes + gone.size() > kMostChanges) return "";

  // Reuse counts move only for the holders of a password that was added, changed or dropped.
  std::unordered_set<std::string> touched;
  std::unordered_set<std::string> hosts;
  for (const std::size_t at : gone) {
    touched.insert(sent.digests[at]);
    hosts.insert(sent.hosts[at]);
  }
  for (std::size_t p = 0; p < count; ++p) {
    if (!fresh[p]) continue;
    touched.insert(now.digests[p]);
    hosts.insert(now.hosts[p]);
    if (was[p] >= 0) {
      touched.insert(sent.digests[std::size_t(was[p])]);
      hosts.insert(sent.hosts[std::size_t(was[p])]);
    }
  }
  touched.erase("");
  hosts.erase("");
  std::vector<char> resend(fresh.begin(), fresh.end());
  if (!touched.empty()) {
    std::unordered_map<std::string, int> live;
    for (std::size_t p = 0; p < count; ++p)
      if (Vault::EntryAt(int(p)).deleted == 0 && touched.count(now.digests[p])) ++live[now.digests[p]];
    for (std::size_t p = 0; p < count; ++p) {
      const std::string& digest = now.digests[p];
      if (digest.empty() || !touched.count(digest)) {
        if (fresh[p]) now.reused[p] = 0;
        continue;
      }
      const int others = live[digest] - (Vault::EntryAt(int(p)).deleted == 0 ? 1 : 0);
      if (others != now.reused[p]) resend[p] = 1;
      now.reused[p] = others;
    }
  } else {
    for (std::size_t p = 0; p < count; ++p)
      if (fresh[p]) now.reused[p] = 0;
  }

  std::string replaced = "[", added = "[", went = "[";
  for (std::size_t p = 0; p < count; ++p) {
    if (!resend[p]) continue;
    const Vault::Entry& e = Vault::EntryAt(int(p));
    KnownScore known = ScoreOf(e, now.digests[p]);
    std::string& out = was[p] >= 0 ? replaced : added;
    if (out.size() > 1) out += ',';
    if (was[p] >= 0) out += "[" + Numbers::Str(static_cast<std::int64_t>(was[p])) + ",";
    AppendRecord(out, false, e, now.hosts[p], known.score, now.reused[p]);
    if (was[p] >= 0) out += "]";
    known_scores.insert_or_assign(e.id, std::move(known));
  }
  for (const std::size_t at : gone) {
    if (went.size() > 1) went += ',';
    went += Numbers::Str(static_cast<std::int64_t>(at));
  }

  // The icon of a host is its first entry's: looked up again for the hosts whose entries moved.
  std::unordered_map<std::string, std::size_t> first_of;  // host to its first address's place in urls
  std::vector<std::string> urls;
  for (std::size_t p = 0; p < count && first_of.size() < hosts.size(); ++p) {
    const std::string& url = Vault::EntryAt(int(p)).url;
    if (url.empty() || !hosts.count(now.hosts[p])) continue;
    if (first_of.emplace(now.hosts[p], urls.size()).second) urls.push_back(url);
  }
  const std::vector<std::string> icons = Favicons::DataURIsFor(urls);
  std::string icon_list = "{";
  for (const std::string& host : hosts) {
    const auto found = first_of.find(host);
    const std::string& icon = found == first_of.end() ? std::string() : icons[found->second];
    if (icon_list.size() > 1) icon_list += ',';
    icon_list += Js::BreaksEscapedInPage(host) + ":" + Js::BreaksEscapedInPage(icon);
  }
  now.valid = true;
  sent = std::move(now);
  return replaced + "]," + went + "]," + added + "]," + icon_list + "}";
}

std::string Template() { return Theme::Style(platform::Resource("pages/passwords.html"), "password"); }

std::string WriteWindowPage(bool* list_left_out, SentList* sent) {
  const bool open = Vault::IsActive();
  std::string data = "[]", icons = "{}";
  if (list_left_out) *list_left_out = false;
  if (sent) *sent = {};
  if (open && list_left_out && Vault::Count() > kListInFileEntries) {
    data = "null";
    *list_left_out = true;
  } else if (open) {
    // Read by JSON.parse: with many logins a script literal of the same records takes the page ten times longer.
    data = DataScript(sent);
    icons = IconsJS();
  }
  const int minutes = Settings::Privacy().VaultLockMinutes < 1 ? 5 : Settings::Privacy().VaultLockMinutes;
  std::string page = Template();
  // The entries go in last, so a title holding a placeholder's text stays as it is.
  PageFile::FillAll(page, "/*LOCKED*/", open ? "false" : "true");
  PageFile::FillAll(page, "/*MIN*/", Numbers::Str(minutes));
  PageFile::FillAll(page, "/*ICONS*/", icons);
  PageFile::FillAll(page, "/*DATA*/", data);
  std::string url = PageFile::Write(kFileName, page);
  if (url.empty() && sent) *sent = {};
  return url;
}

void DeleteTempPage() { PageFile::Delete(kFileName); }

}  // namespace PasswordPage
