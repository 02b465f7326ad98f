#pragma once

#include <QString>

#include <functional>

namespace BorvaneMarkdown {

// One self-test run: its two counters and its report. SelfTest::run() makes the one
// production run, writing to standard output; a test can make its own with a line
// sink and record checks into it while it is active.
class SelfTestRun {
public:
    // Receives each report line without its line feed.
    using LineWriter = std::function<void(const QString& line)>;

    explicit SelfTestRun(LineWriter writer);

    // The title and the rule line.
    void begin();
    // An empty line, then the group's heading.
    void heading(const QString& text);
    // An info line; it is no check.
    void info(const QString& text);
    void check(const QString& name, bool ok);
    // An equality check that failed, with both value texts; or one that passed.
    void checkEqualResult(const QString& name, bool equal, const QString& expectedText, const QString& actualText);
    // The rule line and the summary; returns the exit status, 0 or 1.
    int finish();

    qint64 checks() const { return m_checks; }
    qint64 failures() const { return m_failures; }

    // While an Activation lives, SelfTest::check and its companions record into
    // its run. Activations nest; the innermost one wins.
    class Activation {
    public:
        explicit Activation(SelfTestRun& run);
        ~Activation();
        Activation(const Activation&) = delete;
        Activation& operator=(const Activation&) = delete;

    private:
        SelfTestRun* m_previous;
    };

    // The active run, or nullptr outside any activation.
    static SelfTestRun* active();

private:
    void pass(const QString& name);
    void fail(const QString& line);

    LineWriter m_writer;
    qint64 m_checks = 0;
    qint64 m_failures = 0;
};

} // namespace BorvaneMarkdown
