#include <gtest/gtest.h>

#include <filesystem>

#include "ads/analytics/adapters/AppmetricaAnalyticsImplementation.h"
#include "ads/analytics/adapters/AppsflyerAnalyticsImplementation.h"
#include "ads/analytics/adapters/EditorAnalyticsImplementation.h"
#include "ads/analytics/adapters/FirebaseAnalytics.h"
#include "tests/ads/analytics/AnalyticsFixture.h"

namespace adstest {
namespace {

using Json = nlohmann::ordered_json;

class AnalyticsAdaptersTest : public AnalyticsFixture {};

// One value of each kind an adapter has to tell apart. The inner quotes of desert "3" need
// escaping in JSON, the 64-bit 3 differs in type from the 32-bit 5, and "100" is text that looks
// like a number and must stay text.
const AnalyticsParameters LevelFinish{{"level_number", 5}, {"level_name", "desert \"3\""}, {"level_random", true},
                                      {"time", 12.5}, {"count", std::int64_t{3}}, {"progress", "100"}};

TEST_F(AnalyticsAdaptersTest, TheGamesEventsReachOnlyProductAnalyticsAsJsonLinesInParameterOrder) {
    BindCloud();
    AnalyticsManager& analytics =
        StartAnalytics({NewAsset<EditorAnalyticsSettings>("Editor"), ProductSettings(), NewAsset<FirebaseAnalyticsSettings>("Firebase"),
                        AttributionSettings()});
    Frames(10);
    analytics.SendEvent("level_finish", LevelFinish, AnalyticsType::CustomEvents);
    analytics.SendEvent("level_start", AnalyticsType::CustomEvents);
    Frame();

    const auto lines = Lines("appmetrica.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // Comparing the dumped text also pins the key order, because ordered_json keeps keys as they
    // were read, whereas the plain json type would sort them by name.
    EXPECT_EQ(lines[0].dump(), R"({"event":"level_finish","parameters":{"level_number":5,"level_name":"desert \"3\"",)"
                               R"("level_random":true,"time":12.5,"count":3,"progress":"100"}})");
    // A send without parameters leaves the key out altogether instead of writing an empty object.
    EXPECT_EQ(lines[1].dump(), R"({"event":"level_start"})");
    EXPECT_TRUE(Lines("firebase.jsonl").empty());
    EXPECT_EQ(Log().Count(engine::LogLevel::Info, "Send event"), 0) << "the editor adapter has another bit";
}

TEST_F(AnalyticsAdaptersTest, WithEveryBitTheEditorLogsAndCloudAnalyticsWritesText) {
    BindCloud();
    AnalyticsManager& analytics =
        StartAnalytics({NewAsset<EditorAnalyticsSettings>("Editor"), ProductSettings(), NewAsset<FirebaseAnalyticsSettings>("Firebase")});
    Frames(10);
    analytics.SendEvent("level_finish", LevelFinish, AnalyticsType::All);
    analytics.SendEvent("level_start", AnalyticsType::All);

    // The editor adapter writes one coloured line per parameter in their order, with booleans as
    // True and the 64-bit 3 looking like any integer. With parameters the message ends in a line
    // break; without them, as checked next, it is the first line alone.
    EXPECT_EQ(Log().Count(engine::LogLevel::Info,
                          "Send event <color=red>level_finish</color>\n<color=cyan>level_number : 5</color>\n"
                          "<color=cyan>level_name : desert \"3\"</color>\n<color=cyan>level_random : True</color>\n"
                          "<color=cyan>time : 12.5</color>\n<color=cyan>count : 3</color>\n<color=cyan>progress : 100</color>\n"),
              1);
    EXPECT_EQ(Log().Count(engine::LogLevel::Info, "Send event <color=red>level_start</color>"), 1);
    const auto cloud = Lines("firebase.jsonl");
    ASSERT_EQ(cloud.size(), 2u);
    EXPECT_EQ(cloud[0]["parameters"].dump(),
              R"({"level_number":"5","level_name":"desert \"3\"","level_random":"True","time":12.5,"count":3,"progress":"100"})")
        << "32-bit integers and booleans travel as text, doubles and 64-bit integers as numbers";
    EXPECT_FALSE(cloud[1].contains("parameters"));
    EXPECT_EQ(Lines("appmetrica.jsonl").size(), 2u);
}

TEST_F(AnalyticsAdaptersTest, AdRevenueIsLoggedByCloudAnalyticsAsAPurchase) {
    BindCloud();
    AnalyticsManager& analytics = StartAnalytics({NewAsset<EditorAnalyticsSettings>("Editor"), ProductSettings(),
                                                  NewAsset<FirebaseAnalyticsSettings>("Firebase")});
    Frames(10);
    const AnalyticsAdRevenueInfo info{.AdUnitIdentifier = "rewarded-unit", .Currency = "USD", .NetworkName = "Net",
                                      .Value = 0.015, .Location = "DE", .Placement = "revive"};
    // Each mask names a single adapter, so the cloud file and the log are filled by separate sends
    // of the same info.
    analytics.SendAdRevenue(info, AnalyticsType::Firebase);
    analytics.SendAdRevenue(info, AnalyticsType::Editor);
    const auto cloud = Lines("firebase.jsonl");
    ASSERT_EQ(cloud.size(), 1u);
    // The two outputs order their fields differently: the cloud record has location before
    // placement, the editor text has Placement before Location. The value stays a JSON number,
    // 0.015, because doubles are not turned into text.
    EXPECT_EQ(cloud[0].dump(), R"({"event":"purchase","parameters":{"currency":"USD","adUnitIdentifier":"rewarded-unit",)"
                               R"("networkName":"Net","value":0.015,"location":"DE","placement":"revive"}})");
    EXPECT_EQ(Log().Count(engine::LogLevel::Info,
                          "Send <color=red>AdRevenue</color>\n<color=cyan>AdUnitIdentifier: rewarded-unit</color>\n"
                          "<color=cyan>Currency: USD</color>\n<color=cyan>NetworkName: Net</color>\n<color=cyan>Value: 0.015</color>\n"
                          "<color=cyan>Placement: revive</color>\n<color=cyan>Location: DE</color>"),
              1);
    EXPECT_TRUE(Lines("appmetrica.jsonl").empty()) << "product analytics ignores ad revenue";
}

TEST_F(AnalyticsAdaptersTest, CloudSendsBeforeTheCheckWaitAndRunOnceInOrder) {
    // The check takes half a second here, so the first reading at 0.3 seconds falls before the
    // answer and the second, at 0.8, after it.
    auto cloud = BindCloud(CloudDependencyStatus::Available, false, 0.5f);
    AnalyticsManager& analytics = StartAnalytics({NewAsset<FirebaseAnalyticsSettings>("Firebase")});
    AnalyticsParameters parameters{{"step", 1}};
    analytics.SendEvent("first", parameters, AnalyticsType::Firebase);
    // The same object is changed between the two sends. If the waiting send merely referred to it,
    // the first record would show step 2.
    parameters.Set("step", 2);
    analytics.SendEvent("second", parameters, AnalyticsType::Firebase);
    Seconds(0.3);
    EXPECT_TRUE(Lines("firebase.jsonl").empty());
    Seconds(0.5);
    const auto lines = Lines("firebase.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].dump(), R"({"event":"first","parameters":{"step":"1"}})") << "a waiting send keeps its own parameters";
    EXPECT_EQ(lines[1]["event"], "second");
    // A further second gives a queue that was not emptied the chance to run again. With the third
    // event the file must hold 3 lines; a repeat of the two waiting sends would make it 5.
    Seconds(1);
    analytics.SendEvent("third", AnalyticsType::Firebase);
    EXPECT_EQ(Lines("firebase.jsonl").size(), 3u) << "once ready, at once";
}

TEST_F(AnalyticsAdaptersTest, AFailedCheckIsLoggedAndTheAdapterStillSends) {
    BindCloud(CloudDependencyStatus::UnavailableUpdaterequired);
    AnalyticsManager& analytics = StartAnalytics({NewAsset<FirebaseAnalyticsSettings>("Firebase")});
    analytics.SendEvent("level_start", AnalyticsType::Firebase);
    // Longer than the default 0.1 seconds of the check, so the failed answer has come. The event
    // sent before it was waiting and is written all the same: a failed check releases the queue
    // instead of dropping it.
    Seconds(0.3);
    ExpectErrors(1, "Could not resolve all Firebase dependencies: UnavailableUpdaterequired");
    EXPECT_EQ(Lines("firebase.jsonl").size(), 1u);
}

// A cloud SDK whose check is answered by the test, from any thread.
class ManualCloudSdk final : public ICloudAnalyticsSdk {
public:
    // Keeps the callback without calling it, which leaves the test to choose the moment and the
    // thread of the answer.
    void CheckAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> callback) override { done = std::move(callback); }
    void LogEvent(const std::string& eventName) override { logged.push_back(eventName); }
    void LogEvent(const std::string& eventName, const std::vector<CloudAnalyticsParameter>&) override { logged.push_back(eventName); }
    std::function<void(CloudDependencyStatus)> done;
    // Event names in the order of arrival; parameters are dropped. There is no lock, so LogEvent
    // must not run on two threads at once, and the test reads the list after joining its worker.
    std::vector<std::string> logged;
};

TEST_F(AnalyticsAdaptersTest, ACheckAnsweredOnAWorkerThreadWhileSendsGoOnLosesAndRepeatsNone) {
    auto cloud = std::make_shared<ManualCloudSdk>();
    SdkBinding<ICloudAnalyticsSdk>::Bind(cloud);
    AnalyticsManager& analytics = StartAnalytics({NewAsset<FirebaseAnalyticsSettings>("Firebase")});
    // The adapter asks for the check while it starts, before the first frame. Without the stored
    // callback the worker below would have nothing to call.
    ASSERT_TRUE(cloud->done);
    constexpr int Sends = 400;
    std::vector<std::string> expected;
    std::thread worker;
    for (int i = 0; i < Sends; ++i) {
        // Starts the worker once, at i = 100, so a hundred sends are made with the check surely
        // unanswered. The callback is copied into the lambda, so the thread does not touch the SDK
        // object's member while the main thread goes on.
        if (i == Sends / 4) worker = std::thread([done = cloud->done] { done(CloudDependencyStatus::Available); });
        // The names are numbered and therefore distinct, so a lost, repeated or swapped send shows
        // up when the two lists are compared.
        expected.push_back("event_" + std::to_string(i));
        analytics.SendEvent(expected.back(), AnalyticsType::Firebase);
        // Frames in between, so the posted answer lands somewhere among the sends.
        if (i % 50 == 49) Frame();
    }
    // Joining makes sure the answer has been given before the last frames run. It is also required
    // by std::thread, whose destructor ends the program if the thread is still joinable.
    worker.join();
    // The loop's last frame falls at i = 399, and the worker may answer after it. These frames
    // carry out such a late answer and write what still waits.
    Frames(2);
    EXPECT_TRUE(FirebaseAnalytics::Instance().IsInitialized());
    EXPECT_EQ(cloud->logged, expected);
}

TEST_F(AnalyticsAdaptersTest, TheStandInCanAnswerFromAWorkerThreadToo) {
    BindCloud(CloudDependencyStatus::Available, true);
    AnalyticsManager& analytics = StartAnalytics({NewAsset<FirebaseAnalyticsSettings>("Firebase")});
    analytics.SendEvent("early", AnalyticsType::Firebase);
    // A worker thread runs in real time, which the manual clock does not advance, so the loop
    // sleeps a real millisecond between frames. It gives back the number of the frame in which the
    // adapter became ready, or 0 if 100 frames were not enough.
    const int frames = [&] {
        for (int frame = 1; frame <= 100; ++frame) {
            Frame();
            if (FirebaseAnalytics::Instance().IsInitialized()) return frame;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    }();
    EXPECT_GT(frames, 0);
    EXPECT_EQ(Lines("firebase.jsonl").size(), 1u);
}

TEST_F(AnalyticsAdaptersTest, ProductAnalyticsStartsItsSdkFromTheTemplateAndKeepsIt) {
    AnalyticsManager& analytics = StartAnalytics({ProductSettings()});
    // The cast relies on ProductSettings being the one entry passed in, which makes element 0 its
    // adapter.
    auto& adapter = static_cast<AppmetricaAnalyticsImplementation&>(*analytics.CurrentImplementations().at(0));
    auto* sdk = dynamic_cast<ProductAnalyticsFileSdk*>(adapter.Sdk());
    ASSERT_NE(sdk, nullptr);
    // The order matters as much as the calls: the key is handed over before activation.
    EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"SetApiKey", "Activate"}));
    EXPECT_FALSE(sdk->HasApiKey()) << "no key in test content";
    // The SDK's object lives in the scene that survives scene loads, so a change of scene does not
    // take it away.
    EXPECT_EQ(sdk->GetGameObject()->GetScene(), runtime->Scenes().DontDestroyOnLoadScene());
    // The frame hub has to start before it passes on a pause; without this frame the flush below
    // would not happen.
    Frame();
    runtime->NotifyPause(true);
    EXPECT_EQ(sdk->Calls().back(), "SendEventsBuffer");
}

