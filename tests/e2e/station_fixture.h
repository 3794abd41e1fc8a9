#pragma once
// Drives the real station scene through the automation protocol, in-process: the same commands
// a script would send, answered with the same JSON lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "app/automation.h"
#include "content/content.h"
#include "json_lite.h"
#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/store/player_prefs.h"

class StationE2E : public ::testing::Test {
public:
    using Pref = std::variant<int, float, std::string>;

    void SetUp() override {
        const char* base = std::getenv("RS_TEST_TMP");
        auto root = base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        dir_ = root / ("e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                       std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        rs::Loop::Reset();
        rs::InstallEngineServices();
        ASSERT_TRUE(rs::PlayerPrefs::OpenGlobal(dir_));
        content::RegisterScenes();
        automation_ = std::make_unique<app::Automation>(1.0f / 60.0f, app::Automation::Hooks{});
        automation_->AddSceneProbes();
    }

protected:

    void TearDown() override {
        automation_.reset();
        rs::Loop::Reset();
        rs::PlayerPrefs::CloseGlobal();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Writes saved progress, then starts the station from it.
    void StartStation(const std::map<std::string, Pref>& prefs = {}) {
        for (auto& [k, v] : prefs) {
            if (auto* i = std::get_if<int>(&v)) rs::PlayerPrefs::SetInt(k, *i);
            if (auto* f = std::get_if<float>(&v)) rs::PlayerPrefs::SetFloat(k, *f);
            if (auto* s = std::get_if<std::string>(&v)) rs::PlayerPrefs::SetString(k, *s);
        }
        Json j = Cmd("load 1");
        ASSERT_TRUE(j["ok"].b) << Raw("load 1");
    }

    std::string Raw(const std::string& line) { return automation_->Execute(line); }
    Json Cmd(const std::string& line) {
        std::string answer = automation_->Execute(line);
        Json j = Json::Parse(answer);
        EXPECT_TRUE(j["ok"].b) << line << " -> " << answer;
        return j;
    }
    Json State() { return Cmd("state"); }

    // Steps `step` seconds at a time until `done` holds for the state, at most `limit` seconds.
    // Returns the state it stopped on.
    Json RunUntil(const std::function<bool(const Json&)>& done, double limit, double step = 0.25) {
        Json s = State();
        for (double t = 0; t < limit && !done(s); t += step) {
            Cmd("seconds " + std::to_string(step));
            s = State();
        }
        return s;
    }

    // Presses the use key F for one frame and lets it go.
    void Use() {
        Cmd("key f down");
        Cmd("frames 1");
        Cmd("key f up");
        Cmd("frames 1");
    }
    // Picks up piece `i` (1 to 5) of the waste in the shop as a player does: to it, aim, the use key.
    void PickUpWaste(int i) {
        std::string piece = "TrashPiece" + std::to_string(i);
        Cmd("teleport " + piece);
        Cmd("frames 2");
        Cmd("aim " + piece);
        Cmd("frames 1");
        Use();
    }
    void CollectAllWaste() {
        for (int i = 1; i <= 5; ++i) PickUpWaste(i);
    }

    // Runs the station until one wash car waits at the bay ready to be chosen, at most 40 s, and
    // returns the car wash probe's answer it stopped on.
    Json WaitForAWashCar() {
        auto ready = [](Json& w) { return w["washCustomers"].a.size() == 1 && w["washCustomers"][0]["clickable"].b; };
        Json w = Cmd("carwash");
        for (int i = 0; i < 160 && !ready(w); ++i) {
            Cmd("seconds 0.25");
            w = Cmd("carwash");
        }
        return w;
    }

    // Walks to the pump and takes the nozzle; then carries it to the car at the pump. The guided
    // play's marker shows the place until the first car is filled; after that it is hidden and
    // the player walks to where it stood.
    void TakeNozzle() {
        Cmd(Json::Parse(Raw("ui GasOnPlacePoint"))["ok"].b ? "teleport GasOnPlacePoint" : "teleport 6 0 -7.7");
        Cmd("frames 2");
        Cmd("aim Nozzle");
        Cmd("frames 1");
        Use();
    }
    // The filler hole of the car at the pump, named through the car's id (several cars each
    // have one); the bare name when no car is at the pump.
    std::string CurrentFillerHole() {
        Json car = State()["currentCar"];
        return car.isNull() ? "FillerHole" : car["id"].s + "/FillerHole";
    }
    void PutNozzleIntoCar() {
        Cmd("seconds 1");
        Cmd("aim " + CurrentFillerHole());
        Cmd("frames 1");
        Use();
    }

    static bool HasPanel(const Json& s, const std::string& name) {
        for (auto& p : s["panels"].a)
            if (p.s == name) return true;
        return false;
    }

    std::filesystem::path dir_;
    std::unique_ptr<app::Automation> automation_;
};
