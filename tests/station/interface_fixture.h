/*
 * Builds the objects that the interface handlers change and keeps a pointer to them, so a test can
 * press a handler and then look at the result. StartInterface wires the same object into a
 * controller field and a fixture member; the helpers below it read tabs, pages and the tap sound
 * back. The members are null or empty until StartInterface has run, and the tests run a frame
 * after it before they call handlers or helpers.
 */
#pragma once
// The station controller with a bare interface controller: the computer's three tab buttons and
// pages, the fuel order's labels and buttons, the guided play's hands and locks, and the panels
// the handlers show. No world, no canvas: the handlers only change these objects.
#include <string>
#include <vector>

#include "content/sounds/clip_library.h"
#include "fuel/gas_car.h"
#include "platform/ui/button.h"
#include "scenes/sound_manager.h"
#include "station_unit_fixture.h"

class InterfaceUnit : public StationUnit {
protected:
    // Builds both controllers (and a sound manager that knows "tap"); the start-up runs in the
    // next frame.
    UIManagerGas* StartInterface() {
        // Must come first, because gc receives the monitor's reserve line and the tanker further
        // down.
        StartController();
        rs::BuildScope scope;
        ui = Make<UIManagerGas>("UIManagerGas");
        // Index i ties a tab, its page and its two sprites together; ShownTab relies on the four
        // lists having the same order.
        for (int i = 0; i < 3; ++i) {
            rs::GameObject* tab = rs::NewGameObject("Tab" + std::to_string(i));
            auto* img = tab->AddComponent<rs::Image>();
            tab->AddComponent<rs::Button>();
            ui->shopButtons.push_back(img);
            rs::GameObject* page = rs::NewGameObject("Page" + std::to_string(i));
            page->SetActive(false);
            ui->shopPanels.push_back(page);
            // The sprites are empty, but each is a separate object, so comparing pointers is
            // enough to tell selected from deselected.
            selected.push_back(std::make_shared<rs::Sprite>());
            deselected.push_back(std::make_shared<rs::Sprite>());
        }
        ui->selectedShopSprites = selected;
        ui->deselectedShopSprites = deselected;
        ui->gasAmountPriceText = priceLine = Make<rs::Text>("PriceLine");
        ui->gasAmountPurchaseText = litresLine = Make<rs::Text>("Litres");
        ui->currentReservedGasText = reserveLine = Make<rs::Text>("Reserve");
        ui->tankSizeText = Make<rs::Text>("TankSize");
        gc->monitorReserveText = monitorLine = Make<rs::Text>("MonitorReserve");
        ui->increaseGasButotn = plus = Make<rs::Button>("Plus");
        ui->decreaseGasButton = minus = Make<rs::Button>("Minus");
        // Despite the helper's name, passing true makes an object that starts visible.
        ui->shopBackButton = back = Hidden("Back", true);
        back->AddComponent<rs::Button>();
        ui->decorShelve3 = shelf3 = Hidden("Shelf3", true);
        shelf3->AddComponent<rs::Button>();
        ui->shopTutorialHandsDecor = decorHands = Hidden("DecorHands");
        ui->gasTotutialHand = gasHand = Hidden("GasHand");
        ui->marketTotutialHand = marketHand = Hidden("MarketHand");
        ui->monitorPanel = monitor = Hidden("Monitor");
        ui->notHaveEnoughCashPanel = cashPanel = Hidden("NotEnoughCash");
        rs::GameObject* box = Hidden("InstructionBox");
        ui->instructionText = instruction = rs::NewGameObject("Instruction")->AddComponent<rs::Text>();
        // The text sits under a hidden box, so it is not visible until the box is, whatever its
        // own active flag says.
        instruction->gameObject()->transform()->SetParent(box->transform());
        tanker = Make<GasCar>("Tanker");
        gc->_gascar = tanker;
        gc->gasCarrierCar = tanker->gameObject();
        // The tanker starts hidden, so a test that finds it active knows an order brought it.
        tanker->gameObject()->SetActive(false);
        sounds = Make<SoundManager>("SoundManager");
        // "tap" has to stay first, since TapPlaying looks at entry 0 and not at the name.
        for (const char* name : {"tap", "ring"}) {
            Sound s;
            s.name = name;
            s.clip = content::ClipLibrary::Game().Get(name);
            s.volume = s.pitch = 1;
            sounds->sounds.push_back(s);
        }
        return ui;
    }

    rs::GameObject* Hidden(const std::string& name, bool active = false) {
        rs::GameObject* g = rs::NewGameObject(name);
        g->SetActive(active);
        return g;
    }
    bool TabPressable(int i) const { return ui->shopButtons[i]->GetComponent<rs::Button>()->interactable; }
    // Which page is shown (-1 none, -2 more than one), checked against the tab sprites.
    int ShownTab() const {
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            // Reads the page's own flag, so a hidden parent would not change the answer.
            bool on = ui->shopPanels[i]->activeSelf();
            // A hidden page's tab must merely not carry the selected sprite; one whose sprite was
            // never set passes too.
            if (on)
                EXPECT_EQ(selected[i], ui->shopButtons[i]->sprite) << "tab " << i;
            else
                EXPECT_NE(selected[i], ui->shopButtons[i]->sprite) << "tab " << i;
            // The first page found gives its index and a second turns it into -2, which a third
            // cannot undo: pages 0 and 2 give 0, then -2.
            if (on) shown = shown == -1 ? i : -2;
        }
        return shown;
    }
    bool TapPlaying() const { return sounds->sounds[0].source->isPlaying(); }
    void StopTap() { sounds->StopPlaying("tap"); }

    UIManagerGas* ui = nullptr;
    GasCar* tanker = nullptr;
    SoundManager* sounds = nullptr;
    // Kept here as well as in the controller, so ShownTab can compare a tab's sprite with the one
    // it was given.
    std::vector<rs::SpritePtr> selected, deselected;
    rs::Text *priceLine = nullptr, *litresLine = nullptr, *reserveLine = nullptr, *monitorLine = nullptr,
             *instruction = nullptr;
    rs::Button *plus = nullptr, *minus = nullptr;
    rs::GameObject *back = nullptr, *shelf3 = nullptr, *decorHands = nullptr, *gasHand = nullptr, *marketHand = nullptr,
                   *monitor = nullptr, *cashPanel = nullptr;
};
