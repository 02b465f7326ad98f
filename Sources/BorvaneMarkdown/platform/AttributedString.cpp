/*
 * Stores rich text as one string plus a sorted list of run starts; a run ends where the next one
 * starts, or at the end of the text. Range edits share one path: clip the range, split the runs at
 * its two ends, change the runs between, then coalesce equal neighbours. Appending keeps the same
 * form by comparing with the last run first. Lookups find their run by binary search over the
 * starts.
 */
#include "platform/AttributedString.h"

#include <algorithm>
#include <iterator>

namespace BorvaneMarkdown {

// An unset field in `other` leaves the present value alone, so merging can add or replace but not
// clear; setAttributes() is the way to remove something. A paragraph style is replaced as a whole,
// not field by field.
void TextAttributes::merge(const TextAttributes& other)
{
    if (other.font)
        font = other.font;
    if (other.foreground)
        foreground = other.foreground;
    if (other.background)
        background = other.background;
    if (other.kern)
        kern = other.kern;
    if (other.paragraphStyle)
        paragraphStyle = other.paragraphStyle;
    if (other.link)
        link = other.link;
    if (other.attachment)
        attachment = other.attachment;
    if (other.strikethrough)
        strikethrough = other.strikethrough;
    if (other.underline)
        underline = other.underline;
}

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes)
{
    append(text, attributes);
}

void AttributedString::append(const QString& text, const TextAttributes& attributes)
{
    if (text.isEmpty())
        return;
    const qsizetype start = m_text.size();
    m_text += text;
    // With equal attributes no boundary is needed: the last run's end is derived from the text
    // size, so it has already grown.
    if (m_runs.empty() || !(m_runs.back().attributes == attributes))
        m_runs.push_back({start, attributes});
}

void AttributedString::append(const AttributedString& other)
{
    // Taken before the text grows, as it shifts the other string's starts: after 5 characters
    // here, a run starting at 3 there starts at 8.
    const qsizetype offset = m_text.size();
    m_text += other.m_text;
    for (const Boundary& boundary : other.m_runs) {
        if (!m_runs.empty() && m_runs.back().attributes == boundary.attributes)
            continue;
        m_runs.push_back({boundary.start + offset, boundary.attributes});
    }
}

TextRange AttributedString::clipped(TextRange range) const
{
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, m_text.size());
    // The lower bound is `start`, so the length cannot turn negative: in a text of 10, location 8
    // with length 5 becomes {8, 2}, and location 12 with length 3 becomes {10, 0}.
    const qsizetype end = std::clamp<qsizetype>(range.end(), start, m_text.size());
    return {start, end - start};
}

std::size_t AttributedString::runIndexAt(qsizetype index) const
{
    // The last run whose start is at or before index.
    auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                  [](qsizetype value, const Boundary& run) { return value < run.start; });
    // Needs at least one run and an index of 0 or more; otherwise the subtraction wraps round.
    // With starts 0, 4 and 9, index 6 finds the run at 9 (number 2) and returns 1.
    return static_cast<std::size_t>(std::distance(m_runs.begin(), after)) - 1;
}

// Makes a run start exactly at `index` and returns its number, or the run count at the end of the
// text, so that the result also serves as an exclusive bound. Both halves carry equal attributes,
// which breaks the merged-neighbours rule until coalesce() runs.
std::size_t AttributedString::splitAt(qsizetype index)
{
    if (index >= m_text.size())
        return m_runs.size();
    const std::size_t i = runIndexAt(index);
    if (m_runs[i].start == index)
        return i;
    m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, Boundary{index, m_runs[i].attributes});
    return i + 1;
}

void AttributedString::coalesce(std::size_t first, std::size_t last)
{
    // Merge equal neighbours in [first - 1, last]: the changed runs and the two
    // runs bordering them.
    std::size_t begin = first > 0 ? first - 1 : 0;
    // One past the run `last`, so that this run is compared as well; capped for a change that
    // reaches the end of the text.
    std::size_t end = std::min(last + 1, m_runs.size());
    // `write` is the last run kept. Runs A, A, B leave it at 0 for the second A, then move B to 1,
    // and the erase drops the leftover slot. Skipping a run loses no text, because the kept one
    // simply reaches further.
    std::size_t write = begin;
    for (std::size_t read = begin + 1; read < end; ++read) {
        if (m_runs[read].attributes == m_runs[write].attributes)
            continue;
        ++write;
        if (write != read)
            m_runs[write] = std::move(m_runs[read]);
    }
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(write) + 1,
                 m_runs.begin() + static_cast<std::ptrdiff_t>(end));
}

void AttributedString::setAttributes(TextRange range, const TextAttributes& attributes)
{
    modifyAttributes(range, [&](TextAttributes& current) { current = attributes; });
}

void AttributedString::addAttributes(TextRange range, const TextAttributes& attributes)
{
    modifyAttributes(range, [&](TextAttributes& current) { current.merge(attributes); });
}

