#pragma once
// Status marks on a road enemy, so that its state shows by shape as well as by colour:
// frost marks at its feet while a slow aura slows it, bubbles beside it while a poison aura
// poisons it. The aura towers renew a mark every frame the effect holds (markSlowed,
// markPoisoned); a mark not renewed in this frame or the one before goes, so it ends when
// the enemy leaves the aura, when the tower is sold, when the enemy dies or is hidden.
//
// The component is added to an enemy at its first mark (StatusMarks::of). Each mark is a
// child object made from its template the first time it shows, sized to the enemy's picture
// and drawn just in front of the enemy (its sorting layer, order + 1).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

class Enemy;
namespace engine {
class SpriteRenderer;
}

class StatusMarks : public engine::Component {
public:
    /// Names of the mark objects below the enemy.
    static constexpr const char* kFrostName = "FrostMarks";
    static constexpr const char* kBubblesName = "PoisonBubbles";
    /// Frames a mark outlives its last renewal (the towers and the marks update in the same
    /// phase, in either order).
    static constexpr long long kGraceFrames = 1;
    /// Width of the enemy picture the mark pictures are drawn for, world units (64 px); a
    /// wider enemy (a boss) gets them scaled up.
    static constexpr float kDesignEnemyWidth = 0.64f;
    /// Where the marks sit, in shares of the enemy picture's width (x) and height (y) from
    /// its pivot (the feet).
    static constexpr float kFrostX = 0.0f;
    static constexpr float kFrostY = 0.02f;
    static constexpr float kBubblesX = 0.34f;
    static constexpr float kBubblesY = 0.62f;
    /// The bubbles bob up by kBubblesBob (world units at the design width) and back, each
    /// way in kBubblesBobSeconds; the frost pulses to kFrostPulseOpacity and back, each way
    /// in kFrostPulseSeconds. Game time.
    static constexpr float kBubblesBob = 0.08f;
    static constexpr float kBubblesBobSeconds = 0.55f;
    static constexpr float kFrostPulseOpacity = 0.6f;
    static constexpr float kFrostPulseSeconds = 0.7f;

    engine::TemplateRef frostMarks{"templates/shots/FrostMarks"};       ///< the frost mark
    engine::TemplateRef poisonBubbles{"templates/shots/PoisonBubbles"}; ///< the poison mark
    long long slowedFrame = kNever;   ///< frame of the last slow renewal
    long long poisonedFrame = kNever; ///< frame of the last poison renewal

    /// The marks of `enemy`, added to it on first use. The aura towers ask for every enemy
    /// in range every frame, so the marks found are remembered by their object.
    static StatusMarks& of(engine::GameObject& enemy);

    StatusMarks() = default;
    StatusMarks(const StatusMarks&) = delete;
    StatusMarks& operator=(const StatusMarks&) = delete;
    ~StatusMarks() override;

    /// A slow aura slows the enemy in this frame: the frost marks show.
    void markSlowed();
    /// A poison aura poisons the enemy in this frame: the bubbles show.
    void markPoisoned();
    /// Whether the effect was renewed in this frame or the one before.
    bool slowed() const;
    bool poisoned() const;
    /// The mark objects, or nullptr before their first showing.
    engine::GameObject* frost() const { return frost_.get(); }
    engine::GameObject* bubbles() const { return bubbles_.get(); }

    /// Every frame: shows or hides each mark by its effect, in front of the enemy.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("frostMarks", &StatusMarks::frostMarks)
            .field("poisonBubbles", &StatusMarks::poisonBubbles);
    }

private:
    static constexpr long long kNever = -1000000;
    engine::Handle<engine::GameObject> frost_;
    engine::Handle<engine::GameObject> bubbles_;
    bool reportedMissing_ = false;
    /// The object `of` remembers this component for, or nullptr.
    const engine::GameObject* knownOn_ = nullptr;
    /// The enemy's Enemy and picture as GameObject::get finds them, kept while they live: a
    /// component only ever joins its object after the others, so the first live one of a
    /// kind stays the first while it lives.
    mutable engine::Handle<Enemy> enemy_;
    mutable engine::Handle<engine::SpriteRenderer> sprite_;
    template <class T> T* first(engine::Handle<T>& kept) const;

    void refresh();
    /// Whether the enemy is there to carry marks: alive, its picture on.
    bool enemyShown() const;
    void show(engine::Handle<engine::GameObject>& mark, const engine::TemplateRef& t,
              const char* name, bool on);
    engine::GameObject* make(const engine::TemplateRef& t, const char* name);
};
