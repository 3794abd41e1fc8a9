/*
 * Sends text commands to a running station and checks the JSON that comes back, both for lines
 * that must work and for lines that must be refused. Expected refusals are read with Raw, whose
 * text is parsed in the test, while Cmd gives the parsed answer directly. Nearly every test begins
 * with StartStation and runs frames between an action and the look at its result. Commands within
 * a test share one world and one store, so later lines depend on what earlier ones set, opened or
 * renamed.
 */
#include "core/game_controller.h"
#include "platform/loop/scene.h"
#include "platform/object/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/utf8.h"
#include "progress/pref_keys.h"
#include "station_fixture.h"

TEST_F(StationE2E, BadCommandsAnswerAnErrorAndTheRunGoesOn) {
    StartStation();
    // The lines cover an unknown verb, missing arguments, numbers that are negative, not numeric
    // or of the wrong type, and names that match nothing. All go to the same run, one after
    // another, so a line that upset it would show in the later answers.
    const char* bad[] = {"fly away",  "frames",          "frames -3",        "frames x",
                         "seconds nan", "key f sideways", "key ?? down",      "click NoSuchThing",
                         "hold FullButton", "aim",        "store get",        "store set K double 1",
                         "store set K int 1.5", "objects", "screenshot /tmp/x.png", "load 9",
                         "shop shelf NoShelf", "shop order NoProduct plus", "shop order cola sideways"};
    for (const char* line : bad) {
        Json j = Json::Parse(Raw(line));
        EXPECT_FALSE(j["ok"].b) << line;
        EXPECT_FALSE(j["error"].s.empty()) << line;
    }
    // The key is the shelf name from the refused shop command above. It must still be absent from
    // the store, so the refusal has to come before any write.
    EXPECT_FALSE(Cmd("store get NoShelf")["exists"].b) << "a refused shelf writes nothing";
    Json s = Cmd("state");
    EXPECT_TRUE(s["station"].b);
    // A blank line and a line starting with # get no answer at all, not even an error, so a script
    // may hold both.
    EXPECT_TRUE(Raw("").empty());
    EXPECT_TRUE(Raw("# a comment").empty());
}

// Numbers past what the game can hold (1e39 is infinite as a float) are refused with a reason,
// and the player and the pointer stay where they were.
TEST_F(StationE2E, PlacesAndPointsBeyondTheWorldsReachAreRefused) {
    StartStation();
    // A known place to compare with afterwards. The refused teleports below aim elsewhere, so a
    // coordinate applied before its neighbour was checked would move the player off it.
    Cmd("teleport 1 0 -3");
    Cmd("frames 1");
    // The limit holds for each number by itself: x, y, z, then the two look angles of teleport,
    // and both pointer coordinates. 100001 lies just past it, while 1e39 exceeds the largest
    // float, about 3.4e38.
    const char* bad[] = {"teleport 1e39 0 0",      "teleport 0 -1e39 0",       "teleport 0 0 100001",
                         "teleport 0 0 0 1e39 0",  "teleport 0 0 0 0 -200000", "pointer down 1e39 5",
                         "pointer move 5 -100001", "pointer up 1e300 0",       "drag Nozzle 1e39 0 0.1",
                         "drag Nozzle 0 -2e5 0.1"};
    for (const char* line : bad) {
        Json j = Json::Parse(Raw(line));
        EXPECT_FALSE(j["ok"].b) << line;
        // The reason must quote the limit. That tells a range refusal from one for a bad name or a
        // malformed number.
        EXPECT_NE(j["error"].s.find("100000"), std::string::npos) << line << ": " << j["error"].s;
    }
    Cmd("frames 1");
    Json p = Cmd("objects Player")["objects"][0]["position"];
    EXPECT_NEAR(1, p[0].n, 1e-3);
    EXPECT_NEAR(-3, p[2].n, 1e-3);
    // The limit is inclusive: exactly 100000 is accepted with either sign, where 100001 was
    // refused above.
    EXPECT_TRUE(Cmd("teleport -100000 0 100000")["ok"].b) << "the edge of the reach is still in it";
    EXPECT_TRUE(Cmd("pointer move 640 360")["ok"].b);
}

