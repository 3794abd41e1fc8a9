#pragma once
// A small start scene (an ad manager with its age lists, done button and loading bar) and a
// station stand-in, on the instant house-ad client, with frames that leave the client's thread
// time to answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/loop/scene.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"
#include "platform/services/ad_client.h"
#include "platform/services/main_thread.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "progress/pref_keys.h"
#include "scenes/loading_panel.h"

class AdsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    // The date every age is worked out on in these tests.
    static AdManager::Date Pinned() { return {2026, 6, 15}; }

    void SetUp() override {
        rs::Loop::Reset();
        rs::PlayerPrefs::CloseGlobal();  // a fresh in-memory store
        rs::InstallEngineServices();
        rs::AdClient::SetMode(rs::AdMode::Instant);
        cards.clear();
        rs::AdClient::SetPresenter([this](const rs::HouseAdCard& c) { cards.push_back(c); });
        AdManager::clock = &Pinned;
        rs::SceneManager::Register(0, "start", [this] { BuildStart(); });
        rs::SceneManager::Register(1, "station", [] { rs::NewGameObject("station-thing"); });
    }
    void TearDown() override {
        AdManager::clock = nullptr;
        rs::AdClient::SetPresenter(nullptr);
        rs::Loop::Reset();
        rs::PlayerPrefs::CloseGlobal();
    }

    void BuildStart() {
        rs::GameObject* o = rs::NewGameObject("AdManager");
        am = o->AddComponent<AdManager>();
        auto list = [](const char* name, std::vector<std::string> entries) {
            auto* d = rs::NewGameObject(name)->AddComponent<rs::Dropdown>();
            entries.insert(entries.begin(), "-");
            d->AddOptions(entries);
            return d;
        };
        std::vector<std::string> months, days, years;
        for (int m = 1; m <= 12; ++m) months.push_back("month " + std::to_string(m));
        for (int d = 1; d <= 31; ++d) days.push_back(std::to_string(d));
        for (int y = 2026; y > 1926; --y) years.push_back(std::to_string(y));
        am->monthDropdown = list("month", months);
        am->dateDropdown = list("day", days);
        am->yearDropdown = list("year", years);
        am->ageDoneButton = rs::NewGameObject("done")->AddComponent<rs::Button>();
        am->_coppaPanel = rs::NewGameObject("CoppaPanel");
        am->_coppaPanel->SetActive(false);
        auto* lp = rs::NewGameObject("LoadingPanelController")->AddComponent<LoadingPanel>();
        lp->loadingPanel = rs::NewGameObject("LoadingPanel");
        lp->loadingPanel->SetActive(false);
        lp->loadingFiller = rs::NewGameObject("LoadingFiller")->AddComponent<rs::Image>();
        am->loadingPanel = lp;
    }

    // Chooses month, day and year of birth (0 is the placeholder of each list).
    void Choose(int month, int day, int year) {
        am->monthDropdown->SetValue(month);
        am->OnValueChange();
        am->dateDropdown->SetValue(day);
        am->OnValueChange();
        am->yearDropdown->SetValue(year == 0 ? 0 : 2026 - year + 1);
        am->OnValueChange();
    }

    void Frame() {
        rs::Loop::Frame(kDt);
        ++frames;
    }
    void Run(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void RunSeconds(float s) { Run(static_cast<int>(s / kDt + 0.5f)); }
    // Frames until `done` holds, at most `limit`; true when it does.
    template <class F>
    bool RunUntil(F done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }

    AdManager* am = nullptr;
    std::vector<rs::HouseAdCard> cards;
    int frames = 0;
};
