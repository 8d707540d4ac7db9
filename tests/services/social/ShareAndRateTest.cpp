/*
 * Drives sharing and rating through a headless run of the scene "social", by tapping the menu's
 * buttons or by calling the social manager directly. A share is only a request until the frame
 * ends, so a harness step comes between asking for it and checking it. The results are read from
 * the picture on disk, the overlay, a recording share sheet, the toast or the captured log. File
 * names can be compared exactly because the fixture sets the clock to 2026-12-25 10:30:00.
 */
#include "services/social/FilePicture.h"
#include "services/social/ShareScreen.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/services/social/SocialScene.h"

#include <SDL_image.h>

using namespace socialtest;

namespace {

/// Width and height of a PNG, or {0, 0} when it cannot be read.
std::pair<int, int> pngSize(const fs::path& file) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s)
        return {0, 0};
    // The size is copied out first, because the surface's fields are gone once it is freed.
    std::pair<int, int> size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
}

/// A sheet that only keeps what it was handed.
class KeptSheet : public ShareSheet {
public:
    // Keeps a copy of the request, so it can be checked after the call has returned.
    void Share(const ShareRequest& request) override { requests.push_back(request); }
    std::vector<ShareRequest> requests;
};

} // namespace

TEST_F(SocialTest, ShareKeepsTheScreenUnderSharesAndTheOverlayNamesTheFile) {
    SocialRun run(content, data.path());
    run.harness().tapScreen(kShareButton);
    run.harness().step();
    const fs::path expected = data.path() / "shares" / "gatehold-2026-12-25-103000.png";
    EXPECT_EQ(run.social().LastSharePicture(), expected);
    EXPECT_EQ(pngSize(expected), (std::pair<int, int>{1280, 720}));
    ShareScreen* screen = run.overlay<ShareScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->SavedText(), "Picture saved to " + expected.string());
    auto* picture = screen->gameObject().find("Panel/Frame/Picture")->get<FilePicture>();
    EXPECT_TRUE(picture->loaded()) << "the thumbnail shows the kept picture";
    // The note stands in for a missing picture, so it is off here and on in the failed share
    // below.
    EXPECT_FALSE(screen->gameObject().find("Panel/Frame/Note")->activeSelf());
}

TEST_F(SocialTest, TheShareRequestCarriesTheSubjectTheTextAndThePicture) {
    auto owned = std::make_unique<KeptSheet>();
    // Taken before the move, because owned is null afterwards and the test still has to read the
    // requests.
    KeptSheet& sheet = *owned;
    ShareSheet::install(std::move(owned));
    SocialRun run(content, data.path());
    run.social().ShareAll();
    EXPECT_TRUE(sheet.requests.empty()) << "waits for the end of the frame";
    run.harness().step();
    // Both shares fall on the stamp 103000, so the second file takes the suffix -2 and the first
    // one stays on disk.
    run.social().ShareAll(); // a second share in the same second
    run.harness().step();
    ASSERT_EQ(sheet.requests.size(), 2u);
    EXPECT_EQ(sheet.requests[0].subject, "Subject goes here");
    EXPECT_EQ(sheet.requests[0].text, "Hello world!");
    EXPECT_EQ(sheet.requests[0].image.filename(), "gatehold-2026-12-25-103000.png");
    EXPECT_EQ(sheet.requests[1].image.filename(), "gatehold-2026-12-25-103000-2.png");
    EXPECT_TRUE(fs::exists(sheet.requests[0].image));
}

TEST_F(SocialTest, AShareWhoseFolderCannotBeMadeGoesOnWithoutAPicture) {
    // A plain file already holding the name "shares" keeps a folder of that name from being made,
    // whatever rights the user has.
    enginetest::writeFile(data.path() / "shares", "a file where the folder should be");
    enginetest::LogCapture log;
    SocialRun run(content, data.path());
    run.social().ShareAll();
    run.harness().step();
    ShareScreen* screen = run.overlay<ShareScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->SavedText(), "The screen could not be saved.");
    EXPECT_TRUE(screen->gameObject().find("Panel/Frame/Note")->activeSelf());
    // The player is told only that saving failed; the path that caused it goes to the log.
    EXPECT_TRUE(log.contains((data.path() / "shares").string())) << log.text();
}

TEST_F(SocialTest, RateInAHeadlessRunShowsTheToastAndTheGameGoesOn) {
    enginetest::LogCapture log;
    SocialRun run(content, data.path());
    run.harness().tapScreen(kRateButton);
    run.harness().step();
    EXPECT_EQ(Toast::Current(), "The store page could not be opened.");
    EXPECT_TRUE(log.contains("market://details?id=com.gatehold.game")) << log.text();
    run.harness().tapScreen(kAchievementsButton); // the menu still answers
    run.harness().step();
    // The achievements button leads to a sign-in, so being signed in shows that the tap got
    // through.
    EXPECT_TRUE(run.social().IsAuthenticated());
}

TEST_F(SocialTest, TheRateMessageIsTheGamesLocalisedText) {
    // Echoing the key with a prefix shows which key was looked up, whatever the language files
    // say.
    ServiceTexts::SetSource([](const std::string& key) { return "pt:" + key; });
    SocialRun run(content, data.path());
    run.social().rate();
    run.harness().step();
    EXPECT_EQ(Toast::Current(), "pt:social.rate.failed");
    // The source is global and the fixture's destructor does not reset it, so it is cleared here
    // before tests outside this fixture run.
    ServiceTexts::SetSource(nullptr);
}
