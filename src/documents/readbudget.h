// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>

namespace veltrano {

// What reading one document may cost, and whether to go on at all. A small
// file can unpack into gigabytes (a ZIP bomb, one chapter listed a hundred
// times); these limits sit far above any real book, so that only such files
// meet them, and they get a message instead of exhausting the memory.
class ReadBudget
{
public:
    // Bytes read from the file or unpacked from its archive, all parts
    // together: the same as for a plain text file. The longest novels are a
    // few megabytes of markup.
    static constexpr qint64 MaxBytes = qint64(256) << 20;
    // Markup taken whole into tokens at once (one HTML page, one chapter of
    // an EPUB): its tokens take tens of times its size in memory.
    static constexpr qint64 MaxMarkupBytes = qint64(32) << 20;
    // Characters of text made: 512 MiB in memory, more than a 100 MB text.
    static constexpr qint64 MaxTextChars = qint64(256) << 20;

    // `interrupted` is asked now and then whether to stop (a signal came);
    // it must be cheap and safe to call from any thread.
    explicit ReadBudget(std::function<bool()> interrupted = {});

    // Counts bytes read or characters made; false once a limit is passed.
    bool takeBytes(qint64 count);
    bool takeChars(qint64 count);
    // Whether `count` more bytes would still be within MaxBytes, counting
    // nothing; when not, the budget is spent.
    bool fits(qint64 count);
    // Spends the budget: something was found to be more than any book.
    void refuse() { m_tooLarge = true; }

    // Whether reading should stop: a limit passed, or an interruption asked
    // for (asked again on each call).
    bool shouldStop();

    // Only asks whether to stop, changing nothing: for other threads.
    bool askInterrupted() const { return m_ask && m_ask(); }

    bool tooLarge() const { return m_tooLarge; }
    bool interrupted() const { return m_interrupted; }

private:
    std::function<bool()> m_ask;
    qint64 m_bytes = 0;
    qint64 m_chars = 0;
    bool m_tooLarge = false;
    bool m_interrupted = false;
};

} // namespace veltrano
