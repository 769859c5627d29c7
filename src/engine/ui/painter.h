#pragma once

#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "engine/assets/sprite.h"
#include "engine/ports/screen.h"

namespace engine {

struct ViewState;

/// Turns what graphics draw into the frame's draw list. What lies outside the screen or is fully
/// transparent is not drawn. Pages are asked for ahead, so that no frame of play waits for one:
/// when a sprite comes near the screen, and when it is foreseen.
class Painter {
 public:
  /// When a new page takes the sheets' textures past this, those out of sight the longest go.
  /// The smaller pages get less, by their share of the pixels.
  static constexpr std::size_t kPageBudgetBytes = 80'000'000;

  /// The sprite at its own size, with its pivot at the origin of `place`.
  void Draw(const Sprite& sprite, const Affine& place = {}, Color tint = kWhite);
  /// Stretches a part of the sprite, in fractions from its lower left corner, over `area`.
  void Draw(const Sprite& sprite, const Rect& area, const Rect& part = {{0, 0}, {1, 1}});
  void Draw(const std::shared_ptr<Texture>& texture, const Rect& area);
  void Fill(const Rect& area);
  /// The sprite may be drawn later in this scene. Its page is loaded if the budget has room.
  void Foresee(const Sprite& sprite);
  /// Runs `foresee`, in which each sprite foreseen has its page loaded whatever the budget, as one
  /// drawn in this frame: for what is about to come in, and brought in each frame until it does.
  /// True when all of those pages are on the screen, or never will be.
  bool Bring(const std::function<void()>& foresee);

  /// The rect of the object being drawn.
  const Rect& Area() const { return area_; }
  /// From that object's units to pixels from the top left corner.
  const Affine& ToPixels() const { return toPixels_; }
  /// Whether any of `area` would be seen.
  bool Shows(const Rect& area) const { return Shows(area, toPixels_); }

  void BeginFrame();
  void BeginGraphic(const ViewState& state, Color color);
  const DrawList& Frame() const { return frame_; }

 private:
  bool Shows(const Rect& area, const Affine& toPixels) const;
  /// Whether a sprite out of reach moves so that it will soon be in it.
  bool ComesNear(const Sprite& sprite, const Rect& part, const Rect& pixels);
  const std::shared_ptr<Texture>& Use(const std::shared_ptr<Page>& page);
  std::size_t Budget() const;
  void KeepToBudget();
  void DrawPart(const Sprite& sprite, const Rect& area, const Rect& part, const Affine& toPixels,
                Color tint);
  std::size_t BatchFor(const std::shared_ptr<Texture>& texture, const Rect& pixels);
  void AddQuad(const std::shared_ptr<Texture>& texture, const Rect& area, const Rect& uv,
               const Affine& toPixels, Color color);

  DrawList frame_;
  std::vector<std::shared_ptr<Texture>> held_;  ///< Keeps the list's textures until the next frame.
  std::vector<Rect> covered_;                   ///< Around the quads of each batch, in pixels.
  std::vector<std::weak_ptr<Page>> loaded_;
  /// Where each sprite out of reach was drawn in this frame and the last, by the part drawn.
  using Place = std::pair<const Sprite*, Vec2>;
  struct PlaceOrder {
    bool operator()(const Place& a, const Place& b) const {
      return std::tie(a.first, a.second.x, a.second.y) < std::tie(b.first, b.second.x, b.second.y);
    }
  };
  std::map<Place, Rect, PlaceOrder> places_;
  std::map<Place, Rect, PlaceOrder> lastPlaces_;
  long frameNumber_ = 0;
  Affine worldToPixels_;
  Affine toPixels_;
  Rect screen_;
  Rect nearScreen_;
  Rect clip_;
  Rect area_;
  Color color_ = kWhite;
  std::size_t budget_ = kPageBudgetBytes;
  /// While `Bring` runs: how many of its pages have yet to come.
  std::optional<int> awaited_;
};

/// The running app's.
Painter& ThePainter();

}  // namespace engine
