/*
 * Lays out the children of a scroll view's content as pages and moves the content so that it comes
 * to rest on one of them. Start must run first: it fills _pagePositions, the table that every
 * later step reads. Drags and buttons only choose a target through LerpToPage, and Update then
 * carries the content there frame by frame. _currentPage names the target page, not the page under
 * the view, while a glide runs. The page icons follow the content's real position instead.
 */
#include "screens/ScrollSnapRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace {
/// Pages are centred on their slots of the content, and the content on the view.
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
} // namespace

// The inner max keeps the upper bound at 0 when there are no pages, because std::clamp must not
// get an upper bound below its lower one.
int ScrollSnapRect::clampPage(int page) const {
    return std::clamp(page, 0, std::max(_pageCount - 1, 0));
}

engine::Vec2 ScrollSnapRect::contentPosition() const {
    const engine::UiRect* c = _container.get();
    return c ? c->position : engine::Vec2{};
}

void ScrollSnapRect::setContentPosition(engine::Vec2 p) {
    if (engine::UiRect* c = _container.get())
        c->position = p;
}

// Without a view or a content it returns early and leaves _pagePositions empty and _container
// unset, which turns the later page turns, drags and updates into no-ops.
void ScrollSnapRect::Start() {
    _scrollRectComponent = get<engine::ScrollView>();
    _scrollRectRect = get<engine::UiRect>();
    if (!_scrollRectComponent || !_scrollRectRect || !_scrollRectComponent->content.exists()) {
        spdlog::error("{}: ScrollSnapRect needs a ScrollView with a \"content\" and a UiRect on "
                      "its own object; add them there (the pager does nothing)",
                      gameObject().path());
        return;
    }
    // The pages are counted and the view measured once, here. Children added later, or a view
    // resized later, do not change the layout.
    _container = _scrollRectComponent->content;
    _pageCount = int(_container->gameObject().childCount());

    const bool h = _scrollRectComponent->horizontal, v = _scrollRectComponent->vertical;
    if (h && !v) {
        _horizontal = true;
    } else if (!h && v) {
        _horizontal = false;
    } else {
        _horizontal = true;
        spdlog::warn("{}: {}", gameObject().path(), kDirectionWarning);
    }

    _lerp = false;
    // The order matters: SetPage reads the table that SetPagePositions fills, and the icons are
    // compared with _pageCount and shown only after InitPageSelection has accepted them.
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    if (_showPageSelection)
        SetPageSelection(startingPage);

    if (engine::Button* b = nextButton.get())
        nextClick_ = b->onClick.add([this] { NextScreen(); });
    if (engine::Button* b = prevButton.get())
        prevClick_ = b->onClick.add([this] { PreviousScreen(); });
}

// The listeners capture this object, so a button that outlives the pager would otherwise call into
// a destroyed one. Clearing the ids makes a second call harmless.
void ScrollSnapRect::OnDestroy() {
    if (engine::Button* b = nextButton.get(); b && nextClick_)
        b->onClick.remove(nextClick_);
    if (engine::Button* b = prevButton.get(); b && prevClick_)
        b->onClick.remove(prevClick_);
    nextClick_ = prevClick_ = 0;
}

// Works in whole pixels along the paging direction. For two pages in a column 300 high, the
// content is 600 high, the pages sit at -150 and 150, and the stored content positions are 150 and
// -150.
void ScrollSnapRect::SetPagePositions() {
    engine::UiRect* content = _container.get();
    const engine::Vec2 view = _scrollRectRect->size;
    int width = 0, height = 0, offsetX = 0, offsetY = 0;
    engine::Vec2 contentSize{};
    if (_horizontal) {
        width = int(view.x);
        offsetX = width / 2;
        contentSize = {float(_pageCount * width), 0.0f};
        _fastSwipeThresholdMaxLimit = width;
    } else {
        height = int(view.y);
        offsetY = height / 2;
        contentSize = {0.0f, float(_pageCount * height)};
        _fastSwipeThresholdMaxLimit = height;
    }
    const int contentWidth = int(contentSize.x), contentHeight = int(contentSize.y);

    // The engine's sizes are absolute: across the paging direction the content is as large
    // as the view.
    content->anchor = kCentre;
    content->pivot = kCentre;
    content->size = {_horizontal ? contentSize.x : view.x, _horizontal ? view.y : contentSize.y};
    // This position is provisional: Start calls SetPage right afterwards, which replaces it
    // whenever there is a page.
    content->position = {float(contentWidth / 2), float(contentHeight / 2)};

    _pagePositions.clear();
    for (int i = 0; i < _pageCount; ++i) {
        engine::GameObject* page = content->gameObject().child(std::size_t(i));
        const engine::Vec2 p =
            _horizontal ? engine::Vec2{float(i * width - contentWidth / 2 + offsetX), 0.0f}
                        : engine::Vec2{0.0f, float(i * height - contentHeight / 2 + offsetY)};
        if (engine::UiRect* r = page->get<engine::UiRect>()) {
            r->anchor = kCentre;
            r->pivot = kCentre;
            r->position = p;
        } else {
            spdlog::warn("{}: page {} has no UiRect, so the pager cannot place it; give it one",
                         page->path(), i);
        }
        // Stored even for a page without a UiRect, so that an index into _pagePositions stays the
        // index of the child.
        _pagePositions.push_back(engine::Vec2{} - p);
    }
}

// Jumps without a glide and does not clear _lerp, so a glide under way would pull the content off
// again; Start clears the flag beforehand.
void ScrollSnapRect::SetPage(int page) {
    if (_pagePositions.empty())
        return;
    page = clampPage(page);
    setContentPosition(_pagePositions[std::size_t(page)]);
    _currentPage = page;
}

