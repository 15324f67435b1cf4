/*
 * Builds the objects a damage test shares and, on request, whole fighters wired in code. The
 * constructor prepares the floor, the physics settings per character state, one entity id and one
 * weapon; MakeFighter then assembles a fighter while it is inactive, fills its serialized fields
 * through JSON handles and wakes it. Play must follow before the fighter takes part in the game,
 * and a test sets further fields between the two calls. Fighters of one test share the settings,
 * the id and the weapon, so a change to one of these reaches them all.
 */
#pragma once
// Fighters built in code on real Bullet: a floor, and per fighter a root with the fighter's
// components, an upright main capsule and under it the 11 jointed parts (hips a child of the
// main part, every limb under the part it hangs from). The main part is simulated while the
// fighter is alive and the limbs are carried; in Killed it is the other way round. A test
// weapon deals hits through the common damage routine, and the level's part is played by a
// handler that disposes a fighter when it dies.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathJson.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighters/Character.h"
#include "game/fighters/DummySpecificEnemy.h"
#include "game/fighters/EnemyImplementation.h"
#include "game/standins/BotParts.h"
#include "tests/support/ConfigureFields.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TestGameManager.h"

// Hits what it touches (first contact point, its own velocity against the other side) or
// what a test names.
class TestWeapon : public WeaponBase, public engine::ICollisionEnterHandler {
    ENGINE_CLASS(TestWeapon, WeaponBase)

public:
    // The path for contacts from the physics world. A contact without a game object is dropped and
    // leaves no entry in Results, so the length of that list counts the hits that were worked out.
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (collision.gameObject == nullptr) return;
        Info.FillDefault(collision);
        // The relative velocity has the opposite sign to the one the damage record needs: (-5, 0,
        // 0) here means a hit that drives the target along +x at speed 5.
        Info.SetVelocity(-collision.relativeVelocity);
        Results.push_back(CalculateDamage(Info));
    }
    // Answers of the collision path in order of arrival. Hit returns its answer to the caller and
    // adds nothing here.
    std::vector<int> Results;
    // Kept from hit to hit. Damage, multiplier and slicer are set by the test and stay until
    // changed, while both hit paths refresh the target and the velocity.
    DamageInfo Info;
    // A hit on `object` at `point` by something moving at `velocity`.
    int Hit(engine::GameObject& object, engine::Vector3 point, engine::Vector3 velocity) {
        // The defaults for the target go in first, so that the point and the velocity given by the
        // test have the last word.
        Info.FillDefault(&object);
        Info.DamagePoint = point;
        Info.SetVelocity(velocity);
        return CalculateDamage(Info);
    }
    // Adds to the list and has no counterpart that removes, so a weapon that has excluded an id
    // stays that way. As fighters share one id, this shuts out all of them.
    void Exclude(LevelEntityId* id) { _excludeEntityIds.emplace_back(id); }
};

// Plain pointers into the scene that own nothing. They dangle once the fighter's root is
// destroyed, so a test that destroys it may not use them afterwards.
struct Fighter {
    Character* character = nullptr;
    CharacterHealthComponent* health = nullptr;
    CharacterRagdollController* ragdoll = nullptr;
    CollisionEntity* main = nullptr;
    CharacterAnimatorController* animator = nullptr;
    CharacterVisibilityController* visibility = nullptr;
    // Keyed by the names in the limb table. The main part is not among them.
    std::map<std::string, CollisionEntity*> parts;
    // An unknown name throws std::out_of_range, and "Main" counts as unknown.
    CollisionEntity& Part(const std::string& name) { return *parts.at(name); }
};

// The defaults give the fighter that most tests want; a test changes a field to reach a special
// case and passes the whole set to MakeFighter.
struct FighterOptions {
    float startHealth = 100;
    // Goes to the character's _damagedDuration field.
    float damagedDuration = 0.5f;
    // "hips", "implementation" or "jointBody": left out of the template.
    std::string omit;
    engine::Vector3 idleForce;
    // Goes to the Iterations entry of the ragdoll's push info.
    int pushIterations = 3;
};

class FighterFixture : public RuntimeFixture {
protected:
    using json = nlohmann::json;
    using Vector3 = engine::Vector3;

