// The new-tab page's pure script parts, run in a JavaScript engine without a
// page or a display: the weather table and block, the forecast address, and
// the settings string that the customise sheet's controls write.
#include <gtest/gtest.h>

#include <string>

#include "platform/resources.h"
#include "platform/script_context.h"

namespace {

// Each test gets its own engine. Within a test, globals such as CFG or a helper function survive
// from one Js call to the next, and several tests rely on that.
class NewTabScriptTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so a script that does not load is
  // reported once, by name, instead of as a string of wrong answers.
  void SetUp() override {
    for (const char* name : {"pages/newtab_core.js", "pages/newtab_weather.js"})
      ASSERT_TRUE(js_.Run(platform::Resource(name)).ok) << name;
    // The globals the scripts read and cfgAction changes. parse comes from the scripts just run,
    // so this has to follow them.
    ASSERT_TRUE(js_.Run("var WEATHER=true,CFG=parse('');1").ok);
  }
  // Returns the script's last value as text. A script that fails gives "error: " and its message,
  // so the comparison fails and shows the reason.
  std::string Js(const std::string& script) {
    const auto out = js_.Run(script);
    return out.ok ? out.text : "error: " + out.text;
  }

  platform::ScriptContext js_;
};

TEST_F(NewTabScriptTest, EveryWeatherCodeHasItsSceneAndText) {
  struct Range {
    int from, to;
    const char* kind;
    const char* text;
  };
  // Both ends are inclusive and the ranges join without a gap from -40 to 300, so codes outside
  // the usual table are checked too: negative ones count as partly cloudy, those from 87 up as a
  // storm. One kind can carry two texts, as rain does with "Pluie" and "Averses".
  const Range table[] = {
      {-40, -1, "partly", "Éclaircies"},
      {0, 0, "clear", "Ciel dégagé"},
      {1, 2, "partly", "Éclaircies"},
      {3, 3, "cloud", "Couvert"},
      {4, 48, "fog", "Brouillard"},
      {49, 57, "drizzle", "Bruine"},
      {58, 67, "rain", "Pluie"},
      {68, 77, "snow", "Neige"},
      {78, 82, "rain", "Averses"},
      {83, 84, "storm", "Averses de neige"},
      {85, 86, "snow", "Averses de neige"},
      {87, 300, "storm", "Orage"},
  };
  for (const Range& r : table)
    for (int code = r.from; code <= r.to; ++code) {
      const std::string c = std::to_string(code);
      // Scene and text are joined so that one comparison covers both, and the code is printed to
      // tell which value inside a range failed.
      EXPECT_EQ(Js("kindOf(" + c + ")+'|'+wText(" + c + ")"), std::string(r.kind) + "|" + r.text) << code;
    }
  // By night a clear sky tints as night and a partly cloudy one as cloud; the rest keep their kind.
  EXPECT_EQ(Js("[tintOf(0,false),tintOf(2,false),tintOf(-3,false),tintOf(61,false),tintOf(0,true)].join()"),
            "night,cloud,cloud,rain,clear");
}

