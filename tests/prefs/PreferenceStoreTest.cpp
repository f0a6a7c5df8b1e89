// Behaviour every preference store shares, run against the memory store and the file store.

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "tests/prefs/TempFolder.h"

namespace {

using eng::FilePreferenceStore;
using eng::MemoryPreferenceStore;
using eng::PreferenceStore;

// Runs each typed test once per store kind, through the PreferenceStore interface alone, so both
// kinds must give the same answers. A new fixture is built for every test, and with it a store
// that starts empty; the file store gets a temp folder of its own. Values are read back from the
// same object that set them, so loading from disk is not covered here. The one untyped test checks
// the flush counter and the selectable flush result of the memory store.
template <typename Store>
class PreferenceStoreTest : public ::testing::Test {
protected:
    PreferenceStoreTest() {
        // Chosen at compile time, so each instantiation compiles only the constructor call that
        // belongs to its store.
        if constexpr (std::is_same_v<Store, FilePreferenceStore>)
            _store = std::make_unique<FilePreferenceStore>(_folder.Path());
        else
            _store = std::make_unique<Store>();
    }

    PreferenceStore& Prefs() { return *_store; }

private:
    // Declared before the store because members are destroyed in reverse order: the store goes
    // first, while its folder still exists.
    prefs_support::TempFolder _folder;
    std::unique_ptr<PreferenceStore> _store;
};

using StoreKinds = ::testing::Types<MemoryPreferenceStore, FilePreferenceStore>;
TYPED_TEST_SUITE(PreferenceStoreTest, StoreKinds);

TYPED_TEST(PreferenceStoreTest, ReturnsDefaultsForMissingKeys) {
    // The fixture is a template base class here, so its members are found only through this.
    auto& prefs = this->Prefs();
    EXPECT_EQ(prefs.GetInt("VIBRATE", 1), 1);
    EXPECT_EQ(prefs.GetInt("COIN", 0), 0);
    EXPECT_EQ(prefs.GetString("DAILY_REWARD", "none"), "none");
    EXPECT_FALSE(prefs.HasKey("COIN"));
    EXPECT_EQ(prefs.Snapshot(), nlohmann::json::object());
}

TYPED_TEST(PreferenceStoreTest, ReadsBackWhatWasSetIncludingExtremes) {
    auto& prefs = this->Prefs();
    prefs.SetInt("MIN", INT_MIN);
    prefs.SetInt("MAX", INT_MAX);
    prefs.SetInt("ZERO", 0);
    prefs.SetString("EMPTY", "");
    prefs.SetString("DAILY_REWARD", "-8584975396854775808");
    // Every default differs from the stored value, so a lost key shows up; a stored 0 or empty
    // text must not be taken for a missing key.
    EXPECT_EQ(prefs.GetInt("MIN", 7), INT_MIN);
    EXPECT_EQ(prefs.GetInt("MAX", 7), INT_MAX);
    EXPECT_EQ(prefs.GetInt("ZERO", 7), 0);
    EXPECT_EQ(prefs.GetString("EMPTY", "x"), "");
    EXPECT_EQ(prefs.GetString("DAILY_REWARD", ""), "-8584975396854775808");
}

TYPED_TEST(PreferenceStoreTest, KeepsIntsAndStringsApart) {
    auto& prefs = this->Prefs();
    prefs.SetInt("COIN", 150);
    prefs.SetString("DAILY_REWARD", "42");
    // Reading with the wrong kind gives the default and converts nothing: the text "42" does not
    // read as 42.
    EXPECT_EQ(prefs.GetString("COIN", "default"), "default");
    EXPECT_EQ(prefs.GetInt("DAILY_REWARD", -1), -1);

    // Setting the other kind replaces the value and its kind.
    prefs.SetString("COIN", "many");
    EXPECT_EQ(prefs.GetInt("COIN", -1), -1);
    EXPECT_EQ(prefs.GetString("COIN", ""), "many");
    prefs.SetInt("DAILY_REWARD", 5);
    EXPECT_EQ(prefs.GetInt("DAILY_REWARD", -1), 5);
    EXPECT_EQ(prefs.GetString("DAILY_REWARD", "gone"), "gone");
}

TYPED_TEST(PreferenceStoreTest, HasKeyFollowsSetAndDelete) {
    auto& prefs = this->Prefs();
    prefs.SetInt("COIN", 0);
    prefs.SetString("DAILY_REWARD", "");
    EXPECT_TRUE(prefs.HasKey("COIN"));
    EXPECT_TRUE(prefs.HasKey("DAILY_REWARD"));
    EXPECT_FALSE(prefs.HasKey("coin")) << "keys are case-sensitive";

    prefs.DeleteKey("COIN");
    // Deleting a key that was never set must do no harm to the others.
    prefs.DeleteKey("NEVER_SET");
    EXPECT_FALSE(prefs.HasKey("COIN"));
    EXPECT_EQ(prefs.GetInt("COIN", 9), 9);
    EXPECT_TRUE(prefs.HasKey("DAILY_REWARD"));
}

TYPED_TEST(PreferenceStoreTest, SnapshotHoldsEveryKeyWithItsKind) {
    auto& prefs = this->Prefs();
    prefs.SetInt("COIN", 150);
    prefs.SetInt("SKIN_STATUS_3", 1);
    prefs.SetString("DAILY_REWARD", "-8584975396854775808");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.Snapshot(),
              nlohmann::json::parse(
                  R"({"COIN": 150, "SKIN_STATUS_3": 1, "DAILY_REWARD": "-8584975396854775808"})"));
}

TYPED_TEST(PreferenceStoreTest, ReplacesInvalidUtf8InKeysAndTexts) {
    auto& prefs = this->Prefs();
    // The literal is split because b is a hex digit and would otherwise become part of the \xff
    // escape.
    prefs.SetString("TEXT",
                    "a\xff"
                    "b");
    prefs.SetInt("KEY\xc3", 4);
    // The bad byte becomes U+FFFD, which is the three bytes EF BF BD in UTF-8.
    EXPECT_EQ(prefs.GetString("TEXT", ""),
              "a\xef\xbf\xbd"
              "b");
    EXPECT_EQ(prefs.GetInt("KEY\xc3", 0), 4) << "the same bad key finds the same entry";
    EXPECT_TRUE(prefs.HasKey("KEY\xef\xbf\xbd"));
    // The snapshot must be printable as JSON for the state dump.
    EXPECT_NO_THROW((void)prefs.Snapshot().dump());
}

TEST(MemoryPreferenceStoreTest, CountsFlushesAndGivesTheChosenResult) {
    MemoryPreferenceStore prefs;
    EXPECT_TRUE(prefs.Flush());
    prefs.SetFlushResult(false);
    EXPECT_FALSE(prefs.Flush());
    // The flush that returned false is counted too.
    EXPECT_EQ(prefs.FlushCount(), 2);
}

}  // namespace
