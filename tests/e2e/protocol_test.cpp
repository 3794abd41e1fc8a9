#include "station_fixture.h"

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
