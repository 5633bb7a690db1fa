// Tab completion worked out from the subcommand table (see completion.h).
#include "cli/completion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/memory_file.h"
#include "cli/memory_version.h"
#include "cli/messages.h"
#include "cli/ports.h"
#include "cli/subcommand.h"
#include "pc/dos.h"
#include "radio/link.h"

namespace cli {

namespace {

// An option of a subcommand as its synopsis and help spell it: "--by" with the value
// "frequency|label", "--json" with none.
struct OptionSpec {
  std::string name;
  std::string value;
};

struct Grammar {
  std::vector<OptionSpec> options;
  std::vector<std::string> operands;  // FILE, A, SOURCE, IN.csv, CHANNELS ...
  std::vector<bool> versioned;        // whether the operand may be FILE@VERSION
};

bool IsWord(const std::string& token) { return token != "[" && token != "]"; }

std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) tokens.push_back(word);
    word.clear();
  };
  for (char c : text) {
    if (c == '[' || c == ']') {
      flush();
      tokens.push_back(std::string(1, c));
    } else if (c == ' ' || c == ',' || c == '\n') {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return tokens;
}

void AddOption(Grammar& g, const std::string& name, const std::string& value) {
  for (OptionSpec& o : g.options) {
    if (o.name == name) {
      if (o.value.empty()) o.value = value;
      return;
    }
  }
  g.options.push_back({name, value});
}

// The synopsis, "[--port PORT] [--verify] [FILE[@VERSION]]": an option's value is the
// word after it within the same brackets; the other words are the operands in order.
// Then the option lines of the help ("  -o, --output OUT.csv  ..."), which name the long
// forms the synopsis leaves out.
Grammar GrammarOf(const Subcommand& c) {
  Grammar g;
  std::vector<std::string> t = Tokens(c.synopsis);
  for (size_t i = 0; i < t.size(); ++i) {
    if (!IsWord(t[i])) continue;
    if (t[i][0] == '-') {
      bool valued = i + 1 < t.size() && IsWord(t[i + 1]) && t[i + 1][0] != '-';
      std::string value = valued ? t[i + 1] : "";
      size_t start = 0;
      for (size_t bar = t[i].find('|'); start != std::string::npos; bar = t[i].find('|', start)) {
        AddOption(g, t[i].substr(start, bar == std::string::npos ? bar : bar - start), value);
        start = bar == std::string::npos ? bar : bar + 1;
      }
      if (valued) ++i;
    } else if (t[i][0] == '@') {
      if (!g.versioned.empty()) g.versioned.back() = true;
    } else {
      g.operands.push_back(t[i]);
      g.versioned.push_back(false);
    }
  }
  std::string details = c.details;
  for (size_t at = 0; at < details.size();) {
    size_t end = details.find('\n', at);
    if (end == std::string::npos) end = details.size();
    std::string line = details.substr(at, end - at);
    at = end + 1;
    if (line.rfind("  -", 0) != 0) continue;
    line = line.substr(2, line.find("  ", 2) - 2);  // up to the column of its meaning
    std::vector<std::string> words = Tokens(line);
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i][0] != '-') continue;
      bool valued = i + 1 < words.size() && words[i + 1][0] != '-';
      AddOption(g, words[i], valued ? words[i + 1] : "");
    }
  }
  // A short option and its long form take the same value ("-o, --output OUT.csv").
  for (OptionSpec& o : g.options) {
    if (!o.value.empty() || o.name.size() != 2) continue;
    for (const OptionSpec& other : g.options) {
      if (other.name.size() > 2 && other.name[2] == o.name[1]) o.value = other.value;
    }
  }
  return g;
}

bool BeginsWith(const std::string& word, const std::string& start, bool anyCase = false) {
  if (word.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    char a = word[i], b = start[i];
    if (anyCase) {
      a = char(std::toupper(static_cast<unsigned char>(a)));
      b = char(std::toupper(static_cast<unsigned char>(b)));
    }
    if (a != b) return false;
  }
  return true;
}

void Offer(Completion& out, const std::string& cur, const std::string& word,
           const std::string& description = "", bool anyCase = false) {
  if (BeginsWith(word, cur, anyCase)) out.candidates.push_back({word, Printable(description)});
}