TEST_F(StationE2E, StoreCommandsRoundTripEveryType) {
    StartStation();
    EXPECT_EQ(7, Cmd("store set A int 7")["value"].i());
    EXPECT_FLOAT_EQ(2.5f, static_cast<float>(Cmd("store set B float 2.5")["value"].n));
    // A string value is the rest of the line, so spaces and quotes belong to it and need no
    // escaping in the command. The JSON answer escapes the quotes, and parsing brings them back.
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
    // A kind seen for the first time starts at zero. For the same reason a kind missing from the
    // list reads as 0 in the checks below and fails them.
    for (auto& i : items.a) kinds[i["kind"].s]++;
    EXPECT_EQ(2, kinds["GASPUMP"]);  // the nozzle and the pump it hangs on
    EXPECT_EQ(1, kinds["DOOR"]);
    EXPECT_EQ(5, kinds["TRASH"]);
}

// Every answer is one JSON object in valid UTF-8 that names its command, whatever bytes came in.
TEST_F(StationE2E, EveryAnswerIsValidJsonNamingItsCommand) {
    StartStation();
    struct Case {
        std::string line, command;
    };
    // The cases run in order: Name is set before it is read. The command is the first word as
    // sent, with each bad byte replaced, so FF FE after "fly" becomes two replacement characters
    // (EF BF BD each). The others try a sequence cut short (C3), an overlong form (C0 AF) and an
    // encoded surrogate (ED A0 80).
    for (const Case& c : std::vector<Case>{{"fly\xFF\xFE away", "fly\xEF\xBF\xBD\xEF\xBF\xBD"},
                                           {"click Caf\xC3", "click"},
                                           {"store set Name string caf\xE9 \xC0\xAF", "store"},
                                           {"store get Name", "store"},
                                           {"store get Missing", "store"},
                                           {"store set N int 3", "store"},
                                           {"aim \xED\xA0\x80", "aim"},
                                           {"state", "state"}}) {
        std::string answer = Raw(c.line);
        // Sanitizing leaves valid UTF-8 unchanged, so an answer equal to its sanitized self held
        // no bad bytes.
        EXPECT_EQ(rs::SanitizeUtf8(answer), answer) << "not UTF-8: " << c.command;
        Json j;
        ASSERT_NO_THROW(j = Json::Parse(answer)) << answer;
        EXPECT_EQ(c.command, j["command"].s) << answer;
    }
    // E9 opens a sequence that the space breaks off, giving one replacement character. C0 and AF
    // give one each, so three stand in the result, with the space kept between them.
    EXPECT_EQ("caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD", Cmd("store get Name")["value"].s)
        << "the stored bytes read back as replacement characters";
}

