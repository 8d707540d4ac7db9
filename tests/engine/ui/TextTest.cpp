/*
 * Checks how text becomes a texture and where it lands on the screen: when it is rendered again,
 * its colour, alignment, wrapping and scale, the glyphs the fonts hold and the reports about a
 * missing font. The evidence is either renderCount() and the size of the rendered text, or the
 * pixels of a screenshot, which inkIn() reduces to a box by skipping the background colour. A
 * label is rendered when it is drawn or asked for its preferredSize(), so the tests do one of
 * these before reading the result.
 */
#include "engine/ui/Text.h"
#include "../support/LogCapture.h"
#include "UiTestSupport.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"

#include <SDL_ttf.h>
#include <sstream>

using namespace engine;

namespace {

// Each channel may be off by 3, so 31..37, 37..43 and 46..52 count as background; text in a colour
// that close would not be found.
bool background(SDL_Color c) {
    return std::abs(c.r - 34) <= 3 && std::abs(c.g - 40) <= 3 && std::abs(c.b - 49) <= 3;
}

/// The box around the drawn (non-background) pixels of a screenshot region.
struct Ink {
    // The box starts inside out so that the first pixel sets all four edges. The edges are
    // inclusive and mean nothing while count is 0.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    bool any() const { return count > 0; }
};
// x1 and y1 are exclusive, unlike the edges of the Ink that comes back.
Ink inkIn(const enginetest::Picture& p, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!background(p.at(x, y))) {
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
                ++ink.count;
            }
    return ink;
}

class TextTest : public enginetest::UiFixture {
protected:
    Text* label(const std::string& s, Vec2 center = {640, 360}, Vec2 size = {400, 100}) {
        auto* t = element("Label", center, size)->add<Text>();
        t->text = s;
        return t;
    }
    void drawFrames(int n) {
        for (int i = 0; i < n; ++i) {
            h.step();
            h.engine().drawFrame();
        }
    }
};

TEST_F(TextTest, TheTextIsRenderedAgainOnlyWhenWhatItShowsChanges) {
    Text* t = label("Wave 1 / 5");
    drawFrames(3);
    EXPECT_EQ(t->rendered().renderCount(), 1);

    // The steps run in order on one label, each on the state left by those before: a new width
    // matters while the text wraps and no longer once wrapping is off. As `renders` is a running
    // total, a step inserted in the middle that renders shifts the numbers after it.
    struct Step {
        const char* change;
        void (*apply)(Text&);
        int renders; // total after the change
    };
    const Step steps[] = {
        {"colour",
         [](Text& x) {
             x.color = {255, 0, 0, 255};
         },
         1},
        {"opacity", [](Text& x) { x.color.a = 128; }, 1},
        {"the same text again", [](Text& x) { x.setText("Wave 1 / 5"); }, 1},
        {"new text", [](Text& x) { x.setText("Wave 2 / 5"); }, 2},
        {"size", [](Text& x) { x.fontSize = 30; }, 3},
        {"bold", [](Text& x) { x.bold = true; }, 4},
        {"alignment", [](Text& x) { x.alignment = HorizontalAlignment::Left; }, 5},
        {"width of a wrapping text", [](Text& x) { x.gameObject().get<UiRect>()->size.x = 300; },
         6},
        {"wrapping off", [](Text& x) { x.wrap = false; }, 7},
        {"width of a text that does not wrap",
         [](Text& x) { x.gameObject().get<UiRect>()->size.x = 350; }, 7},
        {"vertical alignment", [](Text& x) { x.verticalAlignment = VerticalAlignment::Top; }, 7},
        {"position", [](Text& x) { x.gameObject().get<UiRect>()->position.x += 30; }, 7},
    };
    for (const auto& s : steps) {
        s.apply(*t);
        // Two frames, so that a text rendered anew every frame would be counted once too often.
        drawFrames(2);
        EXPECT_EQ(t->rendered().renderCount(), s.renders) << s.change;
    }
}

