#pragma once
// The till: the product put on the counter (dragged sideways by the pointer), the scanner it
// must pass, and the basket that takes it and pays for the sale.
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/render/material.h"

class Customer;

// The product on the counter (tagged "Snacks"). Pressing and dragging slides it across the
// screen at a fixed height and depth; letting go sends a scanned product into the basket and
// puts an unscanned one back where it was put down.
class Snacks : public rs::Component {
public:
    rs::Vec3 mOffset{};    // object position − pointer's world point, taken at the press
    float mZCoord = 0.0f;  // the object's depth in front of the camera, taken at the press
    bool readyForBasket = false;

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

private:
    rs::Vec3 PointerWorldPoint() const;
};

// The scanner's volume: a product passing through it is scanned; the scanner flashes green.
class Scanner : public rs::Component {
public:
    rs::MaterialPtr mat;  // scene: its "_EmissionColor" flashes

    void OnTriggerEnter(rs::Collider* other) override;

private:
    bool haveRest_ = false;
    rs::Color rest_{};
};

// The basket's volume: a scanned product that enters it pays for the sale.
class Basket : public rs::Component {
public:
    void OnTriggerEnter(rs::Collider* other) override;
    // 0.7 s after a sale: the served customer cheers and walks out.
    void Delay();

private:
    // Customers who paid, oldest first. Held apart from the station's current customer, which
    // the player may already have moved on to during the 0.7 s.
    std::vector<rs::Ref<Customer>> paid_;
};
