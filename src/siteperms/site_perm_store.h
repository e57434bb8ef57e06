#pragma once
// The user's per-site rules for camera ("c"), microphone ("m"), location
// ("l") and notifications ("x"), kept in "permissions-sites.txt" in the data
// folder (a web app's in its own folder there): one row a line, the host, a TAB and a code of four letters in that
// order ("a" ask, "n" block, "d" the default, "g" granted, notifications
// only). The row of the host "*" holds the defaults ("a" or "n").
// Read once per run; every change rewrites the file whole.

#include <functional>
#include <string>
#include <vector>

namespace SitePerms {

// The rules of one profile, as the file holds them once read.
struct Rules {
  struct Row {
    std::string host;
    std::string code;  // four lower-case letters
  };
  std::vector<Row> rows;
  bool loaded = false;
};
// Where the operations below find the rules of the profile in use: the
// application points them at the profile's; without that, rules of the module's own.
void UseRules(std::function<Rules&()> rules);

// Reads the file the first time; later calls do nothing.
void Load();
// Writes every row in memory to the file.
void Save();
// Three or four letters, each one of a, n, d, g.
bool ValidCode(const std::string& code);
// 0 "c", 1 "m", 2 "l", 3 "x", -1 any other kind.
int KindIndex(const std::string& kind);
// The host's rule for the kind, a default resolved: "a", "n" or "g".
std::string Perm(const std::string& host, const std::string& kind);
// Sets the host's own letter for the kind ("d" or any unknown letter drops
// it); a host left with no rule of its own loses its row. Saves.
void SetPerm(const std::string& host, const std::string& kind, const std::string& letter);
// "a" or "n".
std::string DefaultFor(const std::string& kind);
// "n" blocks the kind for hosts without a rule of their own, anything else asks. Saves.
void SetDefault(const std::string& kind, const std::string& letter);
// {sites:{c:[{h:'host',v:'n'}...],m:[],l:[],x:[]},def:{c:'a',m:'a',l:'a',x:'a'}}
std::string StateJS();
// The host of every row other than the defaults, in row order.
std::vector<std::string> Hosts();
// Rows other than the defaults.
int Count();
// Forgets every rule and default. Saves.
void ResetAll();

namespace testing {
// Drops the rows in memory so that the next operation reads the file again.
void Unload();
}  // namespace testing

}  // namespace SitePerms
