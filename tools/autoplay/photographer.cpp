#include "autoplay/photographer.h"

#include <cstdio>
#include <utility>

#include "autoplay/sight.h"

namespace autoplay {
namespace {

constexpr double kFilmSeconds = 0.2;
/// How far the celebration has come, between the last move and the fade, in the last picture.
constexpr double kHeightOfCelebration = 0.65;

}  // namespace

void Photographer::OnFrame() {
  const double now = tablet_.Now();
  if (settings_.everySeconds > 0 && now - tablet_.visit.began >= nextTimed_) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%06.2f", nextTimed_);
    if (!FadedOut()) Shoot(NameOf(tablet_.visit, seconds));
    nextTimed_ += settings_.everySeconds;
  }
  const bool due = film_.empty() || now - film_.rbegin()->first >= kFilmSeconds;
  if (settings_.ofEachScene && due && !Fading()) film_[now] = tablet_.screen.Snap();
}

void Photographer::OnLeave(const Visit& visit) {
  nextTimed_ = 0;
  const auto film = std::exchange(film_, {});
  if (film.empty()) return;
  // Of several visits to one scene, the pictures are of the one in which most was played.
  const auto [most, isFirst] = mostMoves_.try_emplace(NameOf(visit, ""));
  if (!isFirst && visit.moves.size() <= most->second) return;
  most->second = visit.moves.size();

  const auto save = [&](double time, const char* moment) {
    const auto after = film.upper_bound(time);
    Save((after == film.begin() ? after : std::prev(after))->second, NameOf(visit, moment));
  };
  const double first = film.begin()->first;
  const double last = film.rbegin()->first;
  // Just before a move, a scene shows what it offers.
  const std::vector<double>& moves = visit.moves;
  const double middle = moves.empty() ? (first + last) / 2 : moves[moves.size() / 2];
  save(moves.size() > 1 ? moves.front() : glm::mix(first, middle, 0.3), "start");
  save(middle, "middle");
  save(glm::mix(moves.empty() ? last : moves.back(), last, kHeightOfCelebration), "end");
}

std::string Photographer::NameOf(const Visit& visit, const std::string& moment) const {
  const std::string& pack = visit.pack.empty() ? tablet_.pack : visit.pack;
  return (pack.empty() ? "" : pack + "-") + visit.scene + "-" + moment;
}

void Photographer::Save(const LazyScreen::Snapshot& snapshot, const std::string& name) {
  // A run that was given no folder, such as a script's under the bench, takes no pictures.
  if (settings_.folder.empty()) return;
  const std::string file = name.ends_with(".png") ? name : name + ".png";
  tablet_.screen.Save(snapshot, std::filesystem::path(settings_.folder) / file);
}

}  // namespace autoplay
