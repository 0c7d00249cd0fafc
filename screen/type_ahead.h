#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace tarnok {

// The keys typed ahead of the game, held as the PC's keyboard buffer held them: at most 15
// wait, and a key typed while the buffer is full is lost. A burst of refused keys thus costs
// at most 15 beeps, not one for every key typed.
class TypeAhead {
  public:
    static constexpr std::size_t kCapacity = 15;

    // False when the key was dropped.
    bool push(std::string key) {
        if (keys_.size() >= kCapacity) return false;
        keys_.push_back(std::move(key));
        return true;
    }
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    std::string pop() {
        if (keys_.empty()) return {};
        std::string key = std::move(keys_.front());
        keys_.pop_front();
        return key;
    }
    void clear() { keys_.clear(); }

  private:
    std::deque<std::string> keys_;
};

}  // namespace tarnok
