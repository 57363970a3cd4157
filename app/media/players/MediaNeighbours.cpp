/*
 * Connects the media players to the process's command interpreter and reads their numeric replies.
 * ReplyNumber skips leading spaces, takes one optional sign, and reads digits up to the first
 * non-digit.
 */
#include "media/players/MediaNeighbours.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "media/MediaCommands.h"

namespace korvan {

// The lambda looks up the shared interpreter again on every command.
MediaCommandSender ProgramMediaCommands() {
  return
      [](const std::string& command) { return platform::media::TheMediaCommands().Send(command); };
}

std::optional<int64_t> ReplyNumber(const std::string& reply) {
  size_t i = 0;
  while (i < reply.size() && reply[i] == ' ') ++i;
  bool negative = false;
  if (i < reply.size() && (reply[i] == '-' || reply[i] == '+')) negative = reply[i++] == '-';
  if (i >= reply.size() || !std::isdigit(static_cast<unsigned char>(reply[i]))) return std::nullopt;
  int64_t v = 0;
  for (; i < reply.size() && std::isdigit(static_cast<unsigned char>(reply[i])); ++i)
    v = std::min<int64_t>(v * 10 + (reply[i] - '0'), INT32_MAX);
  return negative ? -v : v;
}

}  // namespace korvan
