#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace YenoCommonNative {

// The zero-filled scratch buffer of one text conversion. Short texts (paths,
// names, log lines) stay within the object itself, on the caller's stack;
// longer ones go to the heap. An 8-byte header in front of the characters
// says which of the two it is, so that only heap blocks are freed.
template <typename CharT> class ConversionBuffer
{
public:
    static constexpr std::size_t HeaderSize = 8;
    static constexpr std::size_t StackLimit = 1024;
    static constexpr std::size_t MaxStackCount = (StackLimit - HeaderSize) / sizeof(CharT);

    explicit ConversionBuffer(int count) : count_(count)
    {
        if (count < 1) throw std::runtime_error("");
        const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(CharT) + HeaderSize;
        unsigned char* block = nullptr;
        if (bytes <= StackLimit) {
            block = stack_;
            std::memcpy(block, &StackMark, sizeof StackMark);
        } else {
            block = static_cast<unsigned char*>(std::malloc(bytes));
            if (block == nullptr) throw std::runtime_error("");
            std::memcpy(block, &HeapMark, sizeof HeapMark);
        }
        block_ = block;
        std::memset(block_ + HeaderSize, 0, bytes - HeaderSize);
    }

    ~ConversionBuffer()
    {
        if (OnHeap()) std::free(block_);
    }

    ConversionBuffer(const ConversionBuffer&) = delete;
    ConversionBuffer& operator=(const ConversionBuffer&) = delete;

    CharT* Data() { return reinterpret_cast<CharT*>(block_ + HeaderSize); }
    int Count() const { return count_; }
    bool OnHeap() const
    {
        unsigned long long mark = 0;
        std::memcpy(&mark, block_, sizeof mark);
        return mark == HeapMark;
    }

private:
    static constexpr unsigned long long StackMark = 0xCCCCu;
    static constexpr unsigned long long HeapMark = 0xDDDDu;
    static_assert(sizeof(unsigned long long) == HeaderSize);

    alignas(alignof(std::max_align_t)) unsigned char stack_[StackLimit];
    unsigned char* block_ = nullptr;
    int count_;
};

} // namespace YenoCommonNative
