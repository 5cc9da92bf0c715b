// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineReader.h"

#include "FileAccess.h"

#include <cerrno>

namespace qve {

namespace {

constexpr size_t kChunk = 64 * 1024;

} // namespace

LineReader::LineReader(std::string_view text) : text_(text) {}

LineReader::LineReader(int fd) : fd_(fd), eof_(false) {
    buffer_.reserve(2 * kChunk + kMaxLine);
}

// Drops what has been handed out and appends the next chunk of the file; false
// at the end of the file or on an error.
bool LineReader::Fill() {
    if (eof_) {
        return false;
    }
    buffer_.erase(0, pos_);
    pos_ = 0;
    const size_t had = buffer_.size();
    buffer_.resize(had + kChunk);
    const ssize_t n = ReadSome(fd_, buffer_.data() + had, kChunk);
    if (n < 0) {
        error_ = errno;
    }
    buffer_.resize(had + (n > 0 ? static_cast<size_t>(n) : 0));
    eof_ = n <= 0;
    text_ = buffer_;
    return n > 0;
}

LineReader::Status LineReader::Next(std::string_view& line) {
    if (error_ != 0) {
        return Status::Failed;
    }
    size_t end = text_.find('\n', pos_);
    // A line ending in CR LF may hold kMaxLine bytes and its CR before the LF.
    while (end == std::string_view::npos && text_.size() - pos_ <= kMaxLine + 1 && Fill()) {
        end = text_.find('\n', pos_);
    }
    if (error_ != 0) {
        return Status::Failed;
    }
    if (end == std::string_view::npos) {
        if (pos_ >= text_.size()) {
            return Status::End;
        }
        end = text_.size();
    }
    ++line_;
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.size() > kMaxLine) {
        return Status::TooLong;
    }
    pos_ = end < text_.size() ? end + 1 : end;
    return Status::Line;
}

} // namespace qve
