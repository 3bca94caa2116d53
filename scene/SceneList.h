// The ordered list of the scene's renderables. It refers to them and owns only its array; the
// index order is the drawing order and how gameplay reaches the floor, targets, crosshair and gun.
#pragma once

#include <cstddef>
#include <memory>

#include "scene/Renderable.h"

class SceneList {
public:
    void Append(Renderable& renderable);
    std::size_t Count() const { return count_; }
    std::size_t Capacity() const { return capacity_; }
    // `index` must be below Count().
    Renderable& operator[](std::size_t index) const { return *entries_[index]; }

private:
    std::unique_ptr<Renderable*[]> entries_;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;
};
