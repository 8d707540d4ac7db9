// Every text a player sees is readable at 1280 x 720: at least 14 px, and at least 4.5 : 1
// contrast (the web's measure for body text) to the pixels actually drawn behind it.
//
// Each screen is laid out headless and drawn twice: with every text hidden, then shown. The
// glyphs of a text are the pixels inside its rectangle that the second drawing changed; its
// contrast is that of its colour against the first drawing at those pixels (the 10th
// percentile, so a few pixels over an outline do not decide). Texts covered by something
// drawn later change no pixel and are skipped.

#include "popups/PopupPixels.h"
#include "tests/game/flow/FlowFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace {
constexpr float kMinPixels = 14.0f;
constexpr double kMinContrast = 4.5;
constexpr int kGlyphThreshold = 60; ///< summed channel change of a glyph pixel
constexpr double kPercentile = 0.10;
constexpr int kSettleFrames = 30;

// Texts that may fail the measure, each with its reason.
const std::set<std::string> kKnownExceptions = {};

double luminance(double r, double g, double b) {
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double contrast(double l1, double l2) {
    if (l1 < l2)
        std::swap(l1, l2);
    return (l1 + 0.05) / (l2 + 0.05);
}

struct Finding {
    std::string path;
    float pixels = 0;
    double contrast = 0;
    std::string text;
};

class ReadableText : public FlowTest {
protected:
    std::vector<engine::Text*> shownTexts() {
        std::vector<engine::Text*> out;
        for (auto& root : h.scene().roots())
            for (engine::Text* t : root->getAllInChildren<engine::Text>(false))
                if (t->enabled() && !t->text.empty() && t->drawColor().a > 0)
                    out.push_back(t);
        return out;
    }

    std::vector<Finding> measure(const std::string& screen) {
        h.step(kSettleFrames); // tints and pops of the screen's opening settle
        std::vector<engine::Text*> texts = shownTexts();
        for (engine::Text* t : texts)
            t->setEnabled(false);
        // each screen its own file: the tests of this file may run side by side
        std::filesystem::create_directories(GATEHOLD_SCREENS_SHOTS_DIR);
        const FramePixels bare = drawnFrame(h, std::filesystem::path(GATEHOLD_SCREENS_SHOTS_DIR) /
                                                   ("readable_" + screen + "_bare.png"));
        for (engine::Text* t : texts)
            t->setEnabled(true);
        const FramePixels full = drawnFrame(h, std::filesystem::path(GATEHOLD_SCREENS_SHOTS_DIR) /
                                                   ("readable_" + screen + ".png"));
        std::vector<Finding> out;
        if (bare.width == 0 || full.width == 0) {
            ADD_FAILURE() << screen << ": the frame could not be read";
            return out;
        }
        for (engine::Text* t : texts) {
            auto* rect = t->gameObject().get<engine::UiRect>();
            if (!rect)
                continue;
            const engine::ScreenRect r = rect->screenRect();
            const float scale =
                rect->size.y > 0 ? std::fabs(r.max.y - r.min.y) / rect->size.y : 1.0f;
            const engine::Color c = t->drawColor();
            std::vector<double> ratios;
            const int x0 = std::max(0, int(r.min.x)), x1 = std::min(full.width, int(r.max.x) + 1);
            const int y0 = std::max(0, int(r.min.y)), y1 = std::min(full.height, int(r.max.y) + 1);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint32_t a = bare.at(x, y), b = full.at(x, y);
                    // A glyph pixel moved towards the text's colour (a button's tint settling
                    // or a picture's animation moves pixels too, but not that way).
                    const float tc[3] = {c.r, c.g, c.b};
                    int towards = 0;
                    int k = 0;
                    for (int s : {24, 16, 8}) {
                        const int before = std::abs(int((a >> s) & 0xff) - int(tc[k]));
                        const int after = std::abs(int((b >> s) & 0xff) - int(tc[k]));
                        towards += before - after;
                        ++k;
                    }
                    if (towards < kGlyphThreshold)
                        continue;
                    const double alpha = c.a / 255.0;
                    const double br = FramePixels::channel(a, 24), bg = FramePixels::channel(a, 16),
                                 bb = FramePixels::channel(a, 8);
                    const double tr = c.r * alpha + br * (1 - alpha),
                                 tg = c.g * alpha + bg * (1 - alpha),
                                 tb = c.b * alpha + bb * (1 - alpha);
                    ratios.push_back(contrast(luminance(tr, tg, tb), luminance(br, bg, bb)));
                }
            if (ratios.size() < 8)
                continue; // covered or off screen
            std::sort(ratios.begin(), ratios.end());
            Finding f;
            f.path = screen + ":" + t->gameObject().path();
            f.pixels = float(t->fontSize) * scale;
            f.contrast = ratios[std::size_t(double(ratios.size()) * kPercentile)];
            f.text = t->text.substr(0, 30);
            out.push_back(f);
        }
        return out;
    }

    void check(const std::string& screen) {
        std::ostringstream failures;
        int count = 0;
        for (const Finding& f : measure(screen)) {
            const bool small = f.pixels + 0.01f < kMinPixels;
            const bool faint = f.contrast < kMinContrast;
            if (!small && !faint)
                continue;
            if (kKnownExceptions.count(f.path))
                continue;
            ++count;
            failures << "\n  " << f.path << " \"" << f.text << "\": " << f.pixels << " px, "
                     << f.contrast << " : 1";
        }
        EXPECT_EQ(count, 0) << screen << ": texts too small or too faint:" << failures.str();
    }
};

} // namespace

TEST_F(ReadableText, EveryScreen) {
    startScene();
    GameManager& g = *gm();
    check("main_menu");
    g.ChangePanel(1);
    h.step(3);
    check("level_list");
    g.OpenCloseUpgradePanel(true);
    h.step(3);
    check("shop");
    tap("cannon_1");
    h.step(2);
    check("shop_selected");
    g.OpenCloseUpgradePanel(false);
    h.step();
    openLevel(0);
    runCountdown();
    h.run(2.0f);
    check("level_hud");
    g.SaveCloseOpenSettingsPopupRestart(true);
    h.step(2);
    check("settings");
    g.SaveCloseOpenSettingsPopup(false);
    h.step();
    g.OpenCloseTutorial(true);
    h.step(2);
    check("tutorial");
    g.OpenCloseTutorial(false);
    h.step();
    for (int wave = 0; wave < 5 && g.CurrentState() != GameStatus::win; ++wave) {
        clearWave();
        if (g.CurrentState() != GameStatus::win)
            runCountdown();
    }
    h.run(2.5f);
    check("win_popup");
}

TEST_F(ReadableText, LosePopupAndTutorialQuestion) {
    startScene(false);
    openLevel(0);
    h.step(2);
    check("tutorial_question");
    gm()->SaveCloseOpenTutorialPopup(true);
    runCountdown();
    h.run(0.6f);
    gm()->setTotalEscaped(9);
    ASSERT_FALSE(enemies().empty());
    enemies().front()->Escape();
    h.step(3);
    check("lose_popup");
}
