#include "platform/InstanceMessage.h"

#include <QDataStream>
#include <QIODevice>

namespace BorvaneMarkdown::InstanceMessage {

namespace {

// The message: a tag, then the count and list of paths. The first form carries
// paths alone; the second adds a word of requests before them and is sent only
// when one is asked for, so that a plain hand-over reads the same to every
// version.
constexpr quint32 pathsTag = 0x42564d44; // "BVMD"
constexpr quint32 requestsTag = 0x42564d32; // "BVM2"
constexpr quint32 showPreferencesRequest = 1;
constexpr auto streamVersion = QDataStream::Qt_6_4;

} // namespace

QByteArray encoded(const HandOver& request)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    if (request.showPreferences)
        out << requestsTag << showPreferencesRequest;
    else
        out << pathsTag;
    out << static_cast<quint32>(request.paths.size());
    for (const QString& path : request.paths)
        out << path;
    return message;
}

Reading read(QIODevice& device)
{
    if (device.bytesAvailable() > maximumSize)
        return {Reading::Status::malformed, {}};
    QDataStream in(&device);
    in.setVersion(streamVersion);
    in.startTransaction();
    quint32 tag = 0;
    quint32 requests = 0;
    quint32 count = 0;
    in >> tag;
    // A tag no version sends is refused as soon as it is read, not once more
    // bytes have come.
    if (in.status() == QDataStream::Ok && tag != pathsTag && tag != requestsTag) {
        in.abortTransaction();
        return {Reading::Status::malformed, {}};
    }
    if (tag == requestsTag)
        in >> requests;
    in >> count;
    // Each path takes at least its 4-byte length, so a count the message cannot
    // hold is malformed: it is refused before anything is reserved for it.
    if (in.status() == QDataStream::Ok && count > maximumSize / 4) {
        in.abortTransaction();
        return {Reading::Status::malformed, {}};
    }
    HandOver request;
    request.showPreferences = (requests & showPreferencesRequest) != 0;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString path;
        in >> path;
        request.paths.append(path);
    }
    if (!in.commitTransaction()) {
        // Running out of bytes is a message still on its way.
        if (in.status() == QDataStream::ReadPastEnd)
            return {Reading::Status::incomplete, {}};
        return {Reading::Status::malformed, {}};
    }
    return {Reading::Status::complete, request};
}

} // namespace BorvaneMarkdown::InstanceMessage
