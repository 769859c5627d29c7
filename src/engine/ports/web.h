#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class Reachability { Unreachable, Carrier, LocalNetwork };

/// How far a request has come. It changes only inside `Web::Poll`.
struct WebAnswer {
  bool done = false;
  float progress = 0;  ///< 0 to 1; stays 0 until the end when the server tells no length.
  int status = 0;      ///< HTTP's; 0 until a whole answer has come, and for ever if none does.
  std::string error;   ///< Empty unless one of the two failures below is true.
  std::string body;    ///< Whole, or empty.
  /// The answer was larger than was asked for: the one network error that says what the answer
  /// is, and would say it again.
  bool tooLarge = false;

  /// No whole answer came: no connection, a stall or a trickle, a body cut short or too large.
  bool NetworkError() const { return done && status == 0; }
  /// The server answered, with something else than what was asked for.
  bool HttpError() const { return status >= 300; }
};

class Web {
 public:
  /// A request that has received nothing for this long, on the device's clock, fails.
  static constexpr double kStallSeconds = 30;
  /// So does one that receives less than this in any such time, a trickle that would hold up its
  /// caller for hours: 270 bytes a second, where a phone on the slowest network still in use gets
  /// several thousand.
  static constexpr std::size_t kLeastBytesPerStall = 8 << 10;
  /// Takes a body piece by piece, inside `Poll`, for as long as the answer is held.
  using Sink = std::function<void(std::string_view)>;

  virtual ~Web() = default;

  /// Starts a GET, which is abandoned when the last holder lets go of the answer. Redirects are
  /// followed to http and https only. "file://" followed by a plain path is answered as a server
  /// would, even with no network: a missing file gives 404 and the body "Not Found". A body that
  /// goes to a sink is not kept in the answer.
  ///
  /// An answer of more than `largestBytes` fails: at once when its length is told beforehand,
  /// otherwise as soon as it has grown past them, without reading the rest.
  virtual std::shared_ptr<const WebAnswer> Get(const std::string& url, std::size_t largestBytes,
                                               Sink sink = {}) = 0;
  /// Once a frame; never waits.
  virtual void Poll() = 0;
  virtual Reachability Reach() const = 0;
};

}  // namespace engine
