#pragma once
// The shop on the real station, driven as a player would: helpers to open the shop, find
// customers in the shop probe, serve one from behind the till and drag its product.
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "scenes/sound_manager.h"
#include "start_fixture.h"

namespace shop_test {

// The fuel service runs (so customers come); two shelves are bought through their buttons.
inline const std::map<std::string, StationE2E::Pref> kShopOpen = {
    {"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}, {"TranshVanished", 1},
    {"TutorialFinished", 1},     {"drinkpurchased", 1}, {"Doller", 2000},       {"QualityShowed", 1}};

inline const Json* FindCustomer(const Json& shop, const std::function<bool(const Json&)>& pick) {
    for (auto& c : shop["customers"].a)
        if (pick(c)) return &c;
    return nullptr;
}

inline bool FirstInLine(const Json& c) {
    return c["state"].s == "Wait" && c["index"].i() == 0;
}

inline bool AnglesNear(const Json& pos, float x, float z, float tolerance) {
    return std::fabs(pos[0].n - x) < tolerance && std::fabs(pos[2].n - z) < tolerance;
}

}  // namespace shop_test

using shop_test::AnglesNear;
using shop_test::FindCustomer;
using shop_test::FirstInLine;

class ShopE2E : public StartE2E {
protected:
    // Opens the shop with `stock` units of each named product (all others at 0).
    void OpenShop(const std::map<std::string, int>& stock, bool thirdShelf = false) {
        auto prefs = shop_test::kShopOpen;
        for (auto& [key, units] : stock) prefs[key] = units;
        StartStation(prefs);
        Cmd("shop shelf shelves1");
        Cmd("shop shelf shelves2");
        if (thirdShelf) Cmd("shop shelf shelves3");
    }
    Json Shop() { return Cmd("shop"); }

    // Runs until some customer satisfies `pick`; returns the shop then (check with FindCustomer).
    Json RunUntilCustomer(const std::function<bool(const Json&)>& pick, double limit) {
        Json s = Shop();
        for (double t = 0; t < limit && !FindCustomer(s, pick); t += 0.25) {
            Cmd("seconds 0.25");
            s = Shop();
        }
        return s;
    }

    // Stands behind the till and presses the use key on the customer called `name`.
    void ServeCustomer(const std::string& name) {
        Cmd("teleport CustomerServeZone");
        Cmd("frames 3");
        Cmd("aim " + name);
        Cmd("frames 1");
        Use();
    }

    // Drags the product on the counter sideways onto the scanner and lets go there.
    void ScanProduct() {
        Cmd("seconds 0.6");  // the view glides to the counter
        Json counter = Shop()["counter"];
        ASSERT_FALSE(counter.isNull()) << "no product on the counter";
        double dx = counter["scannerScreen"][0].n - counter["screen"][0].n;
        Cmd("drag " + counter["name"].s + " " + std::to_string(dx) + " 0 0.5");
    }

    static bool Playing(const char* sound) {
        const Sound* s = SoundManager::instance ? SoundManager::instance->Find(sound) : nullptr;
        return s && s->source && s->source->isPlaying();
    }
};
