/*
 * Gives input tests short calls for posting events and for reading the touch list back. Down,
 * Move, Up, Cancel and the mouse calls post to the input layer; a frame must then run before
 * Touches shows the result, and FrameTouches does both.
 */
#pragma once
// A fresh runtime with its input layer, and the touch list written as text ("0 Began 10,20"),
// so a test compares a whole frame's touches in one line.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/RuntimeFixture.h"

class InputFixture : public RuntimeFixture {
protected:
    // The base is constructed first, so the current input is looked up after the runtime fixture
    // has been set up. Only a reference is kept.
    InputFixture() : input(engine::Input::Current()) {}

    void Down(int finger, float x, float y) { input.Post({engine::InputEventType::FingerDown, finger, {x, y}}); }
    void Move(int finger, float x, float y) { input.Post({engine::InputEventType::FingerMove, finger, {x, y}}); }
    void Up(int finger, float x, float y) { input.Post({engine::InputEventType::FingerUp, finger, {x, y}}); }
    void Cancel(int finger) { input.Post({engine::InputEventType::FingerCancel, finger, {}}); }
    // The mouse calls pass 0 as finger id, yet the touch is reported under Input::MouseFingerId.
    void MouseDown(float x, float y) { input.Post({engine::InputEventType::MouseDown, 0, {x, y}}); }
    void MouseMove(float x, float y) { input.Post({engine::InputEventType::MouseMove, 0, {x, y}}); }
    void MouseUp(float x, float y) { input.Post({engine::InputEventType::MouseUp, 0, {x, y}}); }

    static std::string Describe(const engine::Touch& touch) {
        // to_string writes six decimals, so trailing zeros and then a bare dot are cut: 12.500000
        // becomes 12.5 and 10.000000 becomes 10. The dot stops the cutting, so the zero of 10
        // survives.
        auto number = [](float value) {
            std::string text = std::to_string(value);
            text.erase(text.find_last_not_of('0') + 1);
            if (text.ends_with('.')) text.pop_back();
            return text;
        };
        return std::to_string(touch.fingerId) + " " + engine::TouchPhaseName(touch.phase) + " " + number(touch.position.x) + "," +
               number(touch.position.y);
    }
    std::vector<std::string> Touches() const {
        std::vector<std::string> out;
        for (const engine::Touch& touch : input.Touches()) out.push_back(Describe(touch));
        return out;
    }
    // Runs one frame and answers its touches.
    std::vector<std::string> FrameTouches() {
        Frame();
        return Touches();
    }

    engine::Input& input;
};

using Lines = std::vector<std::string>;
