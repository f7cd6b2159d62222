#pragma once

#include <memory>

namespace engine {

// Run-time state a component owns but a clone must not share: copying gives an empty slot, so the
// clone builds its own state when it first needs it.
template <class T>
class NotCopied {
  public:
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
    NotCopied(NotCopied&&) = delete;
    NotCopied& operator=(NotCopied&&) = delete;

    T* get() const { return m_value.get(); }
    T* operator->() const { return m_value.get(); }
    T& operator*() const { return *m_value; }
    explicit operator bool() const { return static_cast<bool>(m_value); }
    void reset(T* value = nullptr) { m_value.reset(value); }

  private:
    std::unique_ptr<T> m_value;
};

}  // namespace engine
