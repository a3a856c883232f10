// Steam's text of quoted keys and values, as its app manifests and library list are written.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using QuotedPair = std::pair<std::string, std::string>;

// Hands `take` the (key, value) pair of each line of `text` that holds exactly two quoted
// tokens, in order, until it returns false. Lines end at a line feed; outside quotes every
// byte but a quote is ignored; inside quotes a '\' takes the next byte as it is, and a token
// still open at the end of its line does not count. The texts live only during the call.
void for_each_quoted_pair(std::string_view text, const std::function<bool(std::string_view, std::string_view)>& take);

// The pairs of every line of `text` that holds exactly two quoted tokens, in order.
std::vector<QuotedPair> read_quoted_pairs(std::string_view text);
