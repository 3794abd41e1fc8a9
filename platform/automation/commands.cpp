/*
 * Splits a line on whitespace, looks its first word up in the handler map and returns that
 * handler's answer; the helpers start a success object or finish an error.
 */
#include "platform/automation/commands.h"

#include <sstream>

namespace rs {

void CommandTable::Add(const std::string& name, CommandHandler handler) { handlers_[name] = std::move(handler); }

std::string CommandTable::Execute(const std::string& line) const {
    std::istringstream s(line);
    std::vector<std::string> words;
    std::string w;
    while (s >> w) words.push_back(w);
    if (words.empty() || words[0][0] == '#') return {};
    auto it = handlers_.find(words[0]);
    // A name stored with an empty std::function counts as unknown too, since calling one would
    // throw.
    if (it == handlers_.end() || !it->second) return CommandError(words[0], "unknown command '" + words[0] + "'");
    return it->second(CommandLine{words, line});
}

JsonObject CommandOk(const std::string& name) { return JsonObject().Bool("ok", true).Str("command", name); }

std::string CommandError(const std::string& name, const std::string& message) {
    return JsonObject().Bool("ok", false).Str("command", name).Str("error", message).str();
}

}  // namespace rs