TEST_F(AnalyticsAdaptersTest, ProductAnalyticsWithWrongSettingsOrTemplateStaysInertAndTheOthersWork) {
    struct Case {
        const char* name;
        // A function instead of a ready asset, because StartOver destroys the runtime in which an
        // asset made beforehand would live. Each case creates its settings in its own runtime.
        std::function<AnalyticsSettingsBase*()> settings;
        const char* error;
    };
    const std::vector<Case> cases{
        {"no template", [this] { return NewAsset<AppmetricaAnalyticsSettings>("Empty"); }, "'Empty': field 'Prefab': no template"},
        {"a template without the SDK",
         [this] {
             auto* settings = NewAsset<AppmetricaAnalyticsSettings>("Plain");
             settings->Prefab = engine::GameObject::CreateTemplate("Plain");
             return settings;
         },
         "'Plain': field 'Prefab': the template carries no product-analytics SDK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also empties the data folder, so the check for a missing file at the end of the loop
        // concerns this case alone.
        StartOver();
        // A working adapter placed after the broken one: its event shows that the failure did not
        // stop the manager from building and serving the rest.
        auto* capturing = NewAsset<CapturingAnalyticsSettings>("Capturing");
        AnalyticsManager& analytics = StartAnalytics({c.settings(), capturing});
        ExpectErrors(1, c.error);
        analytics.SendEvent("level_start", AnalyticsType::All);
        Frame();
        runtime->NotifyPause(true);
        EXPECT_EQ(TakeEvents(), std::vector<std::string>{"level_start"});
        EXPECT_FALSE(std::filesystem::exists(DataFolder() / "appmetrica.jsonl"));
    }

    Restart();
    MakeGameManager({NewAsset<AppmetricaAnalyticsConfig>("AppmetricaAnalyticsConfig")});
    // Built by hand, without the analytics manager, to give the adapter settings of a foreign
    // type. Its config is registered above, so the single error is about the settings.
    AppmetricaAnalyticsImplementation adapter;
    adapter.SetSettings(NewAsset<FirebaseAnalyticsSettings>("CloudSettings"));
    adapter.Initialize();
    ExpectErrors(1, "CloudSettings is not AppmetricaAnalyticsSettings");
    // After the failed Initialize these calls must be harmless, with and without parameters and
    // for a flush, and must not create an SDK.
    adapter.SendEvent("level_start");
    adapter.SendEvent("level_start", LevelFinish);
    adapter.ForceSendAll();
    EXPECT_EQ(adapter.Sdk(), nullptr);
}

TEST_F(AnalyticsAdaptersTest, AMissingSdkConfigIsReportedAndTheSdkStartsWithoutAKey) {
    // Assembled here because StartAnalytics would register the SDK config whose absence is under
    // test.
    auto* config = NewAsset<AnalyticsConfig>("AnalyticsConfig");
    config->AvailableAnalytics = {ProductSettings()};
    MakeGameManager({config});
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    ExpectErrors(1, "Config not found AppmetricaAnalyticsConfig");
    analytics.SendEvent("level_start", AnalyticsType::CustomEvents);
    EXPECT_EQ(Lines("appmetrica.jsonl").size(), 1u);
}

TEST_F(AnalyticsAdaptersTest, AttributionStartsWithItsReceiverAndPassesOnlyWhatItFound) {
    auto attribution = std::make_shared<AttributionSdkStandIn>();
    SdkBinding<IAttributionSdk>::Bind(attribution);
    AnalyticsManager& analytics = StartAnalytics({AttributionSettings()});
    // Both calls are made during start, initialisation first. The size of 2 checked further down
    // refers to this pair.
    EXPECT_EQ(attribution->Calls(), (std::vector<std::string>{"InitSdk", "StartSdk"}));
    auto& adapter = static_cast<AppsflyerAnalyticsImplementation&>(*analytics.CurrentImplementations().at(0));
    ASSERT_NE(adapter.Receiver(), nullptr);

    std::vector<AppsFlyerAnalytics::ConversionData> conversions;
    std::vector<std::string> deepLinks;
    AppsFlyerAnalytics::OnConversionDataFetch().Add([&](const AppsFlyerAnalytics::ConversionData& data) { conversions.push_back(data); });
    AppsFlyerAnalytics::OnDeepLinkFetch().Add([&](const std::string& value) { deepLinks.push_back(value); });
    // Values of other JSON types arrive as their JSON text, so the boolean becomes "true" in lower
    // case, unlike the True of event parameters.
    attribution->SimulateConversionData(R"({"af_status":"Non-organic","is_first_launch":true})");
    // Text that cannot be read logs an error but still raises the event, with an empty map, so
    // listeners hear of both fetches.
    attribution->SimulateAppOpenAttribution("not json at all");
    ExpectErrors(1, "is not a JSON object");
    ASSERT_EQ(conversions.size(), 2u);
    EXPECT_EQ(conversions[0], (AppsFlyerAnalytics::ConversionData{{"af_status", "Non-organic"}, {"is_first_launch", "true"}}));
    EXPECT_TRUE(conversions[1].empty());
    // Three links, of which one passes: the first has the wrong status, the second has the status
    // but no link, and the third has both.
    attribution->SimulateDeepLink({.Status = "NOT_FOUND", .HasDeepLink = true, .DeepLinkValue = "ignored"});
    attribution->SimulateDeepLink({.Status = "FOUND", .HasDeepLink = false, .DeepLinkValue = "none"});
    attribution->SimulateDeepLink({.Status = "FOUND", .HasDeepLink = true, .DeepLinkValue = "skin_gift"});
    EXPECT_EQ(deepLinks, std::vector<std::string>{"skin_gift"});

    analytics.SendEvent("level_start", AnalyticsType::All);
    analytics.SendAdRevenue({}, AnalyticsType::All);
    EXPECT_EQ(attribution->Calls().size(), 2u) << "the attribution adapter sends nothing";
    // The test's handlers stay subscribed, so their silence afterwards shows that the calls no
    // longer get through the destroyed receiver.
    engine::Object::DestroyImmediate(adapter.Receiver()->GetGameObject());
    attribution->SimulateDeepLink({.Status = "FOUND", .HasDeepLink = true, .DeepLinkValue = "late"});
    attribution->SimulateConversionData("{}");
    EXPECT_EQ(deepLinks, std::vector<std::string>{"skin_gift"}) << "a destroyed receiver hears nothing";
    EXPECT_EQ(conversions.size(), 2u);
}

TEST_F(AnalyticsAdaptersTest, SocialNetworkActivatesTheAppOnceStartedAndLogsAFailedStart) {
    struct Case {
        const char* name;
        bool starts;
        bool alreadyStarted;
    };
    for (const Case& c : {Case{"starts", true, false}, Case{"fails", false, false}, Case{"already started", true, true}}) {
        SCOPED_TRACE(c.name);
        StartOver();
        auto social = std::make_shared<SocialNetworkSdkStandIn>(c.starts);
        SdkBinding<ISocialNetworkSdk>::Bind(social);
        // Stands for an SDK that something else has started. The one "Init" in the call list is
        // then the test's own, and a second one would mean the adapter started it again.
        if (c.alreadyStarted) {
            social->Init(nullptr);
            Frame();
        }
        StartAnalytics({NewAsset<FacebookAnalyticsSettings>("Facebook")});
        Frame();
        const std::vector<std::string>& calls = social->Calls();
        // The comparison works both ways: a successful start must end with the activation, a
        // failed one must not.
        EXPECT_EQ(calls.back() == "ActivateApp", c.starts);
        EXPECT_EQ(calls.front(), "Init") << "started once";
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Init"), 1);
        if (!c.starts) ExpectErrors(1, "Failed to Initialize the Facebook SDK");
    }
}

TEST_F(AnalyticsAdaptersTest, AFileThatCannotBeWrittenIsOneErrorAndTheOtherAdaptersGoOn) {
    // A folder where the file should be: it can be neither opened nor written, even as root.
    std::filesystem::create_directories(DataFolder() / "appmetrica.jsonl");
    BindCloud();
    AnalyticsManager& analytics = StartAnalytics({ProductSettings(), NewAsset<FirebaseAnalyticsSettings>("Firebase")});
    // Lets the 0.1 second check finish, so the cloud records are written directly by the sends.
    Seconds(0.3);
    // Three sends meet the unusable file but one error is expected: the failure is reported once,
    // not per event.
    for (int i = 0; i < 3; ++i) analytics.SendEvent("level_start", AnalyticsParameters{{"level_number", i}}, AnalyticsType::All);
    ExpectErrors(1, "appmetrica.jsonl' cannot be opened");
    EXPECT_EQ(Lines("firebase.jsonl").size(), 3u);
}

TEST_F(AnalyticsAdaptersTest, EventTextsThatAreNoValidUtf8StillGiveValidJsonLines) {
    AnalyticsManager& analytics = StartAnalytics({ProductSettings()});
    // The byte ff cannot occur in UTF-8, while c3 a9 is a valid two-byte character that must
    // survive. The line break and the control character need escaping, and NaN has no form in
    // JSON.
    analytics.SendEvent("bad\xff", AnalyticsParameters{{"name", "line\nbreak\x01\xc3\xa9"}, {"nan", std::nan("")}}, AnalyticsType::All);
    const auto lines = Lines("appmetrica.jsonl");
    // Lines splits at line breaks, so an unescaped one inside the name would cut the record in two
    // and fail here.
    ASSERT_EQ(lines.size(), 1u);
    // ef bf bd is U+FFFD, the Unicode replacement character, put in place of the bad byte.
    EXPECT_EQ(lines[0]["event"], "bad\xef\xbf\xbd");
    EXPECT_EQ(lines[0]["parameters"]["name"], "line\nbreak\x01\xc3\xa9");
    EXPECT_TRUE(lines[0]["parameters"]["nan"].is_null());
}

}  // namespace
}  // namespace adstest
