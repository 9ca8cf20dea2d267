// The bootstrap: which country entry a record applies, and one services object per run.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/render/Resources.h"
#include "systems/promotion/CrossPromotionController.h"
#include "tests/systems/services/ServicesFixture.h"

namespace testsupport {
namespace {

using Pellux::Services::FileData;
using Pellux::Services::ParseFileData;
using Pellux::Services::ServiceController;

// Checks how a remote text record becomes the ad set-up. ParseFileData turns the text into a
// FileData or throws with a reason, and SetUpAds then uses the bootstrap's countryCode to choose
// the adapters and passes the lists, timings and promotion settings on. The country must therefore
// be set before SetUpAds is called. The last test covers the single-instance rule of the services
// objects.
class ServiceControllerTest : public ServicesTest {
  protected:
    // Reduces adapters to their type names in list order, so a comparison checks the order as well
    // as the members.
    static std::vector<std::string> Names(const std::vector<AdsController::Adapter>& list) {
        std::vector<std::string> out;
        for (const auto& a : list) out.push_back(a->TypeName());
        return out;
    }
};

// VN fills in only its banner, "global" fills in every format, and "us" is in lower case to show
// that codes are compared exactly. The dash in "ADMOB-APPLOVIN" separates two adapters, listed in
// that order.
const char* kRecord = R"({
  "remoteAds": 2, "LevelAllowADS": 7, "timeIntersitialDefault": 30, "timeIntersitialNext": 8,
  "timeIntersitialReplay": 12, "firstTime": 1,
  "countries": [
    {"code": "VN", "banner": "FAN", "inter": "", "reward": "", "native": ""},
    {"code": "global", "banner": "ADMOB", "inter": "ADMOB-APPLOVIN", "reward": "VIREO", "native": "ADMOB"},
    {"code": "us", "banner": "VIREO", "inter": "VIREO", "reward": "VIREO", "native": "FAN"}
  ]})";

TEST_F(ServiceControllerTest, CountryEntryFallsBackToGlobalPerFormat) {
    BuildServices();
    Step();
    const std::string A = admob->TypeName(), L = applovin->TypeName(), F = fan->TypeName(),
                      V = vireo->TypeName();
    struct Case {
        std::string country;
        std::vector<std::string> banner, inter, reward;
        std::string native;
    };
    // For VN the banner comes from its own entry, and its empty inter, reward and native values
    // are each taken from "global". FR has no entry, so all four come from there.
    const std::vector<Case> cases = {
        {"VN", {F}, {A, L}, {V}, "ADMOB"},
        {"FR", {A}, {A, L}, {V}, "ADMOB"},
        {"US", {A}, {A, L}, {V}, "ADMOB"},  // "us" is not "US"
        {"", {A}, {A, L}, {V}, "ADMOB"},    // no reply yet: "global" only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        bootstrap->countryCode = c.country;
        // The same bootstrap is set up again for each country, so the lists must be replaced:
        // after VN, the FR banner list is {A} and not {F, A}.
        bootstrap->SetUpAds(ParseFileData(kRecord));
        EXPECT_EQ(Names(ads->bannerAdsLit), c.banner);
        EXPECT_EQ(Names(ads->intersitialAds), c.inter);
        EXPECT_EQ(Names(ads->rewardedAds), c.reward);
        EXPECT_EQ(ads->nativeAdsValue, c.native);
    }
    // The timings sit outside the country entries, so they are the same whichever case ran last.
    EXPECT_EQ(AdsController::RemoteAds(), 2);
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 30);
    EXPECT_EQ(AdsController::TimeShowAdNext(), 8);
    EXPECT_EQ(AdsController::TimeShowAdReplay(), 12);
    EXPECT_EQ(AdsController::OpenAdsOnAwake(), 1);
    EXPECT_EQ(bootstrap->levelAllowADS, 7);
}

TEST_F(ServiceControllerTest, RecordWithoutCountriesOrGlobalGivesEmptyListsButKeepsTimings) {
    BuildServices();
    Step();
    bootstrap->countryCode = "VN";
    // A record with no countries must not stop halfway: the lists end up empty, but the values
    // outside the country entries are still applied.
    bootstrap->SetUpAds(ParseFileData(
        R"({"remoteAds": 2, "timeIntersitialDefault": 20, "enableCrossPromotion": 1, "androidApp": "com.other.app",
            "startShowVideo": 1})"));
    EXPECT_TRUE(ads->bannerAdsLit.empty() && ads->intersitialAds.empty() && ads->rewardedAds.empty());
    EXPECT_EQ(AdsController::RemoteAds(), 2);
    EXPECT_EQ(AdsController::TimeShowAdDefault(), 20);
    auto* promo = Pellux::CrossPromotion::CrossPromotionController::instance.get();
    ASSERT_NE(promo, nullptr);
    EXPECT_TRUE(promo->EnableCrossPromotion) << "the promotion settings still arrive";
    EXPECT_EQ(promo->AndroidAppPackage, "com.other.app");
    EXPECT_EQ(Pellux::CrossPromotion::CrossPromotionController::EnableVideoOnStart(), 1);
    // VN now has an entry but there is no "global" to fall back on, so only the banner list is
    // filled.
    bootstrap->SetUpAds(ParseFileData(R"({"countries": [{"code": "VN", "banner": "FAN"}]})"));
    EXPECT_EQ(Names(ads->bannerAdsLit), std::vector<std::string>{fan->TypeName()});
    EXPECT_TRUE(ads->intersitialAds.empty()) << "without a global entry an empty value stays empty";
}

