/*
 * Counts checks and failures and formats the report, handing each finished line to the writer
 * given at construction. The active run is one process-wide pointer, which an Activation replaces
 * and later puts back. A report reads properly when begin() comes first and finish() last, but
 * nothing enforces that order.
 */
#include "selftest/SelfTestRun.h"

namespace BorvaneMarkdown {

namespace {

SelfTestRun*& activeRun()
{
    static SelfTestRun* run = nullptr;
    return run;
}

const QString ruleLine(60, u'=');
const QString emDash = QStringLiteral(" \u2014 ");

} // namespace

SelfTestRun::SelfTestRun(LineWriter writer) : m_writer(std::move(writer)) {}

void SelfTestRun::begin()
{
    m_writer(QStringLiteral("Borvane Markdown self-test"));
    m_writer(ruleLine);
}

void SelfTestRun::heading(const QString& text)
{
    m_writer(QString());
    m_writer(text);
}

void SelfTestRun::info(const QString& text) { m_writer(QStringLiteral("  info  ") + text); }

void SelfTestRun::pass(const QString& name) { m_writer(QStringLiteral("  ok    ") + name); }

void SelfTestRun::fail(const QString& line)
{
    // Only the failure is counted here; the callers have already counted the check, so the
    // summary's total includes it.
    ++m_failures;
    m_writer(QStringLiteral("  FAIL  ") + line);
}

void SelfTestRun::check(const QString& name, bool ok)
{
    ++m_checks;
    if (ok)
        pass(name);
    else
        fail(name);
}

void SelfTestRun::checkEqualResult(const QString& name, bool equal, const QString& expectedText,
                                   const QString& actualText)
{
    ++m_checks;
    if (equal)
        pass(name);
    else
        fail(name + emDash + QStringLiteral("expected ") + expectedText + QStringLiteral(", got ") + actualText);
}

int SelfTestRun::finish()
{
    m_writer(ruleLine);
    // With 2 failures in 40 checks the summary reads "2 of 40 checks failed" and the status is 1;
    // a run without checks passes with a count of 0.
    if (m_failures > 0) {
        m_writer(QStringLiteral("FAIL") + emDash + QString::number(m_failures) + QStringLiteral(" of ")
                 + QString::number(m_checks) + QStringLiteral(" checks failed"));
        return 1;
    }
    m_writer(QStringLiteral("PASS") + emDash + QString::number(m_checks) + QStringLiteral(" checks"));
    return 0;
}

SelfTestRun::Activation::Activation(SelfTestRun& run) : m_previous(activeRun()) { activeRun() = &run; }

// Restores the run saved by the constructor, so nested activations must end in reverse order of
// their creation.
SelfTestRun::Activation::~Activation() { activeRun() = m_previous; }

SelfTestRun* SelfTestRun::active() { return activeRun(); }

} // namespace BorvaneMarkdown
