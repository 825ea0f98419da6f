#include "platform/terminal/capabilities.h"

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mirvane::platform::terminal {
namespace {

bool IsSetAndNotEmpty(const char* value) { return value != nullptr && *value != '\0'; }

bool ContainsUtf8(std::string_view text) {
  std::string lower;
  for (const char c : text) {
    if (c != '-') lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return lower.find("utf8") != std::string::npos;
}

int ReadShort(std::span<const std::uint8_t> bytes, std::size_t at) {
  const int value = bytes[at] | (bytes[at + 1] << 8);
  return value >= 0x8000 ? value - 0x10000 : value;
}

long ReadInt(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = value << 8 | bytes[at + i];  // little-endian
  return static_cast<std::int32_t>(value);
}

// term(5): a header of six 16-bit numbers (magic, then the sizes of the names, booleans, numbers,
// string offsets and string table), the names, the booleans, a pad byte to an even offset, the
// numbers, the string offsets and the string table. Magic 0432 has 16-bit numbers, 01036 32-bit
// ones. ncurses may add an extended part after it, on an even offset: a header of five 16-bit
// numbers (the counts of booleans, numbers and strings, of string table items and the table's size
// in bytes), the booleans, a pad byte, the numbers, the offsets of the string values and then of
// the names, and a table of the values followed by the names (booleans, numbers, strings).
class TerminfoReader {
 public:
  explicit TerminfoReader(std::span<const std::uint8_t> entry) : entry_(entry) {
    if (entry.size() < kHeaderSize) return;
    const int magic = ReadShort(entry, 0);
    if (magic != kLegacyMagic && magic != kWideMagic) return;
    numberSize_ = magic == kWideMagic ? 4 : 2;
    const int namesSize = ReadShort(entry, 2);
    booleanCount_ = ReadShort(entry, 4);
    numberCount_ = ReadShort(entry, 6);
    stringCount_ = ReadShort(entry, 8);
    const int tableSize = ReadShort(entry, 10);
    if (namesSize < 0 || booleanCount_ < 0 || numberCount_ < 0 || stringCount_ < 0 ||
        tableSize < 0) {
      return;
    }
    booleansAt_ = kHeaderSize + static_cast<std::size_t>(namesSize);
    numbersAt_ = Even(booleansAt_ + static_cast<std::size_t>(booleanCount_));
    stringsAt_ = numbersAt_ + static_cast<std::size_t>(numberCount_) * numberSize_;
    tableAt_ = stringsAt_ + static_cast<std::size_t>(stringCount_) * 2;
    end_ = tableAt_ + static_cast<std::size_t>(tableSize);
    valid_ = true;
  }

  bool Boolean(int index) const {
    const std::size_t at = booleansAt_ + static_cast<std::size_t>(index);
    return valid_ && index < booleanCount_ && at < entry_.size() && entry_[at] == 1;
  }

  std::optional<long> Number(int index) const {
    const std::size_t at = numbersAt_ + static_cast<std::size_t>(index) * numberSize_;
    if (!valid_ || index >= numberCount_ || at + numberSize_ > entry_.size()) return std::nullopt;
    const long value = numberSize_ == 4 ? ReadInt(entry_, at) : ReadShort(entry_, at);
    if (value < 0) return std::nullopt;  // absent or cancelled
    return value;
  }

  bool HasString(int index) const {
    const std::size_t at = stringsAt_ + static_cast<std::size_t>(index) * 2;
    return valid_ && index < stringCount_ && at + 2 <= entry_.size() && ReadShort(entry_, at) >= 0;
  }

  // The names of the extended capabilities that are set: booleans that are true, strings with a
  // value.
  std::vector<std::string> ExtendedNamesSet() const {
    std::vector<std::string> set;
    const std::size_t headerAt = Even(end_);
    if (!valid_ || headerAt + kExtendedHeaderSize > entry_.size()) return set;
    const int booleans = ReadShort(entry_, headerAt);
    const int numbers = ReadShort(entry_, headerAt + 2);
    const int strings = ReadShort(entry_, headerAt + 4);
    const int items = ReadShort(entry_, headerAt + 6);
    const int tableSize = ReadShort(entry_, headerAt + 8);
    if (booleans < 0 || numbers < 0 || strings < 0 || tableSize < 0 ||
        items != strings + booleans + numbers + strings) {
      return set;
    }
    const std::size_t booleansAt = headerAt + kExtendedHeaderSize;
    const std::size_t numbersAt = Even(booleansAt + static_cast<std::size_t>(booleans));
    const std::size_t offsetsAt = numbersAt + static_cast<std::size_t>(numbers) * numberSize_;
    const std::size_t tableAt = offsetsAt + static_cast<std::size_t>(items) * 2;
    if (tableAt + static_cast<std::size_t>(tableSize) > entry_.size()) return set;
    const std::vector<std::string_view> names = LastStrings(
        entry_.subspan(tableAt, static_cast<std::size_t>(tableSize)),
        static_cast<std::size_t>(booleans + numbers + strings));
    if (names.empty()) return set;
    for (std::size_t i = 0; i < static_cast<std::size_t>(booleans); ++i) {
      if (entry_[booleansAt + i] == 1) set.emplace_back(names[i]);
    }
    const auto firstString = static_cast<std::size_t>(booleans + numbers);
    for (std::size_t i = 0; i < static_cast<std::size_t>(strings); ++i) {
      if (ReadShort(entry_, offsetsAt + i * 2) >= 0) set.emplace_back(names[firstString + i]);
    }
    return set;
  }

 private:
  static constexpr int kLegacyMagic = 0432;
  static constexpr int kWideMagic = 01036;
  static constexpr std::size_t kHeaderSize = 12;
  static constexpr std::size_t kExtendedHeaderSize = 10;

  static std::size_t Even(std::size_t at) { return at + at % 2; }

  // The last count NUL-terminated strings of a table; none when it does not end with that many.
  static std::vector<std::string_view> LastStrings(std::span<const std::uint8_t> table,
                                                   std::size_t count) {
    if (table.empty() || table.back() != 0) return {};
    std::vector<std::string_view> strings(count);
    std::size_t end = table.size() - 1;  // the NUL that ends the last string
    for (std::size_t i = count; i-- > 0;) {
      std::size_t start = end;
      while (start > 0 && table[start - 1] != 0) --start;
      if (start == 0 && i > 0) return {};
      strings[i] = {reinterpret_cast<const char*>(table.data()) + start, end - start};
      if (start == 0) break;
      end = start - 1;
    }
    return strings;
  }

  std::span<const std::uint8_t> entry_;
  bool valid_ = false;
  std::size_t numberSize_ = 2;
  int booleanCount_ = 0;
  int numberCount_ = 0;
  int stringCount_ = 0;
  std::size_t booleansAt_ = 0;
  std::size_t numbersAt_ = 0;
  std::size_t stringsAt_ = 0;
  std::size_t tableAt_ = 0;
  std::size_t end_ = 0;
};

// Capability indexes of term(5)'s standard order.
constexpr int kHasStatusLine = 9;    // hs
constexpr int kColours = 13;         // colors
constexpr int kToStatusLine = 135;   // tsl

// TERM names a member of a family: the family's own name, or it followed by "-" or ".".
bool InFamily(std::string_view term, std::string_view family) {
  if (term.substr(0, family.size()) != family) return false;
  return term.size() == family.size() || term[family.size()] == '-' || term[family.size()] == '.';
}

bool InFamilies(const char* term, std::initializer_list<std::string_view> families) {
  if (term == nullptr) return false;
  for (const std::string_view family : families) {
    if (InFamily(term, family)) return true;
  }
  return false;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& each : names) {
    if (each == name) return true;
  }
  return false;
}

}  // namespace

bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (IsSetAndNotEmpty(value)) return ContainsUtf8(value);
  }
  return false;
}