// Sets _currentPage at once, before the content has moved. Calling it during a glide simply
// redirects the glide from wherever the content is.
void ScrollSnapRect::LerpToPage(int page) {
    if (_pagePositions.empty())
        return;
    page = clampPage(page);
    _lerpTo = _pagePositions[std::size_t(page)];
    _lerp = true;
    _currentPage = page;
}

// Counts from the target page, so two quick presses on page 0 of three lead to page 2 even if the
// first glide is unfinished.
void ScrollSnapRect::NextScreen() {
    LerpToPage(_currentPage + 1);
}

void ScrollSnapRect::PreviousScreen() {
    LerpToPage(_currentPage - 1);
}

void ScrollSnapRect::Update() {
    if (!_lerp || !_container.exists())
        return;
    // A paused game (time scale 0) would hold the glide half-way between two pages: then
    // it follows real time.
    const float dt = engine::Time::timeScale() > 0.0f ? engine::Time::deltaTime()
                                                      : engine::Time::unscaledDeltaTime();
    // Each frame covers a share of the remaining way, so the glide slows as it nears the page. At
    // rate 10 and 0.016 s the share is 0.16, and 400 px shrink to 336. The cap at 1 keeps a long
    // frame from overshooting.
    const float t = std::min(decelerationRate * dt, 1.0f);
    engine::Vec2 p = engine::Vec2::lerp(contentPosition(), _lerpTo, t);
    // Shares of the remainder would never quite reach the page, so within half a pixel the content
    // is put exactly on it and the glide ends.
    if ((p - _lerpTo).lengthSquared() < kSnapDistanceSq) {
        p = _lerpTo;
        _lerp = false;
        if (_scrollRectComponent)
            _scrollRectComponent->stopMovement();
    }
    setContentPosition(p);
    // Uses the nearest page rather than _currentPage, so the icon changes when the content passes
    // half-way, not when the glide starts.
    if (_showPageSelection)
        SetPageSelection(GetNearestPage());
}

// Compares squared distances, which gives the same order without a square root. With no pages it
// returns _currentPage.
int ScrollSnapRect::GetNearestPage() const {
    const engine::Vec2 at = contentPosition();
    int nearest = _currentPage;
    float best = 0.0f;
    for (std::size_t i = 0; i < _pagePositions.size(); ++i) {
        const float d = (_pagePositions[i] - at).lengthSquared();
        if (i == 0 || d < best) {
            best = d;
            nearest = int(i);
        }
    }
    return nearest;
}

// The start of the drag is not recorded here but at the first OnDrag. If none follows, _dragging
// stays false and the release settles on the nearest page.
void ScrollSnapRect::OnBeginDrag(const engine::PointerEvent&) {
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::OnDrag(const engine::PointerEvent&) {
    if (!_dragging) {
        _dragging = true;
        _timeStamp = engine::Time::unscaledTime();
        _startPosition = contentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::OnEndDrag(const engine::PointerEvent&) {
    const engine::Vec2 at = contentPosition();
    // y runs down: a drag upwards (content y falling) turns forward, as one to the left does.
    const float difference = _horizontal ? _startPosition.x - at.x : _startPosition.y - at.y;
    const double lasted = engine::Time::unscaledTime() - _timeStamp;
    const float size = std::fabs(difference);
    // A swipe must pass all the limits. With three pages of 400 px and page 1 shown at 0, a
    // release at -150 after 0.2 s gives a difference of 150 and turns to page 2. After 0.5 s the
    // same drag returns to page 1, which is 150 away against 250. A drag of a whole page or more
    // also goes to the nearest page.
    if (_dragging && lasted < double(fastSwipeThresholdTime) &&
        size > float(fastSwipeThresholdDistance) && size < float(_fastSwipeThresholdMaxLimit))
        LerpToPage(difference > 0.0f ? _currentPage + 1 : _currentPage - 1);
    else
        LerpToPage(GetNearestPage());
    _dragging = false;
}

// Icons are shown only if both sprites are named and there is exactly one icon per page; otherwise
// the pager works without them.
void ScrollSnapRect::InitPageSelection() {
    _showPageSelection = !unselectedPage.empty() && !selectedPage.empty();
    if (!_showPageSelection)
        return;
    engine::GameObject* icons = pageSelectionIcons.get();
    if (!icons || int(icons->childCount()) != _pageCount) {
        spdlog::warn("{}: {}", gameObject().path(), kIconCountWarning);
        _showPageSelection = false;
        return;
    }
    _previousPageSelectionIndex = -1;
    _pageSelectionImages.clear();
    for (std::size_t i = 0; i < icons->childCount(); ++i) {
        engine::Image* image = icons->child(i)->get<engine::Image>();
        if (!image)
            spdlog::warn("{}: {}{}{}", gameObject().path(), kIconImageWarning, i,
                         kIconImageWarningEnd);
        // An icon without an Image still takes an entry, so the later icons keep matching their
        // pages.
        _pageSelectionImages.emplace_back(image);
    }
}

void ScrollSnapRect::SetPageSelection(int page) {
    if (page == _previousPageSelectionIndex)
        return;
    const auto show = [this](int index, const std::string& sprite) {
        // Index -1 means that no icon has been marked yet. It is skipped here, so the first
        // selection resets no icon and the others keep the sprite they came with.
        if (index < 0 || index >= int(_pageSelectionImages.size()))
            return;
        if (engine::Image* image = _pageSelectionImages[std::size_t(index)].get()) {
            image->setSprite(sprite);
            image->setNativeSize();
        }
    };
    show(_previousPageSelectionIndex, unselectedPage);
    show(page, selectedPage);
    _previousPageSelectionIndex = page;
}
