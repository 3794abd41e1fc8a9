#include "station_fixture.h"
#include "core/pref_keys.h"
#include "platform/loop/scene.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/utf8.h"

TEST_F(StationE2E, BadCommandsAnswerAnErrorAndTheRunGoesOn) {
    StartStation();
    const char* bad[] = {"fly away",  "frames",          "frames -3",        "frames x",
                         "seconds nan", "key f sideways", "key ?? down",      "click NoSuchThing",
                         "hold FullButton", "aim",        "store get",        "store set K double 1",
                         "store set K int 1.5", "objects", "screenshot /tmp/x.png", "load 9"};
    for (const char* line : bad) {
        Json j = Json::Parse(Raw(line));
        EXPECT_FALSE(j["ok"].b) << line;
        EXPECT_FALSE(j["error"].s.empty()) << line;
    }
    Json s = Cmd("state");
    EXPECT_TRUE(s["station"].b);
    EXPECT_TRUE(Raw("").empty());
    EXPECT_TRUE(Raw("# a comment").empty());
}

TEST_F(StationE2E, StoreCommandsRoundTripEveryType) {
    StartStation();
    EXPECT_EQ(7, Cmd("store set A int 7")["value"].i());
    EXPECT_FLOAT_EQ(2.5f, static_cast<float>(Cmd("store set B float 2.5")["value"].n));
    EXPECT_EQ("my station \"one\"", Cmd("store set C string my station \"one\"")["value"].s);
    Json c = Cmd("store get C");
    EXPECT_EQ("string", c["type"].s);
    EXPECT_EQ("my station \"one\"", c["value"].s);
    EXPECT_FALSE(Cmd("store get Missing")["exists"].b);
}

TEST_F(StationE2E, ItemsListsTheInteractableThings) {
    StartStation();
    Json items = Cmd("items")["items"];
    std::map<std::string, int> kinds;
    for (auto& i : items.a) kinds[i["kind"].s]++;
    EXPECT_EQ(1, kinds["GASPUMP"]);
    EXPECT_EQ(1, kinds["DOOR"]);
    EXPECT_EQ(5, kinds["TRASH"]);
}

// Every answer is one JSON object in valid UTF-8 that names its command, whatever bytes came in.
TEST_F(StationE2E, EveryAnswerIsValidJsonNamingItsCommand) {
    StartStation();
    struct Case {
        std::string line, command;
    };
    for (const Case& c : std::vector<Case>{{"fly\xFF\xFE away", "fly\xEF\xBF\xBD\xEF\xBF\xBD"},
                                           {"click Caf\xC3", "click"},
                                           {"store set Name string caf\xE9 \xC0\xAF", "store"},
                                           {"store get Name", "store"},
                                           {"store get Missing", "store"},
                                           {"store set N int 3", "store"},
                                           {"aim \xED\xA0\x80", "aim"},
                                           {"state", "state"}}) {
        std::string answer = Raw(c.line);
        EXPECT_EQ(rs::SanitizeUtf8(answer), answer) << "not UTF-8: " << c.command;
        Json j;
        ASSERT_NO_THROW(j = Json::Parse(answer)) << answer;
        EXPECT_EQ(c.command, j["command"].s) << answer;
    }
    EXPECT_EQ("caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD", Cmd("store get Name")["value"].s)
        << "the stored bytes read back as replacement characters";
}

// The host loads the scene before the first command; until a frame has run the station has not
// read its saved progress, and says so instead of answering zeros.
TEST_F(StationE2E, StateBeforeTheFirstFrameSaysTheStationHasNotStarted) {
    rs::PlayerPrefs::SetInt(std::string(keys::Doller), 4321);
    rs::SceneManager::LoadScene(1);
    Json early = Json::Parse(Raw("state"));
    EXPECT_FALSE(early["ok"].b) << Raw("state");
    EXPECT_NE(std::string::npos, early["error"].s.find("not started")) << early["error"].s;
    Cmd("frames 1");
    Json s = State();
    EXPECT_TRUE(s["station"].b);
    EXPECT_EQ(4321, s["money"].i());
}
