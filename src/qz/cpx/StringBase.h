// A wide string in COM task memory, so that it can be handed to another module.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace qz::cpx {

/// A text whose block would need more than 32 bits of size throws OutOfRange. An operation that throws leaves
/// the string as it was. The text given to an operation may be part of the string itself, and a null text
/// counts as empty.
class StringBase {
public:
    StringBase() : StringBase(std::wstring_view()) {}
    explicit StringBase(const wchar_t* text);
    explicit StringBase(std::wstring_view text);
    StringBase(const StringBase& other) : StringBase(other.view()) {}
    StringBase(StringBase&& other) noexcept { swap(other); }
    StringBase& operator=(const StringBase& other);
    StringBase& operator=(StringBase&& other) noexcept;
    ~StringBase() { free(); }

    /// The text up to its first NUL.
    static StringBase fromBStr(BSTR text) { return StringBase(text); }

    const wchar_t* c_str() const noexcept { return begin_ ? begin_ : L""; }
    const wchar_t* end() const noexcept { return c_str() + length(); }
    std::wstring_view view() const noexcept { return {c_str(), length()}; }
    std::uint32_t length() const noexcept { return static_cast<std::uint32_t>(end_ - begin_); }
    std::uint32_t capacity() const noexcept { return static_cast<std::uint32_t>(capacityEnd_ - begin_); }

    /// Keeps the block unless the text does not fit or would fill less than half of it.
    void assign(const wchar_t* text, std::uint32_t count);
    void assign(const wchar_t* text);

    void append(std::uint32_t count, wchar_t character);
    void append(const wchar_t* text);

    /// Gives the block back. Like one that was moved from, the string is then empty and still usable.
    void free() noexcept;

private:
    void swap(StringBase& other) noexcept;
    void reserve(std::uint32_t needed);
    void adopt(void* block, std::uint32_t newCapacity, std::uint32_t newLength) noexcept;
    void setLength(std::uint32_t newLength) noexcept;

    wchar_t* begin_ = nullptr;
    wchar_t* end_ = nullptr;          ///< Holds the terminating NUL.
    wchar_t* capacityEnd_ = nullptr;  ///< The last position of the block, where a full string has its NUL.
};

}  // namespace qz::cpx