    // Position is measured from the fighter's root and not from the parent limb, so a row can be
    // read as a place on a fighter standing at the origin. A null parent hangs the limb on the
    // main part and leaves it without a joint.
    struct Limb {
        const char* name;
        Vector3 position;
        Vector3 size;
        const char* parent;
    };
    // A parent must come before its children, because MakeFighter looks it up among the limbs
    // already built and would throw otherwise. The order is also the order of the ragdoll's entity
    // list, which settles ties: a hit midway between the thighs goes to ThighL, the earlier one.
    static constexpr Limb Limbs[] = {
        {"Hips", {0, 1.0f, 0}, {0.3f, 0.2f, 0.2f}, nullptr},      {"Spine", {0, 1.3f, 0}, {0.3f, 0.35f, 0.2f}, "Hips"},
        {"Head", {0, 1.65f, 0}, {0.22f, 0.22f, 0.22f}, "Spine"},  {"ArmL", {-0.3f, 1.4f, 0}, {0.3f, 0.1f, 0.1f}, "Spine"},
        {"HandL", {-0.6f, 1.4f, 0}, {0.3f, 0.09f, 0.09f}, "ArmL"}, {"ArmR", {0.3f, 1.4f, 0}, {0.3f, 0.1f, 0.1f}, "Spine"},
        {"HandR", {0.6f, 1.4f, 0}, {0.3f, 0.09f, 0.09f}, "ArmR"},  {"ThighL", {-0.1f, 0.7f, 0}, {0.14f, 0.4f, 0.14f}, "Hips"},
        {"ShinL", {-0.1f, 0.3f, 0}, {0.12f, 0.4f, 0.12f}, "ThighL"}, {"ThighR", {0.1f, 0.7f, 0}, {0.14f, 0.4f, 0.14f}, "Hips"},
        {"ShinR", {0.1f, 0.3f, 0}, {0.12f, 0.4f, 0.12f}, "ThighR"},
    };

    FighterFixture() {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the main capsule
        // of a fighter at the origin has its lower end.
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        active = NewSettings<CollisionEntityPhysicsSettings>({{"IsPhysicsActive", true}});
        inactive = NewSettings<CollisionEntityPhysicsSettings>({{"IsPhysicsActive", false}});
        // Numbers of the states in which the fighter is alive; 5, added after the loop, is Killed.
        // A state with no entry in these lists would have no physics settings to go with it.
        const json alive = {1, 2, 3, 4};
        json mainStates = json::array(), limbStates = json::array();
        for (const int state : alive) {
            mainStates.push_back({{"CharacterState", state}, {"PhysicsSettings", testsupport::Handle(active)}});
            // Carried limbs get no gravity, and their joints get a spring and a damper for these
            // states. The entry for Killed leaves the drive out.
            limbStates.push_back({{"CharacterState", state}, {"PhysicsSettings", testsupport::Handle(inactive)}, {"UseGravity", false},
                                  {"AngularJointDrive", {{"PositionSpring", 500}, {"PositionDamper", 10}}}});
        }
        // The swap at death: the main part stops being simulated and its velocity is cleared,
        // while the limbs become simulated and fall under gravity.
        mainStates.push_back({{"CharacterState", 5}, {"PhysicsSettings", testsupport::Handle(inactive)}, {"ShouldSetZeroVelocity", true}});
        limbStates.push_back({{"CharacterState", 5}, {"PhysicsSettings", testsupport::Handle(active)}, {"UseGravity", true}});
        mainSettings = NewSettings<CollisionEntitySettings>({{"StateInfos", mainStates}});
        limbSettings = NewSettings<CollisionEntitySettings>({{"StateInfos", limbStates}});
        enemyId = runtime.Objects().Create<LevelEntityId>();
        weaponObject = engine::GameObject::Create("Weapon");
        weapon = weaponObject->AddComponent<TestWeapon>();
        // With the default start health of 100, one hit with this damage leaves 60, so a test that
        // sets no damage of its own has a fighter that survives the first hit.
        weapon->Info.Damage = 40;
        weapon->Info.ForceMultiplier = 2;
    }

    // Creates the object through the runtime and fills it by field name. The result must exist
    // before a fighter is built, since fighters refer to it by handle.
    template <class T>
    T* NewSettings(const json& fields) {
        T* settings = runtime.Objects().Create<T>();
        testsupport::ConfigureFields(*settings, fields);
        return settings;
    }

