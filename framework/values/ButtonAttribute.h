#pragma once
// Editor marker: a button on the marked field that runs the named method.
// Data only: nothing at run time reads it.
#include <string>

struct ButtonAttribute {
    std::string MethodName;
};
