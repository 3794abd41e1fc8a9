/*
 * Copies the shop sign's text to the road sign, comparing first so the label is set only on a
 * change.
 */
#include "station_ui/road_sign.h"

#include "platform/ui/text.h"
#include "station_ui/ui_manager_gas.h"

void RoadSignName::LateUpdate() {
    UIManagerGas* ui = UIManagerGas::instance;
    rs::Text* shop = ui ? ui->gasStationNameText.get() : nullptr;
    if (!label || !shop || label->text() == shop->text()) return;
    label->SetText(shop->text());
}
