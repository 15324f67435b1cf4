#pragma once
// A producer of input events that the input layer asks once per frame, at the start of the
// frame and before the events are applied (a script, later the desktop window). It reads the
// frame number and clocks from the current runtime and posts what happened by now.
namespace engine {

class Input;

class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Pump(Input& input) = 0;
};

}  // namespace engine
