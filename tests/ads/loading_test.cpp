/*
 * Times the two ways of changing scene: the loading bar that fills before a switch, and the
 * curtain of strips that slides away and back. The Loading tests start a load from a small scene
 * of their own and compare the bar with the panel's static smoothedProgress frame by frame. The
 * Curtain tests build six strips and watch their vertical positions to learn when each one starts.
 * Both change the time scale, because the bar follows game time while the closing curtain must run
 * during a pause.
 */
#include "ads_fixture.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include "scenes/scene_transition.h"

class Loading : public AdsTest {
public:
    // Scene 5 is built within the LoadScene call, so the panel can be found without running a
    // frame. The panel belongs to that scene and goes when scene 1 replaces it, which is why the
    // tests hold the result in a Ref.
    LoadingPanel* StartLoad() {
        rs::SceneManager::Register(5, "bar", [] {
            auto* lp = rs::NewGameObject("LoadingPanelController")->AddComponent<LoadingPanel>();
            lp->loadingFiller = rs::NewGameObject("LoadingFiller")->AddComponent<rs::Image>();
        });
        rs::SceneManager::LoadScene(5);
        LoadingPanel* lp = rs::FindObjectOfType<LoadingPanel>();
        lp->LoadScene(1);
        return lp;
    }
};

TEST_F(Loading, ADataReadyLoadStillFillsTheBarOverFourAndAHalfSecondsAndShowsOneFromNineTenths) {
    rs::Ref<LoadingPanel> lp(StartLoad());
    rs::Ref<rs::Image> bar = lp->loadingFiller;
    double start = rs::Time::timeExact;
    float last = 0;
    bool reached = false;
    // The ten-second limit ends the loop if the switch never comes; the checks after it then fail
    // instead of the test hanging.
    while (rs::SceneManager::GetActiveSceneIndex() != 1 && rs::Time::timeExact - start < 10) {
        Frame();
        if (!bar) break;  // gone with the scene it was in
        float fill = bar->fillAmount();
        if (reached) {
            EXPECT_EQ(1.0f, fill) << "the bar stays full from 0.9 until the switch";
        } else if (LoadingPanel::smoothedProgress >= 0.9f) {
            // At 0.2 a second the progress reaches 0.9 after 4.5 s, and from that frame the bar
            // jumps to full instead of creeping through the last tenth.
            reached = true;
            EXPECT_EQ(1.0f, fill);
        } else {
            // One frame may add at most 0.2 / 60, about 0.0033; the small extra absorbs float
            // rounding.
            EXPECT_LE(fill - last, 0.2f * kDt + 1e-5f) << "never faster than 0.2 a second";
            EXPECT_GE(fill, last);
            last = fill;
        }
    }
    EXPECT_TRUE(reached);
    EXPECT_EQ(1, rs::SceneManager::GetActiveSceneIndex());
    EXPECT_GE(rs::Time::timeExact - start, 4.5 - 1e-6);
    EXPECT_LE(rs::Time::timeExact - start, 4.6);
    EXPECT_FALSE(lp) << "the routine ended with the scene it belonged to";
}

TEST_F(Loading, WithTheTimeScaleAtZeroTheBarStandsStillAndTheSceneNeverSwitches) {
    rs::Ref<LoadingPanel> lp(StartLoad());
    RunSeconds(1);
    float fill = lp->loadingFiller->fillAmount();
    // One second at 0.2 a second gives about 0.2, so 0.15 shows that the bar was moving before the
    // pause.
    EXPECT_GT(fill, 0.15f);
    rs::Time::timeScale = 0;
    RunSeconds(30);
    EXPECT_EQ(fill, lp->loadingFiller->fillAmount());
    EXPECT_EQ(5, rs::SceneManager::GetActiveSceneIndex());
    rs::Time::timeScale = 1;
    // With the second before the pause this makes 5 s of game time, past the 4.5 that the bar
    // needs.
    RunSeconds(4);
    EXPECT_EQ(1, rs::SceneManager::GetActiveSceneIndex());
}

