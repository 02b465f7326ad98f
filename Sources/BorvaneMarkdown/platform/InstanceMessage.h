#pragma once

#include <QByteArray>
#include <QStringList>

class QIODevice;

namespace BorvaneMarkdown::InstanceMessage {

// What a later launch hands over to the running instance.
struct HandOver {
    QStringList paths; // the files named on its command line, as absolute paths
    bool showPreferences = false; // it was started with "--preferences"
    bool operator==(const HandOver&) const = default;
};

// Messages larger than this are dropped unread: no launch sends that many paths.
inline constexpr qint64 maximumSize = 4 * 1024 * 1024;

// The one byte the listener answers once it has taken a message.
inline constexpr char acknowledgement = 'A';

// The bytes a launch sends for `request`.
QByteArray encoded(const HandOver& request);

struct Reading {
    enum class Status {
        complete, // one whole message was read: `request` holds it
        incomplete, // the bytes so far begin a message: nothing was consumed, wait for more
        malformed, // the bytes are no message: drop the connection
    };
    Status status = Status::incomplete;
    HandOver request;
};

// Reads the message that the bytes available on `device` begin with, consuming
// exactly its bytes when it is complete.
Reading read(QIODevice& device);

} // namespace BorvaneMarkdown::InstanceMessage
