#include "tools/core/script_check.h"

#include <cstdio>
#include <optional>

#include "platform/regular_file.h"
#include "platform/text_helpers.h"

namespace torvask {

namespace fs = std::filesystem;

namespace {

// Blanks and control characters off both ends.
std::string Trimmed(std::string_view text) { return std::string(TrimBlanksAndControls(text)); }

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// CR LF, LF and CR end a line; a line end at the very end adds no line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
  return lines;
}

std::string LineNumber(std::size_t index) {
  char text[16];
  std::snprintf(text, sizeof text, "%3.3d", static_cast<int>(10 * index + 10));
  return text;
}

// Removes "{...}"; a "}" before the first "{" (or none at all) takes the
// whole text up to and including that "{" with it. One pass: what is kept
// so far never holds a brace, so the first "{" and "}" of the text left are
// always the next ones from `from` on.
void RemoveComments(std::string& text) {
  std::string kept;
  std::size_t from = 0;
  std::size_t close = text.find('}');
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', from)) {
    if (close != std::string::npos && close < from) close = text.find('}', from);
    if (close != std::string::npos && close > open) {
      kept.append(text, from, open - from);
      from = close + 1;
    } else {
      kept.clear();
      from = open + 1;
    }
  }
  kept.append(text, from, std::string::npos);
  text = std::move(kept);
}

void CollapseBlanks(std::string& text) {
  for (int pass = 0; pass < 5; ++pass) {
    std::string collapsed;
    collapsed.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      collapsed += text[i];
      if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') ++i;
    }
    text = std::move(collapsed);
  }
}

bool IsPlainFileName(const std::string& name) {
  return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

// Replaces include lines by the lines of their files. Every line is looked
// at once, so an include line that cannot be expanded is reported once and
// stays (its check reports it later); a file already on its own include
// chain or nested too deep stays unexpanded. Expansion ends once the script
// is too long to be checked anyway, or when the next file would take the
// script with its includes beyond kMaxScriptBytes. Files are split into
// lines only as far as they are read, so the work stays within the bytes
// read.
class IncludeExpander {
 public:
  IncludeExpander(const fs::path& folder, std::size_t scriptBytes, std::vector<std::string>& messages)
      : folder_(folder),
        budget_(scriptBytes < kMaxScriptBytes ? kMaxScriptBytes - scriptBytes : 0),
        messages_(messages) {}

  std::vector<std::string> Expand(const std::vector<std::string>& lines) {
    std::string script;
    for (const std::string& line : lines) script += line + '\n';
    std::vector<Source> open;
    open.push_back({std::move(script), 0, {}});
    std::vector<std::string> out;
    while (!open.empty() && out.size() < kMaxScriptLines && !overBudget_) {
      Source& source = open.back();
      if (source.next >= source.text.size()) {
        open.pop_back();
        continue;
      }
      std::string line = Trimmed(source.nextLine());
      if (line.rfind('$', 0) == 0) {
        if (std::optional<Source> included = Include(line, open)) {
          open.push_back(std::move(*included));
          continue;
        }
      }
      out.push_back(std::move(line));
    }
    return out;
  }

  // True when an include file would have taken the script beyond its size.
  bool overBudget() const { return overBudget_; }

 private:
  // A script or include file, read up to `next`.
  struct Source {
    std::string text;
    std::size_t next = 0;
    std::string name;  // empty for the script itself

    // CR LF, LF and CR end a line; a line end at the very end adds no line.
    std::string_view nextLine() {
      std::size_t end = text.find_first_of("\r\n", next);
      if (end == std::string::npos) end = text.size();
      const std::string_view line = std::string_view(text).substr(next, end - next);
      const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
      next = end + (crlf ? 2 : 1);
      return line;
    }
  };

  static std::string IncludeName(const std::string& line) {
    const std::size_t close = line.find('$', 1);
    return close == std::string::npos ? std::string() : line.substr(1, close - 1);
  }

  // The file that replaces `line`; none when it stays.
  std::optional<Source> Include(const std::string& line, const std::vector<Source>& open) {
    const std::string name = IncludeName(line);
    if (name.empty()) {
      messages_.push_back("E550 Include file statement incomplete");
      return std::nullopt;
    }
    const fs::path path = folder_ / name;
    if (!IsPlainFileName(name)) {
      messages_.push_back("E500 Include file not found: " + path.string());
      return std::nullopt;
    }
    for (const Source& source : open)
      if (source.name == name) return std::nullopt;
    // The script itself is open too, and has no name.
    if (open.size() > static_cast<std::size_t>(kMaxIncludeDepth) || reads_ >= kMaxIncludeReads)
      return std::nullopt;
    ++reads_;
    RegularFileRead read = ReadRegularFile(path, budget_);
    if (read.status == RegularFileRead::Status::TooLarge) {
      overBudget_ = true;
      return std::nullopt;
    }
    if (!read) {
      messages_.push_back("E500 Include file not found: " + path.string());
      return std::nullopt;
    }
    budget_ -= read.data.size();
    return Source{std::move(read.data), 0, name};
  }

  fs::path folder_;
  std::size_t budget_;  // bytes that include files may still bring
  std::vector<std::string>& messages_;
  int reads_ = 0;
  bool overBudget_ = false;
};

bool HasAny(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (text.find(word) != std::string::npos) return true;
  return false;
}

void CheckStatements(const std::string& line, const std::string& number,
                     std::vector<std::string>& messages) {
  std::string statement = line.size() > 5 ? line.substr(5, 255) : std::string();
  const std::string upper = Upper(statement);
  if (HasAny(upper, {"ONALTITUDE", "ONSPEED", "ONTRACK", "ONVRATE"}) &&
      !HasAny(upper, {"ONFLIGHT", "ONMODES", "ONREG", "ONAREA", "ONGATE", "ONNOPOS", "ONRANGE"})) {
    messages.push_back("\"" + upper + "\"");
    messages.push_back("E300 Unspecified statement in line " + number);
  }
  while (!statement.empty()) {
    const std::string saved = statement;
    int code = 0;
    std::array<std::string, 8> arguments;
    if (ParseStatement(statement, code, arguments) < 0) {
      messages.push_back("\"" + saved + "\"");
      messages.push_back("E100 Unknown statement in line " + number);
      continue;
    }
    if (code < 1000) continue;
    const int needed = code % 10;
    for (int i = 0; i < needed && i < 8; ++i) {
      if (!arguments[static_cast<std::size_t>(i)].empty()) continue;
      messages.push_back("\"" + saved + "\"");
      messages.push_back("E200 Argument missing in line " + number);
      break;
    }
  }
}

}  // namespace

