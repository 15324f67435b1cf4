#pragma once
// A plain singleton that loads its data once, inside Initialize(), and saves it whenever the
// application goes to the background. Nothing is saved on resume or quit.
#include "framework/managers/MainGameMonoBehavour.h"
#include "framework/singletons/Singleton.h"

template <class T>
class DataSaverSingleton : public Singleton<T>, public IDataSaver {
public:
    void Initialize() override {
        Singleton<T>::Initialize();
        if (MainGameMonoBehavour* hub = MainGameMonoBehavour::Instance()) {
            hub->ApplicationPauseEvent.Add([this](bool isPaused) { ApplicationPause(isPaused); });
            hub->ApplicationQuitEvent.Add([] {});
        }
        LoadData();
    }
    // The same save-when-paused entry the pause event uses.
    void ApplicationPause(bool isPaused) {
        if (isPaused) SaveData();
    }
};