    // Takes a world position. The parent is set first and the position after it, so the place does
    // not depend on where the parent stands: with a fighter at (2, 0, 0), HandR is put at (2.6,
    // 1.4, 0) and not offset from ArmR.
    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name, Vector3 position) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->GetTransform().SetParent(&parent.GetTransform(), false);
        object->GetTransform().SetPosition(position);
        return object;
    }

    // Returns a fighter that is awake but not yet initialised. The order matters: components and
    // limbs first, then the fields that refer to them by handle, then activation.
    Fighter MakeFighter(const std::string& name, Vector3 at = {}, FighterOptions options = {}) {
        Fighter fighter;
        engine::GameObject* root = engine::GameObject::Create(name);
        root->GetTransform().SetPosition(at);
        // Content would wake the whole template at once; in code the parts come first.
        root->SetActive(false);
        fighter.character = root->AddComponent<Character>();
        fighter.health = root->AddComponent<CharacterHealthComponent>();
        fighter.ragdoll = root->AddComponent<CharacterRagdollController>();
        auto* implementation = root->AddComponent<EnemyImplementation>();
        auto* specific = root->AddComponent<DummySpecificEnemy>();
        fighter.animator = root->AddComponent<CharacterAnimatorController>();
        auto* animator = root->AddComponent<engine::Animator>();
        auto* skins = root->AddComponent<CharacterComboSkinController>();
        fighter.visibility = root->AddComponent<CharacterVisibilityController>();
        auto* weapons = root->AddComponent<CharacterWeaponControllerGame>();
        // The order counts, as the implementation's fields are filled from this list by index:
        // movement, transition, targeting, patrol.
        std::vector<BotPartStandIn*> bot = {root->AddComponent<CharacterMovementController>(), root->AddComponent<BotStateTransitionController>(),
                                            root->AddComponent<CharacterTargetingController>(), root->AddComponent<PatrolController>()};

        engine::GameObject* mainObject = Child(*root, "Main", at);
        auto* capsule = mainObject->AddComponent<engine::CapsuleCollider>();
        // Half of the height of 1.8, so the capsule reaches from the feet at 0 to 1.8 and encloses
        // the trunk. A hit on it still has to be traced to one of the limbs.
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        auto* mainBody = mainObject->AddComponent<engine::Rigidbody>();
        mainBody->SetMass(60);
        fighter.main = mainObject->AddComponent<CollisionEntity>();

        std::map<std::string, engine::GameObject*> objects;
        // Both lists fill in the order of the limb table; the bodies go to the main part and the
        // entities to the ragdoll.
        json childBodies = json::array(), entities = json::array();
        for (const Limb& limb : Limbs) {
            engine::GameObject& parent = limb.parent ? *objects.at(limb.parent) : *mainObject;
            engine::GameObject* object = Child(parent, limb.name, at + limb.position);
            objects[limb.name] = object;
            object->AddComponent<engine::BoxCollider>()->SetSize(limb.size);
            auto* body = object->AddComponent<engine::Rigidbody>();
            body->SetMass(5);
            // Stays null for the hips, whose joint field then gets a JSON null.
            engine::ConfigurableJoint* joint = nullptr;
            if (limb.parent) {
                joint = object->AddComponent<engine::ConfigurableJoint>();
                // The position is locked on all axes and the rotation only limited, so limbs can
                // bend but not come apart. X has a separate low and high limit, whereas Y and Z
                // take one angle each.
                joint->SetXMotion(engine::ConfigurableJointMotion::Locked);
                joint->SetYMotion(engine::ConfigurableJointMotion::Locked);
                joint->SetZMotion(engine::ConfigurableJointMotion::Locked);
                joint->SetAngularXMotion(engine::ConfigurableJointMotion::Limited);
                joint->SetAngularYMotion(engine::ConfigurableJointMotion::Limited);
                joint->SetAngularZMotion(engine::ConfigurableJointMotion::Limited);
                joint->SetLowAngularXLimit(-40);
                joint->SetHighAngularXLimit(40);
                joint->SetAngularYLimit(30);
                joint->SetAngularZLimit(30);
                const Vector3 parentPosition = objects.at(limb.parent)->GetTransform().GetPosition();
                // Halfway to the parent, in the limb's own space. HandR at x = 0.6 under ArmR at
                // 0.3 gives (-0.15, 0, 0), which is where the two boxes, each 0.3 wide, meet. A
                // world difference can serve as a local anchor because nothing here is rotated or
                // scaled.
                joint->SetAnchor((parentPosition - object->GetTransform().GetPosition()) * 0.5f);
                // With "jointBody" omitted the right hand keeps its joint but has no body
                // connected to it; the other limbs are not affected.
                if (!(options.omit == "jointBody" && std::string(limb.name) == "HandR"))
                    joint->SetConnectedBody(objects.at(limb.parent)->GetComponent<engine::Rigidbody>());
            }
            auto* entity = object->AddComponent<CollisionEntity>();
            testsupport::ConfigureFields(*entity, {{"_canDamage", true},
                                                   {"_rigidbody", testsupport::Handle(body)},
                                                   {"_collider", testsupport::Handle(object->GetComponent<engine::Collider>())},
                                                   {"_collisionEntitySettings", testsupport::Handle(limbSettings)},
                                                   {"_configurableJoint", joint ? testsupport::Handle(joint) : json()}});
            // Tests reach a limb by this name, while the components find it through the handles
            // collected below.
            fighter.parts[limb.name] = entity;
            childBodies.push_back(testsupport::Handle(body));
            entities.push_back(testsupport::Handle(entity));
        }
        // The main part gets all 11 limb bodies as its children but no joint of its own.
        testsupport::ConfigureFields(*fighter.main, {{"_canDamage", true},
                                                     {"_rigidbody", testsupport::Handle(mainBody)},
                                                     {"_collider", testsupport::Handle(capsule)},
                                                     {"_collisionEntitySettings", testsupport::Handle(mainSettings)},
                                                     {"_childRigidbodies", childBodies}});
        // Omitting "hips" clears only this reference. The limb is still built, stays in the entity
        // list and can be reached through Part.
        testsupport::ConfigureFields(*fighter.ragdoll, {{"_character", testsupport::Handle(fighter.character)},
                                                        {"_mainEntity", testsupport::Handle(fighter.main)},
                                                        {"_hipsEntitiy", options.omit == "hips" ? json() : testsupport::Handle(&fighter.Part("Hips"))},
                                                        {"_spineEntity", testsupport::Handle(&fighter.Part("Spine"))},
                                                        {"_pushInfo", {{"Iterations", options.pushIterations}}},
                                                        {"_idleForce", {{"x", options.idleForce.x}, {"y", options.idleForce.y}, {"z", options.idleForce.z}}},
                                                        {"_ragdollEntities", entities}});
        // The head set here is the part that makes a hit count as a head shot.
        testsupport::ConfigureFields(*fighter.health, {{"_character", testsupport::Handle(fighter.character)},
                                                       {"_startHealth", options.startHealth},
                                                       {"_head", testsupport::Handle(&fighter.Part("Head"))}});
        testsupport::ConfigureFields(*fighter.animator, {{"_animator", testsupport::Handle(animator)}});
        testsupport::ConfigureFields(*skins, {{"_visibilityController", testsupport::Handle(fighter.visibility)}});
        testsupport::ConfigureFields(*weapons, {{"_character", testsupport::Handle(fighter.character)}});
        testsupport::ConfigureFields(*implementation, {{"_movementController", testsupport::Handle(bot[0])},
                                                       {"_transitionController", testsupport::Handle(bot[1])},
                                                       {"_characterTargetingController", testsupport::Handle(bot[2])},
                                                       {"_patrolController", testsupport::Handle(bot[3])},
                                                       {"_specificEnemy", testsupport::Handle(specific)}});
        // The character comes last because it refers to the components filled above. Omitting
        // "implementation" leaves the component on the root and only the link to it empty.
        testsupport::ConfigureFields(
            *fighter.character,
            {{"_id", testsupport::Handle(enemyId)},
             {"_damagedDuration", options.damagedDuration},
             {"_characterImplementation", options.omit == "implementation" ? json() : testsupport::Handle(implementation)},
             {"_characterWeaponController", testsupport::Handle(weapons)},
             {"_characterRagdollController", testsupport::Handle(fighter.ragdoll)},
             {"_comboSkinController", testsupport::Handle(skins)},
             {"_healthComponent", testsupport::Handle(fighter.health)},
             {"_characterAnimator", testsupport::Handle(fighter.animator)},
             {"_hands", {testsupport::Handle(&fighter.Part("HandL")), testsupport::Handle(&fighter.Part("HandR"))}},
             {"_attachPoint", testsupport::Handle(&fighter.Part("HandR"))}});
        // Wakes the root with every part below it, now that the references are filled in. Doing
        // this earlier would wake components whose fields are still empty.
        root->SetActive(true);
        return fighter;
    }

    // As the level does: initialise, and dispose the fighter when it dies.
    Fighter& Play(Fighter& fighter) {
        // The handler is in place before the level starts, and ahead of listeners a test adds
        // after Play, so those see a fighter that is already disposed. Call this once per fighter,
        // as a further call would add a second disposal.
        fighter.character->Initialize();
        fighter.character->OnKilled.Add([](Character& dead) { dead.Dispose(); });
        fighter.character->StartLevel();
        return fighter;
    }

    // World position at the moment of the call; a part that is being simulated moves on with the
    // next physics step.
    static Vector3 PositionOf(const CollisionEntity& part) { return part.GetTransform().GetPosition(); }

    // Used crosswise by the two entity settings below: what is active for the main part in a state
    // is inactive for the limbs, and the reverse in Killed.
    CollisionEntityPhysicsSettings* active = nullptr;
    CollisionEntityPhysicsSettings* inactive = nullptr;
    CollisionEntitySettings* mainSettings = nullptr;
    CollisionEntitySettings* limbSettings = nullptr;
    // Carried by every fighter MakeFighter builds, so exclusions and feedback entries that name it
    // apply to all of them.
    LevelEntityId* enemyId = nullptr;
    // Kept beside the weapon so that a test can add a second weapon or a blade to the same object.
    engine::GameObject* weaponObject = nullptr;
    TestWeapon* weapon = nullptr;
};
