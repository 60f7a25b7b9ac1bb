#pragma once
// Producer: a pump that turns supply boxes into floats of its product's kind.
//
// Sections: tuning · state · scene parts · lifecycle · exchanges · layout.
//
// The bearer (the player or a pumper) sets boxes down on the input stack in the zone tagged
// "InputArea"; the pump unboxes the top box, carries the deflated float along its conveyor,
// inflates it with one pump stroke and lays it on the output stack, where the player or a carrier
// takes it in the zone tagged "OutputArea" (a child of the pump). One box is in work at a time; the
// pump pauses while the output holds outputCapacity floats. With T = productionTime × prodMultiple ×
// GameManager::prodMultipleReward, one float takes 0.85 s + T + pumpTimer + objectMoveTime from the
// start of its unboxing until the next may start (4.95 s at level 0: T 3.5 s, pumpTimer 0.5 s).
//
// Stored (level-scoped keys, P = the pump's world position text, e.g. "(3.5, 0.0, -12.3)"):
//   P+"Prod"        "level_inCap_outCap_tenths" upgrade record, default "0_3_3_35" (written by the upgrade)
//   P+"OldInput"    boxes on the input stack          P+"OldOutput"   floats on the output stack
//   P+"Proccessing" 1 while a box is in work          P+"ProdData"    read (registered) only
// A restart rebuilds the input with OldInput + Proccessing boxes (a box in work goes back to the
// input; its conversion is lost) and the output with OldOutput fully inflated floats. That box
// counts as in work until the stack next changes, when its mark is cleared if no box is in work. A bonus level
// starts every pump with 10 and 10, whatever was stored.
//
// Stack layout, n the count before the item joins, h its objectHeight:
//   input   inputPos + inputPos.up × ((h + 0.05)² × n)
//   output  outputArea + outputArea.up × (offSet × 1.2 × n + 0.1)                 ordinary floats
//           outputArea + outputArea.forward + outputArea.up × (0.6 × n)          elongated (isBanana)
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frame/Types.h"

namespace eng {
class ParticleEffect;
class SpriteLabel;
class TextLabel;
}  // namespace eng

namespace fp {

class ObjectType;
class PlayerInventory;
class PlayerManager;
class PumpObject;

class Producer : public eng::ComponentOf<Producer> {
public:
    using ItemList = std::vector<eng::Ref<ObjectType>>;

    static constexpr int kBonusLevelStock = 10;          // boxes and floats of every pump in a bonus level
    static constexpr float kStartDelay = 0.5f;           // seconds after start-up until the pump works
    static constexpr float kInflatedAnimSpeed = 10.0f;   // "animSpeed" of restored floats: inflated at once
    static constexpr float kBearerStep = 0.5f;           // world units between floats flying onto a bearer

    // The task system's "a float was pumped" (FloatPumped with the product); unset, nothing is told.
    static std::function<void(ObjectType& product)> FloatPumped;

    // ---- tuning (scene values; the pump upgrade rewrites capacities, time, level and animSpeed) ----
    eng::Ref<eng::Object> deflatedObject;     // the deflated float out of a box; the pump works on its own copy
    eng::Ref<ObjectType> product;             // the float template; its kind is the pump's float kind
    eng::Ref<eng::ParticleEffect> pumpEffect;       // played when a float is inflated
    eng::Ref<eng::ParticleEffect> boxDisolveEffect; // played where a box dissolves
    bool isSideObject = false;                // floats and the deflated object lie sideways
    float productionTime = 3.5f;              // seconds: base conversion time (record)
    int inputCapacity = 3;                    // most boxes on the input stack (record)
    int outputCapacity = 3;                   // most floats on the output stack; the pump pauses there (record)
    int level = 0;                            // pump upgrade level (record)
    int maxLevel = 0;                         // highest upgrade level (scene)

    // ---- state ----
    bool isProducing = false;                 // a box was taken for conversion and its float is not yet inflated
    bool isOutputCapacityFull = false;        // the output is full: the pump pauses
    bool canProduce = false;                  // accepts boxes and works; from 0.5 s after start-up
    ItemList inputObjects;                    // boxes, bottom first (the last is the top)
    ItemList outputObjects;                   // floats, bottom first
    Types::Type inputType = Types::BOX;       // the kind of item taken in (scene)

