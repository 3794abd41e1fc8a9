#pragma once
// The automation protocol's command table (docs/automation.md): each command is a name and a
// handler that answers its line with one line of JSON. The host adds the generic commands and
// each scene's content adds its own probes; the table itself knows none of them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/automation/json.h"

namespace rs {

// One command line: its words (words[0] names the command) and the whole text, for values
// that hold spaces.
struct CommandLine {
    const std::vector<std::string>& words;
    const std::string& text;
};

// Answers one line. Every answer carries "ok" and "command" (CommandOk, CommandError).
using CommandHandler = std::function<std::string(const CommandLine& line)>;

class CommandTable {
public:
    // Adds the command `name`, replacing any of that name.
    void Add(const std::string& name, CommandHandler handler);
    bool Has(const std::string& name) const { return handlers_.count(name) > 0; }
    // Answers `line`: nothing for a blank line or a comment ('#'), an error for a command
    // nobody added.
    std::string Execute(const std::string& line) const;

private:
    std::map<std::string, CommandHandler> handlers_;
};

// The start of a successful answer: {"ok":true,"command":NAME, ...}.
JsonObject CommandOk(const std::string& name);
// A failed answer with one clear sentence: {"ok":false,"command":NAME,"error":MESSAGE}.
std::string CommandError(const std::string& name, const std::string& message);

}  // namespace rs