std::string NextWord(std::string& text) {
  const std::size_t blank = text.find(' ');
  const std::string word = Trimmed(std::string_view(text).substr(0, blank));
  text = blank == std::string::npos ? std::string() : Trimmed(std::string_view(text).substr(blank + 1));
  return word;
}

std::string NextQuoted(std::string& text) {
  const std::size_t open = text.find('"');
  const std::string_view rest =
      open == std::string::npos ? std::string_view(text) : std::string_view(text).substr(open + 1);
  const std::size_t close = rest.find('"');
  if (close == std::string_view::npos) {
    text = Trimmed(rest);
    return {};
  }
  const std::string argument = Trimmed(rest.substr(0, close));
  text = Trimmed(rest.substr(close + 1));
  return argument;
}

int ParseStatement(std::string& statement, int& code, std::array<std::string, 8>& arguments) {
  for (std::string& argument : arguments) argument.clear();
  code = 0;
  const std::string word = Upper(NextWord(statement));
  for (const ScriptKeyword& keyword : kScriptKeywords)
    if (word == keyword.word) code = keyword.code;
  const int result = code != 0 ? code : kUnknownStatement;
  const int n = code % 10;
  const bool condition = code > 0 && code < 1000;
  auto next = [&](std::size_t i) {
    arguments[i] = condition ? NextWord(statement) : NextQuoted(statement);
  };
  for (int i = 0; i < n && i < 5; ++i) next(static_cast<std::size_t>(i));
  if (n >= 6) {
    next(5);
    if (condition) {
      next(6);
      next(7);
    }
  }
  return result;
}

ScriptCheck CompileScript(std::string_view script, const fs::path& scriptsFolder) {
  ScriptCheck check;
  std::string text = Trimmed(script);
  RemoveComments(text);
  CollapseBlanks(text);
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(Trimmed(text))) {
    std::string kept = Trimmed(line);
    if (!kept.empty()) lines.push_back(std::move(kept));
  }
  IncludeExpander expander(scriptsFolder, script.size(), check.messages);
  lines = expander.Expand(lines);
  if (lines.size() >= kMaxScriptLines || expander.overBudget()) {
    check.messages.push_back("E900 Too many statements in file");
    check.text = text;
    return check;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string numbered = " " + LineNumber(k) + " " + lines[k];
    CheckStatements(numbered, LineNumber(k), check.messages);
    check.text += numbered;
    if (k + 1 < lines.size()) check.text += '\n';
  }
  return check;
}

}  // namespace torvask
