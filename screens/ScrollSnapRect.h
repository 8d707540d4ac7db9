#pragma once
// Turns a scroll view into a pager: the view's content is a row (or a column) of equally
// sized pages, one page fills the view, and after every drag the content glides to a whole
// page. A quick swipe turns exactly one page, a slow drag settles on the nearest page.
// Optional previous and next buttons turn one page, and an optional row of page icons marks
// the page shown.
//
// It sits on the same object as the engine's ScrollView and the view's UiRect, and gets the
// view's drag events (every component of the dragged object hears them). The pages are the
// children of the view's content; at start they are laid side by side (or top to bottom),
// each centred on its slot, and the content is sized to hold them all:
//
//   page i of n in a view w wide: content n*w wide, page i at i*w - n*w/2 + w/2 from the
//   content's centre, and the content's position that shows it is the negative of that
//   (three pages in a 400 px view: content 1200 wide, positions 400, 0 and -400).
//
// The user interface's y runs down, so in a column page 0 is on top and a drag upwards
// turns to the next page, as a drag to the left does in a row. Sizes and positions are
// whole logical px (halves rounded toward zero).
//
// The glide follows game time (so it is quicker at double speed); while the game is paused
// it follows real time instead, so a tutorial opened from the pause menu still pages. The
// swipe's duration is always measured in real time.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

class ScrollSnapRect : public engine::Component {
public:
    /// The log lines of a content set-up the pager cannot follow.
    static constexpr const char* kDirectionWarning =
        "Confusing setting of horizontal/vertical direction. Default set to horizontal.";
    static constexpr const char* kIconCountWarning =
        "Different count of pages and selection icons - will not show page selection";
    static constexpr const char* kIconImageWarning = "Page selection icon at position ";
    static constexpr const char* kIconImageWarningEnd = " is missing Image component";
    /// A glide ends when the content is nearer its page than this (squared logical px).
    static constexpr float kSnapDistanceSq = 0.25f;

    // ---- Settings of the content ----------------------------------------------------------
    int startingPage = 0;                 ///< page shown at start (clamped to the pages)
    float fastSwipeThresholdTime = 0.3f;  ///< seconds (real time): a shorter drag may be a swipe
    int fastSwipeThresholdDistance = 100; ///< logical px a swipe must move more than
    float decelerationRate = 10.0f;       ///< speed of the glide to a page (share per second)
    engine::Handle<engine::Button> prevButton; ///< optional: turns one page back
    engine::Handle<engine::Button> nextButton; ///< optional: turns one page forward
    std::string unselectedPage;                ///< icon sprite of the other pages (resource path)
    std::string selectedPage;                  ///< icon sprite of the page shown (resource path)
    engine::Handle<engine::GameObject> pageSelectionIcons; ///< parent of one icon per page

    /// Glides to the next page (the last page stays).
    void NextScreen();
    /// Glides to the previous page (the first page stays).
    void PreviousScreen();

    /// At start: takes the view and its content, lays out the pages, shows startingPage,
    /// sets up the page icons and hooks the previous and next buttons.
    void Start() override;
    /// Every frame, while a glide runs: moves the content toward its page.
    void Update() override;
    /// Unhooks the previous and next buttons.
    void OnDestroy() override;
    /// Input phase, the view's drag events: a drag ends any glide; its release glides to a
    /// page (one page on a quick swipe, else the nearest).
    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

    // ---- Reading the pager (tests, screens that show a page number) -----------------------
    int currentPage() const { return _currentPage; }
    int pageCount() const { return _pageCount; }
    bool horizontal() const { return _horizontal; }
    bool gliding() const { return _lerp; }
    bool showsPageSelection() const { return _showPageSelection; }
    /// For each page, the content position (logical px) that shows it.
    const std::vector<engine::Vec2>& pagePositions() const { return _pagePositions; }
    /// The page whose position is nearest the content's (ties: the lower index).
    int GetNearestPage() const;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("startingPage", &ScrollSnapRect::startingPage)
            .field("fastSwipeThresholdTime", &ScrollSnapRect::fastSwipeThresholdTime)
            .field("fastSwipeThresholdDistance", &ScrollSnapRect::fastSwipeThresholdDistance)
            .field("decelerationRate", &ScrollSnapRect::decelerationRate)
            .field("prevButton", &ScrollSnapRect::prevButton)
            .field("nextButton", &ScrollSnapRect::nextButton)
            .field("unselectedPage", &ScrollSnapRect::unselectedPage)
            .field("selectedPage", &ScrollSnapRect::selectedPage)
            .field("pageSelectionIcons", &ScrollSnapRect::pageSelectionIcons);
        t.method("NextScreen", &ScrollSnapRect::NextScreen)
            .method("PreviousScreen", &ScrollSnapRect::PreviousScreen);
    }

private:
    void SetPagePositions();
    void SetPage(int page);
    void LerpToPage(int page);
    void InitPageSelection();
    void SetPageSelection(int page);
    engine::Vec2 contentPosition() const;
    void setContentPosition(engine::Vec2 p);
    int clampPage(int page) const;

    engine::ScrollView* _scrollRectComponent = nullptr;
    engine::UiRect* _scrollRectRect = nullptr;
    engine::Handle<engine::UiRect> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vec2 _lerpTo{};
    std::vector<engine::Vec2> _pagePositions;
    bool _dragging = false;
    double _timeStamp = 0.0; ///< unscaled seconds at the drag's first movement
    engine::Vec2 _startPosition{};
    int _fastSwipeThresholdMaxLimit = 0; ///< page size along the paging direction, px
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<engine::Handle<engine::Image>> _pageSelectionImages;
    int prevClick_ = 0; ///< onClick listener ids, 0: none
    int nextClick_ = 0;
};
