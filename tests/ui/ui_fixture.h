/*
 * Shared base for UI tests: it resets the loop and installs the engine services before each test,
 * and offers static builders for the object tree. Element makes a rectangle placed by its centre,
 * MakeButton puts an image and a button on one, and Panel stretches to its parent instead. The
 * window size lives in static fields, so a size set through Window outlasts the call until SetUp
 * or TearDown puts it back.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine_services.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

// Every test starts from an empty world and a 1920x1080 window.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        rs::Loop::Reset();
        rs::InstallEngineServices();
        rs::ScreenSize::width = 1920;
        rs::ScreenSize::height = 1080;
    }
    // Also restores the log sink and level, which SetUp leaves alone, so a sink that captures a
    // test's locals is not kept for the next test.
    void TearDown() override {
        rs::Loop::Reset();
        rs::SetLogSink({});
        rs::SetLogLevel(rs::LogLevel::Info);
        rs::ScreenSize::width = 1920;
        rs::ScreenSize::height = 1080;
    }

    static void Window(int w, int h) {
        rs::ScreenSize::width = w;
        rs::ScreenSize::height = h;
    }

    // A child element of `size` whose pivot sits `pos` away from anchor `anchor` of its parent.
    static rs::GameObject* Element(const std::string& name, rs::GameObject* parent, rs::Vec2 pos, rs::Vec2 size,
                                   rs::Vec2 anchor = {0, 0}) {
        rs::GameObject* g = rs::NewUiObject(name, parent->transform());
        auto* rt = g->GetComponent<rs::RectTransform>();
        rt->SetAnchors(anchor);
        // The centred pivot makes pos the middle: pos {100, 50} with size {40, 20} spans x 80 to
        // 120 and y 40 to 60 from the anchor.
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return g;
    }
    static rs::GameObject* Panel(const std::string& name, rs::GameObject* parent) {
        rs::GameObject* g = rs::NewUiObject(name, parent->transform());
        g->GetComponent<rs::RectTransform>()->Stretch();
        g->AddComponent<rs::Image>();
        return g;
    }
    // A button with its background image, counting what it reports into `log`.
    static rs::Button* MakeButton(const std::string& name, rs::GameObject* parent, rs::Vec2 pos, rs::Vec2 size,
                                  std::vector<std::string>* log = nullptr, rs::Vec2 anchor = {0, 0}) {
        rs::GameObject* g = Element(name, parent, pos, size, anchor);
        g->AddComponent<rs::Image>();
        auto* b = g->AddComponent<rs::Button>();
        // The listeners copy name but keep log as a raw pointer, so the vector must outlive the
        // button's last event.
        if (log) {
            b->onDown.AddListener([log, name] { log->push_back(name + ".down"); });
            b->onUp.AddListener([log, name] { log->push_back(name + ".up"); });
            b->onClick.AddListener([log, name] { log->push_back(name + ".click"); });
        }
        return b;
    }
    static std::string NameOf(const rs::Selectable* s) { return s ? s->gameObject()->name : std::string("-"); }

    static constexpr float kDt = 1.0f / 60.0f;
};
