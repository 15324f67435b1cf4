#pragma once
// The render back end of tests and headless runs: draws nothing and keeps what frames asked
// for, call by call in order: the frame being built and the last finished one (older frames
// are dropped, so a long headless run holds two frames at most). It has no pixels to read back.
#include <variant>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

using RenderCommand = std::variant<RenderView, MeshDraw, QuadDraw, TextDraw, LineDraw>;

class HeadlessRenderer final : public RenderBackend {
public:
    // The runtime's render back end when it is this recorder, else null.
    static HeadlessRenderer* Active();

    long FramesEnded() const { return _framesEnded; }
    FrameInfo LastFrameInfo() const { return _lastInfo; }
    const std::vector<RenderCommand>& LastFrame() const { return _last; }
    // The last finished frame's calls of one kind, in order.
    template <class Command>
    std::vector<Command> LastFrameOf() const {
        std::vector<Command> found;
        for (const RenderCommand& command : _last)
            if (const auto* match = std::get_if<Command>(&command)) found.push_back(*match);
        return found;
    }
    int ReadBacks() const { return _readBacks; }

protected:
    void OnBeginFrame(FrameInfo frame) override;
    void OnBeginView(const RenderView& view) override { _building.emplace_back(view); }
    void OnDrawMesh(const MeshDraw& draw) override { _building.emplace_back(draw); }
    void OnDrawQuad(const QuadDraw& quad) override { _building.emplace_back(quad); }
    void OnDrawText(const TextDraw& text) override { _building.emplace_back(text); }
    void OnDrawLine(const LineDraw& line) override { _building.emplace_back(line); }
    void OnEndFrame() override;
    bool OnReadPixels(FramePixels&) override {
        ++_readBacks;
        return false;
    }

private:
    std::vector<RenderCommand> _building;
    std::vector<RenderCommand> _last;
    FrameInfo _buildingInfo;
    FrameInfo _lastInfo;
    long _framesEnded = 0;
    int _readBacks = 0;
};

}  // namespace engine
