#pragma once
// The main menu's way into the side-scrolling bonus stage: a signpost whose click loads the
// stage's intro screen, wearing a medal once the stage was finished.
//
//   { "type": "Button", "onClick": [ { "object": "Button_Stage", "method": "OpenStage" } ] },
//   { "type": "StageEntry", "finishedMark": "Button_Stage/FinishedMark" }
//
// The stage keeps one thing in the stored settings: kFinishedKey (int 1) once it was
// finished. The entry only reads it; it never touches the tower-defence save record.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class StageEntry : public engine::Component {
public:
    /// Stored setting the stage writes once it was finished (int 1).
    static constexpr const char* kFinishedKey = "stageFinished";
    /// The scene the signpost opens.
    static constexpr const char* kIntroScene = "intro";

    engine::Handle<engine::GameObject> finishedMark; ///< shown only once the stage was finished

    /// Start-up and every time the menu shows again: shows or hides the mark.
    void Start() override;
    void OnEnable() override;
    /// Bound to the signpost's Button: loads the stage's intro screen.
    void OpenStage();
    /// True when the stored settings say the stage was finished once.
    static bool finished();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("finishedMark", &StageEntry::finishedMark);
        t.method("OpenStage", &StageEntry::OpenStage);
    }

private:
    void showMark();
};