// The host loads the scene before the first command; until a frame has run the station has not
// read its saved progress, and says so instead of answering zeros.
TEST_F(StationE2E, StateBeforeTheFirstFrameSaysTheStationHasNotStarted) {
    // Saved before the scene loads, so the first frame finds it. StartStation is not used here,
    // because the test needs the moment before any frame has run.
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

// Two cars on the forecourt, each with a FillerHole. The bare name is refused with both listed;
// a path, an id, or an id with a path below it names one.
TEST_F(StationE2E, NamesTakePathsAndIdsAndRefuseAmbiguity) {
    StartStation({{std::string(keys::GateTutorialFinished), 1}, {std::string(keys::DFrontCollided), 1}});
    GameController* gc = GameController::instace;
    ASSERT_NE(nullptr, gc);
    rs::Vec3 holes[2];
    // Both cars come from the same prefab with the same rotation, at x = -6 and x = 6, so their
    // filler holes are 12 units apart. An aim within 1 unit of one hole cannot be meant for the
    // other.
    for (int k = 0; k < 2; ++k) {
        rs::Ref<rs::GameObject> g =
            rs::Instantiate(gc->_spawnableCars.at(0), {k ? 6.0f : -6.0f, 0, -12}, rs::Quat::Euler(0, 90, 0));
        ASSERT_TRUE(g);
        // The names given here are what the paths below start with, and they are set before any
        // command looks the cars up.
        g->name = k ? "Car B" : "Car A";
        rs::Transform* hole = g->transform()->Find("FillerHole");
        ASSERT_NE(nullptr, hole);
        holes[k] = hole->position();
    }
    Cmd("frames 1");
    Json bare = Json::Parse(Raw("aim FillerHole"));
    EXPECT_FALSE(bare["ok"].b);
    EXPECT_NE(std::string::npos, bare["error"].s.find("Car A/FillerHole")) << bare["error"].s;
    EXPECT_NE(std::string::npos, bare["error"].s.find("Car B/FillerHole")) << bare["error"].s;

    Json cars = Cmd("objects Car")["objects"];
    ASSERT_EQ(2u, cars.a.size());
    // The listing's order is not assumed. If Car B comes first, b is 0 and Car A is entry 1 - b =
    // 1; otherwise the two swap.
    const int b = cars[0]["name"].s == "Car B" ? 0 : 1;  // the listing's entry for Car B
    struct Case {
        std::string ref;
        int car;
    };
    for (const Case& c : std::vector<Case>{{"Car A/FillerHole", 0},
                                           {"Car B/FillerHole", 1},
                                           {cars[b]["id"].s + "/FillerHole", 1},
                                           {cars[1 - b]["id"].s + "/FillerHole", 0}}) {
        Json j = Cmd("aim " + c.ref);
        ASSERT_TRUE(j["ok"].b) << c.ref;
        rs::Vec3 p{static_cast<float>(j["point"][0].n), static_cast<float>(j["point"][1].n),
                   static_cast<float>(j["point"][2].n)};
        EXPECT_LT((p - holes[c.car]).Length(), 1.0f) << c.ref << " aims at its own car's hole";
    }
    EXPECT_EQ("Car B", Cmd("ui " + cars[b]["id"].s)["name"].s) << "a bare id names the object itself";
    EXPECT_EQ("Car B/FillerHole", Cmd("ui " + cars[b]["id"].s + "/FillerHole")["path"].s);

    // The refusals cover a missing child, an unknown id, malformed ids, and a valid id with a
    // missing child. For that last one substr(1) drops the leading # of the listed id, since the
    // text before it already supplies one.
    for (const std::string& bad : {std::string("aim Car A/NoSuchPart"), std::string("aim #999999.1"),
                                   std::string("click #x"), std::string("aim #") + cars[b]["id"].s.substr(1) + "/Nothing",
                                   std::string("ui #1.2.3")}) {
        Json j = Json::Parse(Raw(bad));
        EXPECT_FALSE(j["ok"].b) << bad;
        EXPECT_FALSE(j["error"].s.empty()) << bad;
    }
}

// Objects renamed from their first spellings still answer to the old names in this release, in
// every command that takes a name, paths included; a name that was never anything finds nothing.
TEST_F(StationE2E, RenamedObjectsStillAnswerToTheirFormerNames) {
    StartStation();
    Cmd("frames 2");
    // Pressing F on the lease paper brings up the mortgage notice, whose agree button is clicked
    // further down. The key stays down for two frames so that the press is seen before the
    // release.
    Cmd("aim LeasePaper");
    Cmd("key f down");
    Cmd("frames 2");
    Cmd("key f up");
    Cmd("frames 1");
    struct Case {
        std::string command, name;
    };
    // Old and new spellings may mix along one path: the third line uses the old name for both
    // panel and page, the fourth only for the button. Whichever was asked for, the answer carries
    // the present name.
    for (const Case& c : std::vector<Case>{{"ui DollerText", "DollarText"},
                                           {"ui MorgageNoticePanel", "MortgageNoticePanel"},
                                           {"ui MorgageNoticePanel/Card/MorgageNoticePage", "MortgageNoticePage"},
                                           {"ui MortgageNoticePage/AgreeMorgageButton", "AgreeMortgageButton"}}) {
        Json j = Cmd(c.command);
        EXPECT_TRUE(j["ok"].b) << c.command;
        EXPECT_EQ(c.name, j["name"].s) << c.command;
    }
    EXPECT_TRUE(Cmd("click AgreeMorgageButton")["ok"].b);
    Cmd("frames 1");
    EXPECT_TRUE(rs::FindByName("StationStickerPanel")) << "the old name pressed the agree button";
    // One letter too many is neither a present nor a former name, so nothing close to it is
    // offered instead.
    EXPECT_FALSE(Json::Parse(Raw("ui DollarTextt"))["ok"].b);
}

// The probes a tester reads instead of the source: controls, ui, sounds, ray, teleport.
TEST_F(StationE2E, ProbesTellControlsLabelsSoundsAndTheAimRay) {
    StartStation({{std::string(keys::QualityShowed), 1}});
    Cmd("frames 2");
    // Which controls a finger reaches, by name: {name: reachable}.
    auto reach = [&] {
        // Keyed by name, so if two controls share one, the later entry overwrites the earlier. The
        // name and the leading # of the id are checked on every entry along the way.
        std::map<std::string, bool> r;
        const Json controls = Cmd("controls")["controls"];
        for (const Json& c : controls.a) {
            EXPECT_FALSE(c["name"].s.empty());
            EXPECT_EQ('#', c["id"].s.at(0));
            r[c["name"].s] = c["reachable"].b;
        }
        return r;
    };
    std::map<std::string, bool> hud = reach();
    // Presence is checked first, because reading a missing name from the map gives false and would
    // look like a control that is out of reach.
    ASSERT_TRUE(hud.count("SettingsButton")) << Raw("controls");
    EXPECT_TRUE(hud["SettingsButton"]);
    EXPECT_TRUE(hud["LoanButton"]);

    Json level = Cmd("ui LevelText");
    EXPECT_EQ("Lv. 1", level["text"].s);
    EXPECT_TRUE(level["active"].b);
    // A plain label has no fill, and the field then reads as null rather than as 0.
    EXPECT_TRUE(level["fillAmount"].isNull());

    // The count may lack a tap entry before the first one is heard, so zero stands in for it. The
    // check is for exactly one more: from no entry, the click must give 1.
    long long before = 0;
    Json sounds = Cmd("sounds");
    if (sounds["played"].has("tap")) before = static_cast<long long>(sounds["played"]["tap"].n);
    Cmd("click SettingsButton");
    Cmd("frames 1");
    EXPECT_EQ(before + 1, static_cast<long long>(Cmd("sounds")["played"]["tap"].n)) << "a tap was heard";
    std::map<std::string, bool> settings = reach();
    EXPECT_TRUE(settings["SettingsCloseButton"]) << Raw("controls");
    // Reads false both when the button is listed as unreachable and when it is not listed.
    EXPECT_FALSE(settings["LoanButton"]) << "the settings panel covers the HUD: " << Raw("controls");
    Cmd("click SettingsCloseButton");

    // After the position come the turn and the tilt: 180 faces south and 10 looks slightly down.
    // The settings panel was closed just before.
    Json t = Cmd("teleport 0 1 -4 180 10");
    EXPECT_NEAR(-4, t["position"][2].n, 1e-4);
    Cmd("frames 1");
    Json ray = Cmd("ray");
    // The test stops here when the ray meets nothing, since the distance and name below are read
    // from the hit.
    ASSERT_FALSE(ray["hit"].isNull()) << Raw("ray");
    EXPECT_GT(ray["hit"]["distance"].n, 0);
    EXPECT_FALSE(ray["hit"]["name"].s.empty());
}

// The station is named through the protocol as on a keyboard: a press on the field, then the
// characters; typing with no field being edited is refused.
TEST_F(StationE2E, TypeEntersTextIntoTheFieldBeingEdited) {
    StartStation();
    Cmd("frames 2");
    // Sent before any field is pressed, so this is the refusal with nothing being edited.
    Json refused = Json::Parse(Raw("type Nobody"));
    EXPECT_FALSE(refused["ok"].b);
    EXPECT_FALSE(refused["error"].s.empty());
    Cmd("aim LeasePaper");
    Cmd("key f down");
    Cmd("frames 2");
    Cmd("key f up");
    Cmd("frames 1");
    Cmd("click AgreeMortgageButton");
    Cmd("frames 1");
    // The agree button must be pressed first, as it leads to the naming panel. This click then
    // starts the editing that the type command needs.
    Cmd("click StationNameField");
    // The first letter is two bytes in UTF-8, and two spaces stand before the 7. Both must survive
    // in the answer and in the store, so the text is neither split at spaces nor trimmed between
    // words.
    Json typed = Cmd("type \xC3\x96lwerk  7");
    EXPECT_EQ("\xC3\x96lwerk  7", typed["text"].s) << "the rest of the line, spaces and all";
    EXPECT_EQ("StationNameField", typed["name"].s);
    // Finishing does two things checked below: it saves the text under username and ends the
    // editing, so a further type command is refused again.
    Cmd("click NamingDoneButton");
    Cmd("frames 1");
    EXPECT_EQ("\xC3\x96lwerk  7", Cmd("store get username")["value"].s);
    EXPECT_FALSE(Json::Parse(Raw("type more"))["ok"].b) << "the field is no longer being edited";
}
