// Collects the characters of one text token without copying where it can: as
// long as the text is one unbroken slice of the input it stays a view, and
// only a decoded reference or a replaced character turns it into a string.
#pragma once

#include <string>
#include <string_view>

namespace moxal::html {

class TextBuffer {
  public:
    bool empty() const { return owned_ ? buf_.empty() : begin_ == end_; }
    std::string_view view() const {
        return owned_ ? std::string_view(buf_) : std::string_view(begin_, end_ - begin_);
    }

    // Appends input bytes [b, e); a slice adjacent to the current one only
    // moves its end.
    void append_input(const char* b, const char* e) {
        if (b == e) {
            return;
        }
        if (!owned_) {
            if (begin_ == end_) {
                begin_ = b;
                end_ = e;
                return;
            }
            if (end_ == b) {
                end_ = e;
                return;
            }
        }
        owned().append(b, static_cast<std::size_t>(e - b));
    }

    // The text as a string, to append characters that are not in the input.
    std::string& owned() {
        if (!owned_) {
            buf_.assign(begin_, end_);
            owned_ = true;
        }
        return buf_;
    }

    void clear() {
        buf_.clear();
        owned_ = false;
        begin_ = end_ = nullptr;
    }

  private:
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    std::string buf_;
    bool owned_ = false;
};

}  // namespace moxal::html