    // ---- scene parts ----
    eng::Ref<eng::Object> inputArea;          // zone tagged "InputArea"
    eng::Ref<eng::Object> outputArea;         // zone tagged "OutputArea"; also the output stack's anchor
    eng::Ref<eng::Object> inputPos;           // anchor of the input stack
    eng::Ref<eng::Object> outputPos;          // where a finished float leaves the pump
    eng::Ref<eng::Object> transformPos;       // start of the conveyor, where the deflated float is laid
    eng::Ref<eng::Object> pumpTransform;      // the pump's mouth
    eng::Ref<PumpObject> pumpObject;          // the pump building on the same object, taken at start-up
    float objectMoveTime = 0.1f;              // seconds of a move onto or off a stack (GameManager::objectMoveTime)
    float pumpTimer = 0.5f;                   // seconds: one stroke (pumpObject.speed) + 0.05, per conversion
    bool gettingItem = false;                 // a float is being handed out
    bool addingObject = false;                // a box is being taken in
    float animSpeed = -1.0f;                  // signed inflation speed; its size goes to each new float's "animSpeed"
    eng::Ref<eng::Object> singleRing;         // scene references; nothing reads them
    eng::Ref<eng::Object> multipleRing;
    eng::Vec3 originalScale{1};               // the deflated object's scale, restored as it leaves a box
    eng::Ref<ObjectType> deflatedObjectType;  // the deflated object's item component
    bool isBanana = false;                    // elongated floats lying across the output stack (scene)
    float offSet = 0.3f;                      // spacing factor of the output stack (scene)
    bool isMachineActive = false;             // a box is being unboxed or converted
    eng::Ref<eng::Object> inputCapacityBubble;    // bubble above the input stack (scene)
    eng::Ref<eng::TextLabel> inputCapacityText;   // the count inside the bubble, found at start-up
    int oldInputs = 0;                        // input count restored at start-up
    int oldOutputs = 0;                       // output count restored at start-up
    float prodMultiple = 1;                   // factor on the conversion time (0.35 during the pump-speed gift)
    eng::Ref<eng::SpriteLabel> spriteRenderer;    // sign showing the float skin's icon (scene)

    // Every field above by its name, except the two stacks.
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // Start-up: the stored record, the bonus stock, the working copy of the deflated object, the two
    // stacks rebuilt from the stored counts, the bubble; canProduce 0.5 s later.
    void start() override;
    // Starts unboxing the top box when the pump may work and the output has room.
    void update() override;

    // ---- exchanges (the player's zone handling each physics step; workers on their own beat) ----
    // Takes the highest box among `playerItems` (the bearer's carried list, searched from the top)
    // onto the input stack in objectMoveTime; other items stay. `player` is the player, or nullptr for
    // a worker (only the player makes the drop sound). Nothing unless canProduce and the input has room.
    void AddObject(ItemList& playerItems, PlayerManager* player);
    // Hands the top float to `player`'s stack when it holds fewer than maxItem + stackableCoin items;
    // stackableCoin is the player's carried money that counts as items (0 for workers). Always ends
    // by clearing isOutputCapacityFull when the output has room.
    void GetItem(PlayerInventory& player, int stackableCoin);
    // Shows the input count clamped to 0…inputCapacity, "/", inputCapacity ("2/3").
    void UpdateInputText();
    // The pump record "level_inCap_outCap_tenths" of the current values.
    std::string ProdRecord() const;

    // ---- layout and keys ----
    // World position of the next input slot for a box of height `h` with `n` boxes below it.
    eng::Vec3 InputSlot(int n, float h) const;
    // World position of the next output slot with `n` floats below it.
    eng::Vec3 OutputSlot(int n) const;
    // P + suffix: the pump's level-scoped key.
    std::string Key(std::string_view suffix) const;
    // The kind of float this pump makes (its product's kind; SINGLERING without a product).
    Types::Type FloatKind() const;

private:
    void readRecord();
    void rebuildStacks(int boxes, int floats);
    ObjectType* makeFloat(eng::Vec3 at);
    void store(std::string_view suffix, int value);
    eng::Routine StartProcuding();
    eng::Routine TakeIn(ItemList& playerItems, PlayerManager* player);
    eng::Routine Unboxing(eng::Ref<ObjectType> box);
    eng::Routine Conversion(eng::Ref<eng::Object> deflated);
    eng::Routine EndHandOut();

    std::string keyPrefix_;  // P, fixed at start-up (pumps do not move)
    std::string storeKey_;   // store()'s key buffer
    bool staleInWork_ = false;  // P+"Proccessing" still marks the box a restart put back on the input
};

}  // namespace fp
