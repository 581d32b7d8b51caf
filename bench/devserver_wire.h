#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// Raw HTTP/1.1 with the development backend, for the benchmarks that measure it.
namespace devserver_wire {

struct Reply {
    int status = 0;
    QByteArray body;
};

QByteArray request(const QByteArray& method, const QByteArray& path, const QByteArray& token,
                   const QByteArray& body);
// Takes one whole reply off the front of buffer, if it holds one.
std::optional<Reply> takeReply(QByteArray& buffer);
// A paid spin of the smallest bet on the first machine.
QByteArray spinRequest(const QByteArray& token);
// One request on a connection of its own.
Reply exchange(quint16 port, const QByteArray& bytes);
// Starts the server on a free port with its test controls and a fixed seed, its request log
// thrown away; gives the port, or 0 when it did not say it was listening within 5 s.
quint16 start(QProcess& server, const QString& program, const QStringList& arguments);
void stop(QProcess& server);
// A new guest with points enough for any measurement: its token.
QByteArray richGuest(quint16 port);

} // namespace devserver_wire
