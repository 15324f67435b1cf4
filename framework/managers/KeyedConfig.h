#pragma once
// Settings assets of one type told apart by a key in their names (each currency's settings
// among the currencies', each skin family's among the families'). GetConfig falls back to the
// first asset of the type when no name holds the key, which would hand one owner another
// owner's settings without a word. Here exactly one name must hold the key: when none does the
// owner gets no asset, when several do it gets the first of them; each case is one error line
// naming the owner. A type with no asset at all is reported by GetConfig ("Config not found").
#include <string>

#include "framework/managers/GameManager.h"

engine::Asset* FindKeyedConfig(const engine::ClassInfo& type, const std::string& key, const std::string& owner);

template <class T>
T* GetKeyedConfig(const std::string& key, const std::string& owner) {
    return static_cast<T*>(FindKeyedConfig(T::StaticClass(), key, owner));
}
