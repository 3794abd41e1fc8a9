#pragma once
// Shop customers: low-poly people in a few looks who walk (arms and legs swinging), reach into a
// shelf and wait at the till, with emotes for happy and angry and a patience bar above the head.
#include <vector>

#include "platform/object/world.h"

namespace content {

// Customers walk their own nav mesh: people fit through the shop door, cars do not.
inline constexpr int kCustomerAgentType = 1;

// The customer templates, one per look (tag "cus", a Customer on the root).
std::vector<rs::Template> CustomerTemplates();
// Builds the customers' nav mesh from the scene's sources (call once the scene stands).
void BuildCustomerNavMesh();

}  // namespace content
