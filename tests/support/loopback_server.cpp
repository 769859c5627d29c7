/*
 * Runs an httplib server on a thread of its own, so that a test can fetch over real sockets and
 * steer the answer from outside. `Serve` files a reply under a path, `Answer` looks it up for each
 * request, and httplib then calls `Send` for the body, piece by piece. `Send` sleeps on `changed`
 * once it has reached the allowed bytes, until `Allow` raises them or the destructor sets
 * `stopping`. The test's thread and the server's share all of this under the one mutex `guard`.
 */
#include "support/loopback_server.h"

#include <httplib.h>

#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace support {

struct LoopbackServer::State {
  void Answer(const httplib::Request& request, httplib::Response& response) {
    const std::lock_guard lock(guard);
    requests.push_back(request.path);
    const auto found = replies.find(request.path);
    if (found == replies.end()) {
      response.status = 404;
      return response.set_content("Not Found", "text/plain");
    }
    // The shared pointer keeps this reply alive for a body still under way when `Serve` puts
    // another in its place. The provider runs after `Answer` has returned and let go of `guard`,
    // which `Send` locks again.
    const std::shared_ptr<Reply> reply = found->second;
    if (!reply->redirectTo.empty()) return response.set_redirect(reply->redirectTo);
    response.status = reply->status;
    const auto send = [this, reply](std::size_t offset, httplib::DataSink& sink) {
      return Send(reply, offset, sink);
    };
    if (!reply->tellsLength) return response.set_chunked_content_provider("text/plain", send);
    response.set_content_provider(
        reply->body.size(), "text/plain",
        [send](auto offset, auto, auto& sink) { return send(offset, sink); });
  }

  bool Send(const std::shared_ptr<Reply>& replying, std::size_t offset, httplib::DataSink& sink) {
    const Reply& reply = *replying;
    std::unique_lock lock(guard);
    // With 10 of 30 bytes allowed, the first call sends 10 and the next, at offset 10, waits here.
    // A reply that drops comes through at once and returns false below, which makes httplib break
    // off the connection.
    changed.wait(lock, [&] {
      return stopping || reply.dropsInsteadOfPausing || offset < reply.allowedBytes;
    });
    if (stopping || offset >= reply.allowedBytes) return false;
    const std::string piece =
        reply.repeats ? reply.body : reply.body.substr(offset, reply.allowedBytes - offset);
    // A write can block for as long as the client does not read; holding `guard` meanwhile would
    // block `Allow`, `Sent` and the destructor.
    lock.unlock();
    sink.write(piece.data(), piece.size());
    lock.lock();
    // The key is the reply, not its path, so a path that is served anew counts from 0 again.
    sent[replying] = offset + piece.size();
    lock.unlock();
    // Without a told length, httplib learns only from `done` that the body is complete.
    if (!reply.tellsLength && !reply.repeats && offset + piece.size() == reply.body.size()) {
      sink.done();
    }
    return true;
  }

  httplib::Server server;
  int port = 0;
  std::thread thread;
  std::mutex guard;
  std::condition_variable changed;
  std::map<std::string, std::shared_ptr<Reply>> replies;
  std::map<std::shared_ptr<Reply>, std::size_t> sent;
  std::vector<std::string> requests;
  bool stopping = false;
};

LoopbackServer::LoopbackServer() : state_(std::make_unique<State>()) {
  // Clients that heed this variable go straight to the server even where a proxy is set. It holds
  // for the whole process and outlasts the server.
  setenv("no_proxy", "127.0.0.1", true);
  state_->server.set_keep_alive_max_count(1);
  state_->server.Get(".*",
                     [this](auto& request, auto& response) { state_->Answer(request, response); });
  state_->port = state_->server.bind_to_any_port("127.0.0.1");
  state_->thread = std::thread([this] { state_->server.listen_after_bind(); });
  // A server that is not yet running would miss the order to stop.
  while (!state_->server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  {
    // Set under the lock, so that a `Send` between its check and its sleep cannot miss the notice.
    const std::lock_guard lock(state_->guard);
    state_->stopping = true;
  }
  // Wakes paused bodies before the join, which would otherwise wait for them for ever.
  state_->changed.notify_all();
  state_->server.stop();
  state_->thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

void LoopbackServer::Serve(const std::string& path, Reply reply) {
  const std::lock_guard lock(state_->guard);
  state_->replies[path] = std::make_shared<Reply>(std::move(reply));
}

void LoopbackServer::Allow(const std::string& path, std::size_t bytes) {
  const std::lock_guard lock(state_->guard);
  // Throws `std::out_of_range` for a path that was not served.
  state_->replies.at(path)->allowedBytes = bytes;
  state_->changed.notify_all();
}

std::size_t LoopbackServer::Sent(const std::string& path) const {
  const std::lock_guard lock(state_->guard);
  const auto reply = state_->replies.find(path);
  if (reply == state_->replies.end()) return 0;
  const auto sent = state_->sent.find(reply->second);
  return sent == state_->sent.end() ? 0 : sent->second;
}

std::vector<std::string> LoopbackServer::Requests() const {
  const std::lock_guard lock(state_->guard);
  return state_->requests;
}

}  // namespace support
