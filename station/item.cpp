/*
 * Maps each item kind to its enumerator's spelling as text.
 */
#include "station/item.h"

const char* ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::TRASH: return "TRASH";
        case ItemType::COMPUTER: return "COMPUTER";
        case ItemType::GASPUMP: return "GASPUMP";
        case ItemType::GASHOLE: return "GASHOLE";
        case ItemType::DOOR: return "DOOR";
        case ItemType::NOTICE: return "NOTICE";
        case ItemType::TRASHCONTAINER: return "TRASHCONTAINER";
        case ItemType::MONITOR: return "MONITOR";
        case ItemType::Customer: return "Customer";
        case ItemType::Snacks: return "Snacks";
        case ItemType::WashCar: return "WashCar";
    }
    // Reached only by a value outside the enum, such as 11 cast to it. Without a default case,
    // compilers can warn about an unhandled kind.
    return "?";
}
