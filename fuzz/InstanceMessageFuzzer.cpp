// The instance channel's message reader: the first byte says where the bytes that
// follow arrive in two pieces, as a socket may deliver them. After each piece the
// reader says what a byte-by-byte reading of the format says: a complete message
// (the same paths, exactly its bytes consumed), the start of one (nothing consumed)
// or no message. What a launch sends reads back as what it asked for.

#include "FuzzSupport.h"

#include "platform/InstanceMessage.h"

#include <QIODevice>

#include <cstring>

using namespace BorvaneMarkdown;
using Status = InstanceMessage::Reading::Status;

namespace {

// The reading end of a socket: bytes arrive in pieces, and what is read is gone.
class Pipe final : public QIODevice {
public:
    Pipe() { open(QIODevice::ReadOnly); }
    void arrive(QByteArrayView bytes) { m_pending.append(bytes); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maximum) override
    {
        const qint64 length = std::min<qint64>(maximum, m_pending.size());
        std::memcpy(data, m_pending.constData(), static_cast<std::size_t>(length));
        m_pending.remove(0, length);
        return length;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_pending;
};

struct Expected {
    Status status = Status::incomplete;
    InstanceMessage::HandOver request;
    qsizetype length = 0; // of a complete message
    bool isCanonical = false; // the bytes a launch sends for `request`
};

// The format, read by hand: "BVMD", or "BVM2" and a word of request bits, then a
// count of at most a quarter of the size limit, then as many texts, each a 32-bit
// byte length (all ones for a null text, else even) and UTF-16 units, all big-endian.
Expected expectedReading(QByteArrayView bytes)
{
    if (bytes.size() > InstanceMessage::maximumSize)
        return {Status::malformed};
    qsizetype at = 0;
    quint32 word = 0;
    const auto readWord = [&] {
        if (at + 4 > bytes.size())
            return false;
        word = 0;
        for (int i = 0; i < 4; ++i)
            word = (word << 8) | static_cast<unsigned char>(bytes[at + i]);
        at += 4;
        return true;
    };
    if (!readWord())
        return {Status::incomplete};
    const quint32 tag = word;
    if (tag != 0x42564d44 && tag != 0x42564d32)
        return {Status::malformed};
    quint32 requests = 0;
    if (tag == 0x42564d32) {
        if (!readWord())
            return {Status::incomplete};
        requests = word;
    }
    if (!readWord())
        return {Status::incomplete};
    const quint32 count = word;
    if (count > InstanceMessage::maximumSize / 4)
        return {Status::malformed};
    Expected expected{Status::complete};
    expected.request.showPreferences = (requests & 1) != 0;
    for (quint32 i = 0; i < count; ++i) {
        if (!readWord())
            return {Status::incomplete};
        if (word == 0xFFFFFFFF) {
            expected.request.paths.append(QString());
            continue;
        }
        if (word % 2 != 0)
            return {Status::malformed};
        if (word > static_cast<quint64>(bytes.size() - at))
            return {Status::incomplete};
        QString path(static_cast<qsizetype>(word / 2), Qt::Uninitialized);
        for (qsizetype unit = 0; unit < path.size(); ++unit) {
            const auto high = static_cast<unsigned char>(bytes[at + 2 * unit]);
            const auto low = static_cast<unsigned char>(bytes[at + 2 * unit + 1]);
            path[unit] = QChar(static_cast<char16_t>((high << 8) | low));
        }
        at += word;
        expected.request.paths.append(path);
    }
    expected.length = at;
    expected.isCanonical = tag == 0x42564d44 || requests == 1;
    return expected;
}

// Reads what has arrived on `pipe`, `bytes` in all, and checks it against the format.
Status readAndCheck(Pipe& pipe, QByteArrayView bytes)
{
    const InstanceMessage::Reading reading = InstanceMessage::read(pipe);
    const Expected expected = expectedReading(bytes);
    FUZZ_CHECK(reading.status == expected.status);
    switch (reading.status) {
    case Status::complete:
        FUZZ_CHECK(reading.request == expected.request);
        FUZZ_CHECK(pipe.bytesAvailable() == bytes.size() - expected.length);
        if (expected.isCanonical)
            FUZZ_CHECK(InstanceMessage::encoded(reading.request) == bytes.first(expected.length));
        break;
    case Status::incomplete:
        FUZZ_CHECK(pipe.bytesAvailable() == bytes.size());
        break;
    case Status::malformed:
        break;
    }
    return reading.status;
}

// `request` sent and read whole.
void checkRoundTrip(const InstanceMessage::HandOver& request)
{
    const QByteArray message = InstanceMessage::encoded(request);
    Pipe pipe;
    pipe.arrive(message);
    const InstanceMessage::Reading reading = InstanceMessage::read(pipe);
    FUZZ_CHECK(reading.status == Status::complete);
    FUZZ_CHECK(reading.request == request);
    FUZZ_CHECK(pipe.bytesAvailable() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const qsizetype split = bytes.size() * data[0] / 255;

    Pipe pipe;
    pipe.arrive(bytes.first(split));
    if (readAndCheck(pipe, bytes.first(split)) == Status::incomplete) {
        pipe.arrive(bytes.sliced(split));
        readAndCheck(pipe, bytes);
    }

    // The same bytes as the paths of a launch, one per line.
    InstanceMessage::HandOver request;
    request.showPreferences = (data[0] & 1) != 0;
    request.paths = Fuzz::text(data + 1, size - 1).split(u'\n');
    checkRoundTrip(request);
    return 0;
}
