// System.Collections.Generic.Dictionary<K, V>: keys are unique; entries are
// enumerated in the order they were added (as .NET does while nothing is
// removed).
#pragma once

#include "YenoHost/Export.h"

#include <utility>
#include <vector>

#include "System/Exception.h"
#include "System/Object.h"

namespace System::Collections::Generic {

template <typename Key, typename Value> class YENO_API Dictionary : public Object
{
public:
    // A key already present throws ArgumentException.
    void Add(Key key, Value value)
    {
        if (Find(key) != nullptr)
            throw ArgumentException(String(u"An item with the same key has already been added."));
        entries_.emplace_back(std::move(key), std::move(value));
    }
    bool ContainsKey(const Key& key) const { return Find(key) != nullptr; }
    int Count() const { return static_cast<int>(entries_.size()); }
    // A missing key throws (KeyNotFoundException in .NET).
    const Value& operator[](const Key& key) const
    {
        const Value* value = Find(key);
        if (value == nullptr)
            throw Exception(String(u"The given key was not present in the dictionary."));
        return *value;
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    const Value* Find(const Key& key) const
    {
        for (const auto& entry : entries_) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }

    std::vector<std::pair<Key, Value>> entries_;
};

} // namespace System::Collections::Generic
