#pragma once
// A reference that knows when what it points at is gone. Objects and components
// own a lifetime token; a Ref reads as empty once the token is dropped, so a
// routine or a stored field never touches a destroyed object.

#include <memory>

namespace rt {

using LifeToken = std::shared_ptr<const bool>;

inline LifeToken MakeLifeToken() {
    return std::make_shared<const bool>(true);
}

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target, const LifeToken& token) : target_(target), life_(token) {}

    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<const bool> life_;
};

}  // namespace rt
