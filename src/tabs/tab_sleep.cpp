/*
 * Decides which tabs may sleep, in three separate tests: Sweep finds those idle long enough,
 * MaySleep checks the tab's own state, and VetoScript with VetoLets asks the page itself. Nothing
 * here puts a tab to sleep.
 */
#include "tabs/tab_sleep.h"

#include "core/own_page.h"
#include "core/text.h"
#include "platform/webview.h"
#include "tabs/split_panes.h"

namespace TabSleep {

bool MaySleep(TabHost& window, const TabState& tab) {
  if (tab.Sleeping()) return false;
  if (&tab == window.CurrentTabState()) return false;
  if (window.Split().Active() && window.Split().IsPane(tab)) return false;
  if (tab.PageURL().empty() || OwnPage::IsNewTab(tab.PageURL())) return false;
  if (!Text::StartsWithNoCase(tab.PageURL(), "http")) return false;
  return !tab.IsLoading();
}

// Times are in seconds: 30 minutes make a limit of 1800, so a tab last active at 1000 is returned
// from 2800 on. A last activity of 0 means the clock has not started, and such a tab waits a full
// limit from this pass. Loading, split panes and the address are left to MaySleep.
std::vector<int> Sweep(TabHost& window, double now, int minutes) {
  std::vector<int> idle;
  const double limit = minutes * 60.0;
  const TabState* current = window.CurrentTabState();
  for (int i = 0; i < window.Tabs().Count(); ++i) {
    TabState& tab = *window.Tabs().StateAt(i);
    if (&tab == current || tab.Sleeping() || tab.Pinned()) continue;
    if (tab.LastActive() == 0)
      tab.MarkActive(now);
    else if (now - tab.LastActive() >= limit)
      idle.push_back(i);
  }
  return idle;
}

// Doubt counts as a veto: an exception in the page gives "1". An input without a type is treated
// as text, and paused or ended media do not count.
const std::string& VetoScript() {
  static const std::string script =
      "(function(){try{"
      "var m=document.querySelectorAll('video,audio');"
      "for(var i=0;i<m.length;i++){if(!m[i].paused&&!m[i].ended)return '1';}"
      "var quiet={hidden:1,checkbox:1,radio:1,button:1,submit:1,search:1};"
      "var f=document.querySelectorAll('textarea,input');"
      "for(var j=0;j<f.length;j++){var e=f[j];"
      "if(e.tagName==='INPUT'&&quiet[String(e.type||'text').toLowerCase()])continue;"
      "if(e.value&&String(e.value).length>0)return '1';}"
      "return '0';}catch(x){return '1';}})()";
  return script;
}

// A failed script is refused even if its text is "0".
bool VetoLets(const platform::ScriptResult& answer) { return answer.ok && answer.text == "0"; }

int SleepingCount(TabHost& window) {
  int count = 0;
  for (int i = 0; i < window.Tabs().Count(); ++i) count += window.Tabs().StateAt(i)->Sleeping() ? 1 : 0;
  return count;
}

}  // namespace TabSleep
