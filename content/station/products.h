#pragma once
// The shop's product kinds, in the order the market lists them. `key` is the store key under
// which each product's stock is counted: saved games hold these letters, so they never change.
#include <array>

#include "platform/math/math.h"

namespace content {

enum class ProductLook { Can, Bottle, Bag, Bar, Carton, Box };

struct ProductKind {
    const char* itemName;  // shown to the player
    const char* key;       // stock count in the store
    int price;             // dollars per unit
    ProductLook look;
    rs::Color main;    // wrapper colour
    rs::Color accent;  // band or label colour
};

inline constexpr std::array<ProductKind, 6> kProducts{{
    {"Fizzy Cola", "cola", 5, ProductLook::Can, {0.80f, 0.10f, 0.12f, 1}, {0.96f, 0.96f, 0.96f, 1}},
    {"Spring Water", "water", 3, ProductLook::Bottle, {0.55f, 0.80f, 0.95f, 1}, {0.10f, 0.45f, 0.85f, 1}},
    {"Salted Crisps", "chips", 4, ProductLook::Bag, {0.98f, 0.80f, 0.15f, 1}, {0.85f, 0.20f, 0.10f, 1}},
    {"Choco Bar", "chocolate", 6, ProductLook::Bar, {0.42f, 0.22f, 0.10f, 1}, {0.55f, 0.25f, 0.65f, 1}},
    {"Orange Juice", "juice", 7, ProductLook::Carton, {0.98f, 0.55f, 0.10f, 1}, {0.25f, 0.65f, 0.20f, 1}},
    {"Butter Cookies", "cookies", 8, ProductLook::Box, {0.20f, 0.35f, 0.75f, 1}, {0.95f, 0.85f, 0.55f, 1}},
}};

}  // namespace content
