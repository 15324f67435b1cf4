#pragma once
// Stand-in for the widget that shows one reward in lists and popups, which the group and chest
// rewards bring. It only gives a reward's widget template a type to be referenced by; it shows
// nothing.
#include "engine/core/Component.h"

class RewardUIElementBase : public engine::Behaviour {
    ENGINE_CLASS(RewardUIElementBase, engine::Behaviour)
};
