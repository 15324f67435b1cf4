#pragma once
// A component singleton that loads its data once, inside Initialize(), and saves it when the
// application goes to the background. Only the published instance saves: a component that was
// replaced by an adopted one must not overwrite the newer data.
#include "framework/singletons/SingletonMonoBehaviour.h"

template <class T>
class DataSaverMonoBehaviour : public SingletonMonoBehaviour<T>, public IDataSaver {
    ENGINE_CLASS_NAMED(DataSaverMonoBehaviour, SingletonMonoBehaviour<T>, "DataSaverMonoBehaviour")

public:
    void Initialize() override {
        SingletonMonoBehaviour<T>::Initialize();
        LoadData();
    }
    void OnApplicationPause(bool paused) override {
        if (!paused) return;
        if (SingletonMonoBehaviourBase<T>::HasInstance() && SingletonMonoBehaviour<T>::Instance() == this) SaveData();
    }
};
