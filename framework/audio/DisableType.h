#pragma once
// What a 3D sound does with its playing source when the component is disabled.
enum class DisableType {
    None = 0,        // nothing: the source keeps being followed
    ForgetUnit = 1,  // the source plays on, no longer followed
    Stop = 2,        // the source fades out (its soft stop) and is forgotten
};
