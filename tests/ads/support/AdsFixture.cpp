/*
 * Builds the small game world the ads and analytics tests run in: a runtime on a manual clock and
 * a data folder, with game manager, screens manager, fake ad network and recording sound sessions
 * on request. Start creates the runtime, Restart replaces it and keeps the files, StartOver clears
 * the files too. Assets and objects belong to the current runtime, so pointers to them must not be
 * used after either call. StartAds combines the other builders in the order they depend on each
 * other.
 */
#include "tests/ads/support/AdsFixture.h"

#include "ads/sdk/SdkBinding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "framework/loading/DummyGameInitializeEntity.h"
#include "framework/loading/GameInitializeSettings.h"
#include "framework/audio/AudioSystemConfig.h"
#include "framework/audio/MusicAudioSystem.h"
#include "framework/audio/SfxAudioSystem.h"
#include "tests/support/ConfigureFields.h"

namespace adstest {

ENGINE_REGISTER(RecordingBlocker);

namespace {
struct JournalService {
    std::vector<std::string> lines;
};
}  // namespace

// The lines live in a service of the current runtime, so they vanish with it, and a reference kept
// across Restart would dangle.
std::vector<std::string>& Journal() { return engine::Runtime::Current().Service<JournalService>().lines; }

std::vector<std::string> TakeJournal() {
    std::vector<std::string> lines;
    lines.swap(Journal());
    return lines;
}

// Written before the base class acts, so "block" precedes whatever its Show causes to be recorded;
// Hide does the same with "unblock".
void RecordingBlocker::Show() {
    Journal().push_back("block");
    UiBlocker::Show();
}

void RecordingBlocker::Hide(const OptionalScreenBaseHideInfo& data) {
    Journal().push_back("unblock");
    UiBlocker::Hide(data);
}

void AdsFixture::Start() {
    clock = std::make_shared<engine::ManualClock>();
    runtime.emplace(engine::RuntimeOptions{.clock = clock, .dataDir = _dataFolder.Path()});
    runtime->GetLog().AddSink(_log.Capture());
}

void AdsFixture::Restart() {
    // Must come before Clear, which would otherwise wipe errors that no test has claimed.
    _log.FailOnUnclaimedErrors();
    _log.Capture()->Clear();
    // These refer to objects of the old runtime and are dropped before it goes, so a test that
    // forgets to build anew meets null instead of a dangling pointer.
    sdk.reset();
    adSettings = nullptr;
    adConfig = nullptr;
    analyticsConfig = nullptr;
    runtime.reset();
    Start();
}

void AdsFixture::StartOver() {
    Restart();
    // Restart has just created a new runtime on the old files. It is dropped again so that none is
    // running while the folder is emptied, and Start then begins with no files.
    runtime.reset();
    std::error_code ignored;
    // With the error_code overload a folder that cannot be opened gives an empty loop instead of
    // an exception. The entries go, the folder itself stays.
    for (const auto& entry : std::filesystem::directory_iterator(_dataFolder.Path(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    Start();
}

// Describes a reference the way Configure expects it: index 7 with generation 2 becomes {"handle":
// [7, 2]}. The object must not be null.
nlohmann::json AdsFixture::Handle(const engine::Object* object) {
    const engine::ObjectId id = object->GetInstanceId();
    return {{"handle", {id.index, id.generation}}};
}

void AdsFixture::Configure(engine::Object& object, const nlohmann::json& fields) { testsupport::ConfigureFields(object, fields); }

GameManager* AdsFixture::MakeGameManager(std::vector<engine::Asset*> configs) {
    // The sound channels the ad service pauses find their settings as in the main scene.
    configs.push_back(NewAsset<AudioSystemConfig>("Music"));
    configs.push_back(NewAsset<AudioSystemConfig>("Sfx"));
    auto* step = NewAsset<GameLoading::DummyGameInitializeEntity>("Only step");
    auto* steps = NewAsset<GameLoading::GameInitializeSettings>("Main steps");
    steps->InitializeEntities = {step};
    nlohmann::json configRefs = nlohmann::json::array();
    for (const engine::Asset* config : configs) configRefs.push_back(Handle(config));
    engine::GameObject* object = engine::GameObject::Create("GameManager");
    // Stays inactive until Configure has filled the fields, so the manager starts up with its
    // settings and configs in place.
    object->SetActive(false);
    auto* manager = object->AddComponent<GameManager>();
    Configure(*manager, {{"_initializeSettings", {Handle(steps)}}, {"_gameConfigs", configRefs}});
    object->SetActive(true);
    GameManager* instance = GameManager::Instance();
    EXPECT_EQ(instance, manager);
    return instance;
}

ScreensManager* AdsFixture::MakeScreensManager() {
    engine::GameObject* blocker = engine::GameObject::CreateTemplate("UiBlocker", engine::RectTransform::StaticClass());
    blocker->AddComponent<engine::Canvas>();
    blocker->AddComponent<engine::GraphicRaycaster>();
    auto* blockerScreen = blocker->AddComponent<RecordingBlocker>();

    engine::GameObject* object = engine::GameObject::Create("ScreensManager", engine::RectTransform::StaticClass());
    object->SetActive(false);
    auto* canvas = object->AddComponent<engine::Canvas>();
    auto* group = object->AddComponent<engine::CanvasGroup>();
    engine::GameObject* screens = engine::GameObject::Create("Screens", engine::RectTransform::StaticClass());
    screens->GetTransform().SetParent(&object->GetTransform(), false);
    engine::GameObject* events = engine::GameObject::Create("EventSystem");
    events->GetTransform().SetParent(&object->GetTransform(), false);
    auto* system = events->AddComponent<engine::EventSystem>();
    auto* manager = object->AddComponent<ScreensManager>();
    Configure(*manager, {{"uiBlockerPrefab", Handle(blockerScreen)},
                         {"screensTransform", Handle(&screens->GetTransform())},
                         {"mainCanvas", Handle(canvas)},
                         {"mainCanvasGroup", Handle(group)},
                         {"eventSystem", Handle(system)}});
    object->SetActive(true);
    ScreensManager* instance = ScreensManager::Instance();
    EXPECT_EQ(instance, manager);
    // Drops what starting the screens may have recorded, so a test begins with an empty journal.
    TakeJournal();
    return instance;
}

AnalyticsConfig* AdsFixture::CapturingAnalyticsConfig(AnalyticsType type) { return testsupport::CapturingAnalyticsConfig({type}); }

void AdsFixture::MakeAdNetwork() {
    sdk = std::make_shared<FakeAdMediationSdk>();
    SdkBinding<IAdMediationSdk>::Bind(sdk);
    adSettings = NewAsset<ApplovinSettings>("ApplovinSettings");
    // The unit ids are copied from the fake, so the ids the game asks for are the ones the fake
    // knows.
    adSettings->RewardedAdUnitId = sdk->rewardedUnit;
    adSettings->InterstitialAdUnitId = sdk->interstitialUnit;
    adSettings->BannerAdUnitId = "banner-unit-0001";
    adConfig = NewAsset<AdvertisementManagerConfig>("AdvertisementManagerConfig");
    // Both entries are the same asset, so it makes no difference which platform's is picked.
    adConfig->SetPlatformSettings({adSettings, adSettings});
}

namespace {

class RecordingAudioSession final : public AudioSystemExternalImplementation {
public:
    explicit RecordingAudioSession(bool& inactive) : _inactive(inactive) {}
    // Stores the opposite of the argument: switching the activity to false sets the flag to true.
    // The flag is held by reference and must outlive the session.
    void SwitchSessionActivity(bool isActive) override { _inactive = !isActive; }

private:
    bool& _inactive;
};

}  // namespace

AdvertisementManager& AdsFixture::StartAds(std::vector<engine::Asset*> extraConfigs) {
    MakeAdNetwork();
    analyticsConfig = CapturingAnalyticsConfig();
    extraConfigs.push_back(adConfig);
    extraConfigs.push_back(analyticsConfig);
    MakeGameManager(extraConfigs);
    MakeScreensManager();
    // Clears the flags before the sessions take references to them; assignment keeps their
    // address.
    _musicSession = {};
    _sfxSession = {};
    MusicAudioSystem::Instance()->SetImplementation(std::make_unique<RecordingAudioSession>(_musicSession.inactive));
    SfxAudioSystem::Instance()->SetImplementation(std::make_unique<RecordingAudioSession>(_sfxSession.inactive));
    // Fetched once the network, configs and screens exist, so that it can find them when it
    // starts.
    AdvertisementManager& ads = AdvertisementManager::Instance();
    // Discards the calls made during start, so a test sees just those it causes itself.
    sdk->TakeCalls();
    return ads;
}

}  // namespace adstest
