#pragma once
// Liveness-checked references to objects and components.
//
// Every GameObject and Component carries a shared liveness flag. A Handle keeps the flag
// alive after its target is gone, so "does the target still exist?" is always safe to ask:
// a destroyed target reports false from exists() and get() returns nullptr. Destruction
// takes effect at the end of the frame (see Scene::destroy), so a target that was asked to
// be destroyed still exists until then.

#include <cassert>
#include <memory>
#include <type_traits>

namespace engine {

struct Liveness {
    bool alive = true;       ///< false once the target has been destroyed and freed
    bool destroying = false; ///< true from the moment destruction was requested
};

/// Base of everything a Handle can point at.
class Living {
public:
    Living() : life_(std::make_shared<Liveness>()) {}
    Living(const Living&) = delete;
    Living& operator=(const Living&) = delete;
    virtual ~Living() { life_->alive = false; }

    const std::shared_ptr<Liveness>& liveness() const { return life_; }
    /// True until destruction has been requested.
    bool isLive() const { return life_->alive && !life_->destroying; }

private:
    std::shared_ptr<Liveness> life_;
};

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target)
            life_ = target->liveness();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    /// True while the target has not been destroyed.
    bool exists() const { return ptr_ && life_ && life_->alive; }
    explicit operator bool() const { return exists(); }
    T* get() const { return exists() ? ptr_ : nullptr; }
    T* operator->() const {
        assert(exists() && "Handle used after its target was destroyed");
        return ptr_;
    }
    T& operator*() const { return *operator->(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    /// Identity comparison: two handles are equal when they name the same target,
    /// whether or not it still exists.
    bool operator==(const Handle& o) const { return ptr_ == o.ptr_; }
    bool operator==(const T* p) const { return ptr_ == p; }
    /// The raw address, for identity maps only; never dereference it without exists().
    T* address() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

template <class T> Handle(T*) -> Handle<T>;

} // namespace engine