bool TermIsPlain(const char* term) {
  return !IsSetAndNotEmpty(term) || std::string_view(term) == "dumb";
}

std::optional<int> TerminfoColours(std::span<const std::uint8_t> entry) {
  const auto colours = TerminfoReader(entry).Number(kColours);
  if (!colours) return std::nullopt;
  return static_cast<int>(*colours);
}

ColourMode ColourModeFor(const char* noColor, const char* colorTerm, const char* term,
                         std::optional<int> terminfoColours, bool terminfoFound) {
  if (IsSetAndNotEmpty(noColor)) return ColourMode::None;
  if (IsSetAndNotEmpty(colorTerm) || !terminfoFound) return ColourMode::Sixteen;
  const int colours = terminfoColours.value_or(0);
  if (colours >= 16) return ColourMode::Sixteen;
  // The xterm family, screen and tmux all show the bright colours (SGR 90-107), also where their
  // entry says 8.
  if (colours >= 8) {
    return InFamilies(term, {"xterm", "screen", "tmux"}) ? ColourMode::Sixteen : ColourMode::Eight;
  }
  return ColourMode::None;
}

TerminalFeatures FeaturesFor(const char* term, std::span<const std::uint8_t> entry) {
  const TerminfoReader reader(entry);
  const std::vector<std::string> extended = reader.ExtendedNamesSet();
  // xterm and tmux have all three whatever their entries say; GNU screen takes xterm's title.
  const bool xtermLike = InFamilies(term, {"xterm", "tmux"});
  TerminalFeatures features;
  features.title = xtermLike || InFamilies(term, {"screen"}) ||
                   (reader.Boolean(kHasStatusLine) && reader.HasString(kToStatusLine)) ||
                   Contains(extended, "XT") || Contains(extended, "TS");
  features.titleStack = xtermLike;
  features.cursorShape = xtermLike || Contains(extended, "Ss");
  return features;
}

std::vector<std::string> TerminfoDirectories(const char* terminfo, const char* home,
                                             const char* terminfoDirs) {
  std::vector<std::string> directories;
  if (terminfo != nullptr) directories.emplace_back(terminfo);
  if (home != nullptr) directories.push_back(std::string(home) + "/.terminfo");
  if (terminfoDirs != nullptr) {
    std::string_view rest = terminfoDirs;
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      directories.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                             "/usr/lib/terminfo", "/usr/share/lib/terminfo"}) {
    directories.emplace_back(system);
  }
  std::erase(directories, std::string());
  return directories;
}

std::vector<std::string> TerminfoEntryNames(const char* term) {
  if (!IsSetAndNotEmpty(term)) return {};
  const std::string name = term;
  if (name.find('/') != std::string::npos) return {};
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  return {std::string(1, name[0]) + "/" + name, std::string(hex) + "/" + name};
}

}  // namespace mirvane::platform::terminal
