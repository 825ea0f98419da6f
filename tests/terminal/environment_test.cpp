/*
 * Tests the terminal capability helpers on plain arguments rather than the real environment. They
 * cover the locale and TERM checks, the colour mode from NO_COLOR, COLORTERM, TERM and the entry's
 * colour count, the reading of a compiled terminfo entry, the features derived from TERM and that
 * entry, and where entries are looked for. EntryFields, EntryWriter and Compile build compiled
 * entries byte by byte, so each test controls which booleans, numbers and strings the parser
 * meets, including wide numbers, ncurses' extended part and truncated or damaged input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/capabilities.h"

namespace mirvane::platform::terminal {
namespace {

TEST(Environment, LocaleNamesUtf8) {
  struct LocaleCase {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
  };
  // LC_ALL is checked before LC_CTYPE and LANG, and an empty variable counts as unset; both the
  // "UTF-8" and the "utf8" spellings count.
  const LocaleCase cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},
      {nullptr, nullptr, "en_US.utf8", true},
      {nullptr, "de_DE.UTF-8", "C", true},
      {"C", nullptr, "en_US.UTF-8", false},  // LC_ALL wins
      {"", "", "fr_FR.UTF-8", true},         // empty ones do not count
      {nullptr, nullptr, "POSIX", false},
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const LocaleCase& test : cases) {
    // The streamed names show which row failed, with "-" for a null variable.
    EXPECT_EQ(LocaleIsUtf8(test.lcAll, test.lcCtype, test.lang), test.utf8)
        << (test.lcAll ? test.lcAll : "-") << " " << (test.lcCtype ? test.lcCtype : "-") << " "
        << (test.lang ? test.lang : "-");
  }
}

TEST(Environment, DumbOrMissingTermIsPlain) {
  EXPECT_TRUE(TermIsPlain(nullptr));
  EXPECT_TRUE(TermIsPlain(""));
  EXPECT_TRUE(TermIsPlain("dumb"));
  EXPECT_FALSE(TermIsPlain("xterm-256color"));
  EXPECT_FALSE(TermIsPlain("linux"));
  // Only the exact name "dumb" is plain; a name that merely starts with it is not.
  EXPECT_FALSE(TermIsPlain("dumb-emacs-ansi"));
}

TEST(Environment, ColourMode) {
  struct ModeCase {
    const char* noColor;
    const char* colorTerm;
    const char* term;
    std::optional<int> colours;
    bool found;
    ColourMode mode;
  };
  // A non-empty NO_COLOR gives None over everything, and 16 or more colours give Sixteen.
  // COLORTERM=truecolor raises linux's eight to Sixteen. An entry found without a colour count
  // gives None, while no entry at all falls back to Sixteen.
  const ModeCase cases[] = {
      {"1", "truecolor", "xterm-256color", 256, true, ColourMode::None},
      {"", nullptr, "xterm-256color", 256, true, ColourMode::Sixteen},  // empty NO_COLOR: unset
      {nullptr, nullptr, "rxvt-unicode", 88, true, ColourMode::Sixteen},
      {nullptr, nullptr, "konsole-16color", 16, true, ColourMode::Sixteen},
      {nullptr, "truecolor", "linux", 8, true, ColourMode::Sixteen},
      {nullptr, nullptr, "vt100", std::nullopt, true, ColourMode::None},  // no colour at all
      {nullptr, nullptr, "unknown", std::nullopt, false, ColourMode::Sixteen},
      // Eight in the entry: the xterm family, screen and tmux show the bright colours all the
      // same; the Linux console and others do not.
      {nullptr, nullptr, "xterm", 8, true, ColourMode::Sixteen},
      {nullptr, nullptr, "xterm-color", 8, true, ColourMode::Sixteen},
      {nullptr, nullptr, "screen", 8, true, ColourMode::Sixteen},
      {nullptr, nullptr, "screen.xterm-new", 8, true, ColourMode::Sixteen},
      {nullptr, nullptr, "tmux", 8, true, ColourMode::Sixteen},
      {nullptr, nullptr, "linux", 8, true, ColourMode::Eight},
      {nullptr, nullptr, "ansi", 8, true, ColourMode::Eight},
      {nullptr, nullptr, "rxvt", 8, true, ColourMode::Eight},
      {nullptr, nullptr, "xtermish", 8, true, ColourMode::Eight},  // not of the family
      {nullptr, nullptr, nullptr, 8, true, ColourMode::Eight},
  };
  for (const ModeCase& test : cases) {
    EXPECT_EQ(ColourModeFor(test.noColor, test.colorTerm, test.term, test.colours, test.found),
              test.mode)
        << "NO_COLOR " << (test.noColor ? test.noColor : "-") << " COLORTERM "
        << (test.colorTerm ? test.colorTerm : "-") << " TERM " << (test.term ? test.term : "-")
        << " colors " << test.colours.value_or(-1) << (test.found ? " found" : " not found");
  }
}

// What a compiled terminfo entry holds, for the builder below.
struct EntryFields {
  bool wide = false;
  std::string names = "test";
  int booleanCount = 0;
  std::vector<int> booleansSet;  // indexes of the booleans that are true
  std::vector<int> numbers;      // -1 absent
  int stringCount = 0;
  std::vector<int> stringsSet;   // indexes of the strings that have a value
  std::vector<std::string> extendedBooleans;  // true ones
  std::vector<std::pair<std::string, bool>> extendedStrings;  // name, whether it has a value
};

// Appends little-endian values to bytes; wide_ selects four-byte numbers.
class EntryWriter {
 public:
  explicit EntryWriter(bool wide) : wide_(wide) {}
  // Low byte first, so Short(-1) writes 0xFF 0xFF, the absent marker.
  void Short(int value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  }
  void Number(int value) {
    Short(value);
    // A wide number takes a second short for its high half. A negative value gets 0xFFFF so -1
    // stays all ones, and 0x1000000 becomes 0x0000 followed by 0x0100.
    if (wide_) Short(value < 0 ? 0xFFFF : value >> 16);
  }
  void Text(const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    // Each text ends in its NUL.
    bytes.push_back(0);
  }
  void Even() {
    // Pads to an even length with a zero byte, so the shorts that follow start on an even offset.
    if (bytes.size() % 2 != 0) bytes.push_back(0);
  }
  std::vector<std::uint8_t> bytes;

 private:
  bool wide_;
};

bool Has(const std::vector<int>& set, int index) {
  return std::find(set.begin(), set.end(), index) != set.end();
}

// A compiled entry as term(5) lays it out, with ncurses' extended part when it has extended
// capabilities.
std::vector<std::uint8_t> Compile(const EntryFields& fields) {
  EntryWriter out(fields.wide);
  // The magic for the wide or the plain layout, then five counts: name bytes with their NUL,
  // booleans, numbers, strings and the string table's size.
  out.Short(fields.wide ? 01036 : 0432);
  out.Short(static_cast<int>(fields.names.size() + 1));
  out.Short(fields.booleanCount);
  out.Short(static_cast<int>(fields.numbers.size()));
  out.Short(fields.stringCount);
  out.Short(static_cast<int>(fields.stringsSet.size()) * 2);  // each value "x" and its NUL
  out.Text(fields.names);
  // One byte per boolean: 1 for an index in booleansSet, otherwise 0.
  for (int i = 0; i < fields.booleanCount; ++i) out.bytes.push_back(Has(fields.booleansSet, i) ? 1 : 0);
  // "x|odd names" (12 bytes with its NUL) plus 37 booleans reaches 61 after the 12-byte header, so
  // one pad byte is added; "xterm|xterm" with 38 booleans reaches 62 and needs none.
  out.Even();
  for (const int number : fields.numbers) out.Number(number);
  int offset = 0;
  // Offsets into the string table: with stringsSet {1, 5} and six strings they run -1, 0, -1, -1,
  // -1, 2, because each present value takes "x" and its NUL.
  for (int i = 0; i < fields.stringCount; ++i) {
    out.Short(Has(fields.stringsSet, i) ? offset : -1);
    if (Has(fields.stringsSet, i)) offset += 2;
  }
  for (std::size_t i = 0; i < fields.stringsSet.size(); ++i) out.Text("x");
  // Without extended capabilities the entry ends after the string table.
  if (fields.extendedBooleans.empty() && fields.extendedStrings.empty()) return out.bytes;

  out.Even();
  const int booleans = static_cast<int>(fields.extendedBooleans.size());
  const int strings = static_cast<int>(fields.extendedStrings.size());
  std::string values;
  std::vector<int> valueOffsets;
  // Every present extended string gets the same value; an absent one gets offset -1 and no bytes.
  for (const auto& [name, set] : fields.extendedStrings) {
    valueOffsets.push_back(set ? static_cast<int>(values.size()) : -1);
    if (set) values += std::string("\x1b[%p1%d q") + '\0';
  }
  std::string names;
  std::vector<int> nameOffsets;
  // Names are stored booleans first, then strings, and each offset counts from the start of the
  // names table.
  for (const std::string& name : fields.extendedBooleans) {
    nameOffsets.push_back(static_cast<int>(names.size()));
    names += name + '\0';
  }
  for (const auto& [name, set] : fields.extendedStrings) {
    nameOffsets.push_back(static_cast<int>(names.size()));
    names += name + '\0';
  }
  // The extended header holds the counts of booleans, numbers (none) and strings, then the number
  // of offsets (one per string value plus one per name), then the bytes of values and names
  // together. For {"XT"} and {{"Ss", true}} it is 1, 0, 1, 3, 16: a 10-byte value plus "XT" and
  // "Ss" with their NULs.
  out.Short(booleans);
  out.Short(0);
  out.Short(strings);
  out.Short(strings + booleans + strings);
  out.Short(static_cast<int>(values.size() + names.size()));
  // Every extended boolean given is written as true.
  for (int i = 0; i < booleans; ++i) out.bytes.push_back(1);
  out.Even();
  for (const int at : valueOffsets) out.Short(at);
  for (const int at : nameOffsets) out.Short(at);
  out.bytes.insert(out.bytes.end(), values.begin(), values.end());
  out.bytes.insert(out.bytes.end(), names.begin(), names.end());
  return out.bytes;
}

// Fifteen numbers, all absent except the first and the colour count at index 13.
std::vector<int> NumbersWithColours(int colours) {
  std::vector<int> numbers(15, -1);
  numbers[0] = 80;  // cols
  numbers[13] = colours;
  return numbers;
}

std::vector<std::uint8_t> ColourEntry(bool wide, const std::string& names, int booleans,
                                      const std::vector<int>& numbers) {
  EntryFields fields;
  fields.wide = wide;
  fields.names = names;
  fields.booleanCount = booleans;
  fields.numbers = numbers;
  return Compile(fields);
}

TEST(Environment, TerminfoColours) {
  // The count is read from index 13 in plain and wide entries; the wide one holds a value above 16
  // bits.
  EXPECT_EQ(TerminfoColours(ColourEntry(false, "xterm|xterm", 38, NumbersWithColours(8))), 8);
  // The odd boolean count makes the reader skip the pad byte before the numbers.
  EXPECT_EQ(TerminfoColours(ColourEntry(false, "x|odd names", 37, NumbersWithColours(16))), 16);
  EXPECT_EQ(TerminfoColours(ColourEntry(true, "xterm-direct", 38, NumbersWithColours(0x1000000))),
            0x1000000);
  // A stored -1 means there is no colour count.
  EXPECT_EQ(TerminfoColours(ColourEntry(false, "vt100", 10, NumbersWithColours(-1))),
            std::nullopt);
  // With only five numbers, index 13 does not exist.
  EXPECT_EQ(TerminfoColours(ColourEntry(false, "short", 2, std::vector<int>(5, 1))), std::nullopt);
  auto truncated = ColourEntry(false, "xterm", 38, NumbersWithColours(8));
  // Without strings the entry ends with its 15 numbers, so dropping 6 bytes removes the last
  // three, index 13 among them.
  truncated.resize(truncated.size() - 6);
  EXPECT_EQ(TerminfoColours(truncated), std::nullopt);
  auto badMagic = ColourEntry(false, "xterm", 38, NumbersWithColours(8));
  // A wrong magic rejects the whole entry.
  badMagic[0] = 0x55;
  EXPECT_EQ(TerminfoColours(badMagic), std::nullopt);
  EXPECT_EQ(TerminfoColours({}), std::nullopt);
}

// hs is boolean 9, tsl string 135 of term(5)'s order.
EntryFields StatusLineEntry() {
  EntryFields fields;
  fields.booleanCount = 38;
  fields.booleansSet = {9};
  fields.numbers = NumbersWithColours(8);
  // 200 strings, so index 135 lies inside the table.
  fields.stringCount = 200;
  fields.stringsSet = {135};
  return fields;
}

EntryFields ExtendedEntry(bool wide, std::vector<std::string> booleans,
                        std::vector<std::pair<std::string, bool>> strings) {
  EntryFields fields;
  fields.wide = wide;
  fields.booleanCount = 38;
  fields.numbers = NumbersWithColours(256);
  fields.stringCount = 40;
  // Two standard strings, so the extended part follows a non-empty string table.
  fields.stringsSet = {1, 5};
  fields.extendedBooleans = std::move(booleans);
  fields.extendedStrings = std::move(strings);
  return fields;
}

TEST(Environment, TitleAndCursorShapeOnlyWhereTheTerminalHasThem) {
  struct FeatureCase {
    const char* term;
    std::vector<std::uint8_t> entry;
    TerminalFeatures features;  // title, title stack, cursor shape
  };
  // Cutting 3 bytes removes exactly the last name, "Ss" and its NUL, leaving the extended part
  // shorter than its header says.
  auto truncatedExtended = Compile(ExtendedEntry(false, {"XT"}, {{"Ss", true}}));
  truncatedExtended.resize(truncatedExtended.size() - 3);
  // Known TERM families decide whatever the entry says, with screen getting only the title. For
  // the others the entry decides: kitty's TS without XT still gives the title, but an absent Ss
  // gives no cursor shape. A damaged extended part yields nothing, not even XT's title.
  const FeatureCase cases[] = {
      // Known families, whatever the entry says.
      {"xterm-256color", {}, {true, true, true}},
      {"xterm", Compile(StatusLineEntry()), {true, true, true}},
      {"tmux-256color", {}, {true, true, true}},
      {"screen-256color", {}, {true, false, false}},
      // Others by their entry: xterm's title (XT) or a status line, and Ss for the cursor.
      {"foot", Compile(ExtendedEntry(false, {"AX", "XT"}, {{"Se", true}, {"Ss", true}})),
       {true, false, true}},
      {"foot", Compile(ExtendedEntry(true, {"XT"}, {{"Ss", true}})), {true, false, true}},
      {"kitty", Compile(ExtendedEntry(false, {}, {{"TS", true}, {"Ss", false}})),
       {true, false, false}},
      {"statusline", Compile(StatusLineEntry()), {true, false, false}},
      {"odd", truncatedExtended, {false, false, false}},
      // The Linux console and real VT terminals have none of them.
      {"linux", ColourEntry(false, "linux", 38, NumbersWithColours(8)), {false, false, false}},
      {"vt220", ColourEntry(false, "vt220", 38, NumbersWithColours(-1)), {false, false, false}},
      {"vt100", {}, {false, false, false}},
      {nullptr, {}, {false, false, false}},
  };
  for (const FeatureCase& test : cases) {
    const TerminalFeatures features = FeaturesFor(test.term, test.entry);
    EXPECT_EQ(features, test.features)
        << "TERM " << (test.term ? test.term : "-") << ": title " << features.title << " stack "
        << features.titleStack << " cursor shape " << features.cursorShape;
  }
}

// ncurses' order: $TERMINFO, then ~/.terminfo, then each directory of $TERMINFO_DIRS in its order,
// then the system's; an empty directory (an empty variable, "::") is no directory.
TEST(Environment, TerminfoIsLookedForWhereNcursesLooks) {
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                           "/usr/lib/terminfo", "/usr/share/lib/terminfo"};
  // Appends the system directories after the given ones, since every case ends with them.
  const auto then = [&system](std::vector<std::string> first) {
    first.insert(first.end(), system.begin(), system.end());
    return first;
  };
  struct SearchCase {
    const char* terminfo;
    const char* home;
    const char* terminfoDirs;
    std::vector<std::string> directories;
  };
  // An empty TERMINFO adds nothing, "::" and a trailing ":" add no empty directory, and
  // ~/.terminfo appears only when HOME is set.
  const SearchCase cases[] = {
      {nullptr, nullptr, nullptr, system},
      {"/opt/ti", "/home/u", "/a:/b", then({"/opt/ti", "/home/u/.terminfo", "/a", "/b"})},
      {"", nullptr, "/a::/b:", then({"/a", "/b"})},
      {nullptr, "/root", "", then({"/root/.terminfo"})},
  };
  for (const SearchCase& test : cases) {
    EXPECT_EQ(TerminfoDirectories(test.terminfo, test.home, test.terminfoDirs), test.directories)
        << (test.terminfo ? test.terminfo : "-") << " " << (test.home ? test.home : "-") << " "
        << (test.terminfoDirs ? test.terminfoDirs : "-");
  }
}

// Under its first letter, or that letter's code in hex (macOS and case-insensitive disks); a name
// that would climb out of the directory is looked for nowhere.
TEST(Environment, TerminfoEntryNames) {
  EXPECT_EQ(TerminfoEntryNames("xterm-256color"),
            (std::vector<std::string>{"x/xterm-256color", "78/xterm-256color"}));
  EXPECT_EQ(TerminfoEntryNames("Eterm"), (std::vector<std::string>{"E/Eterm", "45/Eterm"}));
  // A name containing ".." gives no candidates at all.
  EXPECT_TRUE(TerminfoEntryNames("../../etc/passwd").empty());
  // An empty name and a null one both give none.
  EXPECT_TRUE(TerminfoEntryNames("").empty());
  EXPECT_TRUE(TerminfoEntryNames(nullptr).empty());
}

}  // namespace
}  // namespace mirvane::platform::terminal