TEST_F(NewTabScriptTest, ScenesDrawWhatTheWeatherIs) {
  // match gives null when nothing is found, hence the empty list that turns it into 0. The
  // patterns need the g flag, or a match would not count every occurrence.
  const std::string count = "function N(s,sel){return (s.match(sel)||[]).length};";
  Js(count);
  const struct {
    std::string code;
    bool day;
    std::string drawn;  // suns, moons, stars, drops, heavy drops, flakes, bolts, mist lines, clouds
  } cases[] = {
      {"0", true, "1,0,0,0,0,0,0,0,0"},  {"0", false, "0,1,5,0,0,0,0,0,0"}, {"2", false, "0,1,2,0,0,0,0,0,1"},
      {"3", true, "0,0,0,0,0,0,0,0,2"},  {"45", true, "0,0,0,0,0,0,0,3,1"}, {"51", true, "0,0,0,5,0,0,0,0,1"},
      {"63", true, "0,0,0,7,0,0,0,0,1"}, {"65", true, "0,0,0,7,7,0,0,0,1"}, {"82", true, "0,0,0,7,7,0,0,0,1"},
      {"71", true, "0,0,0,0,0,7,0,0,1"}, {"86", true, "0,0,0,0,0,7,0,0,1"}, {"99", true, "0,0,0,5,5,0,1,0,2"},
  };
  for (const auto& c : cases) {
    // The scene is kept in S so that the nine counts look at the same drawing.
    const std::string scene = "var S=wScene(" + c.code + "," + (c.day ? "true" : "false") + ");";
    // The counts follow the order of the drawn column. A heavy drop is counted twice, once as a
    // drop and once by its y2 of 70: code 63 gives 7 drops and 0 heavy ones, code 65 gives 7 and
    // 7. The patterns depend on the scene's exact attribute text, single quotes included.
    EXPECT_EQ(
        Js(scene + "[N(S,/class='rays'/g),N(S,/class='bb'><path/g),N(S,/class='star'/g),N(S,/class='drop'/g),"
                   "N(S,/y2='70'/g),N(S,/class='flake'/g),N(S,/class='bolt'/g),N(S,/class='mist'/g),"
                   "N(S,/<rect x='-27'/g)].join()"),
        c.drawn)
        << "code " << c.code << (c.day ? " by day" : " by night");
  }
  // The sun's rays alternate long and short and are written with one decimal.
  EXPECT_NE(Js("wScene(0,true)").find("<line x1='17.3' y1='10.0' x2='22.5' y2='13.0'/>"), std::string::npos);
}

TEST_F(NewTabScriptTest, TheBlockRoundsTemperaturesAndRefusesAReplyWithoutItsParts) {
  // Pasted into the scripts as an object literal. The halves are chosen to pin the rounding, which
  // goes upward: 21.5 gives 22 and -2.5 gives -2, while -7.51 gives -8. The second maximum, 9,
  // must be ignored.
  const std::string reply =
      "{current:{temperature_2m:21.5,weather_code:2,is_day:1},"
      "daily:{temperature_2m_max:[-2.5,9],temperature_2m_min:[-7.51]}}";
  // The replace cuts everything from the drawing on, leaving the text part to compare. The "<" in
  // the place name must arrive escaped, since the block is HTML.
  EXPECT_EQ(Js("var B=wxBlock(" + reply + ",'Li<ège');B.kind+'|'+B.html.replace(/<svg[^]*$/,'')"),
            "partly|<div class='wx'><div class='t'>22°</div><div class='d'>Éclaircies · Li&lt;ège</div>"
            "<div class='d'>Max -2° · Min -8°</div>");
  // Without a place name the separator must go too, so the description is followed directly by its
  // closing tag.
  EXPECT_EQ(Js("var B=wxBlock(" + reply + ",'');B.html.indexOf(' · Li')<0&&B.html.indexOf('Éclaircies<')>0"),
            "true");
  // In turn: no reply, an empty one, no daily part, no current temperature, and a temperature that
  // is not a number. The whole block is refused rather than shown in part.
  for (const char* broken :
       {"null", "{}", "{current:{temperature_2m:1,weather_code:0}}",
        "{current:{weather_code:0},daily:{temperature_2m_max:[1],temperature_2m_min:[0]}}",
        "{current:{temperature_2m:'x',weather_code:0},daily:{temperature_2m_max:[1],"
        "temperature_2m_min:[0]}}"})
    EXPECT_EQ(Js(std::string("wxBlock(") + broken + ",'x')"), "null") << broken;
  // A code that is no number is no clear sky.
  for (const char* code : {"null", "''", "'0'", "true", "[]"})
    EXPECT_EQ(Js(std::string("wxBlock({current:{temperature_2m:1,is_day:1,weather_code:") + code +
                 "},daily:{temperature_2m_max:[1],temperature_2m_min:[0]}},'x')"),
              "null")
        << code;
}

