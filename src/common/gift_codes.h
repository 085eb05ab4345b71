// The gift codes: a table of codes and the coins each pays once, read from
// "data/giftcodes.json", and the redeemed ones in the list "reCode".
#pragma once

#include <string>
#include <utility>
#include <vector>

class GiftCodes {
 public:
  static constexpr const char* kFile = "data/giftcodes.json";

  // Reads the table again; false (one log line, no codes) when it is missing or bad.
  bool load();
  // Coins of the code (exact match); 0 for an unknown code, -1 for one already redeemed. A code
  // that pays is appended to "reCode".
  int redeem(const std::string& code);
  const std::vector<std::pair<std::string, int>>& codes() const { return codes_; }

 private:
  std::vector<std::pair<std::string, int>> codes_;
};
