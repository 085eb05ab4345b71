// The game's own store and random engine as the modes' rules take them.
#pragma once

#include "modes/rules_io.h"

namespace eng {
class Store;
}

namespace rules {

// A store seen as rules::Values.
class StoreValues : public Values {
 public:
  explicit StoreValues(eng::Store& store) : store_(store) {}
  int32_t getInt(const std::string& key, int32_t def) const override;
  std::string getString(const std::string& key, const std::string& def) const override;
  void setInt(const std::string& key, int32_t value) override;
  void setString(const std::string& key, const std::string& value) override;
  void batch(const std::function<void()>& writes) override;

 private:
  eng::Store& store_;
};

// The game's store (eng::store()) and dice over the process-wide random engine.
StoreValues& gameValues();
Dice& gameDice();

}  // namespace rules