TEST_F(NewTabScriptTest, AReplyIsReadNoFurtherThanItsLimit) {
  // A reader of 16 KB chunks, endless or of n chunks.
  Js("function Reader(n){return {reads:0,cancelled:false,read:function(){this.reads++;"
     "return Promise.resolve(this.reads>n?{done:true}:{done:false,value:{byteLength:16384}})},"
     "cancel:function(){this.cancelled=true}}};"
     "var R1=Reader(1e9),R2=Reader(4),OUT1='',OUT2='';"
     "wxChunks(R1,65536).then(function(p){OUT1='read '+p.length},function(e){OUT1='failed '+e});"
     "wxChunks(R2,65536).then(function(p){OUT2='read '+p.length},function(e){OUT2='failed '+e});1");
  // Four chunks of 16384 bytes make exactly 65536, so the endless reader passes the limit on its
  // fifth read, is cancelled and fails with "size". The results are fetched in a later call
  // because promise callbacks run after the script that set them up.
  EXPECT_EQ(Js("OUT1+'|'+R1.reads+'|'+R1.cancelled"), "failed size|5|true");
  // Reaching the limit exactly is allowed. The fifth read is the one that reports the end, and a
  // reader that finished is not cancelled.
  EXPECT_EQ(Js("OUT2+'|'+R2.reads+'|'+R2.cancelled"), "read 4|5|false");
}

