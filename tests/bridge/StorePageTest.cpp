// Store pages: one fixed address per package name, and names that could bend the address refused.

#include "engine/bridge/StorePage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

using StorePageTest = bridge_support::BridgeTest;

TEST_F(StorePageTest, OpensTheStoresHttpsPageOfThePackage) {
    EXPECT_TRUE(eng::OpenStorePage(Platform(), "com.telvor.Tamblo"));
    // The app's own page is built from the name the platform reports, so it has to be set before
    // the call.
    Platform().SetPackageName("com.telvor.Shuntling");
    EXPECT_TRUE(eng::OpenOwnStorePage(Platform()));
    EXPECT_EQ(
        Platform().OpenedUrls(),
        (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.telvor.Tamblo",
                                  "https://play.google.com/store/apps/details?id=com.telvor.Shuntling"}));
}

TEST_F(StorePageTest, AcceptsLettersDigitsDotsAndUnderscores) {
    // The check is on the characters and not on the shape of a package name, so a lone letter and
    // three dots pass too.
    for (const char* name : {"com.telvor.Tamblo", "a", "A_b.9", "com.example.app_2", "..."}) {
        EXPECT_TRUE(eng::IsValidPackageName(name)) << name;
        EXPECT_EQ(eng::StorePageAddress(name),
                  std::string("https://play.google.com/store/apps/details?id=") + name);
    }
}

TEST_F(StorePageTest, RefusesNamesThatCouldChangeTheAddress) {
    // Strings rather than character pointers, for the name with a null byte in it: its length of 8
    // is given, while a pointer would end at "com", which is a valid name. Letters means ASCII
    // letters, so the one with an umlaut is refused.
    const std::string refused[] = {
        "",
        "com.telvor.Tamblo&referrer=x",
        "com.telvor.Tamblo#top",
        "com.telvor.Tamblo?x=1",
        "com telvor",
        "com/../../etc",
        "https://example.com",
        "com.telvor.Tamblo\n",
        "com.telvor.Tamblo;rm -rf",
        "com.telvor.Tamblo\"",
        "com.t%65lvor",
        "cöm.telvor",
        std::string("com\0evil", 8),
        "-com.telvor",
    };
    for (const std::string& name : refused) {
        // A fresh capture for each name. The three calls below leave one line between them, so a
        // refusal is not logged at every step.
        eng::LogCapture log;
        EXPECT_FALSE(eng::IsValidPackageName(name)) << name;
        EXPECT_FALSE(eng::StorePageAddress(name)) << name;
        EXPECT_FALSE(eng::OpenStorePage(Platform(), name)) << name;
        EXPECT_EQ(log.Lines().size(), 1u) << name;
    }
    // Checked after the loop, so it covers each refused name at once.
    EXPECT_TRUE(Platform().OpenedUrls().empty());

    // The platform's own package name goes through the same check as one passed in.
    Platform().SetPackageName("not a package");
    EXPECT_FALSE(eng::OpenOwnStorePage(Platform()));
    EXPECT_TRUE(Platform().OpenedUrls().empty());
}

}  // namespace