TEST_F(ServiceControllerTest, RecordsOfTheWrongShapeAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The two large numbers are integers in JSON but do not fit a 32-bit int: one is the greatest
    // unsigned 64-bit value, the other is one below the least int. They must be refused, not
    // wrapped.
    const std::vector<Case> cases = {
        {"{\"remoteAds\": 1", "not valid JSON"},
        {"[1, 2]", "not an object"},
        {R"({"timeIntersitialDefault": "45"})", "\"timeIntersitialDefault\" is not an integer"},
        {R"({"timeIntersitialDefault": 4.5})", "\"timeIntersitialDefault\" is not an integer"},
        {R"({"firstTime": 18446744073709551615})", "\"firstTime\" is not an integer"},
        {R"({"firstTime": -2147483649})", "\"firstTime\" is not an integer"},
        {R"({"countries": {"code": "VN"}})", "\"countries\" is not an array"},
        {R"({"countries": [{"code": 84}]})", "\"code\" is not a string"},
    };
    for (const auto& c : cases) {
        try {
            ParseFileData(c.text);
            // Reached only when the parser returned normally. An exception of the JSON library is
            // not a runtime_error, so one that leaked out would pass the catch below and fail the
            // test.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    // What is tolerated: a whole number written as 10.0, a member nobody knows, and a null in
    // place of a string.
    FileData d = ParseFileData(R"({"timeIntersitialNext": 10.0, "unknown": [1], "iconUrl": null})");
    EXPECT_EQ(d.timeIntersitialNext, 10);
    EXPECT_EQ(d.timeIntersitialDefault, 0) << "an absent member keeps its default";
}

TEST_F(ServiceControllerTest, ShippedRecordSetsEveryTimingExplicitly) {
    auto text = engine::Resources::LoadText("jsonData");
    ASSERT_TRUE(text);
    auto doc = nlohmann::json::parse(*text);
    // Looks at the JSON itself, because in a FileData a missing timing would read as 0 and could
    // not be told from one set to 0.
    for (const char* key :
         {"remoteAds", "timeIntersitialDefault", "timeIntersitialNext", "timeIntersitialReplay", "firstTime"})
        EXPECT_TRUE(doc.contains(key) && doc[key].is_number_integer()) << key;
    EXPECT_GT(doc["timeIntersitialDefault"].template get<int>(), 0);
    FileData d = ParseFileData(*text);
    // Countries without an entry of their own get their adapters from "global", so the shipped
    // record needs one.
    EXPECT_TRUE(
        std::any_of(d.countries.begin(), d.countries.end(), [](auto& c) { return c.code == "global"; }));
}

TEST_F(ServiceControllerTest, SecondServicesObjectDestroysItselfAndStartsNothing) {
    BuildServices();
    Step();
    auto* first = ServiceController::instance.get();
    AdsController* firstAds = AdsController::instance;
    // Counted before the copy is built, so that any load started by its adapters shows as a
    // difference at the end.
    int loads = Requests("ADMOB", Format::Inter);
    pellux::scenes::BuildServicesObjects();
    // Gives the copy time to remove itself, and gives its adapters time to load if they were
    // wrongly started.
    Frames(3);
    EXPECT_EQ(ServiceController::instance.get(), first);
    EXPECT_EQ(AdsController::instance, firstAds);
    // The registered instance must also be the object still found in the world, not one that has
    // been destroyed.
    EXPECT_EQ(Pellux::Bridge::BridgeController::instance.get(),
              engine::World::FindObjectOfType<Pellux::Bridge::BridgeController>());
    EXPECT_EQ(engine::World::FindObjectsOfType<ServiceController>(true).size(), 1u);
    EXPECT_EQ(engine::World::FindObjectsOfType<AdsController>(true).size(), 1u);
    EXPECT_EQ(engine::World::FindObjectsOfType<Pellux::Bridge::BridgeController>(true).size(), 1u);
    EXPECT_EQ(Requests("ADMOB", Format::Inter), loads) << "the copy's adapters never loaded";
}

}  // namespace
}  // namespace testsupport
