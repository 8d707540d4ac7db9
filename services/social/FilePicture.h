#pragma once
// A picture of the user interface read from a file outside the content (a PNG in the data
// folder, such as a kept screen capture), fitted into its element's rectangle, centred, with
// its own proportions. The content's pictures are drawn by engine::Image; this one serves
// files the game itself wrote.
//
// The file is read on the first draw after SetFile(); a file that cannot be read is logged
// once with its path and the reason, and nothing is drawn (loaded() stays false).

#include "engine/render/Sprite.h"
#include "engine/ui/UiGraphic.h"

#include <filesystem>

class FilePicture : public engine::UiGraphic {
public:
    /// Shows the PNG at `file` (absolute); empty shows nothing.
    void SetFile(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }
    /// Reads the file now if not done yet; true when it can be drawn.
    bool load();
    bool loaded() const { return picture_.texture != nullptr; }

    /// Draw phase, called by the canvas.
    void drawUi(engine::Renderer& renderer, const engine::UiLayout& layout) override;
    void OnDestroy() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) { UiGraphic::reflect(t); }

private:
    void release();

    std::filesystem::path file_;
    bool tried_ = false;
    engine::Sprite picture_;
};
