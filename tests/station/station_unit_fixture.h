/*
 * Gives a station test a reset loop, installed engine services and an empty preferences store, and
 * builds a GameController on request. A test first saves the values it needs, then calls
 * StartController and Frame, and reads the results through the pointers kept here.
 */
#pragma once
// A bare station: the controller with its counters and labels, no world.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "core/level_up.h"
#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "station_ui/ui_manager_gas.h"

class StationUnit : public ::testing::Test {
protected:
    void SetUp() override {
        rs::Loop::Reset();
        rs::InstallEngineServices();
        rs::PlayerPrefs::CloseGlobal();  // a fresh in-memory store
    }
    void TearDown() override {
        rs::Loop::Reset();
        rs::PlayerPrefs::CloseGlobal();
    }

    template <class T>
    static T* Make(const char* name) {
        return rs::NewGameObject(name)->AddComponent<T>();
    }

    // Builds the controller with its labels and starts it (the start-up runs in the first frame).
    GameController* StartController() {
        // Stays open until the return, so the labels and the panel are all attached before the
        // controller starts.
        rs::BuildScope scope;
        gc = Make<GameController>("GameController");
        // Each chained assignment gives the controller its label and keeps the same pointer in the
        // fixture for the checks.
        gc->dollerText = money1 = Make<rs::Text>("money1");
        gc->dollerText2 = money2 = Make<rs::Text>("money2");
        gc->dollerText3 = money3 = Make<rs::Text>("money3");
        gc->levelText = levelLabel = Make<rs::Text>("level");
        gc->rpFiller = rpBar = Make<rs::Image>("rp");
        rs::GameObject* panel = rs::NewGameObject("LevelUpPanel");
        levelUp = panel->AddComponent<LevelUp>();
        levelUp->levelUpUIText = levelUpNumber = Make<rs::Text>("levelUpNumber");
        panel->SetActive(false);
        gc->levelUpPanel = panel;
        return gc;
    }
    void Frame(int n = 1) { rs::Loop::Run(n, 1.0f / 60.0f); }

    // These stay null until StartController runs, and a second call points them at the newly built
    // objects.
    GameController* gc = nullptr;
    LevelUp* levelUp = nullptr;
    rs::Text *money1 = nullptr, *money2 = nullptr, *money3 = nullptr, *levelLabel = nullptr, *levelUpNumber = nullptr;
    rs::Image* rpBar = nullptr;
};
