// Grows by half again (at least by one), moving the references over.
#include "scene/SceneList.h"

#include <algorithm>

void SceneList::Append(Renderable& renderable) {
    if (count_ == capacity_) {
        std::size_t capacity = std::max(capacity_ + capacity_ / 2, count_ + 1);
        auto entries = std::make_unique<Renderable*[]>(capacity);
        std::copy_n(entries_.get(), count_, entries.get());
        entries_ = std::move(entries);
        capacity_ = capacity;
    }
    entries_[count_++] = &renderable;
}
