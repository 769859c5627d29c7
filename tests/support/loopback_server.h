#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace support {

/// A real HTTP server on this machine. A path that it was not told of gets 404 and "Not Found".
class LoopbackServer {
 public:
  struct Reply {
    std::string body;
    std::string redirectTo;
    /// The body pauses after so many bytes, until `Allow` lets more through.
    std::size_t allowedBytes = std::string::npos;
    bool dropsInsteadOfPausing = false;
    bool tellsLength = true;
    /// The body comes again and again, for ever: with no told length, an answer that never ends.
    bool repeats = false;
    int status = 200;
  };

  LoopbackServer();
  ~LoopbackServer();

  std::string Url(const std::string& path) const;
  void Serve(const std::string& path, Reply reply);
  void Allow(const std::string& path, std::size_t bytes);
  /// How much of the body of that path has been written to a connection so far.
  std::size_t Sent(const std::string& path) const;
  /// The paths asked for so far.
  std::vector<std::string> Requests() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace support
