#pragma once
// The shop's small behaviour that the builders in content/station add: a customer's figure
// turning in the line.
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/transform_ref.h"

namespace rs {
class NavMeshAgent;
}  // namespace rs
class Customer;

// While a customer stands in line, it turns to face the way its place faces (the till, or the
// back of the one ahead); as soon as it walks again it faces where it goes.
class FaceTheLine : public rs::Component {
public:
    rs::Ref<Customer> customer;
    rs::Ref<rs::NavMeshAgent> agent;
    rs::TransformRef figure;
    void LateUpdate() override;
};