// The memories of the data folder, by the names the companion takes, in order.
void OfferMemories(Completion& out, const std::string& cur) {
  std::vector<std::string> names;
  pc::DosFindData found;
  for (int r = pc::DosFindFirst("C:\\*.DAT", 0, found); r == 0; r = pc::DosFindNext(found)) {
    std::string name = found.name;
    name = name.substr(0, name.find('.'));
    bool ascii = std::all_of(name.begin(), name.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {  // the name as on disk, in UTF-8, which the companion takes too
      const std::string& host = found.matches[found.next - 1].host;
      name = host.substr(0, host.rfind('.'));
    }
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) Offer(out, cur, name, "memory", true);
}

// FILE@1, FILE@2 ... newest first, for the FILE the word names ("" the current memory).
void OfferVersions(Completion& out, const std::string& file, const std::string& prefix,
                   const std::string& cur) {
  try {
    MemoryFile memory = ResolveMemory(file);
    std::vector<host::HistoryVersion> versions = History().Versions(HistoryName(memory));
    for (size_t i = versions.size(); i-- > 0;) {
      const pc::LocalTime& t = versions[i].kept;
      char kept[40];
      std::snprintf(kept, sizeof kept, "kept %04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                    t.hour, t.minute, t.second);
      Offer(out, cur, prefix + std::to_string(versions.size() - i), kept);
    }
  } catch (const Failure&) {  // no such memory or no history: nothing to offer
  } catch (const UsageError&) {
  }
}

void OfferPorts(Completion& out, const std::string& cur) {
  Offer(out, cur, "COM1", "the port COM1 is set to", true);
  Offer(out, cur, "COM2", "the port COM2 is set to", true);
  for (const PortEntry& p : FindPorts(SearchedPortRoots())) {
    std::string adapter = AdapterText(p);
    Offer(out, cur, p.path, adapter.empty() ? p.kind + " port" : adapter);
  }
}

// The values of an option or an operand, by what its placeholder says it is.
void OfferValues(Completion& out, const std::string& option, const std::string& placeholder,
                 bool versioned, const std::string& cur, const std::string& firstOperand) {
  if (placeholder.find('|') != std::string::npos) {
    size_t start = 0;
    for (size_t bar = placeholder.find('|'); start != std::string::npos;
         bar = placeholder.find('|', start)) {
      Offer(out, cur, placeholder.substr(start, bar == std::string::npos ? bar : bar - start));
      start = bar == std::string::npos ? bar : bar + 1;
    }
  } else if (option == "--baud") {
    for (uint8_t code = 0; int32_t baud = zq::BaudOfCode(code); ++code) {
      Offer(out, cur, std::to_string(baud), "baud");
    }
  } else if (placeholder == "PORT") {
    OfferPorts(out, cur);
  } else if (placeholder == "VERSION") {
    OfferVersions(out, firstOperand, "", cur);
  } else if (placeholder.find(".csv") != std::string::npos) {
    out.files = true;
  } else if (placeholder == "FILE" || placeholder == "SOURCE" || placeholder.size() == 1) {
    size_t at = cur.find('@');
    if (versioned && at != std::string::npos) {
      OfferVersions(out, cur.substr(0, at), cur.substr(0, at + 1), cur);
      return;
    }
    if (placeholder.size() == 1 && placeholder != "A" && placeholder != "B") return;  // N
    OfferMemories(out, cur);
    out.files = true;
  }
}

}  // namespace

Completion Complete(const std::vector<std::string>& words) {
  Completion out;
  std::string cur = words.empty() ? "" : words.back();
  const Subcommand* c = words.size() > 1 ? FindSubcommand(words[0]) : nullptr;
  if (words.size() <= 1) {
    for (const Subcommand& s : Subcommands()) Offer(out, cur, s.name, s.summary);
    Offer(out, cur, "--help", "show the help");
    Offer(out, cur, "--version", "show the version");
    return out;
  }
  if (!c) return out;
  if (std::string(c->name) == "help") {
    if (words.size() == 2) {
      for (const Subcommand& s : Subcommands()) Offer(out, cur, s.name, s.summary);
    }
    return out;
  }
  Grammar g = GrammarOf(*c);
  auto find = [&](const std::string& name) -> const OptionSpec* {
    for (const OptionSpec& o : g.options) {
      if (o.name == name) return &o;
    }
    return nullptr;
  };
  // The words before the current one: options, their values and the operands so far.
  std::vector<std::string> operands;
  bool dashes = false;
  const OptionSpec* pending = nullptr;
  for (size_t i = 1; i + 1 < words.size(); ++i) {
    const std::string& w = words[i];
    if (pending) {
      pending = nullptr;
    } else if (!dashes && w == "--") {
      dashes = true;
    } else if (!dashes && w.size() > 1 && w[0] == '-') {
      const OptionSpec* o = find(w);
      if (o && !o->value.empty()) pending = o;
    } else {
      operands.push_back(w);
    }
  }
  std::string first = operands.empty() ? "" : operands[0];
  if (pending) {
    OfferValues(out, pending->name, pending->value, false, cur, first);
    return out;
  }
  size_t equals = cur.find('=');
  if (!dashes && cur.rfind("--", 0) == 0 && equals != std::string::npos) {
    const OptionSpec* o = find(cur.substr(0, equals));
    if (o && !o->value.empty()) {
      Completion values;
      OfferValues(values, o->name, o->value, false, cur.substr(equals + 1), first);
      for (const Candidate& v : values.candidates) {
        out.candidates.push_back({cur.substr(0, equals + 1) + v.word, v.description});
      }
      out.files = values.files;
    }
    return out;
  }
  if (!dashes && !cur.empty() && cur[0] == '-') {
    for (const OptionSpec& o : g.options) Offer(out, cur, o.name, o.value);
    Offer(out, cur, "--help", "show the help");
    return out;
  }
  size_t k = operands.size();
  if (k < g.operands.size()) {
    OfferValues(out, "", g.operands[k], g.versioned[k], cur, first);
  }
  return out;
}

int PrintCompletion(const std::vector<std::string>& words) {
  Completion c = Complete(words);
  std::string text;
  for (const Candidate& candidate : c.candidates) {
    // A word with a control character in it would reach the command line raw, and one
    // with a newline or a tab could not be told from the next.
    if (std::any_of(candidate.word.begin(), candidate.word.end(),
                    [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; })) {
      continue;
    }
    text += candidate.word;
    if (!candidate.description.empty()) text += "\t" + candidate.description;
    text += "\n";
  }
  if (c.files) text += ":files\n";
  WriteOut(text);
  return 0;
}

}  // namespace cli