void AttributedString::updateParagraphs(TextRange range, const std::function<void(ParagraphStyle&)>& change)
{
    range = clipped(range);
    if (range.length == 0)
        return;
    // Split once at the range's ends, then rebuild the runs inside it in one sweep:
    // each paragraph part becomes a boundary of its own, and each old run piece
    // inside it keeps its attributes but the new paragraph style.
    const std::size_t first = splitAt(range.location);
    // Split the end second: an insertion here lies behind `first` and leaves it valid, whereas
    // splitting the start afterwards could shift `last` by one.
    const std::size_t last = splitAt(range.end());
    // Each piece is a run cut by the paragraph ends inside it: at most one piece per
    // run plus one per line break, so this reserve is exact for LF text and the
    // rebuild never reallocates (on a whole document that doubling was the peak).
    std::vector<Boundary> rebuilt;
    const auto lineBreaks = static_cast<std::size_t>(QStringView(m_text).mid(range.location, range.length).count(u'\n'));
    rebuilt.reserve(last - first + lineBreaks + 1);
    std::size_t run = first;
    qsizetype position = range.location;
    while (position < range.end()) {
        const TextRange paragraph = paragraphRange(position);
        const qsizetype partEnd = std::min(paragraph.end(), range.end());
        // Positions only grow, so `run` never moves back, which keeps the sweep linear.
        while (run + 1 < last && m_runs[run + 1].start <= position)
            ++run;
        ParagraphStyle style = m_runs[run].attributes.paragraphStyle.value_or(ParagraphStyle());
        change(style);
        // `piece` walks ahead while `run` stays, since one run may span several paragraphs. A run
        // over 0 to 10 with a paragraph end at 4 gives pieces starting at 0 and at 4.
        for (std::size_t piece = run; piece < last && m_runs[piece].start < partEnd; ++piece) {
            Boundary boundary{std::max(m_runs[piece].start, position), m_runs[piece].attributes};
            boundary.attributes.paragraphStyle = style;
            rebuilt.push_back(std::move(boundary));
        }
        position = partEnd > position ? partEnd : position + 1;
    }
    const std::size_t rebuiltCount = rebuilt.size();
    if (first == 0 && last == m_runs.size()) {
        m_runs = std::move(rebuilt); // the whole text: no third copy of the runs
    } else {
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(first),
                     m_runs.begin() + static_cast<std::ptrdiff_t>(last));
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(rebuilt.begin()),
                      std::make_move_iterator(rebuilt.end()));
    }
    // Neighbouring paragraphs may have ended up with equal styles; the second argument is the
    // number of the run just after the rebuilt ones.
    coalesce(first, first + rebuiltCount);
}

const TextAttributes& AttributedString::attributes(qsizetype index, TextRange* effectiveRange) const
{
    static const TextAttributes none;
    if (index < 0 || index >= m_text.size()) {
        if (effectiveRange)
            *effectiveRange = {std::clamp<qsizetype>(index, 0, m_text.size()), 0};
        return none;
    }
    const std::size_t i = runIndexAt(index);
    if (effectiveRange) {
        const qsizetype end = i + 1 < m_runs.size() ? m_runs[i + 1].start : m_text.size();
        *effectiveRange = {m_runs[i].start, end - m_runs[i].start};
    }
    // This refers into m_runs, so a later change to the string can invalidate it.
    return m_runs[i].attributes;
}

std::vector<AttributedString::Run> AttributedString::runs() const
{
    std::vector<Run> result;
    result.reserve(m_runs.size());
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const qsizetype end = i + 1 < m_runs.size() ? m_runs[i + 1].start : m_text.size();
        result.push_back({{m_runs[i].start, end - m_runs[i].start}, m_runs[i].attributes});
    }
    return result;
}

AttributedString AttributedString::substring(TextRange range) const
{
    range = clipped(range);
    AttributedString result;
    if (range.length == 0)
        return result;
    result.m_text = m_text.mid(range.location, range.length);
    // The first run may begin before the range, so its start is cut to 0: for location 5, runs
    // starting at 0 and 7 become runs starting at 0 and 2.
    for (std::size_t i = runIndexAt(range.location); i < m_runs.size() && m_runs[i].start < range.end(); ++i)
        result.m_runs.push_back({std::max(m_runs[i].start, range.location) - range.location, m_runs[i].attributes});
    return result;
}

TextRange AttributedString::paragraphRange(qsizetype position) const
{
    const qsizetype size = m_text.size();
    position = std::clamp<qsizetype>(position, 0, size);
    auto isSeparator = [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; };
    qsizetype start = position;
    while (start > 0) {
        const QChar previous = m_text.at(start - 1);
        if (isSeparator(previous))
            break;
        --start;
    }
    // A position between the CR and the LF of a pair belongs to the paragraph the pair ends.
    if (start > 0 && start < size && m_text.at(start - 1) == u'\r' && m_text.at(start) == u'\n') {
        start = start - 1;
        while (start > 0 && !isSeparator(m_text.at(start - 1)))
            --start;
    }
    // The search for the end starts from the paragraph's start, not from `position`. In "ab", CR,
    // LF, "cd", position 3 lies inside the pair: the start goes back to 0, and the end stops at
    // the CR and takes both characters, giving {0, 4}.
    qsizetype end = start;
    while (end < size && !isSeparator(m_text.at(end)))
        ++end;
    if (end < size) {
        if (m_text.at(end) == u'\r' && end + 1 < size && m_text.at(end + 1) == u'\n')
            ++end;
        ++end;
    }
    return {start, end - start};
}

} // namespace BorvaneMarkdown
