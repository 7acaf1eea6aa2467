// The tool's standard streams: text written to a host descriptor through a
// buffer of its own (no C++ streams, so a run sets up no locale), or kept in
// a string when a caller runs the commands in its own process.
#pragma once

#include <string>
#include <string_view>

#include <cstdint>
#include <vector>

namespace vk {

using ByteVector = std::vector<std::uint8_t>;

// Where a run writes its results or its failures. What is written is kept
// until flush(), the end of the run, or more than a buffer's worth; once a
// write has failed, good() stays false.
class TextOut {
public:
    TextOut() = default;
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    virtual ~TextOut() = default;

    // Out of line, so that each use is one call.
    TextOut& operator<<(std::string_view text);
    TextOut& operator<<(const char* text);
    TextOut& operator<<(const std::string& text);
    TextOut& operator<<(char c);
    TextOut& operator<<(long long value);
    TextOut& operator<<(unsigned long long value);
    TextOut& operator<<(int value) { return *this << static_cast<long long>(value); }
    TextOut& operator<<(long value) { return *this << static_cast<long long>(value); }
    TextOut& operator<<(unsigned value) { return *this << static_cast<unsigned long long>(value); }
    TextOut& operator<<(unsigned long value) { return *this << static_cast<unsigned long long>(value); }

    virtual void write(std::string_view text) = 0;
    // Hands on what is kept; false if it (or an earlier write) failed.
    virtual bool flush() = 0;
    virtual bool good() const = 0;
};

// Standard input, read whole by put -.
class TextIn {
public:
    TextIn() = default;
    TextIn(const TextIn&) = delete;
    TextIn& operator=(const TextIn&) = delete;
    virtual ~TextIn() = default;
    // Everything left to read; false in ok if reading failed.
    virtual ByteVector read_all(bool& ok) = 0;
};

// A host descriptor. One tied to another (standard error to standard
// output) has the other flushed before each of its writes and writes at
// once, so the two keep their order on one terminal.
class FdTextOut final : public TextOut {
public:
    explicit FdTextOut(int fd, FdTextOut* tied = nullptr) : fd_(fd), tied_(tied) {}
    ~FdTextOut() override { (void)flush(); }
    void write(std::string_view text) override;
    bool flush() override;
    bool good() const override { return good_; }

private:
    int fd_;
    FdTextOut* tied_;
    std::string kept_;
    bool good_ = true;
};

class FdTextIn final : public TextIn {
public:
    explicit FdTextIn(int fd) : fd_(fd) {}
    ByteVector read_all(bool& ok) override;

private:
    int fd_;
};

// Kept in memory, for a caller in the same process.
class StringTextOut final : public TextOut {
public:
    void write(std::string_view text) override { text_ += text; }
    bool flush() override { return true; }
    bool good() const override { return true; }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

class StringTextIn final : public TextIn {
public:
    explicit StringTextIn(std::string text = {}) : text_(std::move(text)) {}
    ByteVector read_all(bool& ok) override;

private:
    std::string text_;
};

}  // namespace vk
