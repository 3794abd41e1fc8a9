/*
 * Turns off the glow images the game manager lists, then lights this card's first child, last
 * because that list may include it.
 */
#include "carwash/car_stats.h"

#include "carwash/game_manager.h"
#include "platform/object/transform.h"
#include "scenes/sound_manager.h"

void CarStats::OnClickThisButton() {
    PlaySound("tap");
    OnClickGlowImages();
}

void CarStats::OnClickGlowImages() {
    if (GameManager* gm = GameManager::instance)
        for (auto& g : gm->allCarGlowImages)
            if (g) g->SetActive(false);
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
}
