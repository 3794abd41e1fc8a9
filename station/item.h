#pragma once
// What an aimed-at object is, carried by the Item component on its collider's object.
#include "platform/object/component.h"

enum class ItemType {
    TRASH = 0,
    COMPUTER = 1,
    GASPUMP = 2,
    GASHOLE = 3,
    DOOR = 4,
    NOTICE = 5,
    TRASHCONTAINER = 6,
    MONITOR = 7,
    Customer = 8,
    Snacks = 9,
    WashCar = 10,
};

const char* ItemTypeName(ItemType type);

class Item final : public rs::Component {
public:
    Item() = default;
    explicit Item(ItemType type) : itemType(type) {}
    ItemType itemType = ItemType::TRASH;
};
