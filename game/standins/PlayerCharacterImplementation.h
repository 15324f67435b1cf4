#pragma once
// Stand-in for the player's steering (the throw): the base implementation, so that the player
// template keeps its class name.
#include "game/fighters/CharacterImplementation.h"

class PlayerCharacterImplementation : public CharacterImplementation {
    ENGINE_CLASS(PlayerCharacterImplementation, CharacterImplementation)
};
