// System.Collections.Generic.List<T>.
#pragma once

#include "YenoHost/Export.h"

#include <initializer_list>
#include <vector>

#include "System/Exception.h"
#include "System/Object.h"

namespace System::Collections::Generic {

template <typename T> class YENO_API List : public Object
{
public:
    List() = default;
    List(std::initializer_list<T> items) : items_(items) {}

    // Growing may move the elements, so references from the index operator and iterators must not
    // be kept across an Add.
    void Add(T item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    // An index outside the list throws ArgumentOutOfRangeException.
    T& operator[](int index) { return items_[Checked(index)]; }
    const T& operator[](int index) const { return items_[Checked(index)]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::size_t Checked(int index) const
    {
        // The valid range is 0 to Count() - 1. An index equal to Count() throws too, so assigning
        // through an index cannot extend the list; with two items, index 2 is refused.
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
            throw ArgumentOutOfRangeException();
        return static_cast<std::size_t>(index);
    }

    std::vector<T> items_;
};

} // namespace System::Collections::Generic
