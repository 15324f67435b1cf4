#pragma once
// Turns the scenes into one frame for the render back end, at the interface rebuild point of
// every frame once started: the enabled cameras in ascending depth, each with the meshes of
// the layers it draws (in the renderers' sorting order, then the order they were enabled), lit by the first enabled light and the render settings' ambient light
// and fog, and the debug lines; then the canvases in sorting order with their images and texts
// in hierarchy order (parents under children, earlier siblings under later ones), tinted by
// their canvas groups' alpha. A filled image shows the part of its rectangle and sprite from
// the left edge to its fill amount. Overlay and camera canvases are drawn over the screen in
// pixels; a world canvas through its camera. Headless runs that never start it draw nothing.
namespace engine {

// Starts drawing at every frame's rebuild point in the current runtime; a second call does
// nothing.
void StartDrawingFrames();
// Builds and submits one frame now.
void DrawFrame();

}  // namespace engine
