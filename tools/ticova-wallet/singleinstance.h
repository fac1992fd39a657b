// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>

class ApplicationService;

//! One wallet per session: the first launch takes the well-known name on the session bus, a later
//! one hands its files to it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    //! The bus name, which is also the desktop entry's name.
    static QString serviceName();
    static QString objectPath();

    explicit SingleInstance(QObject *parent = nullptr);

    //! What claim() found.
    enum Claim {
        Claimed, //!< this process is the wallet of the session
        Taken,   //!< another process is
        NoBus,   //!< no session bus: the process runs on its own
    };
    Claim claim();
    //! Hands \a fileNames to the running wallet, or asks it to come forward when there are none;
    //! false with \a error when it did not answer.
    static bool handOver(const QStringList &fileNames, QString *error);

    ApplicationService *service() const { return m_service; }

private:
    ApplicationService *m_service = nullptr;
};
