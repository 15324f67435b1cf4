#pragma once
// A runtime with helpers that build bodies, floors and a ragdoll, and a component that records
// the contact notifications its object receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/RuntimeFixture.h"

class ContactRecorder : public engine::Behaviour, public engine::ICollisionEnterHandler, public engine::ITriggerEnterHandler {
    ENGINE_CLASS(ContactRecorder, engine::Behaviour)

public:
    struct Seen {
        engine::Collision collision;
        std::string other;  // the other collider's object
    };
    void OnCollisionEnter(const engine::Collision& collision) override {
        collisions.push_back({collision, collision.collider->GetGameObject()->GetName()});
        if (onCollision) onCollision(collision);
    }
    void OnTriggerEnter(engine::Collider& other) override {
        triggers.push_back(other.GetGameObject()->GetName());
        if (onTrigger) onTrigger(other);
    }

    std::vector<Seen> collisions;
    std::vector<std::string> triggers;
    std::function<void(const engine::Collision&)> onCollision;
    std::function<void(engine::Collider&)> onTrigger;
};

class PhysicsFixture : public RuntimeFixture {
protected:
    engine::PhysicsWorld& World() { return engine::CurrentPhysicsWorld(); }

    engine::GameObject* MakeFloor(int layer = 0, float top = 0) {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(layer);
        floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        floor->GetTransform().SetPosition({0, top - 0.5f, 0});
        World().SyncTransforms();
        return floor;
    }

    // A 1 m box body at `position`.
    engine::GameObject* MakeBox(std::string name, engine::Vector3 position, int layer = 0) {
        engine::GameObject* box = engine::GameObject::Create(std::move(name));
        box->SetLayer(layer);
        box->GetTransform().SetPosition(position);
        box->AddComponent<engine::BoxCollider>();
        box->AddComponent<engine::Rigidbody>();
        return box;
    }

    engine::Rigidbody* BodyOf(engine::GameObject* object) { return object->GetComponent<engine::Rigidbody>(); }

    // 11 box limbs with their feet at `feet`, standing unless turned: pelvis, spine and head up the middle,
    // arms of two segments out to the sides, legs of two segments down. Each limb but the
    // pelvis hangs from the previous one of its row by a configurable joint at the point
    // between them: linear axes locked, angular ones limited.
    std::vector<engine::Rigidbody*> MakeRagdoll(engine::Vector3 feet, engine::Quaternion turn = engine::Quaternion::Identity()) {
        using engine::Vector3;
        struct Row {
            Vector3 start;  // first limb's centre, from the feet
            Vector3 step;   // to the next limb of the row
            Vector3 size;
            int count;
            int hangsFrom;  // the limb the row's first limb hangs from
        };
        const Row rows[] = {
            {{0, 1.0f, 0}, {0, 0.32f, 0}, {0.3f, 0.28f, 0.2f}, 3, -1},
            {{-0.3f, 1.4f, 0}, {-0.3f, 0, 0}, {0.28f, 0.1f, 0.1f}, 2, 1},
            {{0.3f, 1.4f, 0}, {0.3f, 0, 0}, {0.28f, 0.1f, 0.1f}, 2, 1},
            {{-0.1f, 0.7f, 0}, {0, -0.4f, 0}, {0.13f, 0.38f, 0.13f}, 2, 0},
            {{0.1f, 0.7f, 0}, {0, -0.4f, 0}, {0.13f, 0.38f, 0.13f}, 2, 0},
        };
        std::vector<engine::Rigidbody*> limbs;
        for (const Row& row : rows) {
            for (int i = 0; i < row.count; ++i) {
                const int parent = i == 0 ? row.hangsFrom : static_cast<int>(limbs.size()) - 1;
                engine::GameObject* limb = engine::GameObject::Create("Limb" + std::to_string(limbs.size()));
                limb->GetTransform().SetPosition(feet + turn * (row.start + row.step * static_cast<float>(i)));
                limb->GetTransform().SetRotation(turn);
                limb->AddComponent<engine::BoxCollider>()->SetSize(row.size);
                limbs.push_back(limb->AddComponent<engine::Rigidbody>());
                if (parent >= 0) JoinTo(*limb, *limbs[parent]);
            }
        }
        return limbs;
    }

    engine::ConfigurableJoint* JoinTo(engine::GameObject& object, engine::Rigidbody& parent) {
        using engine::ConfigurableJointMotion;
        auto* joint = object.AddComponent<engine::ConfigurableJoint>();
        joint->SetXMotion(ConfigurableJointMotion::Locked);
        joint->SetYMotion(ConfigurableJointMotion::Locked);
        joint->SetZMotion(ConfigurableJointMotion::Locked);
        joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
        joint->SetAngularYMotion(ConfigurableJointMotion::Limited);
        joint->SetAngularZMotion(ConfigurableJointMotion::Limited);
        joint->SetLowAngularXLimit(-45);
        joint->SetHighAngularXLimit(45);
        joint->SetAngularYLimit(30);
        joint->SetAngularZLimit(30);
        const engine::Vector3 between = parent.GetTransform().GetPosition() - object.GetTransform().GetPosition();
        joint->SetAnchor(object.GetTransform().InverseTransformDirection(between) * 0.5f);
        joint->SetConnectedBody(&parent);
        return joint;
    }
};