TEST_F(NewTabScriptTest, TheSearchBoxOpensAddressesAndSearchesWords) {
  // An http address with its scheme is kept as typed, spaces and capitals included. Without a
  // scheme, any white space, even a tab or a no-break space, turns the text into a search. file:
  // and javascript: addresses are searched for, not opened.
  const struct {
    const char* typed;
    const char* target;
  } cases[] = {
      {"  ", ""},
      {" site.test ", "https://site.test"},
      {"site.test:8080/a?b=c#d", "https://site.test:8080/a?b=c#d"},
      {"HTTP://Site.test/a b", "HTTP://Site.test/a b"},
      {"about:blank", "about:blank"},
      {"site.test/a b", "https://s.test/?q=site.test%2Fa%20b"},
      {"site.test/a\tb", "https://s.test/?q=site.test%2Fa%09b"},
      {"site.test/a\u00a0b", "https://s.test/?q=site.test%2Fa%C2%A0b"},
      {"a b.test", "https://s.test/?q=a%20b.test"},
      {"file:///etc/passwd", "https://s.test/?q=file%3A%2F%2F%2Fetc%2Fpasswd"},
      {"javascript:alert(1)", "https://s.test/?q=javascript%3Aalert(1)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Js(std::string("searchTarget('") + c.typed + "','https://s.test/')"), c.target) << c.typed;
  // An engine address that already has a query gets "&q=" instead of "?q=".
  EXPECT_EQ(Js("searchTarget('mots','https://s.test/?x=1')"), "https://s.test/?x=1&q=mots");
}

TEST_F(NewTabScriptTest, TheForecastAddressTakesOnlyCoordinatesInRange) {
  const std::string tail =
      "&current=temperature_2m,weather_code,is_day&daily=temperature_2m_max,"
      "temperature_2m_min&timezone=auto";
  // Coordinates may come as text or as numbers. Celsius adds no unit parameter.
  EXPECT_EQ(Js("wxCastURL('http://w','50.85',4.35,'c')"),
            "http://w/v1/forecast?latitude=50.85&longitude=4.35" + tail);
  // The limits themselves, -90 and -180, are accepted.
  EXPECT_EQ(Js("wxCastURL('http://w',-90,'-180','f')"),
            "http://w/v1/forecast?latitude=-90&longitude=-180" + tail + "&temperature_unit=fahrenheit");
  // Range is not the only test. JavaScript would turn '' and null into 0, [1] into 1 and '4e1'
  // into 40, so plain conversion would let them through, and '1&x=2' would add a parameter to the
  // address. A refusal gives an empty string.
  for (const char* bad :
       {"'91',0", "0,180.5", "'1&x=2',0", "'',0", "null,0", "'4e1',0", "NaN,0", "0,{}", "0,[1]"})
    EXPECT_EQ(Js(std::string("wxCastURL('http://w',") + bad + ",'c')"), "") << bad;
}

TEST_F(NewTabScriptTest, TheSheetsControlsWriteASettingsStringThatReadsBack) {
  // What is written must read back to the same string, or settings would shift from one load to
  // the next.
  const std::string round_trip = "ser(parse(ser(CFG)))==ser(CFG)";
  const struct {
    std::string actions;  // cfgAction calls, each answer kept
    // Joined with commas. An action that changes nothing leaves an empty place: an unknown card,
    // or the city "Paris FR" when "Paris;FR=" was already stored as that, since ";" and "="
    // separate the settings. A hidden card keeps its position and gets a "!". In the favs row, 10
    // stays at 10, then drops to 9 and 8.
    std::string answers;
    std::string written;  // ser(CFG) afterwards
  } cases[] = {
      {"A('clock',0);A('date',0);A('hello',0);A('h12','1')", "keep,keep,keep,rebuild",
       "cards=recent,downloads,tip,weather;clock=0;date=0;hello=0;h12=1;favs=10;bg=aurora;anim=1;drift=0;"
       "city=;"
       "unit=c;tord="},
      {"A('favs',1);A('favs',-1);A('favs',-1)", "rebuild,rebuild,rebuild",
       "cards=recent,downloads,tip,weather;clock=1;date=1;hello=1;h12=0;favs=8;bg=aurora;anim=1;drift=0;city="
       ";"
       "unit=c;tord="},
      {"A('tiles',0);A('tiles',1)", "rebuild,rebuild",
       "cards=recent,downloads,tip,weather;clock=1;date=1;hello=1;h12=0;favs=10;bg=aurora;anim=1;drift=0;"
       "city=;"
       "unit=c;tord="},
      {"A('card:tip',0);A('card:recent',0);A('card:recent',1);A('card:news',0)", "keep,keep,keep,",
       "cards=recent,downloads,!tip,weather;clock=1;date=1;hello=1;h12=0;favs=10;bg=aurora;anim=1;drift=0;"
       "city=;"
       "unit=c;tord="},
      {"A('bg','night');A('anim',0);A('drift',1);A('unit','f')", "rebuild,keep,keep,rebuild",
       "cards=recent,downloads,tip,weather;clock=1;date=1;hello=1;h12=0;favs=10;bg=night;anim=0;drift=1;city="
       ";"
       "unit=f;tord="},
      {"A('city','  Paris;FR= ');A('city','Paris FR');A('city','')", "keep,,keep",
       "cards=recent,downloads,tip,weather;clock=1;date=1;hello=1;h12=0;favs=10;bg=aurora;anim=1;drift=0;"
       "city=;"
       "unit=c;tord="},
      {"A('city','Paris;FR')", "keep",
       "cards=recent,downloads,tip,weather;clock=1;date=1;hello=1;h12=0;favs=10;bg=aurora;anim=1;drift=0;"
       "city=Paris FR;unit=c;tord="},
      {"A('bg','calm');A('clock',0);A('reset')", "rebuild,keep,rebuild",
       "cards=recent,downloads,tip,weather;clock=1;date=1;hello=1;h12=0;favs=10;bg=aurora;anim=1;drift=0;"
       "city=;"
       "unit=c;tord="},
  };
  for (const auto& c : cases) {
    // Starts each row from the default settings and an empty answer list. CFG and OUT are globals,
    // so the calls below see what the actions did.
    Js("CFG=parse('');var OUT=[];function A(a,v){OUT.push(cfgAction(a,v))}");
    EXPECT_EQ(Js(c.actions + ";OUT.join()"), c.answers) << c.actions;
    EXPECT_EQ(Js("ser(CFG)"), c.written) << c.actions;
    EXPECT_EQ(Js(round_trip), "true") << c.actions;
  }
  // The stepper stays within 1..10.
  EXPECT_EQ(Js("CFG=parse('favs=10');cfgAction('favs',1);var a=CFG.favs;CFG.favs=1;cfgAction('favs',-1);"
               "a+','+CFG.favs"),
            "10,1");
  // The weather switch never hides its card: it turns the browser's setting off and on.
  EXPECT_EQ(Js("CFG=parse('cards=!weather,tip');[cfgAction('card:weather',0),WEATHER,CFG.cards,"
               "cfgAction('card:weather',1),WEATHER,CFG.cards].join('|')"),
            "weather|false|weather,tip,recent,downloads|weather|true|weather,tip,recent,downloads");
}

}  // namespace
