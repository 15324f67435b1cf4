#pragma once
// A runtime with helpers that build bodies and floors, and a component that records the
// contact notifications its object receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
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
};
