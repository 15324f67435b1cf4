#pragma once
// The auto-create flavour: always a new object named after the class.
#include "framework/singletons/SingletonMonoBehaviourBase.h"

template <class T>
class SingletonMonoBehaviourAutoCreate : public SingletonMonoBehaviourBase<T> {
    ENGINE_CLASS_NAMED(SingletonMonoBehaviourAutoCreate, SingletonMonoBehaviourBase<T>, "SingletonMonoBehaviourAutoCreate")

public:
    // Null only when read from inside its own creation or after the instance was destroyed.
    static T* Instance() { return SingletonMonoBehaviourBase<T>::Read(&Create); }

protected:
    static T* Create() {
        using Base = SingletonMonoBehaviourBase<T>;
        T* result = Base::NewObjectWithComponent();
        Base::FinishCreate(result);
        return result;
    }
};
