#pragma once
// The renderer's fog as a FogConfiguration, and fog changes with an optional blend. A blend is
// a linear tween on scaled time that runs only when the fog switch stays as it is; a switch
// change applies at once. One blend runs at a time: any later Apply ends the running one
// where it is, so an older blend never overwrites a newer fog.
#include "framework/values/FogConfiguration.h"

class RendererUtils {
public:
    static FogConfiguration CurrentFogConfiguration();
    // time > 0 with an unchanged switch: blend colour, density, start and end over `time`
    // seconds (switch and mode set at each step). Otherwise at once: the switch, and with the
    // fog on also colour, mode, density, start and end.
    static void Apply(const FogConfiguration& config, float time);
};
