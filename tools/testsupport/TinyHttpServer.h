// A small HTTP server on 127.0.0.1 for download tests, answering on a
// thread of its own until it is destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// Answers by path: /ok (a small body), /missing (404), /endless... (a body that
// never ends), /stall (headers, then nothing), /to-ok (a redirect to /ok),
// /to-ftp (a redirect to an ftp address), /big (announces more than the
// limit), and the bodies a test gave for other paths with Serve.
class TinyServer {
 public:
  TinyServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listen, 8);
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~TinyServer() {
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }

  // Answers path with body (200).
  void Serve(const std::string& path, std::string body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bodies[path] = std::move(body);
  }
  // Requests read so far.
  int Requests() const { return m_requests; }

  static const std::string& Body() {
    static const std::string body = [] {
      std::string b;
      for (int i = 0; i < 5000; ++i) b += static_cast<char>(i * 31);
      return b;
    }();
    return body;
  }

 private:
  bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 20) > 0;
  }
  bool Send(int fd, const std::string& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }

  void Serve() {
    while (!m_stop) {
      if (!Readable(m_listen)) continue;
      const int client = ::accept(m_listen, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char chunk[1024];
      while (request.find("\r\n\r\n") == std::string::npos && !m_stop) {
        if (!Readable(client)) continue;
        const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        request.append(chunk, static_cast<size_t>(n));
      }
      const size_t space = request.find(' ');
      const std::string path =
          space == std::string::npos
              ? ""
              : request.substr(space + 1, request.find(' ', space + 1) - space - 1);
      // Counted before the answer, so a client that has its answer sees it.
      ++m_requests;
      Answer(client, path);
      ::close(client);
    }
  }

  void Answer(int fd, const std::string& path) {
    std::string served;
    bool given = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      const auto it = m_bodies.find(path);
      if (it != m_bodies.end()) {
        served = it->second;
        given = true;
      }
    }
    if (given) {
      Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(served.size()) +
                   "\r\nConnection: close\r\n\r\n" + served);
    } else if (path == "/ok") {
      Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(Body().size()) +
                   "\r\nConnection: close\r\n\r\n" + Body());
    } else if (path.rfind("/endless", 0) == 0 || path == "/stall") {
      Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
      const std::string block(64 * 1024, 'x');
      // Until the client gives up (or the test ends).
      while (!m_stop) {
        if (path != "/stall") {
          if (!Send(fd, block)) return;
        } else {
          pollfd p{fd, POLLIN, 0};
          if (::poll(&p, 1, 20) > 0) return;  // closed by the client
        }
      }
    } else if (path == "/to-ok") {
      Send(fd,
           "HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (path == "/to-ftp") {
      Send(fd,
           "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0\r\n"
           "Connection: close\r\n\r\n");
    } else if (path == "/big") {
      Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\nConnection: close\r\n\r\nxx");
    } else {
      Send(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nno\n");
    }
  }

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_requests{0};
  std::mutex m_mutex;
  std::map<std::string, std::string> m_bodies;
  std::thread m_thread;
};

}  // namespace testsupport
