/*
 * Checks the player's choices in the station interface: quality level, station name and logo, and
 * the pause behind the settings panel. The fixture wires bare objects into the interface; a test
 * starts it, runs a frame and then calls the interface's methods directly. A choice has to show on
 * those objects and land in PlayerPrefs, and two tests start a second time to see the stored value
 * take effect. The quality level is static and not part of the scene, so the tests that change it
 * set it back to 2 when they end.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/loan_timer.h"
#include "interface_fixture.h"
#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/services/analytics.h"
#include "platform/ui/input_field.h"

using rs::PlayerPrefs;

namespace {

class SettingsUnit : public InterfaceUnit {
protected:
    // May be called again after Loop::Reset for a second start. It builds new objects and points
    // the members at them, so a pointer copied before the reset must not be used afterwards.
    void StartSettings() {
        StartInterface();
        rs::BuildScope scope;
        ui->qualityPanel = qualityPanel = Hidden("QualityPanel");
        ui->qualityButtonDone = qualityDone = Hidden("QualityDone");
        // The index in this list is also the quality level: SetQuality(0) enlarges button 0, so
        // the order of the pushes matters.
        for (int i = 0; i < 3; ++i) ui->qualityButtons.push_back(Hidden("Quality" + std::to_string(i), true));
        ui->morgageNoticePanel = notice = Hidden("MortgageNoticePanel", true);
        ui->morgageNoticePanelChild = noticePage = Hidden("NoticePage", true);
        ui->stationStickerPanel = sticker = Hidden("StationStickerPanel");
        ui->display = field = Make<rs::InputField>("NameField");
        ui->gasStationNameText = sign = Make<rs::Text>("Sign");
        // A text that no test stores as a name, so the sign shows whether the start has replaced
        // it.
        sign->SetText("Your station");
        for (int i = 0; i < 4; ++i) ui->allLogoTicks.push_back(Hidden("Tick" + std::to_string(i)));
        ui->logoDoneButton = logoDone = Make<rs::Button>("LogoDone");
        // Locked to begin with, so that the logo test can see a click unlock it.
        logoDone->interactable = false;
        ui->settingsPanel = settings = Hidden("SettingsPanel");
        gc->footStepParent = footsteps = Hidden("FootSteps");
    }

    rs::GameObject *qualityPanel = nullptr, *qualityDone = nullptr, *notice = nullptr, *noticePage = nullptr,
                   *sticker = nullptr, *settings = nullptr, *footsteps = nullptr;
    rs::InputField* field = nullptr;
    rs::Text* sign = nullptr;
    rs::Button* logoDone = nullptr;
};

}  // namespace

TEST_F(SettingsUnit, TheQualityChoiceIsAskedOnceAppliedAndStored) {
    // Events recorded earlier are cleared so that back() below cannot pick up an old one.
    rs::Analytics::Reset();
    StartSettings();
    Frame();
    EXPECT_TRUE(qualityPanel->activeSelf()) << "a first start asks";
    ui->SetQuality(0);
    EXPECT_EQ(0, rs::QualitySettings::GetQualityLevel());
    EXPECT_TRUE(qualityDone->activeSelf());
    EXPECT_EQ(1, PlayerPrefs::GetInt("QualityShowed"));
    EXPECT_EQ(0, PlayerPrefs::GetInt("QualitySetting"));
    // Calling back() on an empty list is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(rs::Analytics::events().empty());
    EXPECT_EQ("Quality", rs::Analytics::events().back().name);
    EXPECT_EQ("Quality Selected= 0;", rs::Analytics::events().back().value);
    // Sixty frames give the size change time to finish before the scales are read.
    Frame(60);
    EXPECT_NEAR(1.1f, ui->qualityButtons[0]->transform()->localScale().x, 1e-4) << "the chosen one stands out";
    EXPECT_NEAR(1.0f, ui->qualityButtons[1]->transform()->localScale().x, 1e-4);

    // The next start applies the stored level without asking.
    rs::QualitySettings::SetQualityLevel(2);
    rs::Loop::Reset();
    PlayerPrefs::SetInt("QualityShowed", 1);
    // Level 1 differs both from the 0 stored by the click and from the 2 set just above, so
    // reading 1 after the start proves that it came from the store.
    PlayerPrefs::SetInt("QualitySetting", 1);
    StartSettings();
    Frame();
    EXPECT_FALSE(qualityPanel->activeSelf());
    EXPECT_EQ(1, rs::QualitySettings::GetQualityLevel());
    // Put back because the next test would otherwise inherit level 1.
    rs::QualitySettings::SetQualityLevel(2);
}

TEST_F(SettingsUnit, AQualityGivenAtLaunchHoldsOverTheStoredChoice) {
    PlayerPrefs::SetInt("QualityShowed", 1);
    PlayerPrefs::SetInt("QualitySetting", 2);
    // Pinned before the start, so the start meets a stored 2 and a pinned 0 and has to keep the 0.
    rs::QualitySettings::Pin(0);
    StartSettings();
    Frame();
    EXPECT_EQ(0, rs::QualitySettings::GetQualityLevel());
    ui->SetQuality(1);
    EXPECT_EQ(0, rs::QualitySettings::GetQualityLevel());
    EXPECT_EQ(1, PlayerPrefs::GetInt("QualitySetting")) << "the choice is kept for the next run";
    // The pin goes first: while it holds, a new choice does not change the level, as the checks
    // above have shown.
    rs::QualitySettings::Unpin();
    rs::QualitySettings::SetQualityLevel(2);
}

TEST_F(SettingsUnit, TheChosenQualityIsSentAsAnAnalyticsLine) {
    // The process id keeps test processes that run side by side from sharing one file.
    const auto file =
        std::filesystem::temp_directory_path() / ("quality-analytics-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(file);
    rs::Analytics::Reset();
    rs::Analytics::SetOutputFile(file);
    StartSettings();
    Frame();  // the station's start-up starts the client
    ui->SetQuality(2);
    // The file is read back straight away, so events still waiting have to be written out first.
    rs::Analytics::Flush();
    std::ifstream in(file);
    // Other events may share the file, so the last Quality line is kept. If there is none,
    // `quality` stays empty and both searches below fail.
    std::string line, quality;
    while (std::getline(in, line))
        if (line.find("\"event\":\"Quality\"") != std::string::npos) quality = line;
    EXPECT_NE(std::string::npos, quality.find("\"value\":\"Quality Selected= 2;\"")) << quality;
    EXPECT_NE(std::string::npos, quality.find("\"time\":\"")) << quality;
    // The output is detached before the file is removed, so that no later event goes to it.
    rs::Analytics::SetOutputFile({});
    std::filesystem::remove(file);
    rs::QualitySettings::SetQualityLevel(2);
}

TEST_F(SettingsUnit, OnlyTheLastLogoIsTickedAndStored) {
    StartSettings();
    Frame();
    // Logo 3 comes first so that its tick has to go out again when logo 1 is chosen.
    ui->OnClickLogos(3);
    ui->OnClickLogos(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(i == 1, ui->allLogoTicks[i]->activeSelf()) << i;
    EXPECT_EQ(1, PlayerPrefs::GetInt("logo"));
    EXPECT_TRUE(logoDone->interactable);
}

// `label` goes into the test name and is kept apart from `name`, which may hold spaces and other
// scripts. `name` is a std::string because the long case is put together at run time.
struct NameCase {
    const char* label;
    std::string name;
};
class Naming : public SettingsUnit, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Naming, StoresTheNameExactlyAndOpensTheGate) {
    const std::string& name = GetParam().name;
    StartSettings();
    Frame();
    // The calls follow the player's order: agreeing swaps the notice page for the sticker panel,
    // and confirming the name closes both panels, turns the footsteps on and moves the instruction
    // to the shop.
    ui->AgreeMorgage();
    EXPECT_FALSE(noticePage->activeSelf());
    EXPECT_TRUE(sticker->activeSelf());
    field->SetText(name);
    ui->DoneNaming();
    // std::string compares byte by byte, so a name that was cut short or re-encoded on its way to
    // the store would fail here.
    EXPECT_EQ(name, PlayerPrefs::GetString("username"));
    EXPECT_EQ(name, sign->text());
    EXPECT_TRUE(PlayerPrefs::HasKey("logo"));
    EXPECT_EQ(0, PlayerPrefs::GetInt("logo")) << "confirming without a logo stores logo 0";
    EXPECT_FALSE(sticker->activeSelf());
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(footsteps->activeSelf());
    EXPECT_EQ(1, PlayerPrefs::GetInt("GateTutorialFinished"));
    EXPECT_EQ("Go to The Shop", instruction->text());

    // The next start shows the stored name on the sign.
    rs::Loop::Reset();
    // The new sign starts out as "Your station" again, so the name it shows can only come from the
    // store.
    StartSettings();
    Frame();
    EXPECT_EQ(name, sign->text());
}

INSTANTIATE_TEST_SUITE_P(Names, Naming,
                         ::testing::Values(NameCase{"Empty", ""}, NameCase{"Plain", "Route 66 Fuel"},
                                           NameCase{"ManyScripts", "Ölwerk Åsa – 加油站 🚗"},
                                           NameCase{"VeryLong", std::string(500, 'W') +
                                                                    " the longest station name anyone will type"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsUnit, AChosenLogoIsKeptWhenTheNameIsConfirmed) {
    StartSettings();
    Frame();
    ui->OnClickLogos(2);
    // Confirming fills in logo 0 only when none was chosen; here the 2 must survive.
    ui->DoneNaming();
    EXPECT_EQ(2, PlayerPrefs::GetInt("logo"));
}

TEST_F(SettingsUnit, TheSettingsPanelPausesTheGameAndALinkResumesIt) {
    StartSettings();
    Frame();
    ui->OpenSettings();
    EXPECT_TRUE(settings->activeSelf());
    EXPECT_EQ(0.0f, rs::Time::timeScale);
    // Following a link resumes the game without closing the panel, so an open panel does not imply
    // a paused game.
    ui->OpenLink("https://example.org/roadside");
    EXPECT_EQ(1.0f, rs::Time::timeScale);
    EXPECT_TRUE(settings->activeSelf()) << "the panel stays";
    // Pauses the game once more; otherwise the time scale of 1 after CloseSettings could be left
    // over from OpenLink.
    ui->OpenSettings();
    ui->CloseSettings();
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_EQ(1.0f, rs::Time::timeScale);
}
