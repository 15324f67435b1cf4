#pragma once
// Editor marker: the field holds one implementation of the named base type, picked in the
// editor. Data only.
#include <string>

struct SelectImplementationAttribute {
    std::string FieldType;
};