class Curtain : public AdsTest {
public:
    // The scope stays open until the return, so the component's fields and image list are filled
    // before it closes. The strips go into both lists in the same order, which lets a test turn an
    // image back into its index.
    SceneTransition* Build(bool randomise) {
        rs::BuildScope scope;
        st = rs::NewGameObject("Curtain")->AddComponent<SceneTransition>();
        st->RandomiseAnimation = randomise;
        for (int i = 0; i < 6; ++i) {
            rs::GameObject* g = rs::NewUiObject("Strip" + std::to_string(i));
            auto* r = g->GetComponent<rs::RectTransform>();
            r->anchoredPosition = {i * 100.0f, 0};
            strips.push_back(r);
            st->TransitionImages.push_back(r);
        }
        return st;
    }
    // Strips in the order they start to move (their first frame away from `from`).
    std::vector<int> Order(float from) {
        std::vector<int> order;
        // Gives up after 120 frames, so a strip that never moves leaves the result short and the
        // comparison fails. Strips that first move in the same frame are listed by index.
        for (int f = 0; f < 120 && order.size() < strips.size(); ++f) {
            Frame();
            for (size_t i = 0; i < strips.size(); ++i)
                if (std::find(order.begin(), order.end(), static_cast<int>(i)) == order.end() &&
                    strips[i]->anchoredPosition.y != from)
                    order.push_back(static_cast<int>(i));
        }
        return order;
    }
    SceneTransition* st = nullptr;
    std::vector<rs::RectTransform*> strips;
};

TEST_F(Curtain, OpensOnGameTimeAndClosesOnRealTimeThenLoadsTheStartScene) {
    rs::SceneManager::LoadScene(1);
    Build(false);
    rs::Time::timeScale = 0.0f;
    Frame();  // its start sets the time scale back to 1
    EXPECT_EQ(1.0f, rs::Time::timeScale);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), Order(0)) << "array order without shuffling";
    RunSeconds(1);
    for (auto* r : strips) EXPECT_FLOAT_EQ(-3000, r->anchoredPosition.y);
    EXPECT_EQ(st, SceneTransition::instance);

    // Closing runs while the game is paused and stops every other animation too.
    rs::GameObject* other = rs::NewGameObject("other");
    rs::Tweens::Move(other->transform(), {10, 0, 0}, 5);
    rs::Time::timeScale = 0.0f;
    st->AnimateOut(2);
    // The five-second move of the other object would make seven; six shows that closing stopped it
    // before starting its own.
    EXPECT_EQ(static_cast<int>(strips.size()), rs::Tweens::PlayingCount());
    // Closing first puts the strips at 3000 within the call, before a frame runs, so Order can
    // take 3000 as the resting height.
    for (auto* r : strips) EXPECT_FLOAT_EQ(3000, r->anchoredPosition.y);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), Order(3000));
    // 0.1 + 0.05 x 6 s of real time, then the start scene, whatever index was asked for.
    RunSeconds(0.5f);
    EXPECT_EQ(0, rs::SceneManager::GetActiveSceneIndex());
}

TEST_F(Curtain, TheShuffleSlidesEveryImageOnceInSomeOrder) {
    rs::SceneManager::LoadScene(1);
    Build(true);
    bool changed = false;
    for (int round = 0; round < 8; ++round) {
        st->RandomiseImages();
        std::vector<int> seen;
        for (auto& r : st->RandomImageList) {
            // Turns each shuffled entry back into its place in the built order; the check below
            // stops the round if an entry is not one of the six strips.
            auto it = std::find(strips.begin(), strips.end(), r.get());
            ASSERT_NE(strips.end(), it);
            seen.push_back(static_cast<int>(it - strips.begin()));
        }
        std::vector<int> sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        // Also shows that a new shuffle replaces the last one: a list that kept growing would hold
        // twelve entries in the second round.
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), sorted);
        EXPECT_TRUE(st->randomCounter.empty());
        // A single shuffle may by chance keep the array order, so one changed round out of eight
        // is enough.
        if (seen != sorted) changed = true;
    }
    EXPECT_TRUE(changed) << "eight shuffles of six images never all keep the array order";
}
