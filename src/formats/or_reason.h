// A value, or the sentence that says why there is none: what a check or a look-up returns
// when its caller shows the reason rather than stops on it.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zorbix {

template <class T> struct OrReason {
    std::optional<T> value;
    std::string reason; // empty when there is a value

    static OrReason Because(std::string why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    const T* operator->() const { return &*value; }
};

} // namespace zorbix