TEST_F(TextTest, ColourTintsTheRenderedText) {
    Text* t = label("MMMM");
    t->fontSize = 60;
    t->bold = true;
    t->color = {255, 0, 0, 255};
    auto red = screenshot("red.png");
    t->color = {0, 0, 255, 255};
    auto blue = screenshot("blue.png");
    int reds = 0, blues = 0;
    for (int y = 320; y < 400; ++y)
        for (int x = 500; x < 780; ++x) {
            const SDL_Color r = red->at(x, y), b = blue->at(x, y);
            // Each comparison adds 0 or 1. The limits leave out edge pixels, where the letter's
            // colour is mixed with the background.
            reds += r.r > 200 && r.g < 40 && r.b < 60;
            blues += b.b > 200 && b.r < 40 && b.g < 60;
        }
    EXPECT_GT(reds, 500);
    // Both pictures show the same letter shapes, so the counts may differ by 5 percent at most.
    EXPECT_NEAR(blues, reds, reds / 20);
    EXPECT_EQ(t->rendered().renderCount(), 1);
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsRectangle) {
    // The rectangle is x 440..840, y 310..410.
    Text* t = label("Gold");
    t->fontSize = 32;
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        int left, right, top, bottom; // where the ink must lie (a few px of side bearing)
    };
    const Case cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, 440, 560, 310, 350},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, 720, 840, 370, 410},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, 560, 720, 330, 390},
    };
    for (const auto& c : cases) {
        t->alignment = c.h;
        t->verticalAlignment = c.v;
        auto shot = screenshot();
        // The region reaches 40 px beyond the rectangle at the sides and 30 px above and below, so
        // text that strays outside is seen and fails the checks.
        const Ink ink = inkIn(*shot, 400, 280, 880, 440);
        // Stops on a blank picture, whose edges of 1 << 30 and -1 would make the checks below
        // misleading.
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.minX, c.left);
        EXPECT_LE(ink.maxX, c.right);
        EXPECT_GE(ink.minY, c.top);
        EXPECT_LE(ink.maxY, c.bottom);
    }
    // Centred: the ink's middle is the rectangle's middle.
    const Ink ink = inkIn(*screenshot(), 400, 280, 880, 440);
    // The last case left the label centred, so nothing is set again here; the middle is (440 +
    // 840) / 2 = 640.
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 640.0, 4.0);
}

TEST_F(TextTest, LongTextsWrapAtTheRectangleWidthAndLineBreaksAlwaysBreak) {
    Text* t = label("Tap a free build site to open the build menu", {640, 360}, {200, 300});
    t->fontSize = 20;
    // Called for its effect: it brings rendered() up to date without drawing a frame, and is
    // repeated after each change below.
    t->preferredSize();
    // Size and weight have to match the label's, or its lines would be counted with another font's
    // height.
    const int lineHeight = TTF_FontLineSkip(h.engine().ui().fonts().get(kDefaultFont, 20, false));
    EXPECT_LE(t->rendered().width(), 200);
    EXPECT_GE(t->rendered().height(), 3 * lineHeight) << "broken into several lines";

    t->wrap = false;
    t->preferredSize();
    EXPECT_GT(t->rendered().width(), 200) << "one line, wider than the rectangle";
    EXPECT_LT(t->rendered().height(), 2 * lineHeight);

    // Wrapping is still off, so the second line can only come from the line break in the text.
    t->text = "Line one\nLine two";
    t->preferredSize();
    EXPECT_GE(t->rendered().height(), 2 * lineHeight);
}

TEST_F(TextTest, OnAFinerScreenTheTextIsRenderedWithMorePixelsAtTheSameSize) {
    Text* owner = label("");
    EXPECT_FLOAT_EQ(h.engine().ui().pixelScale(), 1.0f) << "headless: the logical screen";
    TextTexture texture;
    // A texture of its own, apart from the label's, so that the scale can be passed in directly;
    // the headless screen stays at 1.
    texture.update("Tap to play", kDefaultFont, 24, false, HorizontalAlignment::Center, 0, *owner);
    const float width = texture.width(), height = texture.height();
    EXPECT_EQ(texture.pixelWidth(), int(width));
    texture.update("Tap to play", kDefaultFont, 24, false, HorizontalAlignment::Center, 0, *owner,
                   2.0f);
    EXPECT_EQ(texture.renderCount(), 2) << "a new scale renders again";
    // The same size give or take the font's hinting at each size.
    EXPECT_NEAR(texture.width(), width, 0.05f * width);
    EXPECT_NEAR(texture.height(), height, 0.1f * height);
    // The pixels double while width() stays in logical units.
    EXPECT_NEAR(texture.pixelWidth(), 2.0f * width, 0.1f * width);
    texture.update("Tap to play", kDefaultFont, 24, false, HorizontalAlignment::Center, 0, *owner,
                   2.0f);
    EXPECT_EQ(texture.renderCount(), 2);
}

