/*
 * Carries one sale from the counter to the payment, with the product's readyForBasket flag as the
 * only link between the steps. The pointer handlers slide the product, the scanner's trigger sets
 * the flag, and the basket's trigger ignores a product without it. An accepted product lowers the
 * stock, pays the player, frees the view and is destroyed. The customer is held in paid_ and sent
 * off by a delayed call.
 */
#include "shop/checkout.h"

#include "core/game_controller.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/object/camera.h"
#include "platform/object/show.h"
#include "platform/physics/collider.h"
#include "platform/tween/tweens.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"
#include "shop/customer.h"
#include "shop/snacks_item.h"
#include "station_ui/ui_manager_gas.h"

namespace {
using rs::Show;
}  // namespace

// ---------------------------------------------------------------- the product

rs::Vec3 Snacks::PointerWorldPoint() const {
    rs::Camera* cam = rs::Camera::main();
    if (!cam) return transform()->position();
    // Only the pointer's horizontal coordinate counts: the product slides across the screen and
    // never up or down.
    return cam->ScreenToWorldPoint({rs::Input::mousePosition.x, 0.0f, mZCoord});
}

// The depth has to be stored before the offset is taken, because PointerWorldPoint reads mZCoord.
// Keeping the offset stops the product from jumping to the pointer when it is gripped off-centre.
void Snacks::OnMouseDown() {
    rs::Camera* cam = rs::Camera::main();
    if (!cam) return;
    mZCoord = cam->WorldToScreenPoint(transform()->position()).z;
    mOffset = transform()->position() - PointerWorldPoint();
}

void Snacks::OnMouseDrag() {
    transform()->SetPosition(PointerWorldPoint() + mOffset);
}

void Snacks::OnMouseUp() {
    GameController* gc = GameController::instace;
    if (!gc) return;
    if (readyForBasket) {
        if (gc->customerBucketPoint) rs::Tweens::Move(transform(), gc->customerBucketPoint->position(), 0.5f);
    } else if (gc->customerPurchaseSpawnPoint) {
        transform()->SetPosition(gc->customerPurchaseSpawnPoint->position());
    }
}

// ---------------------------------------------------------------- the scanner

void Scanner::OnTriggerEnter(rs::Collider* other) {
    if (!other || other->gameObject()->tag != "Snacks") return;
    GameController* gc = GameController::instace;
    if (gc && !keys::IsDone(keys::customerInstructionPanel)) gc->EnableCustomerInstruction("Put it in the basket");
    if (auto* product = other->gameObject()->GetComponent<Snacks>()) product->readyForBasket = true;
    PlaySound("product");
    if (!mat) return;
    // The resting colour is read once, on the first scan. Read again during a flash, it would
    // store a half-green colour as the one to return to.
    if (!haveRest_) {
        rest_ = mat->GetColor("_EmissionColor");
        haveRest_ = true;
    }
    // A second scan during a flash starts it again from the scanner's own colour.
    rs::Tweens::Kill(mat.get());
    mat->SetColor("_EmissionColor", rest_);
    // Two yoyo loops of 0.5 s go to green and back, so the material ends on rest_ after one
    // second.
    rs::Tweens::MaterialColor(mat, "_EmissionColor", rs::Color(0, 1, 0, 1), 0.5f)
        .SetEase(rs::Ease::Linear)
        .SetLoops(2, rs::LoopType::Yoyo);
}

// ---------------------------------------------------------------- the basket

void Basket::OnTriggerEnter(rs::Collider* other) {
    // A product already marked for destruction is skipped, so that one product cannot pay twice.
    if (!other || other->gameObject()->tag != "Snacks" || other->gameObject()->destroying()) return;
    auto* product = other->gameObject()->GetComponent<Snacks>();
    if (!product || !product->readyForBasket) return;
    GameController* gc = GameController::instace;
    if (!gc) return;
    if (!keys::IsDone(keys::customerInstructionPanel)) {
        Show(gc->instructionPanel, false);
        Show(gc->customerInstructionCanvas, false);
        // A player who served from beside the till's marker never walked through it.
        Show(gc->customerOnPlacePoint, false);
        keys::MarkDone(keys::customerInstructionPanel);
    }
    Customer* customer = gc->_currentCustomer.get();
    SnacksItem* item = customer ? customer->purchaseItem.get() : nullptr;
    if (item) item->ReduceAmount();
    gc->LeaveTillView();
    // A product priced at 5 pays 17, and a sale whose customer or product is gone still pays 12.
    // The range excludes its upper end, so rp is 4, 5 or 6.
    int pay = (item ? item->pricePerPiece : 0) + 12;
    int rp = rs::Random::Range(4, 7);
    gc->AddDoller(pay);
    gc->AddRP(rp);
    if (UIManagerGas::instance)
        UIManagerGas::instance->EnableFloatingRewardPanel(static_cast<float>(pay), static_cast<float>(rp));
    Show(gc->mainCanvas, true);
    PlaySound("cash");
    rs::Destroy(other->gameObject());
    // An entry is added even for a null customer, so that each pending Delay call has its own
    // entry to take.
    paid_.emplace_back(customer);
    Invoke(&Basket::Delay, 0.7f);
}

void Basket::Delay() {
    if (paid_.empty()) return;
    Customer* customer = paid_.front().get();
    // Calls come due in the order of the sales, so the front entry belongs to this one. It is
    // removed before the null check to keep later calls matched to their customers.
    paid_.erase(paid_.begin());
    if (!customer) return;
    customer->PlayHappyEmoji();
    customer->state = State::Done;
}
