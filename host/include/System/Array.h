// Managed arrays: `array<T>` and the two-dimensional `T[,]`.
#pragma once

#include "YenoHost/Export.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "System/Exception.h"
#include "System/Object.h"

namespace System {

// array<T>^: a fixed length, checked indices.
template <typename T> class YENO_API Array : public Object
{
public:
    // A zero or negative length gives an empty array. Elements start value-initialised, so numbers
    // are 0. The allocation reads length_, which must therefore stay declared before items_.
    explicit Array(int length)
        : length_(length > 0 ? static_cast<std::size_t>(length) : 0),
          items_(std::make_unique<T[]>(length_))
    {
    }
    Array(std::initializer_list<T> items) : Array(static_cast<int>(items.size()))
    {
        std::copy(items.begin(), items.end(), items_.get());
    }

    int Length() const { return static_cast<int>(length_); }
    T& operator[](int index) { return items_[Checked(index)]; }
    const T& operator[](int index) const { return items_[Checked(index)]; }
    // Iteration is read-only; elements are changed through the index operator.
    const T* begin() const { return items_.get(); }
    const T* end() const { return items_.get() + length_; }

private:
    std::size_t Checked(int index) const
    {
        // With length 3 the indices 0 to 2 pass; an empty array refuses every index.
        if (index < 0 || static_cast<std::size_t>(index) >= length_)
            throw IndexOutOfRangeException();
        return static_cast<std::size_t>(index);
    }

    // Not a vector: array<bool> elements are real bools that can be referred to.
    std::size_t length_;
    std::unique_ptr<T[]> items_;
};

// T[,]^: rows and columns, checked indices.
template <typename T> class YENO_API Array2D : public Object
{
public:
    // Negative sizes count as 0. The product is formed in size_t so that it cannot overflow int.
    // With 0 rows and 5 columns nothing is stored, yet GetLength(1) still returns 5.
    Array2D(int rows, int columns)
        : rows_(rows > 0 ? rows : 0), columns_(columns > 0 ? columns : 0),
          items_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_))
    {
    }

    // The length of dimension 0 (rows) or 1 (columns).
    int GetLength(int dimension) const
    {
        if (dimension == 0) return rows_;
        if (dimension == 1) return columns_;
        throw IndexOutOfRangeException();
    }
    T& operator()(int row, int column) { return items_[Checked(row, column)]; }
    const T& operator()(int row, int column) const { return items_[Checked(row, column)]; }

private:
    std::size_t Checked(int row, int column) const
    {
        // Row and column are checked separately, because with 4 columns (0, 5) would otherwise
        // land on the element of (1, 1).
        if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
            throw IndexOutOfRangeException();
        // Elements lie row by row: with 4 columns, (2, 1) is element 2 * 4 + 1 = 9.
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }

    int rows_;
    int columns_;
    std::vector<T> items_;
};

} // namespace System