TEST_F(TextTest, EveryLetterOfTheShippedLanguagesHasAGlyphInTheShippedFonts) {
    UiSystem& ui = h.engine().ui();
    TTF_Font* fonts[] = {ui.fonts().get(kDefaultFont, 24, false),
                         ui.fonts().get(kDefaultBoldFont, 24, false)};
    // A null font must not reach the glyph checks below.
    ASSERT_TRUE(fonts[0] && fonts[1]);
    const auto folder = std::filesystem::path(GATEHOLD_CONTENT_DIR) / "I18n";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt")
            continue;
        ++files;
        const std::string name = "I18n/" + entry.path().filename().string();
        std::istringstream lines(h.engine().resources().loadText(name));
        std::string line;
        int lineNo = 0;
        while (std::getline(lines, line)) {
            // Skipped lines are counted too, so that the number in a failure matches the file.
            ++lineNo;
            const auto eq = line.find('=');
            if (line.empty() || line[0] == '#' || eq == std::string::npos)
                continue;
            const std::string value = line.substr(eq + 1);
            // Decode UTF-8 and ask each font for each letter.
            for (std::size_t i = 0; i < value.size();) {
                // Read as unsigned: where char is signed, a byte from 0x80 up would be negative
                // and pass for a single-byte letter.
                const unsigned char c = value[i];
                const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                // 0x7F >> n keeps the payload bits of a lead byte: 0x1F for two bytes, 0x0F for
                // three, 0x07 for four. For the bytes C3 A9, 0xC3 gives 3, and the low six bits of
                // the next byte make (3 << 6) | 0x29 = U+00E9.
                Uint32 cp = n == 1 ? c : c & (0x7F >> n);
                // The size check keeps a sequence cut off at the end of the line from reading past
                // it.
                for (int k = 1; k < n && i + k < value.size(); ++k)
                    cp = (cp << 6) | (static_cast<unsigned char>(value[i + k]) & 0x3F);
                // Has to come before the `continue` below, or a carriage return would be decoded
                // again for ever.
                i += n;
                // std::getline removes the line feed alone, so a file with CRLF endings leaves
                // this behind.
                if (cp == '\r')
                    continue;
                for (TTF_Font* f : fonts)
                    EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp))
                        << name << " line " << lineNo << ": U+" << std::hex << cp
                        << " has no glyph";
            }
        }
    }
    // Without this, a folder with no .txt files would pass with nothing checked.
    EXPECT_GE(files, 3);
}

TEST_F(TextTest, AFontThatCannotBeOpenedIsReportedOnceWithTheLabelAndTheFix) {
    enginetest::LogCapture capture;
    Text* t = label("Score");
    t->font = "fonts/Missing.ttf";
    // Three frames give a repeated report the chance to show.
    drawFrames(3);
    const std::string log = capture.text();
    EXPECT_NE(log.find("Font \"fonts/Missing.ttf\" cannot be opened"), std::string::npos) << log;
    EXPECT_NE(log.find("Canvas/Label (Text): the text cannot be drawn with font "
                       "\"fonts/Missing.ttf\"; set \"font\" to a .ttf file"),
              std::string::npos)
        << log;
    // First and last match are the same place, so there is just one; the checks above have shown
    // that there is a match at all.
    EXPECT_EQ(log.find("cannot be opened"), log.rfind("cannot be opened")) << "reported once";
    EXPECT_EQ(log.find("cannot be drawn"), log.rfind("cannot be drawn")) << "reported once";
    EXPECT_EQ(t->rendered().texture(), nullptr);
}

TEST_F(TextTest, AWorldTextIsDrawnAtItsPlaceInThePlayField) {
    GameObject* price = scene().createObject("price");
    // World y points up and screen y down: 640 + 2 * 100 = 840 and 360 - 1 * 100 = 260.
    price->transform.localPosition = {2, 1, 0}; // 100 px per unit: screen (840, 260)
    auto* w = price->add<WorldText>();
    w->text = "250";
    w->fontSize = 30;
    w->bold = true;
    w->color = {255, 220, 0, 255};
    auto shot = screenshot();
    const Ink ink = inkIn(*shot, 700, 150, 1000, 400);
    ASSERT_TRUE(ink.any());
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 840.0, 4.0);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 260.0, 6.0);
    EXPECT_LT(ink.maxY - ink.minY, 30) << "shown at its pixel size";
    EXPECT_EQ(w->rendered().renderCount(), 1);

    w->alignment = HorizontalAlignment::Left; // its left edge on the point
    const Ink left = inkIn(*screenshot("left.png"), 700, 150, 1000, 400);
    EXPECT_NEAR(left.minX, 840.0, 4.0);
    EXPECT_NE(price->get<TextLabel>(), nullptr) << "game code finds either kind of label";
}

} // namespace
