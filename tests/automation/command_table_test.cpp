// The protocol's command table: lines reach the handler named by their first word, with their
// words and their whole text; what no handler answers gets an error, and the run goes on.
#include <gtest/gtest.h>

#include <limits>

#include "platform/automation/commands.h"

using namespace rs;

TEST(CommandTable, LinesReachTheirHandlerAndEverythingElseGetsAnAnswerOrNothing) {
    CommandTable table;
    std::string seenText;
    size_t seenWords = 0;
    table.Add("echo", [&](const CommandLine& l) {
        seenText = l.text;
        seenWords = l.words.size();
        return CommandOk(l.words[0]).Str("last", l.words.back()).str();
    });
    table.Add("probe", [](const CommandLine& l) { return CommandOk(l.words[0]).Int("v", 1).str(); });
    table.Add("probe", [](const CommandLine& l) { return CommandOk(l.words[0]).Int("v", 2).str(); });

    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"", ""},
        {"   \t ", ""},
        {"# a comment", ""},
        {"  #indented comment", ""},
        {"echo a  \"b\"", R"({"ok":true,"command":"echo","last":"\"b\""})"},
        {"probe", R"({"ok":true,"command":"probe","v":2})"},  // the later handler replaced the first
        {"fly away", R"({"ok":false,"command":"fly","error":"unknown command 'fly'"})"},
        {"Echo x", R"({"ok":false,"command":"Echo","error":"unknown command 'Echo'"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.answer, table.Execute(c.line)) << "[" << c.line << "]";
    table.Execute("echo one  two   three");
    EXPECT_EQ("echo one  two   three", seenText) << "values with spaces need the text as written";
    EXPECT_EQ(4u, seenWords);
}

TEST(CommandTable, AnswersAreOneLineOfJsonWhateverTheTextHolds) {
    EXPECT_EQ(R"({"ok":false,"command":"x","error":"a \"quoted\"\nline\\\u0001"})",
              CommandError("x", "a \"quoted\"\nline\\\x01"));
    EXPECT_EQ("[1.5,-0,null]", JsonVec3({1.5f, -0.0f, std::numeric_limits<float>::infinity()}));
}
