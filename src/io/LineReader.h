// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands out the lines of a text one at a time, from bytes in memory or from an
// open file read as far as the caller asks and no further: a reader that has
// what it needs never reads the rest of a huge file. Lines end in CR LF or LF
// alone; a line longer than kMaxLine bytes is refused as soon as that is known,
// without holding more than a bounded buffer.
#include <cstddef>
#include <string>
#include <string_view>

namespace qve {

class LineReader {
  public:
    // No file this editor writes has a line above a few dozen bytes; the model
    // text's longest, a key line, stays far below this.
    static constexpr size_t kMaxLine = 64 * 1024;

    enum class Status {
        Line,    // line holds the next line, without its ending
        End,     // no more lines
        TooLong, // the line at LineNumber() is longer than kMaxLine
        Failed,  // reading the file failed; SystemError() says why
    };

    explicit LineReader(std::string_view text);
    // Reads from fd as needed; the caller keeps and closes it.
    explicit LineReader(int fd);

    // line stays valid until the next call.
    Status Next(std::string_view& line);
    // What has been read but not handed out yet, possibly ending inside a line,
    // for a caller that recognises a short line by itself; it then hands the line
    // out with Skip(n), n counting the line's bytes and its ending.
    std::string_view Pending() const {
        return error_ != 0 ? std::string_view() : text_.substr(pos_);
    }
    void Skip(size_t n) {
        pos_ += n;
        ++line_;
    }
    // 1-based number of the line handed out (or refused) last.
    int LineNumber() const { return line_; }
    int SystemError() const { return error_; }

  private:
    bool Fill();

    std::string_view text_; // what is buffered, unread part from pos_
    size_t pos_ = 0;
    int fd_ = -1;
    bool eof_ = true;
    std::string buffer_;
    int line_ = 0;
    int error_ = 0;
};

} // namespace qve
